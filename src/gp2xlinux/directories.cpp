// opendir, readdir and closedir over getdents64, which newlib lacks.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

struct GpDir {
  int Fd;
  size_t Used;
  size_t Next;
  struct dirent Entry;
  // 64-bit aligned: the records' 64-bit fields are read in place.
  uint64_t Buffer[512];
};

extern "C" {

DIR *opendir(const char *path) {
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return NULL;
  DIR *dir = static_cast<DIR *>(malloc(sizeof(DIR)));
  if (dir == NULL) {
    close(fd);
    errno = ENOMEM;
    return NULL;
  }
  dir->Fd = fd;
  dir->Used = 0;
  dir->Next = 0;
  return dir;
}

struct dirent *readdir(DIR *dir) {
  if (dir->Next >= dir->Used) {
    long got = CallResult(LinuxGetdents64(dir->Fd, dir->Buffer, sizeof dir->Buffer));
    if (got <= 0) return NULL;  // the end, or an error with errno set
    dir->Used = static_cast<size_t>(got);
    dir->Next = 0;
  }
  const unsigned char *record = reinterpret_cast<const unsigned char *>(dir->Buffer) + dir->Next;
  uint16_t length;
  memcpy(&length, record + KernelDirentReclenOffset, sizeof length);
  memcpy(&dir->Entry.d_ino, record + KernelDirentInoOffset, sizeof dir->Entry.d_ino);
  dir->Entry.d_type = record[KernelDirentTypeOffset];
  const char *name = reinterpret_cast<const char *>(record + KernelDirentNameOffset);
  size_t room = length > KernelDirentNameOffset ? length - KernelDirentNameOffset : 0;
  size_t n = strnlen(name, room);
  if (n >= sizeof dir->Entry.d_name) n = sizeof dir->Entry.d_name - 1;
  memcpy(dir->Entry.d_name, name, n);
  dir->Entry.d_name[n] = '\0';
  // A record length of 0 would loop forever: the rest of the buffer is dropped instead.
  dir->Next = length == 0 ? dir->Used : dir->Next + length;
  return &dir->Entry;
}

int closedir(DIR *dir) {
  int result = close(dir->Fd);
  free(dir);
  return result;
}

}  // extern "C"
