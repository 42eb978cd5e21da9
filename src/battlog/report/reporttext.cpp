#include "battlog/report/reporttext.h"

#include "battlog/format/levelnames.h"

namespace {

void PrintSkips(FILE *out, const LoggedRun &run) {
  if (run.skipped == 0) {
    fputs("  skipped   nothing\n", out);
    return;
  }
  if (run.skipped == 1) {
    fprintf(out, "  skipped   1 line: line %lu, %s\n", run.skips[0].line, SkipText(run.skips[0].reason));
    return;
  }
  fprintf(out, "  skipped   %lu lines:\n", run.skipped);
  for (size_t i = 0; i < run.skips.size(); ++i)
    fprintf(out, "            line %lu, %s\n", run.skips[i].line, SkipText(run.skips[i].reason));
  if (run.skipped > run.skips.size())
    fprintf(out, "            and %lu more\n", run.skipped - static_cast<unsigned long>(run.skips.size()));
}

}  // namespace

std::string HoursMinutes(uint32_t tenths) {
  // Rounded to the nearest minute without adding first: a 32-bit long would overflow near the top.
  unsigned long minutes = tenths / 600 + (tenths % 600 >= 300 ? 1 : 0);
  char text[32];
  snprintf(text, sizeof text, "%lu:%02lu", minutes / 60, minutes % 60);
  return text;
}

void PrintRun(FILE *out, const LoggedRun &run, const RunSummary &s) {
  fprintf(out, "%s\n", run.path.c_str());
  fprintf(out, "  mode      %s", run.mode.empty() ? "unknown" : run.mode.c_str());
  if (!run.interval.empty()) fprintf(out, ", one reading every %s s", run.interval.c_str());
  fputc('\n', out);
  fprintf(out, "  started   %s\n", run.started.empty() ? "unknown" : run.started.c_str());
  if (s.readings == 0) {
    fputs("  readings  none\n", out);
  } else {
    fprintf(out, "  duration  %s to the last complete line\n", HoursMinutes(s.lastTenths).c_str());
    fprintf(out, "  readings  %lu, %lu failed\n", s.readings, s.failed);
    fputs("  levels    ", out);
    for (int level = 0; level < 4; ++level)
      fprintf(out, "%s%s %s", level ? ", " : "", LevelNames[level],
              HoursMinutes(s.levelTenths[level]).c_str());
    if (s.noReadingTenths > 0) fprintf(out, ", no reading %s", HoursMinutes(s.noReadingTenths).c_str());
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
              HoursMinutes(s.lastTenths).c_str());
    else if (s.fitCount > 0)
      fprintf(out, "  last      no reading at %s; the last one was %u at %s\n",
              HoursMinutes(s.lastTenths).c_str(), s.lastGoodReading, HoursMinutes(s.lastGoodTenths).c_str());
    else
      fprintf(out, "  last      no reading at %s, nor any before\n", HoursMinutes(s.lastTenths).c_str());
  }
  if (run.stopped)
    fprintf(out, "  ended     stopped after %s\n", HoursMinutes(run.stopTenths).c_str());
  else
    fprintf(out, "  ended     no stop line: the power went or it was killed after %s\n",
            HoursMinutes(s.lastTenths).c_str());
  PrintSkips(out, run);
}

std::string RunNote(const LoggedRun &run, const RunSummary &s) {
  std::string note = run.mode.empty() ? "" : run.mode + ", ";
  note += HoursMinutes(run.stopped ? run.stopTenths : s.lastTenths);
  note += run.stopped ? ", stopped" : ", no stop line";
  return note;
}
