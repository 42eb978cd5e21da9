/*
 * Compares a reading with ascending thresholds; one exactly on LevelLowTop gets the emptier level,
 * 2.
 */
#include "battery/level.h"

int32_t LevelOf(uint16_t reading) {
  if (reading <= LevelEmptyTop) return 3;
  int32_t level = 2;
  if (reading > LevelLowTop) {
    level = 1;
    if (reading > LevelHighTop) level = 0;
  }
  return level;
}
