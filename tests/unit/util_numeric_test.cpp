/*
 * Checks the integer and rounding helpers where overflow, ties, NaN or a sign could change the
 * answer. LiteralSubtractionCount and LiteralRoundToInt compute two of the results one step at a
 * time. SubtractionCount and RoundToInt are held to fixed tables first and then compared with
 * these loops over small ranges and seeded random values. The inputs are limited so that the loops
 * end within a bearable number of steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "util/numeric.h"

namespace {

// The step-by-step definitions the fast forms must match exactly.
int32_t LiteralSubtractionCount(int32_t value, int32_t step) {
  int32_t count = 0;
  // The comparison is strict, so the last full step is not taken: 9 with step 3 goes 9, 6, 3 and
  // stops at a count of 2. A step below 1 under a greater value would never bring the value down
  // to it, so callers must leave such pairs out.
  while (value > step) {
    value -= step;
    ++count;
  }
  return count;
}

int32_t LiteralRoundToInt(double x) {
  // These checks come first so that infinities and huge values never enter the loops. NaN fails
  // every comparison here and falls through to the final 0.
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483648.0) return -2147483647 - 1;
  if (x > 0) {
    int32_t n = 0;
    // Taking 1.0 away is exact at these magnitudes, so the remaining fraction is the true one and
    // the test against 0.5 is not disturbed by rounding.
    while (x >= 1.0) {
      x -= 1.0;
      ++n;
    }
    // This cannot overflow: the largest input with such a fraction, 2147483646.5, reaches n =
    // 2147483646 and goes up to INT32_MAX.
    if (x >= 0.5) ++n;
    return n;
  }
  if (x < 0) {
    int32_t n = 0;
    while (x <= -1.0) {
      x += 1.0;
      --n;
    }
    // Halves go away from zero on this side too: -2.5 leaves n = -2 and -0.5, which gives -3. At
    // the bottom, -2147483647.5 gives exactly INT32_MIN.
    if (x <= -0.5) --n;
    return n;
  }
  return 0;
}

TEST(UtilNumeric, IsMultiple) {
  struct Case {
    int32_t value, divisor;
    int expected;
  };
  // Zero is not counted as a multiple of anything, and signs do not matter. INT32_MIN with -1 must
  // give 1 although that division overflows in 32 bits.
  const Case cases[] = {
      {0, 3, 0},
      {6, 3, 1},
      {7, 3, 0},
      {-6, 3, 1},
      {6, -3, 1},
      {-7, 3, 0},
      {3, 3, 1},
      {5, 7, 0},
      {1, 1, 1},
      {INT32_MIN, -1, 1},
      {INT32_MAX, -1, 1},
      {INT32_MIN, INT32_MIN, 1},
      {INT32_MIN, 2, 1},
      {INT32_MAX, INT32_MIN, 0},
      {0, -1, 0},
      // Outside the range: a divisor of 0 divides nothing instead of trapping.
      {5, 0, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMultiple(c.value, c.divisor), c.expected) << c.value << ", " << c.divisor;
  }
}

TEST(UtilNumeric, SubtractionCountTable) {
  struct Case {
    int32_t value, step, expected;
  };
  // For a positive value and step the count equals (value - 1) / step in whole numbers: 9 and 3
  // give 8 / 3 = 2, 10 and 3 give 9 / 3 = 3. A value not above the step gives 0, even when both
  // are negative.
  const Case cases[] = {
      {9, 3, 2},
      {10, 3, 3},
      {0, 3, 0},
      {3, 3, 0},
      {4, 3, 1},
      {7, 3, 2},
      {12, 4, 2},
      {13, 4, 3},
      {100, 1, 99},
      {-5, 3, 0},
      {2, 5, 0},
      {INT32_MAX, 1, INT32_MAX - 1},
      {INT32_MAX, INT32_MAX, 0},
      {INT32_MAX, INT32_MAX - 1, 1},
      {INT32_MIN, INT32_MAX, 0},
      {INT32_MIN, INT32_MIN, 0},
      {-5, -3, 0},
      // Outside the range: a step below 1 under a greater value would never end.
      {5, 0, -1},
      {5, -3, -1},
      {INT32_MAX, INT32_MIN, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubtractionCount(c.value, c.step), c.expected) << c.value << ", " << c.step;
  }
}

TEST(UtilNumeric, SubtractionCountMatchesTheLoop) {
  // Every small pair inside the range.
  for (int32_t value = -60; value <= 60; ++value) {
    for (int32_t step = -60; step <= 60; ++step) {
      // The loop has no end for these pairs; the table above covers their result of -1.
      if (value > step && step < 1) continue;
      ASSERT_EQ(SubtractionCount(value, step), LiteralSubtractionCount(value, step)) << value << ", " << step;
    }
  }
  // Large steps up to the top of the range, with counts the loop can afford.
  std::mt19937 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const int32_t step = std::uniform_int_distribution<int32_t>(1, INT32_MAX)(random);
    // The cap of 2000 steps keeps the loop short. The product needs 64 bits, since a large step
    // times 2000 does not fit in 32.
    const int64_t top = std::min<int64_t>(INT32_MAX, static_cast<int64_t>(step) * 2000);
    const int32_t value =
        static_cast<int32_t>(std::uniform_int_distribution<int64_t>(INT32_MIN, top)(random));
    ASSERT_EQ(SubtractionCount(value, step), LiteralSubtractionCount(value, step)) << value << ", " << step;
    // Setting bit 21 makes the step at least 2097152, so even from INT32_MAX the loop runs at most
    // 1023 times.
    ASSERT_EQ(SubtractionCount(INT32_MAX, step | (1 << 21)),
              LiteralSubtractionCount(INT32_MAX, step | (1 << 21)));
    // Values just around the multiples of the step.
    if (top == static_cast<int64_t>(step) * 2000) {
      const int64_t multiple =
          static_cast<int64_t>(step) * std::uniform_int_distribution<int32_t>(1, 2000)(random);
      // The count changes just past a multiple: k times the step gives k - 1, and one more gives
      // k.
      for (int64_t wide : {multiple - 1, multiple, multiple + 1}) {
        if (wide > INT32_MAX) continue;
        const int32_t v = static_cast<int32_t>(wide);
        ASSERT_EQ(SubtractionCount(v, step), LiteralSubtractionCount(v, step)) << v << ", " << step;
      }
    }
  }
}

TEST(UtilNumeric, RoundToIntTable) {
  const double inf = std::numeric_limits<double>::infinity();
  // Adding 0.5 to this value rounds to 1.0 in double arithmetic, so rounding by floor(x + 0.5)
  // would give 1 where 0 is expected.
  const double belowHalf = std::nextafter(0.5, 0.0);
  struct Case {
    double x;
    int32_t expected;
  };
  // Halves round away from zero, values beyond the int32_t range are held at its ends, and NaN
  // gives 0. The entries made with nextafter sit one double away from a point where the answer
  // changes.
  const Case cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {0.49, 0},
      {-0.49, 0},
      {0.5, 1},
      {-0.5, -1},
      {1.5, 2},
      {-1.5, -2},
      {3.7, 4},
      {-3.7, -4},
      {7.0, 7},
      {1e10, INT32_MAX},
      {-1e10, INT32_MIN},
      {belowHalf, 0},
      {-belowHalf, 0},
      {0.49999999999999994, 0},
      {2147483647.0, INT32_MAX},
      {2147483646.5, INT32_MAX},
      {std::nextafter(2147483646.5, 0.0), INT32_MAX - 1},
      {2147483647.4, INT32_MAX},
      {std::nextafter(2147483647.0, inf), INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483647.5, INT32_MIN},
      {std::nextafter(-2147483647.5, 0.0), INT32_MIN + 1},
      {-2147483648.4, INT32_MIN},
      {std::nextafter(-2147483648.0, -inf), INT32_MIN},
      {1e-300, 0},
      {-1e-300, 0},
      {0.0, 0},
      {-0.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::quiet_NaN(), 0},
      {inf, INT32_MAX},
      {-inf, INT32_MIN},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
  };
  for (const Case& c : cases) {
    // Hexadecimal output tells neighbouring doubles apart that would print alike in short decimal
    // form.
    EXPECT_EQ(RoundToInt(c.x), c.expected) << std::hexfloat << c.x;
  }
}

TEST(UtilNumeric, RoundToIntMatchesTheLoop) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> inputs = {0.0,
                                -0.0,
                                std::numeric_limits<double>::quiet_NaN(),
                                inf,
                                -inf,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                -std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest()};
  // Every integer and half up to 3000 in magnitude, with their nearest neighbours.
  for (int n = -3000; n <= 3000; ++n) {
    for (double x : {n + 0.0, n + 0.5, n - 0.5}) {
      inputs.push_back(x);
      inputs.push_back(std::nextafter(x, inf));
      inputs.push_back(std::nextafter(x, -inf));
    }
  }
  // Quarters and eighths, and random reals, where the loop stays short.
  for (int k = -8000; k <= 8000; ++k) inputs.push_back(k / 8.0);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-100000.0, 100000.0);
  for (int i = 0; i < 2000; ++i) inputs.push_back(wide(random));
  // Random bit patterns: subnormals, huge values, NaNs; magnitudes the loop cannot afford are skipped.
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    double x;
    memcpy(&x, &bits, sizeof x);
    // Above the 32-bit range the reference answers at once, so only the stretch between needs
    // skipping; the upper bound is inclusive because -2147483648.0 would take the full loop. NaN
    // fails both comparisons and is kept.
    if (std::fabs(x) > 200000.0 && std::fabs(x) <= 2147483648.0) continue;
    inputs.push_back(x);
  }
  for (double x : inputs) {
    ASSERT_EQ(RoundToInt(x), LiteralRoundToInt(x)) << std::hexfloat << x;
  }
}

TEST(UtilNumeric, DigitValue) {
  struct Case {
    int c, expected;
  };
  // With only the low byte kept, 0x130 becomes 0x30, the character '0', and so does -208, which is
  // 48 - 256.
  const Case cases[] = {
      {'0', 0},
      {'9', 9},
      {'5', 5},
      {'/', -1},
      {':', -1},
      {'a', -1},
      {0, -1},
      // Only the low 8 bits count.
      {0x130, 0},
      {0x7F39, 9},
      {-208, 0},
      {0x100, -1},
      {-1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DigitValue(c.c), c.expected) << c.c;
  for (int byte = 0; byte < 256; ++byte) {
    const int expected = (byte >= 0x30 && byte <= 0x39) ? byte - 0x30 : -1;
    EXPECT_EQ(DigitValue(byte), expected) << byte;
    // Where char is signed, bytes from 0x80 up arrive as negative numbers; their low 8 bits are
    // the same, so the answer must be too.
    EXPECT_EQ(DigitValue(static_cast<char>(byte)), expected) << "as a char: " << byte;
  }
}

}  // namespace
