// Small integer helpers: divisibility, counted subtraction, saturating rounding, digit values.
#pragma once

#include <stdint.h>

// 1 when value is a non-zero multiple of divisor, else 0. Zero is not a multiple.
// INT32_MIN with -1 gives 1 without trapping; a divisor of 0 gives 0.
int IsMultiple(int32_t value, int32_t divisor);

// How often step can be taken from value while value stays greater than step:
// 0 when value <= step, otherwise ceil(value / step) - 1. Constant time.
// A step below 1 with value > step would never end; that gives -1.
int32_t SubtractionCount(int32_t value, int32_t step);

// x rounded to the nearest integer, halves away from zero judged on the exact fraction,
// saturated to the 32-bit range (so +inf and -inf saturate); NaN and zeros give 0. Constant time.
int32_t RoundToInt(double x);

// 0..9 for the bytes '0'..'9', -1 for any other byte; only the low 8 bits of c count.
int DigitValue(int c);
