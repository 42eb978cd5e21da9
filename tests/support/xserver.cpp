/*
 * Runs Xvfb as a child process and finds the monitor's window on it through xdotool. StartXvfb
 * learns the display number through a pipe, and the name it stores becomes the DISPLAY that
 * StartMonitorInWindow passes on. StopXvfb ends and reaps the server.
 */
#include "support/xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

XServer StartXvfb(int depth) {
  XServer x;
  int fds[2];
  if (pipe(fds) != 0) return x;
  fflush(nullptr);
  x.pid = fork();
  if (x.pid == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // The write end stays open across the exec, and Xvfb is told its number as text.
    std::string fd = std::to_string(fds[1]);
    std::string screen = "640x480x" + std::to_string(depth);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", (char *)nullptr);
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes the display's number once it accepts connections.
  std::string number;
  long long end = NowMs() + 15000;
  for (char c; number.find('\n') == std::string::npos && NowMs() < end;) {
    pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    // Bytes are gathered up to the newline, so "99\n" gives display 99. Any other result than one
    // byte means that the pipe has ended, as when the exec failed.
    if (read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  close(fds[0]);
  number = number.substr(0, number.find('\n'));
  if (number.empty()) {
    StopXvfb(x);
    return x;
  }
  x.display = atoi(number.c_str());
  x.name = ":" + number;
  return x;
}

void StopXvfb(XServer &x) {
  if (x.pid > 0) {
    kill(x.pid, SIGTERM);
    waitpid(x.pid, nullptr, 0);
  }
  x.pid = -1;
  x.display = -1;
}

unsigned long StartMonitorInWindow(ProgramRun &run, const XServer &x, const std::string &dir,
                                   const std::vector<std::string> &args, const std::vector<std::string> &env,
                                   const std::vector<std::string> &prefix, int timeoutMs) {
  std::vector<std::string> withDisplay = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.name};
  // The caller's entries come last, so they override these two when StartProgram applies them in
  // order.
  withDisplay.insert(withDisplay.end(), env.begin(), env.end());
  run = StartMonitor(dir, args, withDisplay, prefix);
  for (long long end = NowMs() + timeoutMs; NowMs() < end;) {
    std::string windows;
    RunCommand({"env", "DISPLAY=" + x.name, "xdotool", "search", "--pid", std::to_string(run.pid)}, &windows);
    // xdotool prints one id per line, and strtoul stops after the first.
    if (!windows.empty()) return std::strtoul(windows.c_str(), nullptr, 10);
    siginfo_t info = {};
    // Ended without a window: left unreaped, for the caller's WaitExit to read its log and status.
    if (waitid(P_PID, run.pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == run.pid) return 0;
    usleep(100000);
  }
  // No window in time: a limit of 0 kills and reaps a monitor that is still running.
  WaitExit(run, 0);
  return 0;
}
