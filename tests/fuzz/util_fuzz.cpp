// libFuzzer target for the utility library's text, path and numeric helpers.
// Each input is taken as a terminated text (up to its first zero byte) and as raw bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/charsets.h"
#include "util/numeric.h"
#include "util/paths.h"
#include "util/text.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Looks at the half-open range from..to, and an empty range passes. strchr also finds the set's
// own terminating zero, so a zero byte has to be refused separately.
bool OnlyOf(const char* text, size_t from, size_t to, const char* set) {
  for (size_t i = from; i < to; ++i) {
    if (strchr(set, text[i]) == nullptr || text[i] == '\0') return false;
  }
  return true;
}

// n ends at the first zero byte but input may go on past it; the last check compares all of it, to
// show that no helper wrote to its argument.
void CheckText(const std::string& input) {
  const std::string before = input;
  const char* text = input.c_str();
  const size_t n = strlen(text);

  // Empty text is where the two differ: IsAllowedBuffer accepts a size of 0, but IsAllowedText
  // must refuse it, hence n > 0.
  Check(IsAllowedText(text) == (n > 0 && IsAllowedBuffer(text, static_cast<int32_t>(n))),
        "IsAllowedText agrees with IsAllowedBuffer");
  Check(FirstChar(text) == static_cast<unsigned char>(text[0]), "FirstChar");

  char* stripped = StripTrailingSeparators(text);
  Check(stripped != nullptr, "StripTrailingSeparators is never null");
  const size_t m = strlen(stripped);
  // The three checks together leave one possible result: "a//" must give "a", with only "//"
  // removed.
  Check(m <= n && memcmp(stripped, text, m) == 0, "stripped text is a prefix");
  Check(m == 0 || !IsSeparator(stripped[m - 1]), "no separator left at the end");
  Check(OnlyOf(text, m, n, "/\\"), "only separators were removed");
  // This result is released with free, but those of FileExtension, BaseName and NewZeroedText with
  // delete[]. Mixing the two is undefined behaviour.
  free(stripped);

  char* extension = FileExtension(text);
  // A name without a dot, such as "abc", must still give a result; "" and "/.." must give null.
  Check((extension == nullptr) == OnlyOf(text, 0, n, "/\\."),
        "FileExtension is null only for separators and dots");
  if (extension != nullptr) {
    const size_t e = strlen(extension);
    Check(e >= 1 && e <= n, "extension length");
    Check(strchr(extension, '.') == nullptr, "no dot in the extension");
    Check(!IsSeparator(extension[e - 1]), "extension does not end in a separator");
    Check(strstr(text, extension) != nullptr, "extension is part of the path");
    delete[] extension;
  }

  char* base = BaseName(text);
  Check((base == nullptr) == OnlyOf(text, 0, n, "/\\"), "BaseName is null only for separators");
  if (base != nullptr) {
    const size_t b = strlen(base);
    Check(b >= 1 && b <= n, "base name length");
    Check(strpbrk(base, "/\\") == nullptr, "no separator in the base name");
    Check(strstr(text, base) != nullptr, "base name is part of the path");
    delete[] base;
  }

  std::string copy = input.substr(0, n);
  // Works in place, so it gets a copy of the text. For empty text it returns a new block instead,
  // which the caller must free.
  char* sanitized = SanitizeIdentifier(copy.data());
  Check(sanitized != nullptr, "SanitizeIdentifier result");
  Check((sanitized == copy.data()) == (n > 0), "changed in place unless empty");
  Check(strlen(sanitized) == n, "identifier keeps its length");
  for (size_t i = 0; i < n; ++i)
    Check(IsIdentifierChar(static_cast<unsigned char>(sanitized[i])), "identifier bytes");
  Check(n == 0 || !(sanitized[0] >= '0' && sanitized[0] <= '9'), "identifier does not start with a digit");
  if (n == 0) free(sanitized);

  char* zeroed = NewZeroedText(static_cast<uint32_t>(n));
  Check(zeroed != nullptr, "NewZeroedText");
  // The loop includes index n, as a text of length n has n + 1 bytes with its terminating zero.
  for (size_t i = 0; i <= n; ++i) Check(zeroed[i] == '\0', "zeroed");
  delete[] zeroed;

  Check(input == before, "argument unchanged");
}

void CheckNumbers(const uint8_t* data, size_t size) {
  if (size < 8) return;
  int32_t value;
  int32_t step;
  memcpy(&value, data, 4);
  memcpy(&step, data + 4, 4);
  // With value 10 and step 3 the rest goes 10, 7, 4, 1, so the count is 3: 10 - 9 is at most 3,
  // but 10 - 6 is still more. For a step below 1 and a larger value, no result is checked.
  const int32_t count = SubtractionCount(value, step);
  if (value <= step) {
    Check(count == 0, "no step when value <= step");
  } else if (step >= 1) {
    // Each step is taken while more than step remains, so one step fewer would leave more than step.
    Check(count >= 1, "at least one step");
    Check(static_cast<int64_t>(value) - static_cast<int64_t>(count) * step <= step, "count not too small");
    Check(static_cast<int64_t>(value) - static_cast<int64_t>(count - 1) * step > step, "count not too large");
  }
  // A remainder by 0 is undefined, so step 0 is left out. The 64-bit division avoids the overflow
  // of INT32_MIN % -1, and a value of 0 counts as no multiple.
  if (step != 0) {
    const int multiple = IsMultiple(value, step);
    Check(multiple == (value != 0 && static_cast<int64_t>(value) % step == 0), "IsMultiple");
  }

  double x;
  memcpy(&x, data, 8);
  const int32_t rounded = RoundToInt(x);
  // Must come first: NaN fails every comparison and would otherwise land in the saturation case.
  if (std::isnan(x)) {
    Check(rounded == 0, "NaN gives 0");
  } else if (x >= -2147483648.0 && x <= 2147483647.0) {
    const double distance = std::fabs(x - rounded);
    Check(distance <= 0.5, "nearest integer");
    // Halves go outwards: 2.5 must give 3 and -2.5 must give -3.
    if (distance == 0.5)
      Check(std::fabs(static_cast<double>(rounded)) > std::fabs(x), "halves away from zero");
  } else {
    Check(rounded == (x > 0 ? INT32_MAX : INT32_MIN), "saturated");
  }
  Check(DigitValue(data[0]) == (data[0] >= '0' && data[0] <= '9' ? data[0] - '0' : -1), "DigitValue");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  int all = 1;
  for (size_t i = 0; i < size; ++i) all &= IsAllowedTextChar(data[i]);
  Check(IsAllowedBuffer(data, static_cast<int32_t>(size)) == (size == 0 ? 1 : all), "IsAllowedBuffer");

  CheckText(std::string(reinterpret_cast<const char*>(data), size));
  CheckNumbers(data, size);
  return 0;
}
