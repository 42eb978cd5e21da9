// The time left learned from complete runs and from this run's fall, on generated discharges
// (bench/battlog-traces.h): loose bounds here, the tight figures in docs/history-accuracy.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/estimate.h"
#include "battlog/estimate/levels.h"
#include "state/modes.h"

namespace {

using traces::Cells;
using traces::Trace;

const int64_t Minute = 60000;
const int32_t Window = 10 * Minute;

struct Figures {
  double medianError = 1e9;  // of shown lines before empty
  double within25 = 0;       // share of lines before empty
  double shown = 0;          // share of lines before empty
  double twiceShown = 0;     // share of shown lines at least 2x the truth
  double firstPercent = 100;
  int switches = 0;
  int otherBasis = 0;  // shown lines whose basis is not the one expected
};

LearnedRun Learn(const Trace &t, const std::string &name) {
  LearnedRun run;
  EXPECT_TRUE(LearnRun(name, t.Mode, traces::EmptyReading, t.Ms.data(), t.Readings.data(), t.Ms.size(), run));
  return run;
}

Figures Measure(const Trace &t, const std::vector<LearnedRun> &learned, EstimateBasis expected) {
  Estimate e;
  EXPECT_TRUE(StartEstimate(e, t.Mode, Window, Minute, traces::EmptyReading, learned));
  Figures f;
  std::vector<double> errors;
  int before = 0, within = 0, shown = 0, twice = 0;
  bool last = false;
  for (size_t i = 0; i < t.Ms.size(); ++i) {
    double minutes = -2;
    EstimateBasis basis = AddReading(e, t.Ms[i], t.Readings[i], minutes);
    if (t.Ms[i] == t.EmptyMs) {
      EXPECT_EQ(basis, BasisNone) << "at the empty point";
      EXPECT_EQ(minutes, 0);
    }
    if (t.Ms[i] >= t.EmptyMs) continue;
    ++before;
    if (i > 0 && (basis != BasisNone) != last) ++f.switches;
    last = basis != BasisNone;
    if (basis == BasisNone) {
      EXPECT_EQ(minutes, -1);
      continue;
    }
    if (basis != expected) ++f.otherBasis;
    double truth = (t.EmptyMs - t.Ms[i]) / 60000.0;
    if (shown++ == 0) f.firstPercent = 100.0 * t.Ms[i] / t.EmptyMs;
    errors.push_back(std::fabs(minutes - truth) / truth);
    if (errors.back() <= 0.25) ++within;
    if (minutes >= 2 * truth) ++twice;
  }
  EndEstimate(e);
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    f.medianError = errors[errors.size() / 2];
  }
  f.within25 = static_cast<double>(within) / before;
  f.shown = static_cast<double>(shown) / before;
  f.twiceShown = shown ? static_cast<double>(twice) / shown : 0;
  return f;
}

// Learned from one run, each case estimates another of the same cells, longer or shorter.
TEST(BattlogEstimate, LearnedRunOnEveryKindOfCells) {
  for (Cells cells : traces::AllCells()) {
    // The F200 tells nothing of the pace before its first level has passed: a narrower spread.
    bool f200 = cells == Cells::F200 || cells == Cells::F200Wavering;
    for (double scale : f200 ? std::vector<double>{0.9, 1.15} : std::vector<double>{0.75, 1.25}) {
      SCOPED_TRACE(std::string(traces::CellsName(cells)) + " at x" + std::to_string(scale));
      std::vector<LearnedRun> learned = {Learn(traces::MakeTrace(cells, 77), "learned.csv")};
      Figures f = Measure(traces::MakeTrace(cells, 78, scale), learned, BasisProfile);
      EXPECT_LE(f.medianError, 0.15);
      EXPECT_GE(f.within25, 0.75);
      EXPECT_LE(f.firstPercent, 5);
      EXPECT_LE(f.switches, 2);
      EXPECT_EQ(f.otherBasis, 0);
    }
  }
}

// Without a learned run: right on a steady fall, never far too long on alkaline cells, mostly
// silent on the NiMH plateau where a rate cannot know the knee, and never flickering.
TEST(BattlogEstimate, ThisRunsFallAlone) {
  struct Case {
    Cells cells;
    double minShown, maxShown, maxMedian, maxTwice;
    int maxSwitches;
  };
  const Case cases[] = {
      {Cells::Steady, 0.8, 1, 0.15, 0.05, 3},
      {Cells::Alkaline, 0.8, 1, 0.7, 0.1, 5},
      {Cells::NiMH, 0, 0.3, 10, 1, 12},
  };
  for (const Case &c : cases) {
    for (uint32_t seed : {5u, 6u}) {
      SCOPED_TRACE(std::string(traces::CellsName(c.cells)) + ", seed " + std::to_string(seed));
      Figures f = Measure(traces::MakeTrace(c.cells, seed, seed == 5 ? 0.8 : 1.2), {}, BasisRate);
      EXPECT_GE(f.shown, c.minShown);
      EXPECT_LE(f.shown, c.maxShown);
      EXPECT_LE(f.medianError, c.maxMedian);
      EXPECT_LE(f.twiceShown, c.maxTwice);
      EXPECT_LE(f.switches, c.maxSwitches);
      EXPECT_EQ(f.otherBasis, 0);
    }
  }
}

// A state that flips back at a boundary neither enters the level early nor undoes one entered.
TEST(BattlogEstimate, WaveringLevelsHoldWhatWasEntered) {
  struct Step {
    int32_t level;
    int32_t held;  // the level held after this reading
  };
  // One reading a minute from minute 0.
  const Step steps[] = {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1},
                        {0, 1}, {0, 1}, {0, 1}, {1, 1}, {2, 1}, {1, 1}, {2, 1}, {2, 1}, {2, 2}};
  LevelTrack t;
  StartLevels(t);
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    FollowLevels(t, static_cast<int64_t>(i) * Minute, steps[i].level);
    EXPECT_EQ(t.Level, steps[i].held) << "reading " << i;
  }
  EXPECT_EQ(t.FirstLevel, 0);
  // Half way between the first sight of the level and the first of the readings that held.
  EXPECT_EQ(t.EnteredMs[1], 3 * Minute + Minute / 2);
  EXPECT_EQ(t.EnteredMs[2], 14 * Minute);
  FollowLevels(t, 18 * Minute, 3);
  EXPECT_EQ(t.EnteredMs[3], 18 * Minute) << "the empty level counts at once";

  // Through the whole estimate: once the F200 rate is shown it stays shown to the empty point.
  Trace wavering = traces::MakeTrace(Cells::F200Wavering, 9);
  Figures f = Measure(wavering, {}, BasisRate);
  EXPECT_GE(f.shown, 0.15);
  EXPECT_EQ(f.switches, 1);
}

// Learning needs a run that reached the empty point with readings enough; a missing reading (0)
// is skipped; the curve stays small however many readings the run had, and it never rises.
TEST(BattlogEstimate, LearningFromRuns) {
  Trace nimh = traces::MakeTrace(Cells::NiMH, 3);
  LearnedRun run;
  EXPECT_FALSE(
      LearnRun("cut.csv", ModeF100, 608, nimh.Ms.data(), nimh.Readings.data(), nimh.Ms.size() / 2, run))
      << "stopped before empty";
  const int64_t fewMs[] = {0, Minute, 2 * Minute, 3 * Minute};
  const uint16_t fewReadings[] = {700, 680, 650, 600};
  EXPECT_FALSE(LearnRun("few.csv", ModeF100, 608, fewMs, fewReadings, 4, run)) << "too few readings";

  // One reading a second over five hours, with a missing reading at the start.
  Trace fine = traces::MakeTrace(Cells::NiMH, 4, 1.0, 1000);
  fine.Readings[0] = 0;
  ASSERT_TRUE(LearnRun("fine.csv", ModeF100, 608, fine.Ms.data(), fine.Readings.data(), fine.Ms.size(), run));
  EXPECT_EQ(run.DurationMs, fine.EmptyMs - 1000) << "from the first reading there is";
  EXPECT_LE(run.Curve.size(), MaxCurvePoints);
  EXPECT_GE(run.Curve.size(), 100u) << "the plateau keeps its detail";
  for (size_t i = 1; i < run.Curve.size(); ++i) {
    EXPECT_LT(run.Curve[i].Reading16, run.Curve[i - 1].Reading16);
    EXPECT_GE(run.Curve[i].Ms, run.Curve[i - 1].Ms);
  }
  // Where a reading stands: a reading half way down the plateau was reached about half way.
  int64_t middle = CurveMs(run, 727 * 16);
  EXPECT_NEAR(static_cast<double>(middle) / run.DurationMs, 0.5, 0.08);
  EXPECT_EQ(CurveMs(run, 900 * 16), run.Curve.front().Ms);
  EXPECT_EQ(CurveMs(run, 500 * 16), run.Curve.back().Ms);

  Trace f200 = traces::MakeTrace(Cells::F200Wavering, 5);
  ASSERT_TRUE(LearnRun("f200.csv", ModeF200, 608, f200.Ms.data(), f200.Readings.data(), f200.Ms.size(), run));
  EXPECT_EQ(run.FirstLevel, 0);
  EXPECT_NEAR(static_cast<double>(run.LevelMs[1]) / run.DurationMs, 0.45, 0.03);
  EXPECT_NEAR(static_cast<double>(run.LevelMs[2]) / run.DurationMs, 0.78, 0.03);
  EXPECT_EQ(run.LevelMs[3], run.DurationMs);
}

// A folder of NiMH and alkaline runs and an F200 one: a run is matched with those that began as it did.
TEST(BattlogEstimate, ChoosingTheRunsThatFit) {
  std::vector<LearnedRun> learned = {
      Learn(traces::MakeTrace(Cells::Alkaline, 1), "alkaline-1.csv"),
      Learn(traces::MakeTrace(Cells::NiMH, 2), "nimh-1.csv"),
      Learn(traces::MakeTrace(Cells::F200, 3), "f200.csv"),
      Learn(traces::MakeTrace(Cells::NiMH, 4, 1.2), "nimh-2.csv"),
  };
  EXPECT_EQ(FittingRuns(learned, ModeF100, traces::MakeTrace(Cells::NiMH, 8).Readings[0]),
            (std::vector<size_t>{1, 3}));
  EXPECT_EQ(FittingRuns(learned, ModeF100, traces::MakeTrace(Cells::Alkaline, 8).Readings[0]),
            (std::vector<size_t>{0}));
  EXPECT_EQ(FittingRuns(learned, ModeF200, 833), (std::vector<size_t>{2}));
  EXPECT_TRUE(FittingRuns(learned, ModeDebug, 800).empty());

  // The choice is made at the first reading; alkaline cells estimated with both kinds learned.
  Trace alkaline = traces::MakeTrace(Cells::Alkaline, 9, 0.9);
  Estimate e;
  ASSERT_TRUE(StartEstimate(e, ModeF100, Window, Minute, 608, learned));
  double minutes;
  EXPECT_EQ(AddReading(e, 0, 0, minutes), BasisNone) << "a missing reading";
  EXPECT_TRUE(e.Chosen.empty());
  AddReading(e, alkaline.Ms[0], alkaline.Readings[0], minutes);
  EXPECT_EQ(e.Chosen, (std::vector<size_t>{0}));
  EndEstimate(e);
  Figures f = Measure(alkaline, learned, BasisProfile);
  EXPECT_LE(f.medianError, 0.2);
}

}  // namespace
