// Charge level of a raw reading: 0 full .. 3 empty.
#pragma once
#include <stdint.h>

// Highest reading of levels 3, 2 and 1; a reading on a threshold belongs to the emptier side.
const uint16_t LevelEmptyTop = 608;
const uint16_t LevelLowTop = 720;
const uint16_t LevelHighTop = 832;

int32_t LevelOf(uint16_t reading);
