// One run's line on the chart: its readings and the time left it showed against time, thinned as
// it grows so that a log of any length takes bounded memory.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/format/thinning.h"

// A point's time left when its line showed none.
const uint16_t ChartNoMinutes = 0xFFFF;

struct ChartPoint {
  int64_t Ms;                      // since the start
  uint16_t Reading;                // 0: no reading (the line breaks there)
  uint16_t MinutesTenths;          // the time left shown, or ChartNoMinutes
  uint16_t LowTenths, HighTenths;  // its range, or ChartNoMinutes
};

struct ChartSeries {
  std::string Name;  // the file's name (and the run's number in a file of several), for the legend
  std::string Note;  // a few words after it: mode and duration
  std::vector<ChartPoint> Points;
  ChartPoint Last;     // the latest point, kept or not, so that the line ends where the run did
  Thinning Thin;       // of Points
  bool Estimates;      // some line showed a time left
  int64_t TruthEndMs;  // when the true time left reached 0 (the empty point), or -1 when unknown
};

// Points kept at most (an even number); past it every other one is dropped and the stride doubles.
const size_t ChartPointsMax = 8192;

void StartSeries(ChartSeries &s, const std::string &name);
void AddToSeries(ChartSeries &s, int64_t ms, uint16_t reading, uint16_t minutesTenths = ChartNoMinutes,
                 uint16_t lowTenths = ChartNoMinutes, uint16_t highTenths = ChartNoMinutes);
