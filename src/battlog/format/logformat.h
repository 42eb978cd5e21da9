// The battery log's file format, shared by the logger that writes it and the readers (the report,
// replay, and the logger learning from earlier runs).
//   # battlog 1.2.0: battery readings, one line each; a run cut off by the power may end inside a line
//   # mode F100, interval 60 s, window 600 s, empty at 608, started 2026-12-15T10:00:00Z
//   # learned from battlog-003.csv (4:58), battlog-005.csv (5:10)
//   time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high
//   2026-12-15T10:00:00Z,0.0,F100,745,1,,,,
//   2026-12-15T10:01:00Z,60.0,F100,744,1,312.5,profile,280.0,341.5
//   # from 1:10 on: rate; the learned runs fit worse than the cells' shapes
//   # stopped after 120.0 s
// A run that ends any other way (the power, SIGKILL) has no stop line; its last line may be cut.
// Version 1.0.0 had no learned line and no basis column, and always one decimal in seconds; 1.1.0
// had no range and no line for a change of the estimate's choice.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Every version of the format, oldest first: readers read them all, the logger writes the last.
enum LogVersion { LogVersionUnknown, LogVersion100, LogVersion110, LogVersion120, LogVersionEnd };
const LogVersion LogVersionWritten = LogVersion120;
// Each version's number as its title names it, indexed by LogVersion.
const char *const LogVersionNumbers[LogVersionEnd] = {"", "1.0.0", "1.1.0", "1.2.0"};
// The title: this prefix, the version's number, then LogTitleRest.
const char *const LogTitlePrefix = "# battlog ";
const char *const LogTitleRest =
    ": battery readings, one line each; a run cut off by the power may end inside a line";
// Each version's columns line, indexed by LogVersion.
const char *const LogColumnsLines[LogVersionEnd] = {
    "", "time,seconds,mode,reading,level,minutes_left", "time,seconds,mode,reading,level,minutes_left,basis",
    "time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high"};
// mode name, interval, window, empty reading, start time (UTC, as in the time column)
const char *const LogSettingsFormat = "# mode %s, interval %s s, window %s s, empty at %u, started %s";
// The runs the estimate learned from: "NAME (h:mm), ..." or LogLearnedNone.
const char *const LogLearnedPrefix = "# learned from ";
const char *const LogLearnedNone = "no earlier run";
// hours, minutes since the first reading (h:mm), and what the estimate uses from then on and why
const char *const LogChoiceFormat = "# from %ld:%02d on: %s";
// seconds since the start, as in the seconds column
const char *const LogStopFormat = "# stopped after %s s";

// The mode column's names, indexed by ModeF100, ModeF200, ModeDebug.
const char *const LogModeNames[3] = {"F100", "F200", "DEBUG"};

// Where the time left came from: the basis column's words, indexed by EstimateBasis.
// BasisMains (from 1.2.0 on): the console is on external power, and there is no figure.
enum EstimateBasis { BasisNone, BasisProfile, BasisRate, BasisMains };
const char *const LogBasisNames[4] = {"", "profile", "rate", "mains"};

// A time left as the log writes it: the figure and the range meant to hold the true time left, in
// minutes. Minutes is below 0 when there is none, and then so are Low and High.
struct TimeLeftFigure {
  double Minutes;
  double Low, High;
  EstimateBasis Basis;
};
// The range is meant to hold the true time left on this many lines in ten: what the estimate
// widens it to, and what the benchmark and the docs judge it by.
const int TimeLeftRangeHoldsInTen = 9;
// The range reaches at least this far either side of its figure, in milliseconds (two minutes).
const int64_t TimeLeftRangeFloorMs = 2 * 60000;

// The longest time left the log holds, in minutes: the writer caps every figure to it, and the
// reader refuses more.
const unsigned LogMinutesLeftMax = 24 * 60;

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

// The kinds of line in a log. The reader tells them apart by LogLineRules alone (ClassifyLine in
// linekinds.h) and keeps the run's books by kind (logread.cpp); lines.cpp holds each kind's writer
// beside its parser. A new kind is a row of the table, a writer and a parser, and a case in the books.
enum LogLineKind {
  KindTitle,         // "# battlog 1.2.0: ...": begins a run, also at the end of a line the power cut
  KindOtherVersion,  // any other line of a run whose version this reader does not know: not read
  KindSettings,      // "# mode F100, interval 60 s, ...": the run's settings
  KindNextRun,       // a settings line where the run already has settings or readings: the next run
  KindLearned,       // "# learned from ...": the earlier runs the estimate uses
  KindColumns,       // the version's columns line
  KindRow,           // a reading: any line that does not begin with '#'
  KindChoice,        // "# from 1:10 on: ...": what the estimate uses from then on, and why
  KindStop,          // "# stopped after 120.0 s"
  KindFault          // a line skipped for a LineFault
};

// What a run has had so far, as bits: where the next line stands.
enum LogSeen { SeenSettings = 1, SeenLearned = 2, SeenColumns = 4, SeenRows = 8, SeenStop = 16 };

// Where a kind of line may stand. Lines cut by the power, holding control characters or too long
// are faults before any rule; a title begins a run wherever it stands.
struct LogLineRule {
  LogLineKind Kind;
  // What the line begins with; "" for a line that does not begin with '#', NULL for the version's
  // columns line (the whole line).
  const char *Start;
  LogVersion Since;       // the first version that has it: before that, an unknown comment
  unsigned NotAfter;      // LogSeen bits: the line is out of place once the run has had any of them
  LogLineKind Misplaced;  // what it is then: KindNextRun, or KindFault for MisplacedFault
  int MisplacedFault;
};

const LogLineRule LogLineRules[] = {
    {KindSettings, "# mode ", LogVersion100, SeenSettings | SeenRows, KindNextRun, LineSound},
    {KindLearned, "# learned from ", LogVersion110, SeenLearned | SeenColumns | SeenRows, KindFault,
     FaultComment},
    {KindColumns, NULL, LogVersion100, SeenColumns | SeenRows, KindFault, FaultComment},
    {KindChoice, "# from ", LogVersion120, SeenStop, KindFault, FaultComment},
    {KindStop, "# stopped after ", LogVersion100, SeenStop, KindFault, FaultComment},
    {KindRow, "", LogVersion100, SeenStop, KindFault, FaultAfterStop},
};
const unsigned LogLineRuleCount = sizeof LogLineRules / sizeof LogLineRules[0];
// A line that begins with '#' and matches no rule (in its run's version) is an unknown comment,
// FaultComment.
