// One logging session: the header, a line per reading, the stop line; each goes to the log file and
// to standard output. The loop that paces it is in logger.cpp; tests drive it here, a reading at a
// time. Replay writes its lines through the same functions, so that a log and its replay agree.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <string>
#include <vector>

#include "battery/sampling.h"
#include "battlog/estimate/estimate.h"
#include "battlog/estimate/learn.h"
#include "battlog/format/lines.h"
#include "battlog/logger/options.h"
#include "battlog/logger/simulate.h"

struct LogSession {
  int Fd;
  LogSettings Settings;  // Started is set at the first reading
  int Decimals;          // of the seconds column, for the interval
  Estimate TimeLeft;
  bool Started;             // the header is out and StartMs is the first reading's time
  int64_t StartMs;          // monotonic
  std::string LearnedNote;  // what learning left unread, for the learned line
  Discharge Simulation;     // the DEBUG mode's readings
  uint16_t LastReading;     // of the latest line, 0 when it failed
};

// What the log keeps of a sample: its reading, or 0 when none was obtained (the device failed or
// an F100 sample came short).
uint16_t LoggedReading(const BatterySample &sample);

// The header's four lines (title, settings, learned, columns), each with its newline. The learned
// line names the runs the estimate uses, chosen here for a first reading of firstReading (when that
// reading failed: the newest it may use); learnedNote ends it (what learning left unread; may be empty).
void FormatHeader(const LogSettings &settings, Estimate &estimate, uint16_t firstReading,
                  const std::string &learnedNote, std::string lines[4]);
// What EstimateLine writes at most: a choice line and a reading line.
const size_t EstimateLinesMax = 2 * (LogLineMax + 2);
// Hands the reading made ms after the first one to the estimate and formats its line, after a line
// saying from when on the estimate uses what, when that changed at this reading.
size_t EstimateLine(Estimate &estimate, const LogSettings &settings, int decimals, time_t wall, int64_t ms,
                    uint16_t reading, char *line, size_t size);

// The complete runs to learn from, newest first, as the command line asks: the runs of the log's
// folder that stand before limit (the earlier runs of the log itself among them when it holds
// several); every complete run of the files named (one that cannot teach is said on standard
// error and left out); or none. folder keeps what the folder offered, read once for the mode and
// empty point, for the next call.
struct FolderRuns {
  bool Read;
  uint8_t Mode;
  uint16_t EmptyReading;
  std::vector<LearnCandidate> Found;
  std::string Note;  // for the learned line: what was left unread
};
void LearnAsAsked(const CommandLine &line, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                  FolderRuns &folder, std::vector<LearnedRun> &runs);

// LearnAsAsked, and when memory runs out, no run at all: the log then says so in its learned line
// and on standard error, and the run goes on without.
void LearnWithin(const CommandLine &line, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                 FolderRuns &folder, std::vector<LearnedRun> &runs);

// learned: the complete runs to learn from, newest first. False when the estimate's window cannot
// be allocated.
bool StartLogSession(LogSession &session, int fd, uint8_t mode, const LoggerOptions &options,
                     const std::vector<LearnedRun> &learned);
// Takes one reading at nowMs (monotonic) and wall (UTC) and writes its line, the header first on
// the first call. Returns 0, or the errno of a failed write.
int LogReading(LogSession &session, int64_t nowMs, time_t wall);
// Writes the stop line. Returns 0 or the errno of a failed write.
int LogStop(LogSession &session, int64_t nowMs);
// Frees the estimate; the descriptor stays the caller's.
void EndLogSession(LogSession &session);
