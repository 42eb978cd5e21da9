/*
 * Checks the exact bytes that the cursor and dump functions send to standard output, escape
 * sequences included. Each test runs its calls inside CaptureStdout and compares the bytes with a
 * string built from Header, Col and the two bold sequences. The dump calls take the start address,
 * the context before and after it, the length of the range and the items per line; the range is
 * shown in bold and the context is not.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>

#include "util/cursor.h"
#include "util/dump.h"

namespace {

// Runs body with file descriptor 1 sent to a temporary file and returns every byte written,
// so printf and std::cout are seen in the order they really reach standard output.
std::string CaptureStdout(const std::function<void()>& body) {
  // Text still buffered from earlier output must leave before the switch, or it would end up in
  // the captured bytes.
  fflush(stdout);
  std::cout.flush();
  char path[] = "/tmp/util_dump_XXXXXX";
  const int file = mkstemp(path);
  EXPECT_GE(file, 0);
  const int saved = dup(1);
  dup2(file, 1);
  body();
  // Both buffers are emptied while descriptor 1 still leads to the file; after the switch back
  // their contents would go to the real output and be missing from the result.
  fflush(stdout);
  std::cout.flush();
  dup2(saved, 1);
  close(saved);
  std::string bytes;
  char chunk[4096];
  // The duplicate on descriptor 1 shares its file offset with this one, so after the writes the
  // offset is at the end and must be rewound before reading.
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
  close(file);
  unlink(path);
  return bytes;
}

// Lower-case digits without a 0x prefix, so a null address gives "0".
std::string Hex(const void* address, intptr_t offset = 0) {
  char text[32];
  snprintf(text, sizeof text, "%" PRIxPTR,
           reinterpret_cast<uintptr_t>(address) + static_cast<uintptr_t>(offset));
  return text;
}

// The end address is one past the last byte: a length of 3 ends at start + 3 and reads "3 Bytes -
// 24 Bits".
std::string Header(const void* start, int length) {
  return "\nDumping from " + Hex(start) + " to " + Hex(start, length) + " - " + std::to_string(length) +
         " Bytes - " + std::to_string(8 * length) + " Bits\n";
}

// Items stand four columns apart, so item k of a line is at column 4 * k.
std::string Col(int column) { return "\033[" + std::to_string(column) + "G"; }

const std::string BoldOn = "\033[1m";
const std::string BoldOff = "\033[m";

TEST(UtilCursor, Sequences) {
  EXPECT_EQ(CaptureStdout([] { MoveCursorToColumn(0); }), "\033[0G");
  EXPECT_EQ(CaptureStdout([] { MoveCursorToColumn(-3); }), "\033[-3G");
  EXPECT_EQ(CaptureStdout([] { MoveCursorToColumn(INT32_MIN); }), "\033[-2147483648G");
  // The arguments are column, then row, but the row sequence is written first.
  EXPECT_EQ(CaptureStdout([] { MoveCursorTo(3, 7); }), "\033[7d\033[3G");
}

TEST(UtilDump, CharsDumpWithContextRaisedAndBoldAcrossALineBreak) {
  const char memory[] = "abcdefghXYZ12";
  const char* start = memory + 8;
  // DumpChars adds 8 to a leading context below 8, so the 0 passed here becomes 8 and "abcdefgh"
  // fills the first line. Bold is switched on before the line break that precedes X, and off right
  // after Z, before the next item is placed.
  const std::string expected = Header(start, 3) + Col(0) + "a" + Col(4) + "b" + Col(8) + "c" + Col(12) + "d" +
                               Col(16) + "e" + Col(20) + "f" + Col(24) + "g" + Col(28) + "h" + BoldOn + "\n" +
                               Col(0) + "X" + Col(4) + "Y" + Col(8) + "Z" + BoldOff + Col(12) + "1" +
                               Col(16) + "2" + "\n";
  EXPECT_EQ(CaptureStdout([&] { DumpChars(start, 0, 2, 3, 8); }), expected);
}

TEST(UtilDump, HexDumpWithBoldOffBeforeTheLastLine) {
  const unsigned char memory[] = {0x41, 0x0A, 0xFF, 0x07, 0x10};
  const unsigned char* start = memory + 2;
  // DumpHex leaves its context of 2 as it is. Bold goes off after the last byte of the range,
  // which here puts the sequence ahead of the line break.
  const std::string expected = Header(start, 2) + Col(0) + "41" + Col(4) + "0a" + BoldOn + Col(8) + "ff" +
                               Col(12) + "07" + BoldOff + "\n" + Col(0) + "10" + "\n";
  EXPECT_EQ(CaptureStdout([&] { DumpHex(start, 2, 1, 2, 4); }), expected);
}

TEST(UtilDump, FurtherCases) {
  const unsigned char memory[] = {0x00, 0x0F, 0x10, 0x80, 'a', 'b', 'c', 'd',
                                  'e',  'f',  'g',  'h',  'i', 'j', 'k', 'l'};
  struct Case {
    const char* name;
    std::function<void()> dump;
    std::string expected;
  };
  const unsigned char* m = memory;
  // Bold is switched on by the item at the start of the range and off by the item just after it.
  // When no item follows, the off sequence is not written.
  const Case cases[] = {
      {"nothing to show reads no memory", [] { DumpHex(nullptr, 0, 0, 0, 8); },
       "\nDumping from 0 to 0 - 0 Bytes - 0 Bits\n\n"},
      {"one byte has no singular and stays bold", [m] { DumpHex(m + 3, 0, 0, 1, 8); },
       Header(m + 3, 1) + BoldOn + Col(0) + "80" + "\n"},
      {"two digits for every byte", [m] { DumpHex(m, 0, 0, 4, 8); },
       Header(m, 4) + BoldOn + Col(0) + "00" + Col(4) + "0f" + Col(8) + "10" + Col(12) + "80" + "\n"},
      {"a context of -8 is raised to 0", [m] { DumpChars(m + 4, -8, 0, 2, 8); },
       Header(m + 4, 2) + BoldOn + Col(0) + "a" + Col(4) + "b" + "\n"},
      {"a context of 7 is raised to 15", [m] { DumpChars(m + 15, 7, 0, 0, 100); },
       [m] {
         // A context of 15 before m + 15 starts at m[0]; the range is empty and nothing follows
         // it, so neither bold sequence appears.
         std::string s = Header(m + 15, 0);
         for (int k = 0; k < 15; ++k) s += Col(4 * k) + static_cast<char>(m[k]);
         return s + "\n";
       }()},
      {"a context of 8 is kept", [m] { DumpChars(m + 10, 8, 0, 1, 100); },
       [m] {
         // A context of 8 before m + 10 starts at m[2], which puts the one byte of the range, 'g',
         // at column 4 * 8 = 32.
         std::string s = Header(m + 10, 1);
         for (int k = 0; k < 8; ++k) s += Col(4 * k) + static_cast<char>(m[2 + k]);
         return s + BoldOn + Col(32) + "g" + "\n";
       }()},
      {"an empty range writes both sequences together", [m] { DumpHex(m + 2, 2, 2, 0, 8); },
       Header(m + 2, 0) + Col(0) + "00" + Col(4) + "0f" + BoldOn + BoldOff + Col(8) + "10" + Col(12) + "80" +
           "\n"},
      {"raw bytes are written unchanged; no item reaches the empty range, so no bold",
       [m] { DumpChars(m + 8, 8, 0, 0, 4); },
       Header(m + 8, 0) + Col(0) + std::string(1, '\0') + Col(4) + "\x0f" + Col(8) + "\x10" + Col(12) +
           "\x80" + "\n" + Col(0) + "a" + Col(4) + "b" + Col(8) + "c" + Col(12) + "d" + "\n"},
      {"a negative perLine counts as its magnitude", [m] { DumpHex(m, 0, 0, 3, -2); },
       Header(m, 3) + BoldOn + Col(0) + "00" + Col(4) + "0f" + "\n" + Col(0) + "10" + "\n"},
      {"a perLine of 0 keeps one line", [m] { DumpHex(m, 0, 1, 2, 0); },
       Header(m, 2) + BoldOn + Col(0) + "00" + Col(4) + "0f" + BoldOff + Col(8) + "10" + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptureStdout(c.dump), c.expected) << c.name;
  }
}

TEST(UtilDump, StreamFlagsDoNotChangeTheBytesAndDecimalFollows) {
  const unsigned char memory[] = {0xAB, 0xCD, 0x0E};
  const std::string expected =
      Header(memory + 1, 1) + Col(0) + "ab" + BoldOn + Col(4) + "cd" + BoldOff + Col(8) + "0e" + "\n" + "255";
  const std::string actual = CaptureStdout([&] {
    // If the dump followed these settings, ab would come out as 0XAB, and the width of 9 would pad
    // the first item written.
    std::cout << std::hex << std::uppercase << std::showbase << std::setw(9);
    DumpHex(memory + 1, 1, 1, 1, 8);
    // Neither manipulator changes the number base, so "255" instead of "ff" shows that the dump
    // left the stream in decimal.
    std::cout << std::noshowbase << std::nouppercase << 255;
  });
  EXPECT_EQ(actual, expected);
  // std::cout is shared with the tests that follow, so the base is reset whatever the dump left
  // behind.
  std::cout << std::dec;
}

}  // namespace
