// What unit and end-to-end tests share: temporary folders, runs of a built program as a black box
// (the monitor or battlog: a private working directory, its output, its exit), child processes
// and commands.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
  pid_t pid = -1;
  int out = -1;        // read end of the child's standard output, -1 once it has ended
  int err = -1;        // read end of its standard error when kept apart, -1 otherwise
  std::string log;     // everything read so far from standard output (and standard error when merged)
  std::string errors;  // everything read so far from standard error when kept apart
};

// Where a started program's standard error goes.
enum class ErrorOutput {
  Inherited,  // the test's own standard error, where ctest shows it
  Merged,     // into run.log, interleaved with standard output as the program writes them
  Apart,      // into run.errors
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

// A fresh temporary folder (MakeTempDir) that is the working directory while the object lives, for
// code that writes relative paths; the previous working directory comes back and the folder goes.
// A folder it cannot enter is a fatal failure: a fixture holding it does not run its test.
struct InTempDir {
  explicit InTempDir(const std::string &what = "test");
  ~InTempDir();
  std::string dir;
  std::string previous;  // the working directory before, empty when it could not be read
};

// Standard output sent to /dev/null while the object lives (or until Restore), for a run whose code
// prints a line per step. GoogleTest reports failures on standard output too: check nothing until
// it is back, and count what went wrong instead.
struct StdoutSilenced {
  StdoutSilenced();
  ~StdoutSilenced() { Restore(); }
  void Restore();
  int saved = -1;  // the real standard output, -1 once restored (or when it could not be silenced)
};

// Path of the built monitor, of the built battlog and of a file of the source tree.
std::string MonitorPath();
std::string BattlogPath();
std::string SourcePath(const std::string &relative);

// Starts `prefix... path args...` in dir with env added to the test's own environment ("NAME=value"
// sets, a bare "NAME" unsets). prefix is e.g. {SourcePath("tools/with-devices"), "--batt", "700", "--"};
// empty runs the program directly. Standard output is read into run.log, or, when outputFile is
// given, goes to that file (opened for writing, truncated) instead.
ProgramRun StartProgram(const std::string &path, const std::string &dir,
                        const std::vector<std::string> &args = {}, const std::vector<std::string> &env = {},
                        const std::vector<std::string> &prefix = {},
                        ErrorOutput errors = ErrorOutput::Inherited, const std::string &outputFile = "");
// StartProgram for the built monitor.
ProgramRun StartMonitor(const std::string &dir, const std::vector<std::string> &args = {},
                        const std::vector<std::string> &env = {},
                        const std::vector<std::string> &prefix = {});
// Reads the log until a whole line equal to `line` has arrived; false on timeout or end of output.
bool WaitForLine(ProgramRun &run, const std::string &line, int timeoutMs = 10000);
// Reads until `count` whole lines equal to `line` are in the log.
bool WaitForLineCount(ProgramRun &run, const std::string &line, int count, int timeoutMs = 10000);
// Reads the run's output for ms milliseconds, or until it ends, whichever comes first.
void DrainFor(ProgramRun &run, int ms);
// Reads the rest of the output and reaps the child; kills it after timeoutMs.
// Returns the exit status, or 128 + signal number when a signal ended it, or -1 when it had to be killed.
int WaitExit(ProgramRun &run, int timeoutMs = 10000);
// Starts the program, waits for its exit and returns the status; its output is in run.log (and run.errors).
int RunProgramToExit(ProgramRun &run, const std::string &path, const std::string &dir,
                     const std::vector<std::string> &args = {}, ErrorOutput errors = ErrorOutput::Apart,
                     const std::string &outputFile = "", int timeoutMs = 20000);
// RunProgramToExit for the built monitor, its standard error left to the test's.
int RunToExit(ProgramRun &run, const std::string &dir, const std::vector<std::string> &args = {},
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
