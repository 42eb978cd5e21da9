#include "battlog/format/logread.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "battery/level.h"
#include "battlog/format/logformat.h"

namespace {

const char *const SkipTexts[SkipReasonCount] = {
    "cut off at the end of the file (as when the power goes)",
    "not text",
    "too long",
    "not the six fields of a reading",
    "bad time",
    "bad seconds",
    "earlier than the line before",
    "not the run's mode",
    "bad reading",
    "level does not match the reading",
    "bad minutes left",
    "unknown comment or header line",
    "after the stop line",
};

// Readings last at most this long; more digits is out of range (the tenths fit in 32 bits).
const int SecondsDigitsMax = 8;
const unsigned MinutesLeftMax = 24 * 60;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at most maxDigits of them, at least one.
bool ParseDigits(const char *s, size_t n, size_t maxDigits, unsigned long *value) {
  if (n == 0 || n > maxDigits) return false;
  unsigned long v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + static_cast<unsigned long>(s[i] - '0');
  }
  *value = v;
  return true;
}

// "S.D": seconds with exactly one decimal, in tenths.
bool ParseTenths(const char *s, size_t n, int maxDigits, unsigned long *tenths) {
  if (n < 3 || s[n - 2] != '.' || !IsDigit(s[n - 1])) return false;
  unsigned long whole;
  if (!ParseDigits(s, n - 2, static_cast<size_t>(maxDigits), &whole)) return false;
  *tenths = whole * 10 + static_cast<unsigned long>(s[n - 1] - '0');
  return true;
}

bool InRange(const char *s, unsigned lo, unsigned hi) {
  unsigned v = static_cast<unsigned>((s[0] - '0') * 10 + (s[1] - '0'));
  return v >= lo && v <= hi;
}

// 2026-12-15T10:00:00Z
bool ParseTime(const char *s, size_t n) {
  static const char Shape[] = "dddd-dd-ddTdd:dd:ddZ";
  if (n != sizeof Shape - 1) return false;
  for (size_t i = 0; i < n; ++i)
    if (Shape[i] == 'd' ? !IsDigit(s[i]) : s[i] != Shape[i]) return false;
  return InRange(s + 5, 1, 12) && InRange(s + 8, 1, 31) && InRange(s + 11, 0, 23) && InRange(s + 14, 0, 59) &&
         InRange(s + 17, 0, 60);
}

bool IsModeName(const std::string &name) {
  for (int i = 0; i < 3; ++i)
    if (name == LogModeNames[i]) return true;
  return false;
}

bool StartsWith(const char *line, const char *prefix) { return strncmp(line, prefix, strlen(prefix)) == 0; }

// The settings line, checked by printing its parts back through the logger's own format.
bool ParseSettings(const char *line, LoggedRun *run) {
  char mode[8], interval[16], window[16], started[24];
  unsigned empty;
  if (sscanf(line, "# mode %7[^,], interval %15s s, window %15s s, empty at %u, started %23s", mode, interval,
             window, &empty, started) != 5)
    return false;
  char again[LogLineMax + 1];
  snprintf(again, sizeof again, LogSettingsFormat, mode, interval, window, empty, started);
  unsigned long scratch;
  if (strcmp(again, line) != 0 || !IsModeName(mode) || !ParseTime(started, strlen(started))) return false;
  // The interval may have a fraction of any length: digits, at most one point.
  size_t n = strlen(interval), point = strcspn(interval, ".");
  if (!ParseDigits(interval, point, 9, &scratch)) return false;
  if (point < n && !ParseDigits(interval + point + 1, n - point - 1, 9, &scratch)) return false;
  run->mode = mode;
  run->interval = interval;
  run->started = started;
  return true;
}

bool ParseStop(const char *line, uint32_t *tenths) {
  char seconds[24];
  if (sscanf(line, "# stopped after %23s s", seconds) != 1) return false;
  char again[LogLineMax + 1];
  snprintf(again, sizeof again, LogStopFormat, seconds);
  unsigned long t;
  if (strcmp(again, line) != 0 || !ParseTenths(seconds, strlen(seconds), SecondsDigitsMax, &t)) return false;
  *tenths = static_cast<uint32_t>(t);
  return true;
}

// One line of the file, read whole whatever its length; only its first LogLineMax bytes are kept.
struct Line {
  char text[LogLineMax + 1];
  size_t length;  // the whole line's, without the end of line
  bool ended;     // it had its end of line
  bool control;   // a zero byte or another control character other than tab
};

bool ReadLine(FILE *f, Line *line) {
  line->length = 0;
  line->ended = false;
  line->control = false;
  int c;
  while ((c = getc(f)) != EOF) {
    if (c == '\n') {
      line->ended = true;
      break;
    }
    if (line->length < LogLineMax) line->text[line->length] = static_cast<char>(c);
    if (c < 32 && c != '\t' && c != '\r') line->control = true;
    ++line->length;
  }
  if (line->length == 0 && !line->ended) return false;
  if (line->ended && line->length > 0 && line->length <= LogLineMax && line->text[line->length - 1] == '\r')
    --line->length;  // a log that went through an editor that ends lines with CR LF
  line->text[line->length < LogLineMax ? line->length : LogLineMax] = '\0';
  return true;
}

void Skip(LoggedRun *run, unsigned long number, int reason) {
  ++run->skipped;
  if (run->skips.size() < LogSkipsKept) {
    LogSkip s = {number, reason};
    run->skips.push_back(s);
  }
}

}  // namespace

const char *SkipText(int reason) {
  return reason >= 0 && reason < SkipReasonCount ? SkipTexts[reason] : "garbled";
}

int ParseReadingLine(const char *line, const std::string &mode, LogRow *row, std::string *rowMode) {
  const char *field[6];
  size_t length[6];
  int count = 0;
  const char *p = line;
  for (;;) {
    const char *comma = strchr(p, ',');
    if (count == 6) return SkipFields;
    field[count] = p;
    length[count] = comma ? static_cast<size_t>(comma - p) : strlen(p);
    ++count;
    if (!comma) break;
    p = comma + 1;
  }
  if (count != 6) return SkipFields;

  if (!ParseTime(field[0], length[0])) return SkipTime;
  unsigned long tenths;
  if (!ParseTenths(field[1], length[1], SecondsDigitsMax, &tenths)) return SkipSeconds;
  rowMode->assign(field[2], length[2]);
  if (!IsModeName(*rowMode) || (!mode.empty() && *rowMode != mode)) return SkipMode;
  unsigned long reading;
  if (!ParseDigits(field[3], length[3], 5, &reading) || reading > 65535) return SkipReading;
  unsigned long level;
  if (!ParseDigits(field[4], length[4], 1, &level) || level > 3) return SkipLevel;
  // A line without a reading may carry any level; every other line its reading's.
  if (reading != 0 && static_cast<int32_t>(level) != LevelOf(static_cast<uint16_t>(reading)))
    return SkipLevel;
  unsigned long minutes;
  if (length[5] > 0 && (!ParseTenths(field[5], length[5], 4, &minutes) || minutes > MinutesLeftMax * 10))
    return SkipEstimate;

  row->tenths = static_cast<uint32_t>(tenths);
  row->reading = static_cast<uint16_t>(reading);
  row->level = static_cast<int>(level);
  return -1;
}

void ReadLog(const char *path, LoggedRun *run, LogRowSink sink, void *context) {
  run->path = path;
  run->problem = LogReadable;
  run->error.clear();
  run->mode.clear();
  run->started.clear();
  run->interval.clear();
  run->stopped = false;
  run->stopTenths = 0;
  run->lines = run->rows = run->skipped = 0;
  run->skips.clear();

  FILE *f = fopen(path, "rb");
  if (!f) {
    run->problem = LogCannotOpen;
    run->error = strerror(errno);
    return;
  }
  Line line;
  bool settings = false, columns = false, anyRow = false;
  uint32_t lastTenths = 0;
  std::string rowMode;
  while (ReadLine(f, &line)) {
    unsigned long number = ++run->lines;
    const char *text = line.text;
    if (number == 1) {
      bool title = strcmp(text, LogTitleLine) == 0;
      bool titleCut = !line.ended && strncmp(LogTitleLine, text, line.length) == 0 &&
                      line.length <= strlen(LogTitleLine) && !line.control;
      if (title && line.ended) continue;
      if (titleCut) {
        Skip(run, number, SkipCut);
        continue;
      }
      run->problem = LogNotALog;
      break;
    }
    if (!line.ended) {
      Skip(run, number, SkipCut);
    } else if (line.control) {
      Skip(run, number, SkipNotText);
    } else if (line.length > LogLineMax) {
      Skip(run, number, SkipTooLong);
    } else if (StartsWith(text, "# mode ") && !settings && !anyRow) {
      settings = ParseSettings(text, run);
      if (!settings) Skip(run, number, SkipComment);
    } else if (strcmp(text, LogColumnsLine) == 0 && !columns && !anyRow) {
      columns = true;
    } else if (StartsWith(text, "# stopped after ") && !run->stopped) {
      if (ParseStop(text, &run->stopTenths))
        run->stopped = true;
      else
        Skip(run, number, SkipComment);
    } else if (text[0] == '#') {
      Skip(run, number, SkipComment);
    } else if (run->stopped) {
      Skip(run, number, SkipAfterStop);
    } else {
      LogRow row;
      int reason = ParseReadingLine(text, run->mode, &row, &rowMode);
      if (reason < 0 && anyRow && row.tenths < lastTenths) reason = SkipBackwards;
      if (reason >= 0) {
        Skip(run, number, reason);
        continue;
      }
      if (run->mode.empty()) run->mode = rowMode;
      if (run->started.empty()) run->started.assign(text, 20);
      anyRow = true;
      lastTenths = row.tenths;
      ++run->rows;
      sink(row, context);
    }
  }
  if (ferror(f)) {
    run->problem = LogReadFailed;
    run->error = strerror(errno);
  } else if (run->lines == 0) {
    run->problem = LogEmpty;
  }
  fclose(f);
}
