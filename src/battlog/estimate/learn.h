// Learning the discharge from earlier logs: a complete run (one whose readings reached the empty
// point, whether it ended with a stop line or by the power) read back from its file.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/estimate/profile.h"

// Runs a folder offers at most, newest first; the estimate uses the few of them that fit.
const size_t LearnCandidatesMax = 20;
// What learning reads of a folder at most, newest logs first, so that the first reading comes
// soon whatever the folder holds: logs opened, and their bytes (a log larger than what is left is
// not read; the log being replayed is read whatever its size, and not counted).
const size_t LearnFilesMax = 500;
const unsigned long LearnBytesMax = 1536UL << 10;

// A complete run found in a log, with where it stands in the order of the logs.
struct LearnCandidate {
  unsigned long Number;  // its file's number (battlog-NNN.csv), or 0 for a file without one
  unsigned long Index;   // the run's place in its file, from 1
  bool Own;              // found in the log being written or replayed
  int64_t Started;       // seconds since 1970, from its settings line or its first reading
  LearnedRun Run;
};

// Learns from every complete run of mode in the log at path, adding them to found in the file's
// order; the runs of a file that holds several are named "NAME run K". False with the reason in
// why when there is none: the file is not a regular file, cannot be read, is no log, holds runs of
// another mode only, or none of its runs reached the empty point with enough readings.
bool LearnFromLog(const std::string &path, uint8_t mode, uint16_t emptyReading,
                  std::vector<LearnCandidate> &found, std::string &why);
// LearnFromLog that ends at once, with nothing found, once stopped (may be NULL) says so; with
// endAtOtherMode, a run of another mode ends the reading of the file (the runs before it count):
// its rows and those of the runs after it cost nothing.
bool LearnFromLogUnless(const std::string &path, uint8_t mode, uint16_t emptyReading, bool (*stopped)(),
                        bool endAtOtherMode, std::vector<LearnCandidate> &found, std::string &why);

// Where the run being logged or replayed stands among the logs: it learns only from runs before it.
// Numbered logs are ordered by their numbers, the runs of one file by their place in it; only a
// log without a number is placed by its start on the wall clock, which a battery change may reset.
const int64_t AnyStart = -1;
struct LearnLimit {
  std::string Log;         // the log written or replayed (however named), or empty
  unsigned long RunIndex;  // its runs before this one count (a replay); 0: none of them
  int64_t Started;         // the run's start, or AnyStart: logs without a number before it count
  bool (*Stopped)();       // NULL, or true once learning is to end at once (a stop signal)
};

// The complete runs of mode among the .csv files of folder (any case: a vfat short name's is
// upper case) that stand before limit, newest first, at most LearnCandidatesMax of them: numbered
// logs by number, then the others by their start. A run found in two files (the same start and
// length: a log and a copy of it joined to another) counts once.
void LearnFromFolder(const std::string &folder, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                     std::vector<LearnedRun> &runs);
// LearnFromFolder in two steps, so that a replay of a file of many runs reads the folder once: the
// complete runs of the folder's logs but those numbered after limit's log, newest first, with in
// note what was left unread ("; 3 logs not read, ...", for the learned line; empty when none); then
// those of them that stand before limit.
void FindFolderRuns(const std::string &folder, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                    std::vector<LearnCandidate> &found, std::string &note);
void ChooseFolderRuns(const std::vector<LearnCandidate> &found, const LearnLimit &limit,
                      std::vector<LearnedRun> &runs);
// The folder a file is in: "." for a bare name.
std::string FolderOf(const std::string &path);
