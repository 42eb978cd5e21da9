// The sleep between readings: its deadlines, the tick counter's wrap, and a stop that ends it.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "battlog/logger/system.h"

namespace {

TEST(Pacing, DeadlinesStayOnTheGridAndSkipWhatWasMissed) {
  const struct {
    int64_t start;
    int32_t interval;
    int64_t now, deadline;
  } cases[] = {
      {1000, 100, 1000, 1100},
      {1000, 100, 1099, 1100},
      {1000, 100, 1100, 1200},
      {1000, 100, 1350, 1400},  // late by two and a half: the next slot, not the missed ones
      {1000, 60000, 1000 + 86400000LL * 400, 1000 + 86400000LL * 400 + 60000},  // a long run
      {1000, 100, 900, 1100},
  };
  for (const auto &c : cases) EXPECT_EQ(NextDeadline(c.start, c.interval, c.now), c.deadline) << c.now;
}

TEST(Pacing, TheTickCounterCountsOnThroughItsWrap) {
  uint32_t last = 0xFFFFFFF0u;
  int64_t total = 5;
  AccumulateTicks(0xFFFFFFF8u, last, total);
  EXPECT_EQ(total, 13);
  AccumulateTicks(0x10u, last, total);
  EXPECT_EQ(total, 13 + 0x18);
  EXPECT_EQ(last, 0x10u);
}

TEST(Pacing, TheMonotonicClockMovesForwards) {
  int64_t a = MonotonicMs();
  usleep(20000);
  int64_t b = MonotonicMs();
  EXPECT_GE(b - a, 19);
  EXPECT_LT(b - a, 5000);
}

// In a child of its own: the stop flag, once set, stays set for the whole process.
int SleepWithAStopFromOutside(long long &sleptMs) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (!InstallStopSignals()) _exit(3);
    pid_t self = getpid();
    int go[2];
    if (pipe(go) != 0) _exit(5);
    if (fork() == 0) {  // the stop comes from outside, 200 ms after the sleep's start at the earliest
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(1);
      usleep(200000);
      kill(self, SIGTERM);
      _exit(0);
    }
    // The start taken before the go: however late either process runs, the stop comes at least
    // 200 ms into the sleep.
    int64_t start = MonotonicMs();
    if (write(go[1], "g", 1) != 1) _exit(6);
    bool slept = SleepUntil(start + 20000);
    long long ms = MonotonicMs() - start;
    if (write(fds[1], &ms, sizeof ms) != sizeof ms) _exit(4);
    _exit(slept ? 1 : 0);
  }
  close(fds[1]);
  if (read(fds[0], &sleptMs, sizeof sleptMs) != sizeof sleptMs) sleptMs = -1;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Pacing, AStopSignalEndsTheSleepAtOnce) {
  long long slept = 0;
  EXPECT_EQ(SleepWithAStopFromOutside(slept), 0) << "1: slept to the deadline, 128+15: the signal killed it";
  EXPECT_GE(slept, 200);
  EXPECT_LT(slept, 10000);
}

// The handler may run on another thread than the sleeping one (or just before its select starts):
// then no EINTR ends the sleep, only the byte the handler writes to the wake pipe does.
TEST(Pacing, AStopHandledElsewhereWakesTheSleepThroughThePipe) {
  pid_t child = fork();
  if (child == 0) {
    if (!InstallStopSignals()) _exit(3);
    long long sleptMs = -1;  // read after join, which orders it: no atomic (armel has no 8-byte ones)
    std::thread sleeper([&] {
      sigset_t stops;
      sigemptyset(&stops);
      sigaddset(&stops, SIGTERM);
      pthread_sigmask(SIG_BLOCK, &stops, nullptr);  // the handler runs on the main thread
      int64_t start = MonotonicMs();
      SleepUntil(start + 60000);
      sleptMs = MonotonicMs() - start;
    });
    usleep(200000);
    kill(getpid(), SIGTERM);
    sleeper.join();
    _exit(sleptMs < 20000 ? 0 : 1);  // woken, not at the minute's deadline: ten times the margin
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << ": slept on to the deadline";
}

// Started with SIGHUP ignored (nohup, the launcher without setsid), the logger keeps it ignored.
TEST(Pacing, AnIgnoredHangUpStaysIgnored) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    if (!InstallStopSignals()) _exit(3);
    kill(getpid(), SIGHUP);
    _exit(StopRequested() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  child = fork();
  if (child == 0) {  // not ignored: a hang-up is a stop
    signal(SIGHUP, SIG_DFL);
    if (!InstallStopSignals()) _exit(3);
    kill(getpid(), SIGHUP);
    _exit(StopRequested() ? 0 : 1);
  }
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
