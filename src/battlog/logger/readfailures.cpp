/*
 * Rations the no-reading message: SaidMs of -1 lets the first failure speak, and one nonzero
 * reading silences the run.
 */
#include "battlog/logger/readfailures.h"

void StartReadFailures(ReadFailures &f) {
  f.AnyReading = false;
  f.Tries = 0;
  f.SaidMs = -1;
}

bool ReadFailureDue(ReadFailures &f, uint16_t reading, int64_t nowMs) {
  if (reading != 0) f.AnyReading = true;
  if (f.AnyReading) return false;
  ++f.Tries;
  if (f.SaidMs >= 0 && nowMs - f.SaidMs < ReadFailuresQuietMs) return false;
  f.SaidMs = nowMs;
  return true;
}
