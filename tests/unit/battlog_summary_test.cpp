// The summary of a run: time in each level, the fall per hour, the last reading, how it ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battlog/format/logread.h"
#include "battlog/report/reporttext.h"
#include "battlog/report/runsummary.h"
#include "battlog_logs.h"

namespace {

RunSummary Summarise(const std::vector<Reading> &readings) {
  RunSummary s;
  StartSummary(&s);
  for (const Reading &r : readings) {
    LogRow row = {static_cast<uint32_t>(r.seconds * 10), static_cast<uint16_t>(r.reading),
                  r.reading == 0 ? 3
                                 : (r.reading > 832   ? 0
                                    : r.reading > 720 ? 1
                                    : r.reading > 608 ? 2
                                                      : 3)};
    AddToSummary(&s, row);
  }
  return s;
}

void Add(const LogRow &row, void *context) { AddToSummary(static_cast<RunSummary *>(context), row); }

// The report's block for a log, as printed.
std::string Report(const std::string &path) {
  LoggedRun run;
  RunSummary s;
  StartSummary(&s);
  ReadLog(path.c_str(), &run, Add, &s);
  char *text = nullptr;
  size_t size = 0;
  FILE *out = open_memstream(&text, &size);
  PrintRun(out, run, s);
  std::fclose(out);
  std::string result(text, size);
  free(text);
  return result;
}

TEST(RunSummaryTest, TimeInEachLevelRunsToTheNextLine) {
  // 850 850 | 800 | fail | 700 700 | 600: each span belongs to the line that starts it.
  RunSummary s = Summarise({{0, 850}, {60, 845}, {120, 800}, {180, 0}, {300, 700}, {330, 650}, {400, 600}});
  EXPECT_EQ(s.readings, 7u);
  EXPECT_EQ(s.failed, 1u);
  EXPECT_EQ(s.levelTenths[0], 1200u);
  EXPECT_EQ(s.levelTenths[1], 600u);
  EXPECT_EQ(s.levelTenths[2], 1000u);
  EXPECT_EQ(s.levelTenths[3], 0u);
  EXPECT_EQ(s.noReadingTenths, 1200u);
  EXPECT_EQ(s.lastTenths, 4000u);
  EXPECT_EQ(s.lastReading, 600);
  EXPECT_EQ(s.lastLevel, 3);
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
    ASSERT_EQ(FallPerHour(Summarise(c.readings), &fall), c.known);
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
                "  levels    0 full 0:13, 1 high 1:13, 2 low 1:02, 3 empty 0:00, no reading 0:01\n"
                "  fall      90.0 per hour\n"
                "  last      627 (level 2) at 2:29\n"
                "  ended     no stop line: the power went or it was killed after 2:29\n"
                "  skipped   1 line: line 154, cut off at the end of the file (as when the power goes)\n");
}

TEST(RunSummaryTest, ReportOfStoppedAndEmptyRuns) {
  TempFolder t;
  std::string stopped =
      Report(t.Write("f200.csv", RunLog("F200", F200Steps(30, 60, 45, 10), 145 * 60 + 29.9)));
  EXPECT_NE(stopped.find("  levels    0 full 0:30, 1 high 1:00, 2 low 0:45, 3 empty 0:09\n"),
            std::string::npos)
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

TEST(RunSummaryTest, DurationsAsHoursAndMinutes) {
  EXPECT_EQ(HoursMinutes(0), "0:00");
  EXPECT_EQ(HoursMinutes(299), "0:00");
  EXPECT_EQ(HoursMinutes(300), "0:01");
  EXPECT_EQ(HoursMinutes(36000 * 5 + 11 * 600), "5:11");
  EXPECT_EQ(HoursMinutes(7000000), "194:27");  // past a week: still hours
  EXPECT_EQ(HoursMinutes(4294967295u), "119304:39");
}

}  // namespace
