/*
 * Turns one run's figures into the text block of the report, and into the labels and notes that
 * the chart shares with it. PrintRun sets the order of the block and leaves the fall, the clock
 * steps, the audit and the skipped lines to helpers, which print nothing or a plain sentence when
 * there is no figure to give. One run length is worked out first and handed to nearly every
 * Duration call, so that times in a block read in the same unit. Nothing here changes the run, its
 * summary or its audit.
 */
#include "battlog/report/reporttext.h"

#include <math.h>

#include "battlog/format/columns.h"
#include "battlog/format/levelnames.h"

namespace {

// Skipped counts every skipped line while Skips may hold fewer, so the list ends with the
// difference: 25 skipped with 20 held would end in "and 5 more".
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

// The run's length, which decides whether its times read in seconds.
int64_t RunLength(const LoggedRun &run, const RunSummary &s) {
  // A stop may come well after the last reading, and a run without readings has only its stop
  // time, so the later of the two is taken.
  return run.StopMs > s.LastMs ? run.StopMs : s.LastMs;
}

// A figure with one decimal, never "-0.0".
void PrintFall(FILE *out, const RunSummary &s) {
  double fall;
  if (!FallPerHour(s, fall)) {
    fputs("  fall      too few readings to tell\n", out);
    return;
  }
  // Rounds to the nearest tenth before the sign is looked at, so a tiny rise still reads as 0.0:
  // -0.04 gives floor(0.1) = 0, while -0.06 gives -1 and prints as a rise of 0.1.
  double tenths = floor(fall * 10 + 0.5);
  if (tenths >= 0)
    fprintf(out, "  fall      %.1f per hour\n", tenths == 0 ? 0.0 : tenths / 10);
  else
    fprintf(out, "  fall      none: it rose %.1f per hour\n", -tenths / 10);
}

// How far the clock stepped: seconds, h:mm, or days for the very long ones.
std::string StepSize(int64_t stepMs) {
  int64_t ms = stepMs < 0 ? -stepMs : stepMs;
  if (ms >= static_cast<int64_t>(48) * 3600000) {
    char text[32];
    // Half a day is added so that the division rounds to the nearest day: 60 hours is 216,000,000
    // ms, plus 43,200,000 makes exactly 3 days, and 59 hours gives 2.
    snprintf(text, sizeof text, "%ld days", static_cast<long>((ms + 43200000) / 86400000));
    return text;
  }
  // The step serves as its own run length, so a step of a few seconds reads in seconds even in a
  // run of many hours.
  return Duration(ms, ms);
}

void PrintClockSteps(FILE *out, const RunSummary &s, int64_t length) {
  if (s.ClockSteps == 0) return;
  if (s.ClockSteps == 1)
    fputs("  clock     stepped ", out);
  else
    fprintf(out, "  clock     stepped %lu times: ", s.ClockSteps);
  // ClockSteps counts every step but Steps holds only the first ClockStepsKept, so both bounds are
  // needed to stay inside the array.
  for (size_t i = 0; i < s.ClockSteps && i < ClockStepsKept; ++i)
    fprintf(out, "%s%s %s at %s", i ? ", " : "", s.Steps[i].StepMs < 0 ? "back" : "ahead",
            StepSize(s.Steps[i].StepMs).c_str(), Duration(s.Steps[i].AtMs, length).c_str());
  if (s.ClockSteps > ClockStepsKept)
    fprintf(out, " and %lu more", s.ClockSteps - static_cast<unsigned long>(ClockStepsKept));
  fputs(" (the time column only: the seconds went on)\n", out);
}

// A share or an error as a whole percentage, with its sign when it is an error; never "-0".
std::string Percent(double share, bool sign) {
  // Rounded first and tested for 0 afterwards: an error of -0.004 becomes 0 and takes the branch
  // without a sign, while 0.126 prints as "+13 %" with a sign and "13 %" without.
  double rounded = floor(share * 100 + 0.5);
  char text[32];
  if (sign && rounded != 0)
    snprintf(text, sizeof text, "%+.0f %%", rounded);
  else
    snprintf(text, sizeof text, "%.0f %%", rounded == 0 ? 0.0 : rounded);
  return text;
}

// The order of the tests matters: the log's version rules out a basis before the counts are looked
// at, and the mixed case must come before the single ones, which test only their own count.
std::string Basis(const LoggedRun &run, const AuditResult &a) {
  if (run.Version == LogVersion100) return "1.0.0 log, no basis";
  char text[80];
  if (a.ProfileLines > 0 && a.RateLines > 0) {
    snprintf(text, sizeof text, "basis mixed: profile on %lu lines, rate on %lu", a.ProfileLines,
             a.RateLines);
    return text;
  }
  if (a.ProfileLines > 0)
    return run.Learned.empty() || run.Learned == LogLearnedNone
               ? "basis profile"
               : "basis profile, learned from " + run.Learned;
  if (a.RateLines > 0) return "basis rate (the cells' own shapes)";
  return "basis not given";
}

void PrintAudit(FILE *out, const LoggedRun &run, const AuditResult &a, int64_t length) {
  // A run stopped before its empty point has no known truth, so it gets no audit lines at all.
  if (a.Truth == AuditNone) return;
  std::string end = Duration(a.EndMs, length);
  const char *against = a.Truth == AuditEmptyPoint ? "the empty point" : "the last line";
  if (a.Lines == 0) {
    fprintf(out, "  audit     no time left shown before %s at %s\n", against, end.c_str());
    return;
  }
  // The verdict first, in words: how often the figure (and its range) was near the truth, and how
  // often far off, so that a figure that jumped cannot hide behind a small median.
  std::string verdict = "time left: ";
  // RangeShare is a share of the lines that gave a range, WithinShare of all the kept lines, so in
  // a log where only some lines have a range the two rest on different counts.
  if (a.RangeLines > 0)
    verdict += "within its range on " + Percent(a.RangeShare, false) +
               " of lines; the figure within 25 % on " + Percent(a.WithinShare, false);
  else
    verdict += "within 25 % of the truth on " + Percent(a.WithinShare, false) + " of lines";
  // A share above 0 but below 0.005 would round to "0 %" and read as none: 3 lines in 1000 print
  // as "under 1 %", and 6 in 1000 as "1 %".
  if (a.WildShare <= 0)
    verdict += "; never twice or half the truth";
  else  // a few lines far off are still said
    verdict += "; twice or half the truth on " +
               (a.WildShare < 0.005 ? std::string("under 1 %") : Percent(a.WildShare, false));
  fprintf(out, "  audit     %s\n", verdict.c_str());
  if (a.Truth == AuditEmptyPoint)
    fprintf(out, "            against the empty point, reached at %s\n", end.c_str());
  else
    fprintf(out, "            against the last line at %s (taken as where the power went)\n", end.c_str());
  fprintf(out, "            median error %s over %lu lines\n", Percent(a.MedianError, true).c_str(), a.Lines);
  // How far into the run, up to its end point, the first counted time left came: 600,000 ms of
  // 3,600,000 prints as 17 %.
  double way = a.EndMs > 0 ? static_cast<double>(a.FirstMs) / static_cast<double>(a.EndMs) : 0;
  fprintf(out, "            first shown at %s (%s of the way), %s\n", Duration(a.FirstMs, length).c_str(),
          Percent(way, false).c_str(), Basis(run, a).c_str());
}

}  // namespace

std::string Duration(int64_t ms, int64_t runMs) {
  char text[32];
  FormatDuration(ms, runMs, text, sizeof text);
  return text;
}

std::string PrintablePath(const std::string &path) {
  std::string shown;
  for (size_t i = 0; i < path.size(); ++i) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // escaped as control characters. With it, UTF-8 names pass through unchanged, and an escape
    // byte becomes \x1B.
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 32 || c == 127) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
      shown += hex;
    } else {
      shown += path[i];
    }
  }
  return shown;
}

std::string RunLabel(const std::string &path, const LoggedRun &run, bool several) {
  if (!several) return PrintablePath(path);
  char text[64];
  snprintf(text, sizeof text, ", run %lu from line %lu", run.Index, run.FirstLine);
  return PrintablePath(path) + text;
}

void PrintRun(FILE *out, const std::string &label, const LoggedRun &run, const RunSummary &s,
              const AuditResult &audit) {
  // Worked out once for the whole block; passing another length to one of the calls below could
  // mix seconds and h:mm.
  int64_t length = RunLength(run, s);
  fprintf(out, "%s\n", label.c_str());
  fprintf(out, "  mode      %s", run.Mode.empty() ? "unknown" : run.Mode.c_str());
  if (!run.Interval.empty()) fprintf(out, ", one reading every %s s", run.Interval.c_str());
  fputc('\n', out);
  fprintf(out, "  started   %s\n", run.Started.empty() ? "unknown" : run.Started.c_str());
  if (s.Readings == 0) {
    fputs("  readings  none\n", out);
  } else {
    fprintf(out, "  duration  %s to the last complete line\n", Duration(s.LastMs, length).c_str());
    fprintf(out, "  readings  %lu, %lu failed\n", s.Readings, s.Failed);
    fputs("  levels    ", out);
    for (int level = 0; level < LogLevelCount; ++level)
      fprintf(out, "%s%s %s", level ? ", " : "", LevelNames[level],
              Duration(s.LevelMs[level], length).c_str());
    if (s.NoReadingMs > 0) fprintf(out, ", no reading %s", Duration(s.NoReadingMs, length).c_str());
    fputc('\n', out);
    PrintFall(out, s);
    // A last reading of 0 means that the last line's reading failed. The last good one is then
    // given with its own time, provided the run had one.
    if (s.LastReading != 0)
      fprintf(out, "  last      %u (%s) at %s\n", s.LastReading, LevelNames[s.LastLevel % LogLevelCount],
              Duration(s.LastMs, length).c_str());
    else if (s.FitCount > 0)
      fprintf(out, "  last      no reading at %s; the last one was %u at %s\n",
              Duration(s.LastMs, length).c_str(), s.LastGoodReading, Duration(s.LastGoodMs, length).c_str());
    else
      fprintf(out, "  last      no reading at %s, nor any before\n", Duration(s.LastMs, length).c_str());
    PrintClockSteps(out, s, length);
  }
  // A run without readings reaches this point too, so its end is still told; only the audit below
  // needs readings.
  if (run.Stopped)
    fprintf(out, "  ended     stopped after %s\n", Duration(run.StopMs, length).c_str());
  else
    fprintf(out, "  ended     no stop line: the power went or it was killed after %s\n",
            Duration(s.LastMs, length).c_str());
  if (s.Readings > 0) PrintAudit(out, run, audit, length);
  PrintSkips(out, run);
}

// Gives the stop time for a stopped run and the last line's time otherwise, as PrintRun does for
// "ended", so that the chart's legend and the report agree.
std::string RunNote(const LoggedRun &run, const RunSummary &s) {
  std::string note = run.Mode.empty() ? "" : run.Mode + ", ";
  note += Duration(run.Stopped ? run.StopMs : s.LastMs, RunLength(run, s));
  note += run.Stopped ? ", stopped" : ", ran until the power went";
  return note;
}
