// The main loop: one reading and one frame per cycle, then a wait cut into sub-steps.
#pragma once
#include <stdint.h>

// The wait after a frame: `steps` sub-steps of ms / steps milliseconds, input handled before each;
// an input that takes effect ends it after the current sub-step. The loop passes CycleSteps and
// CycleMs; steps must be no more than CycleSteps, the value such an input puts into Tick.
void WaitCycle(uint16_t steps, uint16_t ms);
// Read, draw, present, wait.
void RunCycle();
// Cycles until the quit flag is set.
void RunLoop();
