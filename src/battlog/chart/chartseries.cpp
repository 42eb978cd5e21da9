#include "battlog/chart/chartseries.h"

void StartSeries(ChartSeries &s, const std::string &name) {
  s.Name = name;
  s.Note.clear();
  s.Points.clear();
  s.Stride = 1;
  s.Pending = 0;
  s.Last.Ms = 0;
  s.Last.Reading = 0;
  s.Last.MinutesTenths = ChartNoMinutes;
  s.Estimates = false;
  s.TruthEndMs = -1;
}

void AddToSeries(ChartSeries &s, int64_t ms, uint16_t reading, uint16_t minutesTenths) {
  ChartPoint p;
  p.Ms = ms;
  p.Reading = reading;
  p.MinutesTenths = minutesTenths;
  s.Last = p;
  if (minutesTenths != ChartNoMinutes) s.Estimates = true;
  if (s.Pending + 1 < s.Stride) {
    ++s.Pending;
    return;
  }
  s.Pending = 0;
  s.Points.push_back(p);
  if (s.Points.size() >= ChartPointsMax) {
    size_t kept = 0;
    for (size_t i = 0; i < s.Points.size(); i += 2) s.Points[kept++] = s.Points[i];
    s.Points.resize(kept);
    // The newest point was dropped (the count is even): the next one kept is one old stride on.
    s.Pending = s.Stride;
    s.Stride *= 2;
  }
}
