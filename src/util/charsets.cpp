#include "util/charsets.h"

#include <array>

constexpr unsigned char AllowedTextChars[85] = {
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x28, 0x29, 0x2B, 0x2D, 0x2E, 0x2F, '0',  '1',  '2',  '3',
    '4',  '5',  '6',  '7',  '8',  '9',  0x3D, 0x3F, 'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',  'I',
    'J',  'K',  'L',  'M',  'N',  'O',  'P',  'Q',  'R',  'S',  'T',  'U',  'V',  'W',  'X',  'Y',  'Z',
    0x5B, 0x5D, 0x5F, 'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',  'i',  'j',  'k',  'l',  'm',  'n',
    'o',  'p',  'q',  'r',  's',  't',  'u',  'v',  'w',  'x',  'y',  'z',  0x7B, 0x7D, 0xA1, 0xBF, 0xC2,
};

constexpr unsigned char IdentifierChars[63] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
    'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '_', 'a', 'b', 'c', 'd', 'e',
    'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',
};

namespace {

// 256-entry tables built at compile time from the lists above, so the lists stay the one source.
template <unsigned long N>
constexpr std::array<unsigned char, 256> MembershipTable(const unsigned char (&set)[N]) {
  std::array<unsigned char, 256> table{};
  for (unsigned long i = 0; i < N; ++i) table[set[i]] = 1;
  return table;
}

constexpr std::array<unsigned char, 256> AllowedTable = MembershipTable(AllowedTextChars);
constexpr std::array<unsigned char, 256> IdentifierTable = MembershipTable(IdentifierChars);

}  // namespace

int IsAllowedTextChar(unsigned char byte) { return AllowedTable[byte]; }

int IsIdentifierChar(unsigned char byte) { return IdentifierTable[byte]; }
