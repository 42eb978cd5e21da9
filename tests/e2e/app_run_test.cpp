// The real program from start to shutdown: its log, its exit status, headless and in a real window.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <cstring>

#include "support/descriptors.h"
#include "support/harness.h"
#include "support/xserver.h"

namespace {

const char *Ready = "Initialization completed succesfully!";

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeRunDir(); }
  void TearDown() override { RemoveTree(dir); }
  std::string dir;
};

TEST_F(AppRun, HeadlessRunLogsStartUpReadingsAndShutdown) {
  ProgramRun run = StartMonitor(dir);
  // Stopped and reaped before any verdict: a log that never shows the line (a block-buffered
  // stdout) fails here at once rather than leave the monitor running until ctest's timeout.
  bool third = WaitForLineCount(run, "Random value: 877", 1, 15000);
  kill(run.pid, SIGTERM);
  int status = WaitExit(run);
  ASSERT_TRUE(third) << run.log;
  EXPECT_EQ(status, 0);

  std::vector<std::string> expected = {
      "Unable to open joystick: There are 0 joysticks available",
      "BattLvs[0] - x=0 y=0 w=64 h=25",
      "BattLvs[1] - x=0 y=25 w=64 h=25",
      "BattLvs[2] - x=0 y=50 w=64 h=25",
      "BattLvs[3] - x=0 y=75 w=64 h=25",
      "BattPos[0] - x=128 y=96 w=0 h=0",
      "LRParts[0] - x=0 y=0 w=40 h=29",
      "LRParts[1] - x=40 y=0 w=40 h=29",
      "LRParts[2] - x=0 y=29 w=40 h=29",
      "LRPos[0] - x=0 y=0 w=0 h=0",
      "LRPos[1] - x=280 y=0 w=0 h=0",
      "LRPos[2] - x=280 y=211 w=0 h=0",
      "\"/dev/mmsp2adc\" Not found...",
      "\"/dev/batt\" Not found...",
      "Using PC/DEBUG mode",
      Ready,
      "Random value: 683",
      "Random value: 586",
      "Random value: 877",
  };
  std::vector<std::string> lines = Lines(run.log);
  ASSERT_GE(lines.size(), expected.size() + 4);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
  ExpectShutdownLines(run.log);
}

TEST_F(AppRun, SignalsEndTheRunWithTheNormalShutdown) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    ProgramRun run = StartMonitor(dir);
    bool ready = WaitForLine(run, Ready, 15000);
    kill(run.pid, sig);
    int status = WaitExit(run);
    ASSERT_TRUE(ready) << run.log;
    EXPECT_EQ(status, 0);
    ExpectShutdownLines(run.log);
  }
}

TEST_F(AppRun, FailedStartUpExitsWithOneAndNoShutdownLines) {
  struct Case {
    const char *missing;
    std::vector<std::string> env;
    std::string last;
  } cases[] = {
      {nullptr, {"SDL_VIDEODRIVER=no-such-driver"}, "Error during initialization: Error 1"},
      {"body.png", {}, "Error during initialization: Error 3"},
      {"battery.png", {}, "Error during initialization: Error 4"},
      {"frame.png", {}, "Error during initialization: Error 5"},
      {"libmono.ttf", {}, "Error during initialization: Error 7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.last);
    std::string here = MakeRunDir();
    if (c.missing) unlink((here + "/" + c.missing).c_str());
    ProgramRun run;
    EXPECT_EQ(RunToExit(run, here, {}, c.env), 1);
    std::vector<std::string> lines = Lines(run.log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last);
    EXPECT_EQ(run.log.find("Freeing surface"), std::string::npos);
    EXPECT_EQ(run.log.find(Ready), std::string::npos);
    RemoveTree(here);
  }
}

TEST_F(AppRun, RealWindowUnderXvfb) {
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are needed for a real window (scripts/test installs them)";
  XServer x = StartXvfb();
  ASSERT_GT(x.display, -1) << "Xvfb did not start";
  ProgramRun run;
  EXPECT_NE(StartMonitorInWindow(run, x, dir), 0u) << "the monitor's window is on the X server";
  EXPECT_TRUE(WaitForLine(run, Ready, 15000)) << run.log;
  EXPECT_TRUE(WaitForLine(run, "Random value: 586", 15000)) << run.log;
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run), 0);
  ExpectShutdownLines(run.log);
  StopXvfb(x);
}

// Started with standard descriptors closed, the monitor still runs in its window and ends on SIGTERM:
// each closed one holds /dev/null, so no file it opens, the X connection least of all, takes the
// place of its log or its input.
TEST_F(AppRun, ClosedStandardDescriptorsUnderXvfb) {
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are needed for a real window (scripts/test installs them)";
  XServer x = StartXvfb();
  ASSERT_GT(x.display, -1) << "Xvfb did not start";
  struct Case {
    const char *redirect;
    std::vector<int> closed;
  } cases[] = {{">&-", {1}}, {"2>&-", {2}}, {"<&- >&- 2>&-", {0, 1, 2}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.redirect);
    ProgramRun run;
    unsigned long window = StartMonitorInWindow(run, x, dir, {}, {},
                                                {"/bin/sh", "-c", std::string("exec \"$0\" ") + c.redirect});
    ASSERT_NE(window, 0u) << "the monitor's window is on the X server";
    usleep(1500000);  // a few cycles, each with its log lines
    for (int fd : c.closed) EXPECT_EQ(DescriptorTarget(run.pid, fd), "/dev/null") << "descriptor " << fd;
    kill(run.pid, SIGTERM);
    EXPECT_EQ(WaitExit(run), 0) << "ended on SIGTERM with its normal status";
    if (c.closed.size() > 1 || c.closed[0] == 1) {
      EXPECT_EQ(run.log, "") << "nothing reaches the closed standard output";
    }
  }
  StopXvfb(x);
}

}  // namespace
