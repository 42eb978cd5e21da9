/*
 * Collects a line byte by byte into a bounded buffer and a ring of its last bytes, then names its
 * kind from its text and its run's place. The calls go in order: StartTextLine, AddToTextLine for
 * each byte, EndTextLine, then ClassifyLine. A title is looked for first and in the ring, so one
 * is found even at the end of an overlong or damaged line. RunPlace is only read: updating Seen is
 * left to the caller.
 */
#include "battlog/format/linekinds.h"

#include <string.h>

#include <string>

namespace {

// What an editor on Windows puts before the first line.
const char ByteOrderMark[] = "\xEF\xBB\xBF";
// Without the string's closing zero, which sizeof would count.
const size_t ByteOrderMarkSize = 3;

bool StartsWith(const char *line, const char *prefix) { return strncmp(line, prefix, strlen(prefix)) == 0; }

// A title at the end of a line: the whole line, or the title of a run joined by cat to a line the
// power cut. False when the line holds no title.
bool FindTitle(const TextLine &line, LineClass &kind) {
  // A title without its end of line may itself be cut, so it does not count as one.
  if (!line.Hash || !line.Ended) return false;
  size_t kept = line.Length < TextLineTailBytes ? line.Length : TextLineTailBytes;
  std::string end(kept, ' ');
  for (size_t i = 0; i < kept; ++i) end[i] = line.Tail[(line.Length - kept + i) % TextLineTailBytes];
  if (!end.empty() && end[end.size() - 1] == '\r') end.erase(end.size() - 1);
  // The last prefix is taken, as a joined title ends the line. A zero byte after it would hide the
  // rest from ParseTitleLine, so such a line is refused.
  size_t at = end.rfind(LogTitlePrefix);
  if (at == std::string::npos || end.find('\0', at) != std::string::npos) return false;
  kind.Version = ParseTitleLine(end.c_str() + at, kind.VersionText, sizeof kind.VersionText);
  if (kind.Version == LogVersionUnknown && kind.VersionText[0] == '\0') return false;
  size_t before = line.Length - kept + at;  // bytes before the title
  kind.Joined = before > 0 && !(before == ByteOrderMarkSize && memcmp(line.Text, ByteOrderMark, before) == 0);
  return true;
}

bool Matches(const LogLineRule &rule, LogVersion version, const char *text) {
  // No Start means the version's columns line, matched whole; an empty Start takes whatever does
  // not begin with '#', an empty line included.
  if (rule.Start == NULL) return strcmp(text, LogColumnsLines[version]) == 0;
  if (rule.Start[0] == '\0') return text[0] != '#';
  return StartsWith(text, rule.Start);
}

void SetFault(LineClass &kind, int fault) {
  kind.Kind = KindFault;
  kind.Fault = fault;
}

}  // namespace

void StartTextLine(TextLine &line) {
  line.Length = 0;
  line.Ended = false;
  line.Control = false;
  line.Hash = false;
}

void AddToTextLine(TextLine &line, char c) {
  if (line.Length < LogLineMax) line.Text[line.Length] = c;
  line.Tail[line.Length % TextLineTailBytes] = c;
  // Where char is signed, bytes above 127 would be negative and pass for control characters
  // without this cast.
  unsigned char u = static_cast<unsigned char>(c);
  if (u < 32 && c != '\t' && c != '\r') line.Control = true;
  if (c == '#') line.Hash = true;
  ++line.Length;
}

void EndTextLine(TextLine &line, bool ended) {
  line.Ended = ended;
  if (line.Ended && line.Length > 0 && line.Length <= LogLineMax && line.Text[line.Length - 1] == '\r')
    --line.Length;  // a log that went through an editor that ends lines with CR LF
  line.Text[line.Length < LogLineMax ? line.Length : LogLineMax] = '\0';
}

void MakeTextLine(const char *bytes, size_t n, bool ended, TextLine &line) {
  StartTextLine(line);
  for (size_t i = 0; i < n; ++i) AddToTextLine(line, bytes[i]);
  EndTextLine(line, ended);
}

void ClassifyLine(const RunPlace &place, const TextLine &line, LineClass &kind) {
  kind.Fault = LineSound;
  kind.Version = LogVersionUnknown;
  kind.VersionText[0] = '\0';
  kind.Joined = false;
  if (FindTitle(line, kind)) {
    kind.Kind = KindTitle;
    return;
  }
  if (place.Version == LogVersionUnknown) {
    kind.Kind = KindOtherVersion;
    return;
  }
  // These tests come before the rules because the rules compare Text as a C string: past here it
  // holds the whole line, with no zero byte inside.
  if (!line.Ended) return SetFault(kind, FaultCut);
  if (line.Control) return SetFault(kind, FaultNotText);
  if (line.Length > LogLineMax) return SetFault(kind, FaultTooLong);
  for (unsigned i = 0; i < LogLineRuleCount; ++i) {
    const LogLineRule &rule = LogLineRules[i];
    // The first rule that fits decides, so the table's order matters. Rules newer than the run's
    // version are passed over.
    if (place.Version < rule.Since || !Matches(rule, place.Version, line.Text)) continue;
    if ((place.Seen & rule.NotAfter) == 0) {
      kind.Kind = rule.Kind;
    } else {
      kind.Kind = rule.Misplaced;
      kind.Fault = rule.MisplacedFault;
    }
    return;
  }
  SetFault(kind, FaultComment);
}
