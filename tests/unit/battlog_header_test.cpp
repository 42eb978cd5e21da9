// The header's learned line names exactly the runs the estimate uses: they are chosen once. With
// two or more, it says how wide their replays against each other drew the ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlog/estimate/estimate.h"
#include "battlog/estimate/rate.h"
#include "battlog/estimate/window.h"
#include "battlog/logger/options.h"
#include "battlog/logger/session.h"
#include "state/modes.h"

namespace {

// A straight fall from start to the empty point (608), a reading a minute.
LearnedRun StraightRun(const std::string &name, uint16_t start, int minutes) {
  std::vector<int64_t> ms;
  std::vector<uint16_t> readings;
  for (int m = 0; m <= minutes; ++m) {
    ms.push_back(m * 60000LL);
    readings.push_back(static_cast<uint16_t>(start - (start - 608) * m / minutes));
  }
  LearnedRun run;
  EXPECT_TRUE(LearnRun(name, ModeF100, 608, ms.data(), readings.data(), ms.size(), run));
  return run;
}

TEST(BattlogHeader, NamesExactlyTheRunsUsed) {
  std::vector<LearnedRun> learned = {StraightRun("alkaline.csv", 880, 240),
                                     StraightRun("nimh-1.csv", 800, 300), StraightRun("nimh-2.csv", 795, 280),
                                     StraightRun("old.csv", 700, 100)};
  LogSettings settings = {ModeF100, 60000, 600000, 608, 0};
  // The newest runs of the mode are used, in the order given, at most MaxLearnedRuns (three),
  // whatever the first reading (0: it failed): the model weighs them by the evidence, and a run
  // that does not fit loses its weight.
  const std::string named = "# learned from alkaline.csv (4:00), nimh-1.csv (5:00), nimh-2.csv (4:40)\n";
  struct Case {
    uint16_t first;
  } cases[] = {{800}, {878}, {760}, {950}, {0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.first);
    Estimate e;
    ASSERT_TRUE(StartEstimate(e, ModeF100, 600000, 60000, 608, learned));
    std::string header[4];
    FormatHeader(settings, e, c.first, "", header);
    EXPECT_EQ(header[2], named);
    std::vector<size_t> used = e.Used;
    TimeLeftFigure figure;
    AddReading(e, 0, c.first == 0 ? 0 : c.first, figure);
    AddReading(e, 60000, 870, figure);  // a first reading after a failed one chooses nothing again
    EXPECT_EQ(e.Used, used);
    EndEstimate(e);
  }
}

// The window's least readings have one owner (the rate fit's); the usage text, written by hand,
// says the same number, and a window's readings are counted one way: the newest and one per
// interval back.
TEST(BattlogHeader, TheWindowRuleIsTheFitsOwn) {
  EXPECT_NE(std::string(UsageOf(CommandLog)).find("at least " + std::to_string(MinFitReadings) + " readings"),
            std::string::npos);
  EXPECT_EQ(WindowReadings(600000, 60000), 11);
  EXPECT_EQ(WindowReadings(4 * 60000, 60000), MinFitReadings);
}

}  // namespace
