#include "util/numeric.h"

int IsMultiple(int32_t value, int32_t divisor) {
  if (value == 0) return 0;
  if (divisor == 0) return 0;
  // INT32_MIN % -1 traps on common hardware; every value is a multiple of -1.
  if (divisor == -1) return 1;
  return value % divisor == 0 ? 1 : 0;
}

int32_t SubtractionCount(int32_t value, int32_t step) {
  if (value <= step) return 0;
  if (step < 1) return -1;
  // value > step >= 1, so value is positive and (value - 1) / step = ceil(value / step) - 1.
  return (value - 1) / step;
}

int32_t RoundToInt(double x) {
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483648.0) return -2147483647 - 1;
  if (!(x > 0.0) && !(x < 0.0)) return 0;  // zeros and NaN
  // Inside the bounds the conversion truncates exactly and the subtraction is exact,
  // as repeated steps of 1.0 would be.
  int64_t n = static_cast<int64_t>(x);
  const double fraction = x - static_cast<double>(n);
  if (fraction >= 0.5) ++n;
  if (fraction <= -0.5) --n;
  return static_cast<int32_t>(n);
}

int DigitValue(int c) {
  const int byte = c & 0xFF;
  return byte >= '0' && byte <= '9' ? byte - '0' : -1;
}
