// Telling a log's lines apart: one line of the file as read, and its kind where it stands in its
// run, by the table of line kinds (logformat.h) alone. Nothing here parses a line's fields or
// keeps a run's books: that is logread.cpp's.
#pragma once
#include <stddef.h>

#include "battlog/format/lines.h"

// Bytes kept of a line's end: where the title of a run joined to a cut line would be.
const size_t TextLineTailBytes = 256;

// One line of the file, read whole whatever its length; only its first LogLineMax bytes and its
// last TextLineTailBytes are kept.
struct TextLine {
  char Text[LogLineMax + 1];     // a C string: the line's start, without its end of line
  char Tail[TextLineTailBytes];  // a ring: byte i of the line at i % TextLineTailBytes
  size_t Length;                 // the whole line's, without the end of line
  bool Ended;                    // it had its end of line
  bool Control;                  // a zero byte or another control character other than tab
  bool Hash;                     // it holds a '#': it may hold a title
};

void StartTextLine(TextLine &line);
void AddToTextLine(TextLine &line, char c);
// ended: the line had its end of line. Drops the CR of a CR LF and ends Text.
void EndTextLine(TextLine &line, bool ended);
// A whole line from memory (no newline in it), for tests.
void MakeTextLine(const char *bytes, size_t n, bool ended, TextLine &line);

// Where a run's reading stands.
struct RunPlace {
  LogVersion Version;  // LogVersionUnknown: a run of a version this reader does not know
  unsigned Seen;       // LogSeen bits
};

// A line's kind where it stands.
struct LineClass {
  LogLineKind Kind;
  int Fault;  // KindFault: a LineFault
  // KindTitle: its version (LogVersionUnknown for another one, named by VersionText), and whether a
  // line cut by the power came before it on the same line.
  LogVersion Version;
  char VersionText[16];
  bool Joined;
};

void ClassifyLine(const RunPlace &place, const TextLine &line, LineClass &kind);
