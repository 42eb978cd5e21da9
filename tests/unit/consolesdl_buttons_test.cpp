// The console's button table and its decoding: which raw bit of the button device becomes which of
// the monitor's joystick buttons, what changed between two states, the names buttoncheck shows, and
// how a read of the device (a file standing for it) becomes a raw state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "consolesdl/buttondecode.h"
#include "consolesdl/buttonmap.h"
#include "state/config.h"
#include "support/harness.h"

namespace {

struct BitCase {
  int rawBit;
  int button;
  const char *name;
};
// The console's layout as this project assumes it (docs/porting.md), written out apart from the table.
const BitCase Bits[] = {
    {0, 0, "UP"},         {1, 1, "UP-LEFT"}, {2, 2, "LEFT"},     {3, 3, "DOWN-LEFT"}, {4, 4, "DOWN"},
    {5, 5, "DOWN-RIGHT"}, {6, 6, "RIGHT"},   {7, 7, "UP-RIGHT"}, {8, 8, "START"},     {9, 9, "SELECT"},
    {10, 10, "L"},        {11, 11, "R"},     {12, 12, "A"},      {13, 13, "B"},       {14, 14, "X"},
    {15, 15, "Y"},        {23, 16, "VOL+"},  {22, 17, "VOL-"},   {27, 18, "PUSH"},
};

TEST(ConsolesdlButtonsTable, EachRawBitIsItsButton) {
  for (const BitCase &c : Bits) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PressedButtons(1u << c.rawBit), 1u << c.button);
    EXPECT_STREQ(ButtonName(c.button), c.name);
  }
}

TEST(ConsolesdlButtonsTable, TheMonitorsButtonsAreStartLAndR) {
  // The monitor's numbers (state/config.h) and the table must agree on what quits and turns modes.
  EXPECT_STREQ(ButtonName(ButtonStart), "START");
  EXPECT_STREQ(ButtonName(ButtonL), "L");
  EXPECT_STREQ(ButtonName(ButtonR), "R");
  EXPECT_EQ(PressedButtons(1u << 8), 1u << ButtonStart);
  EXPECT_EQ(PressedButtons(1u << 10), 1u << ButtonL);
  EXPECT_EQ(PressedButtons(1u << 11), 1u << ButtonR);
}

TEST(ConsolesdlButtonsTable, StatesOfSeveralAndOfUnknownBits) {
  struct {
    uint32_t raw, pressed;
  } cases[] = {
      {0, 0},
      {0x300, 1u << 8 | 1u << 9},                  // START and SELECT
      {0xc00, 1u << 10 | 1u << 11},                // L and R
      {0xffff, 0xffff},                            // the stick and the face buttons: the same numbers
      {1u << 23 | 1u << 22 | 1u << 27, 7u << 16},  // the volume and the stick's press
      {0xf7u << 24 | 0x3fu << 16, 0},              // every other bit names no button
      {0xffffffff, (1u << ButtonCount) - 1},
  };
  for (const auto &c : cases) EXPECT_EQ(PressedButtons(c.raw), c.pressed) << std::hex << c.raw;
}

TEST(ConsolesdlButtonsTable, NamesOfOtherNumbersAreAQuestionMark) {
  EXPECT_STREQ(ButtonName(-1), "?");
  EXPECT_STREQ(ButtonName(ButtonCount), "?");
}

TEST(ConsolesdlButtonsDecode, ChangesInRisingOrder) {
  ButtonChange changes[ButtonCount];
  int n = ButtonChanges(1u << 10 | 1u << 12, 1u << 8 | 1u << 11 | 1u << 12, changes);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(changes[0].Button, 8);
  EXPECT_TRUE(changes[0].Pressed);
  EXPECT_EQ(changes[1].Button, 10);
  EXPECT_FALSE(changes[1].Pressed);
  EXPECT_EQ(changes[2].Button, 11);
  EXPECT_TRUE(changes[2].Pressed);
  EXPECT_EQ(ButtonChanges(0x300, 0x300, changes), 0);
  EXPECT_EQ(ButtonChanges(0, (1u << ButtonCount) - 1, changes), ButtonCount);
}

TEST(ConsolesdlButtonsDecode, NamesBetweenSpacesCutToFit) {
  char text[64];
  ButtonNames(0, text, sizeof text);
  EXPECT_STREQ(text, "none");
  ButtonNames(1u << 8 | 1u << 10 | 1u << 11 | 1u << 18, text, sizeof text);
  EXPECT_STREQ(text, "START L R PUSH");
  char small[8];
  ButtonNames(1u << 8 | 1u << 9, small, sizeof small);
  EXPECT_STREQ(small, "START S");
  ButtonNames((1u << ButtonCount) - 1, text, sizeof text);
  EXPECT_EQ(std::string(text).size(), sizeof text - 1);
}

TEST(ConsolesdlButtonsDevice, ReadsFourLittleEndianBytesAStateEachRead) {
  InTempDir temp;
  WriteFile("states", std::string("\x01\x02\x03\x04\x00\x0c\x00\x00\x7f\x7f", 10));
  int fd = open("states", O_RDONLY);
  ASSERT_GE(fd, 0);
  uint32_t raw = 7;
  ASSERT_TRUE(ReadButtonDevice(fd, raw));
  EXPECT_EQ(raw, 0x04030201u);
  ASSERT_TRUE(ReadButtonDevice(fd, raw));
  EXPECT_EQ(raw, 0xc00u);
  // Two bytes left, then the end: no state, the last one kept.
  EXPECT_FALSE(ReadButtonDevice(fd, raw));
  EXPECT_FALSE(ReadButtonDevice(fd, raw));
  EXPECT_EQ(raw, 0xc00u);
  close(fd);
  EXPECT_FALSE(ReadButtonDevice(fd, raw));
}

}  // namespace
