// The battery log's file format, shared by the logger that writes it and the report that reads it.
//   # battlog 1.0.0: battery readings, one line each; a run cut off by the power may end inside a line
//   # mode F100, interval 60 s, window 600 s, empty at 608, started 2026-12-15T10:00:00Z
//   time,seconds,mode,reading,level,minutes_left
//   2026-12-15T10:00:00Z,0.0,F100,745,1,
//   2026-12-15T10:01:00Z,60.0,F100,744,1,312.5
//   # stopped after 120.0 s
// A run that ends any other way (the power, SIGKILL) has no stop line; its last line may be cut.
#pragma once

const char *const LogTitleLine =
    "# battlog 1.0.0: battery readings, one line each; a run cut off by the power may end inside a line";
// mode name, interval, window, empty reading, start time (UTC, as in the time column)
const char *const LogSettingsFormat = "# mode %s, interval %s s, window %s s, empty at %u, started %s";
const char *const LogColumnsLine = "time,seconds,mode,reading,level,minutes_left";
// seconds since the start, one decimal, as in the seconds column
const char *const LogStopFormat = "# stopped after %s s";
// The mode column's names, indexed by ModeF100, ModeF200, ModeDebug.
const char *const LogModeNames[3] = {"F100", "F200", "DEBUG"};
