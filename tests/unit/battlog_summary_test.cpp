// The summary of a run: time in each level, the fall per hour, the last reading, how it ended.
#include <gtest/gtest.h>

#include "battery/level.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battlog/format/lines.h"
#include "battlog/format/logread.h"
#include "battlog/report/audit.h"
#include "battlog/report/report.h"
#include "battlog/report/reporttext.h"
#include "battlog/report/runsummary.h"
#include "battlog_logs.h"
#include "state/modes.h"

namespace {

RunSummary Summarise(const std::vector<Reading> &readings) {
  RunSummary s;
  StartSummary(s);
  for (const Reading &r : readings) {
    LogRow row = {};
    row.Ms = static_cast<int64_t>(r.seconds * 10) * 100;
    row.WallSeconds = 1797328800 + row.Ms / 1000;
    row.Reading = static_cast<uint16_t>(r.reading);
    row.Level = r.reading == 0 ? 3 : LevelOf(row.Reading);
    AddToSummary(s, row);
  }
  return s;
}

// The report's text for the logs, as printed on standard output.
std::string Report(const std::vector<std::string> &paths) {
  std::vector<const char *> files;
  for (const std::string &p : paths) files.push_back(p.c_str());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunReport(files, nullptr);
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

std::string Report(const std::string &path) { return Report(std::vector<std::string>{path}); }

TEST(RunSummaryTest, TimeInEachLevelRunsToTheNextLine) {
  // 850 850 | 800 | fail | 700 700 | 600: each span belongs to the line that starts it.
  RunSummary s = Summarise({{0, 850}, {60, 845}, {120, 800}, {180, 0}, {300, 700}, {330, 650}, {400, 600}});
  EXPECT_EQ(s.Readings, 7u);
  EXPECT_EQ(s.Failed, 1u);
  EXPECT_EQ(s.LevelMs[0], 120000);
  EXPECT_EQ(s.LevelMs[1], 60000);
  EXPECT_EQ(s.LevelMs[2], 100000);
  EXPECT_EQ(s.LevelMs[3], 0);
  EXPECT_EQ(s.NoReadingMs, 120000);
  EXPECT_EQ(s.LastMs, 400000);
  EXPECT_EQ(s.LastReading, 600);
  EXPECT_EQ(s.LastLevel, 3);
}

TEST(RunSummaryTest, FallPerHourIsFittedOverTheReadingsOnly) {
  struct Case {
    const char *name;
    std::vector<Reading> readings;
    bool known;
    double fall;
  } cases[] = {
      {"one a minute", {{0, 800}, {60, 799}, {120, 798}, {180, 797}}, true, 60},
      {"failed readings play no part", {{0, 800}, {60, 0}, {120, 798}, {180, 0}, {240, 796}}, true, 60},
      {"noise evens out", {{0, 801}, {3600, 779}, {7200, 761}, {10800, 739}}, true, 20.4},
      {"rising on the charger", {{0, 700}, {3600, 730}}, true, -30},
      {"over a week and more", {{0, 900}, {720000, 600}}, true, 1.5},
      {"a single reading", {{0, 800}, {60, 0}}, false, 0},
      {"all at one moment", {{0, 800}, {0, 790}}, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    double fall = 0;
    ASSERT_EQ(FallPerHour(Summarise(c.readings), fall), c.known);
    if (c.known) {
      EXPECT_NEAR(fall, c.fall, 0.02);
    }
  }
}

TEST(RunSummaryTest, ReportOfARunCutByThePower) {
  TempFolder t;
  std::vector<Reading> readings = FallingF100(150, 850, 90);  // 2:29, through three levels
  readings[40].reading = 0;
  std::string log = RunLog("F100", readings) + "2026-12-15T12:30:00Z,9000.0,F1";
  EXPECT_EQ(Report(t.Write("cut.csv", log)),
            t.Path("cut.csv") +
                "\n"
                "  mode      F100, one reading every 60 s\n"
                "  started   2026-12-15T10:00:00Z\n"
                "  duration  2:29 to the last complete line\n"
                "  readings  150, 1 failed\n"
                "  levels    full 0:13, high 1:13, low 1:02, empty 0:00, no reading 0:01\n"
                "  fall      90.0 per hour\n"
                "  last      627 (low) at 2:29\n"
                "  ended     no stop line: the power went or it was killed after 2:29\n"
                "  audit     no time left shown before the last line at 2:29\n"
                "  skipped   1 line: line 154, cut off at the end of the file (as when the power goes)\n");
}

TEST(RunSummaryTest, ReportOfStoppedAndEmptyRuns) {
  TempFolder t;
  std::string stopped =
      Report(t.Write("f200.csv", RunLog("F200", F200Steps(30, 60, 45, 10), 145 * 60 + 29.9)));
  EXPECT_NE(stopped.find("  levels    full 0:30, high 1:00, low 0:45, empty 0:09\n"), std::string::npos)
      << stopped;
  EXPECT_NE(stopped.find("  ended     stopped after 2:25\n"), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("  skipped   nothing\n"), std::string::npos) << stopped;

  std::string empty = Report(t.Write("header.csv", LogHeader("F200")));
  EXPECT_NE(empty.find("  readings  none\n"), std::string::npos) << empty;
  EXPECT_EQ(empty.find("  fall"), std::string::npos) << empty;

  std::string failing = Report(t.Write("gone.csv", RunLog("F100", {{0, 700}, {60, 0}, {120, 0}})));
  EXPECT_NE(failing.find("  last      no reading at 0:02; the last one was 700 at 0:00\n"), std::string::npos)
      << failing;
  EXPECT_NE(failing.find("  fall      too few readings to tell\n"), std::string::npos) << failing;
}

// A run whose readings never change fell by nothing: no minus sign, nor for a rise too small to show.
TEST(RunSummaryTest, NoFallReadsWithoutAMinusSign) {
  TempFolder t;
  std::vector<Reading> flat, creeping;
  for (int m = 0; m < 100; ++m) flat.push_back({m * 60.0, 700});
  for (int h = 0; h <= 100; ++h) creeping.push_back({h * 3600.0, h == 100 ? 701 : 700});  // 0.03 an hour
  for (const auto &readings : {flat, creeping}) {
    std::string report = Report(t.Write("flat.csv", RunLog("F100", readings)));
    EXPECT_NE(report.find("  fall      0.0 per hour\n"), std::string::npos) << report;
  }
}

// A line whose time column (wall) is not its seconds column (seconds) after the start.
std::string LineAt(double seconds, double wall, int reading, int decimals = 1) {
  char line[128];
  std::snprintf(line, sizeof line, "%s,%.*f,F100,%d,%d,\n", UtcAt(wall).c_str(), decimals, seconds, reading,
                static_cast<int>(LevelOf(static_cast<uint16_t>(reading))));  // int32_t is long on newlib
  return line;
}

// The wall clock set during a run moves the time column while the seconds go on: a step, told with
// its size and time, never a skipped line. The clocks' own drift and the time column's whole
// seconds are no step.
TEST(RunSummaryTest, ClockStepsAreToldNotSkipped) {
  const double Day = 86400;
  struct Case {
    const char *name;
    std::function<double(double)> wall;  // the time column for the seconds
    double interval;
    int lines;
    const char *clock;  // the clock line, or nullptr for none
  } cases[] = {
      {"back a minute at 2:10", [](double s) { return s < 7800 ? s : s - 60; }, 60, 200,
       "  clock     stepped back 0:01 at 2:10 (the time column only: the seconds went on)\n"},
      {"back 400 days", [=](double s) { return s < 3600 ? s : s - 400 * Day; }, 60, 100,
       "  clock     stepped back 400 days at 1:00 (the time column only: the seconds went on)\n"},
      {"ahead and back a day, and seconds",
       [=](double s) { return s < 600    ? s
                              : s < 1200 ? s + Day
                              : s < 1800 ? s
                                         : s - 30; }, 60, 40,
       "  clock     stepped 3 times: ahead 24:00 at 0:10, back 24:00 at 0:20, back 30 s at 0:30 (the time "
       "column only: the seconds went on)\n"},
      {"whole seconds of a fast run", [](double s) { return s; }, 0.05, 400, nullptr},
      {"a day apart, drifting a minute a day", [=](double s) { return s + s / Day * 60; }, Day, 10, nullptr},
  };
  TempFolder t;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int decimals = c.interval < 1 ? 3 : 1;
    std::string log = c.interval < 1 ? LogHeader110("F100", "0.05") : LogHeader();
    for (int i = 0; i < c.lines; ++i) {
      double seconds = i * c.interval;
      std::string line = LineAt(seconds, c.wall(seconds), 800 - i % 100, decimals);
      log += c.interval < 1 ? line.substr(0, line.size() - 1) + ",\n" : line;  // 1.1.0: a basis column
    }
    std::string report = Report(t.Write("clock.csv", log));
    EXPECT_NE(report.find("  readings  " + std::to_string(c.lines) + ", 0 failed\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("  skipped   nothing\n"), std::string::npos) << report;
    if (c.clock) {
      EXPECT_NE(report.find(c.clock), std::string::npos) << report;
    } else {
      EXPECT_EQ(report.find("  clock"), std::string::npos) << report;
    }
  }
}

// A 1.1.0 run whose reading falls from 800 to 608 at line emptyAt (a count a minute by default),
// with the time left that shown(m) gives at line m (none when below 0) and its basis; at or below
// the run's empty point the logger's 0.
std::string AuditedRun(int minutes, const std::function<double(int)> &shown,
                       const std::function<std::string(int)> &basis, int empty = 608, double stop = -1,
                       const std::string &learned = "no earlier run", int interval = 60, int emptyAt = 192) {
  std::string log = LogHeader110("F100", std::to_string(interval), empty, learned);
  for (int m = 0; m < minutes; ++m) {
    int reading = 800 - int(int64_t(m) * 192 / emptyAt);
    double left = reading <= empty ? 0 : shown(m);
    char minutesLeft[32] = "";
    if (left >= 0) std::snprintf(minutesLeft, sizeof minutesLeft, "%.1f", left);
    log += ReadingLine110(m * double(interval), "F100", reading, minutesLeft,
                          left > 0 || (left == 0 && reading > empty) ? basis(m) : "");
  }
  if (stop >= 0) log += "# stopped after " + std::to_string(int(stop)) + ".0 s\n";
  return log;
}

// The audit: how far the time left shown was from the truth, for runs that reached the empty point
// or were ended by the power; nothing for a run stopped before it.
TEST(RunSummaryTest, TheAuditComparesTheTimeLeftWithTheTruth) {
  auto profile = [](int) { return std::string("profile"); };
  auto none = [](int) { return -1.0; };
  struct Case {
    const char *name;
    std::string log;
    std::vector<std::string> lines;  // expected in the block; an empty list: no audit line at all
  } cases[] = {
      {"right all along, from 0:10",
       AuditedRun(
           200, [](int m) { return m < 10 ? -1 : 192.0 - m; }, profile, 608, 12000, "a.csv (3:10)"),
       {"  audit     time left: within 25 % of the truth on 100 % of lines; never twice or half the truth\n"
        "            against the empty point, reached at 3:12\n"
        "            median error 0 % over 182 lines\n",
        "            first shown at 0:10 (5 % of the way), basis profile, learned from a.csv (3:10)\n"}},
      {"twice as long",
       AuditedRun(
           200, [](int m) { return 2 * (192.0 - m); }, profile),
       {"  audit     time left: within 25 % of the truth on 0 % of lines; twice or half the truth on 100 %\n",
        "            median error +100 % over 192 lines\n",
        "            first shown at 0:00 (0 % of the way), basis profile\n"}},
      {"10 % long on the rate, then 30 % short on the profile",
       AuditedRun(
           200, [](int m) { return (m < 100 ? 1.1 : 0.7) * (192.0 - m); },
           [](int m) { return std::string(m < 100 ? "rate" : "profile"); }),
       {"  audit     time left: within 25 % of the truth on 52 % of lines; never twice or half the truth\n",
        "            median error +10 % over 192 lines\n",
        "basis mixed: profile on 92 lines, rate on 100\n"}},
      {"cut by the power before the empty point",
       AuditedRun(
           150, [](int m) { return 149.0 - m; }, profile),
       {"            against the last line at 2:29 (taken as where the power went)\n",
        "            median error 0 % over 149 lines\n"}},
      {"the settings' empty point",
       AuditedRun(
           200, [](int m) { return 150.0 - m; }, profile, 650),
       {"            against the empty point, reached at 2:30\n",
        "            median error 0 % over 150 lines\n"}},
      {"no time left shown",
       AuditedRun(200, none, profile),
       {"  audit     no time left shown before the empty point at 3:12\n"}},
      {"stopped before the empty point",
       AuditedRun(
           100, [](int m) { return 192.0 - m; }, profile, 608, 6000),
       {}},
  };
  TempFolder t;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string report = Report(t.Write("audited.csv", c.log));
    if (c.lines.empty()) {
      EXPECT_EQ(report.find("  audit"), std::string::npos) << report;
    }
    for (const std::string &line : c.lines) EXPECT_NE(report.find(line), std::string::npos) << line << report;
  }
}

// A 1.2.0 log's ranges: the verdict says how often they held the truth, and a figure that jumped
// to three times the truth for 40 of 192 lines shows in it, however small the median error.
TEST(RunSummaryTest, TheAuditOfRangesAndAFigureThatJumped) {
  char line[LogLineMax + 2];
  std::string log;
  log.append(line, FormatTitleLine(LogVersion120, line, sizeof line));
  LogSettings settings = {ModeF100, 60000, 600000, 608, 1797328800};
  log.append(line, FormatSettingsLine(settings, line, sizeof line));
  log.append(line, FormatLearnedLine(nullptr, nullptr, 0, line, sizeof line));
  log += std::string(LogColumnsLines[LogVersion120]) + "\n";
  for (int m = 0; m <= 192; ++m) {
    double truth = 192 - m, shown = m >= 60 && m < 100 ? 3 * truth : truth;
    TimeLeftFigure figure = {shown, 0.8 * shown, 1.2 * shown, BasisProfile};
    log.append(line, FormatReadingLine(line, sizeof line, 1797328800 + m * 60, m * 60000LL, 1, ModeF100,
                                       static_cast<uint16_t>(800 - m), figure));
  }
  TempFolder t;
  std::string report = Report(t.Write("ranges.csv", log));
  EXPECT_NE(
      report.find("  audit     time left: within its range on 79 % of lines; the figure within 25 % on 79 %; "
                  "twice or half the truth on 21 %\n"
                  "            against the empty point, reached at 3:12\n"
                  "            median error 0 % over 192 lines\n"),
      std::string::npos)
      << report;
}

// A 1.0.0 log has estimates but no basis; a very long run's figures come from lines spread over all
// of it, however many are kept.
TEST(RunSummaryTest, TheAuditOfOldAndVeryLongLogs) {
  TempFolder t;
  std::string old = LogHeader();
  for (int m = 0; m < 100; ++m)
    old += ReadingLine(m * 60, "F100", 700 - m, m < 92 ? std::to_string(92 - m) + ".0" : "0.0");
  std::string report = Report(t.Write("old.csv", old));
  EXPECT_NE(
      report.find(
          "  audit     time left: within 25 % of the truth on 100 % of lines; never twice or half the truth\n"
          "            against the empty point, reached at 1:32\n"
          "            median error 0 % over 92 lines\n"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find("(0 % of the way), 1.0.0 log, no basis\n"), std::string::npos) << report;

  // 40000 lines a second apart whose error grows evenly from -50 % to +50 %: half of them within 25 %,
  // the median near 0, as long as the lines kept are spread over the whole run.
  const int n = 40000;
  std::string log = AuditedRun(
      n + 1, [&](int i) { return (0.5 + double(i) / n) * (n - i) / 60.0; },
      [](int) { return std::string("rate"); }, 608, -1, "no earlier run", 1, n);
  report = Report(t.Write("long.csv", log));
  EXPECT_GT(n, int(AuditPointsMax));
  EXPECT_NE(report.find("  audit     time left: within 25 % of the truth on 50 % of lines; twice or half the "
                        "truth on under 1 %\n"
                        "            against the empty point, reached at 11:07\n"
                        "            median error 0 % over 40000 lines\n"),
            std::string::npos)
      << report;
}

TEST(RunSummaryTest, DurationsAsHoursAndMinutesOrSecondsWhenShort) {
  EXPECT_EQ(Duration(0, 0), "0 s");
  EXPECT_EQ(Duration(0, 3600000), "0:00");  // in a longer run, its times in h:mm throughout
  EXPECT_EQ(Duration(12400, 12400), "12 s");
  EXPECT_EQ(Duration(59499, 59499), "59 s");
  EXPECT_EQ(Duration(59500, 59500), "0:01");
  EXPECT_EQ(Duration(89999, 89999), "0:01");
  EXPECT_EQ(Duration(90000, 90000), "0:02");
  EXPECT_EQ(Duration(3600000LL * 5 + 11 * 60000, 3600000LL * 5 + 11 * 60000), "5:11");
  EXPECT_EQ(Duration(700000000, 700000000), "194:27");  // past a week: still hours
  EXPECT_EQ(Duration(429496729500LL, 429496729500LL), "119304:39");
}

}  // namespace
