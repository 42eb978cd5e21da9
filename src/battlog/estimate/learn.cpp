#include "battlog/estimate/learn.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

#include "battlog/format/columns.h"
#include "battlog/format/logread.h"

namespace {

struct Readings {
  std::vector<int64_t> Ms;
  std::vector<uint16_t> Values;
  int64_t FirstWall;
};

void Collect(const LogRow &row, void *context) {
  Readings &r = *static_cast<Readings *>(context);
  if (r.Ms.empty()) r.FirstWall = row.WallSeconds;
  r.Ms.push_back(row.Ms);
  r.Values.push_back(row.Reading);
}

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct Candidate {
  int64_t Started;
  LearnedRun Run;
};

bool Newer(const Candidate &a, const Candidate &b) {
  return a.Started != b.Started ? a.Started > b.Started : a.Run.Name < b.Run.Name;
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

bool LearnFromLog(const std::string &path, uint8_t mode, uint16_t emptyReading, LearnedRun &run,
                  int64_t &started, std::string &why) {
  // Only a regular file: a FIFO or a device would hang or never end.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a file that can be read";
    return false;
  }
  Readings readings;
  readings.FirstWall = 0;
  LoggedRun log;
  ReadLog(path.c_str(), log, Collect, &readings);
  if (log.Problem != LogReadable) {
    why = log.Problem == LogCannotOpen || log.Problem == LogReadFailed ? log.Error : "not a battlog log";
    return false;
  }
  if (log.Mode != LogModeNames[mode]) {
    why = "a run of another mode";
    return false;
  }
  started = readings.FirstWall;
  if (log.HaveSettings) started = static_cast<int64_t>(log.Settings.Started);
  if (readings.Ms.empty() || !LearnRun(BaseName(path), mode, emptyReading, &readings.Ms[0],
                                       &readings.Values[0], readings.Ms.size(), run)) {
    why = "the run never reached the empty point";
    return false;
  }
  return true;
}

void LearnFromFolder(const std::string &folder, uint8_t mode, uint16_t emptyReading,
                     const std::string &exclude, int64_t before, std::vector<LearnedRun> &runs) {
  runs.clear();
  struct stat excluded;
  bool haveExcluded = !exclude.empty() && stat(exclude.c_str(), &excluded) == 0;
  DIR *dir = opendir(folder.c_str());
  if (dir == NULL) return;
  std::vector<Candidate> found;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir)) {
    if (!EndsWith(entry->d_name, ".csv")) continue;
    std::string path = folder + "/" + entry->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || (haveExcluded && SameFile(st, excluded))) continue;
    Candidate c;
    std::string why;
    if (LearnFromLog(path, mode, emptyReading, c.Run, c.Started, why) &&
        (before == AnyStart || c.Started < before))
      found.push_back(c);
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), Newer);
  for (size_t i = 0; i < found.size() && i < LearnCandidatesMax; ++i) runs.push_back(found[i].Run);
}
