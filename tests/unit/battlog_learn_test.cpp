// Learning from a folder of logs: the complete runs of the mode, newest first; the estimate then
// takes those that began as this run began.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/estimate.h"
#include "battlog/estimate/learn.h"
#include "battlog/format/lines.h"
#include "state/modes.h"
#include "battlog_logs.h"
#include "support/harness.h"

namespace {

using traces::Cells;
using traces::Trace;

const time_t Day = 86400;
const time_t FirstDay = 1797328800;  // 2026-12-15T10:00:00Z

// A trace as the logger writes it, started on day `day`; only its first `count` readings (all of
// them when 0), and with a stop line when stopped.
std::string LogOf(const Trace &t, int day, size_t count = 0, bool stopped = false) {
  LogSettings settings = {t.Mode, 60000, 600000, traces::EmptyReading, FirstDay + day * Day};
  char line[LogLineMax + 2];
  std::string log(line, FormatTitleLine(LogVersionWritten, line, sizeof line));
  log.append(line, FormatSettingsLine(settings, line, sizeof line));
  log.append(line, FormatLearnedLine(nullptr, nullptr, 0, line, sizeof line));
  log += std::string(LogColumnsLines[LogVersionWritten]) + "\n";
  if (count == 0) count = t.Ms.size();
  for (size_t i = 0; i < count; ++i)
    log.append(line, FormatReadingLine(line, sizeof line, settings.Started + t.Ms[i] / 1000, t.Ms[i], 1,
                                       t.Mode, t.Readings[i], TimeLeftFigure{-1, -1, -1, BasisNone}));
  if (stopped) log.append(line, FormatStopLine(t.Ms[count - 1] + 60000, 1, line, sizeof line));
  return log;
}

std::vector<std::string> Names(const std::vector<LearnedRun> &runs) {
  std::vector<std::string> names;
  for (const LearnedRun &r : runs) names.push_back(r.Name);
  return names;
}

TEST(BattlogLearn, TheCompleteRunsOfTheModeNewestFirst) {
  std::string dir = MakeTempDir("learn");
  Trace nimh = traces::MakeTrace(Cells::NiMH, 1), alkaline = traces::MakeTrace(Cells::Alkaline, 2);
  Trace f200 = traces::MakeTrace(Cells::F200, 3), nimh2 = traces::MakeTrace(Cells::NiMH, 4, 1.2);
  WriteFile(dir + "/nimh.csv", LogOf(nimh, 1));
  WriteFile(dir + "/alkaline.csv", LogOf(alkaline, 3));
  WriteFile(dir + "/nimh-later.csv", LogOf(nimh2, 5, 0, true));  // complete, then stopped
  WriteFile(dir + "/f200.csv", LogOf(f200, 6));
  WriteFile(dir + "/stopped-early.csv", LogOf(nimh, 7, nimh.Ms.size() / 2, true));
  std::string cut = LogOf(nimh, 8);
  WriteFile(dir + "/cut.csv", cut.substr(0, cut.size() / 2) + "2026-12-23T1");
  WriteFile(dir + "/garbled.csv", std::string(4000, '\x07'));
  WriteFile(dir + "/copy.txt", LogOf(nimh, 9));             // not a .csv
  ASSERT_EQ(mkfifo((dir + "/fifo.csv").c_str(), 0600), 0);  // must not hang the search

  std::vector<LearnedRun> runs;
  LearnFromFolder(dir, ModeF100, traces::EmptyReading, "", AnyStart, runs);
  ASSERT_EQ(Names(runs), (std::vector<std::string>{"nimh-later.csv", "alkaline.csv", "nimh.csv"}));
  EXPECT_EQ(runs[2].DurationMs, nimh.EmptyMs);

  // Replay learns from the runs before its log, never from the log itself.
  LearnFromFolder(dir, ModeF100, traces::EmptyReading, dir + "/alkaline.csv", FirstDay + 5 * Day, runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"nimh.csv"}));
  LearnFromFolder(dir, ModeF200, traces::EmptyReading, "", AnyStart, runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"f200.csv"}));

  // A NiMH run is matched with the NiMH runs only, newest first.
  LearnFromFolder(dir, ModeF100, traces::EmptyReading, "", AnyStart, runs);
  std::vector<size_t> fit = FittingRuns(runs, ModeF100, traces::MakeTrace(Cells::NiMH, 9).Readings[0]);
  EXPECT_EQ(fit, (std::vector<size_t>{0, 2}));
  RemoveTree(dir);
}

// A file named with --learn that cannot be learned from says why.
TEST(BattlogLearn, AFileThatCannotTeachSaysWhy) {
  std::string dir = MakeTempDir("learn");
  Trace nimh = traces::MakeTrace(Cells::NiMH, 1);
  WriteFile(dir + "/early.csv", LogOf(nimh, 1, 20, true));
  WriteFile(dir + "/f200.csv", LogOf(traces::MakeTrace(Cells::F200, 2), 1));
  WriteFile(dir + "/junk.csv", "time,reading\n1,2\n");
  ASSERT_EQ(mkfifo((dir + "/fifo.csv").c_str(), 0600), 0);
  struct Case {
    std::string file, why;
  } cases[] = {
      {"early.csv", "the run never reached the empty point"},
      {"f200.csv", "a run of another mode"},
      {"junk.csv", "not a battlog log: its first line is not \"# battlog ...\""},
      {"fifo.csv", "not a regular file: a FIFO"},
      {"none.csv", "cannot open: No such file or directory"},
  };
  for (const Case &c : cases) {
    std::vector<LearnCandidate> found;
    std::string why;
    EXPECT_FALSE(LearnFromLog(dir + "/" + c.file, ModeF100, traces::EmptyReading, found, why)) << c.file;
    EXPECT_EQ(why, c.why) << c.file;
    EXPECT_TRUE(found.empty());
  }
  RemoveTree(dir);
}

// A F100 run started so many hours after 10:00, falling a count a minute from 800 for `minutes`.
std::string RunOf(double startHour, int minutes, const std::string &mode = "F100", double stop = -1) {
  std::string log = LogHeader110(mode, "60", 608, "no earlier run", startHour * 3600);
  for (int m = 0; m < minutes; ++m) log += ReadingLine110(m * 60.0, mode, 800 - m);
  if (stop >= 0) log += "# stopped after " + std::to_string(int(stop)) + ".0 s\n";
  return log;
}

// A file of several runs (joined by cat, or a card repaired after a crash) offers each complete one,
// named with its number; a run found twice in a folder counts once.
TEST(BattlogLearn, EveryCompleteRunOfAFileIsACandidate) {
  TempFolder t;
  std::string cutAtEmpty = RunOf(0, 200);  // reached 608 at 3:12, then the power went
  std::string joined = t.Write("joined.csv", cutAtEmpty + RunOf(4, 210, "F100", 210 * 60) +
                                                 RunOf(8, 200, "F200") + RunOf(12, 100, "F100", 6000));
  std::vector<LearnCandidate> found;
  std::string why;
  ASSERT_TRUE(LearnFromLog(joined, ModeF100, 608, found, why)) << why;
  ASSERT_EQ(found.size(), 2u);  // not the F200 run, nor the one stopped before the empty point
  EXPECT_EQ(found[0].Run.Name, "joined.csv run 1");
  EXPECT_EQ(found[1].Run.Name, "joined.csv run 2");
  EXPECT_EQ(found[1].Started - found[0].Started, 4 * 3600);
  EXPECT_EQ(found[0].Run.DurationMs, 192 * 60000);

  struct Case {
    const char *name;
    std::string bytes;
    const char *why;
  } refused[] = {
      {"f200.csv", RunOf(0, 200, "F200"), "a run of another mode"},
      {"short.csv", RunOf(0, 50), "the run never reached the empty point"},
      {"shorts.csv", RunOf(0, 50) + RunOf(1, 50), "no run reached the empty point"},
  };
  for (const Case &c : refused) {
    found.clear();
    EXPECT_FALSE(LearnFromLog(t.Write(c.name, c.bytes), ModeF100, 608, found, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }

  // A folder holding a run and a file that joins the same run to a later one: the run counts once.
  TempFolder folder;
  folder.Write("a.csv", cutAtEmpty);
  folder.Write("joined.csv", cutAtEmpty + RunOf(4, 210, "F100", 210 * 60));
  std::vector<LearnedRun> runs;
  LearnFromFolder(folder.dir, ModeF100, 608, "", AnyStart, runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"joined.csv run 2", "a.csv"}));
  LearnFromFolder(folder.dir, ModeF100, 608, "", 1797328800 + 2 * 3600, runs);  // runs begun before 12:00
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"a.csv"}));
}

}  // namespace
