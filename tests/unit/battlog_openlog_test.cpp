// Opening a log for reading where the descriptor is not what the path was: open is wrapped to put a
// FIFO in the file's place after it was looked at, fstat to fail on demand.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "battlog/format/logread.h"
#include "support/harness.h"

namespace {

// Only the log's own path and descriptor are touched: the test's other opens and fstats go through.
const char *const LogPath = "run.csv";
int LogFd = -1;  // the descriptor last opened on LogPath
bool SwapFifo;   // the FIFO "fifo" renamed over LogPath just before its next open
int FstatFails;  // the errno an fstat of LogFd fails with, 0 for none

}  // namespace

extern "C" {
int __real_open64(const char *path, int flags, ...);
int __wrap_open64(const char *path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (strcmp(path, LogPath) != 0) return __real_open64(path, flags, mode);
  if (SwapFifo && rename("fifo", path) != 0) ADD_FAILURE() << "no FIFO to swap in: " << strerror(errno);
  SwapFifo = false;
  return LogFd = __real_open64(path, flags, mode);
}

int __real_fstat64(int fd, struct stat64 *st);
int __wrap_fstat64(int fd, struct stat64 *st) {
  if (fd != LogFd || FstatFails == 0) return __real_fstat64(fd, st);
  errno = FstatFails;
  return -1;
}
}

namespace {

// The file was regular when looked at, so only the open descriptor tells what is read: a FIFO put
// in its place is refused without waiting for a writer, and a descriptor that cannot be looked at
// is an open that failed, with the system's reason.
TEST(OpenLog, TheOpenedDescriptorDecidesWhatIsRead) {
  InTempDir folder("battlog");
  struct Case {
    const char *name;
    bool swapFifo;
    int fstatError;
    LogProblem problem;
    std::string error;
  } cases[] = {
      {"a FIFO put in the file's place", true, 0, LogNotRegular, "a FIFO"},
      {"an fstat that fails", false, EIO, LogCannotOpen, strerror(EIO)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(LogPath, "# battlog 1.2.0: readings\n");
    if (c.swapFifo) {
      ASSERT_EQ(mkfifo("fifo", 0600), 0);
    }
    SwapFifo = c.swapFifo;
    FstatFails = c.fstatError;
    std::string out;
    // In a child that an alarm ends, so that an open or a read waiting on the FIFO fails the test.
    int status = RunInChild(
        [&] {
          alarm(10);
          LogFile file;
          LogReader reader = {nullptr, nullptr, nullptr, nullptr, nullptr};
          ReadLog(LogPath, file, reader);
          printf("%d %s", file.Problem, file.Error.c_str());
          return 0;
        },
        &out);
    EXPECT_EQ(status, 0) << "ended by signal " << status - 128;
    EXPECT_EQ(out, std::to_string(c.problem) + " " + c.error);
    unlink(LogPath);
  }
}

}  // namespace
