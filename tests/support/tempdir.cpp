// InTempDir for both test builds, the PC's and the console's: getcwd and chdir, which the console's
// system layer has too (its harness supplies MakeTempDir and RemoveTree of its own).
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include "support/harness.h"

namespace {

// A fatal failure, so that a test whose fixture could not enter its folder does not run where it is.
void ChangeDir(const std::string &dir) { ASSERT_EQ(chdir(dir.c_str()), 0) << dir << ": " << strerror(errno); }

}  // namespace

InTempDir::InTempDir(const std::string &what) : dir(MakeTempDir(what)) {
  char here[4096];
  if (getcwd(here, sizeof here) != nullptr)
    previous = here;
  else
    ADD_FAILURE() << "no working directory: " << strerror(errno);
  ChangeDir(dir);
}

InTempDir::~InTempDir() {
  // Leaving first: the folder cannot go while it is the working directory.
  if (!previous.empty()) ChangeDir(previous);
  RemoveTree(dir);
}
