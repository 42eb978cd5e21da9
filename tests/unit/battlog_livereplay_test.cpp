// A live run and its replay agree line for line, ranges and choice lines included, at the default
// interval of a minute: the logger's own session driven in-process over the scripted F100 device
// with a generated discharge (an hour on the mains, failed reads, glitches), learning from logs
// that the logger wrote the same way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battlog-traces.h"
#include "battlog/estimate/learn.h"
#include "battlog/logger/logfile.h"
#include "battlog/logger/replay.h"
#include "battlog/logger/session.h"
#include "state/modes.h"
#include "unit/battery_fake_devices.h"

namespace {

using traces::Cells;
using traces::TraceShape;

std::string ReadAll(const std::string &path) {
  std::string text;
  FILE *f = fopen(path.c_str(), "r");
  if (f == nullptr) return text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  fclose(f);
  return text;
}

// Standard output goes to path (or nowhere) until the object is gone.
struct Stdout {
  int saved;
  explicit Stdout(const std::string &path) {
    fflush(stdout);
    saved = dup(1);
    int fd = open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
  }
  ~Stdout() {
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

// The logger's session over the trace's readings, a minute apart, learning from the files named;
// the run ends as the power ends it, without a stop line.
void LiveRun(const std::string &path, const traces::Trace &t, const std::vector<std::string> &learnFrom) {
  std::vector<LearnedRun> learned;
  for (const std::string &file : learnFrom) {
    std::vector<LearnCandidate> found;
    std::string why;
    ASSERT_TRUE(LearnFromLog(file, ModeF100, traces::EmptyReading, found, why)) << file << ": " << why;
    for (const LearnCandidate &c : found) learned.push_back(c.Run);
  }
  int fd = CreateLog(path.c_str());
  ASSERT_GE(fd, 0) << path;
  LoggerOptions options = {false, 60000, 600000, traces::EmptyReading, path.c_str(), CellsNiMH, 1, 0};
  LogSession run;
  ASSERT_TRUE(StartLogSession(run, fd, ModeF100, options, learned));
  Stdout quiet("");
  ResetFake();
  for (size_t i = 0; i < t.Ms.size(); ++i) {
    Fake.calls.clear();
    FakeDevice &batt = Fake.devices["/dev/batt"];
    batt.opens = t.Readings[i] != 0;
    batt.reads = Repeat(Sample(t.Readings[i]), 12);
    batt.next = 0;
    ASSERT_EQ(LogReading(run, t.Ms[i], 1797328800 + t.Ms[i] / 1000), 0);
  }
  EndLogSession(run);
  close(fd);
}

TEST(BattlogLiveAndReplay, AgreeLineForLineAtAMinuteApart) {
  char folder[] = "/tmp/battlog-livereplay-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string dir = folder;
  std::vector<std::string> learned = {dir + "/nimh-1.csv", dir + "/nimh-2.csv", dir + "/alkaline.csv"};
  TraceShape s;
  s.seed = 21;
  LiveRun(learned[0], traces::MakeTrace(s), {});
  s.seed = 22;
  s.scale = 1.1;
  LiveRun(learned[1], traces::MakeTrace(s), {});
  s.cells = Cells::Alkaline;
  LiveRun(learned[2], traces::MakeTrace(s), {});

  s = TraceShape();
  s.seed = 23;
  s.scale = 0.9;
  s.mainsFrom = 0.4;
  s.failShare = 0.02;
  s.glitchShare = 0.02;
  std::string live = dir + "/live.csv";
  LiveRun(live, traces::MakeTrace(s), learned);
  std::string logged = ReadAll(live);
  EXPECT_NE(logged.find("\n# learned from nimh-1.csv ("), std::string::npos) << logged.substr(0, 400);
  EXPECT_NE(logged.find(",mains,,\n"), std::string::npos) << "lines on the mains";
  EXPECT_NE(logged.find(" on: mains; the readings rose above what the cells give\n"), std::string::npos);
  EXPECT_NE(logged.find("; the fall resumed\n"), std::string::npos);
  EXPECT_NE(logged.find(",profile,"), std::string::npos);

  CommandLine line;
  line.Command = CommandReplay;
  line.Help = false;
  line.Logger = LoggerOptions{false, 60000, 600000, traces::EmptyReading, nullptr, CellsNiMH, 1, 0};
  line.Files = {live.c_str()};
  line.Chart = nullptr;
  line.Learn = LearnNamed;
  for (const std::string &file : learned) line.LearnFiles.push_back(file.c_str());
  std::string replayed = dir + "/replayed.csv";
  int status;
  {
    Stdout into(replayed);
    status = RunReplay(line);
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadAll(replayed), logged);
  for (const char *name : {"nimh-1.csv", "nimh-2.csv", "alkaline.csv", "live.csv", "replayed.csv"})
    unlink((dir + "/" + name).c_str());
  rmdir(folder);
}

}  // namespace
