#include "battlog/report/reporttext.h"

#include "battlog/format/columns.h"
#include "battlog/format/levelnames.h"

namespace {

void PrintSkips(FILE *out, const LoggedRun &run) {
  if (run.Skipped == 0) {
    fputs("  skipped   nothing\n", out);
    return;
  }
  if (run.Skipped == 1) {
    fprintf(out, "  skipped   1 line: line %lu, %s\n", run.Skips[0].Line, FaultText(run.Skips[0].Fault));
    return;
  }
  fprintf(out, "  skipped   %lu lines:\n", run.Skipped);
  for (size_t i = 0; i < run.Skips.size(); ++i)
    fprintf(out, "            line %lu, %s\n", run.Skips[i].Line, FaultText(run.Skips[i].Fault));
  if (run.Skipped > run.Skips.size())
    fprintf(out, "            and %lu more\n", run.Skipped - static_cast<unsigned long>(run.Skips.size()));
}

}  // namespace

std::string Duration(int64_t ms) {
  char text[32];
  FormatDuration(ms, text, sizeof text);
  return text;
}

void PrintRun(FILE *out, const LoggedRun &run, const RunSummary &s) {
  fprintf(out, "%s\n", run.Path.c_str());
  fprintf(out, "  mode      %s", run.Mode.empty() ? "unknown" : run.Mode.c_str());
  if (!run.Interval.empty()) fprintf(out, ", one reading every %s s", run.Interval.c_str());
  fputc('\n', out);
  fprintf(out, "  started   %s\n", run.Started.empty() ? "unknown" : run.Started.c_str());
  if (s.readings == 0) {
    fputs("  readings  none\n", out);
  } else {
    fprintf(out, "  duration  %s to the last complete line\n", Duration(s.lastMs).c_str());
    fprintf(out, "  readings  %lu, %lu failed\n", s.readings, s.failed);
    fputs("  levels    ", out);
    for (int level = 0; level < 4; ++level)
      fprintf(out, "%s%s %s", level ? ", " : "", LevelNames[level], Duration(s.levelMs[level]).c_str());
    if (s.noReadingMs > 0) fprintf(out, ", no reading %s", Duration(s.noReadingMs).c_str());
    fputc('\n', out);
    double fall;
    if (!FallPerHour(s, &fall))
      fputs("  fall      too few readings to tell\n", out);
    else if (fall >= 0)
      fprintf(out, "  fall      %.1f per hour\n", fall);
    else
      fprintf(out, "  fall      none: it rose %.1f per hour\n", -fall);
    if (s.lastReading != 0)
      fprintf(out, "  last      %u (level %d) at %s\n", s.lastReading, s.lastLevel,
              Duration(s.lastMs).c_str());
    else if (s.fitCount > 0)
      fprintf(out, "  last      no reading at %s; the last one was %u at %s\n", Duration(s.lastMs).c_str(),
              s.lastGoodReading, Duration(s.lastGoodMs).c_str());
    else
      fprintf(out, "  last      no reading at %s, nor any before\n", Duration(s.lastMs).c_str());
  }
  if (run.Stopped)
    fprintf(out, "  ended     stopped after %s\n", Duration(run.StopMs).c_str());
  else
    fprintf(out, "  ended     no stop line: the power went or it was killed after %s\n",
            Duration(s.lastMs).c_str());
  PrintSkips(out, run);
}

std::string RunNote(const LoggedRun &run, const RunSummary &s) {
  std::string note = run.Mode.empty() ? "" : run.Mode + ", ";
  note += Duration(run.Stopped ? run.StopMs : s.lastMs);
  note += run.Stopped ? ", stopped" : ", no stop line";
  return note;
}
