// The F200 levels of a run as they are entered: a level counts as entered once it holds for a few
// readings, so a state that wavers at a boundary neither enters a level early nor undoes one (a
// fuller level after an emptier one is ignored: wavering or charging). The boundary lies between
// the first sight of the emptier level and the first of the readings that held: it is entered half
// way between them, unless that sight came too long before (a glitch), then at the holding start.
#pragma once
#include <stdint.h>

#include "battlog/format/levelnames.h"

// Readings in a row a level must hold before it counts as entered.
const int32_t LevelHoldReadings = 3;
// Readings a wavering boundary may take at most, from the first sight of the emptier level.
const int32_t LevelWaverReadings = 12;

struct LevelTrack {
  bool Started;
  int32_t FirstLevel;                // the level of the run's first reading: begun in, not entered
  int32_t Level;                     // the level held now
  int64_t EnteredMs[LogLevelCount];  // when each level was entered in this run; -1 when it was not
  int32_t Candidate;                 // an emptier level seen, not yet held long enough
  int32_t CandidateCount;
  int64_t CandidateMs;
  int32_t Readings;     // readings followed
  int32_t SeenReading;  // the reading at which an emptier level was first seen; -1 none
  int64_t SeenMs;
};

void StartLevels(LevelTrack &t);
// Follows the reading's level at ms; true when a level was entered at this reading. The empty
// level (3) counts at once: the run is over.
bool FollowLevels(LevelTrack &t, int64_t ms, int32_t level);
