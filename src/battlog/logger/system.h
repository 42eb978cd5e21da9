// The logger's surface on the system, which a port to another kernel re-implements (as the device
// layer is for the battery): the clocks (clock.cpp), the sleep between readings (pacing.cpp) and
// the stop signals (signals.cpp). Written for Linux 2.4 and glibc 2.3: no CLOCK_MONOTONIC there, no
// signalfd, no pselect to trust.
#pragma once
#include <stdint.h>

// --- Clocks ---
// Milliseconds from an arbitrary start; never goes back, whatever is done to the wall clock.
int64_t MonotonicMs();
// The tick rate MonotonicMs counts when the kernel has no CLOCK_MONOTONIC (the console's Linux
// 2.4: times() at the kernel's own HZ, as the C library's sysconf(_SC_CLK_TCK) finds it); 0 when
// CLOCK_MONOTONIC serves.
long TickClockHz();
// Adds the ticks since last to total and moves last on; unsigned subtraction, so a tick counter
// that wraps around still counts forwards (times() wraps on a 32-bit clock_t).
void AccumulateTicks(uint32_t now, uint32_t &last, int64_t &total);

// --- Pacing ---
// The next deadline after `now` on the grid start, start + interval, start + 2 interval...:
// a reading that came late skips the slots it missed instead of hurrying to catch up.
int64_t NextDeadline(int64_t start, int32_t interval, int64_t now);
// Sleeps until the monotonic clock reaches deadline or a stop signal comes; one wake-up in the
// normal case. Returns false when a stop signal ended it.
bool SleepUntil(int64_t deadline);

// --- Stop signals ---
// SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPWR (a power daemon's), SIGUSR1, SIGUSR2 and SIGALRM end the
// run with its stop line: they set a flag and wake the sleep at once. Installs the handlers
// (without SA_RESTART; SIGHUP stays ignored when it was, as under nohup) and ignores SIGPIPE, so
// that a reader of standard output going away costs the terminal copy only, never the log. False
// when it cannot.
bool InstallStopSignals();
// True once a stop signal has come.
bool StopRequested();
// A descriptor that becomes readable when a stop signal comes, for select(); -1 before installing.
int StopSignalDescriptor();
