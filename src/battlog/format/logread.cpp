#include "battlog/format/logread.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "battlog/format/columns.h"
#include "battlog/format/linekinds.h"

namespace {

// What an editor on Windows puts before the first line.
const char ByteOrderMark[] = "\xEF\xBB\xBF";
const size_t ByteOrderMarkSize = 3;
const size_t AnyLength = static_cast<size_t>(-1);

// Reads up to maxBytes of a line; false at the end of the file.
bool ReadTextLine(FILE *f, TextLine &line, size_t maxBytes) {
  StartTextLine(line);
  bool ended = false;
  int c;
  while (line.Length < maxBytes && (c = getc(f)) != EOF) {
    if (c == '\n') {
      ended = true;
      break;
    }
    AddToTextLine(line, static_cast<char>(c));
  }
  if (line.Length == 0 && !ended) return false;
  EndTextLine(line, ended);
  return true;
}

// One reading of a file: the run being read, where it stands, and what its reader said of it.
struct ReaderState {
  LogFile *File;
  const LogReader *Reader;
  LoggedRun Run;
  RunPlace Place;
  bool Open;        // Run is begun and not yet handed on
  bool HeaderTold;  // the Header callback has had Run
  bool PassRows;    // and said to pass over its rows
  bool AnyRow;      // a sound row was read
  int64_t LastMs;
};

bool Stopped(const ReaderState &r) { return r.Reader->Stop != NULL && *r.Reader->Stop; }

void Skip(LoggedRun &run, unsigned long number, int fault) {
  ++run.Skipped;
  if (run.Skips.size() < LogSkipsKept) {
    LogSkip s = {number, fault};
    run.Skips.push_back(s);
  }
}

void TellHeader(ReaderState &r) {
  if (r.HeaderTold || r.Run.Version == LogVersionUnknown || Stopped(r)) return;
  r.HeaderTold = true;
  if (r.Reader->Header != NULL && !r.Reader->Header(r.Run, r.Reader->Context)) r.PassRows = true;
}

void EndRun(ReaderState &r) {
  if (!r.Open || Stopped(r)) return;
  TellHeader(r);
  if (Stopped(r)) return;
  r.Open = false;
  ++r.File->Runs;
  if (r.Reader->RunEnd) r.Reader->RunEnd(r.Run, r.Reader->Context);
}

// The run that begins at line number, that line counted.
void BeginRun(ReaderState &r, unsigned long number, LogVersion version, const std::string &versionText) {
  EndRun(r);
  LoggedRun &run = r.Run;
  run.Index = r.File->Runs + 1;
  run.FirstLine = number;
  run.Version = version;
  run.VersionText = versionText;
  run.HaveSettings = false;
  memset(&run.Settings, 0, sizeof run.Settings);
  run.Mode.clear();
  run.Started.clear();
  run.Interval.clear();
  run.Learned.clear();
  run.Stopped = false;
  run.StopMs = 0;
  run.Lines = 1;
  run.Rows = run.RowsPassed = run.Choices = run.Skipped = 0;
  run.Skips.clear();
  r.Place.Version = version;
  r.Place.Seen = 0;
  r.Open = true;
  r.HeaderTold = r.PassRows = r.AnyRow = false;
  r.LastMs = 0;
}

// The first line: a title of a version this reader knows, or a title cut by the power. Gives the
// problem that ends the reading otherwise.
LogProblem ReadTitle(ReaderState &r, TextLine &line) {
  if (line.Length >= ByteOrderMarkSize && memcmp(line.Text, ByteOrderMark, ByteOrderMarkSize) == 0) {
    size_t kept = line.Length < LogLineMax ? line.Length : LogLineMax;
    memmove(line.Text, line.Text + ByteOrderMarkSize, kept - ByteOrderMarkSize + 1);
    line.Length -= ByteOrderMarkSize;
  }
  if (line.Ended && line.Control) {
    // Not the logger's title, though it may begin as one (a title cut by the power and the zeros
    // the card left after it): only a title at the line's end, joined by cat, begins a run here.
    RunPlace nowhere = {LogVersionUnknown, 0};
    LineClass kind;
    ClassifyLine(nowhere, line, kind);
    if (kind.Kind != KindTitle) return LogNotALog;
    if (kind.Version == LogVersionUnknown) {
      r.File->Error = kind.VersionText;
      return LogUnknownVersion;
    }
    BeginRun(r, 1, kind.Version, "");
    Skip(r.Run, 1, FaultJoined);
    return LogReadable;
  }
  if (line.Ended) {
    char other[16];
    LogVersion version = ParseTitleLine(line.Text, other, sizeof other);
    if (version != LogVersionUnknown) {
      BeginRun(r, 1, version, "");
      return LogReadable;
    }
    if (other[0] == '\0' || line.Control) return LogNotALog;
    r.File->Error = other;
    return LogUnknownVersion;
  }
  // Cut inside the title: nothing else made it to the card. The newest version that fits.
  for (int k = LogVersionEnd - 1; k > LogVersionUnknown; --k) {
    char title[LogLineMax + 2];
    size_t length = FormatTitleLine(static_cast<LogVersion>(k), title, sizeof title) - 1;
    if (line.Control || line.Length > length || strncmp(title, line.Text, line.Length) != 0) continue;
    BeginRun(r, 1, static_cast<LogVersion>(k), "");
    Skip(r.Run, 1, FaultCut);
    return LogReadable;
  }
  return LogNotALog;
}

void ReadRow(ReaderState &r, const char *text, unsigned long number) {
  LoggedRun &run = r.Run;
  LogRow row;
  int mode = run.Mode.empty() ? -1 : static_cast<int>(run.Settings.Mode);
  int fault = ParseReadingLine(text, run.Version, mode, row);
  if (fault == LineSound && r.AnyRow && row.Ms < r.LastMs) fault = FaultBackwards;
  if (fault != LineSound) {
    Skip(run, number, fault);
    return;
  }
  if (run.Mode.empty()) {
    run.Mode = LogModeNames[row.Mode];
    run.Settings.Mode = row.Mode;
  }
  if (run.Started.empty()) run.Started.assign(text, 20);
  r.AnyRow = true;
  r.LastMs = row.Ms;
  ++run.Rows;
  if (r.Reader->Row) r.Reader->Row(run, row, r.Reader->Context);
}

void TakeSettings(ReaderState &r, const LogSettings &settings, const char *started) {
  LoggedRun &run = r.Run;
  char interval[32];
  FormatSettingSeconds(settings.IntervalMs, interval, sizeof interval);
  run.HaveSettings = true;
  run.Settings = settings;
  run.Mode = LogModeNames[settings.Mode];
  run.Interval = interval;
  run.Started = started;
  r.Place.Seen |= SeenSettings;
}

// A line after the first, by its kind.
void ReadBody(ReaderState &r, const TextLine &line, unsigned long number) {
  LineClass kind;
  ClassifyLine(r.Place, line, kind);
  LoggedRun &run = r.Run;
  const char *text = line.Text;
  LogSettings settings;
  char started[24];
  int64_t seconds;
  if (kind.Kind == KindTitle) {
    if (kind.Joined && run.Version != LogVersionUnknown) Skip(run, number, FaultJoined);
    BeginRun(r, number, kind.Version, kind.VersionText);
    return;
  }
  if (kind.Kind == KindNextRun && ParseSettingsLine(text, settings, started, seconds)) {
    BeginRun(r, number, run.Version, "");  // of the same version
    if (!Stopped(r)) TakeSettings(r, settings, started);
    return;
  }
  ++run.Lines;
  const char *said;
  switch (kind.Kind) {
    case KindOtherVersion: break;  // another version's lines mean nothing here
    case KindSettings:
      if (ParseSettingsLine(text, settings, started, seconds))
        TakeSettings(r, settings, started);
      else
        Skip(run, number, FaultComment);
      break;
    case KindLearned:
      run.Learned = text + strlen(LogLearnedPrefix);
      r.Place.Seen |= SeenLearned;
      break;
    case KindColumns:
      r.Place.Seen |= SeenColumns;
      TellHeader(r);
      break;
    case KindRow:
      TellHeader(r);
      r.Place.Seen |= SeenRows;
      if (r.PassRows)
        ++run.RowsPassed;
      else if (!Stopped(r))
        ReadRow(r, text, number);
      break;
    case KindChoice:
      TellHeader(r);
      if (ParseChoiceLine(text, seconds, said))
        ++run.Choices;
      else
        Skip(run, number, FaultComment);
      break;
    case KindStop:
      TellHeader(r);
      if (ParseStopLine(text, run.Version == LogVersion100 ? 1 : 3, run.StopMs)) {
        run.Stopped = true;
        r.Place.Seen |= SeenStop;
      } else {
        Skip(run, number, FaultComment);
      }
      break;
    default: Skip(run, number, kind.Kind == KindNextRun ? FaultComment : kind.Fault); break;
  }
}

// What a file is when it is not a regular file.
const char *KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "another kind of file";
}

// Opens path for reading if it is a regular file. A FIFO without a writer would block the open and
// a device never end: they are refused from stat before opening, and from fstat of a descriptor
// opened without blocking, should the path change in between.
FILE *OpenRegular(const char *path, LogFile &file) {
  struct stat st;
  if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    file.Problem = LogNotRegular;
    file.Error = KindOf(st.st_mode);
    return NULL;
  }
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    file.Problem = LogCannotOpen;
    file.Error = strerror(errno);
    return NULL;
  }
  int flags;
  if (fstat(fd, &st) != 0) {
    file.Problem = LogCannotOpen;
    file.Error = strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    file.Problem = LogNotRegular;
    file.Error = KindOf(st.st_mode);
  } else if ((flags = fcntl(fd, F_GETFL)) < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    file.Problem = LogCannotOpen;
    file.Error = strerror(errno);
  } else {
    FILE *f = fdopen(fd, "rb");
    if (f != NULL) return f;
    file.Problem = LogCannotOpen;
    file.Error = strerror(errno);
  }
  close(fd);
  return NULL;
}

}  // namespace

void ReadLog(const char *path, LogFile &file, const LogReader &reader) {
  file.Path = path;
  file.Problem = LogReadable;
  file.Error.clear();
  file.Lines = file.Runs = 0;
  file.Stopped = false;
  FILE *f = OpenRegular(path, file);
  if (f == NULL) return;
  ReaderState r;
  r.File = &file;
  r.Reader = &reader;
  r.Open = false;
  TextLine line;
  while (!Stopped(r) && ReadTextLine(f, line, file.Lines == 0 ? LogTitleBytesMax : AnyLength)) {
    unsigned long number = ++file.Lines;
    if (number > 1) {
      ReadBody(r, line, number);
      continue;
    }
    LogProblem problem = line.Length >= LogTitleBytesMax ? LogNotALog : ReadTitle(r, line);
    if (problem != LogReadable) {
      file.Problem = problem;
      break;
    }
  }
  int readError = ferror(f) ? (errno != 0 ? errno : EIO) : 0;
  EndRun(r);
  file.Stopped = Stopped(r);
  if (readError != 0) {
    file.Problem = LogReadFailed;
    file.Error = strerror(readError);
  } else if (file.Lines == 0) {
    file.Problem = LogEmpty;
  }
  fclose(f);
}

std::string LogProblemText(const LogFile &file) {
  switch (file.Problem) {
    case LogReadable: return "";
    case LogCannotOpen: return "cannot open: " + file.Error;
    case LogNotRegular: return "not a regular file: " + file.Error;
    case LogReadFailed: return "cannot read: " + file.Error;
    case LogEmpty: return "empty: no header and no readings";
    case LogUnknownVersion:
      return "a log of unknown version " + file.Error + "; this battlog reads " + LogVersionsRead();
    default: return "not a battlog log: its first line is not \"# battlog ...\"";
  }
}

bool BeginsAsLog(const char *path) {
  LogFile file;
  file.Path = path;
  file.Lines = file.Runs = 0;
  file.Stopped = false;
  FILE *f = OpenRegular(path, file);
  if (f == NULL) return false;
  TextLine line;
  bool read = ReadTextLine(f, line, LogTitleBytesMax);
  fclose(f);
  if (!read || line.Length >= LogTitleBytesMax) return false;
  LogReader none;
  memset(&none, 0, sizeof none);
  ReaderState r;
  r.File = &file;
  r.Reader = &none;
  r.Open = false;
  LogProblem problem = ReadTitle(r, line);
  return problem == LogReadable || problem == LogUnknownVersion;
}
