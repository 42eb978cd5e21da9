// The report's text for one run.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "battlog/format/logread.h"
#include "battlog/report/audit.h"
#include "battlog/report/runsummary.h"

// A duration within a run runMs long: h:mm, or seconds in a run shorter than a minute.
std::string Duration(int64_t ms, int64_t runMs);
// A file's path as one line a person can read: control characters (a newline in a name) escaped
// as \n, \t or \xHH.
std::string PrintablePath(const std::string &path);
// What heads a run's block: the file's path (printable), and for a file of several runs which one and where
// it began ("all.csv, run 2 from line 812").
std::string RunLabel(const std::string &path, const LoggedRun &run, bool several);
// The block of lines the report prints for a run that could be read.
void PrintRun(FILE *out, const std::string &label, const LoggedRun &run, const RunSummary &s,
              const AuditResult &audit);
// A few words for the chart's legend: mode, duration and how it ended.
std::string RunNote(const LoggedRun &run, const RunSummary &s);
