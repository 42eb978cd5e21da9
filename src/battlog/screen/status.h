// The status of the logging in a folder, for the console's screen (battlog-status.gpe) and the
// terminal (battlog status): the live log's start, last reading, time left and a small chart of the
// run so far; or, with no logger writing, the last run's summary.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/chart/chartseries.h"
#include "battlog/chart/raster.h"

struct StatusFacts {
  bool HaveLog;
  std::string Name;     // the newest log (FindNewestLog in status.cpp)
  std::string Problem;  // why it could not be read, when it could not
  bool Live;            // a logger writes it now: no stop line, and its last line is recent
  bool Stopped;         // its last run ended with the stop line
  bool Ahead;           // its last reading is dated after now: the clock was set back since
  std::string Started;
  int64_t IntervalMs;
  unsigned long Readings, Skipped;
  bool HaveLast;
  int64_t LastMs, LastWall;
  uint16_t LastReading;
  int LastLevel;  // the log's level: 0 full .. 3 empty
  bool HaveMinutes, HaveRange;
  uint32_t MinutesTenths, LowTenths, HighTenths;
  ChartSeries Series;  // this run's readings, thinned
};

// The newest log in folder and its last run, as of now (seconds since 1970).
void GatherStatus(const char *folder, int64_t now, StatusFacts &facts);
// What the status says, a line each.
std::vector<std::string> StatusLines(const StatusFacts &facts, int64_t now);
// The status screen: the lines and, when the run has readings, a small chart of them.
void DrawStatus(Raster &r, int width, int height, const StatusFacts &facts, int64_t now);
// battlog status [FOLDER]: prints the lines, and draws the screen on the framebuffer
// BATTLOG_SCREEN names, if any. ExitOk, or ExitFailed when the folder cannot be read (said why).
int RunStatus(const char *folder);
