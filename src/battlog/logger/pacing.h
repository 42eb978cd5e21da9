// The sleep between readings: towards a deadline on the monotonic clock, so that the time a
// reading takes does not add up into drift, and cut short by a stop signal.
#pragma once
#include <stdint.h>

// The next deadline after `now` on the grid start, start + interval, start + 2 interval...:
// a reading that came late skips the slots it missed instead of hurrying to catch up.
int64_t NextDeadline(int64_t start, int32_t interval, int64_t now);
// Sleeps until the monotonic clock reaches deadline or a stop signal comes; one wake-up in the
// normal case. Returns false when a stop signal ended it.
bool SleepUntil(int64_t deadline);
