// Learning from the logs on the card: every complete run of a file is a candidate, a file of
// several runs names each, and a run found twice in a folder counts once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlog/estimate/learn.h"
#include "battlog/format/logformat.h"
#include "state/modes.h"
#include "battlog_logs.h"

namespace {

// A F100 run started so many hours after 10:00, falling a count a minute from 800 for `minutes`.
std::string LogOf(double startHour, int minutes, const std::string &mode = "F100", double stop = -1) {
  std::string log = LogHeader110(mode, "60", 608, "no earlier run", startHour * 3600);
  for (int m = 0; m < minutes; ++m) log += ReadingLine110(m * 60.0, mode, 800 - m);
  if (stop >= 0) log += "# stopped after " + std::to_string(int(stop)) + ".0 s\n";
  return log;
}

std::vector<std::string> Names(const std::vector<LearnedRun> &runs) {
  std::vector<std::string> names;
  for (const LearnedRun &r : runs) names.push_back(r.Name);
  return names;
}

TEST(LearnFromFiles, EveryCompleteRunOfAFileIsACandidate) {
  TempFolder t;
  std::string cutAtEmpty = LogOf(0, 200);  // reached 608 at 3:12, then the power went
  std::string joined = t.Write("joined.csv", cutAtEmpty + LogOf(4, 210, "F100", 210 * 60) +
                                                 LogOf(8, 200, "F200") + LogOf(12, 100, "F100", 6000));
  std::vector<LearnCandidate> found;
  std::string why;
  ASSERT_TRUE(LearnFromLog(joined, ModeF100, 608, found, why)) << why;
  ASSERT_EQ(found.size(), 2u);  // not the F200 run, nor the one stopped before the empty point
  EXPECT_EQ(found[0].Run.Name, "joined.csv run 1");
  EXPECT_EQ(found[1].Run.Name, "joined.csv run 2");
  EXPECT_EQ(found[1].Started - found[0].Started, 4 * 3600);
  EXPECT_EQ(found[0].Run.DurationMs, 192 * 60000);

  struct Case {
    const char *name;
    std::string bytes;
    const char *why;
  } refused[] = {
      {"f200.csv", LogOf(0, 200, "F200"), "a run of another mode"},
      {"short.csv", LogOf(0, 50), "the run never reached the empty point"},
      {"shorts.csv", LogOf(0, 50) + LogOf(1, 50), "no run reached the empty point"},
  };
  for (const Case &c : refused) {
    found.clear();
    EXPECT_FALSE(LearnFromLog(t.Write(c.name, c.bytes), ModeF100, 608, found, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }

  // A folder holding a run and a file that joins the same run to a later one: the run counts once.
  TempFolder folder;
  folder.Write("a.csv", cutAtEmpty);
  folder.Write("joined.csv", cutAtEmpty + LogOf(4, 210, "F100", 210 * 60));
  std::vector<LearnedRun> runs;
  LearnFromFolder(folder.dir, ModeF100, 608, "", AnyStart, runs);
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"joined.csv run 2", "a.csv"}));
  LearnFromFolder(folder.dir, ModeF100, 608, "", 1797328800 + 2 * 3600, runs);  // runs begun before 12:00
  EXPECT_EQ(Names(runs), (std::vector<std::string>{"a.csv"}));
}

}  // namespace
