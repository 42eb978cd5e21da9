// The time left as one model, on generated discharges (bench/battlog-traces.h): loose bounds here,
// the tight figures in docs/history-accuracy.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/estimate.h"
#include "battlog/estimate/levels.h"
#include "battlog/estimate/mains.h"
#include "battlog/estimate/power.h"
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
  double held = 0;           // share of shown lines (from laterMs) whose range held the truth
  double wild = 0;           // share of lines from laterMs (the first), > 10 min left, >= 2x or <= 1/2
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
    watched += t.Ms[i] >= laterMs && truth > 10;
    if (!has) {
      EXPECT_EQ(figure.Low, -1);
      EXPECT_EQ(figure.High, -1);
      continue;
    }
    EXPECT_LE(figure.Low, figure.Minutes);
    EXPECT_GE(figure.High, figure.Minutes);
    if (figure.Basis != expected) ++f.otherBasis;
    ++shown;
    if (t.Ms[i] >= laterMs) {
      ++ranged;
      held += figure.Low <= truth && truth <= figure.High;
    }
    if (t.Ms[i] >= laterMs && truth > 10 && (figure.Minutes >= 2 * truth || figure.Minutes <= truth / 2))
      ++wild;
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

// What owners meet, through the whole model: a figure where the learned runs fit, the range
// holding the truth, and never a figure twice or half the truth, from the first reading on, with
// learned runs or without, whatever the learned runs did not have (an offset, a start on the
// mains or at a F200 boundary, other cells).
TEST(BattlogEstimate, Situations) {
  TraceShape half = Cell(Cells::Alkaline);
  half.startShare = 0.5;
  TraceShape halfF200 = Cell(Cells::F200);
  halfF200.startShare = 0.6;  // begun in the second level
  TraceShape boundary = Cell(Cells::F200, 1.1);
  boundary.startShare = 0.447;  // the first reading the top state, the next the second
  TraceShape heavier = Cell(Cells::Alkaline);
  heavier.loadFrom = 0.4;
  heavier.loadFactor = 1.7;
  TraceShape lighter = heavier;
  lighter.loadFactor = 0.6;
  TraceShape noisy = Cell(Cells::NiMH);
  noisy.failShare = 0.03;
  noisy.glitchShare = 0.02;
  TraceShape fine = Cell(Cells::NiMH);
  fine.intervalMs = 5000;
  TraceShape rested = Cell(Cells::Alkaline);
  rested.startShare = 0.3;
  rested.offsetCounts = 16;
  TraceShape lower = Cell(Cells::Alkaline);
  lower.offsetCounts = -10;
  TraceShape plugged = Cell(Cells::Alkaline);
  plugged.mainsAtStartMinutes = 45;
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
  };
  const Case cases[] = {
      {"NiMH, shorter", nimh, Cell(Cells::NiMH, 0.75, 7), 0.4, 0.1, 0.85, BasisProfile, 0},
      {"alkaline, longer", alkaline, Cell(Cells::Alkaline, 1.25, 7), 0.8, 0.1, 0.75, BasisProfile, 0},
      {"F200, shorter", {Cell(Cells::F200)}, Cell(Cells::F200, 0.8, 7), 0.1, 0.2, 0.85, BasisProfile, 0},
      {"alkaline begun half charged", alkaline, half, 0.7, 0.1, 0.75, BasisProfile, 0},
      {"F200 begun in its second level", {Cell(Cells::F200)}, halfF200, 0, 1e9, 0.85, BasisProfile, 0},
      {"F200 begun at its first boundary", {Cell(Cells::F200)}, boundary, 0.05, 0.2, 0.85, BasisProfile, 0},
      {"NiMH, a folder of both kinds", mixed, Cell(Cells::NiMH, 1.0, 7), 0.4, 0.15, 0.85, BasisProfile, 0},
      {"NiMH, failed reads and glitches", nimh, noisy, 0.2, 0.1, 0.85, BasisProfile, 0},
      {"NiMH, a reading every 5 s", nimh, fine, 0.4, 0.1, 0.85, BasisProfile, 0},
      {"alkaline, 16 counts higher after a rest", alkaline, rested, 0.7, 0.15, 0.8, BasisProfile, 0},
      {"alkaline, a pair 10 counts lower", alkaline, lower, 0.7, 0.1, 0.85, BasisProfile, 0},
      {"alkaline, begun on the mains", alkaline, plugged, 0.7, 0.1, 0.85, BasisProfile, 0},
      {"alkaline, heavier play from 40 %", alkaline, heavier, 0.7, 0.25, 0, BasisProfile, 0.6},
      {"alkaline, lighter play from 40 %", alkaline, lighter, 0.7, 0.2, 0, BasisProfile, 0.6},
      {"NiMH, nothing learned", {}, Cell(Cells::NiMH, 0.9, 7), 0, 1e9, 0.85, BasisRate, 0},
      {"alkaline, nothing learned", {}, Cell(Cells::Alkaline, 0.9, 7), 0.3, 0.2, 0.85, BasisRate, 0},
      {"lithium, nothing learned", {}, Cell(Cells::Lithium, 0.9, 7), 0, 1e9, 0, BasisRate, 0},
      {"F200, nothing learned", {}, Cell(Cells::F200, 0.9, 7), 0, 1e9, 0, BasisRate, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Trace t = traces::MakeTrace(c.run);
    Figures f = Measure(t, Folder(c.learned), c.expected, static_cast<int64_t>(c.laterShare * t.EmptyMs),
                        c.run.intervalMs);
    EXPECT_GE(f.shown, c.minShown);
    EXPECT_LE(f.medianError, c.maxMedian);
    EXPECT_GE(f.held, c.minHeld);
    EXPECT_LE(f.wild, 0.01);
  }
}

// Without a learned run, the cells' shapes alone: a figure only where the fall says enough (an
// alkaline fall does, a NiMH plateau hardly), without flicker, never twice or half the truth.
TEST(BattlogEstimate, ThisRunsFallAlone) {
  struct Case {
    Cells cells;
    double minShown, maxShown;
    int maxSwitches;
  };
  const Case cases[] = {
      {Cells::Steady, 0.1, 1, 6},
      {Cells::Alkaline, 0.3, 1, 8},  // the knee's last quarter hour may waver about the bound
      {Cells::NiMH, 0, 0.3, 6},
  };
  for (const Case &c : cases) {
    for (uint32_t seed : {5u, 6u}) {
      SCOPED_TRACE(std::string(traces::CellsName(c.cells)) + ", seed " + std::to_string(seed));
      Figures f = Measure(traces::MakeTrace(c.cells, seed, seed == 5 ? 0.8 : 1.2), {}, BasisRate);
      EXPECT_GE(f.shown, c.minShown);
      EXPECT_LE(f.shown, c.maxShown);
      EXPECT_LE(f.switches, c.maxSwitches);
      EXPECT_LE(f.wild, 0.01);
      EXPECT_EQ(f.otherBasis, 0);
    }
  }
}

// Learned runs of other cells lose their weight by the evidence: the shapes take over, the
// estimate says so, and nothing goes wild on the way.
TEST(BattlogEstimate, LearnedRunsThatDoNotFitLoseTheirWeight) {
  std::vector<LearnedRun> alkaline = Folder({Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.1)});
  Figures f = Measure(traces::MakeTrace(Cell(Cells::NiMH, 1.0, 3)), alkaline, BasisRate);
  EXPECT_EQ(f.lastBasis, BasisRate);
  EXPECT_NE(std::find(f.changes.begin(), f.changes.end(),
                      "rate; the learned runs fit worse than the cells' shapes"),
            f.changes.end());
  EXPECT_LE(f.wild, 0.01);
}

// An hour on the mains: marked, without a figure, from the rise to the fall; said when it begins
// and when it ends; the run placed again after it. One glitch either way moves nothing.
TEST(BattlogEstimate, ExternalPowerIsMarked) {
  for (Cells cells : {Cells::NiMH, Cells::Alkaline}) {
    SCOPED_TRACE(traces::CellsName(cells));
    TraceShape mains = Cell(cells, 1.0, 5);
    mains.mainsFrom = 0.4;
    mains.mainsDip = true;
    Trace t = traces::MakeTrace(mains);
    std::vector<LearnedRun> learned = Folder({Cell(cells, 0.95), Cell(cells), Cell(cells, 1.05)});
    Figures f = Measure(t, learned, BasisProfile, t.MainsToMs + 30 * Minute);
    EXPECT_GE(f.mainsMarked, f.mainsLines * 95 / 100);
    std::vector<std::string> power;
    for (const std::string &c : f.changes)
      if (c.find("mains") != std::string::npos || c.find("resumed") != std::string::npos) power.push_back(c);
    ASSERT_EQ(power.size(), 2u);
    EXPECT_EQ(power[0], "mains; the readings rose above what the cells give");
    EXPECT_NE(power[1].find("; the fall resumed"), std::string::npos) << power[1];
    EXPECT_LE(f.medianError, 0.15) << "after the mains";
    EXPECT_LE(f.wild, 0.01);
  }
  // A learned run that spent an hour on the mains leaves that hour out of its curve.
  TraceShape mains = Cell(Cells::NiMH);
  mains.mainsFrom = 0.4;
  Trace withMains = traces::MakeTrace(mains);
  LearnedRun run = Learn(withMains, "mains.csv");
  EXPECT_LT(run.DurationMs, withMains.EmptyMs - 50 * Minute);
  EXPECT_LE(run.Curve.front().Reading16, 810 * 16) << "no reading of the charger in the curve";
}

// The model's watch: a reading well above what the cells may give is a glitch once and the mains
// the second time; on the mains one reading back at what cells give is a glitch too.
TEST(BattlogEstimate, PowerWatch) {
  struct Step {
    uint16_t reading;
    PowerVerdict verdict;
  };
  // Full cells give 850 at most; these have fallen to 750. Charged on the mains, they may come
  // back anywhere up to full.
  const Step steps[] = {{750, PowerBattery},   {790, PowerGlitch},      {749, PowerBattery},
                        {990, PowerGlitch},    {985, PowerMainsBegins}, {984, PowerOnMains},
                        {748, PowerOnMains},   {985, PowerOnMains},     {830, PowerOnMains},
                        {826, PowerMainsEnds}, {757, PowerBattery}};
  PowerWatch w;
  StartPower(w, 850 * 16);
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    EXPECT_EQ(WatchPower(w, steps[i].reading), steps[i].verdict) << "reading " << i;
    SetCeiling(w, 752 * 16);
  }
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

  // Through the whole estimate, with nothing learned: never a wild figure, and no flicker.
  Trace wavering = traces::MakeTrace(Cells::F200Wavering, 9);
  Figures f = Measure(wavering, {}, BasisRate);
  EXPECT_LE(f.switches, 4);
  EXPECT_LE(f.wild, 0.01);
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

// The runs used: those of the mode, in the order given, at most MaxLearnedRuns; a F200 run that
// began below its first level places nothing and is left out.
TEST(BattlogEstimate, TheRunsUsed) {
  std::vector<LearnedRun> learned = {
      Learn(traces::MakeTrace(Cells::Alkaline, 1), "alkaline-1.csv"),
      Learn(traces::MakeTrace(Cells::NiMH, 2), "nimh-1.csv"),
      Learn(traces::MakeTrace(Cells::F200, 3), "f200.csv"),
      Learn(traces::MakeTrace(Cells::NiMH, 4, 1.2), "nimh-2.csv"),
  };
  TraceShape partial = Cell(Cells::F200, 1.0, 5);
  partial.startShare = 0.6;
  learned.push_back(Learn(traces::MakeTrace(partial), "f200-partial.csv"));
  EXPECT_EQ(FittingRuns(learned, ModeF100, traces::EmptyReading), (std::vector<size_t>{0, 1, 3}));
  EXPECT_EQ(FittingRuns(learned, ModeF200, traces::EmptyReading), (std::vector<size_t>{2}));
  EXPECT_TRUE(FittingRuns(learned, ModeDebug, traces::EmptyReading).empty());
  std::vector<LearnedRun> many(MaxLearnedRuns + 2, learned[1]);
  EXPECT_EQ(FittingRuns(many, ModeF100, traces::EmptyReading).size(), MaxLearnedRuns);

  // Alkaline cells estimated with both kinds learned: the alkaline run carries the figure.
  Trace alkaline = traces::MakeTrace(Cells::Alkaline, 9, 0.9);
  Estimate e;
  ASSERT_TRUE(StartEstimate(e, ModeF100, Window, Minute, 608, learned));
  TimeLeftFigure figure;
  AddReading(e, 0, 0, figure);
  EXPECT_EQ(figure.Basis, BasisNone) << "a missing reading";
  EXPECT_EQ(e.Used, (std::vector<size_t>{0, 1, 3}));
  EndEstimate(e);
  Figures f = Measure(alkaline, learned, BasisProfile);
  EXPECT_LE(f.medianError, 0.1);
  EXPECT_EQ(f.otherBasis, 0);
}

// A change of play is followed: the pace drifts, older readings fade (lighter and heavier play on
// alkaline cells, from 20 minutes after the change), the figure and its range.
TEST(BattlogEstimate, AChangeOfLoadIsFollowed) {
  std::vector<LearnedRun> folder =
      Folder({Cell(Cells::Alkaline, 0.95), Cell(Cells::Alkaline), Cell(Cells::Alkaline, 1.05)});
  for (double factor : {0.6, 1.7}) {
    SCOPED_TRACE(factor);
    TraceShape s = Cell(Cells::Alkaline, 1.0, 11);
    s.loadFrom = 0.4;
    s.loadFactor = factor;
    Trace t = traces::MakeTrace(s);
    int64_t change = 0;
    while (change < static_cast<int64_t>(t.Ms.size()) && t.Ms[change] < 0.4 * 240 * Minute) ++change;
    Figures f = Measure(t, folder, BasisProfile, t.Ms[change] + 20 * Minute);
    EXPECT_LE(f.medianError, 0.15);
    EXPECT_GE(f.held, 0.6);  // the range follows too (about a quarter of lines with the pace fixed)
    EXPECT_LE(f.wild, 0.01);
  }
}

}  // namespace
