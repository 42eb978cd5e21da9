// The time-left estimate: the slope over the window (F100, simulated) and the whole levels (F200).
#include <gtest/gtest.h>

#include <vector>

#include "battlog/estimate/timeleft.h"
#include "state/modes.h"

namespace {

const int64_t Minute = 60000;

struct Step {
  int64_t atMs;
  uint16_t reading;
  bool has;        // an estimate is expected
  double minutes;  // the estimate expected, within 0.05
};

struct Case {
  const char *name;
  uint8_t mode;
  int32_t windowMs;
  std::vector<Step> steps;
};

// A fall of one reading a minute from 800, empty at 608: the fitted line is exact, so the time
// left is the reading less 608, in minutes.
std::vector<Step> SteadyFall(int minutes) {
  std::vector<Step> steps;
  for (int m = 0; m <= minutes; ++m) {
    // 5 readings are not enough until they span half the window (300 s).
    bool has = m >= 5;
    steps.push_back({m * Minute, (uint16_t)(800 - m), has, (double)(800 - m - 608)});
  }
  return steps;
}

void RunCase(const Case &c) {
  TimeLeft t;
  ASSERT_TRUE(StartTimeLeft(t, c.mode, c.windowMs, 60000, 608));
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step &s = c.steps[i];
    double minutes = -1;
    bool has = AddReading(t, s.atMs, s.reading, minutes);
    EXPECT_EQ(has, s.has) << c.name << ", step " << i << " at " << s.atMs / 1000 << " s";
    if (has && s.has) {
      EXPECT_NEAR(minutes, s.minutes, 0.05) << c.name << ", step " << i;
    }
  }
  EndTimeLeft(t);
}

TEST(TimeLeft, SlopeOverTheWindow) {
  std::vector<Case> cases = {
      {"a steady fall, once 5 readings span half the window", ModeF100, 600000, SteadyFall(30)},
      {"four readings across the whole window are not enough",
       ModeF100,
       600000,
       {{0, 800, false, 0}, {200000, 797, false, 0}, {400000, 794, false, 0}, {600000, 791, false, 0}}},
      {"rising or flat: none",
       ModeF100,
       600000,
       {{0, 700, false, 0},
        {Minute, 701, false, 0},
        {2 * Minute, 702, false, 0},
        {3 * Minute, 703, false, 0},
        {4 * Minute, 704, false, 0},
        {5 * Minute, 705, false, 0},
        {6 * Minute, 705, false, 0},
        {7 * Minute, 705, false, 0},
        {8 * Minute, 705, false, 0},
        {9 * Minute, 705, false, 0},
        {10 * Minute, 705, false, 0},
        {11 * Minute, 705, false, 0},
        {12 * Minute, 705, false, 0}}},
      {"at or below the empty point: 0 at once",
       ModeDebug,
       600000,
       {{0, 700, false, 0}, {Minute, 608, true, 0}, {2 * Minute, 500, true, 0}, {3 * Minute, 650, false, 0}}},
      // One reading every 10 minutes over a 100-minute window: 92 readings above empty take 920
      // minutes, 192 would take 1920, past 24 hours.
      {"more than 24 hours: none",
       ModeF100,
       6000000,
       {{0, 800, false, 0},
        {10 * Minute, 799, false, 0},
        {20 * Minute, 798, false, 0},
        {30 * Minute, 797, false, 0},
        {40 * Minute, 796, false, 0},
        {50 * Minute, 795, false, 0}}},
      {"under 24 hours at the same fall",
       ModeF100,
       6000000,
       {{0, 705, false, 0},
        {10 * Minute, 704, false, 0},
        {20 * Minute, 703, false, 0},
        {30 * Minute, 702, false, 0},
        {40 * Minute, 701, false, 0},
        {50 * Minute, 700, true, 920}}},
      // A missing reading has no estimate and leaves the fit as it was.
      {"a missing reading plays no part",
       ModeF100,
       600000,
       {{0, 800, false, 0},
        {Minute, 799, false, 0},
        {2 * Minute, 798, false, 0},
        {3 * Minute, 0, false, 0},
        {4 * Minute, 796, false, 0},
        {5 * Minute, 795, true, 187},
        {6 * Minute, 0, false, 0},
        {7 * Minute, 793, true, 185}}},
      {"the fitted line already past empty: 0",
       ModeF100,
       600000,
       {{0, 700, false, 0},
        {Minute, 680, false, 0},
        {2 * Minute, 660, false, 0},
        {3 * Minute, 640, false, 0},
        {4 * Minute, 620, false, 0},
        {5 * Minute, 609, true, 0}}},
  };
  for (const Case &c : cases) RunCase(c);
}

TEST(TimeLeft, OldReadingsLeaveTheWindow) {
  // An hour flat at 800, then a fall of 2 a minute: ten minutes into the fall, the window holds
  // only readings on the falling line and the estimate is exact again.
  TimeLeft t;
  ASSERT_TRUE(StartTimeLeft(t, ModeF100, 600000, 60000, 608));
  double minutes = -1;
  for (int m = 0; m <= 60; ++m) EXPECT_FALSE(AddReading(t, m * Minute, 800, minutes)) << m;
  for (int m = 61; m <= 75; ++m) {
    uint16_t reading = (uint16_t)(800 - 2 * (m - 60));
    bool has = AddReading(t, m * Minute, reading, minutes);
    if (m >= 70) {
      ASSERT_TRUE(has) << m;
      EXPECT_NEAR(minutes, (reading - 608) / 2.0, 0.001) << m;
    } else if (has) {
      EXPECT_GT(minutes, (reading - 608) / 2.0) << m;  // the flat readings still slow the fall
    }
  }
  EndTimeLeft(t);
}

TEST(TimeLeft, WholeLevelsOnTheF200) {
  // The state map's readings: 833 level 0, 721 level 1, 609 level 2, 600 level 3.
  std::vector<Case> cases = {
      {"a whole level, then the time spent in this one",
       ModeF200,
       600000,
       {{0, 833, false, 0},
        {10 * Minute, 721, false, 0},  // level 1 entered: its start is seen, not yet its end
        {20 * Minute, 721, false, 0},
        {40 * Minute, 609, true, 30},  // level 1 lasted 30 minutes; one level to go after this
        {50 * Minute, 609, true, 20},
        {80 * Minute, 609, true, 0},  // longer than the last level: never below 0
        {90 * Minute, 600, true, 0}}},
      {"the first level seen is not whole",
       ModeF200,
       600000,
       {{0, 721, false, 0},
        {30 * Minute, 609, false, 0},
        {45 * Minute, 609, false, 0},
        {60 * Minute, 600, true, 0}}},
      {"a fuller level forgets what it knew",
       ModeF200,
       600000,
       {{0, 833, false, 0},
        {10 * Minute, 721, false, 0},
        {40 * Minute, 609, true, 30},
        {45 * Minute, 721, false, 0},
        {50 * Minute, 609, false, 0},
        {60 * Minute, 609, false, 0}}},
      {"a missing reading neither ends a level nor has an estimate",
       ModeF200,
       600000,
       {{0, 833, false, 0},
        {10 * Minute, 721, false, 0},
        {20 * Minute, 0, false, 0},
        {40 * Minute, 609, true, 30},
        {41 * Minute, 0, false, 0},
        {42 * Minute, 609, true, 28}}},
  };
  for (const Case &c : cases) RunCase(c);
}

}  // namespace
