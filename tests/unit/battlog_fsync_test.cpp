// The log's syncs, counted through a wrapped fsync: the folder once when the log is made (its long
// name would not outlive a power cut otherwise), then the log once for each line, and a sync that
// fails is a line that failed.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "battlog/logger/logfile.h"
#include "support/harness.h"

namespace {

struct SyncCall {
  ino_t Inode;
  bool Folder;
};
std::vector<SyncCall> Calls;
std::vector<int> Failures;  // errno values the next calls fail with, first first

}  // namespace

extern "C" {
int __real_fsync(int fd);
int __wrap_fsync(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0) Calls.push_back({st.st_ino, S_ISDIR(st.st_mode)});
  if (!Failures.empty()) {
    errno = Failures.front();
    Failures.erase(Failures.begin());
    return -1;
  }
  return __real_fsync(fd);
}
}

namespace {

ino_t InodeOf(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct BattlogFsync : ::testing::Test {
  InTempDir folder{"battlog"};
  void SetUp() override {
    ASSERT_EQ(mkdir((folder.dir + "/sub").c_str(), 0777), 0);
    Calls.clear();
    Failures.clear();
  }
};

TEST_F(BattlogFsync, MakingALogSyncsTheFolderItIsIn) {
  struct Case {
    std::string path, folder;
  };
  const Case cases[] = {
      {"run.csv", "."}, {"sub/run.csv", "sub"}, {folder.dir + "/sub/abs.csv", "sub"}, {"./b.csv", "."}};
  for (const Case &c : cases) {
    Calls.clear();
    int fd = CreateLog(c.path.c_str());
    ASSERT_GE(fd, 0) << c.path;
    close(fd);
    ASSERT_EQ(Calls.size(), 1u) << c.path;
    EXPECT_TRUE(Calls[0].Folder) << c.path;
    EXPECT_EQ(Calls[0].Inode, InodeOf(c.folder)) << c.path;
  }
  Calls.clear();
  char name[64];
  int fd = CreateNumberedLog(name, sizeof name);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_TRUE(Calls[0].Folder);
  EXPECT_EQ(Calls[0].Inode, InodeOf("."));
  // A log refused (it exists) syncs nothing.
  Calls.clear();
  EXPECT_EQ(CreateLog("run.csv"), -1);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(BattlogFsync, EachLineIsSyncedOnTheLog) {
  int fd = CreateLog("run.csv");
  ASSERT_GE(fd, 0);
  Calls.clear();
  std::string expected;
  for (int i = 0; i < 15; ++i) {
    std::string line = "line " + std::to_string(i) + "\n";
    ASSERT_EQ(AppendLine(fd, line.data(), line.size()), 0);
    expected += line;
  }
  close(fd);
  ASSERT_EQ(Calls.size(), 15u);
  for (const SyncCall &call : Calls) {
    EXPECT_FALSE(call.Folder);
    EXPECT_EQ(call.Inode, InodeOf("run.csv"));
  }
  EXPECT_EQ(ReadFile("run.csv"), expected);
}

// An interrupted sync is tried again; a sync that fails leaves the file at the line before.
TEST_F(BattlogFsync, ASyncThatFailsIsALineThatFailed) {
  struct Case {
    std::vector<int> failures;
    int result;
    size_t calls;
    std::string file;
  };
  const Case cases[] = {
      {{EINTR}, 0, 2, "first\nsecond\n"},
      {{EINTR, EINTR, EIO}, EIO, 3, "first\n"},
      {{EIO}, EIO, 1, "first\n"},
      {{ENOSPC}, ENOSPC, 1, "first\n"},
  };
  for (const Case &c : cases) {
    unlink("run.csv");
    int fd = CreateLog("run.csv");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(AppendLine(fd, "first\n", 6), 0);
    Calls.clear();
    Failures = c.failures;
    EXPECT_EQ(AppendLine(fd, "second\n", 7), c.result) << c.failures.size();
    EXPECT_EQ(Calls.size(), c.calls) << c.failures.size();
    close(fd);
    EXPECT_EQ(ReadFile("run.csv"), c.file) << c.failures.size();
  }
}

}  // namespace
