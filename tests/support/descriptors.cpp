/*
 * Reads open descriptors and resident memory from Linux's /proc. Failure gives -1 or an empty
 * string.
 */
#include "support/descriptors.h"

#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

int OpenDescriptors(pid_t pid) {
  const std::string dir = pid == 0 ? "/proc/self/fd" : "/proc/" + std::to_string(pid) + "/fd";
  DIR *d = opendir(dir.c_str());
  if (!d) return -1;
  int n = 0;
  while (dirent *entry = readdir(d))
    if (entry->d_name[0] != '.') ++n;
  closedir(d);
  return pid == 0 ? n - 1 : n;  // the listing's own descriptor is not one of ours
}

std::string DescriptorTarget(pid_t pid, int fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  // readlink writes no terminating zero, so the string is built from the length it returns.
  char target[PATH_MAX];
  ssize_t n = readlink(link.c_str(), target, sizeof target);
  return n < 0 ? std::string() : std::string(target, static_cast<size_t>(n));
}

long ResidentBytes() {
  long size = 0, resident = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
  fclose(f);
  // statm counts pages: 100 pages of 4096 bytes give 409600.
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}
