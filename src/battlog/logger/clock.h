// The logger's two clocks: a monotonic one for the pacing and the seconds column, the wall clock
// (UTC) for the time column.
#pragma once
#include <stdint.h>
#include <time.h>

// Milliseconds from an arbitrary start; never goes back, whatever is done to the wall clock.
int64_t MonotonicMs();
// Adds the ticks since *last to *total and moves *last on; unsigned subtraction, so a tick counter
// that wraps around still counts forwards (times() wraps on a 32-bit clock_t).
void AccumulateTicks(uint32_t now, uint32_t &last, int64_t &total);
// "2026-12-15T10:00:00Z"; text holds at least 21 bytes.
void FormatUtc(time_t when, char *text, int size);
