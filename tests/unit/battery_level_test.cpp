// LevelOf over every reading, and where each mode's readings land.
#include <gtest/gtest.h>

#include "battery/level.h"
#include "battery/sampling.h"

namespace {

// The classification table: highest reading of each level, emptiest first.
int32_t TableLevel(uint32_t reading) {
  // The first row whose top is not below the reading decides: 609 passes over 608 and stops at
  // 720, level 2.
  const struct {
    uint32_t top;
    int32_t level;
  } rows[] = {{608, 3}, {720, 2}, {832, 1}, {65535, 0}};
  for (const auto &row : rows)
    if (reading <= row.top) return row.level;
  return -1;
}

TEST(BatteryLevel, EveryReadingMatchesTheTable) {
  // The counter is wider than the reading, since a 16-bit one would wrap after 65535 and never end
  // the loop.
  for (uint32_t r = 0; r <= 65535; ++r) ASSERT_EQ(LevelOf((uint16_t)r), TableLevel(r)) << "reading " << r;
}

TEST(BatteryLevel, ThresholdsBelongToTheEmptierSide) {
  const struct {
    uint16_t reading;
    int32_t level;
  } cases[] = {{0, 3},   {608, 3}, {609, 2},   {720, 2}, {721, 1},
               {832, 1}, {833, 0}, {65535, 0}, {500, 3}, {899, 0}};
  for (const auto &c : cases) EXPECT_EQ(LevelOf(c.reading), c.level) << c.reading;
}

TEST(BatteryLevel, EachF200StateKeepsItsNumberAsLevel) {
  for (int32_t state = 0; state < 4; ++state) EXPECT_EQ(LevelOf(AdcStateReadings[state]), state);
}

TEST(BatteryLevel, DebugRangeSplitsAsExpected) {
  int count[4] = {0, 0, 0, 0};
  // The four counts add up to 400 readings, 500 to 899: up to 608 makes 109, up to 720 and up to
  // 832 make 112 each, and 833 onwards 67.
  for (int r = DebugReadingBase; r < DebugReadingBase + DebugReadingSpan; ++r) ++count[LevelOf((uint16_t)r)];
  EXPECT_EQ(count[3], 109);
  EXPECT_EQ(count[2], 112);
  EXPECT_EQ(count[1], 112);
  EXPECT_EQ(count[0], 67);
}

}  // namespace
