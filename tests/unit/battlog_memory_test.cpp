// 100,000 readings driven in-process, as the logger takes them, over the scripted F100 device and
// a log on tmpfs: after a warm-up, resident memory and open descriptors stay as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "battlog/logger/logfile.h"
#include "battlog/logger/session.h"
#include "state/modes.h"
#include "support/descriptors.h"
#include "support/harness.h"
#include "unit/battery_fake_devices.h"

extern "C" {
// Freed memory goes back at once under AddressSanitizer, so what is measured is what is kept.
const char *__asan_default_options() { return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0"; }
}

namespace {

// A discharge that falls one reading a minute and starts again when it reaches 600, with
// a failed open every 1000th reading: every path of a reading runs, the estimate's window full.
void ScriptReading(int i) {
  Fake.calls.clear();  // keeps its storage: the log of calls does not grow
  FakeDevice &batt = Fake.devices["/dev/batt"];
  batt.opens = i % 1000 != 999;
  batt.reads = Repeat(Sample((uint16_t)(900 - i % 300)), 12);
  batt.next = 0;
}

// Removes the log however the test ends.
struct RemovedAtEnd {
  std::string path;
  ~RemovedAtEnd() { unlink(path.c_str()); }
};

TEST(LoggerMemory, FlatOver100000Readings) {
  const int Readings = 100000;
  const int WarmUp = 2000;
  // tmpfs: the fsync after each line costs nothing there.
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  RemovedAtEnd log = {dir + "/battlog-memory-" + std::to_string(getpid()) + ".csv"};
  int fd = CreateLog(log.path.c_str());
  ASSERT_GE(fd, 0) << log.path;
  ResetFake();
  LoggerOptions options = {false, 60000, 600000, 608, log.path.c_str(), CellsNiMH, 1, 0};
  LogSession run;
  bool started = StartLogSession(run, fd, ModeF100, options, {});
  if (!started) close(fd);
  ASSERT_TRUE(started);

  // A line per reading on standard output too: /dev/null for the run, and no check until it is back.
  StdoutSilenced quiet;
  long residentAfterWarmUp = 0;
  int descriptorsAfterWarmUp = 0;
  int failures = 0;
  for (int i = 0; i < Readings && failures == 0; ++i) {
    ScriptReading(i);
    failures += LogReading(run, (int64_t)i * 60000, 1797328800 + (time_t)i * 60) != 0;
    if (i + 1 == WarmUp) {
      residentAfterWarmUp = ResidentBytes();
      descriptorsAfterWarmUp = OpenDescriptors();
    }
  }
  long resident = ResidentBytes();
  int descriptors = OpenDescriptors();
  int stopFailed = LogStop(run, (int64_t)Readings * 60000);
  EndLogSession(run);
  close(fd);
  quiet.Restore();

  EXPECT_EQ(stopFailed, 0);
  // The log holds every line: the header's four, one per reading, the stop line.
  FILE *file = fopen(log.path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  int lines = 0, withEstimate = 0, missing = 0, choices = 0;
  char line[256];
  while (fgets(line, sizeof line, file)) {
    ++lines;
    std::string l = line;
    if (l.rfind("# from ", 0) == 0)  // each start again at 900 reads as a charge: said, not a reading
      ++choices;
    else if (l.find(",F100,0,3,,,,\n") != std::string::npos)
      ++missing;
    else if (l[0] == '2' && l.find(",rate,") != std::string::npos)
      ++withEstimate;
  }
  fclose(file);

  EXPECT_EQ(failures, 0);
  EXPECT_EQ(lines - choices, 4 + Readings + 1);
  EXPECT_EQ(missing, Readings / 1000);
  EXPECT_GT(withEstimate, Readings / 3);  // the falls the script plays: a figure on about half the lines
  EXPECT_TRUE(Fake.open.empty()) << "a device was left open";
  EXPECT_EQ(Fake.strayCalls, 0);
  EXPECT_GT(residentAfterWarmUp, 0);
  EXPECT_LT(resident - residentAfterWarmUp, 128 * 1024)
      << "resident memory grew from " << residentAfterWarmUp << " to " << resident << " bytes";
  EXPECT_EQ(descriptors, descriptorsAfterWarmUp);
  printf("resident after warm-up %ld bytes, after %d readings %ld; descriptors %d, then %d\n",
         residentAfterWarmUp, Readings, resident, descriptorsAfterWarmUp, descriptors);
}

}  // namespace
