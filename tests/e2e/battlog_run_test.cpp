// The built battlog as a black box: a simulated discharge on a rewritten device file, SIGKILL at
// random moments, a device that goes away, a folder it cannot write and a full disk.
#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/harness.h"

namespace {

// Starts battlog in dir, under prefix (e.g. WithDevices) when given; its messages go to the test's own
// standard error.
ProgramRun StartBattlog(const std::string &dir, const std::vector<std::string> &args,
                        const std::vector<std::string> &prefix = {}) {
  return StartProgram(BattlogPath(), dir, args, {}, prefix);
}

std::vector<std::string> WithDevices(const std::vector<std::string> &devices) {
  std::vector<std::string> prefix = {SourcePath("tools/with-devices")};
  prefix.insert(prefix.end(), devices.begin(), devices.end());
  prefix.push_back("--");
  return prefix;
}

// The F100 device's bytes for a reading: twelve samples, little-endian.
std::string BattBytes(unsigned reading, int bytes = 24) {
  std::string s;
  for (int i = 0; i < 12; ++i) s += {(char)(reading & 255), (char)(reading >> 8)};
  return s.substr(0, bytes);
}

// Replaced whole, so that an open sees the old bytes or the new ones, never half of each.
void ReplaceFile(const std::string &path, const std::string &bytes) {
  WriteFile(path + ".new", bytes);
  rename((path + ".new").c_str(), path.c_str());
}

struct Line {
  std::string time, mode, minutes, basis, low, high;
  double seconds = 0;
  unsigned reading = 0;
  int level = -1;
};

// True when text has the shape: '9' stands for one digit, '+' for one or more, the rest for itself.
bool HasShape(const std::string &text, const std::string &shape) {
  size_t t = 0;
  for (char c : shape) {
    if (c == '9' || c == '+') {
      if (t >= text.size() || !isdigit((unsigned char)text[t])) return false;
      ++t;
      while (c == '+' && t < text.size() && isdigit((unsigned char)text[t])) ++t;
    } else if (t >= text.size() || text[t++] != c) {
      return false;
    }
  }
  return t == text.size();
}

const char *const UtcShape = "9999-99-99T99:99:99Z";

// A reading line as the format has it, or false.
bool ParseLine(const std::string &text, Line &line) {
  std::vector<std::string> f;
  std::stringstream in(text);
  for (std::string field; std::getline(in, field, ',');) f.push_back(field);
  if (!text.empty() && text.back() == ',') f.push_back("");
  if (f.size() != 9 || !HasShape(f[0], UtcShape) || (!HasShape(f[1], "+.9") && !HasShape(f[1], "+.999")) ||
      (f[2] != "F100" && f[2] != "F200" && f[2] != "DEBUG") || !HasShape(f[3], "+") || f[3].size() > 5 ||
      f[4].size() != 1 || f[4][0] < '0' || f[4][0] > '3' || (!f[5].empty() && !HasShape(f[5], "+.9")) ||
      (f[6] != "" && f[6] != "rate" && f[6] != "profile") || (f[5].empty() && !f[6].empty()) ||
      f[7].empty() != f[5].empty() || f[8].empty() != f[5].empty() ||
      (!f[7].empty() && !HasShape(f[7], "+.9")) || (!f[8].empty() && !HasShape(f[8], "+.9")))
    return false;
  line.time = f[0];
  line.seconds = std::stod(f[1]);
  line.mode = f[2];
  line.reading = (unsigned)std::stoul(f[3]);
  line.level = f[4][0] - '0';
  line.minutes = f[5];
  line.basis = f[6];
  line.low = f[7];
  line.high = f[8];
  return true;
}

// The header's four lines, for a run of the given mode and settings that learned from no run.
void ExpectHeader(const std::vector<std::string> &lines, const std::string &settings) {
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(
      lines[0],
      "# battlog 1.2.0: battery readings, one line each; a run cut off by the power may end inside a line");
  EXPECT_TRUE(HasShape(lines[1], "# " + settings + ", started " + UtcShape)) << lines[1];
  EXPECT_EQ(lines[2], "# learned from no earlier run");
  EXPECT_EQ(lines[3], "time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high");
}
const size_t HeaderLines = 4;
const char *const ColumnsLine = "time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high";

bool IsStopLine(const std::string &line) {
  return HasShape(line, "# stopped after +.9 s") || HasShape(line, "# stopped after +.999 s");
}

bool HaveUmockdev() { return HaveProgram("umockdev-run"); }

struct BattlogRun : ::testing::Test {
  std::string dir;
  void SetUp() override { dir = MakeRunDir(false); }
  void TearDown() override { RemoveTree(dir); }
};

TEST_F(BattlogRun, ASimulatedDischargeAndItsTimeLeft) {
  if (!HaveUmockdev()) GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev)";
  // The device falls 40 a second from what a full pair gives; empty at 608 is then
  // (reading - 608) / 40 s away.
  const double Rate = 40, Start = 850;
  std::string batt = dir + "/batt";
  ReplaceFile(batt, BattBytes((unsigned)Start));
  std::atomic<bool> done(false);
  long long t0 = NowMs();
  std::thread discharge([&] {
    while (!done) {
      ReplaceFile(batt, BattBytes((unsigned)(Start - Rate * (NowMs() - t0) / 1000.0)));
      usleep(2000);
    }
  });
  ProgramRun run = StartBattlog(dir, {"--interval", "0.05", "--window", "2", "--output", "run.csv"},
                                WithDevices({"--batt-file", batt}));
  DrainFor(run, 4500);
  kill(run.pid, SIGTERM);
  int status = WaitExit(run);
  done = true;
  discharge.join();
  EXPECT_EQ(status, 0) << run.log;

  std::string file = ReadFile(dir + "/run.csv");
  EXPECT_EQ(file, run.log) << "the terminal's copy differs from the file";
  std::vector<std::string> lines = Lines(file);
  ExpectHeader(lines, "mode F100, interval 0.05 s, window 2 s, empty at 608");
  ASSERT_GE(lines.size(), 40u) << file;
  EXPECT_TRUE(IsStopLine(lines.back())) << lines.back();
  // The truth is judged by the fall the logger saw, in its own seconds: a loaded machine may starve
  // the thread that writes the device, and then the readings stand still for a while and catch up,
  // but their fall over the run stays the device's.
  std::vector<Line> rows;
  std::vector<std::string> texts;
  for (size_t i = HeaderLines; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("# from ", 0) == 0) continue;  // what the estimate uses from then on
    Line l;
    ASSERT_TRUE(ParseLine(lines[i], l)) << lines[i];
    rows.push_back(l);
    texts.push_back(lines[i]);
  }
  double n = rows.size(), st = 0, sr = 0, stt = 0, str = 0;
  for (const Line &l : rows)
    st += l.seconds, sr += l.reading, stt += l.seconds * l.seconds, str += l.seconds * l.reading;
  double seen = -(n * str - st * sr) / (n * stt - st * st);  // the fall per second
  EXPECT_GT(seen, Rate * 0.8);
  EXPECT_LT(seen, Rate * 1.25);
  int withEstimate = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Line &l = rows[i];
    EXPECT_EQ(l.mode, "F100");
    EXPECT_GT(l.reading, Start - Rate * 10);
    EXPECT_LE(l.reading, Start);
    EXPECT_EQ(l.level, l.reading > 832 ? 0 : l.reading > 720 ? 1 : 2);
    // Seconds of a discharge that cells take hours over: the model knows no cells that fast, and
    // shows no figure rather than one of hours.
    if (l.minutes.empty()) continue;
    ++withEstimate;
    double truth = (l.reading - 608) / seen / 60;
    EXPECT_LT(std::stod(l.minutes), 2 * truth + 0.1) << texts[i];
  }
  EXPECT_LE(withEstimate, 5);
}

TEST_F(BattlogRun, TheModeIsChosenAsTheMonitorChoosesIt) {
  if (!HaveUmockdev()) GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev)";
  std::string twelve700 = "700,700,700,700,700,700,700,700,700,700,700,700";
  const struct {
    std::vector<std::string> devices, args;
    const char *mode, *first;  // the settings line's mode, the first reading's columns after the time
  } cases[] = {
      {{"--adc", "1", "--batt", twelve700}, {}, "F200", "0.000,F200,721,1,,,,"},  // the ADC first
      {{"--batt", twelve700}, {}, "F100", "0.000,F100,700,2,,,,"},
      {{}, {}, "DEBUG", "0.000,DEBUG,+,1,,,,"},  // the simulated discharge begins near 800
      {{"--adc", "1"}, {"-debug"}, "DEBUG", "0.000,DEBUG,+,1,,,,"},
  };
  int n = 0;
  for (const auto &c : cases) {
    std::string name = "mode-" + std::to_string(n++) + ".csv";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--interval", "0.05", "--output", name});
    ProgramRun run = StartBattlog(dir, args, WithDevices(c.devices));
    EXPECT_TRUE(WaitForLine(run, ColumnsLine)) << run.log;
    DrainFor(run, 300);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(WaitExit(run), 0);
    std::vector<std::string> lines = Lines(ReadFile(dir + "/" + name));
    ASSERT_GE(lines.size(), 5u) << name;
    ExpectHeader(lines, std::string("mode ") + c.mode + ", interval 0.05 s, window 600 s, empty at 608");
    EXPECT_TRUE(HasShape(lines[4].substr(21), c.first)) << lines[4];
  }
}

// What `battlog report` makes of a log: its standard output.
std::string Report(const std::string &file) {
  std::string out;
  RunCommand({BattlogPath(), "report", file}, &out);
  return out;
}

// -debug is a discharge a person can watch: falling from near 800 to past empty, then cut off as
// by the power, and the report's figures are those of a five-hour run.
TEST_F(BattlogRun, DebugPlaysADischargeThatEndsAsThePowerWould) {
  for (const char *cells : {"nimh", "alkaline"}) {
    SCOPED_TRACE(cells);
    std::string name = std::string(cells) + ".csv";
    ProgramRun run;
    ASSERT_EQ(RunProgramToExit(run, BattlogPath(), dir,
                               {"-debug", "--cells", cells, "--speed", "3000", "--output", name}),
              0)
        << run.errors;
    EXPECT_NE(
        run.errors.find("battlog: the simulated cells are flat: the run ends as the power would, without "
                        "a stop line\n"),
        std::string::npos)
        << run.errors;
    std::vector<std::string> lines = Lines(ReadFile(dir + "/" + name));
    ASSERT_GT(lines.size(), HeaderLines + 200);
    lines.erase(std::remove_if(lines.begin() + HeaderLines, lines.end(),
                               [](const std::string &l) { return l.rfind("# from ", 0) == 0; }),
                lines.end());  // what the estimate uses from then on
    std::vector<Line> rows(lines.size() - HeaderLines);
    for (size_t i = HeaderLines; i < lines.size(); ++i)
      ASSERT_TRUE(ParseLine(lines[i], rows[i - HeaderLines]));
    for (size_t i = 0; i < rows.size(); ++i)  // a reading a minute, played faster, however busy the machine
      ASSERT_EQ(rows[i].seconds, 60.0 * i) << lines[HeaderLines + i];
    EXPECT_GT(rows.front().reading, 780u);
    EXPECT_LE(rows.back().reading, 590u);
    double hours = rows.back().seconds / 3600;
    EXPECT_GT(hours, 3.5);
    EXPECT_LT(hours, 5.6);
    // Ten readings' means fall all the way: noise, not a random walk.
    for (size_t i = 10; i + 10 <= rows.size(); i += 10) {
      double before = 0, after = 0;
      for (size_t k = 0; k < 10; ++k) before += rows[i - 10 + k].reading, after += rows[i + k].reading;
      EXPECT_LT(after, before + 20) << "around " << lines[HeaderLines + i];
    }
    std::string report = Report(dir + "/" + name);
    EXPECT_NE(report.find("  ended     no stop line: the power went"), std::string::npos) << report;
    size_t fall = report.find("  fall      ");
    ASSERT_NE(fall, std::string::npos) << report;
    double perHour = std::stod(report.substr(fall + 12));
    EXPECT_GT(perHour, 10) << report;
    EXPECT_LT(perHour, 80) << report;
  }
}

// A device that never gives a reading: said once at the start, not at every line.
TEST_F(BattlogRun, ARunWithoutAnyReadingSaysSoOnce) {
  if (!HaveUmockdev()) GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev)";
  std::string batt = dir + "/batt";
  ReplaceFile(batt, BattBytes(700, 23));  // every sample comes short
  ProgramRun run = StartProgram(BattlogPath(), dir, {"--interval", "0.02", "--output", "run.csv"}, {},
                                WithDevices({"--batt-file", batt}), ErrorOutput::Apart);
  ASSERT_TRUE(WaitForLine(run, ColumnsLine)) << run.log;
  DrainFor(run, 500);
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run), 0);
  EXPECT_GT(Lines(run.log).size(), HeaderLines + 10);
  const std::string said =
      "battlog: no reading yet (1 tried): /dev/batt cannot be read; logging 0 and trying on\n";
  EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("no reading yet", run.errors.find(said) + said.size()), std::string::npos)
      << run.errors;
}

// Each run is killed once it has shown a random number of readings (the program's own ticks, so
// that a loaded machine changes nothing of what is tested), a random few milliseconds later, into
// a write or a sync; every fifth at a random moment of its start instead, before or in its header.
TEST_F(BattlogRun, SigkillAtRandomMomentsKeepsEveryCompleteLine) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> moment(0, 400), shown(1, 40), into(0, 10);
  size_t readings = 0, atLeast = 0;
  for (int kill_at = 0; kill_at < 20; ++kill_at) {
    std::string name = "run-" + std::to_string(kill_at) + ".csv";
    ProgramRun run = StartBattlog(dir, {"-debug", "--interval", "0.01", "--output", name});
    int after = kill_at % 5 == 0 ? 0 : shown(random);
    int ms = after == 0 ? moment(random) : into(random);
    if (after > 0) {
      auto readingsShown = [&] {
        int n = 0;
        for (const std::string &l : Lines(run.log)) n += l.find(",DEBUG,") != std::string::npos;
        return n;
      };
      for (long long end = NowMs() + 60000; readingsShown() < after && NowMs() < end;) DrainFor(run, 5);
      ASSERT_GE(readingsShown(), after) << run.log;
      atLeast += after;
    }
    usleep(ms * 1000);
    kill(run.pid, SIGKILL);
    WaitExit(run);
    SCOPED_TRACE(name + " killed " + std::to_string(ms) + " ms after its start or its reading " +
                 std::to_string(after));
    std::string file = ReadFile(dir + "/" + name);
    std::vector<std::string> lines = Lines(file);
    size_t complete = lines.size() - (file.empty() || file.back() == '\n' ? 0 : 1);
    // What the terminal saw went to the file first.
    std::vector<std::string> shown = Lines(run.log);
    if (!run.log.empty() && run.log.back() != '\n') shown.pop_back();
    ASSERT_LE(shown.size(), complete);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(lines[i], shown[i]);
    if (complete >= HeaderLines)
      ExpectHeader(lines, "mode DEBUG, interval 0.01 s, window 600 s, empty at 608");
    double previous = -1;
    for (size_t i = HeaderLines; i < complete; ++i) {
      Line l;
      ASSERT_TRUE(ParseLine(lines[i], l)) << "line " << i + 1 << ": " << lines[i];
      EXPECT_GT(l.seconds, previous);  // three decimals: readings 10 ms apart stay apart
      previous = l.seconds;
      EXPECT_GE(l.reading, 500u);
      EXPECT_LT(l.reading, 900u);
      ++readings;
    }
    // The report reads every complete line and names the one cut off, if any, as the power's cut.
    if (complete > HeaderLines) {
      std::string report = Report(dir + "/" + name);
      EXPECT_NE(report.find("  readings  " + std::to_string(complete - HeaderLines) + ", 0 failed\n"),
                std::string::npos)
          << report;
      std::string skipped = complete == lines.size()
                                ? "  skipped   nothing\n"
                                : "  skipped   1 line: line " + std::to_string(complete + 1) + ", cut off";
      EXPECT_NE(report.find(skipped), std::string::npos) << report;
    }
  }
  EXPECT_GE(readings, atLeast) << "readings shown but not in the file";
  EXPECT_GT(atLeast, 100u);
}

// The terminal's, a user's and a power daemon's signals all end the run with its stop line.
TEST_F(BattlogRun, StopSignalsEndWithTheStopLine) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPWR, SIGUSR1, SIGUSR2, SIGALRM}) {
    std::string name = std::string("run-") + strsignal(sig) + ".csv";
    ProgramRun run = StartBattlog(dir, {"-debug", "--interval", "0.02", "--output", name});
    ASSERT_TRUE(WaitForLine(run, ColumnsLine)) << run.log;
    usleep(100000);
    kill(run.pid, sig);
    EXPECT_EQ(WaitExit(run), 0) << strsignal(sig);
    std::vector<std::string> lines = Lines(ReadFile(dir + "/" + name));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_TRUE(HasShape(lines.back(), "# stopped after 0.999 s")) << lines.back();
    EXPECT_EQ(Lines(run.log), lines);
  }
}

TEST_F(BattlogRun, ADeviceThatGoesAwayAndComesBack) {
  if (!HaveUmockdev()) GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev)";
  std::string batt = dir + "/batt";
  ReplaceFile(batt, BattBytes(700));
  ProgramRun run =
      StartBattlog(dir, {"--interval", "0.05", "--output", "run.csv"}, WithDevices({"--batt-file", batt}));
  auto waitFor = [&](const std::string &part, int count) {
    long long end = NowMs() + 10000;
    while (NowMs() < end) {
      int n = 0;
      for (const std::string &l : Lines(run.log)) n += l.find(part) != std::string::npos;
      if (n >= count) return true;
      DrainFor(run, 50);
    }
    return false;
  };
  EXPECT_TRUE(waitFor(",F100,700,2,", 3)) << run.log;
  unlink(batt.c_str());  // the device is gone: it cannot be opened
  EXPECT_TRUE(waitFor(",F100,0,3,", 3)) << run.log;
  ReplaceFile(batt, BattBytes(690, 23));  // back, but the last sample comes short
  usleep(200000);
  ReplaceFile(batt, BattBytes(690));
  EXPECT_TRUE(waitFor(",F100,690,2,", 3)) << run.log;
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run), 0);
  std::string file = ReadFile(dir + "/run.csv");
  EXPECT_EQ(file, run.log);
  std::vector<std::string> lines = Lines(file);
  ASSERT_GT(lines.size(), 12u);
  int none = 0;
  for (size_t i = HeaderLines; i + 1 < lines.size(); ++i) {
    Line l;
    ASSERT_TRUE(ParseLine(lines[i], l)) << lines[i];
    EXPECT_TRUE(l.reading == 700 || l.reading == 690 || l.reading == 0) << lines[i];
    if (l.reading == 0) {
      ++none;
      EXPECT_EQ(l.minutes, "") << lines[i];
    }
  }
  EXPECT_GE(none, 6);  // the missing device and the short samples
}

TEST_F(BattlogRun, AnExistingFileAndBadArgumentsAreRefused) {
  WriteFile(dir + "/run.csv", "an earlier run\n");
  ProgramRun run;
  EXPECT_EQ(RunProgramToExit(run, BattlogPath(), dir, {"-debug", "--output", "run.csv"}, ErrorOutput::Merged),
            2);
  EXPECT_NE(run.log.find(
                "battlog: run.csv exists already: a log is never overwritten nor continued; name a new file"),
            std::string::npos)
      << run.log;
  EXPECT_EQ(ReadFile(dir + "/run.csv"), "an earlier run\n");
  // Bad arguments: status 2 and the usage, before any file is made.
  const std::vector<std::string> bad[] = {
      {"--interval", "0"},
      {"--interval", "0.01", "--window", "86400"},
      {"--empty"},
      {"-x"},
      {"--interval", "1", "--window", "3.999"},  // fewer than 5 readings: never an estimate
      {"--learn"},
      {"--no-learn", "--learn", "run.csv"}};
  for (const std::vector<std::string> &args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_EQ(RunProgramToExit(run, BattlogPath(), dir, args, ErrorOutput::Merged), 2);
    EXPECT_EQ(run.log.rfind("battlog: ", 0), 0u) << run.log;
    EXPECT_NE(run.log.find("Usage: battlog"), std::string::npos) << run.log;
  }
  std::string listing;
  EXPECT_EQ(RunCommand({"ls", dir}, &listing), 0);
  EXPECT_EQ(listing, "run.csv\n") << "no log for a refused run";
}

// A window of exactly four intervals holds the five readings an estimate needs: taken.
TEST_F(BattlogRun, AWindowOfFiveReadingsIsTaken) {
  ProgramRun run =
      StartBattlog(dir, {"-debug", "--interval", "60", "--window", "240", "--output", "edge.csv"});
  ASSERT_TRUE(WaitForLine(run, ColumnsLine)) << run.log;
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run), 0);
  EXPECT_NE(ReadFile(dir + "/edge.csv").find("# mode DEBUG, interval 60 s, window 240 s"), std::string::npos);
}

// Started with its standard descriptors closed, it keeps them for itself: no message lands in the
// log, and the report reads the log whole.
TEST_F(BattlogRun, ClosedStandardDescriptorsLeaveTheLogClean) {
  std::string out;
  ASSERT_EQ(RunCommand({"sh", "-c",
                        // Stopped once it has logged ten readings (its own ticks, not a time a
                        // loaded machine may stretch), unless it ended, or after a minute.
                        "cd \"$1\" && { \"$2\" -debug --interval 0.01 --output run.csv <&- >&- 2>&- & "
                        "pid=$!; n=0; while [ $n -lt 600 ] && kill -0 $pid 2>/dev/null && "
                        "[ \"$(cat run.csv 2>/dev/null | wc -l)\" -lt 14 ]; "
                        "do sleep 0.1; n=$((n + 1)); done; kill -TERM $pid; wait $pid; }",
                        "sh", dir, BattlogPath()},
                       &out),
            0)
      << out;
  std::vector<std::string> lines = Lines(ReadFile(dir + "/run.csv"));
  ExpectHeader(lines, "mode DEBUG, interval 0.01 s, window 600 s, empty at 608");
  ASSERT_GT(lines.size(), HeaderLines + 5);
  EXPECT_TRUE(IsStopLine(lines.back())) << lines.back();
  std::string report = Report(dir + "/run.csv");
  EXPECT_NE(report.find("  skipped   nothing\n"), std::string::npos) << report;
}

// Runs script in a private user and mount namespace (unshare -rm), with $1 the run folder and $2
// battlog; its output and exit status come back. Skips when this machine does not allow it.
int InNamespace(const std::string &dir, const std::string &script, std::string &out) {
  if (RunCommand({"unshare", "-rm", "true"}) != 0) return -2;
  return RunCommand({"unshare", "-rm", "sh", "-c", script, "sh", dir, BattlogPath()}, &out);
}

TEST_F(BattlogRun, AFolderItCannotWriteIsAClearError) {
  std::string out;
  // Read-only for root as well: a bind mount remounted read-only.
  int status =
      InNamespace(dir,
                  "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && cd \"$1\" || exit 99\n"
                  "\"$2\" -debug --interval 0.01 2>&1; echo \"status $?\"\n"
                  "\"$2\" -debug --interval 0.01 --output sub/run.csv 2>&1; echo \"status $?\"",
                  out);
  if (status == -2) GTEST_SKIP() << "unshare -rm is not allowed here: no private mount namespace";
  EXPECT_EQ(out,
            "battlog: mode DEBUG: -debug given, a simulated discharge\n"
            "battlog: cannot create a battlog-NNN.csv in this folder: Read-only file system\n"
            "status 1\n"
            "battlog: mode DEBUG: -debug given, a simulated discharge\n"
            "battlog: cannot create sub/run.csv: No such file or directory\n"
            "status 1\n");
}

TEST_F(BattlogRun, AFullDiskKeepsEveryEarlierLine) {
  std::string out;
  // A 16 KiB tmpfs fills after a few hundred lines; the log is copied out before the namespace goes.
  int status =
      InNamespace(dir,
                  "mkdir \"$1/disk\" && mount -t tmpfs -o size=16k tmpfs \"$1/disk\" || exit 99\n"
                  "\"$2\" -debug --interval 0.01 --output \"$1/disk/run.csv\" >\"$1/out\" 2>\"$1/err\"\n"
                  "echo $? >\"$1/status\"\n"
                  "cp \"$1/disk/run.csv\" \"$1/run.csv\"",
                  out);
  if (status == -2) GTEST_SKIP() << "unshare -rm is not allowed here: no private mount namespace";
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(ReadFile(dir + "/status"), "1\n");
  EXPECT_EQ(ReadFile(dir + "/err"),
            "battlog: mode DEBUG: -debug given, a simulated discharge\n"
            "battlog: logging to " +
                dir +
                "/disk/run.csv every 0.01 s until SIGTERM, SIGINT, SIGHUP or SIGPWR\n"
                "battlog: cannot write to " +
                dir +
                "/disk/run.csv: No space left on device; the lines before this one "
                "are kept, the run stops\n");
  std::string file = ReadFile(dir + "/run.csv");
  EXPECT_EQ(file, ReadFile(dir + "/out")) << "the file holds every line shown, and no more";
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.back(), '\n') << "the file ends on a whole line";
  std::vector<std::string> lines = Lines(file);
  EXPECT_GT(lines.size(), 100u);
  for (size_t i = HeaderLines; i < lines.size(); ++i) {
    Line l;
    EXPECT_TRUE(ParseLine(lines[i], l)) << lines[i];
  }
}

// A log deleted, moved or replaced while logging: said, and the run ends with status 1 rather than
// write every later line where nobody finds it.
TEST_F(BattlogRun, ALogDeletedOrReplacedWhileLoggingEndsTheRun) {
  struct Case {
    const char *name, *command, *said;
  } cases[] = {
      {"deleted", "rm run.csv", "was deleted"},
      {"moved", "mv run.csv kept.csv", "was moved away"},
      {"replaced", "echo other >other.csv && mv other.csv run.csv", "was replaced by another file"},
      {"written over", "echo other >run.csv", "was changed by another program"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = StartProgram(BattlogPath(), dir, {"-debug", "--interval", "0.05", "--output", "run.csv"},
                                  {}, {}, ErrorOutput::Apart);
    ASSERT_TRUE(WaitForLine(run, ColumnsLine)) << run.log;
    ASSERT_EQ(RunCommand({"sh", "-c", std::string("cd \"$1\" && ") + c.command, "sh", dir}), 0);
    // At its next reading, a twentieth of a second later: ten seconds is ten times the margin of a
    // loaded machine, and a run that never looks goes on for ever.
    long long start = NowMs();
    EXPECT_EQ(WaitExit(run, 20000), 1);
    EXPECT_LT(NowMs() - start, 10000);
    EXPECT_NE(run.errors.find("battlog: run.csv " + std::string(c.said) + " while logging: the run stops\n"),
              std::string::npos)
        << run.errors;
    RunCommand({"sh", "-c", "cd \"$1\" && rm -f run.csv kept.csv", "sh", dir});
  }
}

// The common case: deleted while the logger sleeps between readings at the default interval, a stop
// then comes before the next reading could notice. The stop line would go into the deleted file.
TEST_F(BattlogRun, ALogDeletedBeforeTheStopLineIsSaidNotWrittenUnseen) {
  ProgramRun run =
      StartProgram(BattlogPath(), dir, {"-debug", "--output", "run.csv"}, {}, {}, ErrorOutput::Apart);
  ASSERT_TRUE(WaitForLine(run, ColumnsLine)) << run.log;
  ASSERT_EQ(unlink((dir + "/run.csv").c_str()), 0);
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run, 60000), 1);
  EXPECT_NE(run.errors.find("battlog: run.csv was deleted while logging: the run stops\n"), std::string::npos)
      << run.errors;
  EXPECT_EQ(run.log.find("# stopped after"), std::string::npos) << run.log;
}

// A week-long log at a reading a second, as the logger writes it in simulated mode (about 27 MB).
void WriteWeekLongLog(const std::string &path, time_t started) {
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fprintf(
      f,
      "# battlog 1.1.0: battery readings, one line each; a run cut off by the power may end inside a line\n"
      "# mode DEBUG, interval 1 s, window 600 s, empty at 608, started 2026-12-01T00:00:00Z\n"
      "# learned from no earlier run\n%s\n",
      ColumnsLine);
  for (long i = 0; i < 7L * 86400; ++i) {
    time_t t = started + i;
    struct tm utc;
    gmtime_r(&t, &utc);
    char when[32];
    strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    fprintf(f, "%s,%ld.0,DEBUG,%d,1,,\n", when, i, 800 - (int)(i / 4000));
  }
  ASSERT_EQ(fclose(f), 0);
}

// Three week-long logs in the folder: the run starts at once, within the console's 32 MB, learning
// what it may and saying what it left unread; a stop right after the start ends it within a second.
TEST_F(BattlogRun, HugeLogsInTheFolderNeitherAbortNorDelayTheRun) {
  for (int i = 1; i <= 3; ++i) WriteWeekLongLog(dir + "/battlog-00" + std::to_string(i) + ".csv", 1796083200);
#if defined(__SANITIZE_ADDRESS__)
  const bool limited = false;  // the sanitizers reserve far more than 32 MB of address space
#else
  const bool limited = true;
#endif
  ProgramRun run = StartProgram(
      "/bin/sh", dir,
      {"-c", std::string(limited ? "ulimit -v 32768; " : "") + "exec \"$0\" -debug", BattlogPath()}, {}, {},
      ErrorOutput::Apart);
  // Learning stops at its 1536 KiB (the learned line says so): a few hundredths of a second on a PC,
  // where reading the 80 MB would take seconds. Thirty seconds is ten times the margin a loaded
  // machine needs.
  long long start = NowMs();
  ASSERT_TRUE(WaitForLine(run, ColumnsLine, 60000)) << run.log << run.errors;
  EXPECT_LT(NowMs() - start, 30000) << "the first reading came late";
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run), 0) << run.errors;
  std::vector<std::string> lines = Lines(ReadFile(dir + "/battlog-004.csv"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[2],
            "# learned from no earlier run; 3 logs not read, past the 500 logs and 1536 KiB learning reads");
  EXPECT_TRUE(IsStopLine(lines.back())) << lines.back();

  // The stop as soon as it says where it logs: before it learns, its stop signals in place.
  run = StartProgram(BattlogPath(), dir, {"-debug"}, {}, {}, ErrorOutput::Apart);
  for (int i = 0; i < 500 && run.errors.find("battlog: logging to") == std::string::npos; ++i)
    DrainFor(run, 10);
  start = NowMs();
  kill(run.pid, SIGTERM);
  EXPECT_EQ(WaitExit(run, 20000), 0);
  EXPECT_LT(NowMs() - start, 10000) << "a stop during learning waited for it";
}

}  // namespace
