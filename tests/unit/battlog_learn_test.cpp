// Learning from a folder of logs: the complete runs of the mode, newest first; the estimate then
// uses those of its mode.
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

// The limit of a run of log (may be empty) at index in it, begun at started.
LearnLimit Before(const std::string &log = "", unsigned long index = 0, int64_t started = AnyStart) {
  return LearnLimit{log, index, started, nullptr};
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
  LearnFromFolder(dir, ModeF100, traces::EmptyReading, Before(), runs);
  ASSERT_EQ(Names(runs), (std::vector<std::string>{"nimh-later.csv", "alkaline.csv", "nimh.csv"}));
  EXPECT_EQ(runs[2].DurationMs, nimh.EmptyMs);

  // Replay learns from the runs before its log, never from the log itself.
  LearnFromFolder(dir, ModeF100, traces::EmptyReading, Before(dir + "/alkaline.csv", 1, FirstDay + 3 * Day),
                  runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"nimh.csv"}));
  LearnFromFolder(dir, ModeF200, traces::EmptyReading, Before(), runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"f200.csv"}));

  // The estimate uses every run of the mode, newest first.
  LearnFromFolder(dir, ModeF100, traces::EmptyReading, Before(), runs);
  std::vector<size_t> used = FittingRuns(runs, ModeF100, traces::EmptyReading);
  EXPECT_EQ(used, (std::vector<size_t>{0, 1, 2}));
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
      {"quick.csv",
       LogHeader110("F100", "60", 608, "no earlier run", 0) + ReadingLine110(0, "F100", 800) +
           ReadingLine110(60, "F100", 700) + ReadingLine110(120, "F100", 600),
       "the run reached the empty point after fewer than the 11 readings learning needs"},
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
  LearnFromFolder(folder.dir, ModeF100, 608, Before(), runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"joined.csv run 2", "a.csv"}));
  LearnFromFolder(folder.dir, ModeF100, 608, Before("", 0, 1797328800 + 2 * 3600),
                  runs);  // runs begun before 12:00
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"a.csv"}));
}

// The order of the logs says which is newer, not the clock (a battery change may reset it): numbered
// logs by number, a file's runs by their place, and only the others by their start. A replay
// learns from what came before its run, as the live run did.
TEST(BattlogLearn, NewestByTheOrderOfTheLogsNotTheClock) {
  TempFolder t;
  t.Write("battlog-001.csv", RunOf(50, 200));
  t.Write("battlog-002.csv", RunOf(10, 200));  // the clock was set back
  t.Write("battlog-003.csv", RunOf(20, 200) + RunOf(24, 201));
  t.Write("BATTLO~6.CSV", RunOf(0, 202));  // a log whose long name a power cut lost
  t.Write("other.csv", RunOf(90, 203));
  std::vector<LearnedRun> runs;
  LearnFromFolder(t.dir, ModeF100, 608, Before(t.dir + "/battlog-004.csv"), runs);
  EXPECT_EQ(Names(runs),
            (std::vector<std::string>{"battlog-003.csv run 2", "battlog-003.csv run 1", "battlog-002.csv",
                                      "battlog-001.csv", "other.csv", "BATTLO~6.CSV"}));
  struct Case {
    const char *log;
    unsigned long index;
    double startHour;
    std::vector<std::string> names;
  } cases[] = {
      {"battlog-002.csv", 1, 10, {"battlog-001.csv", "BATTLO~6.CSV"}},
      {"battlog-003.csv",
       2,
       24,
       {"battlog-003.csv run 1", "battlog-002.csv", "battlog-001.csv", "BATTLO~6.CSV"}},
      {"other.csv",
       1,
       90,
       {"battlog-003.csv run 2", "battlog-003.csv run 1", "battlog-002.csv", "battlog-001.csv",
        "BATTLO~6.CSV"}},
  };
  for (const Case &c : cases) {
    LearnFromFolder(t.dir, ModeF100, 608,
                    Before(t.dir + "/" + c.log, c.index, 1797328800 + c.startHour * 3600), runs);
    EXPECT_EQ(Names(runs), c.names) << c.log;
  }
}

// The reading on a learned curve at ms, in sixteenths, between its points.
double Reading16At(const LearnedRun &run, int64_t ms) {
  const std::vector<CurvePoint> &c = run.Curve;
  if (ms <= c.front().Ms) return c.front().Reading16;
  for (size_t i = 1; i < c.size(); ++i)
    if (ms <= c[i].Ms)
      return c[i - 1].Reading16 + double(c[i].Reading16 - c[i - 1].Reading16) * double(ms - c[i - 1].Ms) /
                                      double(c[i].Ms - c[i - 1].Ms);
  return c.back().Reading16;
}

// A long run is kept thinned as it is read: what it teaches is what all its readings teach, the
// F200 levels exactly, the F100 curve within two readings.
TEST(BattlogLearn, ALongRunLearnedThinnedTeachesTheSame) {
  TempFolder t;
  for (Cells cells : {Cells::NiMH, Cells::F200}) {
    Trace trace = traces::MakeTrace(cells, 5, 1.0, 1000);  // one reading a second
    ASSERT_GT(trace.Ms.size(), 10000u);
    std::vector<LearnCandidate> found;
    std::string why;
    ASSERT_TRUE(
        LearnFromLog(t.Write("long.csv", LogOf(trace, 1)), trace.Mode, traces::EmptyReading, found, why))
        << why;
    LearnedRun whole;
    ASSERT_TRUE(LearnRun("long.csv", trace.Mode, traces::EmptyReading, trace.Ms.data(), trace.Readings.data(),
                         trace.Ms.size(), whole));
    const LearnedRun &thinned = found[0].Run;
    EXPECT_EQ(thinned.DurationMs, whole.DurationMs);
    EXPECT_EQ(thinned.Start16, whole.Start16);
    for (int l = 0; l < 4; ++l) EXPECT_EQ(thinned.LevelMs[l], whole.LevelMs[l]) << l;
    for (const CurvePoint &p : thinned.Curve)
      EXPECT_NEAR(Reading16At(whole, p.Ms), p.Reading16, 32) << p.Ms;  // two readings
  }
}

bool StopNow() { return true; }

// A stop signal during learning ends it at once: nothing more is read, nothing found.
TEST(BattlogLearn, AStopEndsLearningAtOnce) {
  TempFolder t;
  std::string path = t.Write("battlog-001.csv", RunOf(0, 200));
  std::vector<LearnCandidate> found;
  std::string why;
  EXPECT_FALSE(LearnFromLogUnless(path, ModeF100, 608, StopNow, false, found, why));
  EXPECT_EQ(why, "learning was stopped");
  EXPECT_TRUE(found.empty());
  ASSERT_TRUE(LearnFromLogUnless(path, ModeF100, 608, nullptr, false, found, why)) << why;
  std::vector<LearnedRun> runs;
  LearnFromFolder(t.dir, ModeF100, 608, LearnLimit{"", 0, AnyStart, StopNow}, runs);
  EXPECT_TRUE(runs.empty());
}

// A replayed log is not charged to what learning reads: a log of a reading a second, near the
// budget, still learns from the run before it, as the logger did when its log was empty.
TEST(BattlogLearn, AReplayedLogIsNotChargedToLearningsBudget) {
  TempFolder t;
  t.Write("battlog-001.csv", RunOf(0, 200));
  std::string big = LogHeader110("F100", "1", 608, "battlog-001.csv", 10 * 3600);
  for (int i = 0; big.size() < LearnBytesMax - 4096; ++i) big += ReadingLine110(i, "F100", 800 - i / 3600);
  std::string path = t.Write("battlog-002.csv", big);
  std::vector<LearnedRun> runs;
  LearnFromFolder(t.dir, ModeF100, 608, Before(path, 1), runs);
  EXPECT_EQ(Names(runs), std::vector<std::string>{"battlog-001.csv"});
}

}  // namespace
