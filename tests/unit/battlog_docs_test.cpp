// The figures docs/history.md and battlog's usage quote, tied to the constants the code uses: a
// constant that changes fails here until the text says the same. (The time left's own figures
// belong to the estimate and its benchmark, history-accuracy.md.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battlog/chart/chartdraw.h"
#include "battlog/format/levelnames.h"
#include "battlog/format/lines.h"
#include "battlog/format/logformat.h"
#include "battlog/format/logread.h"
#include "battlog/logger/options.h"
#include "battlog/logger/simulate.h"
#include "battlog/report/audit.h"
#include "state/config.h"
#include "support/harness.h"

namespace {

// Runs of spaces, tabs and ends of line as one space: a figure may sit across a wrapped line.
std::string Flat(const std::string &text) {
  // Whitespace at the start is dropped and each later run gives one space, so "a \n\t b" becomes
  // "a b". One space may remain at the end, which a substring search does not mind.
  std::string out;
  for (char c : text) {
    bool space = c == ' ' || c == '\n' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

std::string Number(long n) { return std::to_string(n); }

// Small counts are spelled out as prose does: 3 gives "three", while 13 gives "13". A negative
// number also falls back to digits, since the range check has to come before the table is indexed.
std::string Word(long n) {
  static const char *const Words[] = {"zero",  "one",   "two",  "three", "four",   "five",  "six",
                                      "seven", "eight", "nine", "ten",   "eleven", "twelve"};
  return n >= 0 && n <= 12 ? Words[n] : Number(n);
}

// Each phrase joins a constant to the words around it, so a number that appears elsewhere in the
// text cannot satisfy the check. Rewording one of these sentences therefore fails the test too,
// even with the figure unchanged.
TEST(BattlogDocs, HistoryQuotesTheCodesFigures) {
  const std::string history = Flat(ReadFile(SourcePath("docs/history.md")));
  ASSERT_FALSE(history.empty());
  // Phrases need single spaces, because they are searched for in flattened text. Levels are quoted
  // from one above the top of the level below: a low top of 700 would make high start at 701. The
  // half added to the percentage rounds it before the cast truncates: 0.29 * 100 can come out just
  // under 29 and would print as 28.
  const std::string quoted[] = {
      "| `--interval` | " + Number(LogIntervalSeconds) + " |",
      "| `--window` | " + Number(LogWindowSeconds) + " |",
      "| `--empty` | " + Number(LogEmptyReading) + " |",
      "played N times faster, 1 to " + Number(LoggerSpeedMax),
      "(a reading of " + Number(DischargeOffReading) + ")",
      "This is version " + std::string(LogVersionNumbers[LogVersionWritten]) + " of the format",
      "# battlog " + std::string(LogVersionNumbers[LogVersionWritten]) + LogTitleRest,
      "the lowest reading of its level: " + Number(AdcStateReadings[0]) + ", " + Number(AdcStateReadings[1]) +
          ", " + Number(AdcStateReadings[2]) + ", " + Number(AdcStateReadings[3]),
      "`level`: 0 (full) to " + Number(LogLevelEmpty) + " (empty)",
      "at most " + Number(LogMinutesLeftMax) + ".0 (a day",
      "full (above " + Number(LevelHighTop) + "), high (" + Number(LevelLowTop + 1) + " to " +
          Number(LevelHighTop) + "), low (" + Number(LevelEmptyTop + 1) + " to " + Number(LevelLowTop) +
          "), empty (" + Number(LevelEmptyTop) + " and below)",
      "**within " + Number(static_cast<long>(AuditNear * 100 + 0.5)) + " %**",
      "past " + Number(AuditPointsMax) + " of them every other one is dropped",
      "lines over " + Number(LogLineMax) + " characters",
      "The first " + Word(LogSkipsKept) + " are named",
      "not a title within " + Number(LogTitleBytesMax) + " bytes is no log",
      "The chart draws the first " + Number(ChartRunsMax) + " runs",
      "meant to hold the true time left on about " + Number(TimeLeftRangeHoldsInTen) + " lines in 10",
  };
  // EXPECT rather than ASSERT, so one run lists every stale phrase.
  for (const std::string &text : quoted) EXPECT_NE(history.find(text), std::string::npos) << text;
}

TEST(BattlogDocs, UsageQuotesTheCodesFigures) {
  // The usage text is wrapped by hand, so it is flattened as well.
  const std::string usage = Flat(UsageOf(CommandLog));
  EXPECT_NE(usage.find("1 to " + Number(LoggerSpeedMax) + " (default 1)"), std::string::npos) << usage;
  // The closing bracket or semicolon belongs to the match: without it, a default of 60 would also
  // be found in "(default 600)".
  EXPECT_NE(usage.find("(default " + Number(LogIntervalSeconds) + ")"), std::string::npos) << usage;
  EXPECT_NE(usage.find("(default " + Number(LogWindowSeconds) + ";"), std::string::npos) << usage;
  EXPECT_NE(usage.find("(default " + Number(LogEmptyReading) + ")"), std::string::npos) << usage;
}

}  // namespace
