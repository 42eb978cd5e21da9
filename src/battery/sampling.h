// One battery reading per call, in the given reading mode.
#pragma once
#include <cstdint>

// 0 means no reading was obtained.
uint16_t ReadBattery(uint8_t mode);
