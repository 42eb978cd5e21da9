// The reading modes. AppState.Mode always holds one of these; the battery module and the logger
// use them without the record.
#pragma once
#include <stdint.h>

const uint8_t ModeF100 = 0;   // /dev/batt
const uint8_t ModeF200 = 1;   // /dev/mmsp2adc
const uint8_t ModeDebug = 2;  // no device: simulated readings
