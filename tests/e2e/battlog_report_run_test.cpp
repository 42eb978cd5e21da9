// The built `battlog report` on a few logs: its output, its messages, its exit status and its chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"
#include "unit/battlog_logs.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs `battlog report args...` in dir, standard output and standard error apart; with outputFile,
// standard output goes to that file instead.
Result Report(const std::string &dir, const std::vector<std::string> &args,
              const std::string &outputFile = "") {
  std::vector<std::string> argv = {"report"};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun run;
  Result r;
  r.status = RunProgramToExit(run, BattlogPath(), dir, argv, ErrorOutput::Apart, outputFile);
  r.out = run.log;
  r.err = run.errors;
  return r;
}

class ReportEndToEnd : public testing::Test {
 protected:
  TempFolder t;
  void SetUp() override {
    std::vector<Reading> fresh = FallingF100(300, 880, 45);
    fresh[120].reading = 0;
    t.Write("fresh.csv", RunLog("F100", fresh) + "2026-12-15T15:00:00Z,18000.0,F100,7");
    t.Write("old.csv", RunLog("F100", FallingF100(150, 860, 100), 150 * 60 + 4.5));
    t.Write("f200.csv", RunLog("F200", F200Steps(40, 70, 60, 15)));
  }
};

TEST_F(ReportEndToEnd, ReportsEachRunAndDrawsTheChart) {
  Result r = Report(t.dir, {"fresh.csv", "old.csv", "f200.csv", "--chart", "runs.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char *expected : {
           "fresh.csv\n  mode      F100, one reading every 60 s\n  started   2026-12-15T10:00:00Z\n"
           "  duration  4:59 to the last complete line\n  readings  300, 1 failed\n",
           "  ended     no stop line: the power went or it was killed after 4:59\n"
           "  skipped   1 line: line 304, cut off at the end of the file (as when the power "
           "goes)\n\nold.csv\n",
           "  ended     stopped after 2:30\n  skipped   nothing\n\nf200.csv\n  mode      F200,",
           "  levels    0 full 0:40, 1 high 1:10, 2 low 1:00, 3 empty 0:14\n",
           "\nchart: runs.png\n",
       })
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\nin:\n" << r.out;
  std::string png = ReadFile(t.Path("runs.png"));
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(ReportEndToEnd, BadFilesAreNamedAndTheOthersStillReported) {
  t.Write("empty.csv", "");
  t.Write("junk.csv", std::string("\x7f"
                                  "ELF\x02\x01\x01\0\0\0junk\n",
                                  15));
  Result r = Report(t.dir, {"missing.csv", "empty.csv", "old.csv", "junk.csv", "--chart", "runs.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "battlog: missing.csv: cannot open: No such file or directory\n"
            "battlog: empty.csv: empty: no header and no readings\n"
            "battlog: junk.csv: not a battlog log: its first line is not \"# battlog ...\"\n");
  EXPECT_NE(r.out.find("missing.csv\n  not reported (see the message above)\n\nempty.csv\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("old.csv\n  mode      F100"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("chart: runs.png\n"), std::string::npos) << r.out;
}

TEST_F(ReportEndToEnd, UsageErrorsChangeNothing) {
  std::string log = ReadFile(t.Path("old.csv"));
  const std::string usage = "usage: battlog report FILE... [--chart FILE.png]\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "battlog: no log to report on\n" + usage},
      {{"old.csv", "--chart"}, "battlog: --chart needs a file name\n" + usage},
      {{"old.csv", "--chart", "a.png", "--chart", "b.png"}, "battlog: --chart given twice\n" + usage},
      {{"old.csv", "--colour"}, "battlog: unknown option '--colour'\n" + usage},
      {{"old.csv", "f200.csv", "--chart", "./old.csv"},
       "battlog: the chart ./old.csv would overwrite the log old.csv\n"},
  };
  for (const Case &c : cases) {
    Result r = Report(t.dir, c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFile(t.Path("old.csv")), log);

  Result help = Report(t.dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, usage);
}

TEST_F(ReportEndToEnd, AChartThatCannotBeWrittenIsAnError) {
  Result r = Report(t.dir, {"old.csv", "--chart", "no/such/folder/runs.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "battlog: cannot write the chart no/such/folder/runs.png: No such file or directory\n");
  EXPECT_NE(r.out.find("old.csv\n"), std::string::npos);
}

TEST_F(ReportEndToEnd, AReportThatCannotBeWrittenIsAnError) {
  Result r = Report(t.dir, {"old.csv", "f200.csv"}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "battlog: cannot write the report: No space left on device\n");
}

}  // namespace
