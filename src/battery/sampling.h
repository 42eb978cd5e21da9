// One battery reading per call, in the given reading mode.
#pragma once
#include <stdint.h>

#include "state/config.h"
#include "state/modes.h"

// How a reading attempt ended.
const int SampleOk = 0;
const int SampleOpenFailed = 1;  // the device could not be opened
const int SampleReadFailed = 2;  // F200: no record 0..3 came (error, end of file, or too many above 3)
const int SampleBadMode = 3;     // not one of the three modes: nothing was tried

// What one attempt found, before anything is logged.
struct BatterySample {
  uint16_t Reading;      // on the F100 scale; 0 means no reading was obtained
  int Outcome;           // one of the Sample* values above
  uint16_t DeviceValue;  // F100: the average; F200: the state 0..3; simulated: the reading
  int ShortReads;        // F100: reads that delivered less than a whole sample (the last one counts again)
};

// Takes one reading and logs nothing: for programs other than the monitor.
BatterySample SampleBattery(uint8_t mode);
// The monitor's reading: SampleBattery, then the mode's log line. 0 means no reading was obtained.
uint16_t ReadBattery(uint8_t mode);
