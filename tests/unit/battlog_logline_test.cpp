// The logger's command line and the lines it writes.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "battlog/format/columns.h"
#include "battlog/format/lines.h"
#include "battlog/format/logread.h"
#include "battlog/logger/session.h"
#include "battlog/logger/options.h"
#include "state/modes.h"
#include "support/harness.h"

namespace {

// args stays the caller's: the options point into it.
bool Parse(std::vector<std::string> &args, LoggerOptions &options, std::string &error) {
  // The program's name goes in front, as main receives it. This grows the caller's vector, so the
  // same one must not be parsed twice: the second "battlog" would count as an argument.
  args.insert(args.begin(), "battlog");
  std::vector<char *> argv;
  // Pointers are taken only after the insert, which moves the strings. For an empty argument &a[0]
  // points at its terminator, so "" still arrives as an argument of its own.
  for (std::string &a : args) argv.push_back(&a[0]);
  // A null pointer ends argv as it does for main; the count passed on is args.size(), which leaves
  // it out.
  argv.push_back(nullptr);
  CommandLine line;
  bool ok = ParseCommandLine((int)args.size(), argv.data(), line, error);
  // Copied even when the parse failed, so a caller may rely on the options only after a true
  // result.
  options = line.Logger;
  return ok;
}

// The first case gives no arguments and so pins the defaults; each later one also checks that the
// options it leaves out keep them. The values reach both ends of the ranges: 0.01 and 86400
// seconds, readings 0 and 65535.
TEST(LoggerOptions, AcceptedWithTheirValues) {
  struct Good {
    std::vector<std::string> args;
    bool debug;
    // Seconds are held as whole milliseconds: "0.125" becomes 125, and the longest, 86400, becomes
    // 86400000, which still fits 32 bits.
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
    // A copy for each case, since Parse adds to it. It has to outlive the checks below, because
    // o.Output points into it.
    std::vector<std::string> args = c.args;
    ASSERT_TRUE(Parse(args, o, error)) << error;
    EXPECT_EQ(o.Debug, c.debug);
    EXPECT_EQ(o.IntervalMs, c.intervalMs);
    EXPECT_EQ(o.WindowMs, c.windowMs);
    EXPECT_EQ(o.EmptyReading, c.empty);
    // EXPECT_STREQ accepts null pointers and finds null equal only to null, so a case with nullptr
    // proves that no output name was set.
    EXPECT_STREQ(o.Output, c.output);
  }
}

// Messages are compared whole, the quoted value included, so a change of wording shows here.
// Several values sit just outside a limit: 0.009 and 86400.001 seconds, reading 65536. 0.0105 lies
// within the range but is 10.5 ms, not a whole number of milliseconds. "1e3" and "5." are refused
// although strtod would read them.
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

// Only the decimals needed are written: 60000 gives "60" with no point, 2500 gives "2.5", while 50
// keeps the zero that carries its place, "0.05".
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
  // Any negative figure would do for "none": its columns stay empty, as they do for NAN. A rate
  // basis is then dropped too; mains is the basis that is written without a figure.
  const double None = -1;
  struct {
    time_t wall;
    int64_t sinceMs;
    int decimals;
    uint8_t mode;
    uint16_t reading;
    // In the order minutes, low, high, basis, whereas the line puts the basis straight after the
    // minutes: {312.5, 280, 341.54, BasisRate} ends the line as 312.5,rate,280.0,341.5.
    TimeLeftFigure figure;
    const char *line;
  } cases[] = {
      {tenOClock,
       0,
       1,
       ModeF100,
       745,
       {None, None, None, BasisNone},
       "2026-12-15T10:00:00Z,0.0,F100,745,1,,,,\n"},
      {tenOClock + 60,
       60000,
       1,
       ModeF100,
       744,
       {312.5, 280, 341.54, BasisRate},
       "2026-12-15T10:01:00Z,60.0,F100,744,1,312.5,rate,280.0,341.5\n"},
      {tenOClock + 60,
       59950,
       1,
       ModeF200,
       609,
       {0.04, 0, 0.3, BasisProfile},
       "2026-12-15T10:01:00Z,60.0,F200,609,2,0.0,profile,0.0,0.3\n"},
      {tenOClock + 60,
       60000,
       1,
       ModeF200,
       600,
       {0, 0, 0, BasisNone},
       "2026-12-15T10:01:00Z,60.0,F200,600,3,0.0,,0.0,0.0\n"},
      {tenOClock,
       123449,
       1,
       ModeDebug,
       833,
       {1439.96, 1200, 1800, BasisRate},
       "2026-12-15T10:00:00Z,123.4,DEBUG,833,0,1440.0,rate,1200.0,1440.0\n"},
      // Every path is capped at a day: a learned run over a day gives no more.
      {tenOClock,
       60000,
       1,
       ModeF100,
       744,
       {1746.5, 1600, 1900, BasisProfile},
       "2026-12-15T10:00:00Z,60.0,F100,744,1,1440.0,profile,1440.0,1440.0\n"},
      // A range that does not hold its figure is widened to hold it; below 0 is 0.
      {tenOClock,
       60000,
       1,
       ModeF100,
       744,
       {100, 120, 90, BasisRate},
       "2026-12-15T10:00:00Z,60.0,F100,744,1,100.0,rate,100.0,100.0\n"},
      {tenOClock,
       60000,
       1,
       ModeF100,
       744,
       {-0.0, -5, 3, BasisRate},
       "2026-12-15T10:00:00Z,60.0,F100,744,1,0.0,rate,0.0,3.0\n"},
      {tenOClock,
       123449,
       3,
       ModeDebug,
       833,
       {None, None, None, BasisRate},
       "2026-12-15T10:00:00Z,123.449,DEBUG,833,0,,,,\n"},
      {tenOClock,
       123449,
       3,
       ModeDebug,
       833,
       {NAN, 1, 2, BasisRate},
       "2026-12-15T10:00:00Z,123.449,DEBUG,833,0,,,,\n"},
      {tenOClock,
       50,
       3,
       ModeF100,
       985,
       {None, None, None, BasisMains},
       "2026-12-15T10:00:00Z,0.050,F100,985,0,,mains,,\n"},
      // On the mains there is no figure: one given is written with no basis.
      {tenOClock,
       50,
       3,
       ModeF100,
       985,
       {30, 20, 40, BasisMains},
       "2026-12-15T10:00:00Z,0.050,F100,985,0,30.0,,20.0,40.0\n"},
      {tenOClock + 7 * 86400,
       7 * 86400000LL,
       1,
       ModeF100,
       0,
       {None, None, None, BasisNone},
       "2026-12-22T10:00:00Z,604800.0,F100,0,3,,,,\n"},
  };
  for (const auto &c : cases) {
    size_t length =
        FormatReadingLine(line, sizeof line, c.wall, c.sinceMs, c.decimals, c.mode, c.reading, c.figure);
    std::string written(line, length);
    EXPECT_EQ(written, c.line);
    // What the writer writes, the parser reads back: the time as rounded, the same columns.
    LogRow row;
    // The parser takes a line without its newline, so that goes only after the exact text has been
    // compared.
    written.pop_back();
    ASSERT_EQ(ParseReadingLine(written.c_str(), LogVersionWritten, c.mode, row), LineSound) << written;
    // The time comes back as written, not as given: 59950 ms at one decimal is written 60.0 and
    // read as 60000, while 123449 ms at three decimals survives unchanged.
    EXPECT_EQ(row.Ms, RoundToDecimals(c.sinceMs, c.decimals));
    EXPECT_EQ(row.WallSeconds, static_cast<int64_t>(c.wall));
    EXPECT_EQ(row.Reading, c.reading);
    // NAN compares false here and counts as no figure; -0.0 compares true, and its line does carry
    // a figure, 0.0.
    bool has = c.figure.Minutes >= 0;
    EXPECT_EQ(row.HaveMinutes, has);
    EXPECT_EQ(row.HaveRange, has);
    // Checked on rows without a figure too, so the parser must leave these three fields in order
    // there as well.
    EXPECT_LE(row.LowTenths, row.MinutesTenths);
    EXPECT_GE(row.HighTenths, row.MinutesTenths);
  }
}

TEST(LogLine, TitlesOfEveryVersionReadBack) {
  char line[256], other[16];
  for (int k = LogVersion100; k < LogVersionEnd; ++k) {
    size_t length = FormatTitleLine(static_cast<LogVersion>(k), line, sizeof line);
    ASSERT_EQ(line[length - 1], '\n');
    // The newline gives way to the terminator: ParseTitleLine gets a C string holding the title
    // alone.
    line[length - 1] = '\0';
    EXPECT_EQ(ParseTitleLine(line, other, sizeof other), k) << line;
  }
  // line still holds the last title of the loop, that of the newest version, so a version added to
  // the enum changes this text and the list of versions below.
  EXPECT_STREQ(
      line,
      "# battlog 1.2.0: battery readings, one line each; a run cut off by the power may end inside a line");
  // Two kinds of unknown title are told apart by other: a known number with different wording
  // leaves it empty, while a number not known is copied into it for the caller to name.
  EXPECT_EQ(ParseTitleLine("# battlog 1.2.0: battery readings", other, sizeof other), LogVersionUnknown);
  EXPECT_STREQ(other, "");
  EXPECT_EQ(ParseTitleLine("# battlog 1.3.0: battery readings", other, sizeof other), LogVersionUnknown);
  EXPECT_STREQ(other, "1.3.0");
  EXPECT_EQ(LogVersionsRead(), "1.0.0, 1.1.0 and 1.2.0");
}

TEST(LogLine, ChoiceLinesReadBackAndNothingElseDoes) {
  char line[256];
  struct {
    int64_t ms;
    const char *text;
    const char *line;
    // The time that reads back is cut down to its minute, not rounded: 70 minutes and 59.999
    // seconds is written 1:10 and read as 4200000 ms. A time below 0 becomes 0:00, and hours run
    // on past 24.
    int64_t readMs;
  } cases[] = {
      {70 * 60000 + 59999, "rate; learned runs do not fit", "# from 1:10 on: rate; learned runs do not fit\n",
       70 * 60000},
      {0, "profile", "# from 0:00 on: profile\n", 0},
      {-5, "mains", "# from 0:00 on: mains\n", 0},
      {30LL * 3600000, "none\nsaid", "# from 30:00 on: none said\n", 30LL * 3600000},
  };
  for (const auto &c : cases) {
    std::string written(line, FormatChoiceLine(c.ms, c.text, line, sizeof line));
    EXPECT_EQ(written, c.line);
    written.pop_back();
    int64_t ms;
    const char *text;
    ASSERT_TRUE(ParseChoiceLine(written.c_str(), ms, text)) << written;
    EXPECT_EQ(ms, c.readMs);
    EXPECT_EQ(std::string(text), written.substr(written.find(" on: ") + 5));
  }
  // Each differs from a sound line in one point: no text, minutes past 59 or of one digit, hours
  // with a leading zero or a sign, or a wrong separator before the text.
  for (const char *bad :
       {"# from 1:10 on:", "# from 1:10 on: ", "# from 1:60 on: rate", "# from 01:10 on: rate",
        "# from 1:1 on: rate", "# from -1:10 on: rate", "# from 1:10 on:rate", "# from 1:10: rate"}) {
    int64_t ms;
    const char *text;
    EXPECT_FALSE(ParseChoiceLine(bad, ms, text)) << bad;
  }
}

// A learned run over a day gives figures over a day on its profile path: each is written capped,
// and the whole log reads back without a skipped line.
TEST(LogLine, ARunLearnedOverADayIsWrittenAndReadBackWhole) {
  const int64_t Step = 60000;     // a reading a minute
  // One more than the 1800 steps, since the first reading is at 0: the last of them falls exactly
  // on thirty hours.
  const int Count = 30 * 60 + 1;  // thirty hours, from 800 down to 608
  std::vector<int64_t> ms;
  std::vector<uint16_t> readings;
  // The three readings past Count stay at 608, as 192 * 1803 / 1800 is still 192 in whole numbers.
  // They go to LearnRun only; the loop that writes the log stops at Count.
  for (int i = 0; i < Count + 3; ++i) {
    ms.push_back(i * Step);
    readings.push_back(static_cast<uint16_t>(800 - 192 * i / (Count - 1)));
  }
  std::vector<LearnedRun> learned(1);
  ASSERT_TRUE(LearnRun("long.csv", ModeF100, 608, ms.data(), readings.data(), ms.size(), learned[0]));
  // The premise of the test: a learned run of a day or less would leave the cap untried.
  ASSERT_GT(learned[0].DurationMs, 24 * 3600000LL);
  Estimate estimate;
  ASSERT_TRUE(StartEstimate(estimate, ModeF100, 600000, 60000, 608, learned));
  LogSettings settings = {ModeF100, 60000, 600000, 608, 1797328800};
  std::string header[4];
  FormatHeader(settings, estimate, readings[0], header);
  std::string log = header[0] + header[1] + header[2] + header[3];
  char line[LogLineMax + 2];
  // The log repeats the readings the run was learned from, in time order through one estimate.
  // Early on the learned run has nearly 1800 minutes left, well over the 1440 a line may show.
  for (int i = 0; i < Count; ++i)
    log.append(line, EstimateLine(estimate, settings, 1, settings.Started + ms[i] / 1000, ms[i], readings[i],
                                  line, sizeof line));
  EndEstimate(estimate);
  EXPECT_NE(log.find(",1440.0,profile,"), std::string::npos) << "no figure reached the cap";

  std::string dir = MakeTempDir("battlog-day");
  std::string path = dir + "/long-learned.csv";
  WriteFile(path, log);
  LogFile file;
  LoggedRun run;
  // The callback captures nothing: it gets run through its void pointer and copies the run there,
  // so the checks can follow once ReadLog has returned and the folder is gone. A second run in the
  // file would overwrite the first.
  LogReader reader = {nullptr, [](const LoggedRun &r, void *c) { *static_cast<LoggedRun *>(c) = r; }, &run,
                      nullptr, nullptr};
  ReadLog(path.c_str(), file, reader);
  RemoveTree(dir);
  EXPECT_EQ(file.Problem, LogReadable);
  EXPECT_EQ(run.Version, LogVersionWritten);
  // Together with no skipped line, this shows that each capped line was accepted as a reading and
  // none was lost.
  EXPECT_EQ(run.Rows, static_cast<unsigned long>(Count));
  EXPECT_EQ(run.Skipped, 0u) << (run.Skips.empty() ? "" : FaultText(run.Skips[0].Fault));
}

// An F100 sample that came short (ShortReads 1) is logged as no reading: its average is not to be trusted.
TEST(LogLine, ASampleWithoutAWholeReadingIsLoggedAsNone) {
  // The second case has the same average as the first, 745, and a status of SampleOk; its one
  // short read alone turns the logged value into 0, the same 0 that the failed samples give.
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
