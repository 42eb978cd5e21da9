// Learning the discharge from earlier logs: a complete run (one whose readings reached the empty
// point, whether it ended with a stop line or by the power) read back from its file.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/estimate/profile.h"

// Runs a folder offers at most, newest first; the estimate uses the few of them that fit.
const size_t LearnCandidatesMax = 20;

// A complete run found in a log, with when it began (seconds since 1970, from its settings line or
// its first reading).
struct LearnCandidate {
  int64_t Started;
  LearnedRun Run;
};

// Learns from every complete run of mode in the log at path, adding them to found in the file's
// order; the runs of a file that holds several are named "NAME run K". False with the reason in
// why when there is none: the file is not a regular file, cannot be read, is no log, holds runs of
// another mode only, or none of its runs reached the empty point.
bool LearnFromLog(const std::string &path, uint8_t mode, uint16_t emptyReading,
                  std::vector<LearnCandidate> &found, std::string &why);
// The complete runs of mode among the .csv files of folder, newest first (by their start), at most
// LearnCandidatesMax of them. Leaves out the file exclude (the same file, however named; may be
// empty) and, unless before is AnyStart, runs that started at or after before. A run found in two
// files (the same start and length: a log and a copy of it joined to another) counts once.
const int64_t AnyStart = -1;
void LearnFromFolder(const std::string &folder, uint8_t mode, uint16_t emptyReading,
                     const std::string &exclude, int64_t before, std::vector<LearnedRun> &runs);
// The folder a file is in: "." for a bare name.
std::string FolderOf(const std::string &path);
