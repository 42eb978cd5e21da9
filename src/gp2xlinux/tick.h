// The kernel's tick: Linux 2.4's times() counts its own HZ, unconverted (2.6 converts to 100), and
// an ARM kernel may be built with another. Found once, from times() against gettimeofday.
#pragma once
#include <stdint.h>

// The kernel's ticks per second, measured at the first call (tens of milliseconds; tick.cpp).
long KernelTicksPerSecond();
// The plausible HZ (100, 128, 250, 1000...) that ticks counted between two moments whose distance
// lies between shortestUs and longestUs allow, with half a percent for the clocks' own drift;
// 0 when none does or more than one.
long PlausibleTicksPerSecond(uint32_t ticks, int64_t shortestUs, int64_t longestUs);
