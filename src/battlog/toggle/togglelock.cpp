#include "battlog/toggle/togglelock.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "battlog/toggle/processes.h"

const char *const ToggleLock = "battlog.lock";

namespace {

const char *const LockPid = "battlog.lock/pid";
const char *const BreakLock = "battlog.lock.break";
const int NapMs = 200;
// In naps: how long a toggle tries, and how long a holder may take between its mkdir and its pid.
const int RoundsMax = 100, EmptyMax = 10, BreakerMax = 20;

void Nap() { usleep(NapMs * 1000); }

// 0 when made, 1 when it exists, 2 when nothing can be made here.
int MakeDir(const char *path) {
  if (mkdir(path, 0777) == 0) return 0;
  struct stat st;
  if (errno == EEXIST || (stat(path, &st) == 0 && S_ISDIR(st.st_mode))) return 1;
  return 2;
}

std::string Holder() {
  std::string text;
  int fd = open(LockPid, O_RDONLY);
  if (fd < 0) return text;
  char buffer[32];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) text.assign(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

bool WritePid() {
  int fd = open(LockPid, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  char text[32];
  int n = snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
  bool ok = write(fd, text, static_cast<size_t>(n)) == n;
  return close(fd) == 0 && ok;
}

void RemoveLock() {
  unlink(LockPid);
  rmdir(ToggleLock);
}

}  // namespace

LockOutcome TakeToggleLock(const std::string &folder, long logger) {
  int empty = 0;
  for (int round = 0; round < RoundsMax; ++round) {
    int made = MakeDir(ToggleLock);
    if (made == 0) {
      if (WritePid()) return LockTaken;
      RemoveLock();
      return LockUnwritable;
    }
    if (made == 2) return LockUnwritable;
    std::string holder = Holder();
    long pid = 0;
    if (ParsePid(holder, pid) && pid != logger && IsToggleIn(pid, folder)) return LockBusy;
    if (holder.empty() && empty < EmptyMax) {
      ++empty;  // its holder may be between the mkdir and the pid
      Nap();
      continue;
    }
    made = MakeDir(BreakLock);
    if (made == 0) {
      if (Holder() == holder) RemoveLock();
      rmdir(BreakLock);
      continue;
    }
    if (made == 2) return LockUnwritable;
    struct stat st;
    if (stat(BreakLock, &st) != 0) continue;  // another toggle's break has just ended: look again
    if (empty >= BreakerMax) {
      // A breaker lives for an instant: one that never finished is gone.
      if (rmdir(BreakLock) != 0 && errno != ENOENT) return LockUnwritable;
    } else {
      ++empty;
      Nap();
    }
  }
  return LockStuck;
}

void ReleaseToggleLock() { RemoveLock(); }
