// SIGTERM, SIGINT and SIGHUP end the run: they set a flag and wake the sleep at once.
#pragma once

// Installs the handlers (without SA_RESTART; SIGHUP stays ignored when it was, as under nohup) and
// ignores SIGPIPE, so that a reader of standard output going away costs the terminal copy only,
// never the log. False when it cannot.
bool InstallStopSignals();
// True once a stop signal has come.
bool StopRequested();
// A descriptor that becomes readable when a stop signal comes, for select(); -1 before installing.
int StopSignalDescriptor();
