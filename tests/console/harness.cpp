// The few helpers of tests/support/harness.h that battlog's unit tests use, for the console's build:
// files and temporary folders through the console's system layer, which they exercise too.
#include "support/harness.h"

#include <dirent.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream f(path.c_str(), std::ios::binary);
  f << bytes;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// newlib's mkdtemp makes no folder: mkdir decides, as mkdtemp does.
std::string MakeTempDir(const std::string &what) {
  static unsigned serial = 0;
  const char *tmp = getenv("TMPDIR");
  std::string base = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/battmon-" + what + "-";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string path = base + std::to_string(getpid()) + "-" + std::to_string(serial++);
    if (mkdir(path.c_str(), 0700) == 0) return path;
    if (errno != EEXIST) break;
  }
  ADD_FAILURE() << "no temporary folder: " << strerror(errno);
  return base;
}

namespace {
void RemoveAll(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR *dir = opendir(path.c_str())) {
      while (struct dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") RemoveAll(path + "/" + name);
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}
}  // namespace

void RemoveTree(const std::string &dir) {
  if (dir.find("/battmon-") == std::string::npos) return;
  RemoveAll(dir);
}

// No fork in the console's layer: tests that need a child process run on the PC only.
int RunInChild(const std::function<int()> &, std::string *) {
  ADD_FAILURE() << "no child processes in the console's build";
  return -1;
}
