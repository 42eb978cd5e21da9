#include "battlog/format/logread.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "battlog/format/columns.h"

namespace {

bool StartsWith(const char *line, const char *prefix) { return strncmp(line, prefix, strlen(prefix)) == 0; }

// One line of the file, read whole whatever its length; only its first LogLineMax bytes are kept.
struct Line {
  char Text[LogLineMax + 1];
  size_t Length;  // the whole line's, without the end of line
  bool Ended;     // it had its end of line
  bool Control;   // a zero byte or another control character other than tab
};

bool ReadLine(FILE *f, Line &line) {
  line.Length = 0;
  line.Ended = false;
  line.Control = false;
  int c;
  while ((c = getc(f)) != EOF) {
    if (c == '\n') {
      line.Ended = true;
      break;
    }
    if (line.Length < LogLineMax) line.Text[line.Length] = static_cast<char>(c);
    if (c < 32 && c != '\t' && c != '\r') line.Control = true;
    ++line.Length;
  }
  if (line.Length == 0 && !line.Ended) return false;
  if (line.Ended && line.Length > 0 && line.Length <= LogLineMax && line.Text[line.Length - 1] == '\r')
    --line.Length;  // a log that went through an editor that ends lines with CR LF
  line.Text[line.Length < LogLineMax ? line.Length : LogLineMax] = '\0';
  return true;
}

void Skip(LoggedRun &run, unsigned long number, int fault) {
  ++run.Skipped;
  if (run.Skips.size() < LogSkipsKept) {
    LogSkip s = {number, fault};
    run.Skips.push_back(s);
  }
}

void StartRun(LoggedRun &run, const char *path) {
  run.Path = path;
  run.Problem = LogReadable;
  run.Error.clear();
  run.Version = LogVersionUnknown;
  run.HaveSettings = false;
  memset(&run.Settings, 0, sizeof run.Settings);
  run.Mode.clear();
  run.Started.clear();
  run.Interval.clear();
  run.Learned.clear();
  run.Stopped = false;
  run.StopMs = 0;
  run.Lines = run.Rows = run.Skipped = 0;
  run.Skips.clear();
}

// The first line: a title of a version this reader knows, or a title cut by the power.
bool ReadTitle(LoggedRun &run, const Line &line) {
  if (line.Ended) {
    run.Version = ParseTitleLine(line.Text, NULL, 0);
    return run.Version != LogVersionUnknown;
  }
  // Cut inside the title: nothing else made it to the card, whichever version it was.
  if (line.Control || line.Length > strlen(LogTitleLine) ||
      strncmp(LogTitleLine, line.Text, line.Length) != 0)
    return false;
  run.Version = LogVersion110;
  Skip(run, 1, FaultCut);
  return true;
}

}  // namespace

void ReadLog(const char *path, LoggedRun &run, LogRowSink sink, void *context) {
  StartRun(run, path);
  FILE *f = fopen(path, "rb");
  if (!f) {
    run.Problem = LogCannotOpen;
    run.Error = strerror(errno);
    return;
  }
  Line line;
  bool columns = false, anyRow = false;
  int64_t lastMs = 0;
  while (ReadLine(f, line)) {
    unsigned long number = ++run.Lines;
    const char *text = line.Text;
    if (number == 1) {
      if (ReadTitle(run, line)) continue;
      run.Problem = LogNotALog;
      break;
    }
    bool v110 = run.Version == LogVersion110;
    if (!line.Ended) {
      Skip(run, number, FaultCut);
    } else if (line.Control) {
      Skip(run, number, FaultNotText);
    } else if (line.Length > LogLineMax) {
      Skip(run, number, FaultTooLong);
    } else if (StartsWith(text, "# mode ") && !run.HaveSettings && !anyRow) {
      char started[24];
      int64_t startedSeconds;
      run.HaveSettings = ParseSettingsLine(text, &run.Settings, started, &startedSeconds);
      if (!run.HaveSettings) {
        Skip(run, number, FaultComment);
        continue;
      }
      char interval[32];
      FormatSettingSeconds(run.Settings.IntervalMs, interval, sizeof interval);
      run.Mode = LogModeNames[run.Settings.Mode];
      run.Interval = interval;
      run.Started = started;
    } else if (v110 && StartsWith(text, LogLearnedPrefix) && run.Learned.empty() && !columns && !anyRow) {
      run.Learned = text + strlen(LogLearnedPrefix);
    } else if (strcmp(text, v110 ? LogColumnsLine : LogColumnsLine100) == 0 && !columns && !anyRow) {
      columns = true;
    } else if (StartsWith(text, "# stopped after ") && !run.Stopped) {
      if (ParseStopLine(text, v110 ? 3 : 1, &run.StopMs))
        run.Stopped = true;
      else
        Skip(run, number, FaultComment);
    } else if (text[0] == '#') {
      Skip(run, number, FaultComment);
    } else if (run.Stopped) {
      Skip(run, number, FaultAfterStop);
    } else {
      LogRow row;
      int mode = run.Mode.empty() ? -1 : static_cast<int>(run.Settings.Mode);
      int fault = ParseReadingLine(text, run.Version, mode, &row);
      if (fault == LineSound && anyRow && row.Ms < lastMs) fault = FaultBackwards;
      if (fault != LineSound) {
        Skip(run, number, fault);
        continue;
      }
      if (run.Mode.empty()) {
        run.Mode = LogModeNames[row.Mode];
        run.Settings.Mode = row.Mode;
      }
      if (run.Started.empty()) run.Started.assign(text, 20);
      anyRow = true;
      lastMs = row.Ms;
      ++run.Rows;
      sink(row, context);
    }
  }
  if (ferror(f)) {
    run.Problem = LogReadFailed;
    run.Error = strerror(errno);
  } else if (run.Lines == 0) {
    run.Problem = LogEmpty;
  }
  fclose(f);
}
