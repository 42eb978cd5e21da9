// The toggle's lock on real folders: a stale one broken, one held by a toggle at work kept, and the
// race its second lock guards. mkdir is wrapped so that a test can act just before the second lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "battlog/toggle/togglelock.h"
#include "support/harness.h"

extern "C" int __real_mkdir(const char *path, mode_t mode);

namespace {

std::function<void()> beforeBreak;

}  // namespace

extern "C" int __wrap_mkdir(const char *path, mode_t mode) {
  if (strcmp(path, "battlog.lock.break") == 0 && beforeBreak) {
    std::function<void()> once = beforeBreak;
    beforeBreak = nullptr;
    once();
  }
  return __real_mkdir(path, mode);
}

namespace {

struct ToggleLockTest : ::testing::Test {
  InTempDir temp{"togglelock"};
  std::string folder;
  pid_t toggle = -1;
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    folder = cwd;
  }
  void TearDown() override {
    beforeBreak = nullptr;
    if (toggle > 0) {
      kill(toggle, SIGKILL);
      waitpid(toggle, nullptr, 0);
    }
  }
  // A toggle at work in this folder, as /proc shows one: "battlog toggle", working here (a cat
  // blocked opening the fifo named toggle).
  pid_t StartToggleAtWork() {
    EXPECT_EQ(mkfifo("toggle", 0600), 0);
    pid_t child = fork();
    if (child == 0) {
      execl("/bin/cat", "battlog", "toggle", static_cast<char *>(nullptr));
      _exit(127);
    }
    toggle = child;
    // Its command line is the toggle's once it has run exec.
    const std::string wanted("battlog\0toggle\0", 15);
    std::string cmdline;
    for (int i = 0; i < 2000 && cmdline != wanted; ++i) {
      usleep(10000);
      cmdline = ReadFile("/proc/" + std::to_string(child) + "/cmdline");
    }
    EXPECT_EQ(cmdline, wanted);
    return child;
  }
  static void Hold(long pid) {
    ASSERT_EQ(__real_mkdir("battlog.lock", 0777), 0);
    if (pid != 0) WriteFile("battlog.lock/pid", std::to_string(pid) + "\n");
  }
  static std::string Holder() { return ReadFile("battlog.lock/pid"); }
};

TEST_F(ToggleLockTest, TakenAndReleased) {
  ASSERT_EQ(TakeToggleLock(folder, 0), LockTaken);
  EXPECT_EQ(Holder(), std::to_string(getpid()) + "\n");
  ReleaseToggleLock();
  struct stat st;
  EXPECT_NE(stat("battlog.lock", &st), 0);
}

TEST_F(ToggleLockTest, AStaleLockIsBrokenOneAtWorkKept) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  for (long holder : {static_cast<long>(gone), static_cast<long>(getppid()), 0L}) {
    SCOPED_TRACE(holder);
    Hold(holder);
    ASSERT_EQ(TakeToggleLock(folder, 0), LockTaken);
    EXPECT_EQ(Holder(), std::to_string(getpid()) + "\n");
    ReleaseToggleLock();
  }
  pid_t atWork = StartToggleAtWork();
  Hold(atWork);
  EXPECT_EQ(TakeToggleLock(folder, 0), LockBusy);
  EXPECT_EQ(Holder(), std::to_string(atWork) + "\n");
  // The pid file's logger shares the toggle's command line: it is no toggle at work.
  EXPECT_EQ(TakeToggleLock(folder, atWork), LockTaken);
  ReleaseToggleLock();
}

// Between reading a stale holder and taking the second lock, another toggle broke the lock and
// took it afresh: its lock must stay its own.
TEST_F(ToggleLockTest, ALockTakenAfreshWhileAStaleOneIsBrokenIsLeftToItsHolder) {
  pid_t atWork = StartToggleAtWork();
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  Hold(gone);
  beforeBreak = [atWork] { WriteFile("battlog.lock/pid", std::to_string(atWork) + "\n"); };
  EXPECT_EQ(TakeToggleLock(folder, 0), LockBusy);
  EXPECT_EQ(Holder(), std::to_string(atWork) + "\n");
  struct stat st;
  EXPECT_NE(stat("battlog.lock.break", &st), 0) << "the second lock released";
}

}  // namespace
