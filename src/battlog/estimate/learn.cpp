#include "battlog/estimate/learn.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#include "battlog/format/columns.h"
#include "battlog/format/logread.h"

namespace {

// The readings of the run being read, and the complete runs found so far.
struct Readings {
  uint8_t Mode;
  uint16_t EmptyReading;
  std::string Name;
  unsigned long Index;  // the run the readings belong to
  std::vector<int64_t> Ms;
  std::vector<uint16_t> Values;
  int64_t FirstWall;
  unsigned long OfMode;  // runs of the mode
  std::vector<LearnCandidate> *Found;
  std::vector<unsigned long> FoundIndex;  // each found run's index in the file
};

void Collect(const LoggedRun &run, const LogRow &row, void *context) {
  Readings &r = *static_cast<Readings *>(context);
  if (r.Index != run.Index) {
    r.Index = run.Index;
    r.Ms.clear();
    r.Values.clear();
    r.FirstWall = row.WallSeconds;
  }
  r.Ms.push_back(row.Ms);
  r.Values.push_back(row.Reading);
}

void LearnRunEnd(const LoggedRun &run, void *context) {
  Readings &r = *static_cast<Readings *>(context);
  bool rows = r.Index == run.Index && !r.Ms.empty();
  if (run.Mode == LogModeNames[r.Mode]) {
    ++r.OfMode;
    LearnCandidate c;
    c.Started = run.HaveSettings ? static_cast<int64_t>(run.Settings.Started) : r.FirstWall;
    if (rows && LearnRun(r.Name, r.Mode, r.EmptyReading, &r.Ms[0], &r.Values[0], r.Ms.size(), c.Run)) {
      r.Found->push_back(c);
      r.FoundIndex.push_back(run.Index);
    }
  }
  r.Ms.clear();
  r.Values.clear();
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Newer(const LearnCandidate &a, const LearnCandidate &b) {
  if (a.Started != b.Started) return a.Started > b.Started;
  if (a.Run.DurationMs != b.Run.DurationMs) return a.Run.DurationMs < b.Run.DurationMs;
  return a.Run.Name < b.Run.Name;
}

bool SameRun(const LearnCandidate &a, const LearnCandidate &b) {
  return a.Started == b.Started && a.Run.DurationMs == b.Run.DurationMs;
}

bool EndsWith(const char *name, const char *end) {
  size_t n = strlen(name), e = strlen(end);
  return n > e && strcmp(name + n - e, end) == 0;
}

}  // namespace

std::string FolderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool LearnFromLog(const std::string &path, uint8_t mode, uint16_t emptyReading,
                  std::vector<LearnCandidate> &found, std::string &why) {
  size_t before = found.size();
  Readings readings;
  readings.Mode = mode;
  readings.EmptyReading = emptyReading;
  readings.Name = BaseName(path);
  readings.Index = 0;
  readings.FirstWall = 0;
  readings.OfMode = 0;
  readings.Found = &found;
  LogReader reader = {Collect, LearnRunEnd, &readings, NULL, NULL};
  LogFile file;
  ReadLog(path.c_str(), file, reader);
  if (file.Problem != LogReadable && file.Problem != LogReadFailed) {
    why = LogProblemText(file);
    return false;
  }
  if (file.Runs > 1) {
    for (size_t i = before; i < found.size(); ++i) {
      char index[32];
      snprintf(index, sizeof index, " run %lu", readings.FoundIndex[i - before]);
      found[i].Run.Name += index;
    }
  }
  if (found.size() > before) return true;
  if (file.Problem == LogReadFailed)
    why = LogProblemText(file);
  else if (readings.OfMode == 0)
    why = file.Runs > 1 ? "runs of another mode" : "a run of another mode";
  else
    why = file.Runs > 1 ? "no run reached the empty point" : "the run never reached the empty point";
  return false;
}

void LearnFromFolder(const std::string &folder, uint8_t mode, uint16_t emptyReading,
                     const std::string &exclude, int64_t before, std::vector<LearnedRun> &runs) {
  runs.clear();
  struct stat excluded;
  bool haveExcluded = !exclude.empty() && stat(exclude.c_str(), &excluded) == 0;
  DIR *dir = opendir(folder.c_str());
  if (dir == NULL) return;
  std::vector<LearnCandidate> found;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir)) {
    if (!EndsWith(entry->d_name, ".csv")) continue;
    std::string path = folder + "/" + entry->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || (haveExcluded && SameFile(st, excluded))) continue;
    std::vector<LearnCandidate> inFile;
    std::string why;
    LearnFromLog(path, mode, emptyReading, inFile, why);
    for (size_t i = 0; i < inFile.size(); ++i)
      if (before == AnyStart || inFile[i].Started < before) found.push_back(inFile[i]);
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), Newer);
  for (size_t i = 0; i < found.size() && runs.size() < LearnCandidatesMax; ++i)
    if (i == 0 || !SameRun(found[i], found[i - 1])) runs.push_back(found[i].Run);
}
