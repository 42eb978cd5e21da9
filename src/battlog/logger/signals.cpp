#include "battlog/logger/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t Stop = 0;
// A byte written here wakes a select() that started just before the flag was set, which a flag
// alone cannot do (no signalfd or pselect that can be trusted on Linux 2.4).
int WakePipe[2] = {-1, -1};

extern "C" void OnStopSignal(int) {
  int saved = errno;
  Stop = 1;
  if (WakePipe[1] >= 0) {
    ssize_t ignored = write(WakePipe[1], "x", 1);  // a full pipe already wakes the reader
    (void)ignored;
  }
  errno = saved;
}

bool NonBlockingCloseOnExec(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

bool InstallStopSignals() {
  if (WakePipe[0] < 0) {
    if (pipe(WakePipe) != 0) return false;
    if (!NonBlockingCloseOnExec(WakePipe[0]) || !NonBlockingCloseOnExec(WakePipe[1])) return false;
  }
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal ends the sleep it falls into
  const int stops[3] = {SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 3; ++i) {
    struct sigaction before;
    // Started under nohup (SIGHUP ignored), as the console's launcher does without setsid: the
    // hang-up of the session it came from is not a request to stop.
    if (stops[i] == SIGHUP && sigaction(SIGHUP, NULL, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    if (sigaction(stops[i], &action, NULL) != 0) return false;
  }
  struct sigaction ignore;
  memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return sigaction(SIGPIPE, &ignore, NULL) == 0;
}

bool StopRequested() { return Stop != 0; }

int StopSignalDescriptor() { return WakePipe[0]; }
