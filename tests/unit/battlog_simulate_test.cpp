// battlog's simulated discharge, its played clock, the message while no reading comes, and the
// options that choose them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battlog/logger/options.h"
#include "battlog/logger/readfailures.h"
#include "battlog/logger/simulate.h"

namespace {

// Where the noise-free curve first reaches the reading, as a fraction of the run.
double FractionAt(SimulatedCells cells, double reading) {
  // Steps of 1/20000 up to 1.1, past the nominal end, because the switch-off comes after fraction
  // 1.
  for (int i = 0; i <= 22000; ++i)
    if (DischargeCurve(cells, i / 20000.0) <= reading) return i / 20000.0;
  // Beyond any fraction searched, so a curve that never gets down to the reading fails the upper
  // bound on the switch-off.
  return 2;
}

TEST(SimulatedDischarge, CurvesHaveTheirCellsShape) {
  // NiMH: near 800 at first, a plateau that loses little over most of the run, then a steep knee.
  EXPECT_NEAR(DischargeCurve(CellsNiMH, 0), 800, 5);
  // On the plateau only the slow slope counts: 33 * 0.75 is a fall of about 25.
  EXPECT_LT(DischargeCurve(CellsNiMH, 0.1) - DischargeCurve(CellsNiMH, 0.85), 30);
  // The knee adds its whole 112 between these two fractions, for a fall of about 116.
  EXPECT_GT(DischargeCurve(CellsNiMH, 0.88) - DischargeCurve(CellsNiMH, 1.0), 100);
  // Alkaline: full at first, a steady fall of every tenth, steeper at the end.
  EXPECT_GT(DischargeCurve(CellsAlkaline, 0), 832);
  for (int tenth = 1; tenth < 10; ++tenth) {
    // The first tenth loses about 42, most of it the initial drop; the third loses least, about
    // 17.6.
    double fall =
        DischargeCurve(CellsAlkaline, (tenth - 1) / 10.0) - DischargeCurve(CellsAlkaline, tenth / 10.0);
    EXPECT_GT(fall, 10) << "tenth " << tenth;
    EXPECT_LT(fall, 60) << "tenth " << tenth;
  }
  for (SimulatedCells cells : {CellsNiMH, CellsAlkaline}) {
    // Both curves come to about 600 at fraction 1 (745 - 33 - 112 and 880 - 25 - 175 - 80), so 608
    // is crossed shortly before it.
    double empty = FractionAt(cells, 608), off = FractionAt(cells, DischargeOffReading);
    EXPECT_GT(empty, 0.95) << cells;
    EXPECT_LT(empty, off) << cells;
    EXPECT_LT(off, 1.05) << "switched off a few minutes after empty: " << cells;
  }
}

// The curves as their formulas give them with the C library's maths, which the logger does without.
TEST(SimulatedDischarge, CurvesFollowTheirFormulas) {
  for (int i = 0; i <= 110; ++i) {
    // k is 0 up to the knee, 1 at fraction 1 and about 1.83 at 1.1. Without the 0, pow would get a
    // negative base with the exponent 2.5 and return NaN.
    double f = i / 100.0, k = f > 0.88 ? (f - 0.88) / 0.12 : 0;
    double nimh = 745 + 55 * std::exp(-f / 0.015) - 33 * f - 112 * std::pow(k, 2.5);
    double alkaline = 880 - 25 * (1 - std::exp(-f / 0.03)) - 175 * f - 80 * std::pow(f, 6);
    EXPECT_NEAR(DischargeCurve(CellsNiMH, f), nimh, 1e-6) << f;
    EXPECT_NEAR(DischargeCurve(CellsAlkaline, f), alkaline, 1e-6) << f;
  }
}

TEST(SimulatedDischarge, ReadingsAreTheCurveWithALittleNoiseAndRunsDiffer) {
  std::vector<int64_t> lengths;
  for (uint32_t seed : {0u, 1u, 2u, 77u, 123456u}) {
    Discharge d;
    StartDischarge(d, CellsNiMH, seed);
    // The seed may stretch or shorten a run by a tenth of its nominal length at most.
    EXPECT_GE(d.LengthMs, NominalDischargeMs(CellsNiMH) * 9 / 10);
    EXPECT_LE(d.LengthMs, NominalDischargeMs(CellsNiMH) * 11 / 10);
    lengths.push_back(d.LengthMs);
    double sum = 0, squares = 0;
    int n = 0;
    for (int64_t ms = 0; ms < d.LengthMs; ms += 60000, ++n) {
      // The cast keeps the fraction: ms is below LengthMs, so a whole-number division would give 0
      // throughout.
      double off = DischargeReading(d, ms) - DischargeCurve(CellsNiMH, double(ms) / d.LengthMs);
      EXPECT_LT(std::fabs(off), 7) << ms;
      sum += off;
      squares += off * off;
    }
    // The mean is taken out, so a constant offset from the curve does not pass for noise. The
    // lower bound then fails readings that merely repeat the curve.
    double sd = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_GT(sd, 1.0);
    EXPECT_LT(sd, 2.5);
  }
  // Neighbouring seeds must already give different lengths.
  EXPECT_NE(lengths[0], lengths[1]);
  EXPECT_NE(lengths[1], lengths[2]);
}

TEST(PlayClock, RunsSpeedTimesFasterFromItsStart) {
  PlayClock c;
  StartPlayClock(c, 300, 1000, 1700000000);
  EXPECT_EQ(PlayMs(c, 1000), 1000);
  // 200 real ms at speed 300 are 60000 played ms, added to the start's 1000.
  EXPECT_EQ(PlayMs(c, 1200), 1000 + 60000);
  // The real wall time passed in, 5, has no part in the result at this speed: the start's wall
  // time moves on by the 60 played seconds.
  EXPECT_EQ(PlayWall(c, 1200, 5), 1700000060);
  EXPECT_EQ(RealMsOf(c, 1000 + 60000), 1200);
  // 60001 / 300 is just over 200, so it rounds up to 201.
  EXPECT_EQ(RealMsOf(c, 1000 + 60001), 1201);  // never wakes before the played time
  StartPlayClock(c, 1, 1000, 1700000000);
  EXPECT_EQ(PlayMs(c, 5000), 5000);
  EXPECT_EQ(PlayWall(c, 5000, 1800000000), 1800000000) << "at real speed the wall clock is the real one";
}

TEST(ReadFailures, SaidAtTheFirstFailureThenOnceAMinuteUntilAReadingComes) {
  ReadFailures f;
  StartReadFailures(f);
  const struct {
    uint16_t reading;
    int64_t ms;
    bool said;
  } steps[] = {
      {0, 0, true},      {0, 1000, false},     {0, 59999, false},  {0, 60000, true}, {0, 90000, false},
      {0, 120000, true}, {700, 121000, false}, {0, 500000, false},  // once a reading came, a failure is the
                                                                    // log's to tell
  };
  // One state runs through all the steps, so their order matters: 59999 is a millisecond short of
  // the minute, and the 700 silences the failure after it.
  for (const auto &s : steps) EXPECT_EQ(ReadFailureDue(f, s.reading, s.ms), s.said) << s.ms;
  // Starting again forgets that reading; the 690 below is what keeps the failure at 1000 quiet,
  // which would otherwise be a first one.
  StartReadFailures(f);
  EXPECT_FALSE(ReadFailureDue(f, 690, 0)) << "a run that reads says nothing";
  EXPECT_FALSE(ReadFailureDue(f, 0, 1000));
}

bool Parse(std::vector<std::string> args, CommandLine &line, std::string &error) {
  // Inserted before any pointer is taken, since an insert can move the strings.
  args.insert(args.begin(), "battlog");
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(&a[0]);
  // Ends the array as main's argv ends; the count passed on leaves it out.
  argv.push_back(nullptr);
  return ParseCommandLine(int(args.size()), argv.data(), line, error);
}

TEST(SimulationOptions, ChooseTheCellsAndTheSpeedOnlyWithDebug) {
  // The same line goes through every call, so the cases without -debug must be refused although
  // earlier calls gave it.
  CommandLine line;
  std::string error;
  ASSERT_TRUE(Parse({"-debug"}, line, error)) << error;
  EXPECT_EQ(line.Logger.Cells, CellsNiMH);
  EXPECT_EQ(line.Logger.Speed, 1);
  ASSERT_TRUE(Parse({"-debug", "--cells", "alkaline", "--speed", "300"}, line, error)) << error;
  EXPECT_EQ(line.Logger.Cells, CellsAlkaline);
  EXPECT_EQ(line.Logger.Speed, 300);
  ASSERT_TRUE(Parse({"--version"}, line, error)) << error;
  EXPECT_TRUE(line.Version);
  const struct {
    std::vector<std::string> args;
    const char *message;
  } bad[] = {
      {{"--speed", "10"}, "--speed is for the simulated discharge: give -debug first"},
      {{"--cells", "nimh"}, "--cells is for the simulated discharge: give -debug first"},
      {{"-debug", "--cells", "lead"}, "--cells takes nimh or alkaline, not 'lead'"},
      {{"-debug", "--speed", "0"}, "--speed takes a whole number from 1 to 10000, not '0'"},
      {{"-debug", "--speed", "10001"}, "--speed takes a whole number from 1 to 10000, not '10001'"},
      {{"-debug", "--speed", "2", "--interval", "0.01"},
       "--speed leaves less than 0.01 s between readings: lower it or lengthen the interval"},
      {{"report", "a.csv", "--speed", "2"}, "unknown option '--speed'"},
  };
  // Messages are compared whole, so a change of wording must be made here too. In the interval
  // case, 0.01 s at speed 2 would leave 0.005 s between readings.
  for (const auto &c : bad) {
    EXPECT_FALSE(Parse(c.args, line, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
