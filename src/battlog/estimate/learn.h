// Learning the discharge from earlier logs: a complete run (one whose readings reached the empty
// point, whether it ended with a stop line or by the power) read back from its file.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/estimate/profile.h"

// Runs a folder offers at most, newest first; the estimate uses the few of them that fit.
const size_t LearnCandidatesMax = 20;

// Learns from the log at path. False with the reason in why when it is not a regular file, cannot
// be read, is no log, is of another mode, or never reached the empty point. started receives the
// run's start (seconds since 1970) from its settings line or first reading.
bool LearnFromLog(const std::string &path, uint8_t mode, uint16_t emptyReading, LearnedRun &run,
                  int64_t &started, std::string &why);
// The complete runs of mode among the .csv files of folder, newest first (by their start), at most
// LearnCandidatesMax of them. Leaves out the file exclude (the same file, however named; may be
// empty) and, unless before is AnyStart, runs that started at or after before.
const int64_t AnyStart = -1;
void LearnFromFolder(const std::string &folder, uint8_t mode, uint16_t emptyReading,
                     const std::string &exclude, int64_t before, std::vector<LearnedRun> &runs);
// The folder a file is in: "." for a bare name.
std::string FolderOf(const std::string &path);
