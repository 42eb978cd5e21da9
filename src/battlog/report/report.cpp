#include "battlog/report/report.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "battlog/chart/chartdraw.h"
#include "battlog/chart/pngwrite.h"
#include "battlog/exitstatus.h"
#include "battlog/format/columns.h"
#include "battlog/format/logread.h"
#include "battlog/report/audit.h"
#include "battlog/report/reporttext.h"
#include "battlog/report/runsummary.h"
#include "state/config.h"

namespace {

// What the report gathers of one run as its lines are read.
struct Gathered {
  LoggedRun Run;  // a copy, once the run has ended
  RunSummary Summary;
  RunAudit Audit;
  AuditResult Result;
  ChartSeries Series;
};

struct Report {
  bool Chart;                      // the runs' lines are kept for the chart
  std::vector<ChartSeries> Lines;  // at most ChartRunsMax
  unsigned long Runs;              // runs reported, drawn or not
  bool Printed;                    // a block is out: the next one comes after a blank line
  bool Failed;                     // a file or run could not be reported
  // The file being read: the run being gathered in one slot, and the run before in the other,
  // printed once it is known whether the file holds several.
  const char *Path;
  unsigned long Index;  // of the run being gathered, 0 before the first
  Gathered Slots[2];
  int Current;
  bool HavePrevious;
};

void Separate(Report &r) {
  if (r.Printed) fputc('\n', stdout);
  r.Printed = true;
}

void StartGathering(Report &r, const LoggedRun &run) {
  r.Index = run.Index;
  Gathered &g = r.Slots[r.Current];
  StartSummary(g.Summary);
  StartAudit(g.Audit, run.HaveSettings ? run.Settings.EmptyReading : LogEmptyReading);
  StartSeries(g.Series, "");
}

// A time left for the chart, kept clear of its "none".
uint16_t ChartTenths(uint32_t tenths) {
  return static_cast<uint16_t>(tenths < ChartNoMinutes ? tenths : ChartNoMinutes - 1);
}

void GatherRow(const LoggedRun &run, const LogRow &row, void *context) {
  Report &r = *static_cast<Report *>(context);
  if (r.Index != run.Index) StartGathering(r, run);
  Gathered &g = r.Slots[r.Current];
  AddToSummary(g.Summary, row);
  AddToAudit(g.Audit, row);
  if (r.Chart) {
    bool range = row.HaveMinutes && row.HaveRange;
    AddToSeries(g.Series, row.Ms, row.Reading,
                row.HaveMinutes ? ChartTenths(row.MinutesTenths) : ChartNoMinutes,
                range ? ChartTenths(row.LowTenths) : ChartNoMinutes,
                range ? ChartTenths(row.HighTenths) : ChartNoMinutes);
  }
}

// A run of a version this battlog does not read: said where its block would be, and on standard
// error.
void PrintUnknownRun(Report &r, const Gathered &g) {
  std::string label = RunLabel(r.Path, g.Run, true);
  std::string why =
      "a run of unknown version " + g.Run.VersionText + "; this battlog reads " + LogVersionsRead();
  fflush(stdout);
  fprintf(stderr, "battlog: %s: %s\n", label.c_str(), why.c_str());
  Separate(r);
  fprintf(stdout, "%s\n  not reported: %s\n", label.c_str(), why.c_str());
  r.Failed = true;
}

void Print(Report &r, Gathered &g, bool several) {
  if (g.Run.Version == LogVersionUnknown) {
    PrintUnknownRun(r, g);
    return;
  }
  Separate(r);
  ++r.Runs;
  PrintRun(stdout, RunLabel(r.Path, g.Run, several), g.Run, g.Summary, g.Result);
  if (!r.Chart || r.Lines.size() >= ChartRunsMax) return;
  r.Lines.push_back(ChartSeries());
  ChartSeries &line = r.Lines.back();
  line.Name = RunLabel(r.Path, g.Run, several);
  line.Note = RunNote(g.Run, g.Summary);
  line.Points.swap(g.Series.Points);  // no copy of a long run's points
  line.Last = g.Series.Last;
  line.Thin = g.Series.Thin;
  line.Estimates = g.Series.Estimates;
  line.TruthEndMs = g.Result.Truth != AuditNone ? g.Result.EndMs : -1;
}

void GatherRunEnd(const LoggedRun &run, void *context) {
  Report &r = *static_cast<Report *>(context);
  if (r.Index != run.Index) StartGathering(r, run);  // a run without readings
  Gathered &g = r.Slots[r.Current];
  g.Run = run;
  EndAudit(g.Audit, run.Stopped, g.Result);
  if (r.HavePrevious) Print(r, r.Slots[1 - r.Current], true);
  r.HavePrevious = true;
  r.Current = 1 - r.Current;
}

bool SameFile(const char *a, const char *b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A file that could not be reported, or not past a point: the reason on standard error, and where
// its block would be.
void PrintProblem(Report &r, const LogFile &file) {
  std::string why = LogProblemText(file), path = PrintablePath(file.Path);
  fflush(stdout);
  fprintf(stderr, "battlog: %s: %s\n", path.c_str(), why.c_str());
  Separate(r);
  if (file.Problem == LogReadFailed && file.Lines > 0)
    fprintf(stdout, "%s\n  not reported past line %lu: %s\n", path.c_str(), file.Lines, why.c_str());
  else
    fprintf(stdout, "%s\n  not reported: %s\n", path.c_str(), why.c_str());
  r.Failed = true;
}

void ReportFile(Report &r, const char *path) {
  r.Path = path;
  r.Index = 0;
  r.Current = 0;
  r.HavePrevious = false;
  LogReader reader = {GatherRow, GatherRunEnd, &r, NULL, NULL};
  LogFile file;
  ReadLog(path, file, reader);
  if (r.HavePrevious) Print(r, r.Slots[1 - r.Current], file.Runs > 1);
  if (file.Problem != LogReadable) PrintProblem(r, file);
}

}  // namespace

int RunReport(const std::vector<const char *> &files, const char *chart) {
  if (chart) {
    for (size_t i = 0; i < files.size(); ++i)
      if (SameFile(chart, files[i])) {
        fprintf(stderr, "battlog: the chart %s would overwrite the log %s\n", chart, files[i]);
        return ExitUsage;
      }
  }

  Report r;
  r.Chart = chart != NULL;
  if (r.Chart) r.Lines.reserve(ChartRunsMax);
  r.Runs = 0;
  r.Printed = false;
  r.Failed = false;
  for (size_t i = 0; i < files.size(); ++i) ReportFile(r, files[i]);
  if (chart) {
    Raster raster;
    DrawChart(r.Lines, raster);
    std::string error;
    if (!WritePng(raster, chart, error)) {
      fprintf(stderr, "battlog: cannot write the chart %s: %s\n", chart, error.c_str());
      return ExitFailed;
    }
    if (r.Runs > r.Lines.size())
      printf("\nchart: %s, the first %lu of %lu runs\n", chart, static_cast<unsigned long>(r.Lines.size()),
             r.Runs);
    else
      printf("\nchart: %s\n", chart);
  }
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "battlog: cannot write the report: %s\n", strerror(errno));
    return ExitFailed;
  }
  return r.Failed ? ExitFailed : ExitOk;
}
