#include "battlog/estimate/profile.h"

#include "battery/level.h"
#include "battlog/estimate/levels.h"
#include "battlog/estimate/mains.h"
#include "state/modes.h"

namespace {

// Readings whose mean says how a run began.
const size_t StartReadings = 3;

// A block of the monotone fit: consecutive readings pooled to their mean.
struct Block {
  int64_t SumReadings;
  int64_t SumMs;
  int64_t Count;
};

// The non-rising fit closest to the readings (pooling adjacent violators), so that noise on a
// flat stretch neither runs the curve ahead nor back.
void FitCurve(const std::vector<int64_t> &ms, const std::vector<uint16_t> &readings,
              std::vector<CurvePoint> &curve) {
  std::vector<Block> blocks;
  blocks.reserve(readings.size());
  for (size_t i = 0; i < readings.size(); ++i) {
    Block b = {readings[i], ms[i], 1};
    // Merge while the block before does not lie above this one: mean(prev) <= mean(b).
    while (!blocks.empty() && blocks.back().SumReadings * b.Count <= b.SumReadings * blocks.back().Count) {
      b.SumReadings += blocks.back().SumReadings;
      b.SumMs += blocks.back().SumMs;
      b.Count += blocks.back().Count;
      blocks.pop_back();
    }
    blocks.push_back(b);
  }
  std::vector<CurvePoint> all;
  all.reserve(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    CurvePoint p;
    p.Reading16 = static_cast<int32_t>((blocks[i].SumReadings * 16 + blocks[i].Count / 2) / blocks[i].Count);
    p.Ms = blocks[i].SumMs / blocks[i].Count;
    if (all.empty() || p.Reading16 < all.back().Reading16) all.push_back(p);
  }
  // Thinned by steps of reading, the first and the last point kept.
  int32_t span = all.front().Reading16 - all.back().Reading16;
  int32_t step = span / static_cast<int32_t>(MaxCurvePoints - 2) + 1;
  curve.clear();
  for (size_t i = 0; i < all.size(); ++i) {
    bool last = i + 1 == all.size();
    if (curve.empty() || last || all[i].Reading16 <= curve.back().Reading16 - step) {
      if (last && curve.size() == MaxCurvePoints) curve.pop_back();
      curve.push_back(all[i]);
    }
  }
}

}  // namespace

bool LearnRun(const std::string &name, uint8_t mode, uint16_t emptyReading, const int64_t *ms,
              const uint16_t *readings, size_t count, LearnedRun &run) {
  std::vector<int64_t> times;
  std::vector<uint16_t> values;
  bool empty = false;
  // Time on the mains is left out, and so is the charge it gave, until the readings are back at
  // the level they left: the curve is the battery's alone, its later times moved up by the gap.
  MainsWatch mains;
  StartMains(mains);
  bool away = false;
  int32_t resumeAt = 0;
  int64_t pausedMs = 0, gapMs = 0, shiftMs = 0, lastMs = 0;
  for (size_t i = 0; i < count && !empty; ++i) {
    if (readings[i] == 0) continue;
    if (i > 0 && ms[i] < lastMs) return false;  // time must not run back
    lastMs = ms[i];
    if (mode == ModeF100 && WatchMains(mains, readings[i]) && mains.OnMains) {
      for (int32_t k = 1; k < MainsReadings && !times.empty(); ++k) {
        times.pop_back();
        values.pop_back();
      }
      if (times.empty()) return false;
      away = true;
      resumeAt = mains.Low;
      pausedMs = times.back();
      gapMs = times.size() >= 2 ? times.back() - times[times.size() - 2] : 0;
    }
    if (away) {
      if (mains.OnMains || readings[i] > resumeAt) continue;
      away = false;
      shiftMs = ms[i] - pausedMs - gapMs;
    }
    times.push_back(ms[i] - shiftMs);
    values.push_back(readings[i]);
    empty = readings[i] <= emptyReading;
  }
  if (!empty || times.size() < MinLearnReadings + 1) return false;
  int64_t origin = times[0];
  for (size_t i = 0; i < times.size(); ++i) times[i] -= origin;
  if (times.back() <= 0) return false;

  run.Name = name;
  run.Mode = mode;
  run.DurationMs = times.back();
  int64_t sum = 0;
  for (size_t i = 0; i < StartReadings; ++i) sum += values[i];
  run.Start16 = static_cast<int32_t>((sum * 16 + StartReadings / 2) / StartReadings);
  run.Curve.clear();
  run.FirstLevel = 0;
  for (int32_t l = 0; l < LogLevelCount; ++l) run.LevelMs[l] = -1;
  if (mode == ModeF200) {
    LevelTrack t;
    StartLevels(t);
    for (size_t i = 0; i < values.size(); ++i) FollowLevels(t, times[i], LevelOf(values[i]));
    run.FirstLevel = t.FirstLevel;
    run.LevelMs[t.FirstLevel] = 0;
    for (int32_t l = t.FirstLevel + 1; l < 3; ++l) run.LevelMs[l] = t.EnteredMs[l];
    run.LevelMs[3] = run.DurationMs;
  } else {
    FitCurve(times, values, run.Curve);
  }
  return true;
}

int64_t CurveMs(const LearnedRun &run, int32_t reading16) {
  const std::vector<CurvePoint> &c = run.Curve;
  if (c.empty()) return 0;
  if (reading16 >= c.front().Reading16) return c.front().Ms;
  if (reading16 <= c.back().Reading16) return c.back().Ms;
  // The first point at or below the reading; the one before lies above it.
  size_t lo = 1, hi = c.size() - 1;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (c[mid].Reading16 <= reading16)
      hi = mid;
    else
      lo = mid + 1;
  }
  const CurvePoint &a = c[lo - 1];
  const CurvePoint &b = c[lo];
  return a.Ms + (b.Ms - a.Ms) * (a.Reading16 - reading16) / (a.Reading16 - b.Reading16);
}

int32_t CurveReading16(const LearnedRun &run, int64_t ms) {
  const std::vector<CurvePoint> &c = run.Curve;
  if (c.empty()) return 0;
  if (ms <= c.front().Ms) return c.front().Reading16;
  if (ms >= c.back().Ms) return c.back().Reading16;
  size_t lo = 1, hi = c.size() - 1;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (c[mid].Ms >= ms)
      hi = mid;
    else
      lo = mid + 1;
  }
  const CurvePoint &a = c[lo - 1];
  const CurvePoint &b = c[lo];
  if (b.Ms == a.Ms) return b.Reading16;
  return a.Reading16 - static_cast<int32_t>((a.Reading16 - b.Reading16) * (ms - a.Ms) / (b.Ms - a.Ms));
}
