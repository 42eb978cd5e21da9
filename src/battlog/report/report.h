// battlog's report: battlog report FILE... [--chart FILE.png]
#pragma once

#include <vector>

// Reports on each run of each log (a file may hold several), and draws them into chart unless it is
// NULL. Returns an ExitStatus: ExitFailed when a log or a run in it could not be reported or the
// chart not written, ExitUsage when the chart would overwrite a log.
int RunReport(const std::vector<const char *> &files, const char *chart);
