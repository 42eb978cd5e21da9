// Each column and setting of the log, its writer beside its parser. Times are whole milliseconds:
// no floating point where integers do (floating point is emulated on the console).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

// time: "2026-12-15T10:00:00Z"; text holds at least 21 bytes.
void FormatUtc(time_t when, char *text, size_t size);
// Checks the shape and ranges of s[0..n) and gives the seconds since 1970 (the calendar's, no leap
// seconds). False when it is not such a time.
bool ParseUtc(const char *s, size_t n, int64_t &seconds);

// seconds: the decimals the interval needs, 3 below one second (readings closer than a tenth
// apart stay apart), else 1.
int SecondsDecimals(int32_t intervalMs);
// ms as seconds with that many decimals (1 or 3), rounded to the nearest.
void FormatSeconds(int64_t ms, int decimals, char *text, size_t size);
// ms rounded as FormatSeconds writes it: the time the estimate sees, so that a replay of the log
// sees exactly what the live run saw.
int64_t RoundToDecimals(int64_t ms, int decimals);
// "S.D" or "S.DDD" (maxDecimals 1 or 3; 1.0.0 logs always have exactly one); at most 8 digits
// before the point. False when it is not such a number.
bool ParseSeconds(const char *s, size_t n, int maxDecimals, int64_t &ms);

// A setting in seconds as given on the command line and in the settings line: as few decimals as
// the milliseconds need ("60", "0.05", "2.5").
void FormatSettingSeconds(int32_t ms, char *text, size_t size);
// Digits with at most three decimals, no sign or exponent, at most 86400 whole seconds: every
// value maps to milliseconds exactly.
bool ParseSettingSeconds(const char *text, int32_t &ms);

// A reading, 0 to 65535, digits only.
bool ParseReading(const char *s, size_t n, uint16_t &reading);

// minutes_left: one decimal.
void FormatMinutes(double minutes, char *text, size_t size);
// "M.D", at most 4 digits before the point, as tenths of a minute.
bool ParseMinutes(const char *s, size_t n, uint32_t &tenths);

// A duration for people (the report, the chart's legend, the learned line): h:mm to the nearest
// minute, or "N s" when the run it belongs to (runMs long) is shorter than that, so that its
// times do not all read 0:00.
void FormatDuration(int64_t ms, int64_t runMs, char *text, size_t size);
// A time on a stopwatch, for people: h:mm:ss, or m:ss under an hour unless withHours.
void FormatStopwatch(long seconds, bool withHours, char *text, size_t size);
