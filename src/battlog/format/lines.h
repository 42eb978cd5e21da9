// The log's lines, each writer beside its parser: the title, the settings line, a reading line,
// the learned line, the choice line and the stop line. Writers end each line with its newline and return its
// length (cut to fit the buffer); parsers take a line without its end of line.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <string>

#include "battlog/format/logformat.h"

// Longest line kept; anything longer is garbled. A reading line is about 60 characters.
const size_t LogLineMax = 1000;

struct LogSettings {
  uint8_t Mode;  // ModeF100, ModeF200 or ModeDebug
  int32_t IntervalMs;
  int32_t WindowMs;
  uint16_t EmptyReading;
  time_t Started;  // the wall clock at the first reading
};

size_t FormatSettingsLine(const LogSettings &settings, char *line, size_t size);
// started receives the start time as written (20 characters and a zero), startedSeconds its value.
bool ParseSettingsLine(const char *line, LogSettings &settings, char *started, int64_t &startedSeconds);

// One complete reading line.
struct LogRow {
  int64_t Ms;           // seconds column: since the first reading
  int64_t WallSeconds;  // time column: seconds since 1970, UTC
  uint8_t Mode;
  uint16_t Reading;  // 0: no reading was obtained
  int Level;         // 0 full .. 3 empty
  bool HaveMinutes;  // minutes_left is not empty
  uint32_t MinutesTenths;
  int Basis;  // an EstimateBasis; BasisNone in 1.0.0 logs
  // The range, minutes_low and minutes_high (1.2.0 on), with minutes_left: LowTenths <=
  // MinutesTenths <= HighTenths. A row without a range has both at MinutesTenths (0 without one).
  bool HaveRange;
  uint32_t LowTenths, HighTenths;
};

// What a person reads for each fault.
const char *FaultText(int fault);

// "# battlog 1.2.0: ..." for the version given.
size_t FormatTitleLine(LogVersion version, char *line, size_t size);

// A line of the version the logger writes. decimals: SecondsDecimals of the run's interval. The
// figure is written when its Minutes is 0 or more (none is written for NaN), with its basis and its
// range; every figure is capped to LogMinutesLeftMax, and the range widened to hold the figure. At
// the empty point there is one (0) with no basis. Without a figure the basis is written only when it
// is BasisMains.
size_t FormatReadingLine(char *line, size_t size, time_t wall, int64_t ms, int decimals, uint8_t mode,
                         uint16_t reading, const TimeLeftFigure &figure);
// mode: the run's mode, or -1 to accept any (row->Mode tells which). Returns LineSound or a
// LineFault. A 1.0.0 line has six fields and one decimal in seconds; a 1.1.0 line seven, a 1.2.0
// line nine.
int ParseReadingLine(const char *line, LogVersion version, int mode, LogRow &row);

// "# learned from a.csv (4:58), b.csv (5:10)" or "# learned from no earlier run".
size_t FormatLearnedLine(const char *const *names, const int64_t *durationsMs, size_t count, char *line,
                         size_t size);

// "# from 1:10 on: rate; the learned runs fit worse than the cells' shapes": from ms after the
// first reading (whole minutes) on, the estimate uses what text says. Control characters in text
// are written as spaces.
size_t FormatChoiceLine(int64_t ms, const char *text, char *line, size_t size);
// ms receives the time the line names (whole minutes), text what follows "on: " (never empty).
bool ParseChoiceLine(const char *line, int64_t &ms, const char *&text);

size_t FormatStopLine(int64_t ms, int decimals, char *line, size_t size);
bool ParseStopLine(const char *line, int maxDecimals, int64_t &ms);

// The version a title line names; LogVersionUnknown for another title or none. version receives
// the version a title of another version names ("2.0.0": digits and points before the ':'), for the
// message, and is left empty for any other line.
LogVersion ParseTitleLine(const char *line, char *version, size_t size);
// The versions this battlog reads, for a person told of another one: "1.0.0, 1.1.0 and 1.2.0".
std::string LogVersionsRead();
