// Battery logs as the logger writes them, made up for the report's tests, and a private folder to
// keep them in.
#pragma once

#include <string>
#include <vector>

#include "support/harness.h"  // ReadFile, WriteFile, MakeTempDir

struct Reading {
  double seconds;
  int reading;  // 0: no reading
};

// The time column for a moment so many seconds after 2026-12-15T10:00:00Z.
std::string UtcAt(double seconds);

// The three header lines of a 1.0.0 run started 2026-12-15T10:00:00Z.
std::string LogHeader(const std::string &mode = "F100", const std::string &interval = "60");
// The four header lines of a 1.1.0 run started then, or so many seconds later.
std::string LogHeader110(const std::string &mode = "F100", const std::string &interval = "60",
                         int empty = 608, const std::string &learned = "no earlier run",
                         double startedAt = 0);
// A 1.1.0 reading line: seconds with 1 decimal, or 3 when the interval is under a second.
std::string ReadingLine110(double seconds, const std::string &mode, int reading,
                           const std::string &minutesLeft = "", const std::string &basis = "",
                           int decimals = 1);
// One reading line with its end of line; the level is the reading's (3 for no reading).
std::string ReadingLine(double seconds, const std::string &mode, int reading,
                        const std::string &minutesLeft = "");
std::string StopLine(double seconds);
// A whole run: header, readings, and the stop line when stopSeconds >= 0.
std::string RunLog(const std::string &mode, const std::vector<Reading> &readings, double stopSeconds = -1);

// A F100 run falling from `from` by `perHour` each hour, one reading a minute, with a little noise.
std::vector<Reading> FallingF100(int minutes, double from, double perHour);
// A F200 run: each state's reading for the given number of minutes, one reading a minute.
std::vector<Reading> F200Steps(int fullMinutes, int highMinutes, int lowMinutes, int emptyMinutes);

// A fresh temporary folder, removed with everything in it when the object goes.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  // Writes bytes to name in the folder and returns its path.
  std::string Write(const std::string &name, const std::string &bytes) const;
  std::string Path(const std::string &name) const { return dir + "/" + name; }
  std::string dir;
};
