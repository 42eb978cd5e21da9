// libFuzzer target for battlog's log format. Each input is a whole log file, read back through
// ReadLog (once reading every run, once passing over every run's rows), and each of its lines is
// given to the line classifier in every place and to the line parsers of every version. The logs it
// reads are cut by power failures, may be garbled and may hold several runs: whatever the bytes,
// nothing may crash, every line must be accounted for in one run, and every row it hands on must
// be one the logger could have written. The same bytes, taken as readings, go through the time
// left's estimate, its line writer and back through the parser.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "battery/level.h"
#include "battlog/estimate/estimate.h"
#include "battlog/format/linekinds.h"
#include "battlog/format/lines.h"
#include "battlog/format/logread.h"

namespace {

// A broken invariant ends the process by abort(), which libFuzzer reports as a crash and saves the
// input for. Unlike assert, it also works in builds that define NDEBUG.
void Check(bool condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

// The file each input is written to, one per fuzzing process.
std::string LogPath;

// Runs through atexit, so on a normal exit. abort() runs no atexit handlers, so a broken invariant
// leaves the last log file on disk.
void RemoveLog() { unlink(LogPath.c_str()); }

// Opens without O_CREAT, so LLVMFuzzerInitialize must have made the file first. O_TRUNC drops the
// previous input, or a shorter one would keep its tail.
void WriteLog(const uint8_t *data, size_t size) {
  int fd = open(LogPath.c_str(), O_WRONLY | O_TRUNC);
  Check(fd >= 0, "the log file opens");
  // write may take fewer bytes than asked, so each turn goes on from what is done. With size 0 the
  // loop does nothing and the file stays empty, which is the LogEmpty case of CheckLog.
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
  // A reading of 0 is exempt: such a row may carry any level from 0 to 3.
  Check(row.Reading == 0 || row.Level == LevelOf(row.Reading), "the level of its reading");
  Check(row.HaveMinutes || row.MinutesTenths == 0, "no minutes without minutes_left");
  Check(row.MinutesTenths <= LogMinutesLeftMax * 10, "at most a day left");
  Check(row.Basis >= BasisNone && row.Basis <= BasisMains, "a known basis");
  Check(row.Basis == BasisNone || row.Basis == BasisMains || row.HaveMinutes,
        "a basis only with an estimate");
  Check(row.Basis != BasisMains || !row.HaveMinutes, "no figure on the mains");
  Check(version >= LogVersion110 || row.Basis == BasisNone, "no basis in a 1.0.0 line");
  Check(version >= LogVersion120 || (row.Basis != BasisMains && !row.HaveRange),
        "no mains or range before 1.2.0");
  // An equality, so it holds both ways: a 1.2.0 row with a figure must have a range, and a row
  // without a figure, or of an older version, must have none.
  Check(row.HaveRange == (version >= LogVersion120 && row.HaveMinutes), "a range with every 1.2.0 figure");
  Check(row.LowTenths <= row.MinutesTenths && row.MinutesTenths <= row.HighTenths,
        "the range holds the figure");
  // Without a figure MinutesTenths is 0, so both ends must then be 0 too. Code that reads the
  // range need not ask HaveRange first.
  Check(row.HaveRange || (row.LowTenths == row.MinutesTenths && row.HighTenths == row.MinutesTenths),
        "no range: both at the figure");
}

// The row written as the logger writes it reads back as the same row.
void CheckRoundTrip(const LogRow &row) {
  // The two bytes beyond LogLineMax are for the newline and the terminating zero.
  char line[LogLineMax + 2];
  // The -1 values stand for no figure and stay in place when the row has no minutes.
  TimeLeftFigure figure = {-1, -1, -1, static_cast<EstimateBasis>(row.Basis)};
  if (row.HaveMinutes) {
    // The row counts in tenths and the writer takes minutes: 1234 tenths go out as 123.4 and must
    // come back as 1234, so rounding in the writer may not move a tenth.
    figure.Minutes = row.MinutesTenths / 10.0;
    figure.Low = row.LowTenths / 10.0;
    figure.High = row.HighTenths / 10.0;
  }
  size_t n = FormatReadingLine(line, sizeof line, static_cast<time_t>(row.WallSeconds), row.Ms, 3, row.Mode,
                               row.Reading, figure);
  Check(n > 0 && line[n - 1] == '\n', "the written line ends with its newline");
  line[n - 1] = '\0';
  LogRow again;
  // The line is read as LogVersionWritten even when the row came from an older version. HaveRange
  // is therefore not compared: an older row with a figure has none, while its rewritten line may
  // carry one with both ends at the figure.
  Check(ParseReadingLine(line, LogVersionWritten, row.Mode, again) == LineSound,
        "the written line reads back");
  Check(again.Ms == row.Ms && again.WallSeconds == row.WallSeconds && again.Mode == row.Mode &&
            again.Reading == row.Reading && again.HaveMinutes == row.HaveMinutes &&
            again.MinutesTenths == row.MinutesTenths && again.Basis == row.Basis &&
            again.LowTenths == row.LowTenths && again.HighTenths == row.HighTenths,
        "the written line reads back as the same row");
  // The writer is given the reading and not the level, so a row with reading 0 and, say, level 2
  // cannot be expected to keep its level.
  Check(row.Reading == 0 || again.Level == row.Level, "the written level is the row's");
  TextLine text;
  MakeTextLine(line, n - 1, true, text);
  // A place just after a full header, with no rows and no stop yet, where a row is in order.
  RunPlace place = {LogVersionWritten, SeenSettings | SeenLearned | SeenColumns};
  LineClass kind;
  ClassifyLine(place, text, kind);
  Check(kind.Kind == KindRow, "a written reading line is a row");
}

// The line kinds in every place a run may be in, by the table's rules.
void CheckKinds(const std::string &bytes) {
  TextLine line;
  MakeTextLine(bytes.data(), bytes.size(), true, line);
  const char *text = line.Text;
  bool plain = !line.Control && line.Length <= LogLineMax;
  // LogVersionUnknown is included, for lines under a title of another version; LogVersionEnd is
  // one past the last version.
  for (int version = LogVersionUnknown; version < LogVersionEnd; ++version) {
    // 32 values give every combination of five flag bits, so the classifier is also tried in
    // places that an orderly log would not lead to.
    for (unsigned seen = 0; seen < 32; ++seen) {
      RunPlace place = {static_cast<LogVersion>(version), seen};
      LineClass kind, again;
      ClassifyLine(place, line, kind);
      // The second result is a separate object, so a Kind or Fault that is left unset or depends
      // on hidden state can show up as a difference.
      ClassifyLine(place, line, again);
      Check(kind.Kind == again.Kind && kind.Fault == again.Fault,
            "the same line in the same place, the same kind");
      // A title is accepted in every place, whatever was seen before it, so none of the rules
      // below apply to it.
      if (kind.Kind == KindTitle) {
        Check(kind.Version != LogVersionUnknown || kind.VersionText[0] != '\0', "a title names its version");
        continue;
      }
      // Leaving here also keeps the unknown version from being used as an index into
      // LogColumnsLines below.
      if (version == LogVersionUnknown) {
        Check(kind.Kind == KindOtherVersion, "another version's lines are not read");
        continue;
      }
      Check(kind.Kind != KindOtherVersion, "a known version's lines are read");
      Check(kind.Kind != KindFault || (kind.Fault >= 0 && kind.Fault < FaultCount), "a known fault");
      Check(plain || kind.Kind == KindFault, "a line that is not plain text is a fault");
      if (!plain) continue;
      bool hash = text[0] == '#', columns = strcmp(text, LogColumnsLines[version]) == 0;
      // Comparing two booleans checks both directions: a line without '#' must be a row or the
      // fault of coming after the stop, and a line with '#' must be neither. The columns line is
      // exempt because it has its own rule below.
      Check(columns || hash != (kind.Kind == KindRow || kind.Fault == FaultAfterStop),
            "rows are the lines without '#'");
      Check(kind.Kind != KindRow || (seen & SeenStop) == 0, "no row after the stop");
      // Both kinds are lines with the settings prefix. Only KindSettings is held to a place, by
      // the next check; KindNextRun may come after settings or rows.
      Check((kind.Kind != KindSettings && kind.Kind != KindNextRun) || strncmp(text, "# mode ", 7) == 0,
            "settings are settings lines");
      Check(kind.Kind != KindSettings || (seen & (SeenSettings | SeenRows)) == 0,
            "one settings line, before rows");
      Check(kind.Kind != KindLearned ||
                (version >= LogVersion110 && (seen & (SeenLearned | SeenColumns | SeenRows)) == 0),
            "the learned line in the header of a run from 1.1.0 on");
      Check(kind.Kind != KindColumns ||
                ((seen & (SeenColumns | SeenRows)) == 0 && strcmp(text, LogColumnsLines[version]) == 0),
            "the version's columns line, once, before rows");
      Check(kind.Kind != KindChoice || (version >= LogVersion120 && (seen & SeenStop) == 0),
            "a choice line in a run from 1.2.0 on, before the stop");
      Check(kind.Kind != KindStop || (seen & SeenStop) == 0, "one stop line");
    }
  }
}

// One line, as text up to its first zero byte, through every line parser.
void CheckLine(const std::string &text) {
  const char *line = text.c_str();
  // CheckKinds gets the whole line, zero bytes included, while the parsers below see a C string
  // that ends at the first zero byte.
  CheckKinds(text);
  for (LogVersion version : {LogVersion100, LogVersion110, LogVersion120}) {
    LogRow row;
    // Mode -1 lets the parser take a row of any mode. The loop over modes below then shows that a
    // given mode accepts this same line only when it is the row's own.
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
  // A stop line is read and rewritten with the same number of decimals, so the milliseconds must
  // come back exactly: with one decimal, 12.3 seconds is 12300 ms both times.
  for (int decimals : {1, 3}) {
    int64_t ms;
    if (!ParseStopLine(line, decimals, ms)) continue;
    Check(ms >= 0, "a stop after no negative time");
    char again[LogLineMax + 2];
    FormatStopLine(ms, decimals, again, sizeof again);
    // The parsers take a line without its newline, so the last character written is cut off before
    // reading back.
    again[strlen(again) - 1] = '\0';
    int64_t msAgain;
    Check(ParseStopLine(again, decimals, msAgain) && msAgain == ms, "the stop line reads back");
  }
  int64_t choiceMs;
  const char *said;
  if (ParseChoiceLine(line, choiceMs, said)) {
    // Times of choices fall on whole minutes, that is, on multiples of 60000 ms, and 0 is allowed.
    Check(choiceMs >= 0 && choiceMs % 60000 == 0 && said[0] != '\0', "a choice from a whole minute on");
    char again[LogLineMax + 2];
    size_t n = FormatChoiceLine(choiceMs, said, again, sizeof again);
    Check(std::string(again, n - 1) == text, "the choice line reads back");
  }
  LogSettings settings;
  // The 20 characters checked below and their terminating zero take 21 of these 24 bytes.
  char started[24];
  int64_t startedSeconds;
  if (ParseSettingsLine(line, settings, started, startedSeconds)) {
    Check(settings.Mode < 3 && settings.IntervalMs > 0 && settings.WindowMs > 0, "settings in range");
    Check(strlen(started) == 20, "the start time as written");
    // This leaves the whole function, so a check added after this block would not run for such
    // lines.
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
  // Runs parallel to rows: rowRuns[i] is the index of the run that rows[i] came in. CheckLog needs
  // it to compare times only between rows of one run.
  std::vector<unsigned long> rowRuns;
  std::vector<LoggedRun> runs;
};

// got.runs holds only runs that have ended, since CollectRun adds each at its end. The run being
// read is therefore always one past its size.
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
  // An unknown version in the first title makes the whole file LogUnknownVersion, and CheckLog
  // returns before it gets here. Only a later run can have one.
  Check((run.Version > LogVersionUnknown && run.Version < LogVersionEnd) ||
            (run.Version == LogVersionUnknown && run.Index > 1 && !run.VersionText.empty()),
        "a run has a version; another version's only after the first run");
  if (run.Version == LogVersionUnknown) {
    Check(run.Rows == 0 && run.Skipped == 0, "no line of another version is read");
    return;
  }
  // Beside rows, choice lines and skipped lines, only the title, settings, learned, columns and stop lines.
  unsigned long counted = run.Rows + run.RowsPassed + run.Choices + run.Skipped;
  // The counts are unsigned, so counted <= run.Lines must be tested first, or the subtraction
  // could wrap. A run of 10 lines with 5 rows and 1 skip leaves 4 header lines, which passes.
  Check(counted <= run.Lines && run.Lines - counted <= 5,
        "every line is a row, a choice, skipped or a header line");
  Check(run.Version >= LogVersion120 || run.Choices == 0, "choice lines from 1.2.0 on");
  // Skipped counts every skipped line, but Skips lists only the first LogSkipsKept of them, so the
  // two sizes differ in a badly damaged run.
  Check(run.Skips.size() == (run.Skipped < LogSkipsKept ? run.Skipped : LogSkipsKept),
        "the first skips kept");
  unsigned long end = run.FirstLine + run.Lines;  // the next run's first line
  for (size_t i = 0; i < run.Skips.size(); ++i) {
    const LogSkip &skip = run.Skips[i];
    Check(skip.Line >= run.FirstLine && (skip.Line < end || (skip.Line == end && skip.Fault == FaultJoined)),
          "a skipped line within its run");
    Check(i == 0 || skip.Line > run.Skips[i - 1].Line, "skipped lines in order, each once");
    Check(skip.Fault >= 0 && skip.Fault < FaultCount, "a known fault");
    // Holds both ways: FaultCut stands only on the last line of a file without a final newline,
    // and a skip kept for that line must carry it.
    Check((skip.Fault == FaultCut) == (cut && skip.Line == fileLines), "only the last line is cut");
    Check(skip.Fault != FaultJoined || skip.Line == end, "a joined line is where the next run begins");
  }
  Check(run.Rows == 0 || !run.Mode.empty(), "a run with rows has a mode");
  Check(!run.Stopped || run.StopMs >= 0, "a stop after no negative time");
}

// A reading that passes over every run's rows: the same runs, ending where they did.
struct Passed {
  std::vector<LoggedRun> runs;
  // Header calls so far, plus one for each ended run of another version, which gets no header
  // call. Between runs it thus equals runs.size(), which PassHeader and PassRunEnd rely on.
  unsigned long headers = 0;
  bool rowSeen = false;
};

bool PassHeader(const LoggedRun &run, void *context) {
  Passed &p = *static_cast<Passed *>(context);
  Check(run.Version != LogVersionUnknown && run.Index == p.runs.size() + 1 && p.headers == p.runs.size(),
        "one header call per run of a known version, before its end");
  Check(run.Rows == 0 && run.RowsPassed == 0, "the header comes before the rows");
  ++p.headers;
  // Returning false asks the reader to pass over the run's rows; StopHeader returns true to have
  // them read.
  return false;
}

void PassRow(const LoggedRun &, const LogRow &, void *context) {
  static_cast<Passed *>(context)->rowSeen = true;
}

void PassRunEnd(const LoggedRun &run, void *context) {
  Passed &p = *static_cast<Passed *>(context);
  Check(run.Version == LogVersionUnknown || p.headers == p.runs.size() + 1,
        "the header before the run's end");
  // Makes up for the header call this run did not get, so that the counts still match at the next
  // run.
  if (run.Version == LogVersionUnknown) ++p.headers;
  p.runs.push_back(run);
}

void CheckPassingOver(const Got &got) {
  LogFile file;
  Passed passed;
  // The fields are, in order, the row callback, the run-end callback, their context, the header
  // callback and the stop flag. CheckLog's reader leaves the last two null, so it gets all rows
  // and runs to the end.
  LogReader reader = {PassRow, PassRunEnd, &passed, PassHeader, nullptr};
  ReadLog(LogPath.c_str(), file, reader);
  Check(!passed.rowSeen, "no row of a run passed over");
  Check(passed.runs.size() == got.runs.size(), "passing over rows finds the same runs");
  for (size_t k = 0; k < got.runs.size(); ++k) {
    const LoggedRun &a = got.runs[k], &b = passed.runs[k];
    Check(a.FirstLine == b.FirstLine && a.Lines == b.Lines && a.Version == b.Version &&
              a.Stopped == b.Stopped && a.StopMs == b.StopMs && a.Choices == b.Choices &&
              a.Learned == b.Learned,
          "passing over rows, each run the same but for its rows");
    // Only the sums are compared, because a row whose fault shows on full reading may count as
    // passed over here: 8 rows and 2 skips may become 9 passed over and 1 skip.
    Check(b.Rows == 0 && a.Rows + a.Skipped == b.RowsPassed + b.Skipped, "rows passed over are counted");
  }
}

// A reading stopped by a callback at its stopAt-th call: nothing after it.
struct Stopping {
  // Calls are counted from 1, so a stopAt of 0 would never stop the reading.
  unsigned long calls = 0, stopAt = 0;
  bool stop = false;
  bool afterStop = false;
};

// A late call is looked for before the flag may be set, so the call that says stop does not count
// as coming after it. Headers, rows and run ends share one count, so the stop may fall on any of
// them.
void StopCall(Stopping &s) {
  if (s.stop) s.afterStop = true;
  if (++s.calls == s.stopAt) s.stop = true;
}
void StopRow(const LoggedRun &, const LogRow &, void *context) {
  StopCall(*static_cast<Stopping *>(context));
}
void StopRunEnd(const LoggedRun &, void *context) { StopCall(*static_cast<Stopping *>(context)); }
bool StopHeader(const LoggedRun &, void *context) {
  StopCall(*static_cast<Stopping *>(context));
  return true;
}

void CheckStopping(unsigned long stopAt) {
  LogFile file;
  Stopping s;
  s.stopAt = stopAt;
  LogReader reader = {StopRow, StopRunEnd, &s, StopHeader, &s.stop};
  ReadLog(LogPath.c_str(), file, reader);
  Check(!s.afterStop, "no callback once one said stop");
  // A log with fewer than stopAt calls never sets the flag, and must then not be reported as
  // stopped.
  Check(file.Stopped == s.stop, "a stopped reading says so");
}

void CheckLog(const uint8_t *data, size_t size) {
  // Written once for all three readings: CheckPassingOver and CheckStopping below read this same
  // file again.
  WriteLog(data, size);
  LogFile file;
  Got got;
  LogReader reader = {CollectRow, CollectRun, &got, nullptr, nullptr};
  ReadLog(LogPath.c_str(), file, reader);
  Check(file.Problem == LogReadable || file.Problem == LogEmpty || file.Problem == LogNotALog ||
            file.Problem == LogUnknownVersion,
        "a file that is there is read");
  Check((file.Problem == LogEmpty) == (size == 0), "empty exactly when the file is");

  unsigned long lines = 0;
  // Counts lines independently of the reader: "a\nb" has one newline and a cut last line, which
  // makes 2, and "a\nb\n" also has 2.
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
    // If more lines were skipped than are kept, the cut line may be missing from Skips, so nothing
    // is asked of it then.
    if (last.Version != LogVersionUnknown && last.Skipped <= LogSkipsKept)
      Check(!last.Skips.empty() && last.Skips.back().Line == lines, "a cut last line is skipped");
  }
  CheckPassingOver(got);
  // The input's size picks a stop at one of the first 7 calls, so the same input always stops at
  // the same place.
  CheckStopping(1 + size % 7);
}

// The input's bytes as a run's readings, through the estimate as the logger runs it (with a learned
// run of up to forty hours, so that figures may pass a day), each line written and read back.
void CheckEstimate(const uint8_t *data, size_t size) {
  // Three bytes choose the mode and the two step lengths, and at least one more is needed as a
  // reading.
  if (size < 4) return;
  uint8_t mode = data[0] % 3;
  int32_t intervalMs = 1000 * (1 + data[1] % 120);
  int64_t learnedStepMs = 60000 * (1 + data[2] % 10);  // 240 readings: 4 to 40 hours
  std::vector<int64_t> ms;
  std::vector<uint16_t> values;
  // The values fall by one a step from 840 to 596 and pass the 608 given to LearnRun at i = 232,
  // so the run goes on a little below it.
  for (int i = 0; i < 245; ++i) {
    ms.push_back(i * learnedStepMs);
    values.push_back(static_cast<uint16_t>(840 - i));
  }
  std::vector<LearnedRun> learned(1);
  // The estimate must start with or without a learned run, so a run that is refused only empties
  // the list.
  if (!LearnRun("fuzz.csv", mode, 608, ms.data(), values.data(), ms.size(), learned[0])) learned.clear();
  Estimate estimate;
  Check(StartEstimate(estimate, mode, 600000, intervalMs, 608, learned), "the estimate starts");
  for (size_t i = 3; i < size; ++i) {
    // Bytes 0 to 254 become readings from 850 down to 596, and 255 becomes a reading of 0.
    uint16_t reading = data[i] == 255 ? 0 : static_cast<uint16_t>(850 - data[i]);
    int64_t at = static_cast<int64_t>(i - 3) * intervalMs;
    double minutes = -1;
    TimeLeftFigure figure;
    figure.Basis = AddReading(estimate, at, reading, minutes);
    // The range is closed to the figure itself, so Low <= Minutes <= High holds without a range
    // from the estimate. Without a figure, all three stay at -1.
    figure.Minutes = figure.Low = figure.High = minutes;
    char line[LogLineMax + 2];
    size_t n = FormatReadingLine(line, sizeof line, 1797328800 + at / 1000, at, 1, mode, reading, figure);
    line[n - 1] = '\0';
    LogRow row;
    Check(ParseReadingLine(line, LogVersionWritten, mode, row) == LineSound,
          "every figure the estimate gives reads back");
    Check(row.HaveMinutes == (minutes >= 0), "a figure exactly when the estimate gives one");
  }
  EndEstimate(estimate);
}

}  // namespace

// libFuzzer calls this once, before the first input. The file made here is the one WriteLog opens
// again each time.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const char *tmp = getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/battmon-logread-fuzz-XXXXXX";
  // mkstemp replaces the X's within path itself, so LogPath may be set only after it. The unique
  // name keeps parallel fuzzing processes off each other's file.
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
  CheckEstimate(data, size);
  const char *text = reinterpret_cast<const char *>(data);
  // Splits as CheckLog counts: a final newline adds no empty line after it, while empty lines in
  // between are checked. After a cut last line start becomes size + 1, which also ends the loop.
  for (size_t start = 0; start < size;) {
    const char *newline = static_cast<const char *>(memchr(text + start, '\n', size - start));
    size_t end = newline ? static_cast<size_t>(newline - text) : size;
    CheckLine(std::string(text + start, end - start));
    start = end + 1;
  }
  return 0;
}
