#include "battlog/chart/legendtext.h"

#include <stdio.h>

std::string LegendDuration(uint32_t tenths) {
  char text[32];
  if (tenths < 600) {
    snprintf(text, sizeof text, "%lu s", static_cast<unsigned long>(tenths / 10));  // 59.9 s is not yet 60 s
  } else {
    // Rounded without adding first: a 32-bit long would overflow near the top.
    unsigned long minutes = tenths / 600 + (tenths % 600 >= 300 ? 1 : 0);
    snprintf(text, sizeof text, "%lu:%02lu", minutes / 60, minutes % 60);
  }
  return text;
}
