// The time left learned from complete runs and from this run's fall, on generated discharges
// (bench/battlog-traces.h): loose bounds here, the tight figures in docs/history-accuracy.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/calibrate.h"
#include "battlog/estimate/estimate.h"
#include "battlog/estimate/levels.h"
#include "battlog/estimate/mains.h"
#include "battlog/estimate/rate.h"
#include "battlog/estimate/window.h"
#include "state/modes.h"

namespace {

using traces::Cells;
using traces::Trace;
using traces::TraceShape;

const int64_t Minute = 60000;
const int32_t Window = 10 * Minute;

struct Figures {
  double medianError = 1e9;  // of shown lines before empty (after laterMs when given)
  double shown = 0;          // share of lines before empty
  double held = 0;  // share of shown lines after the first tenth (and laterMs) whose range held the truth
  double wild = 0;  // share of lines after the first tenth, > 10 min left, >= 2x or <= 1/2
  int switches = 0;
  int otherBasis = 0;  // shown lines whose basis is not the one expected
  int mainsLines = 0, mainsMarked = 0;
  std::vector<std::string> changes;
  EstimateBasis lastBasis = BasisNone;  // e.Basis at the empty point
};

LearnedRun Learn(const Trace &t, const std::string &name) {
  LearnedRun run;
  EXPECT_TRUE(LearnRun(name, t.Mode, traces::EmptyReading, t.Ms.data(), t.Readings.data(), t.Ms.size(), run));
  return run;
}

TraceShape Cell(Cells cells, double scale = 1.0, uint32_t seed = 1) {
  TraceShape s;
  s.cells = cells;
  s.scale = scale;
  s.seed = seed;
  return s;
}

std::vector<LearnedRun> Folder(std::vector<TraceShape> specs) {
  std::vector<LearnedRun> runs;
  for (size_t i = 0; i < specs.size(); ++i) {
    specs[i].seed = 500 + static_cast<uint32_t>(i);
    runs.push_back(Learn(traces::MakeTrace(specs[i]), std::string(traces::CellsName(specs[i].cells)) + "-" +
                                                          std::to_string(i + 1) + ".csv"));
  }
  return runs;
}

Figures Measure(const Trace &t, const std::vector<LearnedRun> &learned, EstimateBasis expected,
                int64_t laterMs = 0, int64_t intervalMs = Minute, int64_t untilMs = INT64_MAX) {
  Estimate e;
  EXPECT_TRUE(
      StartEstimate(e, t.Mode, Window, static_cast<int32_t>(intervalMs), traces::EmptyReading, learned));
  Figures f;
  std::vector<double> errors;
  int before = 0, shown = 0, ranged = 0, held = 0, watched = 0, wild = 0;
  bool last = false;
  for (size_t i = 0; i < t.Ms.size(); ++i) {
    TimeLeftFigure figure;
    AddReading(e, t.Ms[i], t.Readings[i], figure);
    if (!e.Change.empty()) f.changes.push_back(e.Change);
    if (t.Ms[i] == t.EmptyMs) {
      EXPECT_EQ(figure.Basis, BasisNone) << "at the empty point";
      EXPECT_EQ(figure.Minutes, 0);
      f.lastBasis = e.Basis;
    }
    if (t.Ms[i] >= t.EmptyMs) continue;
    if (t.MainsFromMs >= 0 && t.Ms[i] >= t.MainsFromMs && t.Ms[i] < t.MainsToMs) {
      ++f.mainsLines;
      f.mainsMarked += figure.Basis == BasisMains && figure.Minutes < 0;
      continue;
    }
    ++before;
    bool has = figure.Minutes >= 0;
    if (i > 0 && has != last) ++f.switches;
    last = has;
    double truth = static_cast<double>(t.EmptyMs - t.Ms[i]) / Minute;
    bool late = t.Ms[i] * 10 >= t.EmptyMs;
    watched += late && truth > 10;
    if (!has) {
      EXPECT_EQ(figure.Low, -1);
      EXPECT_EQ(figure.High, -1);
      continue;
    }
    EXPECT_LE(figure.Low, figure.Minutes);
    EXPECT_GE(figure.High, figure.Minutes);
    if (figure.Basis != expected) ++f.otherBasis;
    ++shown;
    if (late && t.Ms[i] >= laterMs) {
      ++ranged;
      held += figure.Low <= truth && truth <= figure.High;
    }
    if (late && truth > 10 && (figure.Minutes >= 2 * truth || figure.Minutes <= truth / 2)) ++wild;
    if (t.Ms[i] >= laterMs && t.Ms[i] < untilMs) errors.push_back(std::fabs(figure.Minutes - truth) / truth);
  }
  EndEstimate(e);
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    f.medianError = errors[errors.size() / 2];
  }
  f.shown = static_cast<double>(shown) / before;
  f.held = ranged ? static_cast<double>(held) / ranged : 1;
  f.wild = watched ? static_cast<double>(wild) / watched : 0;
  return f;
}

// What owners meet, through the whole estimate: a figure where the learned runs fit, none where
// they do not, the range holding the truth, and never a figure twice or half the truth.
TEST(BattlogEstimate, Situations) {
  TraceShape half = Cell(Cells::NiMH);
  half.startShare = 0.5;
  TraceShape halfF200 = Cell(Cells::F200);
  halfF200.startShare = 0.6;  // begun in the second level
  TraceShape heavier = Cell(Cells::NiMH);
  heavier.loadFrom = 0.4;
  heavier.loadFactor = 1.7;
  TraceShape lighter = heavier;
  lighter.cells = Cells::Alkaline;
  lighter.loadFactor = 0.6;
  TraceShape noisy = Cell(Cells::NiMH);
  noisy.failShare = 0.03;
  noisy.glitchShare = 0.02;
  TraceShape fine = Cell(Cells::NiMH);
  fine.intervalMs = 5000;
  std::vector<TraceShape> nimh = {Cell(Cells::NiMH, 0.95), Cell(Cells::NiMH), Cell(Cells::NiMH, 1.05)};
  std::vector<TraceShape> alkaline = {Cell(Cells::Alkaline, 0.95), Cell(Cells::Alkaline),
                                      Cell(Cells::Alkaline, 1.05)};
  std::vector<TraceShape> mixed = {Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.1), Cell(Cells::NiMH),
                                   Cell(Cells::NiMH, 1.1)};
  struct Case {
    const char *name;
    std::vector<TraceShape> learned;
    TraceShape run;
    double minShown, maxMedian, minHeld;
    EstimateBasis expected;
    double laterShare;  // errors and ranges counted from this share of the run on
    double untilShare;  // errors counted until this share
  };
  const Case cases[] = {
      {"NiMH, shorter", nimh, Cell(Cells::NiMH, 0.75, 7), 0.9, 0.2, 0.8, BasisProfile, 0, 1},
      {"alkaline, longer", alkaline, Cell(Cells::Alkaline, 1.25, 7), 0.9, 0.15, 0.8, BasisProfile, 0, 1},
      {"F200, shorter", {Cell(Cells::F200)}, Cell(Cells::F200, 0.8, 7), 0.9, 0.25, 0.8, BasisProfile, 0, 1},
      {"F200 short first level, longer",
       {Cell(Cells::F200ShortFirst)},
       Cell(Cells::F200ShortFirst, 1.2, 7),
       0.9,
       0.25,
       0.8,
       BasisProfile,
       0,
       1},
      // Begun on the plateau, where a count of noise moves the place by minutes: the weakest case.
      {"NiMH begun half charged", nimh, half, 0.85, 0.35, 0.65, BasisProfile, 0, 1},
      // Until its first whole level: begun somewhere in a level, taken as half way through it.
      {"F200 begun in its second level", {Cell(Cells::F200)}, halfF200, 0.9, 0.2, 0.8, BasisProfile, 0, 0.4},
      {"NiMH, a folder of both kinds", mixed, Cell(Cells::NiMH, 1.0, 7), 0.9, 0.2, 0.8, BasisProfile, 0, 1},
      {"NiMH, failed reads and glitches", nimh, noisy, 0.3, 0.25, 0.6, BasisProfile, 0, 1},
      {"NiMH, a reading every 5 s", nimh, fine, 0.9, 0.2, 0.8, BasisProfile, 0, 1},
      {"NiMH, heavier play from 40 %", nimh, heavier, 0.9, 0.3, 0.5, BasisProfile, 0.6, 1},
      {"alkaline, lighter play from 40 %", alkaline, lighter, 0.9, 0.3, 0.5, BasisProfile, 0.6, 1},
      {"NiMH, learned from alkaline runs", alkaline, Cell(Cells::NiMH, 1.0, 7), 0, 1e10, 0, BasisRate, 0.3,
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Trace t = traces::MakeTrace(c.run);
    Figures f = Measure(t, Folder(c.learned), c.expected, static_cast<int64_t>(c.laterShare * t.EmptyMs),
                        c.run.intervalMs, static_cast<int64_t>(c.untilShare * t.EmptyMs));
    EXPECT_GE(f.shown, c.minShown);
    EXPECT_LE(f.medianError, c.maxMedian);
    EXPECT_GE(f.held, c.minHeld);
    EXPECT_LE(f.wild, 0.02);
  }
}

// Without a learned run: a figure on most of a steady fall, right and without flicker; from the
// NiMH plateau almost none (a line cannot know the knee); never twice or half the truth.
TEST(BattlogEstimate, ThisRunsFallAlone) {
  struct Case {
    Cells cells;
    double minShown, maxShown, maxMedian;
    int maxSwitches;
  };
  const Case cases[] = {
      {Cells::Steady, 0.5, 1, 0.15, 3},
      {Cells::Alkaline, 0.3, 1, 0.7, 5},
      {Cells::NiMH, 0, 0.15, 10, 6},
  };
  for (const Case &c : cases) {
    for (uint32_t seed : {5u, 6u}) {
      SCOPED_TRACE(std::string(traces::CellsName(c.cells)) + ", seed " + std::to_string(seed));
      Figures f = Measure(traces::MakeTrace(c.cells, seed, seed == 5 ? 0.8 : 1.2), {}, BasisRate);
      EXPECT_GE(f.shown, c.minShown);
      EXPECT_LE(f.shown, c.maxShown);
      EXPECT_LE(f.medianError, c.maxMedian);
      EXPECT_LE(f.switches, c.maxSwitches);
      EXPECT_LE(f.wild, 0.02);
      EXPECT_EQ(f.otherBasis, 0);
    }
  }
}

// A learned run of other cells is dropped once this run shows it does not follow it; the estimate
// says so once, and from then on the basis is this run's fall.
TEST(BattlogEstimate, LearnedRunsThatDoNotFitAreDropped) {
  std::vector<LearnedRun> alkaline = Folder({Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.1)});
  Trace nimh = traces::MakeTrace(Cell(Cells::NiMH, 1.0, 3));
  Estimate e;
  ASSERT_TRUE(StartEstimate(e, ModeF100, Window, Minute, traces::EmptyReading, alkaline));
  std::vector<std::string> changes;
  int64_t droppedMs = -1;
  for (size_t i = 0; i < nimh.Ms.size(); ++i) {
    TimeLeftFigure figure;
    AddReading(e, nimh.Ms[i], nimh.Readings[i], figure);
    if (i == 0) {
      EXPECT_EQ(e.Used.size(), 2u) << "begun lower: taken for a partial charge at first";
    }
    if (!e.Change.empty()) {
      changes.push_back(e.Change);
      if (e.InUse == 0) droppedMs = nimh.Ms[i];
    }
    if (droppedMs >= 0) {
      EXPECT_NE(figure.Basis, BasisProfile) << "at " << nimh.Ms[i] / Minute << " min";
    }
  }
  EndEstimate(e);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), "rate; learned runs do not fit");
  EXPECT_GE(droppedMs, 0);
  EXPECT_LE(droppedMs, 40 * Minute);

  // Alkaline cells with NiMH runs learned: none began as they did, none is used.
  Figures f = Measure(traces::MakeTrace(Cell(Cells::Alkaline, 1.0, 4)),
                      Folder({Cell(Cells::NiMH), Cell(Cells::NiMH, 1.1)}), BasisRate);
  EXPECT_EQ(f.lastBasis, BasisRate);
  EXPECT_LE(f.wild, 0.02);
}

// An hour on the mains: marked, without a figure, from the rise to the fall; said when it begins
// and when it ends; the learned runs found again after it.
TEST(BattlogEstimate, ExternalPowerIsMarked) {
  for (Cells cells : {Cells::NiMH, Cells::Alkaline}) {
    SCOPED_TRACE(traces::CellsName(cells));
    TraceShape mains = Cell(cells, 1.0, 5);
    mains.mainsFrom = 0.4;
    Trace t = traces::MakeTrace(mains);
    std::vector<LearnedRun> learned = Folder({Cell(cells, 0.95), Cell(cells), Cell(cells, 1.05)});
    Figures f = Measure(t, learned, BasisProfile, t.MainsToMs + 30 * Minute);
    EXPECT_GE(f.mainsMarked, f.mainsLines * 9 / 10);
    ASSERT_EQ(f.changes.size(), 2u);
    EXPECT_EQ(f.changes[0], "mains; the readings rose");
    EXPECT_EQ(f.changes[1], "profile; the fall resumed");
    EXPECT_LE(f.medianError, 0.25) << "after the mains";
    EXPECT_LE(f.wild, 0.02);
  }
  // A learned run that spent an hour on the mains leaves that hour out of its curve.
  TraceShape mains = Cell(Cells::NiMH);
  mains.mainsFrom = 0.4;
  Trace withMains = traces::MakeTrace(mains);
  LearnedRun run = Learn(withMains, "mains.csv");
  EXPECT_LT(run.DurationMs, withMains.EmptyMs - 50 * Minute);
  EXPECT_LE(run.Curve.front().Reading16, 810 * 16) << "no reading of the charger in the curve";
}

// A glitch moves nothing; readings well above the run's lowest, several in a row, mean the
// mains, and readings well below the highest on it mean the battery again.
TEST(BattlogEstimate, MainsWatch) {
  struct Step {
    uint16_t reading;
    bool onMains;
  };
  const Step steps[] = {{750, false}, {748, false}, {990, false}, {747, false}, {500, false}, {746, false},
                        {762, false}, {770, false}, {775, true},  {900, true},  {985, true},  {985, true},
                        {800, true},  {798, true},  {797, false}, {796, false}, {810, false}, {795, false}};
  MainsWatch m;
  StartMains(m);
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    WatchMains(m, steps[i].reading);
    EXPECT_EQ(m.OnMains, steps[i].onMains) << "reading " << i;
  }
}

// The window's running sums give the line a pass over its readings would, however long it ran
// and whatever gave way.
TEST(BattlogEstimate, WindowSumsMatchThePass) {
  for (int32_t intervalMs : {10, 1000, 60000}) {
    SCOPED_TRACE(intervalMs);
    ReadingWindow w;
    int32_t windowMs = 20 * intervalMs;
    ASSERT_TRUE(StartWindow(w, windowMs, intervalMs));
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> jitter(0, intervalMs / 2), reading(600, 900);
    int64_t ms = 0;
    for (int i = 0; i < 500; ++i) {
      ms += intervalMs / 2 + jitter(rng);
      KeepReading(w, ms, static_cast<uint16_t>(reading(rng)));
      WindowSums s;
      CentredSums(w, s);
      double n = w.Count, mx = 0, my = 0;
      for (int32_t k = 0; k < w.Count; ++k) {
        mx += WindowTime(w, k) / 60000.0;
        my += WindowReading(w, k);
      }
      mx /= n;
      my /= n;
      double sxx = 0, sxy = 0;
      for (int32_t k = 0; k < w.Count; ++k) {
        double x = WindowTime(w, k) / 60000.0 - mx, y = WindowReading(w, k) - my;
        sxx += x * x;
        sxy += x * y;
      }
      double quantum = w.QuantumMs / 60000.0;  // times are kept to the quantum
      ASSERT_NEAR(s.MeanMinutes, mx, quantum) << "reading " << i;
      ASSERT_NEAR(s.MeanReading, my, 1e-9);
      ASSERT_NEAR(s.Sxx, sxx, 1e-6 * sxx + 2 * quantum * std::sqrt(sxx * n));
      ASSERT_NEAR(s.Sxy, sxy, 1e-6 * std::fabs(sxy) + 400 * quantum * n);
    }
  }
}

// The F200 without a learned run: the levels to come as long as the last whole one, less the time
// in this one; nothing before a whole level has passed or once a third of its length has gone.
TEST(BattlogEstimate, F200LevelsAlone) {
  LevelTrack t;
  StartLevels(t);
  t.Started = true;
  t.FirstLevel = 0;
  t.Level = 1;
  t.EnteredMs[1] = 100 * Minute;
  RateFigure f;
  EXPECT_FALSE(LevelRateMinutes(t, 110 * Minute, f)) << "the first level was not seen whole";
  t.Level = 2;
  t.EnteredMs[2] = 160 * Minute;
  ASSERT_TRUE(LevelRateMinutes(t, 170 * Minute, f));
  EXPECT_NEAR(f.Minutes, 60 - 10, 1e-9);
  EXPECT_LT(f.Low, f.Minutes);
  EXPECT_GT(f.High, f.Minutes);
  EXPECT_FALSE(LevelRateMinutes(t, 181 * Minute, f)) << "past a third of the last whole level";
  // Begun in the first level of three to come: two levels as long as the one that passed.
  t.FirstLevel = 0;
  t.Level = 1;
  t.EnteredMs[0] = 0;
  t.EnteredMs[2] = -1;
  ASSERT_TRUE(LevelRateMinutes(t, 120 * Minute, f));
  EXPECT_NEAR(f.Minutes, 2 * 100 - 20, 1e-9);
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

  // Through the whole estimate: the F200 rate shown once, at the start of the last level.
  Trace wavering = traces::MakeTrace(Cells::F200Wavering, 9);
  Figures f = Measure(wavering, {}, BasisRate);
  EXPECT_GE(f.shown, 0.05);
  EXPECT_EQ(f.switches, 2);
  EXPECT_LE(f.wild, 0.02);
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
  TimeLeftFigure figure;
  AddReading(e, 0, 0, figure);
  EXPECT_EQ(figure.Basis, BasisNone) << "a missing reading";
  EXPECT_TRUE(e.Used.empty());
  AddReading(e, alkaline.Ms[0], alkaline.Readings[0], figure);
  EXPECT_EQ(e.Used, (std::vector<size_t>{0}));
  EndEstimate(e);
  Figures f = Measure(alkaline, learned, BasisProfile);
  EXPECT_LE(f.medianError, 0.2);
}

// The range's width measured on the learned runs replayed against each other: runs that agree
// narrow it, runs that disagree widen it, one run alone leaves the constants' range. Each case's
// run goes through a calibrated estimate and through one with the calibration off.
TEST(BattlogEstimate, RangeCalibratedOnTheLearnedRuns) {
  struct Case {
    const char *name;
    std::vector<TraceShape> learned;
    TraceShape run;
    int widthSign;  // -1 narrower than the constants' range, +1 wider, 0 the same
  };
  const Case cases[] = {
      {"alkaline runs that agree",
       {Cell(Cells::Alkaline, 0.98), Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.02)},
       Cell(Cells::Alkaline, 1.0, 7),
       -1},
      {"NiMH runs that disagree",
       {Cell(Cells::NiMH, 0.7), Cell(Cells::NiMH), Cell(Cells::NiMH, 1.4)},
       Cell(Cells::NiMH, 1.0, 7),
       +1},
      {"one learned run", {Cell(Cells::NiMH)}, Cell(Cells::NiMH, 1.0, 7), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LearnedRun> learned = Folder(c.learned);
    Trace t = traces::MakeTrace(c.run);
    Estimate calibrated, plain;
    ASSERT_TRUE(StartEstimate(calibrated, t.Mode, Window, Minute, traces::EmptyReading, learned));
    ASSERT_TRUE(StartEstimate(plain, t.Mode, Window, Minute, traces::EmptyReading, learned));
    plain.Calibrate = false;
    double widths = 0, plainWidths = 0;
    int lines = 0;
    for (size_t i = 0; i < t.Ms.size() && t.Ms[i] < t.EmptyMs; ++i) {
      TimeLeftFigure a, b;
      AddReading(calibrated, t.Ms[i], t.Readings[i], a);
      AddReading(plain, t.Ms[i], t.Readings[i], b);
      ASSERT_EQ(a.Minutes, b.Minutes) << "the figure is the same, only its range differs";
      if (a.Basis != BasisProfile || t.Ms[i] * 10 < t.EmptyMs) continue;
      ++lines;
      widths += a.High - a.Low;
      plainWidths += b.High - b.Low;
    }
    ASSERT_GT(lines, 100);
    double ratio = widths / plainWidths;
    if (c.widthSign < 0) {
      EXPECT_LT(calibrated.RangeFactor, RangeFactorPlain);
      EXPECT_LT(ratio, 0.95);
    } else if (c.widthSign > 0) {
      EXPECT_GT(calibrated.RangeFactor, RangeFactorPlain);
      EXPECT_GT(ratio, 1.1);
    } else {
      EXPECT_EQ(calibrated.RangeFactor, RangeFactorPlain);
      EXPECT_EQ(calibrated.CalibrationLines, 0);
      EXPECT_EQ(ratio, 1.0);
    }
    if (c.widthSign != 0) {
      EXPECT_GT(calibrated.CalibrationLines, 20);
    }
    EXPECT_GE(calibrated.RangeFactor, RangeFactorMin);
    EXPECT_LE(calibrated.RangeFactor, RangeFactorMax);
    EndEstimate(calibrated);
    EndEstimate(plain);
  }
}

// A change of load shows first in the check of where this run would stand: the range reaches the
// time left at the pace it saw, so that it holds the truth while the figure still follows (lighter
// play on alkaline cells, five draws, from the change on; without the check's pace 78 %).
TEST(BattlogEstimate, AChangeOfLoadWidensTheRange) {
  std::vector<LearnedRun> folder =
      Folder({Cell(Cells::Alkaline, 0.95), Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.05)});
  int64_t change = static_cast<int64_t>(0.4 * traces::NominalMinutes(Cells::Alkaline) * Minute);
  double held = 0;
  for (uint32_t seed = 11; seed <= 15; ++seed) {
    TraceShape s = Cell(Cells::Alkaline, 1.0, seed);
    s.loadFrom = 0.4;
    s.loadFactor = 0.6;
    held += Measure(traces::MakeTrace(s), folder, BasisProfile, change).held / 5;
  }
  EXPECT_GE(held, 0.8);
}

}  // namespace
