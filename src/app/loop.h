// The main loop: one reading and one frame per cycle, then a wait cut into sub-steps.
#pragma once
#include <cstdint>

// The wait after a frame: steps sub-steps of ms / steps milliseconds, input handled before each.
void WaitCycle(uint16_t steps, uint16_t ms);
// Read, draw, present, wait.
void RunCycle(uint16_t steps, uint16_t ms);
// Cycles until the quit flag is set.
void RunLoop();
