// The battery log's file format, shared by the logger that writes it and the readers (the report,
// replay, and the logger learning from earlier runs).
//   # battlog 1.1.0: battery readings, one line each; a run cut off by the power may end inside a line
//   # mode F100, interval 60 s, window 600 s, empty at 608, started 2026-12-15T10:00:00Z
//   # learned from battlog-003.csv (4:58), battlog-005.csv (5:10)
//   time,seconds,mode,reading,level,minutes_left,basis
//   2026-12-15T10:00:00Z,0.0,F100,745,1,,
//   2026-12-15T10:01:00Z,60.0,F100,744,1,312.5,profile
//   # stopped after 120.0 s
// A run that ends any other way (the power, SIGKILL) has no stop line; its last line may be cut.
// Version 1.0.0 had no learned line and no basis column, and always one decimal in seconds.
#pragma once

// The version this logger writes, and the one before it that readers still read.
enum LogVersion { LogVersionUnknown, LogVersion100, LogVersion110 };

const char *const LogTitleLine =
    "# battlog 1.1.0: battery readings, one line each; a run cut off by the power may end inside a line";
const char *const LogTitleLine100 =
    "# battlog 1.0.0: battery readings, one line each; a run cut off by the power may end inside a line";
// What every version's title starts with; the version follows, then ':'.
const char *const LogTitlePrefix = "# battlog ";
// The versions this battlog reads, for a person told of another one.
const char *const LogVersionsRead = "1.0.0 and 1.1.0";
// mode name, interval, window, empty reading, start time (UTC, as in the time column)
const char *const LogSettingsFormat = "# mode %s, interval %s s, window %s s, empty at %u, started %s";
// The runs the estimate learned from: "NAME (h:mm), ..." or LogLearnedNone.
const char *const LogLearnedPrefix = "# learned from ";
const char *const LogLearnedNone = "no earlier run";
const char *const LogColumnsLine = "time,seconds,mode,reading,level,minutes_left,basis";
const char *const LogColumnsLine100 = "time,seconds,mode,reading,level,minutes_left";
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
