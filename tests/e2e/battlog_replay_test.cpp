// battlog replay: a live run's log and its replay agree line for line, learning from the same runs;
// the live run learns from the complete run beside its log and names it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/format/lines.h"
#include "state/modes.h"
#include "support/harness.h"

namespace {

std::string Battlog() { return std::string(BATTMON_STAGE_DIR) + "/battlog"; }

// A complete simulated-mode run as the logger writes it, one reading every 0.01 s, started a day
// before these tests run.
std::string LearnedLog() {
  traces::Trace t = traces::MakeTrace(traces::Cells::NiMH, 7, 1.0, 60000);
  LogSettings settings = {ModeDebug, 10, 1000, traces::EmptyReading, time(nullptr) - 86400};
  char line[LogLineMax + 2];
  std::string log(line, FormatTitleLine(LogVersionWritten, line, sizeof line));
  log.append(line, FormatSettingsLine(settings, line, sizeof line));
  log.append(line, FormatLearnedLine(nullptr, nullptr, 0, line, sizeof line));
  log += std::string(LogColumnsLines[LogVersionWritten]) + "\n";
  for (size_t i = 0; i < t.Ms.size(); ++i)  // the trace's minutes become hundredths of a second
    log.append(line, FormatReadingLine(line, sizeof line, settings.Started, t.Ms[i] / 6000, 3, ModeDebug,
                                       t.Readings[i], TimeLeftFigure{-1, -1, -1, BasisNone}));
  return log;
}

// battlog run for about 1.5 s in dir, then SIGTERM; returns its exit status.
int LiveRun(const std::string &dir, const std::vector<std::string> &extra) {
  std::vector<std::string> argv = {"timeout",    "--preserve-status",
                                   "-s",         "TERM",
                                   "1.5",        "sh",
                                   "-c",         "cd \"$1\" && shift && exec \"$@\" >/dev/null 2>&1",
                                   "sh",         dir,
                                   Battlog(),    "-debug",
                                   "--interval", "0.01",
                                   "--window",   "0.2",
                                   "--output",   "run.csv"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return RunCommand(argv);
}

TEST(BattlogReplay, ALiveRunAndItsReplayAgreeLineForLine) {
  std::string dir = MakeTempDir("replay");
  WriteFile(dir + "/battlog-001.csv", LearnedLog());
  ASSERT_EQ(LiveRun(dir, {}), 0);
  std::string live = ReadFile(dir + "/run.csv");
  std::vector<std::string> lines = Lines(live);
  ASSERT_GT(lines.size(), 30u) << live;
  EXPECT_EQ(lines[2].rfind("# learned from battlog-001.csv (", 0), 0u) << lines[2];
  // A second and a half of a five-hour discharge tells the model little: no wild figure.
  for (const std::string &l : lines) EXPECT_EQ(l.find(",rate,"), std::string::npos) << l;

  struct Case {
    const char *name;
    std::vector<std::string> learn;
  } cases[] = {
      {"learning as the logger did: the runs beside it that began before it", {}},
      {"the same run named", {"--learn", dir + "/battlog-001.csv"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {Battlog(), "replay", dir + "/run.csv"};
    argv.insert(argv.end(), c.learn.begin(), c.learn.end());
    std::string replayed;
    ASSERT_EQ(RunCommand(argv, &replayed), 0);
    EXPECT_EQ(replayed, live);
  }
  // Without learning the header says so, and no line rests on a profile.
  std::string alone;
  ASSERT_EQ(RunCommand({Battlog(), "replay", dir + "/run.csv", "--no-learn"}, &alone), 0);
  EXPECT_NE(alone.find("\n# learned from no earlier run\n"), std::string::npos);
  EXPECT_EQ(alone.find(",profile\n"), std::string::npos);

  // A live run told not to learn learns nothing, and its replay without learning agrees.
  ASSERT_EQ(RunCommand({"rm", dir + "/run.csv"}), 0);
  ASSERT_EQ(LiveRun(dir, {"--no-learn"}), 0);
  std::string plain = ReadFile(dir + "/run.csv"), again;
  ASSERT_EQ(RunCommand({Battlog(), "replay", dir + "/run.csv", "--no-learn"}, &again), 0);
  EXPECT_EQ(again, plain);
  EXPECT_NE(plain.find("\n# learned from no earlier run\n"), std::string::npos);
  RemoveTree(dir);
}

// At an interval of a second the times are rounded to a tenth as the log keeps them; a log made
// after the replayed one (its clock set back, so that it seems to have begun earlier) is no run the
// live logger could have learned from, and the replay leaves it out as the logger did.
TEST(BattlogReplay, AReplayAtARealIntervalLearnsOnlyFromTheLogsMadeBeforeIt) {
  std::string dir = MakeTempDir("replay");
  WriteFile(dir + "/battlog-001.csv", LearnedLog());
  std::vector<std::string> argv = {"timeout",    "--preserve-status",
                                   "-s",         "TERM",
                                   "6.5",        "sh",
                                   "-c",         "cd \"$1\" && shift && exec \"$@\" >/dev/null 2>&1",
                                   "sh",         dir,
                                   Battlog(),    "-debug",
                                   "--interval", "1",
                                   "--window",   "4"};
  ASSERT_EQ(RunCommand(argv), 0);
  std::string live = ReadFile(dir + "/battlog-002.csv");
  ASSERT_GE(Lines(live).size(), 10u) << live;
  EXPECT_EQ(Lines(live)[2].rfind("# learned from battlog-001.csv (", 0), 0u) << live;
  WriteFile(dir + "/battlog-003.csv", LearnedLog());
  std::string replayed;
  ASSERT_EQ(RunCommand({Battlog(), "replay", dir + "/battlog-002.csv"}, &replayed), 0);
  EXPECT_EQ(replayed, live);
  RemoveTree(dir);
}

// Year 0000 and February 31 are no times: replay skips their lines rather than write what battlog
// itself would refuse.
TEST(BattlogReplay, NoLineWrittenThatTheReaderRefuses) {
  std::string dir = MakeTempDir("replay");
  WriteFile(
      dir + "/dates.csv",
      "# battlog 1.1.0: battery readings, one line each; a run cut off by the power may end inside a line\n"
      "# mode F100, interval 60 s, window 600 s, empty at 608, started 2026-12-15T10:00:00Z\n"
      "# learned from no earlier run\n"
      "time,seconds,mode,reading,level,minutes_left,basis\n"
      "2026-12-15T10:00:00Z,0.0,F100,745,1,,\n"
      "0000-01-01T00:00:00Z,60.0,F100,744,1,,\n"
      "2026-02-31T10:02:00Z,120.0,F100,743,1,,\n"
      "2026-12-15T10:03:00Z,180.0,F100,742,1,,\n");
  std::string out;
  ASSERT_EQ(RunCommand({Battlog(), "replay", dir + "/dates.csv", "--no-learn"}, &out), 0);
  EXPECT_EQ(out.find("0-01-01"), std::string::npos) << out;
  EXPECT_EQ(out.find("-03-03"), std::string::npos) << out;
  EXPECT_EQ(Lines(out).size(), 6u) << out;
  WriteFile(dir + "/again.csv", out);
  std::string report;
  ASSERT_EQ(RunCommand({Battlog(), "report", dir + "/again.csv"}, &report), 0);
  EXPECT_NE(report.find("skipped   nothing"), std::string::npos) << report;
  RemoveTree(dir);
}

// A 1.0.0 log replays into the current format; what the report skips, replay skips.
TEST(BattlogReplay, AnOlderLogComesOutInTheCurrentFormat) {
  std::string dir = MakeTempDir("replay");
  WriteFile(
      dir + "/old.csv",
      "# battlog 1.0.0: battery readings, one line each; a run cut off by the power may end inside a line\n"
      "# mode F100, interval 60 s, window 600 s, empty at 608, started 2026-12-15T10:00:00Z\n"
      "time,seconds,mode,reading,level,minutes_left\n"
      "2026-12-15T10:00:00Z,0.0,F100,745,1,\n"
      "garbled\n"
      "2026-12-15T10:01:00Z,60.0,F100,0,3,\n"
      "2026-12-15T10:02:00Z,120.0,F100,600,3,0.0\n"
      "# stopped after 150.0 s\n");
  std::string out;
  ASSERT_EQ(RunCommand({Battlog(), "replay", dir + "/old.csv"}, &out), 0);
  EXPECT_EQ(
      out,
      "# battlog 1.2.0: battery readings, one line each; a run cut off by the power may end inside a line\n"
      "# mode F100, interval 60 s, window 600 s, empty at 608, started 2026-12-15T10:00:00Z\n"
      "# learned from no earlier run\n"
      "time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high\n"
      "2026-12-15T10:00:00Z,0.0,F100,745,1,,,,\n"
      "2026-12-15T10:01:00Z,60.0,F100,0,3,,,,\n"
      "2026-12-15T10:02:00Z,120.0,F100,600,3,0.0,,0.0,0.0\n"
      "# stopped after 150.0 s\n");
  ASSERT_EQ(RunCommand({"mkfifo", dir + "/fifo.csv"}), 0);
  EXPECT_EQ(RunCommand({Battlog(), "replay", dir + "/fifo.csv"}), 1) << "refused at once, not hung";
  EXPECT_EQ(RunCommand({Battlog(), "replay", dir + "/none.csv"}), 1);
  EXPECT_EQ(RunCommand({Battlog(), "replay"}), 2);
  RemoveTree(dir);
}

}  // namespace
