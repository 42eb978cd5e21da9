#include "battlog/chart/chartseries.h"

void StartSeries(ChartSeries *s, const std::string &name) {
  s->name = name;
  s->note.clear();
  s->points.clear();
  s->stride = 1;
  s->pending = 0;
  s->last.tenths = 0;
  s->last.reading = 0;
}

void AddToSeries(ChartSeries *s, uint32_t tenths, uint16_t reading) {
  s->last.tenths = tenths;
  s->last.reading = reading;
  if (s->pending + 1 < s->stride) {
    ++s->pending;
    return;
  }
  s->pending = 0;
  ChartPoint p = {tenths, reading};
  s->points.push_back(p);
  if (s->points.size() >= ChartPointsMax) {
    size_t kept = 0;
    for (size_t i = 0; i < s->points.size(); i += 2) s->points[kept++] = s->points[i];
    s->points.resize(kept);
    // The newest point was dropped (the count is even): the next one kept is one old stride on.
    s->pending = s->stride;
    s->stride *= 2;
  }
}
