// What the logger says on standard error while no reading has come: a run whose every reading
// fails writes lines of 0 that nobody may look at for hours.
#pragma once
#include <stdint.h>

struct ReadFailures {
  bool AnyReading;      // a reading has come: nothing more is said
  unsigned long Tries;  // the failed readings so far
  int64_t SaidMs;       // when it was last said (monotonic), or -1
};

// Said at most once in this span.
const int64_t ReadFailuresQuietMs = 60000;

void StartReadFailures(ReadFailures &f);
// Counts the reading (0: it failed) made at nowMs; true when the message is due now: at the first
// failure of a run without any reading, then at most once a minute while none comes.
bool ReadFailureDue(ReadFailures &f, uint16_t reading, int64_t nowMs);
