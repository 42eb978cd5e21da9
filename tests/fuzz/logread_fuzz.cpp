// libFuzzer target for battlog's log reader. Each input is a whole log file, read back through
// ReadLog, and each of its lines is given to the line parsers of both versions. The logs it reads
// are cut by power failures, may be garbled and may hold several runs: whatever the bytes, nothing
// may crash, every line must be accounted for in one run, and every row it hands on must be one the
// logger could have written.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "battery/level.h"
#include "battlog/format/lines.h"
#include "battlog/format/logread.h"

namespace {

void Check(bool condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

// The file each input is written to, one per fuzzing process.
std::string LogPath;

void RemoveLog() { unlink(LogPath.c_str()); }

void WriteLog(const uint8_t *data, size_t size) {
  int fd = open(LogPath.c_str(), O_WRONLY | O_TRUNC);
  Check(fd >= 0, "the log file opens");
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    Check(n > 0, "the log file is written");
    done += static_cast<size_t>(n);
  }
  close(fd);
}

// What a sound row holds, in every version.
void CheckRow(const LogRow &row, LogVersion version) {
  Check(row.Ms >= 0, "seconds are not negative");
  Check(row.Mode < 3, "a known mode");
  Check(row.Level >= 0 && row.Level <= 3, "a level from 0 to 3");
  Check(row.Reading == 0 || row.Level == LevelOf(row.Reading), "the level of its reading");
  Check(row.HaveMinutes || row.MinutesTenths == 0, "no minutes without minutes_left");
  Check(row.MinutesTenths <= 24 * 60 * 10, "at most a day left");
  Check(row.Basis >= BasisNone && row.Basis <= BasisRate, "a known basis");
  Check(row.Basis == BasisNone || row.HaveMinutes, "a basis only with an estimate");
  Check(version == LogVersion110 || row.Basis == BasisNone, "no basis in a 1.0.0 line");
}

// The row written as the logger writes it reads back as the same row.
void CheckRoundTrip(const LogRow &row) {
  char line[LogLineMax + 2];
  size_t n = FormatReadingLine(line, sizeof line, static_cast<time_t>(row.WallSeconds), row.Ms, 3, row.Mode,
                               row.Reading, row.HaveMinutes, row.MinutesTenths / 10.0,
                               static_cast<EstimateBasis>(row.Basis));
  Check(n > 0 && line[n - 1] == '\n', "the written line ends with its newline");
  line[n - 1] = '\0';
  LogRow again;
  Check(ParseReadingLine(line, LogVersion110, row.Mode, again) == LineSound, "the written line reads back");
  Check(again.Ms == row.Ms && again.WallSeconds == row.WallSeconds && again.Mode == row.Mode &&
            again.Reading == row.Reading && again.HaveMinutes == row.HaveMinutes &&
            again.MinutesTenths == row.MinutesTenths && again.Basis == row.Basis,
        "the written line reads back as the same row");
  Check(row.Reading == 0 || again.Level == row.Level, "the written level is the row's");
}

// One line, as text up to its first zero byte, through every line parser.
void CheckLine(const std::string &text) {
  const char *line = text.c_str();
  for (LogVersion version : {LogVersion100, LogVersion110}) {
    LogRow row;
    int fault = ParseReadingLine(line, version, -1, row);
    Check(fault == LineSound || (fault >= 0 && fault < FaultCount), "a sound line or a known fault");
    if (fault != LineSound) continue;
    CheckRow(row, version);
    // The reader takes any year from 0000; the logger writes its clock's, from 1970 on.
    if (row.WallSeconds >= 0) CheckRoundTrip(row);
    for (int mode = 0; mode < 3; ++mode) {
      LogRow again;
      int modeFault = ParseReadingLine(line, version, mode, again);
      Check(modeFault == (mode == row.Mode ? LineSound : FaultMode), "only the run's mode is taken");
    }
  }
  for (int decimals : {1, 3}) {
    int64_t ms;
    if (!ParseStopLine(line, decimals, ms)) continue;
    Check(ms >= 0, "a stop after no negative time");
    char again[LogLineMax + 2];
    FormatStopLine(ms, decimals, again, sizeof again);
    again[strlen(again) - 1] = '\0';
    int64_t msAgain;
    Check(ParseStopLine(again, decimals, msAgain) && msAgain == ms, "the stop line reads back");
  }
  LogSettings settings;
  char started[24];
  int64_t startedSeconds;
  if (ParseSettingsLine(line, settings, started, startedSeconds)) {
    Check(settings.Mode < 3 && settings.IntervalMs > 0 && settings.WindowMs > 0, "settings in range");
    Check(strlen(started) == 20, "the start time as written");
    if (startedSeconds < 0) return;  // as for reading lines: the logger writes times from 1970 on
    char again[LogLineMax + 2];
    FormatSettingsLine(settings, again, sizeof again);
    again[strlen(again) - 1] = '\0';
    LogSettings settingsAgain;
    Check(ParseSettingsLine(again, settingsAgain, started, startedSeconds) &&
              settingsAgain.Mode == settings.Mode && settingsAgain.IntervalMs == settings.IntervalMs &&
              settingsAgain.WindowMs == settings.WindowMs &&
              settingsAgain.EmptyReading == settings.EmptyReading &&
              settingsAgain.Started == settings.Started,
          "the settings line reads back");
  }
}

// What the reader handed on: each row with the run it came in, and each run as it ended.
struct Got {
  std::vector<LogRow> rows;
  std::vector<unsigned long> rowRuns;
  std::vector<LoggedRun> runs;
};

void CollectRow(const LoggedRun &run, const LogRow &row, void *context) {
  Got &got = *static_cast<Got *>(context);
  Check(run.Index == got.runs.size() + 1, "a row comes with the run being read");
  Check(run.Mode == LogModeNames[row.Mode], "every row in its run's mode");
  CheckRow(row, run.Version);
  got.rows.push_back(row);
  got.rowRuns.push_back(run.Index);
}

void CollectRun(const LoggedRun &run, void *context) { static_cast<Got *>(context)->runs.push_back(run); }

// One run's accounting: its lines are rows, skipped or header lines, its skips are its own lines
// (a line the power cut before the next run's title joined to it is the next run's first).
void CheckRun(const LoggedRun &run, unsigned long fileLines, bool cut) {
  Check(run.Version == LogVersion100 || run.Version == LogVersion110 ||
            (run.Version == LogVersionUnknown && run.Index > 1 && !run.VersionText.empty()),
        "a run has a version; another version's only after the first run");
  if (run.Version == LogVersionUnknown) {
    Check(run.Rows == 0 && run.Skipped == 0, "no line of another version is read");
    return;
  }
  // Beside rows and skipped lines, only the title, settings, learned, columns and stop lines.
  Check(run.Rows + run.Skipped <= run.Lines && run.Lines - run.Rows - run.Skipped <= 5,
        "every line is a row, skipped or a header line");
  Check(run.Skips.size() == (run.Skipped < LogSkipsKept ? run.Skipped : LogSkipsKept),
        "the first skips kept");
  unsigned long end = run.FirstLine + run.Lines;  // the next run's first line
  for (size_t i = 0; i < run.Skips.size(); ++i) {
    const LogSkip &skip = run.Skips[i];
    Check(skip.Line >= run.FirstLine && (skip.Line < end || (skip.Line == end && skip.Fault == FaultJoined)),
          "a skipped line within its run");
    Check(i == 0 || skip.Line > run.Skips[i - 1].Line, "skipped lines in order, each once");
    Check(skip.Fault >= 0 && skip.Fault < FaultCount, "a known fault");
    Check((skip.Fault == FaultCut) == (cut && skip.Line == fileLines), "only the last line is cut");
    Check(skip.Fault != FaultJoined || skip.Line == end, "a joined line is where the next run begins");
  }
  Check(run.Rows == 0 || !run.Mode.empty(), "a run with rows has a mode");
  Check(!run.Stopped || run.StopMs >= 0, "a stop after no negative time");
}

void CheckLog(const uint8_t *data, size_t size) {
  WriteLog(data, size);
  LogFile file;
  Got got;
  LogReader reader = {CollectRow, CollectRun, &got};
  ReadLog(LogPath.c_str(), file, reader);
  Check(file.Problem == LogReadable || file.Problem == LogEmpty || file.Problem == LogNotALog ||
            file.Problem == LogUnknownVersion,
        "a file that is there is read");
  Check((file.Problem == LogEmpty) == (size == 0), "empty exactly when the file is");

  unsigned long lines = 0;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  bool cut = size > 0 && data[size - 1] != '\n';
  lines += cut;
  if (file.Problem == LogEmpty) {
    Check(file.Lines == 0 && file.Runs == 0 && got.runs.empty() && got.rows.empty(),
          "nothing in an empty file");
    return;
  }
  if (file.Problem != LogReadable) {
    Check(file.Lines == 1 && file.Runs == 0 && got.runs.empty() && got.rows.empty(),
          "nothing read past a first line that is no title");
    return;
  }
  Check(file.Lines == lines, "every line counted");
  Check(file.Runs == got.runs.size() && file.Runs >= 1, "every run handed on");
  unsigned long runLines = 0, rows = 0;
  for (size_t k = 0; k < got.runs.size(); ++k) {
    const LoggedRun &run = got.runs[k];
    Check(run.Index == k + 1 && run.FirstLine == runLines + 1, "runs follow one another from line 1");
    CheckRun(run, lines, cut);
    runLines += run.Lines;
    rows += run.Rows;
  }
  Check(runLines == file.Lines, "every line in one run");
  Check(rows == got.rows.size(), "every row counted is handed on");
  for (size_t i = 1; i < got.rows.size(); ++i)
    Check(got.rowRuns[i] != got.rowRuns[i - 1] || got.rows[i].Ms >= got.rows[i - 1].Ms,
          "seconds never go back within a run");
  if (cut) {
    const LoggedRun &last = got.runs.back();
    if (last.Version != LogVersionUnknown && last.Skipped <= LogSkipsKept)
      Check(!last.Skips.empty() && last.Skips.back().Line == lines, "a cut last line is skipped");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const char *tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/battmon-logread-fuzz-XXXXXX";
  int fd = mkstemp(&path[0]);
  Check(fd >= 0, "a temporary log file");
  close(fd);
  LogPath = path;
  atexit(RemoveLog);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 16384) return 0;
  CheckLog(data, size);
  const char *text = reinterpret_cast<const char *>(data);
  for (size_t start = 0; start < size;) {
    const char *newline = static_cast<const char *>(memchr(text + start, '\n', size - start));
    size_t end = newline ? static_cast<size_t>(newline - text) : size;
    CheckLine(std::string(text + start, end - start));
    start = end + 1;
  }
  return 0;
}
