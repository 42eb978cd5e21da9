/*
 * Turns the log's times, settings, readings and durations into text and back, in integers except
 * for the minutes' writer. The parsers take a field by pointer and length, or a setting as a C
 * string, check it strictly and set their result only when the whole text is good, so a caller's
 * value survives a failure. Most build on ParseDigits, which bounds the digits before adding them
 * up. The duration and stopwatch writers are for people and have no parser here.
 */
#include "battlog/format/columns.h"

#include <stdio.h>
#include <string.h>

namespace {

// Readings last at most this long; more digits is out of range.
const size_t SecondsDigitsMax = 8;
// One day; in milliseconds it still fits 32 bits, which ParseSettingSeconds relies on.
const int32_t SettingSecondsMax = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at least one and at most maxDigits.
bool ParseDigits(const char *s, size_t n, size_t maxDigits, uint32_t &value) {
  // The digit limit is what prevents overflow: callers ask for at most 8, and 99999999 fits 32
  // bits.
  if (n == 0 || n > maxDigits) return false;
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + static_cast<uint32_t>(s[i] - '0');
  }
  value = v;
  return true;
}

uint32_t TwoDigits(const char *s) { return static_cast<uint32_t>((s[0] - '0') * 10 + (s[1] - '0')); }

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, uint32_t m, uint32_t d) {
  // The year is counted from March, so that a leap day falls at its end and shifts no later month.
  // January and February belong to the year before.
  y -= m <= 2 ? 1 : 0;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // For 1970-01-01, y is 1969, era 4 and yoe 369; doy is 306 and doe 135080, and 4 * 146097 +
  // 135080 - 719468 = 0.
  int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeapYear(uint32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

uint32_t DaysInMonth(uint32_t y, uint32_t m) {
  static const uint32_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : Days[m - 1];
}

}  // namespace

void FormatUtc(time_t when, char *text, size_t size) {
  struct tm utc;
  // The year always in four digits (strftime's %Y gives 999 for the year 999), as the parser takes it.
  if (gmtime_r(&when, &utc) == NULL || utc.tm_year + 1900 < 1 || utc.tm_year + 1900 > 9999)
    snprintf(text, size, "1970-01-01T00:00:00Z");
  else
    snprintf(text, size, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
             utc.tm_hour, utc.tm_min, utc.tm_sec);
}

bool ParseUtc(const char *s, size_t n, int64_t &seconds) {
  static const char Shape[] = "dddd-dd-ddTdd:dd:ddZ";
  if (n != sizeof Shape - 1) return false;
  // The shape is checked before any number is read, since TwoDigits does not check its characters.
  for (size_t i = 0; i < n; ++i)
    if (Shape[i] == 'd' ? !IsDigit(s[i]) : s[i] != Shape[i]) return false;
  uint32_t year = 0;
  ParseDigits(s, 4, 4, year);
  uint32_t month = TwoDigits(s + 5), day = TwoDigits(s + 8);
  uint32_t hour = TwoDigits(s + 11), minute = TwoDigits(s + 14), second = TwoDigits(s + 17);
  // The month's range must be tested before DaysInMonth, which uses it as an index. Second 60 is
  // accepted and counts as the first second of the next minute.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 60)
    return false;
  int64_t value = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  if (value > DaysFromCivil(9999, 12, 31) * 86400 + 86399) return false;  // no four-digit year after it
  seconds = value;
  return true;
}

int SecondsDecimals(int32_t intervalMs) { return intervalMs < 1000 ? 3 : 1; }

int64_t RoundToDecimals(int64_t ms, int decimals) {
  if (ms < 0) return 0;
  if (decimals >= 3) return ms;
  // Halves go up: 1250 becomes 1300 and 1249 becomes 1200.
  return (ms + 50) / 100 * 100;
}

void FormatSeconds(int64_t ms, int decimals, char *text, size_t size) {
  // Rounding before the split lets a carry reach the whole seconds: 59960 ms becomes 60000 and is
  // written "60.0", not "59.10".
  ms = RoundToDecimals(ms, decimals);
  if (decimals >= 3)
    snprintf(text, size, "%ld.%03d", static_cast<long>(ms / 1000), static_cast<int>(ms % 1000));
  else
    snprintf(text, size, "%ld.%d", static_cast<long>(ms / 1000), static_cast<int>(ms % 1000 / 100));
}

bool ParseSeconds(const char *s, size_t n, int maxDecimals, int64_t &ms) {
  const char *point = static_cast<const char *>(memchr(s, '.', n));
  if (point == NULL) return false;
  size_t whole = static_cast<size_t>(point - s), decimals = n - whole - 1;
  uint32_t wholeValue, fraction;
  if (decimals < 1 || decimals > static_cast<size_t>(maxDecimals) ||
      !ParseDigits(s, whole, SecondsDigitsMax, wholeValue) || !ParseDigits(point + 1, decimals, 3, fraction))
    return false;
  // Scales the fraction to milliseconds by the digits it had: "12.5" gives 5, then 500, so 12500
  // ms; "12.050" stays at 50.
  for (size_t i = decimals; i < 3; ++i) fraction *= 10;
  ms = static_cast<int64_t>(wholeValue) * 1000 + fraction;
  return true;
}

void FormatSettingSeconds(int32_t ms, char *text, size_t size) {
  int32_t whole = ms / 1000, fraction = ms % 1000;
  if (fraction == 0) {
    snprintf(text, size, "%ld", static_cast<long>(whole));
    return;
  }
  char digits[16];
  // The leading zeros must stay and the trailing ones go: 50 ms gives "050", then "05", so "0.05".
  // The loop below ends because the fraction is not zero here.
  snprintf(digits, sizeof digits, "%03ld", static_cast<long>(fraction));
  int n = 3;
  while (digits[n - 1] == '0') --n;
  digits[n] = '\0';
  snprintf(text, size, "%ld.%s", static_cast<long>(whole), digits);
}

bool ParseSettingSeconds(const char *text, int32_t &ms) {
  int32_t whole = 0, fraction = 0, scale = 100;
  const char *p = text;
  if (!IsDigit(*p)) return false;
  for (; IsDigit(*p); ++p) {
    whole = whole * 10 + (*p - '0');
    // Tested at each digit, so a long string of digits is refused before whole can overflow.
    if (whole > SettingSecondsMax) return false;
  }
  if (*p == '.') {
    ++p;
    if (!IsDigit(*p)) return false;
    for (; IsDigit(*p); ++p) {
      // The scale runs 100, 10, 1, 0, so a fourth decimal is refused even when it is a zero.
      if (scale == 0) return false;  // finer than a millisecond
      fraction += (*p - '0') * scale;
      scale /= 10;
    }
  }
  // The limit is tested again with the fraction: "86400.000" passes, "86400.001" does not.
  if (*p != '\0' || whole * 1000 + fraction > SettingSecondsMax * 1000) return false;
  ms = whole * 1000 + fraction;
  return true;
}

bool ParseReading(const char *s, size_t n, uint16_t &reading) {
  uint32_t value;
  if (!ParseDigits(s, n, 5, value) || value > 65535) return false;
  reading = static_cast<uint16_t>(value);
  return true;
}

void FormatMinutes(double minutes, char *text, size_t size) { snprintf(text, size, "%.1f", minutes); }

bool ParseMinutes(const char *s, size_t n, uint32_t &tenths) {
  uint32_t whole;
  // The length test comes first, so that s[n - 2] lies inside the field. "12.5" gives 125 tenths;
  // a minus sign is refused.
  if (n < 3 || s[n - 2] != '.' || !IsDigit(s[n - 1]) || !ParseDigits(s, n - 2, 4, whole)) return false;
  tenths = whole * 10 + static_cast<uint32_t>(s[n - 1] - '0');
  return true;
}

void FormatDuration(int64_t ms, int64_t runMs, char *text, size_t size) {
  if (ms < 0) ms = 0;
  // From 59500 ms a run would round to "60 s", so it is written as 0:01 instead.
  if (runMs < 59500) {
    snprintf(text, size, "%ld s", static_cast<long>((ms + 500) / 1000));
    return;
  }
  // Rounded to the nearest minute without adding first: a 32-bit long would overflow near the top.
  int64_t minutes = ms / 60000 + (ms % 60000 >= 30000 ? 1 : 0);
  snprintf(text, size, "%ld:%02d", static_cast<long>(minutes / 60), static_cast<int>(minutes % 60));
}

void FormatStopwatch(long seconds, bool withHours, char *text, size_t size) {
  if (seconds < 0) seconds = 0;
  // 3599 seconds give "59:59" and 3600 give "1:00:00"; withHours makes 75 seconds "0:01:15", so
  // that a column of times can keep one form.
  if (withHours || seconds >= 3600)
    snprintf(text, size, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    snprintf(text, size, "%ld:%02ld", seconds / 60, seconds % 60);
}
