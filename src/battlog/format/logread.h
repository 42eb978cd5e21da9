// Reading and checking battery logs: a file holds one run, or several one after another (logs
// joined with cat, a card repaired after a crash). A title line, or a settings line once the run
// has its settings or readings, starts the next run. Lines that cannot be trusted (cut off by the
// power, garbled) are skipped and counted with their line numbers. Rows are handed on as they are
// read and never kept, so that memory stays flat however long the log.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/format/lines.h"

struct LogSkip {
  unsigned long Line;  // from 1, in the file
  int Fault;           // a LineFault
};

// What keeps a file from being read, as a whole or past a point.
enum LogProblem {
  LogReadable,
  LogCannotOpen,
  LogNotRegular,  // a folder, a FIFO, a device: never opened for reading
  LogReadFailed,  // the runs before the failure were handed on
  LogEmpty,
  LogNotALog,        // the first line is not a log's title
  LogUnknownVersion  // the first line is the title of a version this reader does not know
};

// Skipped lines kept with their numbers; the rest are only counted.
const size_t LogSkipsKept = 10;
// Bytes of a first line read at most: a title is about a hundred, so a longer line is no log.
const size_t LogTitleBytesMax = 512;

// A file as read.
struct LogFile {
  std::string Path;
  LogProblem Problem;
  std::string Error;    // the system's reason, the kind of file that is not regular, or the unknown version
  unsigned long Lines;  // lines in the file, a cut one included
  unsigned long Runs;   // runs handed on
  bool Stopped;         // a callback stopped the reading (LogReader.Stop)
};

// A run as read back from a file.
struct LoggedRun {
  unsigned long Index;      // 1 for the file's first run
  unsigned long FirstLine;  // the line of the file it begins on
  // LogVersionUnknown: a later run whose title names a version this reader does not know; none of
  // its lines is read.
  LogVersion Version;
  std::string VersionText;  // that version, as its title names it
  bool HaveSettings;
  LogSettings Settings;  // when HaveSettings
  std::string Mode;      // "F100", "F200", "DEBUG", or empty when no line says
  std::string Started;   // from the settings line, else the first reading's time
  std::string Interval;  // seconds, as the settings line gives it; empty when unknown
  std::string Learned;   // what follows "# learned from ", empty when the run has no such line
  bool Stopped;
  int64_t StopMs;
  unsigned long Lines;  // the run's lines, from FirstLine on
  unsigned long Rows;   // complete reading lines
  // Lines taken for readings but not read, once the Header callback passed over the run's rows.
  unsigned long RowsPassed;
  unsigned long Choices;  // lines saying what the estimate uses from then on (1.2.0 on)
  unsigned long Skipped;
  std::vector<LogSkip> Skips;  // the first LogSkipsKept of them
};

// What ReadLog tells as it reads: each run once its header is read, each complete reading line with
// its run (as read so far: its header is known, its end not yet), and each run once its last line
// is read. A C interface, so that the console's code needs no templates or virtual calls; a
// callback left NULL is not called.
struct LogReader {
  void (*Row)(const LoggedRun &run, const LogRow &row, void *context);
  void (*RunEnd)(const LoggedRun &run, void *context);
  void *Context;
  // Once per run of a known version, before its first row and its RunEnd: at its columns line, at
  // the first line that can only follow the header, or at its end. Returns false to pass over the
  // run's rows: they are neither read nor handed on, only counted (RowsPassed), and the run's other
  // lines are read as ever, so that its end is found where it would be.
  bool (*Header)(const LoggedRun &run, void *context);
  // When not NULL, a callback that sets *Stop ends the reading at once: no further callback, not
  // even the run's RunEnd, and the file is LogReadable with Stopped set.
  bool *Stop;
};

// Reads the log at path, handing its rows and runs to reader in order. Never fails on the content:
// what cannot be used is counted in the runs. Only a regular file is read.
void ReadLog(const char *path, LogFile &file, const LogReader &reader);

// Why a file could not be read, as a person reads it ("cannot open: No such file or directory").
std::string LogProblemText(const LogFile &file);
// Whether path is a regular file that begins as a log (a title ReadLog takes, of any version, or
// one cut by the power): its first line alone is read.
bool BeginsAsLog(const char *path);
