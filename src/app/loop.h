// The main loop: one reading and one frame per cycle, then a wait cut into sub-steps.
#pragma once

// The wait after a frame: CycleSteps sub-steps of CycleMs / CycleSteps milliseconds, input handled before each.
void WaitCycle();
// Read, draw, present, wait.
void RunCycle();
// Cycles until the quit flag is set.
void RunLoop();
