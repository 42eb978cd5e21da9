/*
 * Answers membership by binary search in two constant tables. The searches take their end from
 * sizeof, so the declared sizes have to match the number of entries.
 */
#include "util/charsets.h"

#include <algorithm>

// The elements are unsigned, which puts 0xA1, 0xBF and 0xC2 after the ASCII bytes. An entry out of
// order could make the search miss members.
const unsigned char AllowedTextChars[85] = {
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x28, 0x29, 0x2B, 0x2D, 0x2E, 0x2F, '0',  '1',  '2',  '3',
    '4',  '5',  '6',  '7',  '8',  '9',  0x3D, 0x3F, 'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',  'I',
    'J',  'K',  'L',  'M',  'N',  'O',  'P',  'Q',  'R',  'S',  'T',  'U',  'V',  'W',  'X',  'Y',  'Z',
    0x5B, 0x5D, 0x5F, 'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',  'i',  'j',  'k',  'l',  'm',  'n',
    'o',  'p',  'q',  'r',  's',  't',  'u',  'v',  'w',  'x',  'y',  'z',  0x7B, 0x7D, 0xA1, 0xBF, 0xC2,
};

// '_' is 0x5F, so its place is between 'Z' (0x5A) and 'a' (0x61).
const unsigned char IdentifierChars[63] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
    'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '_', 'a', 'b', 'c', 'd', 'e',
    'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',
};

// Both lists are in byte order, so membership is a binary search: no second table to keep in step.
int IsAllowedTextChar(unsigned char byte) {
  return std::binary_search(AllowedTextChars, AllowedTextChars + sizeof AllowedTextChars, byte) ? 1 : 0;
}

int IsIdentifierChar(unsigned char byte) {
  return std::binary_search(IdentifierChars, IdentifierChars + sizeof IdentifierChars, byte) ? 1 : 0;
}
