// The path helpers and identifier sanitising against plain references on random texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "util/paths.h"
#include "util/text.h"

namespace {

const std::string Separators = "/\\";

// Texts of separators, dots, digits, letters and other bytes, with whole UTF-8 characters
// and stray UTF-8 bytes among them.
std::string RandomText(std::mt19937& random) {
  static const char* const pieces[] = {
      "/",
      "\\",
      ".",
      "..",
      "0",
      "7",
      "9",
      "a",
      "Z",
      "_",
      " ",
      "-",
      "!",
      "\t",
      ":",
      "\xC3\xA9",          // e with acute accent
      "\xC2\xA1",          // inverted exclamation mark
      "\xE2\x82\xAC",      // euro sign
      "\xF0\x9F\x94\x8B",  // battery emoji
      "\x80",
      "\xFF",
  };
  const size_t count = sizeof pieces / sizeof pieces[0];
  // A length of 0 is possible, so the empty text is among the cases; a piece may add several
  // bytes.
  const int length = std::uniform_int_distribution<int>(0, 12)(random);
  std::string text;
  for (int i = 0; i < length; ++i)
    text += pieces[std::uniform_int_distribution<size_t>(0, count - 1)(random)];
  return text;
}

std::string ReferenceStrip(const std::string& path) {
  // A path that is empty or all separators gives an empty string here, not an absent result as in
  // the two references below.
  const size_t last = path.find_last_not_of(Separators);
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::optional<std::string> ReferenceExtension(const std::string& path) {
  // Dots are dropped along with separators, so "a.b/." is cut to "a.b" and gives "b".
  const size_t last = path.find_last_not_of(Separators + ".");
  if (last == std::string::npos) return std::nullopt;
  const std::string kept = path.substr(0, last + 1);
  const size_t dot = kept.rfind('.');
  // The kept text cannot end in a dot, so at least one character follows the one found.
  if (dot != std::string::npos) return kept.substr(dot + 1);
  // Only one leading separator is removed: "//a" gives "/a". The kept text ends in a character
  // that is no separator, so something remains after the cut.
  return Separators.find(kept[0]) != std::string::npos ? kept.substr(1) : kept;
}

std::optional<std::string> ReferenceBaseName(const std::string& path) {
  const size_t last = path.find_last_not_of(Separators);
  if (last == std::string::npos) return std::nullopt;
  const std::string kept = path.substr(0, last + 1);
  // Trailing separators are already gone, so the name after the last remaining one is never empty.
  const size_t separator = kept.find_last_of(Separators);
  return separator == std::string::npos ? kept : kept.substr(separator + 1);
}

std::string ReferenceIdentifier(const std::string& text) {
  size_t leadingDigits = text.find_first_not_of("0123456789");
  // A text of digits alone, or an empty one, has no other character to find; its whole length then
  // counts as leading digits.
  if (leadingDigits == std::string::npos) leadingDigits = text.size();
  std::string result = text;
  for (size_t j = 0; j < result.size(); ++j) {
    const unsigned char c = static_cast<unsigned char>(result[j]);
    const bool member =
        c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Digits are replaced only at the front: "79a7" becomes "__a7". The work is done byte by byte,
    // so a euro sign turns into three underscores and the length stays the same.
    if (j < leadingDigits || !member) result[j] = '_';
  }
  return result;
}

// Copies the result and releases the block with the function that matches its allocation;
// fromMalloc must be true for StripTrailingSeparators and false for the other two path helpers.
// Null becomes an absent value, which keeps it distinct from an empty text.
std::optional<std::string> Taken(char* result, bool fromMalloc) {
  if (result == nullptr) return std::nullopt;
  std::string text = result;
  if (fromMalloc) {
    free(result);
  } else {
    delete[] result;
  }
  return text;
}

TEST(UtilProperties, PathHelpersMatchTheirReferences) {
  // The fixed seed repeats the same texts on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(1234);
  for (int i = 0; i < 20000; ++i) {
    const std::string path = RandomText(random);
    const std::string copy = path;
    SCOPED_TRACE("path \"" + path + "\"");

    const std::optional<std::string> stripped = Taken(StripTrailingSeparators(path.c_str()), true);
    ASSERT_TRUE(stripped.has_value());
    ASSERT_EQ(*stripped, ReferenceStrip(path));

    const std::optional<std::string> extension = Taken(FileExtension(path.c_str()), false);
    ASSERT_EQ(extension, ReferenceExtension(path));
    if (extension) {
      // A missing extension is reported by null, so a result that is present must hold at least
      // one character.
      ASSERT_FALSE(extension->empty());
    }

    const std::optional<std::string> base = Taken(BaseName(path.c_str()), false);
    ASSERT_EQ(base, ReferenceBaseName(path));
    if (base) {
      ASSERT_FALSE(base->empty());
    }

    ASSERT_EQ(path, copy);
  }
}

TEST(UtilProperties, SanitizeIdentifierMatchesItsReference) {
  std::mt19937 random(5678);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(random);
    SCOPED_TRACE("text \"" + text + "\"");
    // The function rewrites its argument in place, so it gets a copy and the original stays
    // available for the reference.
    std::string buffer = text;
    char* result = SanitizeIdentifier(buffer.data());
    ASSERT_NE(result, nullptr);
    if (text.empty()) {
      // Empty input is the special case for ownership: the result is a separate block that must be
      // freed. For other texts it is the buffer itself, which the string owns and which must not
      // be freed.
      ASSERT_NE(result, buffer.data());
      ASSERT_STREQ(result, "");
      free(result);
      continue;
    }
    ASSERT_EQ(result, buffer.data());
    // None of the random pieces contains a zero byte, so strlen must see the full length.
    ASSERT_EQ(strlen(result), text.size());
    ASSERT_EQ(buffer, ReferenceIdentifier(text));
  }
}

}  // namespace
