#include "util/dump.h"

#include <stdio.h>
#include <string.h>

#include <iostream>

#include "util/cursor.h"

namespace {

// Numbers are formatted here and written unformatted, so the caller's stream flags
// (uppercase, showbase, width) cannot change a byte of the dump.
void Write(const char* text) { std::cout.write(text, static_cast<std::streamsize>(strlen(text))); }

void LineBreak() {
  std::cout.put('\n');
  std::cout.flush();
}

// Numbers are written digit by digit: printf has no portable length modifier for 64-bit or
// pointer-sized numbers in C++98.
void WriteDigits(uint64_t magnitude, unsigned base, bool negative) {
  char digits[24];
  char* p = digits + sizeof digits;
  *--p = '\0';
  do {
    *--p = "0123456789abcdef"[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  Write(p);
}

void WriteDecimal(int64_t value) {
  WriteDigits(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), 10, value < 0);
}

void WriteHeader(uintptr_t start, int32_t length) {
  Write("\nDumping from ");
  WriteDigits(start, 16, false);
  Write(" to ");
  WriteDigits(start + static_cast<uintptr_t>(static_cast<intptr_t>(length)), 16, false);
  Write(" - ");
  WriteDecimal(length);
  Write(" Bytes - ");
  WriteDecimal(8 * static_cast<int64_t>(length));
  Write(" Bits");
  LineBreak();
}

void Dump(const void* start, int32_t before, int32_t after, int32_t length, int32_t perLine, bool asHex) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  std::cout.width(0);  // the dump is the output a pending width was meant for
  WriteHeader(address, length);
  const int64_t total = static_cast<int64_t>(before) + after + length;
  const int64_t boldFrom = before;
  const int64_t boldUntil = static_cast<int64_t>(before) + length;
  bool boldOnWritten = false;
  bool boldOffWritten = false;
  for (int64_t k = 0; k < total; ++k) {
    if (!boldOnWritten && k >= boldFrom) {
      Write("\033[1m");
      boldOnWritten = true;
    }
    if (!boldOffWritten && k >= boldUntil) {
      Write("\033[m");
      boldOffWritten = true;
    }
    const int64_t column = perLine == 0 ? k : k % perLine;
    if (k > 0 && column == 0) LineBreak();
    MoveCursorToColumn(static_cast<int32_t>(4 * column));
    const unsigned char byte = *reinterpret_cast<const unsigned char*>(
        address - static_cast<uintptr_t>(static_cast<intptr_t>(before)) + static_cast<uintptr_t>(k));
    if (asHex) {
      char digits[4];
      snprintf(digits, sizeof digits, "%02x", byte);
      Write(digits);
    } else {
      std::cout.put(static_cast<char>(byte));
    }
  }
  std::cout << std::dec;
  LineBreak();
}

}  // namespace

void DumpChars(const void* start, int32_t before, int32_t after, int32_t length, int32_t perLine) {
  // Small contexts are widened so that a dump always shows some bytes ahead of the range.
  if (before <= 7) before += 8;
  Dump(start, before, after, length, perLine, false);
}

void DumpHex(const void* start, int32_t before, int32_t after, int32_t length, int32_t perLine) {
  Dump(start, before, after, length, perLine, true);
}
