/*
 * Works out rows in double and truncates toward zero on return; horizontal centring stays in
 * integers.
 */
#include "display/placement.h"

#include "state/config.h"

// With screenH 240, batteryH 200 and fontSize 18: 120 - (68 + 21.6) / 2 = 75.2, so 75.
int32_t MeterY(int32_t screenH, int32_t batteryH, int32_t fontSize) {
  // Each step in its own double, in this order: the truncations depend on it.
  double a = static_cast<double>(screenH / 2);
  double b = static_cast<double>(static_cast<int64_t>(fontSize) + batteryH / 4);
  double c = static_cast<double>(fontSize) * TextGap;
  double d = b + c;
  double e = d * -0.5;
  double f = a + e;
  return static_cast<int32_t>(f);
}

int32_t StatusLineY(int32_t bandBottom, int32_t fontSize) {
  double p = static_cast<double>(bandBottom);
  double c = static_cast<double>(fontSize) * TextGap;
  return static_cast<int32_t>(p + c);
}

int32_t ModelLineY(int32_t fontSize) {
  double c = static_cast<double>(fontSize) * TextGap;
  return static_cast<int32_t>(c - static_cast<double>(fontSize));
}

// Text wider than the screen gets a negative x: 320 and 400 give -40.
int32_t CentredX(int32_t screenW, int32_t textW) { return screenW / 2 - textW / 2; }
