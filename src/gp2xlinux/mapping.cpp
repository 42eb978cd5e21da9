// Mapping a file into memory (SDL's fbcon maps /dev/fb0) with Linux 2.4's mmap2, whose offset
// counts pages. The protection and flag values in <sys/mman.h> are the kernel's own.
#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

namespace {
const long PageSize = 4096;
}

extern "C" {

int getpagesize() { return static_cast<int>(PageSize); }

void *mmap(void *start, size_t length, int protection, int flags, int fd, off_t offset) {
  if (offset < 0 || offset % PageSize != 0) {
    errno = EINVAL;
    return MAP_FAILED;
  }
  long result =
      CallResult(LinuxMmap2(start, length, protection, flags, fd, static_cast<long>(offset / PageSize)));
  return result == -1 ? MAP_FAILED : reinterpret_cast<void *>(result);
}

int munmap(void *start, size_t length) { return static_cast<int>(CallResult(LinuxMunmap(start, length))); }

}  // extern "C"
