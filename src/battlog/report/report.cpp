#include "battlog/report/report.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <vector>

#include "battlog/chart/chartdraw.h"
#include "battlog/format/logread.h"
#include "battlog/chart/pngwrite.h"
#include "battlog/report/reporttext.h"
#include "battlog/report/runsummary.h"

namespace {

const char *const Usage = "usage: battlog report FILE... [--chart FILE.png]\n";

struct Gathered {
  RunSummary summary;
  ChartSeries series;
};

void Gather(const LogRow &row, void *context) {
  Gathered *g = static_cast<Gathered *>(context);
  AddToSummary(&g->summary, row);
  AddToSeries(&g->series, row.tenths, row.reading);
}

bool SameFile(const char *a, const char *b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What a person reads when a file cannot be reported at all.
void PrintProblem(const LoggedRun &run) {
  const char *path = run.path.c_str();
  switch (run.problem) {
    case LogCannotOpen: fprintf(stderr, "battlog: %s: cannot open: %s\n", path, run.error.c_str()); break;
    case LogReadFailed: fprintf(stderr, "battlog: %s: cannot read: %s\n", path, run.error.c_str()); break;
    case LogEmpty: fprintf(stderr, "battlog: %s: empty: no header and no readings\n", path); break;
    default:
      fprintf(stderr, "battlog: %s: not a battlog log: its first line is not \"# battlog ...\"\n", path);
      break;
  }
}

}  // namespace

int RunReport(int argc, char **argv) {
  std::vector<const char *> files;
  const char *chart = NULL;
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char *a = argv[i];
    if (options && strcmp(a, "--") == 0) {
      options = false;
    } else if (options && (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0)) {
      fputs(Usage, stdout);
      return 0;
    } else if (options && strcmp(a, "--chart") == 0) {
      if (i + 1 >= argc || chart) {
        fprintf(stderr, "battlog: %s\n%s", chart ? "--chart given twice" : "--chart needs a file name",
                Usage);
        return 2;
      }
      chart = argv[++i];
    } else if (options && a[0] == '-' && a[1] != '\0') {
      fprintf(stderr, "battlog: unknown option %s\n%s", a, Usage);
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    fprintf(stderr, "battlog: no log to report on\n%s", Usage);
    return 2;
  }
  if (chart) {
    for (size_t i = 0; i < files.size(); ++i)
      if (SameFile(chart, files[i])) {
        fprintf(stderr, "battlog: the chart %s would overwrite the log %s\n", chart, files[i]);
        return 2;
      }
  }

  int status = 0;
  std::vector<ChartSeries> runs;
  for (size_t i = 0; i < files.size(); ++i) {
    LoggedRun run;
    Gathered g;
    StartSummary(&g.summary);
    StartSeries(&g.series, files[i]);
    ReadLog(files[i], &run, Gather, &g);
    if (i > 0) fputc('\n', stdout);
    if (run.problem != LogReadable) {
      fflush(stdout);
      PrintProblem(run);
      fprintf(stdout, "%s\n  not reported (see the message above)\n", files[i]);
      status = 1;
      continue;
    }
    PrintRun(stdout, run, g.summary);
    g.series.note = RunNote(run, g.summary);
    runs.push_back(g.series);
  }
  if (chart) {
    Raster r;
    DrawChart(runs, &r);
    std::string error;
    if (!WritePng(r, chart, &error)) {
      fprintf(stderr, "battlog: cannot write the chart %s: %s\n", chart, error.c_str());
      return 1;
    }
    printf("\nchart: %s\n", chart);
  }
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "battlog: cannot write the report: %s\n", strerror(errno));
    return 1;
  }
  return status;
}
