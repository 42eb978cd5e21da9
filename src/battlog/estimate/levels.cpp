/*
 * Turns a run's readings into entry times for its levels: StartLevels resets the track, then
 * FollowLevels, called in time order, moves the held level only towards empty.
 */
#include "battlog/estimate/levels.h"

void StartLevels(LevelTrack &t) {
  t.Started = false;
  t.FirstLevel = 0;
  t.Level = 0;
  for (int32_t i = 0; i < LogLevelCount; ++i) t.EnteredMs[i] = -1;
  t.Candidate = -1;
  t.CandidateCount = 0;
  t.CandidateMs = 0;
  t.Readings = 0;
  t.SeenReading = -1;
  t.SeenMs = 0;
}

bool FollowLevels(LevelTrack &t, int64_t ms, int32_t level) {
  if (level < 0 || level > LogLevelEmpty) return false;
  ++t.Readings;
  if (!t.Started) {
    t.Started = true;
    t.FirstLevel = level;
    t.Level = level;
    return false;
  }
  if (level <= t.Level) {  // the level held, or a fuller one: a waver, not a new level
    // SeenReading stays, so a waver keeps its first sight for placing the boundary.
    t.Candidate = -1;
    t.CandidateCount = 0;
    return false;
  }
  if (t.SeenReading < 0 || t.Readings - t.SeenReading > LevelWaverReadings) {
    t.SeenReading = t.Readings;
    t.SeenMs = ms;
  }
  // Another emptier level restarts the count: 1, 2, 1 from level 0 enters nothing.
  if (level != t.Candidate) {
    t.Candidate = level;
    t.CandidateCount = 0;
    t.CandidateMs = ms;
  }
  ++t.CandidateCount;
  if (t.CandidateCount < LevelHoldReadings && level != 3) return false;
  // First seen at 1000 ms and held from 5000 ms, a level before empty is entered at 3000 ms.
  int64_t entered = level == LogLevelEmpty ? ms : t.SeenMs + (t.CandidateMs - t.SeenMs) / 2;
  // Levels skipped between two readings are entered at the same time.
  for (int32_t l = t.Level + 1; l <= level; ++l) t.EnteredMs[l] = entered;
  t.Level = level;
  t.Candidate = -1;
  t.CandidateCount = 0;
  t.SeenReading = -1;
  return true;
}
