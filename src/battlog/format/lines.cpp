#include "battlog/format/lines.h"

#include <stdio.h>
#include <string.h>

#include "battery/level.h"
#include "battlog/format/columns.h"

namespace {

const char *const FaultTexts[FaultCount] = {
    "cut off at the end of the file (as when the power goes)",
    "not text",
    "too long",
    "not the fields of a reading",
    "bad time",
    "bad seconds",
    "earlier than the line before",
    "not the run's mode",
    "bad reading",
    "level does not match the reading",
    "bad minutes left",
    "unknown comment or header line",
    "after the stop line",
    "cut off, the next run joined to it (as when a log cut by the power is joined with another)",
};

const uint32_t MinutesLeftMax = 24 * 60;

// A formatted line's length within the buffer, with its newline put in place.
size_t EndLine(char *line, int length, size_t size) {
  size_t end = length < 0                               ? 0
               : static_cast<size_t>(length) < size - 1 ? static_cast<size_t>(length)
                                                        : size - 2;
  line[end] = '\n';
  line[end + 1] = '\0';
  return end + 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ModeIndex(const char *name, size_t n) {
  for (int i = 0; i < 3; ++i)
    if (strlen(LogModeNames[i]) == n && strncmp(name, LogModeNames[i], n) == 0) return i;
  return -1;
}

}  // namespace

const char *FaultText(int fault) { return fault >= 0 && fault < FaultCount ? FaultTexts[fault] : "garbled"; }

size_t FormatSettingsLine(const LogSettings &settings, char *line, size_t size) {
  char interval[32], window[32], started[32];
  FormatSettingSeconds(settings.IntervalMs, interval, sizeof interval);
  FormatSettingSeconds(settings.WindowMs, window, sizeof window);
  FormatUtc(settings.Started, started, sizeof started);
  int length = snprintf(line, size - 1, LogSettingsFormat, LogModeNames[settings.Mode], interval, window,
                        static_cast<unsigned>(settings.EmptyReading), started);
  return EndLine(line, length, size);
}

bool ParseSettingsLine(const char *line, LogSettings &settings, char *started, int64_t &startedSeconds) {
  char mode[8], interval[16], window[16], when[24];
  unsigned empty;
  if (sscanf(line, "# mode %7[^,], interval %15s s, window %15s s, empty at %u, started %23s", mode, interval,
             window, &empty, when) != 5)
    return false;
  // Printed back through the writer's own format, it must be the same line: nothing else slips in.
  char again[LogLineMax + 1];
  snprintf(again, sizeof again, LogSettingsFormat, mode, interval, window, empty, when);
  int modeIndex = ModeIndex(mode, strlen(mode));
  if (strcmp(again, line) != 0 || modeIndex < 0 || empty > 65535 ||
      !ParseUtc(when, strlen(when), startedSeconds) || !ParseSettingSeconds(interval, settings.IntervalMs) ||
      !ParseSettingSeconds(window, settings.WindowMs) || settings.IntervalMs <= 0 || settings.WindowMs <= 0)
    return false;
  settings.Mode = static_cast<uint8_t>(modeIndex);
  settings.EmptyReading = static_cast<uint16_t>(empty);
  settings.Started = static_cast<time_t>(startedSeconds);
  memcpy(started, when, 21);
  return true;
}

size_t FormatReadingLine(char *line, size_t size, time_t wall, int64_t ms, int decimals, uint8_t mode,
                         uint16_t reading, bool haveMinutes, double minutesLeft, EstimateBasis basis) {
  char time[32], seconds[32], minutes[32] = "";
  FormatUtc(wall, time, sizeof time);
  FormatSeconds(ms, decimals, seconds, sizeof seconds);
  if (haveMinutes) FormatMinutes(minutesLeft < 0 ? 0 : minutesLeft, minutes, sizeof minutes);
  if (!haveMinutes) basis = BasisNone;
  int length = snprintf(line, size, "%s,%s,%s,%u,%ld,%s,%s\n", time, seconds, LogModeNames[mode],
                        static_cast<unsigned>(reading), static_cast<long>(LevelOf(reading)), minutes,
                        LogBasisNames[basis]);
  return length < 0 ? 0 : static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
}

int ParseReadingLine(const char *line, LogVersion version, int mode, LogRow &row) {
  const int fields = version == LogVersion100 ? 6 : 7;
  const char *field[7];
  size_t length[7];
  int count = 0;
  const char *p = line;
  for (;;) {
    const char *comma = strchr(p, ',');
    if (count == fields) return FaultFields;
    field[count] = p;
    length[count] = comma ? static_cast<size_t>(comma - p) : strlen(p);
    ++count;
    if (!comma) break;
    p = comma + 1;
  }
  if (count != fields) return FaultFields;

  if (!ParseUtc(field[0], length[0], row.WallSeconds)) return FaultTime;
  if (!ParseSeconds(field[1], length[1], version == LogVersion100 ? 1 : 3, row.Ms)) return FaultSeconds;
  int rowMode = ModeIndex(field[2], length[2]);
  if (rowMode < 0 || (mode >= 0 && rowMode != mode)) return FaultMode;
  if (!ParseReading(field[3], length[3], row.Reading)) return FaultReading;
  if (length[4] != 1 || field[4][0] < '0' || field[4][0] > '3') return FaultLevel;
  row.Level = field[4][0] - '0';
  // A line without a reading may carry any level; every other line its reading's.
  if (row.Reading != 0 && row.Level != LevelOf(row.Reading)) return FaultLevel;
  row.HaveMinutes = length[5] > 0;
  row.MinutesTenths = 0;
  if (row.HaveMinutes &&
      (!ParseMinutes(field[5], length[5], row.MinutesTenths) || row.MinutesTenths > MinutesLeftMax * 10))
    return FaultEstimate;
  row.Basis = BasisNone;
  if (fields == 7) {
    int basis = -1;
    for (int b = 0; b < 3; ++b)
      if (strlen(LogBasisNames[b]) == length[6] && strncmp(field[6], LogBasisNames[b], length[6]) == 0)
        basis = b;
    // A basis names where an estimate came from: none without one, and one with any but 0 (empty).
    if (basis < 0 || (basis != BasisNone && !row.HaveMinutes)) return FaultEstimate;
    row.Basis = basis;
  }
  row.Mode = static_cast<uint8_t>(rowMode);
  return LineSound;
}

size_t FormatLearnedLine(const char *const *names, const int64_t *durationsMs, size_t count, char *line,
                         size_t size) {
  int length = snprintf(line, size - 1, "%s%s", LogLearnedPrefix, count == 0 ? LogLearnedNone : "");
  for (size_t i = 0; i < count && length >= 0 && static_cast<size_t>(length) < size - 1; ++i) {
    char duration[32];
    FormatDuration(durationsMs[i], durationsMs[i], duration, sizeof duration);
    length += snprintf(line + length, size - 1 - static_cast<size_t>(length), "%s%s (%s)", i ? ", " : "",
                       names[i], duration);
  }
  return EndLine(line, length, size);
}

size_t FormatStopLine(int64_t ms, int decimals, char *line, size_t size) {
  char seconds[32];
  FormatSeconds(ms, decimals, seconds, sizeof seconds);
  int length = snprintf(line, size - 1, LogStopFormat, seconds);
  return EndLine(line, length, size);
}

bool ParseStopLine(const char *line, int maxDecimals, int64_t &ms) {
  char seconds[24];
  if (sscanf(line, "# stopped after %23s s", seconds) != 1) return false;
  char again[LogLineMax + 1];
  snprintf(again, sizeof again, LogStopFormat, seconds);
  return strcmp(again, line) == 0 && ParseSeconds(seconds, strlen(seconds), maxDecimals, ms);
}

LogVersion ParseTitleLine(const char *line, char *version, size_t size) {
  if (version != NULL && size > 0) version[0] = '\0';
  if (strcmp(line, LogTitleLine) == 0) return LogVersion110;
  if (strcmp(line, LogTitleLine100) == 0) return LogVersion100;
  size_t prefix = strlen(LogTitlePrefix);
  if (strncmp(line, LogTitlePrefix, prefix) != 0) return LogVersionUnknown;
  // Another version's title: digits and points, then ':'. A version this reader knows with other
  // words after it is no title at all.
  const char *v = line + prefix;
  size_t n = strspn(v, "0123456789.");
  if (n == 0 || n > 15 || v[n] != ':' || !IsDigit(v[0])) return LogVersionUnknown;
  const char *const known[2] = {LogTitleLine + prefix, LogTitleLine100 + prefix};
  for (int i = 0; i < 2; ++i)
    if (strncmp(v, known[i], n + 1) == 0) return LogVersionUnknown;
  if (version != NULL && size > 0) {
    if (n >= size) n = size - 1;
    memcpy(version, v, n);
    version[n] = '\0';
  }
  return LogVersionUnknown;
}
