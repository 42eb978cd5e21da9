/*
 * Builds up a run's line point by point. StartSeries must come before the first AddToSeries, which
 * changes the kept points, their thinning state and the latest point together and relies on all
 * three having been reset.
 */
#include "battlog/chart/chartseries.h"

void StartSeries(ChartSeries &s, const std::string &name) {
  s.Name = name;
  s.Note.clear();
  s.Points.clear();
  StartThinning(s.Thin);
  s.Last.Ms = 0;
  s.Last.Reading = 0;
  s.Last.MinutesTenths = s.Last.LowTenths = s.Last.HighTenths = ChartNoMinutes;
  s.Estimates = false;
  s.TruthEndMs = -1;
}

void AddToSeries(ChartSeries &s, int64_t ms, uint16_t reading, uint16_t minutesTenths, uint16_t lowTenths,
                 uint16_t highTenths) {
  ChartPoint p;
  p.Ms = ms;
  p.Reading = reading;
  p.MinutesTenths = minutesTenths;
  // A range only with its figure, and both of its ends.
  bool range = minutesTenths != ChartNoMinutes && lowTenths != ChartNoMinutes && highTenths != ChartNoMinutes;
  p.LowTenths = range ? lowTenths : ChartNoMinutes;
  p.HighTenths = range ? highTenths : ChartNoMinutes;
  // Set apart from the thinning below, which may not keep this point.
  s.Last = p;
  if (minutesTenths != ChartNoMinutes) s.Estimates = true;
  KeepThinned(s.Points, s.Thin, p, ChartPointsMax);
}
