/*
 * Works out how the logging in one folder stands and tells it as text and as a picture.
 * GatherStatus picks a log and has ReadLog go through it, while the callbacks OnRow and OnRunEnd
 * fill a StatusFacts, later runs replacing earlier ones. StatusLines and DrawStatus only read
 * those facts, so GatherStatus must come first. RunStatus passes one value of now to all three, so
 * that terminal and screen agree.
 */
#include "battlog/screen/status.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "battlog/chart/pixelfont.h"
#include "battlog/exitstatus.h"
#include "battlog/format/columns.h"
#include "battlog/format/levelnames.h"
#include "battlog/format/lognames.h"
#include "battlog/format/logread.h"
#include "battlog/screen/framebuffer.h"
#include "battlog/screen/notice.h"

namespace {

// The log the status is of: the highest-numbered battlog-NNN.csv, as the logger numbers them (the
// wall clock, which a battery change may reset, does not order them); when there is none, the
// logs named by hand (--output, the README's first.csv and second.csv), known by their first line,
// the one written last. Gives false when the folder holds no log.
bool FindNewestLog(const char *folder, std::string &name) {
  DIR *dir = opendir(folder);
  if (dir == NULL) return false;
  unsigned long newest = 0;
  bool named = false;
  time_t namedTime = 0;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir)) {
    unsigned long number = LogNumberOf(entry->d_name);
    // readdir gives no useful order, so the highest number so far is kept; it also replaces a name
    // taken from a log named by hand.
    if (number > newest) {
      newest = number;
      name = entry->d_name;
    }
    // Once a numbered log is found the others no longer matter, which spares a stat and a look
    // inside for each.
    if (number != 0 || newest != 0 || entry->d_name[0] == '.') continue;
    std::string path = std::string(folder) + "/" + entry->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Equal times go to the greater name, so the choice does not depend on readdir's order. The
    // file's first line is checked last, and only for a file that would win.
    bool later = !named || st.st_mtime > namedTime || (st.st_mtime == namedTime && name < entry->d_name);
    if (later && BeginsAsLog(path.c_str())) {
      named = true;
      namedTime = st.st_mtime;
      name = entry->d_name;
    }
  }
  closedir(dir);
  return newest != 0 || named;
}

// Series.Name holds the start of the run its points belong to; when it differs from run.Started,
// the points are of an earlier run and are dropped.
void OnRow(const LoggedRun &run, const LogRow &row, void *context) {
  StatusFacts &f = *static_cast<StatusFacts *>(context);
  if (run.Index != 1 && f.Series.Name != run.Started) {
    // A later run in the same file: the status is of the last one.
    StartSeries(f.Series, run.Started);
    f.HaveLast = false;
  }
  f.Series.Name = run.Started;
  AddToSeries(f.Series, row.Ms, row.Reading);
  f.HaveLast = true;
  f.LastMs = row.Ms;
  f.LastWall = row.WallSeconds;
  f.LastReading = row.Reading;
  f.LastLevel = row.Level;
  f.HaveMinutes = row.HaveMinutes;
  f.MinutesTenths = row.MinutesTenths;
  f.HaveRange = row.HaveRange;
  f.LowTenths = row.LowTenths;
  f.HighTenths = row.HighTenths;
}

void OnRunEnd(const LoggedRun &run, void *context) {
  StatusFacts &f = *static_cast<StatusFacts *>(context);
  f.Stopped = run.Stopped;
  f.Started = run.Started;
  f.Readings = run.Rows;
  f.Skipped = run.Skipped;
  // The interval is text in seconds: "0.5" gives 500 ms, and a run without one counts as one
  // reading a minute.
  f.IntervalMs =
      run.Interval.empty() ? 60000 : static_cast<int64_t>(strtod(run.Interval.c_str(), NULL) * 1000);
  // The stop line can come well after the last reading; taking its time makes the run's length
  // reach to the stop.
  if (run.Stopped && run.StopMs > f.LastMs) f.LastMs = run.StopMs;
}

std::string Duration(int64_t ms) {
  char text[32];
  FormatStopwatch(static_cast<long>(ms / 1000), false, text, sizeof text);
  return text;
}

std::string Minutes(uint32_t tenths) {
  // Rounds to the nearest minute: 1234 tenths give 123, shown as "2 h 03 min", and 595 give 60,
  // shown as "1 h 00 min".
  long minutes = static_cast<long>((tenths + 5) / 10);
  char text[32];
  if (minutes >= 60)
    snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
  else
    snprintf(text, sizeof text, "%ld min", minutes);
  return text;
}

// "2026-12-15T21:40:07Z" as "2026-12-15 21:40 UTC".
std::string When(const std::string &utc) {
  // A text without the T in its place, an empty one included, is shown as it stands.
  if (utc.size() < 16 || utc[10] != 'T') return utc;
  return utc.substr(0, 10) + " " + utc.substr(11, 5) + " UTC";
}

}  // namespace

void GatherStatus(const char *folder, int64_t now, StatusFacts &f) {
  // Clears flags and numbers as well as strings, so nothing of an earlier call is left when this
  // one returns early.
  f = StatusFacts();
  f.IntervalMs = 60000;
  StartSeries(f.Series, "");
  if (!FindNewestLog(folder, f.Name)) return;
  f.HaveLog = true;
  LogFile file;
  LogReader reader;
  // Members not set below are zero rather than stray values.
  memset(&reader, 0, sizeof reader);
  reader.Row = OnRow;
  reader.RunEnd = OnRunEnd;
  reader.Context = &f;
  ReadLog((std::string(folder) + "/" + f.Name).c_str(), file, reader);
  if (file.Problem != LogReadable) f.Problem = LogProblemText(file);
  // Live: no stop line, and a reading within three intervals (three minutes at least). A last line
  // dated after now is no live one: the clock was set back (or fell back with the batteries out)
  // after that run ended, and no logger has written since.
  int64_t recentMs = f.IntervalMs * 3 > 180000 ? f.IntervalMs * 3 : 180000;
  // This is in seconds and recentMs in milliseconds, hence the factor of 1000 below. An interval
  // of 60 s allows 180 s since the last line, one of 300 s allows 900 s.
  int64_t sinceLast = now - f.LastWall;
  f.Ahead = f.Problem.empty() && f.HaveLast && sinceLast < 0;
  f.Live = f.Problem.empty() && !f.Stopped && f.HaveLast && sinceLast >= 0 && sinceLast * 1000 <= recentMs;
}

std::vector<std::string> StatusLines(const StatusFacts &f, int64_t now) {
  std::vector<std::string> lines;
  if (!f.HaveLog) {
    lines.push_back("not logging: no log here");
    lines.push_back("(looked for files that begin \"# battlog\")");
    lines.push_back("start battlog (on the console battlog.gpe)");
    return lines;
  }
  if (!f.Problem.empty()) {
    lines.push_back("not logging: " + f.Name);
    lines.push_back(f.Problem);
    return lines;
  }
  char text[128];
  if (f.Live) {
    lines.push_back("logging to " + f.Name);
    lines.push_back("since " + When(f.Started));
  } else {
    lines.push_back("not logging; the last run: " + f.Name);
    lines.push_back("started " + When(f.Started));
    lines.push_back("ran " + Duration(f.LastMs) +
                    (f.Stopped ? ", stopped" : ", no stop line (the power went?)"));
  }
  if (f.HaveLast) {
    if (f.LastReading == 0) {
      lines.push_back("last reading failed");
    } else {
      // Live was settled with the now given to GatherStatus, and the now here may be another, so
      // the sign is checked again before an age is told.
      long ago = static_cast<long>(now - f.LastWall);
      if (f.Live && ago >= 0)
        snprintf(text, sizeof text, "last reading %u (%s), %ld s ago", static_cast<unsigned>(f.LastReading),
                 LevelNames[f.LastLevel % LogLevelCount], ago);
      else
        snprintf(text, sizeof text, "last reading %u (%s)", static_cast<unsigned>(f.LastReading),
                 LevelNames[f.LastLevel % LogLevelCount]);
      lines.push_back(text);
    }
  } else {
    lines.push_back("no reading yet");
  }
  if (f.Ahead) lines.push_back("its last line is dated after now: clock set back?");
  if (f.Live) {
    // A flag of its own tells "not known" from an estimate of 0 minutes. The range is added only
    // when its high end lies above its low one.
    if (!f.HaveMinutes)
      lines.push_back("time left: not known yet");
    else if (f.HaveRange && f.HighTenths > f.LowTenths)
      lines.push_back("time left " + Minutes(f.MinutesTenths) + " (" + Minutes(f.LowTenths) + " to " +
                      Minutes(f.HighTenths) + ")");
    else
      lines.push_back("time left " + Minutes(f.MinutesTenths));
  }
  if (f.Skipped > 0) {
    snprintf(text, sizeof text, "%lu line%s skipped (cut off or garbled)", f.Skipped,
             f.Skipped == 1 ? "" : "s");
    lines.push_back(text);
  }
  return lines;
}

void DrawStatus(Raster &r, int width, int height, const StatusFacts &f, int64_t now) {
  // The drawing calls below use these indexes as bare numbers: 0 background, 1 text, 2 title, 3
  // frame, 4 chart line.
  std::vector<Rgb> palette(5);
  Rgb background = {16, 24, 48}, text = {255, 255, 255}, title = {96, 160, 255}, frame = {80, 96, 128},
      line = {255, 208, 64};
  palette[0] = background;
  palette[1] = text;
  palette[2] = title;
  palette[3] = frame;
  palette[4] = line;
  MakeRaster(r, width, height, palette);
  int margin = 8;
  DrawText(r, margin, margin, f.Live ? "battlog: logging" : "battlog: not logging", 2, 2);
  std::vector<std::string> lines = StatusLines(f, now);
  int y = margin + 26;
  for (size_t i = 0; i < lines.size(); ++i, y += 12) DrawText(r, margin, y, lines[i].c_str(), 1, 1);
  // The run's readings, scaled to their own span.
  const std::vector<ChartPoint> &points = f.Series.Points;
  if (points.size() < 2) return;
  // The chart takes what the text leaves: after 6 lines y is 8 + 26 + 72 = 106, so it starts at
  // 112 and, on a screen 240 high, ends at 232.
  int top = y + 6, bottom = height - margin, left = margin, right = width - margin;
  if (bottom - top < 30) return;
  FillRect(r, left, top, right - left, 1, 3);
  FillRect(r, left, bottom - 1, right - left, 1, 3);
  FillRect(r, left, top, 1, bottom - top, 3);
  FillRect(r, right - 1, top, 1, bottom - top, 3);
  std::vector<ChartPoint> all(points);
  // The points are thinned, so the latest reading may be missing from them; adding it takes the
  // line to the run's end.
  if (f.Series.Last.Ms > all.back().Ms) all.push_back(f.Series.Last);
  // The two start the wrong way round, so that a run of failed readings only leaves high below low
  // and no line is drawn.
  uint16_t low = 0xFFFF, high = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].Reading == 0) continue;
    if (all[i].Reading < low) low = all[i].Reading;
    if (all[i].Reading > high) high = all[i].Reading;
  }
  if (high < low) return;
  // A run that stays at one reading would divide by zero below; this draws it along the bottom of
  // the plot.
  if (high == low) ++high;
  int64_t span = all.back().Ms > all.front().Ms ? all.back().Ms - all.front().Ms : 1;
  int plotW = right - left - 6, plotH = bottom - top - 6;
  int px = -1, py = -1;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].Reading == 0) {
      px = -1;  // the line breaks at a failed reading
      continue;
    }
    // The product needs 64 bits: at a plot width of 298 it passes 32 bits after about two hours.
    // Halfway through a run, x is 8 + 3 + 149 = 160.
    int x = left + 3 + static_cast<int>((all[i].Ms - all.front().Ms) * plotW / span);
    int yy = top + 3 + static_cast<int>(static_cast<int64_t>(high - all[i].Reading) * plotH / (high - low));
    if (px >= 0) DrawLine(r, px, py, x, yy, 1, 4);
    px = x;
    py = yy;
  }
}

int RunStatus(const char *folder) {
  // Opened only to see whether it can be: GatherStatus leaves the same facts for an unreadable
  // folder as for one without logs, so the error has to be told here.
  DIR *dir = opendir(folder);
  if (dir == NULL) {
    fprintf(stderr, "battlog: cannot read the folder %s: %s\n", folder, strerror(errno));
    return ExitFailed;
  }
  closedir(dir);
  int64_t now = static_cast<int64_t>(time(NULL));
  StatusFacts facts;
  GatherStatus(folder, now, facts);
  std::vector<std::string> lines = StatusLines(facts, now);
  for (size_t i = 0; i < lines.size(); ++i) printf("%s\n", lines[i].c_str());
  const char *path = getenv(ScreenVariable);
  Screen screen;
  // The screen is an extra: when it cannot be opened, the printed lines still stand and the status
  // stays ExitOk.
  if (path != NULL && *path != '\0' && OpenScreen(path, screen)) {
    Raster r;
    DrawStatus(r, screen.Width, screen.Height, facts, now);
    ShowRaster(screen, r);
    CloseScreen(screen);
  }
  return ExitOk;
}
