#include "battlog/logger/options.h"

#include <stdio.h>
#include <string.h>

#include "battery/probe.h"
#include "state/config.h"

const char *const LoggerUsage =
    "Usage: battlog [-debug] [--interval SECONDS] [--window SECONDS] [--empty READING] [--output FILE]\n"
    "       battlog report FILE... [--chart FILE.png]\n"
    "Logs one battery reading per interval until SIGTERM, SIGINT or SIGHUP, to FILE and to standard output.\n"
    "  -debug              simulated readings whatever devices are present (first argument only)\n"
    "  --interval SECONDS  time between readings, 0.01 to 86400 (default 60)\n"
    "  --window SECONDS    the span of readings the time left is fitted over, 0.01 to 86400 (default 600)\n"
    "  --empty READING     the reading taken as empty, 0 to 65535 (default 608)\n"
    "  --output FILE       a new file to create (default: the next free battlog-NNN.csv here);\n"
    "                      an existing file is refused\n";

namespace {

const int32_t MaxSecondsMs = 86400 * 1000;

// Seconds with at most three decimals, as milliseconds; digits only (no sign, no exponent), so that
// every value maps exactly without floating point.
bool ParseMs(const char *text, int32_t &ms) {
  int32_t whole = 0, fraction = 0, scale = 100;
  const char *p = text;
  if (*p < '0' || *p > '9') return false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    whole = whole * 10 + (*p - '0');
    if (whole > 86400) return false;
  }
  if (*p == '.') {
    ++p;
    if (*p < '0' || *p > '9') return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
      if (scale == 0) return false;  // finer than a millisecond
      fraction += (*p - '0') * scale;
      scale /= 10;
    }
  }
  if (*p != '\0') return false;
  ms = whole * 1000 + fraction;
  return true;
}

bool ParseReading(const char *text, uint16_t &reading) {
  long value = 0;
  const char *p = text;
  if (*p == '\0') return false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 65535) return false;
  }
  if (*p != '\0') return false;
  reading = (uint16_t)value;
  return true;
}

}  // namespace

bool ParseLoggerOptions(int argc, char **argv, LoggerOptions &options, char *error, int errorSize) {
  options.Debug = AsksForDebug(argc, argv);
  options.IntervalMs = LogIntervalSeconds * 1000;
  options.WindowMs = LogWindowSeconds * 1000;
  options.EmptyReading = LogEmptyReading;
  options.Output = NULL;
  options.Help = false;
  for (int i = options.Debug ? 2 : 1; i < argc; ++i) {
    const char *name = argv[i];
    if (strcmp(name, "--help") == 0 || strcmp(name, "-h") == 0) {
      options.Help = true;
      return true;
    }
    bool interval = strcmp(name, "--interval") == 0, window = strcmp(name, "--window") == 0;
    bool empty = strcmp(name, "--empty") == 0, output = strcmp(name, "--output") == 0;
    if (!interval && !window && !empty && !output) {
      if (strcmp(name, "-debug") == 0)
        snprintf(error, errorSize, "-debug must be the first argument");
      else
        snprintf(error, errorSize, "unknown argument '%s'", name);
      return false;
    }
    if (i + 1 >= argc) {
      snprintf(error, errorSize, "%s needs a value", name);
      return false;
    }
    const char *value = argv[++i];
    if (interval || window) {
      int32_t ms = 0;
      if (!ParseMs(value, ms) || ms < 10 || ms > MaxSecondsMs) {
        snprintf(error, errorSize, "%s takes seconds from 0.01 to 86400, not '%s'", name, value);
        return false;
      }
      (interval ? options.IntervalMs : options.WindowMs) = ms;
    } else if (empty) {
      if (!ParseReading(value, options.EmptyReading)) {
        snprintf(error, errorSize, "--empty takes a reading from 0 to 65535, not '%s'", value);
        return false;
      }
    } else {
      if (value[0] == '\0') {
        snprintf(error, errorSize, "--output needs a file name");
        return false;
      }
      options.Output = value;
    }
  }
  return true;
}

void FormatSeconds(int32_t ms, char *text, int size) {
  int32_t whole = ms / 1000, fraction = ms % 1000;
  if (fraction == 0) {
    snprintf(text, size, "%ld", (long)whole);
    return;
  }
  char digits[16];
  snprintf(digits, sizeof digits, "%03ld", (long)fraction);
  int n = 3;
  while (digits[n - 1] == '0') --n;
  digits[n] = '\0';
  snprintf(text, size, "%ld.%s", (long)whole, digits);
}
