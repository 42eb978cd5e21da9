/*
 * Turns each kind of log line into text and back, so that what the writers produce the parsers
 * accept. The writers print into the caller's buffer, most of them holding one byte back so that
 * EndLine can add the newline. The settings, choice and stop parsers pick out fields loosely with
 * sscanf, then print them back and compare. A reading line is split at its commas and checked
 * field by field under the rules of its version, so the title has to be parsed first. No state is
 * kept between calls: whether a line stands in the right place or runs backwards is for the caller
 * to judge.
 */
#include "battlog/format/lines.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "battery/level.h"
#include "battlog/format/columns.h"
#include "battlog/format/levelnames.h"

namespace {

// Indexed by LineFault, so the texts must stay in the enum's order; a fault added there without a
// text here would leave a null pointer at the end.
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

// A formatted line's length within the buffer, with its newline put in place.
size_t EndLine(char *line, int length, size_t size) {
  // snprintf was given size - 1 and returns the length the whole text would need, so a length of
  // size - 1 or more means a cut. With size 10 at most 8 characters are stored: the newline goes
  // to index 8, the zero to 9, and 9 is returned. size must be at least 2.
  size_t end = length < 0                               ? 0
               : static_cast<size_t>(length) < size - 1 ? static_cast<size_t>(length)
                                                        : size - 2;
  line[end] = '\n';
  line[end + 1] = '\0';
  return end + 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at most nine of them.
bool ParseCount(const char *s, uint32_t &value) {
  size_t n = strlen(s);
  // Nine digits give at most 999999999, which fits 32 bits, so the sum below cannot overflow.
  if (n == 0 || n > 9) return false;
  value = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!IsDigit(s[i])) return false;
    value = value * 10 + static_cast<uint32_t>(s[i] - '0');
  }
  return true;
}

int ModeIndex(const char *name, size_t n) {
  // The length is compared first, so "F10" does not pass for "F100", and name may point into a
  // longer line without a zero after it.
  for (int i = 0; i < 3; ++i)
    if (strlen(LogModeNames[i]) == n && strncmp(name, LogModeNames[i], n) == 0) return i;
  return -1;
}

}  // namespace

// LineSound is -1 and so also falls to "garbled" instead of indexing before the table.
const char *FaultText(int fault) { return fault >= 0 && fault < FaultCount ? FaultTexts[fault] : "garbled"; }

// Mode indexes LogModeNames unchecked, so it must be 0 to 2.
size_t FormatSettingsLine(const LogSettings &settings, char *line, size_t size) {
  char interval[32], window[32], started[32];
  FormatSettingSeconds(settings.IntervalMs, interval, sizeof interval);
  FormatSettingSeconds(settings.WindowMs, window, sizeof window);
  FormatUtc(settings.Started, started, sizeof started);
  int length = snprintf(line, size - 1, LogSettingsFormat, LogModeNames[settings.Mode], interval, window,
                        static_cast<unsigned>(settings.EmptyReading), started);
  return EndLine(line, length, size);
}

// On failure the interval and window in settings may already be overwritten; the other outputs
// that depend on the mode, the empty reading and started are set only on success.
bool ParseSettingsLine(const char *line, LogSettings &settings, char *started, int64_t &startedSeconds) {
  char mode[8], interval[16], window[16], when[24];
  unsigned empty;
  // Each width is one less than its array, leaving room for the zero.
  if (sscanf(line, "# mode %7[^,], interval %15s s, window %15s s, empty at %u, started %23s", mode, interval,
             window, &empty, when) != 5)
    return false;
  // Printed back through the writer's own format, it must be the same line: nothing else slips in.
  char again[LogLineMax + 1];
  // sscanf lets through extra spaces, signs, leading zeros and anything after the last field.
  // "empty at 0608" is read as 608 and printed back as "608", so the comparison below refuses it.
  snprintf(again, sizeof again, LogSettingsFormat, mode, interval, window, empty, when);
  int modeIndex = ModeIndex(mode, strlen(mode));
  if (strcmp(again, line) != 0 || modeIndex < 0 || empty > 65535 ||
      !ParseUtc(when, strlen(when), startedSeconds) || !ParseSettingSeconds(interval, settings.IntervalMs) ||
      !ParseSettingSeconds(window, settings.WindowMs) || settings.IntervalMs <= 0 || settings.WindowMs <= 0)
    return false;
  settings.Mode = static_cast<uint8_t>(modeIndex);
  settings.EmptyReading = static_cast<uint16_t>(empty);
  settings.Started = static_cast<time_t>(startedSeconds);
  // Copies the 20 characters of the time and its zero, so started needs room for 21.
  memcpy(started, when, 21);
  return true;
}

size_t FormatTitleLine(LogVersion version, char *line, size_t size) {
  int length = snprintf(line, size - 1, "%s%s%s", LogTitlePrefix, LogVersionNumbers[version], LogTitleRest);
  return EndLine(line, length, size);
}

namespace {

// A figure as the log may hold it: 0 to LogMinutesLeftMax.
double Capped(double minutes) {
  // Written as a negation so that NaN, for which every comparison is false, also becomes 0.
  if (!(minutes > 0)) return 0;
  return minutes < LogMinutesLeftMax ? minutes : LogMinutesLeftMax;
}

}  // namespace

size_t FormatReadingLine(char *line, size_t size, time_t wall, int64_t ms, int decimals, uint8_t mode,
                         uint16_t reading, const TimeLeftFigure &figure) {
  char time[32], seconds[32], minutes[32] = "", low[32] = "", high[32] = "";
  FormatUtc(wall, time, sizeof time);
  FormatSeconds(ms, decimals, seconds, sizeof seconds);
  // Without a figure only the mains basis is kept, since the parser refuses a profile or rate
  // basis beside an empty minutes_left.
  EstimateBasis basis = figure.Basis == BasisMains ? BasisMains : BasisNone;
  // False for NaN as well as for a negative figure; the three columns then stay empty.
  if (figure.Minutes >= 0) {
    double shown = Capped(figure.Minutes);
    // Rounding to one decimal keeps the order, so the range written holds the figure written.
    double from = Capped(figure.Low), to = Capped(figure.High);
    FormatMinutes(shown, minutes, sizeof minutes);
    // Low and high are compared with the capped figure, not the raw one: 1500 minutes with a range
    // of 1480 to 1600 is written as 1440.0 in all three columns.
    FormatMinutes(from < shown ? from : shown, low, sizeof low);
    FormatMinutes(to > shown ? to : shown, high, sizeof high);
    // The parser refuses mains together with a figure, so here that basis is dropped and the
    // figure kept.
    basis = figure.Basis == BasisMains ? BasisNone : figure.Basis;
  }
  int length = snprintf(line, size, "%s,%s,%s,%u,%ld,%s,%s,%s,%s\n", time, seconds, LogModeNames[mode],
                        static_cast<unsigned>(reading), static_cast<long>(LevelOf(reading)), minutes,
                        LogBasisNames[basis], low, high);
  return length < 0 ? 0 : static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
}

namespace {

// minutes_left, minutes_low or minutes_high: empty, or at most LogMinutesLeftMax.
bool ParseFigure(const char *s, size_t n, bool &have, uint32_t &tenths) {
  // An empty field is valid and leaves tenths at 0, which lets the range checks in
  // ParseReadingLine pass when all three figures are absent.
  have = n > 0;
  tenths = 0;
  return !have || (ParseMinutes(s, n, tenths) && tenths <= LogMinutesLeftMax * 10);
}

}  // namespace

// The checks run from left to right and the first to fail names the fault. row is filled along the
// way, so it is complete only when LineSound is returned.
int ParseReadingLine(const char *line, LogVersion version, int mode, LogRow &row) {
  const int fields = version == LogVersion100 ? 6 : version == LogVersion110 ? 7 : 9;
  const char *field[9];
  size_t length[9];
  int count = 0;
  const char *p = line;
  for (;;) {
    const char *comma = strchr(p, ',');
    // Tested before storing, so a line with too many commas is refused before it can write past
    // the arrays. An empty field, also one after a final comma, counts with length 0.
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
  // The length is tested first, so an empty field's comma or a second digit is never taken for a
  // level.
  if (length[4] != 1 || field[4][0] < '0' || field[4][0] > '0' + LogLevelEmpty) return FaultLevel;
  row.Level = field[4][0] - '0';
  // A line without a reading may carry any level; every other line its reading's.
  if (row.Reading != 0 && row.Level != LevelOf(row.Reading)) return FaultLevel;
  if (!ParseFigure(field[5], length[5], row.HaveMinutes, row.MinutesTenths)) return FaultEstimate;
  row.Basis = BasisNone;
  if (fields >= 7) {
    int basis = -1;
    // The mains basis came with 1.2.0; in a 1.1.0 line the word stays unmatched and is an estimate
    // fault. An empty field matches index 0, BasisNone.
    int known = version >= LogVersion120 ? 4 : 3;
    for (int b = 0; b < known; ++b)
      if (strlen(LogBasisNames[b]) == length[6] && strncmp(field[6], LogBasisNames[b], length[6]) == 0)
        basis = b;
    // A basis names where an estimate came from: none without one, and one with any but 0 (empty);
    // on the mains there is no figure.
    if (basis < 0 || (basis == BasisMains ? row.HaveMinutes : basis != BasisNone && !row.HaveMinutes))
      return FaultEstimate;
    row.Basis = basis;
  }
  row.HaveRange = false;
  // Versions without range columns leave here with both ends at the figure, so the order low,
  // figure, high holds for every sound row.
  row.LowTenths = row.HighTenths = row.MinutesTenths;
  if (fields == 9) {
    bool haveLow, haveHigh;
    // Both ends must be present exactly when the figure is, and enclose it: 280.0, 312.5 and 341.5
    // pass as 2800 <= 3125 <= 3415.
    if (!ParseFigure(field[7], length[7], haveLow, row.LowTenths) ||
        !ParseFigure(field[8], length[8], haveHigh, row.HighTenths) || haveLow != row.HaveMinutes ||
        haveHigh != row.HaveMinutes || row.LowTenths > row.MinutesTenths ||
        row.HighTenths < row.MinutesTenths)
      return FaultEstimate;
    row.HaveRange = row.HaveMinutes;
  }
  row.Mode = static_cast<uint8_t>(rowMode);
  return LineSound;
}

size_t FormatLearnedLine(const char *const *names, const int64_t *durationsMs, size_t count, char *line,
                         size_t size) {
  int length = snprintf(line, size - 1, "%s%s", LogLearnedPrefix, count == 0 ? LogLearnedNone : "");
  // length counts what would have been written, so the loop must end once it reaches size - 1;
  // otherwise the room left, an unsigned number, would wrap round to a huge one. With size 20, the
  // 15 characters of the prefix and "a.csv (4:58)" make 27, which ends the loop, and EndLine cuts
  // the line.
  for (size_t i = 0; i < count && length >= 0 && static_cast<size_t>(length) < size - 1; ++i) {
    char duration[32];
    FormatDuration(durationsMs[i], durationsMs[i], duration, sizeof duration);
    length += snprintf(line + length, size - 1 - static_cast<size_t>(length), "%s%s (%s)", i ? ", " : "",
                       names[i], duration);
  }
  return EndLine(line, length, size);
}

size_t FormatChoiceLine(int64_t ms, const char *text, char *line, size_t size) {
  // Part minutes are dropped and a negative time counts as 0: 4230000 ms is 70 whole minutes,
  // written as 1:10.
  int64_t minutes = ms > 0 ? ms / 60000 : 0;
  std::string said(text);
  for (size_t i = 0; i < said.size(); ++i)
    if (static_cast<unsigned char>(said[i]) < 32) said[i] = ' ';
  // An empty text would give a line that ParseChoiceLine refuses.
  int length = snprintf(line, size - 1, LogChoiceFormat, static_cast<long>(minutes / 60),
                        static_cast<int>(minutes % 60), said.c_str());
  return EndLine(line, length, size);
}

bool ParseChoiceLine(const char *line, int64_t &ms, const char *&text) {
  char hours[16];
  unsigned minutes;
  int at = -1;
  // sscanf returns 2 even when " on:" does not follow, and %n is not counted; at stays -1 unless
  // everything before it matched. In "# from 1:10 on: rate" at becomes 15, the space, and the text
  // starts at 16.
  if (sscanf(line, "# from %15[0-9]:%2u on:%n", hours, &minutes, &at) != 2 || at < 0 || line[at] != ' ' ||
      line[at + 1] == '\0')
    return false;
  uint32_t h;
  if (!ParseCount(hours, h) || minutes > 59) return false;
  // Points into line, so it is valid only as long as the line's buffer is; it may be set even when
  // false is returned.
  text = line + at + 1;
  for (const char *c = text; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) < 32) return false;  // the writer writes none
  // Printed back through the writer's own format, it must be the same line: nothing else slips in.
  char again[LogLineMax + 1];
  // Refuses minutes of one digit, as "1:5" comes back as "1:05", and a line longer than
  // LogLineMax, as its copy is cut.
  snprintf(again, sizeof again, LogChoiceFormat, static_cast<long>(h), static_cast<int>(minutes), text);
  if (strcmp(again, line) != 0) return false;
  // Widened before multiplying, as nine digits of hours times 60 would not fit 32 bits. 1:10 gives
  // 4200000.
  ms = (static_cast<int64_t>(h) * 60 + minutes) * 60000;
  return true;
}

size_t FormatStopLine(int64_t ms, int decimals, char *line, size_t size) {
  char seconds[32];
  FormatSeconds(ms, decimals, seconds, sizeof seconds);
  int length = snprintf(line, size - 1, LogStopFormat, seconds);
  return EndLine(line, length, size);
}

bool ParseStopLine(const char *line, int maxDecimals, int64_t &ms) {
  char seconds[24];
  // The count is 1 even if the closing " s" is missing; the comparison with the reprinted line is
  // what requires it.
  if (sscanf(line, "# stopped after %23s s", seconds) != 1) return false;
  char again[LogLineMax + 1];
  snprintf(again, sizeof again, LogStopFormat, seconds);
  return strcmp(again, line) == 0 && ParseSeconds(seconds, strlen(seconds), maxDecimals, ms);
}

LogVersion ParseTitleLine(const char *line, char *version, size_t size) {
  // Emptied first, so each early return leaves it empty. That is how ReadTitle tells a line that
  // is no title from a title of an unknown version, since both return LogVersionUnknown.
  if (version != NULL && size > 0) version[0] = '\0';
  size_t prefix = strlen(LogTitlePrefix);
  if (strncmp(line, LogTitlePrefix, prefix) != 0) return LogVersionUnknown;
  // Another version's title: digits and points, then ':'. A version this reader knows with other
  // words after it is no title at all.
  const char *v = line + prefix;
  size_t n = strspn(v, "0123456789.");
  // At most 15 characters fit, with their zero, the 16 bytes ReadTitle passes.
  if (n == 0 || n > 15 || v[n] != ':' || !IsDigit(v[0])) return LogVersionUnknown;
  for (int k = LogVersion100; k < LogVersionEnd; ++k) {
    if (strlen(LogVersionNumbers[k]) != n || strncmp(v, LogVersionNumbers[k], n) != 0) continue;
    // Returns with version still empty when the words differ, so a known number with other words
    // is not reported as an unknown version.
    return strcmp(v + n, LogTitleRest) == 0 ? static_cast<LogVersion>(k) : LogVersionUnknown;
  }
  if (version != NULL && size > 0) {
    // A smaller buffer gets the number cut, with room kept for its zero.
    if (n >= size) n = size - 1;
    memcpy(version, v, n);
    version[n] = '\0';
  }
  return LogVersionUnknown;
}

std::string LogVersionsRead() {
  std::string all;
  for (int k = LogVersion100; k < LogVersionEnd; ++k) {
    // The last version is joined by " and ", the ones between by a comma; the list follows the
    // enum, so a version added before LogVersionEnd appears by itself.
    if (k > LogVersion100) all += k + 1 == LogVersionEnd ? " and " : ", ";
    all += LogVersionNumbers[k];
  }
  return all;
}
