// The report's text for one run.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "battlog/format/logread.h"
#include "battlog/report/runsummary.h"

// A duration in tenths of a second as h:mm, to the nearest minute.
std::string HoursMinutes(uint32_t tenths);
// The block of lines the report prints for a run that could be read.
void PrintRun(FILE *out, const LoggedRun &run, const RunSummary &s);
// A few words for the chart's legend: mode, duration and how it ended.
std::string RunNote(const LoggedRun &run, const RunSummary &s);
