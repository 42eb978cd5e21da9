// A private X server for one test, and the monitor started in a window on it.
#pragma once

#include <string>
#include <vector>

#include "support/harness.h"

struct XServer {
  pid_t pid = -1;
  int display = -1;
  std::string name;  // ":N"
};

// Starts Xvfb on a free display (Xvfb -displayfd), screen 640x480 at the given depth, with
// -noreset: without it Xvfb resets whenever its last client disconnects and refuses connections
// meanwhile. display is -1 when it did not start.
XServer StartXvfb(int depth = 24);
void StopXvfb(XServer &x);

// Starts the monitor in dir on the X server (prefix, args and env as StartMonitor takes them) and
// waits until its top-level window is there; the window's id, or 0 (the run is then ended). Every
// window test starts the monitor through this. It tries once: on an Xvfb started with -noreset
// the monitor's connection is never refused (0 refusals in 100 connections right after start),
// where without it one in five was.
unsigned long StartMonitorInWindow(ProgramRun &run, const XServer &x, const std::string &dir,
                                   const std::vector<std::string> &args = {},
                                   const std::vector<std::string> &env = {},
                                   const std::vector<std::string> &prefix = {}, int timeoutMs = 15000);
