#include "battlog/estimate/learn.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#include "battery/level.h"
#include "battlog/format/columns.h"
#include "battlog/format/lognames.h"
#include "battlog/format/logread.h"
#include "state/modes.h"

namespace {

// Readings a run keeps at most while it is read: past this, each two neighbours become their mean
// and each point after stands for twice as many readings, so that a week-long log costs what a
// day-long one does.
const size_t KeptReadingsMax = 2048;
// The first readings always kept whole: how the run began.
const size_t KeptHead = 8;
// F200 readings of one level in a row kept: the level logic looks at most this far back.
const int32_t KeptStretch = 16;

// The readings of the run being read, up to its empty point, and the complete runs found so far.
struct RunBeingLearned {
  uint8_t Mode;
  uint16_t EmptyReading;
  std::string Name;
  unsigned long Index;  // the run the readings belong to
  std::vector<int64_t> Ms;
  std::vector<uint16_t> Values;
  int64_t FirstWall;
  bool ReachedEmpty;
  unsigned long Seen;    // readings of the run taken, kept or not
  unsigned long Stride;  // readings each kept point stands for once the run is long
  int64_t SumMs;         // the readings not yet kept: their sums and count
  uint32_t SumValues;
  unsigned long Pending;
  int32_t LastLevel;  // F200: the level of the last reading, and how many in a row had it
  int32_t Stretch;
  unsigned long OfMode;        // runs of the mode
  unsigned long EmptyTooSoon;  // runs that reached the empty point with too few readings
  std::vector<LearnCandidate> *Found;
  bool (*Stopped)();    // NULL, or true once learning is to end at once
  bool StopNow;         // the reader's stop
  bool EndAtOtherMode;  // a run of another mode ends the reading of the file
  bool OtherModeEnded;
};

void StartRun(RunBeingLearned &r, unsigned long index, int64_t wall) {
  r.Index = index;
  r.Ms.clear();
  r.Values.clear();
  r.FirstWall = wall;
  r.ReachedEmpty = false;
  r.Seen = 0;
  r.Stride = 1;
  r.SumMs = 0;
  r.SumValues = 0;
  r.Pending = 0;
  r.LastLevel = -1;
  r.Stretch = 0;
}

void Thin(RunBeingLearned &r) {
  size_t to = KeptHead;
  for (size_t from = KeptHead; from + 1 < r.Ms.size(); from += 2, ++to) {
    r.Ms[to] = (r.Ms[from] + r.Ms[from + 1]) / 2;
    r.Values[to] = static_cast<uint16_t>((r.Values[from] + r.Values[from + 1] + 1) / 2);
  }
  r.Ms.resize(to);
  r.Values.resize(to);
  r.Stride *= 2;
}

void Push(RunBeingLearned &r, int64_t ms, uint16_t value) {
  r.Ms.push_back(ms);
  r.Values.push_back(value);
  if (r.Ms.size() >= KeptReadingsMax) Thin(r);
}

// Keeps what learning needs of a reading: the run up to its empty point, thinned as it grows.
void Keep(RunBeingLearned &r, int64_t ms, uint16_t value) {
  if (value == 0 || r.ReachedEmpty) return;
  r.ReachedEmpty = value <= r.EmptyReading;
  ++r.Seen;
  if (r.Mode == ModeF200) {
    int32_t level = LevelOf(value);
    r.Stretch = level == r.LastLevel ? r.Stretch + 1 : 1;
    r.LastLevel = level;
    if (r.Stretch > KeptStretch + 1 && !r.ReachedEmpty) {
      r.Ms.back() = ms;  // the stretch's last reading stands in for those between
      r.Values.back() = value;
      return;
    }
    Push(r, ms, value);
    return;
  }
  if (r.Seen <= KeptHead || r.ReachedEmpty) {
    if (r.Pending > 0)
      Push(r, r.SumMs / static_cast<int64_t>(r.Pending),
           static_cast<uint16_t>((r.SumValues + r.Pending / 2) / r.Pending));
    r.SumMs = 0;
    r.SumValues = 0;
    r.Pending = 0;
    Push(r, ms, value);
    return;
  }
  r.SumMs += ms;
  r.SumValues += value;
  if (++r.Pending < r.Stride) return;
  Push(r, r.SumMs / static_cast<int64_t>(r.Pending),
       static_cast<uint16_t>((r.SumValues + r.Pending / 2) / r.Pending));
  r.SumMs = 0;
  r.SumValues = 0;
  r.Pending = 0;
}

// A run of another mode cannot teach: its rows are passed over unread.
bool LearnHeader(const LoggedRun &run, void *context) {
  RunBeingLearned &r = *static_cast<RunBeingLearned *>(context);
  if (r.Stopped != NULL && r.Stopped()) {
    r.StopNow = true;
    return false;
  }
  if (run.Mode.empty() || run.Mode == LogModeNames[r.Mode]) return true;
  if (r.EndAtOtherMode) r.StopNow = r.OtherModeEnded = true;
  return false;
}

void Collect(const LoggedRun &run, const LogRow &row, void *context) {
  RunBeingLearned &r = *static_cast<RunBeingLearned *>(context);
  if (r.Stopped != NULL && r.Stopped()) {
    r.StopNow = true;
    return;
  }
  if (r.Index != run.Index) StartRun(r, run.Index, row.WallSeconds);
  Keep(r, row.Ms, row.Reading);
}

void LearnRunEnd(const LoggedRun &run, void *context) {
  RunBeingLearned &r = *static_cast<RunBeingLearned *>(context);
  bool rows = r.Index == run.Index && !r.Ms.empty();
  if (run.Mode == LogModeNames[r.Mode]) {
    ++r.OfMode;
    LearnCandidate c;
    c.Number = 0;
    c.Own = false;
    c.Index = run.Index;
    c.Started = run.HaveSettings ? static_cast<int64_t>(run.Settings.Started) : r.FirstWall;
    if (rows && LearnRun(r.Name, r.Mode, r.EmptyReading, &r.Ms[0], &r.Values[0], r.Ms.size(), c.Run))
      r.Found->push_back(c);
    else if (rows && r.ReachedEmpty)
      ++r.EmptyTooSoon;
  }
  StartRun(r, 0, 0);
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Newest first: numbered logs by number, then those without a number by their start; the runs of
// one file by their place in it.
bool Newer(const LearnCandidate &a, const LearnCandidate &b) {
  if (a.Number != b.Number) return a.Number > b.Number;
  if (a.Number == 0 && a.Started != b.Started) return a.Started > b.Started;
  if (a.Index != b.Index) return a.Index > b.Index;
  return a.Run.Name < b.Run.Name;
}

bool SameRun(const LearnCandidate &a, const LearnCandidate &b) {
  return a.Started == b.Started && a.Run.DurationMs == b.Run.DurationMs;
}

}  // namespace

std::string FolderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool LearnFromLog(const std::string &path, uint8_t mode, uint16_t emptyReading,
                  std::vector<LearnCandidate> &found, std::string &why) {
  return LearnFromLogUnless(path, mode, emptyReading, NULL, false, found, why);
}

bool LearnFromLogUnless(const std::string &path, uint8_t mode, uint16_t emptyReading, bool (*stopped)(),
                        bool endAtOtherMode, std::vector<LearnCandidate> &found, std::string &why) {
  size_t before = found.size();
  RunBeingLearned readings;
  readings.Mode = mode;
  readings.EmptyReading = emptyReading;
  readings.Name = BaseName(path);
  readings.OfMode = 0;
  readings.EmptyTooSoon = 0;
  readings.Found = &found;
  readings.Stopped = stopped;
  readings.StopNow = false;
  readings.EndAtOtherMode = endAtOtherMode;
  readings.OtherModeEnded = false;
  StartRun(readings, 0, 0);
  LogReader reader = {Collect, LearnRunEnd, &readings, LearnHeader, &readings.StopNow};
  LogFile file;
  ReadLog(path.c_str(), file, reader);
  if (file.Stopped && !readings.OtherModeEnded) {
    found.resize(before);
    why = "learning was stopped";
    return false;
  }
  if (file.Problem != LogReadable && file.Problem != LogReadFailed) {
    why = LogProblemText(file);
    return false;
  }
  if (file.Runs > 1) {
    for (size_t i = before; i < found.size(); ++i) {
      char index[32];
      snprintf(index, sizeof index, " run %lu", found[i].Index);
      found[i].Run.Name += index;
    }
  }
  if (found.size() > before) return true;
  char least[96];
  snprintf(least, sizeof least, "fewer than the %lu readings learning needs",
           static_cast<unsigned long>(MinLearnReadings + 1));
  if (file.Problem == LogReadFailed)
    why = LogProblemText(file);
  else if (readings.OfMode == 0)
    why = file.Runs > 1 ? "runs of another mode" : "a run of another mode";
  else if (readings.EmptyTooSoon > 0)
    why = std::string(file.Runs > 1 ? "no run reached the empty point after "
                                    : "the run reached the empty point after ") +
          least;
  else
    why = file.Runs > 1 ? "no run reached the empty point" : "the run never reached the empty point";
  return false;
}

namespace {

// A log of the folder, in the order learning reads them: the log itself first (a replay learns from
// its earlier runs), then the numbered ones newest first, then the others by name.
struct FolderEntry {
  bool Own;
  unsigned long Number;
  std::string Name;
};

bool ReadBefore(const FolderEntry &a, const FolderEntry &b) {
  if (a.Own != b.Own) return a.Own;
  if (a.Number != b.Number) return a.Number > b.Number;
  return a.Name < b.Name;
}

// Keeps the first LearnFilesMax entries in reading order; those dropped are counted.
void TrimEntries(std::vector<FolderEntry> &entries, unsigned long &dropped) {
  std::sort(entries.begin(), entries.end(), ReadBefore);
  if (entries.size() <= LearnFilesMax) return;
  dropped += entries.size() - LearnFilesMax;
  entries.resize(LearnFilesMax);
}

}  // namespace

void FindFolderRuns(const std::string &folder, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                    std::vector<LearnCandidate> &found, std::string &note) {
  found.clear();
  note.clear();
  struct stat own;
  bool haveOwn = !limit.Log.empty() && stat(limit.Log.c_str(), &own) == 0;
  unsigned long ownNumber = limit.Log.empty() ? 0 : LogNumberOf(BaseName(limit.Log).c_str());
  // The newest runs come from the newest logs: once enough are found, older logs cannot change
  // the choice, unless only the clock can place them (a replay of a log without a number).
  bool enoughStops = ownNumber > 0 || limit.Started == AnyStart;
  DIR *dir = opendir(folder.c_str());
  if (dir == NULL) return;
  std::vector<FolderEntry> entries;
  unsigned long notRead = 0;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir)) {
    if (!IsCsvName(entry->d_name)) continue;
    FolderEntry e;
    e.Own = false;
    e.Number = LogNumberOf(entry->d_name);
    e.Name = entry->d_name;
    if (haveOwn) {
      struct stat st;
      e.Own = stat((folder + "/" + e.Name).c_str(), &st) == 0 && SameFile(st, own);
      if (e.Own) e.Number = ownNumber;
    }
    if (!e.Own && ownNumber > 0 && e.Number >= ownNumber) continue;  // made after the log
    entries.push_back(e);
    if (entries.size() >= 2 * LearnFilesMax) TrimEntries(entries, notRead);
  }
  closedir(dir);
  TrimEntries(entries, notRead);

  unsigned long bytes = 0, older = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (limit.Stopped != NULL && limit.Stopped()) break;
    if (enoughStops && older >= LearnCandidatesMax) break;
    std::string path = folder + "/" + entries[i].Name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    // The log being replayed is read anyway, and was empty when the logger learned: it costs
    // learning nothing, so that a replay learns what the live run learned.
    bool charged = S_ISREG(st.st_mode) && !entries[i].Own;
    if (charged && static_cast<unsigned long>(st.st_size) > LearnBytesMax - bytes) {
      ++notRead;  // more than is left to read
      continue;
    }
    if (charged) bytes += static_cast<unsigned long>(st.st_size);
    std::vector<LearnCandidate> inFile;
    std::string why;
    // The runs of a log of another mode are not looked for past its first such run, but those of
    // the log itself are (a replay learns from the earlier runs of its file).
    LearnFromLogUnless(path, mode, emptyReading, limit.Stopped, !entries[i].Own, inFile, why);
    for (size_t k = 0; k < inFile.size(); ++k) {
      inFile[k].Number = entries[i].Number;
      inFile[k].Own = entries[i].Own;
      found.push_back(inFile[k]);
      if (!entries[i].Own && entries[i].Number > 0) ++older;
    }
  }
  std::sort(found.begin(), found.end(), Newer);
  if (notRead > 0 && !(enoughStops && older >= LearnCandidatesMax)) {
    char text[160];
    snprintf(text, sizeof text, "; %lu logs not read, past the %lu logs and %lu KiB learning reads", notRead,
             static_cast<unsigned long>(LearnFilesMax), LearnBytesMax >> 10);
    note = text;
  }
}

void ChooseFolderRuns(const std::vector<LearnCandidate> &found, const LearnLimit &limit,
                      std::vector<LearnedRun> &runs) {
  runs.clear();
  bool numbered = !limit.Log.empty() && LogNumberOf(BaseName(limit.Log).c_str()) > 0;
  std::vector<size_t> taken;
  for (size_t i = 0; i < found.size() && runs.size() < LearnCandidatesMax; ++i) {
    const LearnCandidate &c = found[i];
    bool before;
    if (c.Own)
      before = c.Index < limit.RunIndex;
    else if (numbered && c.Number > 0)
      before = true;  // FindFolderRuns left out the logs numbered after it
    else
      before = limit.Started == AnyStart || c.Started < limit.Started;
    bool again = false;
    for (size_t k = 0; k < taken.size() && !again; ++k) again = SameRun(c, found[taken[k]]);
    if (!before || again) continue;
    taken.push_back(i);
    runs.push_back(c.Run);
  }
}

void LearnFromFolder(const std::string &folder, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                     std::vector<LearnedRun> &runs) {
  std::vector<LearnCandidate> found;
  std::string note;
  FindFolderRuns(folder, mode, emptyReading, limit, found, note);
  ChooseFolderRuns(found, limit, runs);
}
