/*
 * Answers from /proc whether a pid is a battlog logger or toggle of a given folder. Checks on
 * plain text are kept apart from the reads, and IsLoggerOf and IsToggleIn join the two, taking a
 * failed read as no match. Nothing is remembered between calls, and a process can end at any time,
 * so an answer holds only for its moment and has to be asked again, as the toggle's wait for a
 * stop does.
 */
#include "battlog/toggle/processes.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

std::string ProcPath(long pid, const char *what) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/%s", pid, what);
  return path;
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ParsePid(const std::string &text, long &pid) {
  std::string digits = text;
  if (!digits.empty() && digits[digits.size() - 1] == '\n') digits.erase(digits.size() - 1);
  // Nine digits at most keep the value within a 32-bit long. pid is written only on success.
  if (digits.empty() || digits.size() > 9) return false;
  long value = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    value = value * 10 + (digits[i] - '0');
  }
  if (value <= 0) return false;
  pid = value;
  return true;
}

// "battlog", NUL, "toggle", NUL gives two arguments: the closing NUL adds no empty third, while an
// empty argument in the middle is kept.
std::vector<std::string> ArgumentsOf(const std::string &cmdline) {
  std::vector<std::string> args;
  size_t at = 0;
  while (at < cmdline.size()) {
    size_t end = cmdline.find('\0', at);
    if (end == std::string::npos) end = cmdline.size();
    args.push_back(cmdline.substr(at, end - at));
    at = end + 1;
  }
  return args;
}

bool IsToggleCommand(const std::vector<std::string> &args) {
  return args.size() == 2 && BaseName(args[0]) == "battlog" && args[1] == "toggle";
}

bool IsLoggerCommand(const std::vector<std::string> &args) {
  return IsToggleCommand(args) || (args.size() == 1 && BaseName(args[0]) == "battlog");
}

bool IsProgramOf(const std::string &exe, const std::string &folder) {
  std::string program = folder + "/battlog";
  // Linux adds this ending to the link when the program's file is removed or replaced while it
  // runs.
  return exe == program || exe == program + " (deleted)";
}

std::string ProcLink(long pid, const char *what) {
  char target[4096];
  // readlink adds no closing NUL, so the text is built from the length it returns.
  ssize_t n = readlink(ProcPath(pid, what).c_str(), target, sizeof target - 1);
  if (n <= 0) return "";
  return std::string(target, static_cast<size_t>(n));
}

bool ReadProcFile(long pid, const char *what, std::string &bytes) {
  bytes.clear();
  int fd = open(ProcPath(pid, what).c_str(), O_RDONLY);
  if (fd < 0) return false;
  char buffer[512];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return n == 0;
}

bool HasEnded(long pid) {
  std::string stat;
  if (!ReadProcFile(pid, "stat", stat)) return true;
  // "PID (NAME) STATE ...": the name may hold spaces and parentheses, the last ')' ends it.
  size_t close = stat.rfind(')');
  // In "12 (battlog) S 1" the state stands two past the last ')'. A zombie keeps its entry until
  // its parent reaps it, so Z counts as ended, as does text that cannot be made out.
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
}

bool IsLoggerOf(long pid, const std::string &folder) {
  std::string cmdline;
  return !HasEnded(pid) && IsProgramOf(ProcLink(pid, "exe"), folder) && ProcLink(pid, "cwd") == folder &&
         ReadProcFile(pid, "cmdline", cmdline) && IsLoggerCommand(ArgumentsOf(cmdline));
}

bool IsToggleIn(long pid, const std::string &folder) {
  std::string cmdline;
  // The calling toggle would match its own folder and arguments, so its own pid is left out first.
  return pid != getpid() && !HasEnded(pid) && ProcLink(pid, "cwd") == folder &&
         ReadProcFile(pid, "cmdline", cmdline) && IsToggleCommand(ArgumentsOf(cmdline));
}

std::string LogOpenBy(long pid, const std::string &folder) {
  // The logger's own descriptors are few: its standard three, the log, the wake-up pipe.
  for (int fd = 3; fd < 64; ++fd) {
    char what[16];
    snprintf(what, sizeof what, "fd/%d", fd);
    std::string target = ProcLink(pid, what);
    std::string name = BaseName(target);
    // The slash keeps /a/bc from passing for /a/b. ".csv" may stand anywhere in the name, since "
    // (deleted)" can follow it.
    if (target.compare(0, folder.size() + 1, folder + "/") == 0 && name.compare(0, 8, "battlog-") == 0 &&
        name.find(".csv") != std::string::npos)
      return target;
  }
  return "";
}
