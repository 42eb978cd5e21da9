// One run's line on the chart: its readings against time, thinned as it grows so that a log of
// any length takes bounded memory.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct ChartPoint {
  uint32_t tenths;   // seconds since the start, in tenths
  uint16_t reading;  // 0: no reading (the line breaks there)
};

struct ChartSeries {
  std::string name;  // the file's name, for the legend
  std::string note;  // a few words after it: mode and duration
  std::vector<ChartPoint> points;
  ChartPoint last;   // the latest point, kept or not, so that the line ends where the run did
  uint32_t stride;   // keep one point in stride
  uint32_t pending;  // points passed over since the last one kept
};

// Points kept at most (an even number); past it every other one is dropped and the stride doubles.
const size_t ChartPointsMax = 8192;

void StartSeries(ChartSeries *s, const std::string &name);
void AddToSeries(ChartSeries *s, uint32_t tenths, uint16_t reading);
