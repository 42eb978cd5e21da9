// Charge level of a raw reading: 0 full .. 3 empty.
#pragma once
#include <cstdint>

int32_t LevelOf(uint16_t reading);
