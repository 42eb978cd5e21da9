// The logger's command line and the lines it writes.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "battlog/format/columns.h"
#include "battlog/format/lines.h"
#include "battlog/logger/session.h"
#include "battlog/logger/options.h"
#include "state/modes.h"

namespace {

// args stays the caller's: the options point into it.
bool Parse(std::vector<std::string> &args, LoggerOptions &options, std::string &error) {
  args.insert(args.begin(), "battlog");
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  CommandLine line;
  bool ok = ParseCommandLine((int)args.size(), argv.data(), line, error);
  options = line.Logger;
  return ok;
}

TEST(LoggerOptions, AcceptedWithTheirValues) {
  struct Good {
    std::vector<std::string> args;
    bool debug;
    int32_t intervalMs, windowMs;
    uint16_t empty;
    const char *output;
  } cases[] = {
      {{}, false, 60000, 600000, 608, nullptr},
      {{"-debug"}, true, 60000, 600000, 608, nullptr},
      {{"-debug", "--interval", "0.01", "--window", "2.5"}, true, 10, 2500, 608, nullptr},
      {{"--interval", "86400", "--window", "0.125", "--empty", "0"}, false, 86400000, 125, 0, nullptr},
      {{"--empty", "65535", "--output", "run.csv", "--interval", "1"}, false, 1000, 600000, 65535, "run.csv"},
      {{"--interval", "5", "--interval", "7"}, false, 7000, 600000, 608, nullptr},  // the last one counts
  };
  for (const Good &c : cases) {
    LoggerOptions o;
    std::string error;
    std::vector<std::string> args = c.args;
    ASSERT_TRUE(Parse(args, o, error)) << error;
    EXPECT_EQ(o.Debug, c.debug);
    EXPECT_EQ(o.IntervalMs, c.intervalMs);
    EXPECT_EQ(o.WindowMs, c.windowMs);
    EXPECT_EQ(o.EmptyReading, c.empty);
    EXPECT_STREQ(o.Output, c.output);
  }
}

TEST(LoggerOptions, RefusedWithAMessageNamingTheFault) {
  struct Bad {
    std::vector<std::string> args;
    const char *message;
  } cases[] = {
      {{"--interval"}, "--interval needs a value"},
      {{"--interval", "0"}, "--interval takes seconds from 0.01 to 86400, not '0'"},
      {{"--interval", "0.009"}, "--interval takes seconds from 0.01 to 86400, not '0.009'"},
      {{"--interval", "0.0105"}, "--interval takes seconds from 0.01 to 86400, not '0.0105'"},
      {{"--interval", "86400.001"}, "--interval takes seconds from 0.01 to 86400, not '86400.001'"},
      {{"--interval", "99999999999"}, "--interval takes seconds from 0.01 to 86400, not '99999999999'"},
      {{"--window", "-5"}, "--window takes seconds from 0.01 to 86400, not '-5'"},
      {{"--window", "1e3"}, "--window takes seconds from 0.01 to 86400, not '1e3'"},
      {{"--window", "5."}, "--window takes seconds from 0.01 to 86400, not '5.'"},
      {{"--window", ""}, "--window takes seconds from 0.01 to 86400, not ''"},
      {{"--empty", "65536"}, "--empty takes a reading from 0 to 65535, not '65536'"},
      {{"--empty", "6o8"}, "--empty takes a reading from 0 to 65535, not '6o8'"},
      {{"--output", ""}, "--output needs a file name"},
      {{"--interval", "1", "-debug"}, "-debug must be the first argument"},
      {{"report.csv"}, "unknown argument 'report.csv'"},
  };
  for (const Bad &c : cases) {
    LoggerOptions o;
    std::string error;
    std::vector<std::string> args = c.args;
    EXPECT_FALSE(Parse(args, o, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

TEST(LoggerOptions, SecondsWrittenBack) {
  char text[32];
  const struct {
    int32_t ms;
    const char *text;
  } cases[] = {{60000, "60"}, {10, "0.01"},        {50, "0.05"},
               {2500, "2.5"}, {600125, "600.125"}, {86400000, "86400"}};
  for (const auto &c : cases) {
    FormatSettingSeconds(c.ms, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(LogLine, ColumnsAsTheFormatHasThem) {
  char line[256];
  const time_t tenOClock = 1797328800;  // 2026-12-15T10:00:00Z
  struct {
    time_t wall;
    int64_t sinceMs;
    int decimals;
    uint8_t mode;
    uint16_t reading;
    bool has;
    double minutes;
    EstimateBasis basis;
    const char *line;
  } cases[] = {
      {tenOClock, 0, 1, ModeF100, 745, false, 0, BasisNone, "2026-12-15T10:00:00Z,0.0,F100,745,1,,\n"},
      {tenOClock + 60, 60000, 1, ModeF100, 744, true, 312.5, BasisRate,
       "2026-12-15T10:01:00Z,60.0,F100,744,1,312.5,rate\n"},
      {tenOClock + 60, 59950, 1, ModeF200, 609, true, 0.04, BasisProfile,
       "2026-12-15T10:01:00Z,60.0,F200,609,2,0.0,profile\n"},
      {tenOClock + 60, 60000, 1, ModeF200, 600, true, 0, BasisNone,
       "2026-12-15T10:01:00Z,60.0,F200,600,3,0.0,\n"},
      {tenOClock, 123449, 1, ModeDebug, 833, true, 1439.96, BasisRate,
       "2026-12-15T10:00:00Z,123.4,DEBUG,833,0,1440.0,rate\n"},
      {tenOClock, 123449, 3, ModeDebug, 833, false, 0, BasisRate,
       "2026-12-15T10:00:00Z,123.449,DEBUG,833,0,,\n"},
      {tenOClock, 50, 3, ModeDebug, 833, false, 0, BasisNone, "2026-12-15T10:00:00Z,0.050,DEBUG,833,0,,\n"},
      {tenOClock + 7 * 86400, 7 * 86400000LL, 1, ModeF100, 0, false, 0, BasisNone,
       "2026-12-22T10:00:00Z,604800.0,F100,0,3,,\n"},
  };
  for (const auto &c : cases) {
    size_t length = FormatReadingLine(line, sizeof line, c.wall, c.sinceMs, c.decimals, c.mode, c.reading,
                                      c.has, c.minutes, c.basis);
    std::string written(line, length);
    EXPECT_EQ(written, c.line);
    // What the writer writes, the parser reads back: the time as rounded, the same columns.
    LogRow row;
    written.pop_back();
    ASSERT_EQ(ParseReadingLine(written.c_str(), LogVersion110, c.mode, row), LineSound) << written;
    EXPECT_EQ(row.Ms, RoundToDecimals(c.sinceMs, c.decimals));
    EXPECT_EQ(row.WallSeconds, static_cast<int64_t>(c.wall));
    EXPECT_EQ(row.Reading, c.reading);
    EXPECT_EQ(row.HaveMinutes, c.has);
    EXPECT_EQ(row.Basis, c.has ? c.basis : BasisNone);
  }
}

// An F100 sample that came short (ShortReads 1) is logged as no reading: its average is not to be trusted.
// The time column read back is the time written, every day of two years, the leap day among them;
// a date that is no date is refused, so that nothing is read that could not be written back.
TEST(LogLine, TimesAreDatesBothWays) {
  const time_t first = 1798761600;  // 2027-01-01T00:00:00Z
  int leapDays = 0;
  for (int day = 0; day < 731; ++day) {
    time_t t = first + day * 86400 + day * 3599 % 86400;  // each day at another time
    char text[32];
    FormatUtc(t, text, sizeof text);
    int64_t back = -1;
    ASSERT_TRUE(ParseUtc(text, strlen(text), back)) << text;
    ASSERT_EQ(back, t) << text;
    leapDays += strncmp(text, "2028-02-29", 10) == 0;
  }
  EXPECT_GT(leapDays, 0);
  struct Case {
    const char *text;
    int64_t seconds;  // -1: refused
  } cases[] = {
      {"2028-02-29T12:00:00Z", 1835438400},   {"0001-01-01T00:00:00Z", -62135596800},
      {"9999-12-31T23:59:59Z", 253402300799}, {"0000-01-01T00:00:00Z", -1},
      {"2027-02-29T00:00:00Z", -1},           {"2028-02-30T00:00:00Z", -1},
      {"2026-02-31T00:00:00Z", -1},           {"2026-04-31T00:00:00Z", -1},
      {"1900-02-29T00:00:00Z", -1},           {"9999-12-31T23:59:60Z", -1},
  };
  for (const Case &c : cases) {
    int64_t seconds = -1;
    bool ok = ParseUtc(c.text, strlen(c.text), seconds);
    EXPECT_EQ(ok ? seconds : -1, c.seconds) << c.text;
    char text[32];
    if (ok && seconds == (time_t)seconds) {
      FormatUtc((time_t)seconds, text, sizeof text);
      EXPECT_STREQ(text, c.text);
    }
  }
}

// Fields that look nearly right are refused with their fault: a minutes' decimal that is no digit, a
// basis without minutes, a date that is no date.
TEST(LogLine, NearMissesAreRefused) {
  struct Case {
    const char *line;
    int fault;
  } cases[] = {
      {"2026-12-15T10:01:00Z,60.0,F100,744,1,12.3,rate", LineSound},
      {"2026-12-15T10:01:00Z,60.0,F100,744,1,12.x,rate", FaultEstimate},
      {"2026-12-15T10:01:00Z,60.0,F100,744,1,12.,rate", FaultEstimate},
      {"2026-12-15T10:01:00Z,60.0,F100,744,1,,profile", FaultEstimate},
      {"2026-12-15T10:01:00Z,60.0,F100,744,1,,rate", FaultEstimate},
      {"2026-12-15T10:01:00Z,60.0,F100,744,1,,", LineSound},
      {"2026-02-31T10:01:00Z,60.0,F100,744,1,,", FaultTime},
      {"0000-01-01T00:00:00Z,60.0,F100,744,1,,", FaultTime},
  };
  for (const Case &c : cases) {
    LogRow row;
    EXPECT_EQ(ParseReadingLine(c.line, LogVersion110, -1, row), c.fault) << c.line;
  }
}

TEST(LogLine, ASampleWithoutAWholeReadingIsLoggedAsNone) {
  struct {
    BatterySample sample;
    uint16_t logged;
  } cases[] = {
      {{745, SampleOk, 745, 0}, 745},   {{745, SampleOk, 745, 1}, 0},  {{0, SampleOpenFailed, 0, 0}, 0},
      {{0, SampleReadFailed, 0, 0}, 0}, {{0, SampleBadMode, 0, 0}, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(LoggedReading(c.sample), c.logged);
}

}  // namespace
