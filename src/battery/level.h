// Charge level of a raw reading: 0 full .. 3 empty.
#pragma once
#include <stdint.h>

#include "state/config.h"  // the thresholds

int32_t LevelOf(uint16_t reading);
