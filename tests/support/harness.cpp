/*
 * Starts programs as forked children, collects what they print through pipes and turns their end
 * into one status number. A ProgramRun carries the state between calls: StartProgram fills in the
 * pid and the read ends, the waiting functions pump both streams through ReadSome into the run's
 * strings, and WaitExit drains the rest, reaps the child and sets pid to -1. RunInChild and
 * RunCommand are the blocking way, for short children that need no ProgramRun. Around these stand
 * helpers for temporary folders, staged files and splitting logs into lines.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

namespace {

// Appends what one stream has to give; closes it at its end.
void ReadStream(int &fd, std::string &into) {
  // One read per call, so callers loop to drain. An interrupted read keeps the descriptor for the
  // next attempt; storing -1 through the reference is how ReadSome learns that the stream has
  // ended.
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) {
    into.append(buf, n);
  } else if (n == 0 || errno != EINTR) {
    close(fd);
    fd = -1;
  }
}

// Reads what is available within waitMs; false once all output has ended.
bool ReadSome(ProgramRun &run, int waitMs) {
  pollfd p[2];
  nfds_t n = 0;
  if (run.out >= 0) p[n++] = {run.out, POLLIN, 0};
  if (run.err >= 0) p[n++] = {run.err, POLLIN, 0};
  if (n == 0) return false;
  // A negative wait becomes 0, because poll takes a negative timeout as no limit at all.
  if (poll(p, n, waitMs < 0 ? 0 : waitMs) > 0) {
    for (nfds_t i = 0; i < n; ++i) {
      // A hang-up is reported even though only POLLIN was asked for, so any nonzero revents leads
      // to a read, and that read finds the end of the stream.
      if (p[i].revents == 0) continue;
      if (p[i].fd == run.out)
        ReadStream(run.out, run.log);
      else
        ReadStream(run.err, run.errors);
    }
  }
  return run.out >= 0 || run.err >= 0;
}

int CountLines(const std::string &log, const std::string &line) {
  int count = 0;
  for (const std::string &l : Lines(log))
    if (l == line) ++count;
  return count;
}

std::vector<char *> Argv(const std::vector<std::string> &args) {
  std::vector<char *> v;
  // The pointers borrow the strings' storage, so args must outlive the result unchanged.
  for (const std::string &a : args) v.push_back(const_cast<char *>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

}  // namespace

std::string MonitorPath() { return std::string(BATTMON_STAGE_DIR) + "/battmon"; }
std::string BattlogPath() { return std::string(BATTMON_STAGE_DIR) + "/battlog"; }

std::string SourcePath(const std::string &relative) {
  return std::string(BATTMON_SOURCE_DIR) + "/" + relative;
}

void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void CopyAsset(const std::string &dir, const std::string &name) {
  std::ifstream in(std::string(BATTMON_STAGE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  WriteFile(dir + "/" + name, s.str());
}

namespace {
// MakeTempDir starts every folder name with this and RemoveTree deletes nothing without it, so the
// two must share it.
const std::string TempPrefix = "battmon-";
}  // namespace

std::string MakeTempDir(const std::string &what) {
  // mkdtemp replaces the X's in place, so path itself becomes the folder's real name.
  std::string path = (std::filesystem::temp_directory_path() / (TempPrefix + what + "-XXXXXX")).string();
  if (!mkdtemp(path.data())) ADD_FAILURE() << "no temporary folder: " << strerror(errno);
  return path;
}

std::string MakeRunDir(bool withAssets) {
  std::string dir = MakeTempDir("run");
  if (withAssets)
    for (const char *name : {"body.png", "battery.png", "frame.png", "libmono.ttf"}) CopyAsset(dir, name);
  return dir;
}

void RemoveTree(const std::string &dir) {
  const std::filesystem::path path(dir);
  // Both tests must pass before anything is deleted. With /tmp as the temporary directory,
  // /tmp/battmon-run-a1B2c3 goes, while /tmp/other and /tmp/battmon-run-a1B2c3/sub stay.
  if (path.parent_path() != std::filesystem::temp_directory_path() ||
      path.filename().string().rfind(TempPrefix, 0) != 0)
    return;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

ProgramRun StartProgram(const std::string &path, const std::string &dir, const std::vector<std::string> &args,
                        const std::vector<std::string> &env, const std::vector<std::string> &prefix,
                        ErrorOutput errors, const std::string &outputFile) {
  // A prefix comes first, so its first word is what execv runs, and path and args become arguments
  // to it.
  std::vector<std::string> argv = prefix;
  argv.push_back(path);
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2] = {-1, -1}, err[2] = {-1, -1};
  if ((outputFile.empty() && pipe(out) != 0) || (errors == ErrorOutput::Apart && pipe(err) != 0)) {
    ADD_FAILURE() << "no pipe for " << path << ": " << strerror(errno);
    // The first pipe may be open when the second fails. The empty ProgramRun returned has pid -1,
    // for which WaitExit gives -1 at once.
    for (int fd : {out[0], out[1]})
      if (fd >= 0) close(fd);
    return ProgramRun();
  }
  fflush(nullptr);
  ProgramRun run;
  run.pid = fork();
  if (run.pid == 0) {
    if (outputFile.empty()) {
      dup2(out[1], 1);
    } else {
      // Opened before the chdir below, so a relative outputFile is found from the test's working
      // directory, not from dir.
      int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      close(fd);
    }
    // This has to follow the redirection of descriptor 1: copied earlier, errors would go to the
    // test's own standard output.
    if (errors == ErrorOutput::Merged) dup2(1, 2);
    if (errors == ErrorOutput::Apart) dup2(err[1], 2);
    // The copies on 1 and 2 are enough. A read end left open in the program would keep it from
    // noticing that the test had closed its side.
    for (int fd : {out[0], out[1], err[0], err[1]})
      if (fd > 2) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string &e : env) {
      // The first '=' splits: "A=b=c" sets A to "b=c", "A=" sets it to nothing, and "A" unsets it.
      size_t eq = e.find('=');
      if (eq == std::string::npos)
        unsetenv(e.c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<char *> v = Argv(argv);
    // execv does not search PATH, and a relative path is resolved from dir by now.
    execv(v[0], v.data());
    _exit(127);
  }
  // While the parent holds a write end, read never reports the end of the output.
  if (out[1] >= 0) close(out[1]);
  if (err[1] >= 0) close(err[1]);
  run.out = out[0];
  run.err = err[0];
  return run;
}

ProgramRun StartMonitor(const std::string &dir, const std::vector<std::string> &args,
                        const std::vector<std::string> &env, const std::vector<std::string> &prefix) {
  return StartProgram(MonitorPath(), dir, args, env, prefix);
}

bool WaitForLineCount(ProgramRun &run, const std::string &line, int count, int timeoutMs) {
  long long end = NowMs() + timeoutMs;
  while (CountLines(run.log, line) < count) {
    long long left = end - NowMs();
    // Only standard output feeds run.log, so its end stops the wait even while standard error is
    // still open.
    if (left <= 0 || !ReadSome(run, (int)(left < 100 ? left : 100)) || run.out < 0)
      return CountLines(run.log, line) >= count;
  }
  return true;
}

bool WaitForLine(ProgramRun &run, const std::string &line, int timeoutMs) {
  return WaitForLineCount(run, line, 1, timeoutMs);
}

void DrainFor(ProgramRun &run, int ms) {
  long long end = NowMs() + ms;
  for (long long left = ms; left > 0 && ReadSome(run, (int)(left < 100 ? left : 100)); left = end - NowMs()) {
  }
}

int WaitExit(ProgramRun &run, int timeoutMs) {
  if (run.pid <= 0) return -1;  // never started: waitpid would take any child
  long long end = NowMs() + timeoutMs;
  // Output is read before the exit is awaited, since a child blocked on a full pipe could not
  // exit. Even a timeoutMs of 0 allows one read and one look at waitpid before the kill.
  while (ReadSome(run, 100) && NowMs() < end) {
  }
  int status = 0;
  for (;;) {
    pid_t r = waitpid(run.pid, &status, WNOHANG);
    if (r == run.pid) break;
    if (NowMs() >= end) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, &status, 0);
      // Runs until both streams have ended, which also closes their read ends.
      while (ReadSome(run, 0)) {
      }
      run.pid = -1;
      return -1;
    }
    usleep(10000);
  }
  while (ReadSome(run, 0)) {
  }
  // The pid is already reaped, so a second WaitExit must not wait for it.
  run.pid = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL (9) from elsewhere gives 137; one killed here at the timeout gives
  // -1.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int RunProgramToExit(ProgramRun &run, const std::string &path, const std::string &dir,
                     const std::vector<std::string> &args, ErrorOutput errors, const std::string &outputFile,
                     int timeoutMs) {
  run = StartProgram(path, dir, args, {}, {}, errors, outputFile);
  return WaitExit(run, timeoutMs);
}

int RunToExit(ProgramRun &run, const std::string &dir, const std::vector<std::string> &args,
              const std::vector<std::string> &env, const std::vector<std::string> &prefix, int timeoutMs) {
  run = StartMonitor(dir, args, env, prefix);
  return WaitExit(run, timeoutMs);
}

std::vector<std::string> Lines(const std::string &log) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = log.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(log.substr(start, nl - start));
  // A last piece without a newline is a line too: "a\nb" gives a and b, "a\n" only a.
  if (start < log.size()) lines.push_back(log.substr(start));
  return lines;
}

std::vector<std::string> LinesAfter(const std::string &log, const std::string &after) {
  std::vector<std::string> lines = Lines(log);
  // The first match decides; later repeats of it stay in the result.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == after) return std::vector<std::string>(lines.begin() + i + 1, lines.end());
  return lines;
}

bool HaveProgram(const char *name) {
  return RunCommand({"sh", "-c", std::string("command -v ") + name + " >/dev/null 2>&1"}) == 0;
}

int RunInChild(const std::function<int()> &fn, std::string *out) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  // The child flushes and exits normally, so text still buffered at the fork would be written a
  // second time, into the captured output.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    int code = fn();
    fflush(nullptr);
    // Only the low eight bits of code reach the parent. Whatever else fn changes in memory stays
    // in the child.
    exit(code);
  }
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  // Read to the end before waitpid, even when out is null, or a child that fills the pipe would
  // never finish.
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0 && out) out->append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunCommand(const std::vector<std::string> &argv, std::string *out) {
  return RunInChild(
      [&] {
        std::vector<char *> v = Argv(argv);
        execvp(v[0], v.data());
        // Reached only when execvp fails; the return after it just gives the lambda its int
        // result.
        _exit(127);
        return 127;
      },
      out);
}

void ExpectShutdownLines(const std::string &log) {
  std::vector<std::string> lines = Lines(log);
  // Returns from here on a shorter log, so that the range of the last four lines below is valid.
  ASSERT_GE(lines.size(), 4u) << log;
  std::vector<std::string> last(lines.end() - 4, lines.end());
  for (int slot = 1; slot <= 3; ++slot) {
    std::string prefix = "Freeing surface " + std::to_string(slot) + " at 0x";
    const std::string &line = last[slot - 1];
    // The address differs from run to run, so only its form counts: "0x55d0" passes, "0x" alone or
    // with other text behind it does not.
    EXPECT_TRUE(line.rfind(prefix, 0) == 0 && line.size() > prefix.size() &&
                line.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos)
        << line;
  }
  EXPECT_EQ(last[3], "Exited cleanly");
  EXPECT_EQ(log.back(), '\n');
}

StdoutSilenced::StdoutSilenced() {
  // Text printed earlier still belongs on the real standard output.
  fflush(stdout);
  int null = open("/dev/null", O_WRONLY);
  if (null < 0) return;
  saved = dup(1);
  if (saved >= 0 && dup2(null, 1) < 0) {
    close(saved);
    saved = -1;
  }
  close(null);
}

void StdoutSilenced::Restore() {
  if (saved < 0) return;
  // Flushed while descriptor 1 is still /dev/null, so that silenced text does not surface
  // afterwards.
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  saved = -1;
}
