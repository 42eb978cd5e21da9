// The logs learning opens, as the kernel records them (inotify: the PC's only, the console's
// newlib has none): once the newest logs have given enough runs, older ones are not opened.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "battlog/estimate/learn.h"
#include "battlog_logs.h"
#include "state/modes.h"

namespace {

// A F100 run started so many hours after 10:00, falling a count a minute from 800 to the empty point.
std::string RunOf(double startHour) {
  std::string log = LogHeader110("F100", "60", 608, "no earlier run", startHour * 3600);
  for (int m = 0; m < 200; ++m) log += ReadingLine110(m * 60.0, "F100", 800 - m);
  return log;
}

// The logs of folder that learning opens while it runs.
std::set<std::string> LogsOpened(const std::string &folder, const std::string &log, unsigned long index,
                                 std::vector<LearnedRun> &runs) {
  int watch = inotify_init1(IN_NONBLOCK);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, folder.c_str(), IN_OPEN), 0);
  LearnFromFolder(folder, ModeF100, 608, LearnLimit{log, index, AnyStart, nullptr}, runs);
  std::set<std::string> opened;
  alignas(struct inotify_event) char buffer[65536];
  for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;)
    for (char *p = buffer; p < buffer + got;) {
      const struct inotify_event *event = reinterpret_cast<const struct inotify_event *>(p);
      if (event->len > 0) opened.insert(event->name);
      p += sizeof(struct inotify_event) + event->len;
    }
  close(watch);
  return opened;
}

// Once the newest logs have given enough runs, older logs cannot change the choice: they are not
// opened, so that a folder of many logs costs what one of twenty does.
TEST(BattlogLearn, LearningStopsOnceItHasEnoughRuns) {
  TempFolder t;
  for (int n = 1; n <= 41; ++n) {
    char name[32];
    snprintf(name, sizeof name, "battlog-%03d.csv", n);
    t.Write(name, RunOf(n * 4));
  }
  std::vector<LearnedRun> runs;
  std::set<std::string> opened = LogsOpened(t.dir, t.Path("battlog-042.csv"), 0, runs);
  EXPECT_EQ(runs.size(), LearnCandidatesMax);
  EXPECT_EQ(opened.size(), LearnCandidatesMax);
  EXPECT_EQ(opened.count("battlog-021.csv"), 0u);
  EXPECT_EQ(opened.count("battlog-022.csv"), 1u);
  // A replay of a log opens the log itself besides.
  opened = LogsOpened(t.dir, t.Path("battlog-041.csv"), 1, runs);
  EXPECT_EQ(opened.size(), LearnCandidatesMax + 1);
}

}  // namespace
