// The built monitor on fake device files (tools/with-devices over umockdev): the probe's choice,
// the per-cycle readings through the real open/ioctl/read/close calls, and -debug.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

const char *Ready = "Initialization completed succesfully!";
const char *AdcFound = "\"/dev/mmsp2adc\" found...";
const char *AdcMissing = "\"/dev/mmsp2adc\" Not found...";
const char *BattFound = "\"/dev/batt\" found...";
const char *BattMissing = "\"/dev/batt\" Not found...";

std::string Join(const std::vector<std::string> &values) {
  std::string s;
  for (const std::string &v : values) s += (s.empty() ? "" : ",") + v;
  return s;
}

std::vector<std::string> Times(int n, const std::string &value) { return std::vector<std::string>(n, value); }

class BatteryRun : public testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    if (!HaveProgram("umockdev-run"))
      GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev; scripts/test installs it)";
    dir = MakeRunDir();
  }
  void TearDown() override {
    if (!dir.empty()) RemoveTree(dir);
  }

  // Runs the monitor under with-devices until `line` has been logged `count` times, then ends it
  // with SIGTERM; returns the log lines that follow the layout tables, up to the shutdown.
  std::vector<std::string> Run(const std::vector<std::string> &devices, const std::vector<std::string> &args,
                               const std::string &line, int count) {
    std::vector<std::string> prefix = {SourcePath("tools/with-devices")};
    prefix.insert(prefix.end(), devices.begin(), devices.end());
    prefix.push_back("--");
    ProgramRun run = StartMonitor(dir, args, {}, prefix);
    EXPECT_TRUE(WaitForLineCount(run, line, count, 20000)) << run.log;
    kill(run.pid, SIGTERM);
    EXPECT_EQ(WaitExit(run), 0) << run.log;
    std::vector<std::string> lines = LinesAfter(run.log, "LRPos[2] - x=280 y=211 w=0 h=0");
    std::vector<std::string> out;
    for (const std::string &l : lines) {
      if (l.rfind("Freeing surface", 0) == 0) break;
      out.push_back(l);
    }
    return out;
  }
};

// The head of `lines`: start-up lines and the first cycles.
std::vector<std::string> Head(const std::vector<std::string> &lines, size_t n) {
  return std::vector<std::string>(lines.begin(), lines.begin() + std::min(n, lines.size()));
}

// The probe's choice and the first readings of each mode: once `line` has been logged `count`
// times, the log after the layout tables begins with `head` (is exactly `head`, where `whole`).
TEST_F(BatteryRun, EachModeLogsItsChoiceAndReadings) {
  std::vector<std::string> f100Samples = Times(11, "700");
  f100Samples.push_back("711");
  const struct {
    const char *name;
    std::vector<std::string> devices, args;
    std::string line;
    int count;
    std::vector<std::string> head;
    bool whole;
  } cases[] = {
      {"F100 averages the samples every cycle",
       {"--batt", Join(f100Samples)},
       {},
       "Value from /dev/batt: 700",
       2,
       {AdcMissing, BattFound, "Using F100 mode", Ready, "Value from /dev/batt: 700",
        "Value from /dev/batt: 700"},
       false},
      {"F200 re-reads records above three",
       {"--adc", "7,5,2"},
       {},
       "Value from /dev/mmsp2adc: 2",
       2,
       {AdcFound, "Using F200 mode", Ready, "Value from /dev/mmsp2adc: 2", "Value from /dev/mmsp2adc: 2"},
       false},
      {"an ADC node that cannot be opened counts as absent",
       {"--adc-locked", "--batt", Join(Times(12, "650"))},
       {},
       "Value from /dev/batt: 650",
       1,
       {AdcMissing, BattFound, "Using F100 mode", Ready, "Value from /dev/batt: 650"},
       false},
      {"neither device: simulated from the unseeded generator",
       {},
       {},
       "Random value: 877",
       1,
       {AdcMissing, BattMissing, "Using PC/DEBUG mode", Ready, "Random value: 683", "Random value: 586",
        "Random value: 877"},
       true},
      {"-debug on an F200 simulates from the first cycle",
       {"--adc", "0"},
       {"-debug"},
       "Random value: 586",
       1,
       {AdcFound, "Using F200 mode", "-debug detected", "Forcing PC/DEBUG mode", Ready, "Random value: 683",
        "Random value: 586"},
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = Run(c.devices, c.args, c.line, c.count);
    EXPECT_EQ(c.whole ? lines : Head(lines, c.head.size()), c.head);
  }
}

TEST_F(BatteryRun, FailedReadsLeaveTheMonitorRunning) {
  const struct {
    std::vector<std::string> devices;
    std::string line;
  } cases[] = {
      {{"--adc", "7"}, "Error reading \"/dev/mmsp2adc\""},  // end of file before a state
      {{"--adc", ""}, "Error reading \"/dev/mmsp2adc\""},
      {{"--batt", ""}, "Value from /dev/batt: 0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.devices[0] + " " + c.devices[1]);
    std::vector<std::string> lines = Run(c.devices, {}, c.line, 2);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), Times(2, c.line));
  }
}

// inotify sees every open of the file that backs a device, whatever path reached it.
struct OpenWatch {
  int fd = -1;
  explicit OpenWatch(const std::string &path) {
    fd = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(fd, path.c_str(), IN_OPEN);
  }
  ~OpenWatch() { close(fd); }
  bool Opened() {
    char buf[4096];
    return read(fd, buf, sizeof buf) > 0;
  }
};

TEST_F(BatteryRun, BothDevicesPresentChoosesF200AndNeverOpensTheF100Device) {
  std::string batt = dir + "/batt.bin";
  std::string samples;
  for (int i = 0; i < 12; ++i) samples += std::string("\xbc\x02", 2);
  WriteFile(batt, samples);

  OpenWatch both(batt);
  std::vector<std::string> lines =
      Run({"--batt-file", batt, "--adc", "1"}, {}, "Value from /dev/mmsp2adc: 1", 2);
  EXPECT_EQ(Head(lines, 3), (std::vector<std::string>{AdcFound, "Using F200 mode", Ready}));
  for (const std::string &l : lines) EXPECT_EQ(l.find("/dev/batt"), std::string::npos) << l;
  EXPECT_FALSE(both.Opened()) << "/dev/batt was opened";

  // The same watch does see the opens when /dev/batt is the only device.
  OpenWatch alone(batt);
  lines = Run({"--batt-file", batt}, {}, "Value from /dev/batt: 700", 1);
  EXPECT_EQ(Head(lines, 3), (std::vector<std::string>{AdcMissing, BattFound, "Using F100 mode"}));
  EXPECT_TRUE(alone.Opened());
}

TEST_F(BatteryRun, WithDevicesServesTheScriptedBytesAndLeavesTheRealDevAlone) {
  struct stat before[2];
  bool had[2] = {stat("/dev/batt", &before[0]) == 0, stat("/dev/mmsp2adc", &before[1]) == 0};
  std::string out;
  EXPECT_EQ(RunCommand({SourcePath("tools/with-devices"), "--batt", "700,1,65535", "--adc", "7,258", "--",
                        "sh", "-c", "od -An -v -tx1 /dev/batt; od -An -v -tx1 /dev/mmsp2adc"},
                       &out),
            0);
  EXPECT_EQ(out, " bc 02 01 00 ff ff\n 07 00 00 00 02 01 00 00\n");
  struct stat after;
  EXPECT_EQ(stat("/dev/batt", &after) == 0, had[0]);
  EXPECT_EQ(stat("/dev/mmsp2adc", &after) == 0, had[1]);

  for (const char *bad : {"65536", "-1", "7,,2", "7,", "0x10", "1;true"})
    EXPECT_EQ(RunCommand({SourcePath("tools/with-devices"), "--adc", bad, "--", "true"}), 2) << bad;
}

// Ctrl-C in a terminal sends SIGINT to the whole group: the wrapper, umockdev-run and the monitor.
// The wrapper passes it on and ends only after the monitor has ended, with its status and its
// shutdown lines, at whatever moment of a cycle the signal comes.
TEST_F(BatteryRun, InterruptingTheWholeGroupEndsWithTheShutdownLines) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // setsid: the wrapper leads a process group of its own, as a terminal's foreground job does.
    ProgramRun run =
        StartMonitor(dir, {}, {}, {"/usr/bin/setsid", SourcePath("tools/with-devices"), "--adc", "2", "--"});
    ASSERT_TRUE(WaitForLine(run, Ready, 20000)) << run.log;
    usleep(round * 50000);  // each round its own moment, from the first reading to late in a wait
    ASSERT_EQ(kill(-run.pid, SIGINT), 0);
    int status = 0;
    long long end = NowMs() + 20000;
    pid_t done = 0;
    while ((done = waitpid(run.pid, &status, WNOHANG)) == 0 && NowMs() < end) usleep(10000);
    if (done != run.pid) {
      WaitExit(run, 0);  // kills it
      FAIL() << "the wrapper did not end";
    }
    run.pid = -1;
    // By the time the wrapper has ended, the monitor has ended too: its output is complete.
    bool ended = false;
    for (char buf[4096];;) {
      pollfd p = {run.out, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) break;
      ssize_t n = read(run.out, buf, sizeof buf);
      if (n <= 0) {
        ended = n == 0;
        break;
      }
      run.log.append(buf, n);
    }
    close(run.out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(ended) << "the monitor outlived the wrapper";
    ExpectShutdownLines(run.log);
    if (HasFailure()) break;
  }
}

}  // namespace
