// battlog's logging run, until a stop signal or the power cut.
#pragma once

#include "battlog/logger/options.h"

// Returns an ExitStatus: ExitOk after a run ended by a signal, ExitFailed when the log could not be
// created or written, ExitUsage for a window too short or a file that exists.
int RunLogger(const CommandLine &line);
