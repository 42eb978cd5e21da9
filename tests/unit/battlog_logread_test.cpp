// Reading a battery log: what is counted, what is skipped and where, and files that are no log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "battery/level.h"
#include "battlog/format/logread.h"
#include "battlog_logs.h"

namespace {

void Collect(const LogRow &row, void *context) {
  static_cast<std::vector<LogRow> *>(context)->push_back(row);
}

LoggedRun Read(const std::string &path, std::vector<LogRow> *rows = nullptr) {
  std::vector<LogRow> scratch;
  LoggedRun run;
  ReadLog(path.c_str(), &run, Collect, rows ? rows : &scratch);
  return run;
}

TEST(LogReadTest, ReadsEveryLineOfASoundRun) {
  TempFolder t;
  std::vector<Reading> readings = {{0, 745}, {60, 744}, {120, 0}, {180, 721}, {240, 720}};
  std::vector<LogRow> rows;
  LoggedRun run = Read(t.Write("run.csv", RunLog("F100", readings, 250.3)), &rows);
  EXPECT_EQ(run.problem, LogReadable);
  EXPECT_EQ(run.mode, "F100");
  EXPECT_EQ(run.interval, "60");
  EXPECT_EQ(run.started, "2026-12-15T10:00:00Z");
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.stopTenths, 2503u);
  EXPECT_EQ(run.skipped, 0u);
  ASSERT_EQ(rows.size(), readings.size());
  const int levels[] = {1, 1, 3, 1, 2};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].tenths, static_cast<uint32_t>(readings[i].seconds * 10)) << i;
    EXPECT_EQ(rows[i].reading, readings[i].reading) << i;
    EXPECT_EQ(rows[i].level, levels[i]) << i;
  }
}

// The power may cut the file at any byte: every complete line counts, the cut one is named.
TEST(LogReadTest, CutAtEveryByteOfTheLastTwoLinesCountsExactlyTheCompleteLines) {
  TempFolder t;
  std::string readings = RunLog("F100", FallingF100(10, 800, 30));
  struct Ending {
    const char *name;
    std::string last2;  // the last two lines
    int rowsInLast2;    // reading lines among them
  } endings[] = {
      {"two readings", ReadingLine(600, "F100", 790) + ReadingLine(660, "F100", 789, "123.4"), 2},
      {"a reading and the stop line", ReadingLine(600, "F100", 790) + StopLine(612.5), 1},
  };
  const unsigned long headerLines = 3, before = 10;
  for (const Ending &e : endings) {
    size_t second = e.last2.find('\n') + 1;
    for (size_t cut = 0; cut <= e.last2.size(); ++cut) {
      SCOPED_TRACE(std::string(e.name) + ", cut after byte " + std::to_string(cut));
      std::vector<LogRow> rows;
      LoggedRun run = Read(t.Write("cut.csv", readings + e.last2.substr(0, cut)), &rows);
      EXPECT_EQ(run.problem, LogReadable);
      bool firstWhole = cut >= second;  // the first of the two has its end of line
      bool secondWhole = cut == e.last2.size();
      unsigned long complete = before + (firstWhole ? 1 : 0) + (secondWhole && e.rowsInLast2 == 2 ? 1 : 0);
      unsigned long cutLine = 0;  // the line left without its end, if any
      if (cut > 0 && !firstWhole) cutLine = headerLines + before + 1;
      if (cut > second && !secondWhole) cutLine = headerLines + before + 2;
      EXPECT_EQ(rows.size(), complete);
      EXPECT_EQ(run.rows, complete);
      if (cutLine == 0) {
        EXPECT_EQ(run.skipped, 0u);
      } else {
        ASSERT_EQ(run.skipped, 1u);
        EXPECT_EQ(run.skips[0].line, cutLine);
        EXPECT_EQ(run.skips[0].reason, SkipCut);
      }
      EXPECT_EQ(run.stopped, e.rowsInLast2 == 1 && cut == e.last2.size());
    }
  }
}

// One garbled line among sound ones: skipped with its reason, the rest kept.
TEST(LogReadTest, SkipsGarbledLinesWithTheirReason) {
  static const char ZeroByteLine[] =
      "2026-12-15T10:01:00Z,60.0,F1\0"
      "00,744,1,\n";
  std::string header = LogHeader();
  struct Case {
    const char *name;
    std::string line;
    int reason;
  } cases[] = {
      {"five fields", "2026-12-15T10:01:00Z,60.0,F100,744,1\n", SkipFields},
      {"seven fields", "2026-12-15T10:01:00Z,60.0,F100,744,1,,\n", SkipFields},
      {"empty line", "\n", SkipFields},
      {"month 13", "2026-13-15T10:01:00Z,60.0,F100,744,1,\n", SkipTime},
      {"time without Z", "2026-12-15T10:01:00,60.0,F100,744,1,\n", SkipTime},
      {"seconds without decimal", "2026-12-15T10:01:00Z,60,F100,744,1,\n", SkipSeconds},
      {"negative seconds", "2026-12-15T10:01:00Z,-60.0,F100,744,1,\n", SkipSeconds},
      {"seconds past three years", "2026-12-15T10:01:00Z,123456789.0,F100,744,1,\n", SkipSeconds},
      {"seconds going back", "2026-12-15T10:01:00Z,30.0,F100,744,1,\n", SkipBackwards},
      {"another mode", "2026-12-15T10:01:00Z,60.0,F200,721,1,\n", SkipMode},
      {"unknown mode", "2026-12-15T10:01:00Z,60.0,F300,744,1,\n", SkipMode},
      {"reading past 16 bits", "2026-12-15T10:01:00Z,60.0,F100,65536,0,\n", SkipReading},
      {"reading in hex", "2026-12-15T10:01:00Z,60.0,F100,0x2e8,1,\n", SkipReading},
      {"level 4", "2026-12-15T10:01:00Z,60.0,F100,744,4,\n", SkipLevel},
      {"level of another reading", "2026-12-15T10:01:00Z,60.0,F100,744,2,\n", SkipLevel},
      {"estimate past a day", "2026-12-15T10:01:00Z,60.0,F100,744,1,1440.1\n", SkipEstimate},
      {"estimate not a number", "2026-12-15T10:01:00Z,60.0,F100,744,1,soon\n", SkipEstimate},
      {"zero byte", std::string(ZeroByteLine, sizeof ZeroByteLine - 1), SkipNotText},
      {"escape sequence", "\x1b[2J2026-12-15T10:01:00Z,60.0,F100,744,1,\n", SkipNotText},
      {"very long", std::string(100000, '7') + "\n", SkipTooLong},
      {"unknown comment", "# hello\n", SkipComment},
      {"second settings line",
       "# mode F100, interval 60 s, window 600 s, empty at 608, started "
       "2026-12-15T10:00:00Z\n",
       SkipComment},
      {"garbled stop line", "# stopped after soon s\n", SkipComment},
  };
  TempFolder t;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string log = header + ReadingLine(50, "F100", 745) + c.line + ReadingLine(120, "F100", 743);
    std::vector<LogRow> rows;
    LoggedRun run = Read(t.Write("garbled.csv", log), &rows);
    EXPECT_EQ(run.problem, LogReadable);
    ASSERT_EQ(run.skipped, 1u);
    EXPECT_EQ(run.skips[0].line, 5u);
    EXPECT_EQ(run.skips[0].reason, c.reason);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].reading, 743);
  }
}

TEST(LogReadTest, AcceptsWhatTheLoggerMayWrite) {
  TempFolder t;
  std::string log = LogHeader("DEBUG", "0.01") + ReadingLine(0, "DEBUG", 683) + ReadingLine(0, "DEBUG", 586) +
                    ReadingLine(0.1, "DEBUG", 0, "0.0") + ReadingLine(700000, "DEBUG", 877, "1440.0") +
                    "2026-12-15T10:00:00Z,700000.5,DEBUG,0,0,\n";  // no reading: any level
  std::vector<LogRow> rows;
  LoggedRun run = Read(t.Write("debug.csv", log), &rows);
  EXPECT_EQ(run.interval, "0.01");
  EXPECT_EQ(run.skipped, 0u);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3].tenths, 7000000u);  // longer than a week
}

TEST(LogReadTest, ToleratesLinesEndedByCarriageReturns) {
  TempFolder t;
  std::string log = RunLog("F100", {{0, 745}, {60, 744}}, 61);
  std::string crlf;
  for (char c : log) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  LoggedRun run = Read(t.Write("crlf.csv", crlf));
  EXPECT_EQ(run.rows, 2u);
  EXPECT_EQ(run.skipped, 0u);
  EXPECT_TRUE(run.stopped);
}

TEST(LogReadTest, AfterTheStopLineNothingCounts) {
  TempFolder t;
  std::string log = RunLog("F100", {{0, 745}}, 30) + ReadingLine(60, "F100", 744) + StopLine(90);
  LoggedRun run = Read(t.Write("after.csv", log));
  EXPECT_EQ(run.rows, 1u);
  EXPECT_EQ(run.stopTenths, 300u);
  ASSERT_EQ(run.skipped, 2u);
  EXPECT_EQ(run.skips[0].reason, SkipAfterStop);
  EXPECT_EQ(run.skips[1].reason, SkipComment);
}

TEST(LogReadTest, CountsEverySkippedLineButKeepsOnlyTheFirstNumbers) {
  TempFolder t;
  std::string log = LogHeader();
  for (int i = 0; i < 25; ++i) log += "junk\n";
  LoggedRun run = Read(t.Write("junk.csv", log + ReadingLine(0, "F100", 700)));
  EXPECT_EQ(run.skipped, 25u);
  EXPECT_EQ(run.skips.size(), LogSkipsKept);
  EXPECT_EQ(run.skips.back().line, 3 + LogSkipsKept);
  EXPECT_EQ(run.rows, 1u);
}

// Files that hold no run, or a run with no readings.
TEST(LogReadTest, FilesThatAreNoLogOrHoldNoReadings) {
  TempFolder t;
  std::string title = LogHeader().substr(0, LogHeader().find('\n') + 1);
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 2654435761u) >> 24);
  struct Case {
    const char *name;
    std::string bytes;
    int problem;
    bool skips;  // some lines were skipped
    std::string mode;
  } cases[] = {
      {"empty", "", LogEmpty, false, ""},
      {"binary junk", junk, LogNotALog, false, ""},
      {"another CSV", "time,reading\n1,2\n", LogNotALog, false, ""},
      {"title cut by the power", title.substr(0, 30), LogReadable, true, ""},
      {"title only", title, LogReadable, false, ""},
      {"header only", LogHeader("F200"), LogReadable, false, "F200"},
      {"header then junk", LogHeader() + junk, LogReadable, true, "F100"},
      {"garbled settings", title + "# mode F100, interval soon\n" + ReadingLine(0, "F200", 833), LogReadable,
       true, "F200"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoggedRun run = Read(t.Write("bad.csv", c.bytes));
    EXPECT_EQ(run.problem, c.problem);
    EXPECT_EQ(run.skipped > 0, c.skips);
    EXPECT_EQ(run.rows, c.mode == "F200" && c.skips ? 1u : 0u);
    EXPECT_EQ(run.mode, c.mode);
  }
}

// Logs damaged at random (bytes changed, dropped, doubled): every line is either read, skipped or
// a header line, and every row that comes through is sound.
TEST(LogReadTest, DamagedLogsAreReadLineByLine) {
  TempFolder t;
  std::string sound = RunLog("F100", FallingF100(40, 760, 120), 2400);
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 500; ++round) {
    std::string log = sound;
    for (int k = next() % 8 + 1; k > 0; --k) {
      size_t at = next() % log.size();
      switch (next() % 3) {
        case 0: log[at] = char(next() & 0xff); break;
        case 1: log.erase(at, next() % 40); break;
        default: log.insert(at, log.substr(at, next() % 60)); break;
      }
    }
    SCOPED_TRACE(log);
    std::vector<LogRow> rows;
    LoggedRun run = Read(t.Write("damaged.csv", log), &rows);
    if (run.problem != LogReadable) continue;
    EXPECT_EQ(run.rows, rows.size());
    EXPECT_LE(run.rows + run.skipped, run.lines);
    EXPECT_GE(run.rows + run.skipped + 4, run.lines);  // title, settings, columns, stop
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_TRUE(rows[i].reading == 0 || rows[i].level == LevelOf(rows[i].reading));
      if (i > 0) {
        ASSERT_GE(rows[i].tenths, rows[i - 1].tenths);
      }
    }
  }
}

TEST(LogReadTest, MissingOrUnreadableFilesSayWhy) {
  TempFolder t;
  LoggedRun missing = Read(t.Path("none.csv"));
  EXPECT_EQ(missing.problem, LogCannotOpen);
  EXPECT_EQ(missing.error, "No such file or directory");
  mkdir(t.Path("folder.csv").c_str(), 0755);
  LoggedRun folder = Read(t.Path("folder.csv"));
  EXPECT_EQ(folder.problem, LogReadFailed);
  EXPECT_EQ(folder.error, "Is a directory");
}

}  // namespace
