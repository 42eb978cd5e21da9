// battlog replay LOG [--learn FILE... | --no-learn]: the log again, each minutes_left and basis
// worked out anew exactly as the logger works them out, in the current format on standard output.
#pragma once

#include "battlog/logger/options.h"

// Returns an ExitStatus: ExitFailed when the log cannot be read or the output not written.
int RunReplay(const CommandLine &line);
