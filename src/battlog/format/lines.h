// The log's lines, each writer beside its parser: the settings line, a reading line, the learned
// line and the stop line. Writers end each line with its newline and return its length (cut to
// fit the buffer); parsers take a line without its end of line.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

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
};

// What is wrong with a line that cannot be used.
enum LineFault {
  LineSound = -1,
  FaultCut,      // the last line, without its end of line
  FaultNotText,  // holds a zero byte or another control character
  FaultTooLong,
  FaultFields,  // not the fields of a reading
  FaultTime,
  FaultSeconds,
  FaultBackwards,  // earlier than the line before
  FaultMode,       // not the run's mode
  FaultReading,
  FaultLevel,  // not the level of its reading
  FaultEstimate,
  FaultComment,  // a comment line of no known kind, or a header line out of place
  FaultAfterStop,
  FaultJoined,  // cut off by the power, with the next run's title joined to it (as by cat)
  FaultCount
};
// What a person reads for each fault.
const char *FaultText(int fault);

// decimals: SecondsDecimals of the run's interval. An estimate below 0 is written as 0; at the
// empty point there is one (0) with no basis.
size_t FormatReadingLine(char *line, size_t size, time_t wall, int64_t ms, int decimals, uint8_t mode,
                         uint16_t reading, bool haveMinutes, double minutesLeft, EstimateBasis basis);
// mode: the run's mode, or -1 to accept any (row->Mode tells which). Returns LineSound or a
// LineFault. A 1.0.0 line has six fields and one decimal in seconds; a 1.1.0 line seven.
int ParseReadingLine(const char *line, LogVersion version, int mode, LogRow &row);

// "# learned from a.csv (4:58), b.csv (5:10)" or "# learned from no earlier run".
size_t FormatLearnedLine(const char *const *names, const int64_t *durationsMs, size_t count, char *line,
                         size_t size);

size_t FormatStopLine(int64_t ms, int decimals, char *line, size_t size);
bool ParseStopLine(const char *line, int maxDecimals, int64_t &ms);

// The version a title line names; LogVersionUnknown for another title or none. version receives
// the version a title of another version names ("2.0.0": digits and points before the ':'), for the
// message, and is left empty for any other line.
LogVersion ParseTitleLine(const char *line, char *version, size_t size);
