#include "battlog/format/logread.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "battlog/format/columns.h"

namespace {

// What an editor on Windows puts before the first line.
const char ByteOrderMark[] = "\xEF\xBB\xBF";
const size_t ByteOrderMarkSize = 3;
// Bytes kept of a line's end: where the title of a run joined to a cut line would be.
const size_t TailBytes = 256;
const size_t AnyLength = static_cast<size_t>(-1);

bool StartsWith(const char *line, const char *prefix) { return strncmp(line, prefix, strlen(prefix)) == 0; }

// One line of the file, read whole whatever its length; only its first LogLineMax bytes and its
// last TailBytes are kept.
struct Line {
  char Text[LogLineMax + 1];
  char Tail[TailBytes];  // a ring: byte i of the line at i % TailBytes
  size_t Length;         // the whole line's, without the end of line
  bool Ended;            // it had its end of line
  bool Control;          // a zero byte or another control character other than tab
  bool Hash;             // it holds a '#': it may hold a title
};

// Reads up to maxBytes of a line; false at the end of the file.
bool ReadLine(FILE *f, Line &line, size_t maxBytes) {
  line.Length = 0;
  line.Ended = false;
  line.Control = false;
  line.Hash = false;
  int c;
  while (line.Length < maxBytes && (c = getc(f)) != EOF) {
    if (c == '\n') {
      line.Ended = true;
      break;
    }
    if (line.Length < LogLineMax) line.Text[line.Length] = static_cast<char>(c);
    line.Tail[line.Length % TailBytes] = static_cast<char>(c);
    if (c < 32 && c != '\t' && c != '\r') line.Control = true;
    if (c == '#') line.Hash = true;
    ++line.Length;
  }
  if (line.Length == 0 && !line.Ended) return false;
  if (line.Ended && line.Length > 0 && line.Length <= LogLineMax && line.Text[line.Length - 1] == '\r')
    --line.Length;  // a log that went through an editor that ends lines with CR LF
  line.Text[line.Length < LogLineMax ? line.Length : LogLineMax] = '\0';
  return true;
}

// A title at the end of a line: the whole line, or the title of a run joined by cat to a line the
// power cut. version receives the title's version (LogVersionUnknown with versionText for another
// one); joined says whether a cut line came before it. False when the line holds no title.
bool FindTitle(const Line &line, LogVersion &version, std::string &versionText, bool &joined) {
  if (!line.Hash || !line.Ended) return false;
  size_t kept = line.Length < TailBytes ? line.Length : TailBytes;
  std::string end(kept, ' ');
  for (size_t i = 0; i < kept; ++i) end[i] = line.Tail[(line.Length - kept + i) % TailBytes];
  if (!end.empty() && end[end.size() - 1] == '\r') end.erase(end.size() - 1);
  size_t at = end.rfind(LogTitlePrefix);
  if (at == std::string::npos || end.find('\0', at) != std::string::npos) return false;
  char other[16];
  version = ParseTitleLine(end.c_str() + at, other, sizeof other);
  if (version == LogVersionUnknown && other[0] == '\0') return false;
  versionText = other;
  size_t before = line.Length - kept + at;  // bytes before the title
  joined = before > 0 && !(before == ByteOrderMarkSize && memcmp(line.Text, ByteOrderMark, before) == 0);
  return true;
}

// The state of one reading of a file.
struct Reading {
  LogFile *File;
  const LogReader *Reader;
  LoggedRun Run;
  bool Open;  // Run is begun and not yet handed on
  bool Columns, AnyRow;
  int64_t LastMs;
};

void Skip(LoggedRun &run, unsigned long number, int fault) {
  ++run.Skipped;
  if (run.Skips.size() < LogSkipsKept) {
    LogSkip s = {number, fault};
    run.Skips.push_back(s);
  }
}

void EndRun(Reading &r) {
  if (!r.Open) return;
  r.Open = false;
  ++r.File->Runs;
  if (r.Reader->RunEnd) r.Reader->RunEnd(r.Run, r.Reader->Context);
}

void BeginRun(Reading &r, unsigned long number, LogVersion version, const std::string &versionText) {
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
  run.Lines = run.Rows = run.Skipped = 0;
  run.Skips.clear();
  r.Open = true;
  r.Columns = r.AnyRow = false;
  r.LastMs = 0;
}

// The first line: a title of a version this reader knows, or a title cut by the power. Gives the
// problem that ends the reading otherwise.
LogProblem ReadTitle(Reading &r, Line &line) {
  if (line.Length >= ByteOrderMarkSize && memcmp(line.Text, ByteOrderMark, ByteOrderMarkSize) == 0) {
    size_t kept = line.Length < LogLineMax ? line.Length : LogLineMax;
    memmove(line.Text, line.Text + ByteOrderMarkSize, kept - ByteOrderMarkSize + 1);
    line.Length -= ByteOrderMarkSize;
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
  // Cut inside the title: nothing else made it to the card.
  const char *const titles[2] = {LogTitleLine, LogTitleLine100};
  for (int i = 0; i < 2; ++i) {
    if (line.Control || line.Length > strlen(titles[i]) || strncmp(titles[i], line.Text, line.Length) != 0)
      continue;
    BeginRun(r, 1, i == 0 ? LogVersion110 : LogVersion100, "");
    Skip(r.Run, 1, FaultCut);
    return LogReadable;
  }
  return LogNotALog;
}

void ReadRow(Reading &r, const Line &line, unsigned long number) {
  LoggedRun &run = r.Run;
  LogRow row;
  int mode = run.Mode.empty() ? -1 : static_cast<int>(run.Settings.Mode);
  int fault = ParseReadingLine(line.Text, run.Version, mode, row);
  if (fault == LineSound && r.AnyRow && row.Ms < r.LastMs) fault = FaultBackwards;
  if (fault != LineSound) {
    Skip(run, number, fault);
    return;
  }
  if (run.Mode.empty()) {
    run.Mode = LogModeNames[row.Mode];
    run.Settings.Mode = row.Mode;
  }
  if (run.Started.empty()) run.Started.assign(line.Text, 20);
  r.AnyRow = true;
  r.LastMs = row.Ms;
  ++run.Rows;
  if (r.Reader->Row) r.Reader->Row(run, row, r.Reader->Context);
}

// A line after the first.
void ReadBody(Reading &r, const Line &line, unsigned long number) {
  LogVersion version;
  std::string versionText;
  bool joined;
  if (FindTitle(line, version, versionText, joined)) {
    if (joined && r.Run.Version != LogVersionUnknown) Skip(r.Run, number, FaultJoined);
    BeginRun(r, number, version, versionText);
    ++r.Run.Lines;
    return;
  }
  LoggedRun &run = r.Run;
  ++run.Lines;
  if (run.Version == LogVersionUnknown) return;  // another version's lines mean nothing here
  const char *text = line.Text;
  bool v110 = run.Version == LogVersion110;
  if (!line.Ended) {
    Skip(run, number, FaultCut);
  } else if (line.Control) {
    Skip(run, number, FaultNotText);
  } else if (line.Length > LogLineMax) {
    Skip(run, number, FaultTooLong);
  } else if (StartsWith(text, "# mode ")) {
    LogSettings settings;
    char started[24];
    int64_t startedSeconds;
    if (!ParseSettingsLine(text, settings, started, startedSeconds)) {
      Skip(run, number, FaultComment);
      return;
    }
    // A run has one settings line: another one begins the next run, of the same version.
    if (run.HaveSettings || r.AnyRow) {
      --run.Lines;
      BeginRun(r, number, run.Version, "");
      ++run.Lines;
    }
    char interval[32];
    FormatSettingSeconds(settings.IntervalMs, interval, sizeof interval);
    run.HaveSettings = true;
    run.Settings = settings;
    run.Mode = LogModeNames[settings.Mode];
    run.Interval = interval;
    run.Started = started;
  } else if (v110 && StartsWith(text, LogLearnedPrefix) && run.Learned.empty() && !r.Columns && !r.AnyRow) {
    run.Learned = text + strlen(LogLearnedPrefix);
  } else if (strcmp(text, v110 ? LogColumnsLine : LogColumnsLine100) == 0 && !r.Columns && !r.AnyRow) {
    r.Columns = true;
  } else if (StartsWith(text, "# stopped after ") && !run.Stopped) {
    if (ParseStopLine(text, v110 ? 3 : 1, run.StopMs))
      run.Stopped = true;
    else
      Skip(run, number, FaultComment);
  } else if (text[0] == '#') {
    Skip(run, number, FaultComment);
  } else if (run.Stopped) {
    Skip(run, number, FaultAfterStop);
  } else {
    ReadRow(r, line, number);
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
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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
  FILE *f = OpenRegular(path, file);
  if (f == NULL) return;
  Reading r;
  r.File = &file;
  r.Reader = &reader;
  r.Open = false;
  Line line;
  while (ReadLine(f, line, file.Lines == 0 ? LogTitleBytesMax : AnyLength)) {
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
    r.Run.Lines = 1;
  }
  int readError = ferror(f) ? (errno != 0 ? errno : EIO) : 0;
  EndRun(r);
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
      return "a log of unknown version " + file.Error + "; this battlog reads " + LogVersionsRead;
    default: return "not a battlog log: its first line is not \"# battlog ...\"";
  }
}
