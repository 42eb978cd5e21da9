// The built `battlog report` on a few logs: its output, its messages, its exit status and its chart.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/harness.h"
#include "unit/battlog_logs.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs `battlog COMMAND args...` in dir, standard output and standard error apart; with
// outputFile, standard output goes to that file instead. A run that hangs is killed after 20 s
// (status -1).
Result Battlog(const std::string &command, const std::string &dir, const std::vector<std::string> &args,
               const std::string &outputFile = "") {
  std::vector<std::string> argv = {command};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun run;
  Result r;
  r.status = RunProgramToExit(run, BattlogPath(), dir, argv, ErrorOutput::Apart, outputFile);
  r.out = run.log;
  r.err = run.errors;
  return r;
}

Result Report(const std::string &dir, const std::vector<std::string> &args,
              const std::string &redirect = "") {
  return Battlog("report", dir, args, redirect);
}

// The height of a PNG file's picture, from its header.
unsigned PngHeight(const std::string &png) {
  if (png.size() < 24) return 0;
  unsigned h = 0;
  for (int i = 20; i < 24; ++i) h = h << 8 | static_cast<unsigned char>(png[i]);
  return h;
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
           "  audit     no time left shown before the last line at 4:59\n"
           "  skipped   1 line: line 304, cut off at the end of the file (as when the power "
           "goes)\n\nold.csv\n",
           "  ended     stopped after 2:30\n  skipped   nothing\n\nf200.csv\n  mode      F200,",
           "  levels    full 0:40, high 1:10, low 1:00, empty 0:14\n",
           "\nchart: runs.png\n",
       })
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\nin:\n" << r.out;
  std::string png = ReadFile(t.Path("runs.png"));
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(PngHeight(png), 550u + 3 * 26 + 10) << "no run showed a time left: no second panel";
}

// A file that cannot be reported is named on standard error and, with its reason, where its block
// would be: with the output in a file, nothing is above. The others are still reported.
TEST_F(ReportEndToEnd, BadFilesAreNamedAndTheOthersStillReported) {
  t.Write("empty.csv", "");
  t.Write("junk.csv", std::string("\x7f"
                                  "ELF\x02\x01\x01\0\0\0junk\n",
                                  15));
  Result r = Report(t.dir, {"missing.csv", "empty.csv", "old.csv", "junk.csv", "--chart", "runs.png"},
                    t.Path("out.txt"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "battlog: missing.csv: cannot open: No such file or directory\n"
            "battlog: empty.csv: empty: no header and no readings\n"
            "battlog: junk.csv: not a battlog log: its first line is not \"# battlog ...\"\n");
  std::string out = ReadFile(t.Path("out.txt"));
  EXPECT_EQ(out.substr(0, out.find("old.csv\n  mode")),
            "missing.csv\n  not reported: cannot open: No such file or directory\n\n"
            "empty.csv\n  not reported: empty: no header and no readings\n\n");
  EXPECT_NE(
      out.find("\njunk.csv\n  not reported: not a battlog log: its first line is not \"# battlog ...\"\n\n"
               "chart: runs.png\n"),
      std::string::npos)
      << out;
}

// What is not a log is refused at once: a FIFO that no one writes to, an endless device, a large
// file of one line; another version's log is named as such, and an editor's byte-order mark is no
// obstacle.
TEST_F(ReportEndToEnd, HostileFilesAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo(t.Path("fifo.csv").c_str(), 0600), 0);
  t.Write("huge.bin", std::string(8 << 20, '\0'));
  t.Write("bom.csv", "\xEF\xBB\xBF" + ReadFile(t.Path("old.csv")));
  t.Write("v2.csv",
          "# battlog 2.0.0: battery readings, one line each\n" + ReadFile(t.Path("old.csv")).substr(99));
  Result r = Report(t.dir, {"fifo.csv", "/dev/zero", "huge.bin", "v2.csv", "bom.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "battlog: fifo.csv: not a regular file: a FIFO\n"
            "battlog: /dev/zero: not a regular file: a character device\n"
            "battlog: huge.bin: not a battlog log: its first line is not \"# battlog ...\"\n"
            "battlog: v2.csv: a log of unknown version 2.0.0; this battlog reads 1.0.0, 1.1.0 and 1.2.0\n");
  EXPECT_EQ(r.out.substr(0, r.out.find("bom.csv\n")),
            "fifo.csv\n  not reported: not a regular file: a FIFO\n\n"
            "/dev/zero\n  not reported: not a regular file: a character device\n\n"
            "huge.bin\n  not reported: not a battlog log: its first line is not \"# battlog ...\"\n\n"
            "v2.csv\n  not reported: a log of unknown version 2.0.0; this battlog reads 1.0.0, 1.1.0 and "
            "1.2.0\n\n");
  EXPECT_NE(r.out.find("bom.csv\n  mode      F100, one reading every 60 s\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  ended     stopped after 2:30\n  skipped   nothing\n"), std::string::npos) << r.out;
}

// Logs of both versions, each with the time left it showed, reported in one call: the 1.1.0 log
// says on what basis, the 1.0.0 log that it has none, and the chart gains its second panel.
TEST_F(ReportEndToEnd, OldAndNewLogsSideBySide) {
  std::string old = LogHeader(), now = LogHeader110("F100", "60", 608, "a.csv (3:10)");
  for (int m = 0; m < 200; ++m) {
    std::string left = m >= 192 ? "0.0" : std::to_string(192 - m) + ".0";
    old += ReadingLine(m * 60, "F100", 800 - m, left);
    now += ReadingLine110(m * 60, "F100", 800 - m, m >= 192 ? "0.0" : std::to_string(2 * (192 - m)) + ".0",
                          m >= 192 ? "" : "profile");
  }
  t.Write("v100.csv", old);
  t.Write("v110.csv", now + "# stopped after 12000.0 s\n");
  Result r = Report(t.dir, {"v100.csv", "v110.csv", "--chart", "both.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char *expected : {
           "v100.csv\n  mode      F100, one reading every 60 s\n",
           "  audit     time left: within 25 % of the truth on 100 % of lines; never twice or half the "
           "truth\n"
           "            against the empty point, reached at 3:12\n"
           "            median error 0 % over 192 lines\n"
           "            first shown at 0:00 (0 % of the way), 1.0.0 log, no basis\n  skipped   "
           "nothing\n\nv110.csv\n",
           "  ended     stopped after 3:20\n"
           "  audit     time left: within 25 % of the truth on 0 % of lines; twice or half the truth on 100 "
           "%\n"
           "            against the empty point, reached at 3:12\n"
           "            median error +100 % over 192 lines\n"
           "            first shown at 0:00 (0 % of the way), basis profile, learned from a.csv (3:10)\n",
       })
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\nin:\n" << r.out;
  EXPECT_EQ(PngHeight(ReadFile(t.Path("both.png"))), 920u + 2 * 26 + 10) << "the second panel is drawn";
}

// A run the power cut and the next one, joined into one file as cat joins them: two runs, each
// with its own block, its place in the file and its own line on the chart.
TEST_F(ReportEndToEnd, TwoRunsInOneFileAreReportedApart) {
  std::string cut = ReadFile(t.Path("fresh.csv"));  // 304 lines, the last one cut
  t.Write("joined.csv", cut + ReadFile(t.Path("old.csv")));
  Result r = Report(t.dir, {"joined.csv", "--chart", "joined.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char *expected : {
           "joined.csv, run 1 from line 1\n  mode      F100, one reading every 60 s\n",
           "  readings  300, 1 failed\n",
           "  skipped   1 line: line 304, cut off, the next run joined to it (as when a log cut by the power "
           "is "
           "joined with another)\n\njoined.csv, run 2 from line 304\n  mode      F100, one reading every 60 "
           "s\n",
           "  duration  2:29 to the last complete line\n  readings  150, 0 failed\n",
           "  ended     stopped after 2:30\n  skipped   nothing\n\nchart: joined.png\n",
       })
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\nin:\n" << r.out;
  EXPECT_EQ(PngHeight(ReadFile(t.Path("joined.png"))), 550u + 2 * 26 + 10) << "two lines in the legend";

  // A run of a version this battlog does not read is named where its block would be; the runs
  // around it are reported.
  t.Write("future.csv", ReadFile(t.Path("old.csv")) + "# battlog 2.0.0: battery readings\nwhatever\n" +
                            ReadFile(t.Path("f200.csv")));
  r = Report(t.dir, {"future.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "battlog: future.csv, run 2 from line 155: a run of unknown version 2.0.0; this battlog reads 1.0.0, "
      "1.1.0 and 1.2.0\n");
  EXPECT_NE(
      r.out.find(
          "  skipped   nothing\n\nfuture.csv, run 2 from line 155\n  not reported: a run of unknown "
          "version 2.0.0; this battlog reads 1.0.0, 1.1.0 and 1.2.0\n\nfuture.csv, run 3 from line 157\n"
          "  mode      F200"),
      std::string::npos)
      << r.out;
}

// Replay goes through a file of several runs run by run, each with its own header and stop line;
// learning from such a file takes each of its complete runs.
TEST_F(ReportEndToEnd, ReplayAndLearningTakeEachRunOfAFile) {
  std::string complete = LogHeader110();
  // Begun as old.csv began (860), so that old.csv's replay may learn from it; empty at 3:12.
  for (int m = 0; m < 200; ++m) complete += ReadingLine110(m * 60, "F100", 860 - m * 252 / 192);
  t.Write("joined.csv", ReadFile(t.Path("old.csv")) + complete);
  Result r = Battlog("replay", t.dir, {"joined.csv", "--no-learn"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;  // the choice lines ("# from ... on: ...") left out
  for (const std::string &l : Lines(r.out))
    if (l.rfind("# from ", 0) != 0) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4 + 150 + 1 + 4 + 200u);
  EXPECT_EQ(lines[0].substr(0, 17), "# battlog 1.2.0: ");
  EXPECT_EQ(lines[154], "# stopped after 9004.5 s");
  EXPECT_EQ(lines[155].substr(0, 17), "# battlog 1.2.0: ");
  EXPECT_EQ(lines[157], "# learned from no earlier run");

  Result learned = Battlog("replay", t.dir, {"old.csv", "--learn", "joined.csv", "fresh.csv"});
  EXPECT_EQ(learned.status, 0) << learned.err;
  lines = Lines(learned.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "# learned from joined.csv run 2 (3:12)");
  EXPECT_EQ(learned.err, "battlog: not learning from fresh.csv: the run never reached the empty point\n");
}
TEST_F(ReportEndToEnd, UsageErrorsChangeNothing) {
  std::string log = ReadFile(t.Path("old.csv"));
  t.Write("old.png", log);  // a log under a picture's name
  const std::string usage = "usage: battlog report FILE... [--chart FILE.png]\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "battlog: no log to report on\n" + usage},
      {{"old.csv", "--chart"}, "battlog: --chart needs a file name\n" + usage},
      {{"old.csv", "--chart", "a.png", "--chart", "b.png"}, "battlog: --chart given twice\n" + usage},
      {{"old.csv", "--chart", "out.jpg"},
       "battlog: --chart writes a PNG picture: give it a name ending in .png, not 'out.jpg'\n" + usage},
      {{"old.csv", "--chart", "png/.png"},
       "battlog: --chart writes a PNG picture: give it a name ending in .png, not 'png/.png'\n" + usage},
      {{"old.csv", "--colour"}, "battlog: unknown option '--colour'\n" + usage},
      {{"-dash.csv"},
       "battlog: unknown option '-dash.csv' (a file whose name begins with '-' goes after '--')\n" + usage},
      {{"old.png", "f200.csv", "--chart", "./old.png"},
       "battlog: the chart ./old.png would overwrite the log old.png\n"},
  };
  for (const Case &c : cases) {
    Result r = Report(t.dir, c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFile(t.Path("old.csv")), log);
  EXPECT_EQ(ReadFile(t.Path("old.png")), log);
  struct stat st;
  EXPECT_NE(stat(t.Path("out.jpg").c_str(), &st), 0) << "a chart under a JPEG's name";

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

// A device that is full fails a big chart as it is written, and a small one (under stdio's buffer)
// only when its file is closed.
TEST_F(ReportEndToEnd, AChartToAFullDeviceIsAnError) {
  t.Write("tiny.csv", LogHeader110("F100", "60", 608, "no earlier run", 0) + ReadingLine110(0, "F100", 745));
  ASSERT_EQ(symlink("/dev/full", t.Path("full.png").c_str()), 0);
  for (const char *log : {"old.csv", "tiny.csv"}) {
    Result r = Report(t.dir, {log, "--chart", "full.png"});
    EXPECT_EQ(r.status, 1) << log;
    EXPECT_EQ(r.err, "battlog: cannot write the chart full.png: No space left on device\n") << log;
  }
}

// A name holding a newline or another control character keeps the heading on one line.
TEST_F(ReportEndToEnd, ANameWithANewlineStaysOneHeading) {
  t.Write("two\nlines\x01.csv", ReadFile(t.Path("old.csv")));
  Result r = Report(t.dir, {"two\nlines\x01.csv", "none\n.csv"});
  EXPECT_EQ(r.out.rfind("two\\nlines\\x01.csv\n  mode ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nnone\\n.csv\n  not reported: cannot open"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "battlog: none\\n.csv: cannot open: No such file or directory\n");
}

extern "C" char **environ;

// The most memory `battlog args...` held resident, in KiB, or -1; its output goes to /dev/null.
long PeakKiB(const std::vector<std::string> &args) {
  std::vector<std::string> argv = {"sh", "-c", "exec \"$@\" >/dev/null 2>&1", "sh", BattlogPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char *> v;
  for (std::string &a : argv) v.push_back(&a[0]);
  v.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, v.data(), environ) != 0) return -1;
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_maxrss;
}

// A hostile log: a million lines that share one time, each with a time left. The report, the
// audit among it, and learning from it hold what a short log costs.
TEST_F(ReportEndToEnd, MemoryStaysBoundedOnLinesThatShareOneTime) {
  setenv("ASAN_OPTIONS", "quarantine_size_mb=0:thread_local_quarantine_size_kb=0", 1);
  std::string header = LogHeader110("F100", "60", 608, "no earlier run", 0);
  t.Write("short.csv", header + ReadingLine110(5, "F100", 745, "12.0", "rate"));
  std::string big = t.Path("same.csv");
  FILE *f = fopen(big.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs(header.c_str(), f);
  std::string line = ReadingLine110(5, "F100", 745, "12.0", "rate");
  for (int i = 0; i < 1000000; ++i) fputs(line.c_str(), f);
  fputs(ReadingLine110(6, "F100", 600, "0.0", "rate").c_str(), f);  // the empty point, a second on
  ASSERT_EQ(fclose(f), 0);
  struct Case {
    const char *name;
    std::vector<std::string> shortArgs, bigArgs;
  } cases[] = {
      {"report", {"report", t.Path("short.csv")}, {"report", big}},
      {"learning",
       {"replay", t.Path("short.csv"), "--learn", t.Path("short.csv")},
       {"replay", t.Path("short.csv"), "--learn", big}},
  };
  for (const Case &c : cases) {
    long small = PeakKiB(c.shortArgs), peak = PeakKiB(c.bigArgs);
    ASSERT_GT(small, 0) << c.name;
    EXPECT_LT(peak - small, 4096) << c.name << ": " << small << " KiB for one line, " << peak
                                  << " for a million";
  }
  unsetenv("ASAN_OPTIONS");
}

// A file whose reading fails says so, rather than that it is empty.
TEST_F(ReportEndToEnd, AFailedReadIsSaid) {
  Result r = Report(t.dir, {"/proc/self/mem"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read: Input/output error"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("empty"), std::string::npos) << r.err;
}

TEST_F(ReportEndToEnd, AReportThatCannotBeWrittenIsAnError) {
  Result r = Report(t.dir, {"old.csv", "f200.csv"}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "battlog: cannot write the report: No space left on device\n");
}

}  // namespace
