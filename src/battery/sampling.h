// One battery reading per call, in the given reading mode.
#pragma once
#include <stdint.h>

// Samples averaged per F100 reading.
const int BattSampleCount = 12;
// The F200 ADC's control request: _IOR('v', 0, 4), issued with argument 0 before the records are read.
const unsigned long AdcBatteryRequest = 0x80047600UL;
// Records read at most while the ADC keeps delivering values above 3; past it the call fails.
const int AdcMaxRecords = 100;
// The F200 state map: device value 0..3 onto the F100 scale, each the lowest reading of its level.
const uint16_t AdcStateReadings[4] = {833, 721, 609, 600};
// Simulated readings: 500..899.
const int DebugReadingBase = 500;
const int DebugReadingSpan = 400;

// 0 means no reading was obtained.
uint16_t ReadBattery(uint8_t mode);
