// What unit and end-to-end tests share: temporary folders, runs of the built monitor as a black
// box (a private working directory, its log, its exit), child processes and commands.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct MonitorRun {
  pid_t pid = -1;
  int out = -1;     // read end of the child's standard output (stderr goes to the same pipe only if asked)
  std::string log;  // everything read so far from standard output
};

// A fresh folder under the temporary directory, named for `what`; RemoveTree removes it.
std::string MakeTempDir(const std::string &what = "test");
// A fresh temporary folder; with assets, the staged pictures and font are copied into it.
std::string MakeRunDir(bool withAssets = true);
// Copies one staged asset (body.png, battery.png, frame.png, libmono.ttf) into dir.
void CopyAsset(const std::string &dir, const std::string &name);
void WriteFile(const std::string &path, const std::string &bytes);
// The whole file as it is; empty when it cannot be read.
std::string ReadFile(const std::string &path);
// Removes a folder made by MakeTempDir or MakeRunDir, with everything in it; any other path is left alone.
void RemoveTree(const std::string &dir);

// Path of the built monitor and of a file of the source tree.
std::string MonitorPath();
std::string SourcePath(const std::string &relative);

// Starts `prefix... monitor args...` in dir with env added to the test's own environment.
// prefix is e.g. {SourcePath("tools/with-devices"), "--batt", "700", "--"}; empty runs the monitor directly.
MonitorRun StartMonitor(const std::string &dir, const std::vector<std::string> &args = {},
                        const std::vector<std::string> &env = {},
                        const std::vector<std::string> &prefix = {});
// Reads the log until a whole line equal to `line` has arrived; false on timeout or end of output.
bool WaitForLine(MonitorRun &run, const std::string &line, int timeoutMs = 10000);
// Reads until `count` whole lines equal to `line` are in the log.
bool WaitForLineCount(MonitorRun &run, const std::string &line, int count, int timeoutMs = 10000);
// Reads the rest of the log and reaps the child; kills it after timeoutMs.
// Returns the exit status, or 128 + signal number when a signal ended it, or -1 when it had to be killed.
int WaitExit(MonitorRun &run, int timeoutMs = 10000);
// Starts, waits for the exit and returns the status; the log is in run.log.
int RunToExit(MonitorRun &run, const std::string &dir, const std::vector<std::string> &args = {},
              const std::vector<std::string> &env = {}, const std::vector<std::string> &prefix = {},
              int timeoutMs = 20000);

std::vector<std::string> Lines(const std::string &log);
// The log ends with the four shutdown lines: surfaces 1, 2, 3 in order, then "Exited cleanly".
void ExpectShutdownLines(const std::string &log);
// A monotonic clock in milliseconds.
long long NowMs();
// The lines of the log that follow the line `after` (exclusive); all lines when it is absent.
std::vector<std::string> LinesAfter(const std::string &log, const std::string &after);

// True when the program is on PATH.
bool HaveProgram(const char *name);
// Runs fn in a forked child with its standard output captured into out; the child exits with fn's
// result. Returns that status, or 128 + signal number.
int RunInChild(const std::function<int()> &fn, std::string *out = nullptr);
// Runs a command (argv form), returns its exit status and its standard output.
int RunCommand(const std::vector<std::string> &argv, std::string *out = nullptr);
