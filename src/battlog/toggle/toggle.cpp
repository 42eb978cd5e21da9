#include "battlog/toggle/toggle.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "battlog/exitstatus.h"
#include "battlog/logger/logger.h"
#include "battlog/logger/options.h"
#include "battlog/screen/hold.h"
#include "battlog/screen/notice.h"
#include "battlog/toggle/processes.h"
#include "battlog/toggle/togglelock.h"

const char *const ToggleUsage =
    "usage: battlog toggle\n"
    "Starts a logger in this folder, detached, or stops the one it started, and waits for its stop\n"
    "line: what the console menu's battlog.gpe runs. battlog-output.txt, replaced at each start,\n"
    "holds the logger's messages and the toggle's; battlog.pid names the logger, and the folder\n"
    "battlog.lock is held while a start or stop is under way. Only a battlog of this folder run as\n"
    "\"battlog toggle\" (or as \"battlog\" alone) is ever stopped. With BATTLOG_SCREEN naming the\n"
    "console's framebuffer, what happened is drawn there and stays two seconds.\n"
    "Exit status: 0 started or stopped (or another toggle was at work), 1 on failure, 2 bad arguments.\n";

namespace {

const char *const PidFile = "battlog.pid";
const char *const NewPidFile = "battlog.pid.new";
const char *const OutputFile = "battlog-output.txt";
const char *const Me = "battlog toggle: ";
const int NapMs = 50;
// A logger writes its stop line and ends at once on SIGTERM, and says where it logs as it starts;
// these leave a slow card plenty of time.
const int StopWaitMs = 10000, StartWaitMs = 10000;

void Nap() { usleep(NapMs * 1000); }

// To the menu's output, and to the output file when the card takes it.
void Say(const std::string &text) {
  std::string line = Me + text + "\n";
  fputs(line.c_str(), stderr);
  int fd = open(OutputFile, O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line.data(), line.size());
  (void)ignored;
  close(fd);
}

// A failure of the toggle's own, which the logger cannot know: said, and shown.
void Fail(const std::string &text) {
  Say(text);
  ShowNotice((Me + text).c_str());
}

bool ReadFile(const char *path, std::string &bytes) {
  bytes.clear();
  int fd = open(path, O_RDONLY);
  if (fd < 0) return false;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return n == 0;
}

long PidInFile() {
  std::string text;
  long pid = 0;
  if (!ReadFile(PidFile, text) || !ParsePid(text, pid)) return 0;
  return pid;
}

// The lines of the output file from offset on that are not the toggle's own: the logger's words.
std::string LoggerLines(size_t from) {
  std::string all, said;
  ReadFile(OutputFile, all);
  size_t at = from < all.size() ? from : all.size();
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    end = end == std::string::npos ? all.size() : end + 1;
    if (all.compare(at, strlen(Me), Me) != 0) said += all.substr(at, end - at);
    at = end;
  }
  return said;
}

size_t OutputSize() {
  struct stat st;
  return stat(OutputFile, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

bool EndsWithStopLine(const std::string &log) {
  std::string bytes;
  if (!ReadFile(log.c_str(), bytes)) return false;
  size_t end = bytes.size();
  if (end == 0 || bytes[end - 1] != '\n') return false;
  size_t start = bytes.rfind('\n', end - 2);
  start = start == std::string::npos ? 0 : start + 1;
  return bytes.compare(start, 16, "# stopped after ") == 0;
}

// The log's name as a person finds it in the folder (without /proc's " (deleted)").
std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t deleted = name.find(" (deleted)");
  return deleted == std::string::npos ? name : name.substr(0, deleted);
}

int Stop(long pid, const std::string &folder) {
  std::string log = LogOpenBy(pid, folder);
  size_t before = OutputSize();
  char number[32];
  snprintf(number, sizeof number, "%ld", pid);
  kill(static_cast<pid_t>(pid), SIGTERM);
  for (int waited = 0; IsLoggerOf(pid, folder) && waited < StopWaitMs; waited += NapMs) Nap();
  if (IsLoggerOf(pid, folder)) {
    // Its pid file stays, so that the next toggle tries again rather than start a second logger.
    Fail(std::string("the logger ") + number +
         " did not stop within 10 s of SIGTERM; it still runs, start battlog again to retry");
    return ExitFailed;
  }
  unlink(PidFile);
  if (!log.empty() && EndsWithStopLine(log)) {
    Say(std::string("stopped the logger ") + number + " (" + BaseName(log) + ")");
    return ExitOk;
  }
  // Its stop line did not come: the logger says why, when it could (a log deleted while it ran).
  std::string said = LoggerLines(before);
  std::string where = log.empty() ? "its log" : BaseName(log);
  Fail(std::string("the logger ") + number + " ended without its stop line in " + where +
       (said.empty() ? "" : " (its reason is above)"));
  return ExitFailed;
}

// The logger, in the child: a session of its own, no terminal, its messages in the output file.
// It waits for the parent's word that the pid file names it.
void RunChild(const char *program, int output, int go) {
  setsid();
  char word = 0;
  ssize_t got = read(go, &word, 1);
  close(go);
  if (got != 1 || word != 'g') _exit(ExitFailed);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);  // the readings are in the log; the output file is for the messages
    if (null > 2) close(null);
  }
  dup2(output, 2);
  if (output > 2) close(output);
  char *args[] = {const_cast<char *>(program), NULL};
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(1, args, line, error)) _exit(ExitFailed);
  int status = RunLogger(line);
  fflush(NULL);
  _exit(status);
}

// True when the child has ended; its status is then reaped.
bool ChildEnded(pid_t child) {
  int status = 0;
  return waitpid(child, &status, WNOHANG) == child;
}

int Start(const char *program, const std::string &folder) {
  unlink(PidFile);
  // The output file's first line takes its room on the card before the log takes the rest, so that
  // a card near full still has room for the logger's reason. One descriptor, appending, for the
  // toggle's lines and the logger's: none writes over another's.
  int output = open(OutputFile, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0666);
  std::string first = std::string(Me) + "starting battlog in " + folder + "\n";
  if (output < 0 || write(output, first.data(), first.size()) != static_cast<ssize_t>(first.size())) {
    if (output >= 0) close(output);
    Fail("cannot write " + folder + "/" + OutputFile + " (a read-only or full card?): battlog not started");
    return ExitFailed;
  }
  int pids = open(NewPidFile, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  int go[2];
  if (pids < 0 || pipe(go) != 0) {
    if (pids >= 0) close(pids);
    unlink(NewPidFile);
    close(output);
    Fail("cannot write " + folder + "/" + NewPidFile + " (a full card?): battlog not started");
    return ExitFailed;
  }
  fflush(NULL);
  pid_t child = fork();
  int forkError = errno;
  if (child == 0) {
    close(pids);
    close(go[1]);
    RunChild(program, output, go[0]);
  }
  close(go[0]);
  close(output);
  char number[32];
  int n = snprintf(number, sizeof number, "%ld\n", static_cast<long>(child));
  bool written = child > 0 && write(pids, number, static_cast<size_t>(n)) == n;
  if (close(pids) != 0) written = false;
  if (!written || rename(NewPidFile, PidFile) != 0) {
    close(go[1]);  // the child ends without logging
    if (child > 0) waitpid(child, NULL, 0);
    unlink(NewPidFile);
    if (child > 0)
      Fail("cannot write " + folder + "/" + PidFile + " (a full card?): battlog not started");
    else
      Fail(std::string("cannot start battlog: ") + strerror(forkError));
    return ExitFailed;
  }
  ssize_t told = write(go[1], "g", 1);
  close(go[1]);
  (void)told;
  // The logger says where it logs, or ends with its reason: the menu comes back after either.
  for (int waited = 0; waited < StartWaitMs; waited += NapMs) {
    if (ChildEnded(child)) {
      unlink(PidFile);
      if (!LoggerLines(0).empty())
        Say("battlog ended at once (its reason is above)");
      else
        Fail("battlog ended at once without saying why (a full card?)");
      return ExitFailed;
    }
    if (LoggerLines(0).find("battlog: logging to ") != std::string::npos) return ExitOk;
    Nap();
  }
  Say("battlog runs but has not said where it logs within 10 s");
  return ExitOk;
}

int Toggle(const char *program) {
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == NULL) {
    Fail(std::string("cannot tell which folder this is: ") + strerror(errno) + ": nothing done");
    return ExitFailed;
  }
  std::string folder = cwd;
  long pid = PidInFile();
  switch (TakeToggleLock(folder, pid)) {
    case LockTaken: break;
    case LockBusy:
      // On the menu's output only: the output file belongs to the toggle at work.
      fprintf(stderr, "%sanother start or stop of battlog is under way; nothing done\n", Me);
      ShowNotice("battlog toggle: another start or stop of battlog is under way; nothing done");
      return ExitOk;
    case LockUnwritable:
      Fail("cannot write in " + folder + " (a read-only or full card?): battlog not started");
      return ExitFailed;
    case LockStuck:
      Fail(folder + "/" + ToggleLock +
           " stays taken; if no start or stop is under way, remove it: nothing done");
      return ExitFailed;
  }
  pid = PidInFile();
  int status = pid != 0 && IsLoggerOf(pid, folder) ? Stop(pid, folder) : Start(program, folder);
  ReleaseToggleLock();
  return status;
}

}  // namespace

int RunToggle(const char *program) {
  int status = Toggle(program);
  HoldScreen(2);
  return status;
}
