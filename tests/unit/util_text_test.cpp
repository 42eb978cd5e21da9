/*
 * Checks the character sets and text helpers against a second statement of the same rules. Two
 * predicates restate the sets as ranges and marks, and one test walks all 256 byte values,
 * comparing the single-byte checks, the counted and terminated checks, the tables and the
 * sanitiser with them. The other tests fix the edge cases: counts of zero or less, embedded zeros,
 * empty text, length overflow and who frees a returned block.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "util/charsets.h"
#include "util/text.h"

namespace {

// The allowed set as its description reads: letters, digits, space, the listed marks, C2 A1 BF.
bool InAllowedSetByDescription(int byte) {
  if (byte >= 'A' && byte <= 'Z') return true;
  if (byte >= 'a' && byte <= 'z') return true;
  if (byte >= '0' && byte <= '9') return true;
  const std::string marks = " !\"#$%&()+-./=?[]_{}";
  if (byte != 0 && marks.find(static_cast<char>(byte)) != std::string::npos) return true;
  // C2 A1 and C2 BF are the UTF-8 forms of the inverted marks, but membership goes byte by byte,
  // so each of the three also passes alone.
  return byte == 0xC2 || byte == 0xA1 || byte == 0xBF;
}

bool InIdentifierSetByDescription(int byte) {
  return byte == '_' || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9');
}

TEST(UtilCharsets, EveryByteAgainstBothSets) {
  int allowed = 0;
  int identifier = 0;
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const unsigned char b = static_cast<unsigned char>(byte);
    const bool expectAllowed = InAllowedSetByDescription(byte);
    const bool expectIdentifier = InIdentifierSetByDescription(byte);
    allowed += expectAllowed;
    identifier += expectIdentifier;

    EXPECT_EQ(IsAllowedTextChar(b), expectAllowed ? 1 : 0);
    EXPECT_EQ(IsAllowedBuffer(&b, 1), expectAllowed ? 1 : 0);
    const char text[2] = {static_cast<char>(b), '\0'};
    if (byte != 0) {
      EXPECT_EQ(IsAllowedText(text), expectAllowed ? 1 : 0);
    }
    // Searching the full sizeof also shows that the table carries no terminating zero, since byte
    // 0 must not be found.
    EXPECT_EQ(memchr(AllowedTextChars, byte, sizeof AllowedTextChars) != nullptr, expectAllowed);

    EXPECT_EQ(IsIdentifierChar(b), expectIdentifier ? 1 : 0);
    EXPECT_EQ(memchr(IdentifierChars, byte, sizeof IdentifierChars) != nullptr, expectIdentifier);
    // Behind a letter no leading-digit rule applies: the byte is kept exactly when it is a member.
    if (byte != 0) {
      char word[3] = {'a', static_cast<char>(b), '\0'};
      SanitizeIdentifier(word);
      EXPECT_EQ(word[1] == static_cast<char>(b), expectIdentifier);
    }
  }
  // 26 + 26 letters, 10 digits, 20 marks with the space, and 3 high bytes make 85; letters, digits
  // and the underscore make 63. As each member was found above, a table of exactly that size has
  // no duplicates.
  EXPECT_EQ(allowed, 85);
  EXPECT_EQ(identifier, 63);
  EXPECT_EQ(sizeof AllowedTextChars, 85u);
  EXPECT_EQ(sizeof IdentifierChars, 63u);
}

TEST(UtilText, CountedBuffers) {
  EXPECT_EQ(IsAllowedBuffer(nullptr, 0), 1) << "count 0 reads nothing";
  EXPECT_EQ(IsAllowedBuffer("'", 0), 1);
  EXPECT_EQ(IsAllowedBuffer(nullptr, -1), 0) << "a negative count reads nothing";
  EXPECT_EQ(IsAllowedBuffer("abc", -1), 0);
  const char withZero[4] = {'a', 'b', '\0', 'c'};
  // To the counted check a zero is an ordinary refused byte, not an end; with count 2 it is never
  // reached.
  EXPECT_EQ(IsAllowedBuffer(withZero, 4), 0);
  EXPECT_EQ(IsAllowedBuffer(withZero, 2), 1);
  EXPECT_EQ(IsAllowedBuffer("ab,", 3), 0) << "the last byte is checked";
}

TEST(UtilText, TextsAcceptedAndRefused) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"", 0},
      {"Hello World 42", 1},
      {"Q", 1},
      {"q", 1},
      {" !\"#$%&()+-./=?[]_{}", 1},
      {"Battery (F200) = 100% {ok} [x] a_b?", 1},
      {"a\tb", 0},
      {"it's", 0},
      {"a,b", 0},
      {"a*b", 0},
      {"a:b", 0},
      {"a\\b", 0},
      {"ok\x7f", 0},
      {"\xC2\xA1Hola!", 1},        // inverted exclamation mark, then Hola!
      {"\xC2\xBFQu\xC3\xA9?", 0},  // the e with acute accent is refused
      {"caf\xC3\xA9", 0},
      {"\xC2\xA2", 0},  // cent sign: only its first byte is allowed
      {"\xA1", 1},      // lone continuation bytes of the allowed forms
      {"\xBF", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAllowedText(c.text), c.expected) << '"' << c.text << '"';
    // The two checks differ on empty text: the terminated one refuses it, the counted one accepts
    // a count of 0.
    if (c.text[0] != '\0') {
      EXPECT_EQ(IsAllowedBuffer(c.text, static_cast<int32_t>(strlen(c.text))), c.expected) << c.text;
    }
  }
}

TEST(UtilText, FirstCharIsUnsigned) {
  // A plain char may be signed, and then FF would come back as -1.
  EXPECT_EQ(FirstChar("\xFFx"), 255);
  EXPECT_EQ(FirstChar("A"), 65);
  EXPECT_EQ(FirstChar(""), 0);
}

TEST(UtilText, FillAndZeroStayInsideTheCount) {
  unsigned char buffer[6] = {1, 2, 3, 4, 5, 6};
  // Only the low byte of the value is written: 0x141 fills with 0x41, and -1 further down with
  // 0xFF.
  FillBytes(buffer, 4, 0x141);
  const unsigned char filled[6] = {0x41, 0x41, 0x41, 0x41, 5, 6};
  EXPECT_EQ(memcmp(buffer, filled, 6), 0);

  ZeroBytes(buffer + 1, 2);
  const unsigned char zeroed[6] = {0x41, 0, 0, 0x41, 5, 6};
  EXPECT_EQ(memcmp(buffer, zeroed, 6), 0);

  FillBytes(buffer, 0, 'x');
  // Converted to size_t, -5 would become a huge length, so the sign has to be respected.
  FillBytes(buffer, -5, 'x');
  ZeroBytes(buffer, -1);
  EXPECT_EQ(memcmp(buffer, zeroed, 6), 0) << "a count of 0 or less writes nothing";

  FillBytes(buffer, 1, -1);
  EXPECT_EQ(buffer[0], 0xFF);
}

TEST(UtilText, NewZeroedText) {
  for (uint32_t length : {0u, 1u, 5u, 4096u}) {
    char* text = NewZeroedText(length);
    ASSERT_NE(text, nullptr);
    // The bound is inclusive because the block holds length + 1 bytes, the last being the
    // terminator.
    for (uint32_t i = 0; i <= length; ++i) EXPECT_EQ(text[i], '\0') << length << " at " << i;
    delete[] text;
  }
  EXPECT_EQ(NewZeroedText(UINT32_MAX), nullptr) << "length + 1 does not fit";
}

TEST(UtilText, SanitizeIdentifierTable) {
  struct Case {
    const char* given;
    const char* expected;
  };
  // Digits turn into underscores only while they lead. Any other character ends that run, even one
  // that is itself replaced: in "1-2" both 1 and - become underscores, and 2 stays. A two-byte
  // UTF-8 letter gives two underscores.
  const Case cases[] = {
      {"123abc", "___abc"},
      {"1-2", "__2"},
      {"a1b2", "a1b2"},
      {"12", "__"},
      {" 9", "_9"},
      {"hello world!", "hello_world_"},
      {"\xC3\xA9"
       "1",
       "__1"},
      {"Q", "Q"},
      {"_9", "_9"},
      {"0", "_"},
      {"9a9", "_a9"},
  };
  for (const Case& c : cases) {
    // The text is changed in place, so each literal is copied to writable memory first; entries
    // must stay under 32 characters.
    char text[32];
    strcpy(text, c.given);
    char* result = SanitizeIdentifier(text);
    EXPECT_EQ(result, text) << "changed in place";
    EXPECT_STREQ(result, c.expected) << c.given;
  }
}

TEST(UtilText, SanitizeIdentifierOfEmptyTextIsANewBlock) {
  // The z behind the terminator would reveal a write past the empty text.
  char text[2] = {'\0', 'z'};
  char* result = SanitizeIdentifier(text);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, text);
  EXPECT_EQ(result[0], '\0');
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(text[1], 'z') << "the given text is left alone";
  free(result);  // the block comes from malloc
}

}  // namespace
