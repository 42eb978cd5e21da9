#include "battlog/estimate/observe.h"

#include "state/config.h"
#include "state/modes.h"

namespace {

// The F200 state readings' intervals, indexed by level: a state stands for every reading of its
// level (the high level up to what fresh cells give, well above its boundary).
const int32_t F200TopCounts = LevelHighTop + 120;

}  // namespace

Observation ObservationOf(uint8_t mode, uint16_t reading, uint16_t emptyReading) {
  Observation o;
  if (mode != ModeF200) {
    o.Low16 = o.High16 = reading * 16;
    return o;
  }
  if (reading > LevelHighTop) {
    o.Low16 = LevelHighTop * 16 + 1;
    o.High16 = F200TopCounts * 16;
  } else if (reading > LevelLowTop) {
    o.Low16 = LevelLowTop * 16 + 1;
    o.High16 = LevelHighTop * 16;
  } else if (reading > emptyReading) {
    o.Low16 = emptyReading * 16 + 1;
    o.High16 = LevelLowTop * 16;
  } else {
    o.Low16 = 0;
    o.High16 = emptyReading * 16;
  }
  return o;
}

int32_t CoreOf(bool learned, bool states) {
  return learned ? CoreQuarters : LooseCoreQuarters * (states ? IntervalCores : 1);
}
