#include "battlog/logger/logfile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "battlog/format/lognames.h"

namespace {

// The highest number in the working folder: numbers are never used again, so logs copied from the
// card into one folder keep apart from the ones already there. A log whose long name a power cut
// lost took a number too, most likely the next ones: each counts one more.
int HighestNumber() {
  DIR *dir = opendir(".");
  if (dir == NULL) return 0;
  unsigned long highest = 0, lost = 0;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir)) {
    unsigned long number = LogNumberOf(entry->d_name);
    if (number > highest) highest = number;
    if (IsLostLogName(entry->d_name)) ++lost;
  }
  closedir(dir);
  return static_cast<int>(highest + lost > LogNumberMax ? LogNumberMax : highest + lost);
}

// A file's fsync writes its own directory entry but not always its long name: on vfat the name's
// entries may sit in the sector before, which only the folder's sync writes. Best effort: a system
// that cannot sync a folder still has the log.
void SyncFolderOf(const char *path) {
  const char *slash = strrchr(path, '/');
  char folder[4096] = ".";
  if (slash != NULL) {
    size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length >= sizeof folder) return;
    memcpy(folder, path, length);
    folder[length] = '\0';
  }
  int fd = open(folder, O_RDONLY);
  if (fd < 0) return;
  while (fsync(fd) != 0 && errno == EINTR) {
  }
  close(fd);
}

}  // namespace

int CreateLog(const char *path) {
  int fd;
  do {
    fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fd;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  SyncFolderOf(path);
  return fd;
}

int CreateNumberedLog(char *name, size_t size) {
  // O_EXCL decides, not a look beforehand: two loggers started together never share a file.
  for (int number = HighestNumber() + 1; static_cast<unsigned long>(number) <= LogNumberMax; ++number) {
    snprintf(name, size, "battlog-%03d.csv", number);
    int fd = CreateLog(name);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int AppendLine(int fd, const char *text, size_t length) {
  struct stat before;
  bool knowSize = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  size_t done = 0;
  int error = 0;
  while (done < length) {
    ssize_t n = write(fd, text + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  if (error == 0) {
    // EINVAL: a descriptor that cannot be synced (a pipe, /dev/null) has nothing to keep.
    while (fsync(fd) != 0) {
      if (errno == EINTR) continue;
      if (errno != EINVAL && errno != EROFS) error = errno;
      break;
    }
  }
  if (error != 0 && done > 0 && knowSize) {
    int ignored = ftruncate(fd, before.st_size);  // best effort: the report copes with a cut line
    (void)ignored;
  }
  return error;
}
