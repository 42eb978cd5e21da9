// The log file on real files: never an existing one, whole lines, and a failed write that says so.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "battlog/logger/logfile.h"
#include "support/harness.h"

namespace {

struct LogFolder : ::testing::Test {
  InTempDir folder{"battlog"};
};

TEST_F(LogFolder, AnExistingFileIsRefusedAndKept) {
  WriteFile("run.csv", "an earlier run\n");
  errno = 0;
  EXPECT_EQ(CreateLog("run.csv"), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadFile("run.csv"), "an earlier run\n");
  // A link is refused too, even one to nowhere: the logger never writes through it.
  ASSERT_EQ(symlink("/tmp/battlog-unit-nowhere/x", "link.csv"), 0);
  EXPECT_EQ(CreateLog("link.csv"), -1);
  EXPECT_EQ(errno, EEXIST);
}

// Numbers are never used again: logs copied from the card into one folder keep apart.
TEST_F(LogFolder, NumberedAfterTheHighestFrom001) {
  char name[64];
  int fd = CreateNumberedLog(name, sizeof name);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_STREQ(name, "battlog-001.csv");
  WriteFile("battlog-002.csv", "kept\n");
  WriteFile("battlog-004.csv", "kept\n");
  fd = CreateNumberedLog(name, sizeof name);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_STREQ(name, "battlog-005.csv");
  WriteFile("battlog-0099.csv", "kept\n");  // more digits than needed: still its number
  WriteFile("battlog-7.csv", "other\n");    // fewer than three: not one of ours
  WriteFile("battlog-200.txt", "other\n");
  fd = CreateNumberedLog(name, sizeof name);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_STREQ(name, "battlog-100.csv");
  EXPECT_EQ(ReadFile("battlog-002.csv"), "kept\n");
  EXPECT_EQ(ReadFile("battlog-004.csv"), "kept\n");
  struct stat st;
  EXPECT_NE(stat("battlog-003.csv", &st), 0);
}

// A log whose long name a power cut lost (vfat's short name) took a number: it is not used again.
TEST_F(LogFolder, ALogThatLostItsNameKeepsItsNumber) {
  WriteFile("battlog-005.csv", "kept\n");
  WriteFile("BATTLO~6.CSV", "was battlog-006.csv\n");
  WriteFile("BA3F1C~1.CSV", "was battlog-007.csv\n");
  WriteFile("BATTLO~1.TXT", "other\n");
  char name[64];
  int fd = CreateNumberedLog(name, sizeof name);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_STREQ(name, "battlog-008.csv");
}

TEST_F(LogFolder, LinesAppendWholeAfterWhatIsThere) {
  int fd = CreateLog("run.csv");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(AppendLine(fd, "first\n", 6), 0);
  // Another writer's bytes (there should be none) are never written over: the descriptor appends.
  int other = open("run.csv", O_WRONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(write(other, "X", 1), 1);
  close(other);
  EXPECT_EQ(AppendLine(fd, "second\n", 7), 0);
  close(fd);
  EXPECT_EQ(ReadFile("run.csv"), "Xirst\nsecond\n");
}

TEST_F(LogFolder, AFailedWriteGivesItsCause) {
  int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(AppendLine(full, "a line\n", 7), ENOSPC);
  close(full);
  int readOnly = open(".", O_RDONLY);
  ASSERT_GE(readOnly, 0);
  EXPECT_NE(AppendLine(readOnly, "a line\n", 7), 0);
  close(readOnly);
  // Nothing to sync on a pipe or /dev/null: the line is out, and that is success.
  int null = open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  EXPECT_EQ(AppendLine(null, "a line\n", 7), 0);
  close(null);
}

}  // namespace
