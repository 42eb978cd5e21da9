// The report's text for one run.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "battlog/format/logread.h"
#include "battlog/report/runsummary.h"

// A duration for people: h:mm, or seconds for a run shorter than a minute.
std::string Duration(int64_t ms);
// The block of lines the report prints for a run that could be read.
void PrintRun(FILE *out, const LoggedRun &run, const RunSummary &s);
// A few words for the chart's legend: mode, duration and how it ended.
std::string RunNote(const LoggedRun &run, const RunSummary &s);
