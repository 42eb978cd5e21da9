// The legend's words for a run's length.
#pragma once
#include <stdint.h>

#include <string>

// A duration given in tenths of a second: under a minute in whole seconds ("42 s", never "0:00"),
// otherwise h:mm to the nearest minute.
std::string LegendDuration(uint32_t tenths);
