// What the toggle takes for its own logger, from /proc's words on a process: its arguments, its
// program's path, its pid file's text; and a process's end, on real children.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battlog/toggle/processes.h"

namespace {

TEST(TogglePidFile, OnlyAPlainNumberIsAPid) {
  struct Case {
    const char *text;
    long pid;  // 0: refused
  } cases[] = {
      {"1234\n", 1234},   {"1234", 1234}, {"", 0},      {"\n", 0},           {"0\n", 0},
      {"-12\n", 0},       {" 12\n", 0},   {"12 \n", 0}, {"1; touch x\n", 0}, {"1234\n5678\n", 0},
      {"99999999999", 0},
  };
  for (const Case &c : cases) {
    long pid = -1;
    EXPECT_EQ(ParsePid(c.text, pid), c.pid != 0) << '"' << c.text << '"';
    if (c.pid != 0) {
      EXPECT_EQ(pid, c.pid) << c.text;
    }
  }
}

// /proc/PID/cmdline's bytes for these arguments: each ends with NUL.
std::string CmdlineOf(std::initializer_list<const char *> args) {
  std::string bytes;
  for (const char *arg : args) bytes += std::string(arg) + '\0';
  return bytes;
}

TEST(ToggleProcesses, TheToggleLoggersCommandLineAndNoOther) {
  struct Case {
    std::string cmdline;
    bool logger, toggle;
  } cases[] = {
      {CmdlineOf({"./battlog", "toggle"}), true, true},
      {CmdlineOf({"/mnt/sd/battmon/battlog", "toggle"}), true, true},
      {CmdlineOf({"./battlog"}), true, false},  // the launcher's before the toggle
      {CmdlineOf({"./battlog", "--interval", "5"}), false, false},
      {CmdlineOf({"./battlog", "-debug"}), false, false},
      {CmdlineOf({"./battlog", "toggle", "extra"}), false, false},
      {CmdlineOf({"./battlog", "status"}), false, false},
      {CmdlineOf({"./battlogger", "toggle"}), false, false},
      {CmdlineOf({"sh", "./battlog"}), false, false},
      {"", false, false},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = ArgumentsOf(c.cmdline);
    EXPECT_EQ(IsLoggerCommand(args), c.logger) << c.cmdline;
    EXPECT_EQ(IsToggleCommand(args), c.toggle) << c.cmdline;
  }
  EXPECT_EQ(ArgumentsOf(CmdlineOf({"a", "", "b"})), (std::vector<std::string>{"a", "", "b"}));
}

TEST(ToggleProcesses, ThisFoldersProgramEvenReplaced) {
  EXPECT_TRUE(IsProgramOf("/sd/b/battlog", "/sd/b"));
  EXPECT_TRUE(IsProgramOf("/sd/b/battlog (deleted)", "/sd/b"));
  for (const char *other : {"/sd/b/battlog.new", "/sd/b/sub/battlog", "/sd/battlog", "/sd/bb/battlog",
                            "/sd/b/battlogx", "/usr/bin/qemu-arm", ""})
    EXPECT_FALSE(IsProgramOf(other, "/sd/b")) << other;
}

TEST(ToggleProcesses, AZombieHasEnded) {
  EXPECT_FALSE(HasEnded(getpid()));
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Not reaped: a zombie until waited for. Its end shows in /proc within a moment.
  bool ended = false;
  for (int i = 0; i < 2000 && !ended; ++i) {
    ended = HasEnded(child);
    if (!ended) usleep(10000);
  }
  EXPECT_TRUE(ended);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_TRUE(HasEnded(child)) << "no /proc entry at all";
  EXPECT_FALSE(IsLoggerOf(getpid(), "/nowhere"));
}

}  // namespace
