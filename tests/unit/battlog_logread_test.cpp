// Reading a battery log: what is counted, what is skipped and where, and files that are no log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "battery/level.h"
#include "battlog/format/logread.h"
#include "battlog_logs.h"

namespace {

// What ReadLog told: the file, its runs as each ended, and the rows with the run they came in.
struct ReadBack {
  LogFile file;
  std::vector<LoggedRun> runs;
  std::vector<LogRow> rows;
  std::vector<unsigned long> rowRuns;
  // The file's one run; an empty one when there is none.
  LoggedRun run() const { return runs.empty() ? LoggedRun() : runs.front(); }
};

void CollectRow(const LoggedRun &run, const LogRow &row, void *context) {
  ReadBack &r = *static_cast<ReadBack *>(context);
  r.rows.push_back(row);
  r.rowRuns.push_back(run.Index);
}

void CollectRun(const LoggedRun &run, void *context) {
  static_cast<ReadBack *>(context)->runs.push_back(run);
}

ReadBack Read(const std::string &path) {
  ReadBack r;
  LogReader reader = {CollectRow, CollectRun, &r, nullptr, nullptr};
  ReadLog(path.c_str(), r.file, reader);
  return r;
}

TEST(LogReadTest, ReadsEveryLineOfASoundRun) {
  TempFolder t;
  std::vector<Reading> readings = {{0, 745}, {60, 744}, {120, 0}, {180, 721}, {240, 720}};
  ReadBack r = Read(t.Write("run.csv", RunLog("F100", readings, 250.3)));
  EXPECT_EQ(r.file.Problem, LogReadable);
  ASSERT_EQ(r.runs.size(), 1u);
  LoggedRun run = r.run();
  EXPECT_EQ(run.Index, 1u);
  EXPECT_EQ(run.FirstLine, 1u);
  EXPECT_EQ(run.Version, LogVersion100);
  EXPECT_EQ(run.Mode, "F100");
  EXPECT_EQ(run.Interval, "60");
  EXPECT_EQ(run.Started, "2026-12-15T10:00:00Z");
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(run.StopMs, 250300);
  EXPECT_EQ(run.Skipped, 0u);
  ASSERT_EQ(r.rows.size(), readings.size());
  const int levels[] = {1, 1, 3, 1, 2};
  for (size_t i = 0; i < r.rows.size(); ++i) {
    EXPECT_EQ(r.rows[i].Ms, static_cast<int64_t>(readings[i].seconds * 10) * 100) << i;
    EXPECT_EQ(r.rows[i].Reading, readings[i].reading) << i;
    EXPECT_EQ(r.rows[i].Level, levels[i]) << i;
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
      ReadBack r = Read(t.Write("cut.csv", readings + e.last2.substr(0, cut)));
      EXPECT_EQ(r.file.Problem, LogReadable);
      ASSERT_EQ(r.runs.size(), 1u);
      LoggedRun run = r.run();
      bool firstWhole = cut >= second;  // the first of the two has its end of line
      bool secondWhole = cut == e.last2.size();
      unsigned long complete = before + (firstWhole ? 1 : 0) + (secondWhole && e.rowsInLast2 == 2 ? 1 : 0);
      unsigned long cutLine = 0;  // the line left without its end, if any
      if (cut > 0 && !firstWhole) cutLine = headerLines + before + 1;
      if (cut > second && !secondWhole) cutLine = headerLines + before + 2;
      EXPECT_EQ(r.rows.size(), complete);
      EXPECT_EQ(run.Rows, complete);
      if (cutLine == 0) {
        EXPECT_EQ(run.Skipped, 0u);
      } else {
        ASSERT_EQ(run.Skipped, 1u);
        EXPECT_EQ(run.Skips[0].Line, cutLine);
        EXPECT_EQ(run.Skips[0].Fault, FaultCut);
      }
      EXPECT_EQ(run.Stopped, e.rowsInLast2 == 1 && cut == e.last2.size());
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
      {"five fields", "2026-12-15T10:01:00Z,60.0,F100,744,1\n", FaultFields},
      {"seven fields", "2026-12-15T10:01:00Z,60.0,F100,744,1,,\n", FaultFields},
      {"empty line", "\n", FaultFields},
      {"month 13", "2026-13-15T10:01:00Z,60.0,F100,744,1,\n", FaultTime},
      {"time without Z", "2026-12-15T10:01:00,60.0,F100,744,1,\n", FaultTime},
      {"seconds without decimal", "2026-12-15T10:01:00Z,60,F100,744,1,\n", FaultSeconds},
      {"negative seconds", "2026-12-15T10:01:00Z,-60.0,F100,744,1,\n", FaultSeconds},
      {"seconds past three years", "2026-12-15T10:01:00Z,123456789.0,F100,744,1,\n", FaultSeconds},
      {"seconds going back", "2026-12-15T10:01:00Z,30.0,F100,744,1,\n", FaultBackwards},
      {"another mode", "2026-12-15T10:01:00Z,60.0,F200,721,1,\n", FaultMode},
      {"unknown mode", "2026-12-15T10:01:00Z,60.0,F300,744,1,\n", FaultMode},
      {"reading past 16 bits", "2026-12-15T10:01:00Z,60.0,F100,65536,0,\n", FaultReading},
      {"reading in hex", "2026-12-15T10:01:00Z,60.0,F100,0x2e8,1,\n", FaultReading},
      {"level 4", "2026-12-15T10:01:00Z,60.0,F100,744,4,\n", FaultLevel},
      {"level of another reading", "2026-12-15T10:01:00Z,60.0,F100,744,2,\n", FaultLevel},
      {"estimate past a day", "2026-12-15T10:01:00Z,60.0,F100,744,1,1440.1\n", FaultEstimate},
      {"estimate not a number", "2026-12-15T10:01:00Z,60.0,F100,744,1,soon\n", FaultEstimate},
      {"zero byte", std::string(ZeroByteLine, sizeof ZeroByteLine - 1), FaultNotText},
      {"escape sequence", "\x1b[2J2026-12-15T10:01:00Z,60.0,F100,744,1,\n", FaultNotText},
      {"very long", std::string(100000, '7') + "\n", FaultTooLong},
      {"unknown comment", "# hello\n", FaultComment},
      {"a known version's title with other words", "# battlog 1.0.0: hello\n", FaultComment},
      {"garbled settings line", "# mode F100, interval 60 s, window soon\n", FaultComment},
      {"garbled stop line", "# stopped after soon s\n", FaultComment},
  };
  TempFolder t;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string log = header + ReadingLine(50, "F100", 745) + c.line + ReadingLine(120, "F100", 743);
    ReadBack r = Read(t.Write("garbled.csv", log));
    EXPECT_EQ(r.file.Problem, LogReadable);
    ASSERT_EQ(r.runs.size(), 1u);
    LoggedRun run = r.run();
    ASSERT_EQ(run.Skipped, 1u);
    EXPECT_EQ(run.Skips[0].Line, 5u);
    EXPECT_EQ(run.Skips[0].Fault, c.reason);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1].Reading, 743);
  }
}

TEST(LogReadTest, AcceptsWhatTheLoggerMayWrite) {
  TempFolder t;
  std::string log = LogHeader("DEBUG", "0.01") + ReadingLine(0, "DEBUG", 683) + ReadingLine(0, "DEBUG", 586) +
                    ReadingLine(0.1, "DEBUG", 0, "0.0") + ReadingLine(700000, "DEBUG", 877, "1440.0") +
                    "2026-12-15T10:00:00Z,700000.5,DEBUG,0,0,\n";  // no reading: any level
  ReadBack r = Read(t.Write("debug.csv", log));
  EXPECT_EQ(r.run().Interval, "0.01");
  EXPECT_EQ(r.run().Skipped, 0u);
  ASSERT_EQ(r.rows.size(), 5u);
  EXPECT_EQ(r.rows[3].Ms, 700000000);  // longer than a week
}

TEST(LogReadTest, ToleratesLinesEndedByCarriageReturnsAndAByteOrderMark) {
  TempFolder t;
  std::string log = RunLog("F100", {{0, 745}, {60, 744}}, 61);
  std::string crlf;
  for (char c : log) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string &bytes : {crlf, "\xEF\xBB\xBF" + log, "\xEF\xBB\xBF" + crlf}) {
    SCOPED_TRACE(bytes.substr(0, 3));
    ReadBack r = Read(t.Write("edited.csv", bytes));
    EXPECT_EQ(r.file.Problem, LogReadable);
    EXPECT_EQ(r.run().Rows, 2u);
    EXPECT_EQ(r.run().Skipped, 0u);
    EXPECT_TRUE(r.run().Stopped);
  }
}

TEST(LogReadTest, AfterTheStopLineNothingCounts) {
  TempFolder t;
  std::string log = RunLog("F100", {{0, 745}}, 30) + ReadingLine(60, "F100", 744) + StopLine(90);
  LoggedRun run = Read(t.Write("after.csv", log)).run();
  EXPECT_EQ(run.Rows, 1u);
  EXPECT_EQ(run.StopMs, 30000);
  ASSERT_EQ(run.Skipped, 2u);
  EXPECT_EQ(run.Skips[0].Fault, FaultAfterStop);
  EXPECT_EQ(run.Skips[1].Fault, FaultComment);
}

TEST(LogReadTest, CountsEverySkippedLineButKeepsOnlyTheFirstNumbers) {
  TempFolder t;
  std::string log = LogHeader();
  for (int i = 0; i < 25; ++i) log += "junk\n";
  LoggedRun run = Read(t.Write("junk.csv", log + ReadingLine(0, "F100", 700))).run();
  EXPECT_EQ(run.Skipped, 25u);
  EXPECT_EQ(run.Skips.size(), LogSkipsKept);
  EXPECT_EQ(run.Skips.back().Line, 3 + LogSkipsKept);
  EXPECT_EQ(run.Rows, 1u);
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
    ReadBack r = Read(t.Write("bad.csv", c.bytes));
    EXPECT_EQ(r.file.Problem, c.problem);
    EXPECT_EQ(r.runs.size(), c.problem == LogReadable ? 1u : 0u);
    EXPECT_EQ(r.run().Skipped > 0, c.skips);
    EXPECT_EQ(r.rows.size(), c.mode == "F200" && c.skips ? 1u : 0u);
    EXPECT_EQ(r.run().Mode, c.mode);
  }
}

// A first line that begins as a title but holds zero bytes (what a card leaves where the power cut a
// write) is not the logger's title: the file is no log, unless a title joined after the zeros
// begins a run there, as it would further down.
TEST(LogReadTest, AFirstLineWithZeroBytesAfterItsTitleIsNoTitle) {
  TempFolder t;
  std::string title = LogHeader().substr(0, LogHeader().find('\n'));  // 1.0.0's, without its end
  std::string rest = LogHeader().substr(title.size() + 1) + ReadingLine(0, "F100", 745);
  std::string zeros(100, '\0');
  ReadBack alone = Read(t.Write("zeros.csv", title + zeros + "\n" + rest));
  EXPECT_EQ(alone.file.Problem, LogNotALog);
  EXPECT_TRUE(alone.runs.empty());
  EXPECT_TRUE(alone.rows.empty());
  // A 1.1.0 run joined by cat after them: its lines are read as 1.1.0's, not as the cut title's.
  ReadBack joined =
      Read(t.Write("joined.csv", title + zeros + LogHeader110("F200") + ReadingLine110(0, "F200", 833) +
                                     ReadingLine110(60, "F200", 721)));
  EXPECT_EQ(joined.file.Problem, LogReadable);
  ASSERT_EQ(joined.runs.size(), 1u);
  EXPECT_EQ(joined.run().Version, LogVersion110);
  EXPECT_EQ(joined.run().Mode, "F200");
  EXPECT_EQ(joined.rows.size(), 2u);
  ASSERT_EQ(joined.run().Skipped, 1u);
  EXPECT_EQ(joined.run().Skips[0].Line, 1u);
  EXPECT_EQ(joined.run().Skips[0].Fault, FaultJoined);
}

// Logs damaged at random (bytes changed, dropped, doubled): every line is either read, skipped or
// a header line, and every row that comes through is sound and in its run's order.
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
    ReadBack r = Read(t.Write("damaged.csv", log));
    if (r.file.Problem != LogReadable) continue;
    unsigned long rows = 0, skipped = 0, lines = 0;
    for (const LoggedRun &run : r.runs) {
      rows += run.Rows;
      skipped += run.Skipped;
      lines += run.Lines;
      EXPECT_LE(run.Rows + run.Skipped, run.Lines);
      EXPECT_GE(run.Rows + run.Skipped + 4, run.Lines);  // title, settings, columns, stop
    }
    EXPECT_EQ(rows, r.rows.size());
    EXPECT_EQ(lines, r.file.Lines);
    for (size_t i = 0; i < r.rows.size(); ++i) {
      ASSERT_TRUE(r.rows[i].Reading == 0 || r.rows[i].Level == LevelOf(r.rows[i].Reading));
      if (i > 0 && r.rowRuns[i] == r.rowRuns[i - 1]) {
        ASSERT_GE(r.rows[i].Ms, r.rows[i - 1].Ms);
      }
    }
  }
}

// Two runs in one file, as cat joins two logs or a card repaired after a crash holds them: each is
// a run of its own from its title (or its settings line), whatever ended the one before.
TEST(LogReadTest, ATitleOrSettingsLineStartsTheNextRun) {
  TempFolder t;
  std::string first = RunLog("F100", FallingF100(5, 700, 60));  // lines 1 to 8
  std::string cut = first + "2026-12-15T10:05:00Z,300.0,F1";    // the power cut it inside line 9
  std::string second = LogHeader110("F200") + ReadingLine110(0, "F200", 833) +
                       ReadingLine110(60, "F200", 721) + "# stopped after 61.0 s\n";
  std::string settings = LogHeader().substr(LogHeader().find('\n') + 1);  // the settings and columns lines
  struct Case {
    const char *name;
    std::string bytes;
    unsigned long secondLine;  // where the second run begins
    LogVersion secondVersion;
    int firstSkip;  // the first run's skipped line, or LineSound
  } cases[] = {
      {"a stopped run, then another", RunLog("F100", FallingF100(5, 700, 60), 300) + second, 10,
       LogVersion110, LineSound},
      {"a run the power cut, joined by cat", cut + second, 9, LogVersion110, FaultJoined},
      {"cut, zeros after it, then joined", cut + std::string(3000, '\0') + second, 9, LogVersion110,
       FaultJoined},
      {"cut, the next title after a byte-order mark", cut + "\xEF\xBB\xBF" + second, 9, LogVersion110,
       FaultJoined},
      {"whole, then a title after a byte-order mark", first + "\xEF\xBB\xBF" + second, 9, LogVersion110,
       LineSound},
      {"a run without readings, then another", LogHeader() + second, 4, LogVersion110, LineSound},
      {"a settings line without its title", first + settings + ReadingLine(0, "F100", 690), 9, LogVersion100,
       LineSound},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReadBack r = Read(t.Write("two.csv", c.bytes));
    EXPECT_EQ(r.file.Problem, LogReadable);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.file.Runs, 2u);
    const LoggedRun &a = r.runs[0], &b = r.runs[1];
    EXPECT_EQ(a.Index, 1u);
    EXPECT_EQ(b.Index, 2u);
    EXPECT_EQ(a.FirstLine, 1u);
    EXPECT_EQ(b.FirstLine, c.secondLine);
    EXPECT_EQ(b.Version, c.secondVersion);
    EXPECT_EQ(a.Lines + b.Lines, r.file.Lines);
    EXPECT_EQ(a.Skipped, c.firstSkip == LineSound ? 0u : 1u);
    if (c.firstSkip != LineSound && a.Skipped == 1) {
      EXPECT_EQ(a.Skips[0].Line, c.secondLine);
      EXPECT_EQ(a.Skips[0].Fault, c.firstSkip);
    }
    EXPECT_EQ(b.Skipped, 0u);
    // Each row comes with its own run, the second run's from its own start.
    EXPECT_EQ(a.Rows + b.Rows, r.rows.size());
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(r.rowRuns[i], i < a.Rows ? 1u : 2u) << i;
    EXPECT_EQ(r.rows[a.Rows].Ms, 0);
  }
  // Three runs, the second stopped and the third of another mode: no setting leaks to the next run.
  ReadBack three = Read(t.Write("three.csv", first + second + LogHeader110("DEBUG", "0.05") +
                                                 ReadingLine110(0, "DEBUG", 683, "", "", 3)));
  ASSERT_EQ(three.runs.size(), 3u);
  EXPECT_EQ(three.runs[1].Mode, "F200");
  EXPECT_TRUE(three.runs[1].Stopped);
  EXPECT_EQ(three.runs[2].Mode, "DEBUG");
  EXPECT_EQ(three.runs[2].Interval, "0.05");
  EXPECT_FALSE(three.runs[2].Stopped);
  EXPECT_EQ(three.runs[2].Rows, 1u);
  EXPECT_EQ(three.runs[2].Learned, "no earlier run");
}

// A run whose title names a version this battlog does not know is a run of its own whose lines are
// not read, however much they look like this version's.
TEST(LogReadTest, ALaterRunOfAnUnknownVersionIsNotRead) {
  TempFolder t;
  std::string first = RunLog("F100", FallingF100(5, 700, 60), 300);  // lines 1 to 9
  std::string future = "# battlog 2.0.0: battery readings\n" +
                       LogHeader().substr(LogHeader().find('\n') + 1) + ReadingLine(0, "F100", 690);
  ReadBack r = Read(t.Write("future.csv", first + future + LogHeader() + ReadingLine(0, "F100", 800)));
  EXPECT_EQ(r.file.Problem, LogReadable);
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[1].Version, LogVersionUnknown);
  EXPECT_EQ(r.runs[1].VersionText, "2.0.0");
  EXPECT_EQ(r.runs[1].FirstLine, 10u);
  EXPECT_EQ(r.runs[1].Lines, 4u);
  EXPECT_EQ(r.runs[1].Rows, 0u);
  EXPECT_EQ(r.runs[1].Skipped, 0u);
  EXPECT_EQ(r.runs[2].Rows, 1u);
  EXPECT_EQ(r.rows.size(), 6u);
}

// Bytes this process has read so far, or -1 where the kernel does not count them.
long long BytesRead() {
  std::string io = ReadFile("/proc/self/io");
  size_t at = io.find("rchar: ");
  return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

// What is not a log is refused at once, without reading on: devices and pipes are never read, and
// a first line that cannot be a title is given up after a few hundred bytes. Each is read in a
// child that an alarm ends, so that a hang fails the test instead of stopping it, and that counts
// the bytes it read.
TEST(LogReadTest, FilesThatAreNotLogsAreRefusedAtOnce) {
  TempFolder t;
  ASSERT_EQ(mkfifo(t.Path("fifo.csv").c_str(), 0600), 0);  // no writer: an open would wait for one
  mkdir(t.Path("folder.csv").c_str(), 0755);
  struct Case {
    const char *name;
    std::string path;
    int problem;
    std::string error;
  } cases[] = {
      {"a FIFO without a writer", t.Path("fifo.csv"), LogNotRegular, "a FIFO"},
      {"an endless device", "/dev/zero", LogNotRegular, "a character device"},
      {"a folder", t.Path("folder.csv"), LogNotRegular, "a folder"},
      {"a large file of one line", t.Write("huge.csv", std::string(8 << 20, 'x')), LogNotALog, ""},
      {"another version's title",
       t.Write("v2.csv", "# battlog 2.0.0: readings\n" + ReadingLine(0, "F100", 700)), LogUnknownVersion,
       "2.0.0"},
      {"another version's title after a byte-order mark",
       t.Write("v2bom.csv", "\xEF\xBB\xBF# battlog 12.4: readings\r\n"), LogUnknownVersion, "12.4"},
      {"a title that names no version", t.Write("name.csv", "# battlog tomorrow: readings\n"), LogNotALog,
       ""},
      {"a missing file", t.Path("none.csv"), LogCannotOpen, "No such file or directory"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    int status = RunInChild(
        [&] {
          alarm(10);
          long long before = BytesRead();
          ReadBack r = Read(c.path);
          long long read = before < 0 ? 0 : BytesRead() - before;
          std::printf("%d %s|%lu|%s", r.file.Problem, r.file.Error.c_str(), r.file.Runs,
                      read < (1 << 20) ? "little read" : "read on");
          return 0;
        },
        &out);
    EXPECT_EQ(status, 0) << "ended by signal " << status - 128;
    EXPECT_EQ(out, std::to_string(c.problem) + " " + c.error + "|0|little read");
  }
}

}  // namespace

namespace {

// A 1.2.0 reading line, with its range.
std::string ReadingLine120(double seconds, const std::string &mode, int reading,
                           const std::string &minutesLeft = "", const std::string &basis = "",
                           const std::string &low = "", const std::string &high = "") {
  std::string line = ReadingLine110(seconds, mode, reading, minutesLeft, basis);
  line.pop_back();
  return line + "," + low + "," + high + "\n";
}

std::string Header120(const std::string &mode = "F100") {
  std::string header = LogHeader110(mode);
  for (const char *from : {"1.1.0", "minutes_left,basis"}) {
    size_t at = header.find(from);
    header.replace(at, strlen(from),
                   std::string(from) == "1.1.0" ? "1.2.0" : "minutes_left,basis,minutes_low,minutes_high");
  }
  return header;
}

}  // namespace

// One file holding a run of each version, as a card does after the logger was updated: each read
// by its own version's columns.
TEST(LogReadTest, RunsOfEveryVersionSideBySide) {
  TempFolder t;
  std::string log = RunLog("F100", {{0, 745}, {60, 744}}, 61) + LogHeader110() +
                    ReadingLine110(0, "F100", 745) + ReadingLine110(60, "F100", 744, "312.5", "profile") +
                    StopLine(61) + Header120() + ReadingLine120(0, "F100", 745) +
                    ReadingLine120(60, "F100", 744, "312.5", "profile", "280.0", "341.5") +
                    "# from 0:01 on: rate; learned runs do not fit\n" +
                    ReadingLine120(120, "F100", 743, "300.0", "rate", "250.0", "300.0") +
                    ReadingLine120(180, "F100", 985, "", "mains") + StopLine(181);
  ReadBack r = Read(t.Write("versions.csv", log));
  ASSERT_EQ(r.runs.size(), 3u);
  const LogVersion versions[] = {LogVersion100, LogVersion110, LogVersion120};
  const unsigned long rows[] = {2, 2, 4};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(r.runs[k].Version, versions[k]);
    EXPECT_EQ(r.runs[k].Rows, rows[k]);
    EXPECT_EQ(r.runs[k].Skipped, 0u);
    EXPECT_TRUE(r.runs[k].Stopped);
  }
  EXPECT_EQ(r.runs[2].Choices, 1u);
  ASSERT_EQ(r.rows.size(), 8u);
  EXPECT_EQ(r.rows[3].Basis, BasisProfile);
  EXPECT_FALSE(r.rows[3].HaveRange);
  EXPECT_EQ(r.rows[3].LowTenths, 3125u);
  EXPECT_TRUE(r.rows[5].HaveRange);
  EXPECT_EQ(r.rows[5].LowTenths, 2800u);
  EXPECT_EQ(r.rows[5].HighTenths, 3415u);
  EXPECT_EQ(r.rows[6].HighTenths, 3000u);
  EXPECT_EQ(r.rows[7].Basis, BasisMains);
  EXPECT_FALSE(r.rows[7].HaveMinutes);
}

// What each version may not hold: a range or the mains before 1.2.0, a range that does not hold its
// figure, a figure on the mains, a choice line before 1.2.0.
TEST(LogReadTest, RangesMainsAndChoicesOnlyWhereTheyBelong) {
  TempFolder t;
  // A run of the header's version whose second reading is line: read, or skipped for fault.
  auto check = [&](const std::string &header, const std::string &line, int fault) {
    std::string log = header + ReadingLine120(0, "F100", 745) + line;
    if (header == LogHeader110()) log = header + ReadingLine110(0, "F100", 745) + line;
    LoggedRun run = Read(t.Write("wrong.csv", log)).run();
    if (fault == LineSound) {
      EXPECT_EQ(run.Skipped, 0u);
      return;
    }
    ASSERT_EQ(run.Skipped, 1u);
    EXPECT_EQ(run.Skips[0].Line, 6u);
    EXPECT_EQ(run.Skips[0].Fault, fault);
  };
  struct Case {
    const char *name;
    std::string header, line;
    int fault;  // LineSound: read
  } cases[] = {
      {"a 1.2.0 line without a range", Header120(), ReadingLine110(90, "F100", 744, "312.5", "rate"),
       FaultFields},
      {"a range in a 1.1.0 run", LogHeader110(), ReadingLine120(90, "F100", 744, "3.0", "rate", "1.0", "4.0"),
       FaultFields},
      {"the mains in a 1.1.0 run", LogHeader110(), ReadingLine110(90, "F100", 744, "", "mains"),
       FaultEstimate},
      {"a choice line in a 1.1.0 run", LogHeader110(), "# from 0:01 on: rate\n", FaultComment},
      {"a garbled choice line", Header120(), "# from 0:1 on: rate\n", FaultComment},
      {"a choice line", Header120(), "# from 0:01 on: rate\n", LineSound},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    check(c.header, c.line, c.fault);
  }
  // A 1.2.0 reading's time left: its figure, its basis and its range.
  struct Estimate {
    const char *name, *minutes, *basis, *low, *high;
    int fault;
  } estimates[] = {
      {"a figure on the mains", "3.0", "mains", "1.0", "4.0", FaultEstimate},
      {"a range above its figure", "3.0", "rate", "3.1", "4.0", FaultEstimate},
      {"a range below its figure", "3.0", "rate", "1.0", "2.9", FaultEstimate},
      {"a range without a figure", "", "", "1.0", "2.9", FaultEstimate},
      {"a figure without a high end", "3.0", "rate", "1.0", "", FaultEstimate},
      {"a range past a day", "3.0", "rate", "1.0", "1440.1", FaultEstimate},
      {"a figure at a day", "1440.0", "profile", "1440.0", "1440.0", LineSound},
  };
  for (const Estimate &e : estimates) {
    SCOPED_TRACE(e.name);
    check(Header120(), ReadingLine120(90, "F100", 744, e.minutes, e.basis, e.low, e.high), e.fault);
  }
}

namespace {

// A reader that passes over the rows of the runs not of one mode, and may stop after some rows.
struct Choosy {
  std::string mode;
  unsigned long stopAfterRows = 0;  // 0: never
  bool stop = false;
  std::vector<LoggedRun> headers, ends;
  std::vector<unsigned long> rowRuns;
};

bool ChoosyHeader(const LoggedRun &run, void *context) {
  Choosy &c = *static_cast<Choosy *>(context);
  c.headers.push_back(run);
  return run.Mode == c.mode;
}

void ChoosyRow(const LoggedRun &run, const LogRow &, void *context) {
  Choosy &c = *static_cast<Choosy *>(context);
  c.rowRuns.push_back(run.Index);
  if (c.rowRuns.size() == c.stopAfterRows) c.stop = true;
}

void ChoosyEnd(const LoggedRun &run, void *context) { static_cast<Choosy *>(context)->ends.push_back(run); }

}  // namespace

// The header callback sees each run's header whole before any of its rows; a run whose rows it
// passes over still ends where it ends; a callback can stop the reading at once.
TEST(LogReadTest, TheHeaderCallbackPassesOverRunsAndAnyCallbackStops) {
  TempFolder t;
  std::string log = LogHeader110("F200") + ReadingLine110(0, "F200", 833) + ReadingLine110(60, "F200", 721) +
                    "junk\n" + StopLine(61) + LogHeader110("F100") + ReadingLine110(0, "F100", 745) +
                    ReadingLine110(60, "F100", 744) + LogHeader110("DEBUG") + ReadingLine110(0, "DEBUG", 683);
  std::string path = t.Write("three.csv", log);
  Choosy c;
  c.mode = "F100";
  LogReader reader = {ChoosyRow, ChoosyEnd, &c, ChoosyHeader, &c.stop};
  LogFile file;
  ReadLog(path.c_str(), file, reader);
  EXPECT_FALSE(file.Stopped);
  ASSERT_EQ(c.headers.size(), 3u);
  ASSERT_EQ(c.ends.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(c.headers[k].Learned, "no earlier run");
    EXPECT_TRUE(c.headers[k].HaveSettings);
    EXPECT_EQ(c.headers[k].Rows + c.headers[k].RowsPassed, 0u);
    EXPECT_EQ(c.ends[k].FirstLine, k == 0 ? 1u : k == 1 ? 9u : 15u);
    EXPECT_EQ(c.ends[k].Lines, k == 0 ? 8u : k == 1 ? 6u : 5u);
  }
  EXPECT_EQ(c.ends[0].RowsPassed, 3u);  // the junk line too: passed over, not read
  EXPECT_EQ(c.ends[0].Rows, 0u);
  EXPECT_TRUE(c.ends[0].Stopped);
  EXPECT_EQ(c.ends[1].Rows, 2u);
  EXPECT_EQ(c.ends[2].RowsPassed, 1u);
  EXPECT_EQ(c.rowRuns, std::vector<unsigned long>({2, 2}));

  Choosy once;
  once.mode = "F100";
  once.stopAfterRows = 1;
  reader.Context = &once;
  reader.Stop = &once.stop;
  ReadLog(path.c_str(), file, reader);
  EXPECT_TRUE(file.Stopped);
  EXPECT_EQ(file.Problem, LogReadable);
  EXPECT_EQ(once.rowRuns.size(), 1u);
  EXPECT_EQ(once.ends.size(), 1u) << "no run end once stopped";
  EXPECT_EQ(once.headers.size(), 2u);
  EXPECT_EQ(file.Lines, 13u) << "not a line read past the stop";
}

// A run's settings line, then another without readings between (a logger started twice into one
// file by cat, the first cut before its first reading): the second begins the next run.
TEST(LogReadTest, ASecondSettingsLineBeforeAnyReadingStartsTheNextRun) {
  TempFolder t;
  std::string first = LogHeader110("F100", "60", 608, "no earlier run", 0);
  std::string second = first.substr(first.find('\n') + 1);  // its settings, learned and columns lines
  ReadBack r = Read(t.Write("two.csv", first + second + ReadingLine110(0, "F100", 745)));
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_EQ(r.runs[0].Rows, 0u);
  EXPECT_EQ(r.runs[1].FirstLine, 5u);
  EXPECT_EQ(r.runs[1].Rows, 1u);
  EXPECT_EQ(r.runs[1].Skipped, 0u);
}
