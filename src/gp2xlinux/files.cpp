// Files and descriptors: newlib's hooks (_open, _read...) and the POSIX calls newlib lacks.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

extern "C" {

// Calls go from newlib's numbers and records to the kernel's and back: arguments are translated
// where the two differ, a raw Linux call is made, and CallResult turns its answer into the C
// convention of -1 with errno set. Open flags pass through OpenFlagsToKernel and
// OpenFlagsFromKernel, stat records through StatFromKernel. A translation that fails is reported
// here as EINVAL or EOVERFLOW, since the kernel never saw a problem. No state is kept between
// calls; descriptors are the kernel's own.
int _open(const char *path, int flags, ...) {
  unsigned mode = 0;
  // Callers pass a third argument only with O_CREAT, so it must not be read otherwise; the mode
  // then stays 0.
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, unsigned);
    va_end(args);
  }
  uint32_t kernelFlags;
  // Flags are checked before the call, so a refused combination neither opens nor creates
  // anything.
  if (!OpenFlagsToKernel(flags, kernelFlags)) {
    errno = EINVAL;
    return -1;
  }
  long fd = CallResult(LinuxOpen(path, kernelFlags, mode));
  // Linux 2.4 knows no O_CLOEXEC and would ignore it: set the descriptor's flag afterwards.
  if (fd >= 0 && (flags & O_CLOEXEC) != 0)
    LinuxFcntl(fd, KernelSetDescriptorFlags, static_cast<uintptr_t>(KernelCloseOnExec));
  return static_cast<int>(fd);
}

int _close(int fd) { return static_cast<int>(CallResult(LinuxClose(fd))); }

int _read(int fd, void *buffer, size_t count) {
  return static_cast<int>(CallResult(LinuxRead(fd, buffer, count)));
}

int _write(int fd, const void *buffer, size_t count) {
  return static_cast<int>(CallResult(LinuxWrite(fd, buffer, count)));
}

off_t _lseek(int fd, off_t offset, int whence) {
  return static_cast<off_t>(CallResult(LinuxLseek(fd, static_cast<long>(offset), whence)));
}

int _fstat(int fd, struct stat *st) {
  KernelStat64 kernel;
  if (CallResult(LinuxFstat64(fd, &kernel)) < 0) return -1;
  // The kernel call can succeed and the translation still fail, in which case the caller gets
  // EOVERFLOW.
  if (StatFromKernel(kernel, *st)) return 0;
  errno = EOVERFLOW;
  return -1;
}

int _stat(const char *path, struct stat *st) {
  KernelStat64 kernel;
  if (CallResult(LinuxStat64(path, &kernel)) < 0) return -1;
  if (StatFromKernel(kernel, *st)) return 0;
  errno = EOVERFLOW;
  return -1;
}

int _isatty(int fd) {
  uint32_t termios[16];  // the kernel's struct termios fits
  long result = LinuxIoctl(fd, KernelTcgets, reinterpret_cast<uintptr_t>(termios));
  if (result == 0) return 1;
  // Called only to set errno from the kernel's error, as isatty answers 0 and not -1.
  CallResult(result);
  return 0;
}

int _unlink(const char *path) { return static_cast<int>(CallResult(LinuxUnlink(path))); }

int _link(const char *, const char *) {
  errno = ENOSYS;
  return -1;
}

int fsync(int fd) { return static_cast<int>(CallResult(LinuxFsync(fd))); }

int ftruncate(int fd, off_t length) {
  return static_cast<int>(CallResult(LinuxFtruncate(fd, static_cast<long>(length))));
}

// mkdtemp reaches it as _mkdir.
int _mkdir(const char *path, mode_t mode) { return static_cast<int>(CallResult(LinuxMkdir(path, mode))); }

int mkdir(const char *path, mode_t mode) { return _mkdir(path, mode); }

int mkfifo(const char *path, mode_t mode) {
  // The mask drops any file type bits the caller left in mode, so only S_IFIFO sets the type:
  // 0100644 becomes 0644 before S_IFIFO is added.
  return static_cast<int>(CallResult(LinuxMknod(path, S_IFIFO | (mode & 07777), 0)));
}

int rmdir(const char *path) { return static_cast<int>(CallResult(LinuxRmdir(path))); }

int chdir(const char *path) { return static_cast<int>(CallResult(LinuxChdir(path))); }

char *getcwd(char *buffer, size_t size) {
  if (CallResult(LinuxGetcwd(buffer, size)) < 0) return NULL;
  // Linux answers with a length, while POSIX wants the buffer's address.
  return buffer;
}

// newlib's own rename links and unlinks, and the layer has no link: Linux's rename, which also
// replaces an existing file in one step.
int rename(const char *from, const char *to) { return static_cast<int>(CallResult(LinuxRename(from, to))); }

int symlink(const char *target, const char *path) {
  return static_cast<int>(CallResult(LinuxSymlink(target, path)));
}

ssize_t readlink(const char *path, char *buffer, size_t size) {
  // The result is the count of bytes stored; no NUL is added after them.
  return static_cast<ssize_t>(CallResult(LinuxReadlink(path, buffer, size)));
}

int dup(int fd) { return static_cast<int>(CallResult(LinuxDup(fd))); }

int dup2(int fd, int to) { return static_cast<int>(CallResult(LinuxDup2(fd, to))); }

int pipe(int fds[2]) { return static_cast<int>(CallResult(LinuxPipe(fds))); }

int fcntl(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  int argument = va_arg(args, int);
  va_end(args);
  switch (command) {
    case F_GETFD:
    case F_SETFD:
      return static_cast<int>(CallResult(LinuxFcntl(fd, command, static_cast<uintptr_t>(argument))));
    case F_GETFL: {
      long flags = CallResult(LinuxFcntl(fd, KernelGetStatusFlags, 0));
      // A failure is kept as -1, or its bits would be translated as if they were flags.
      return flags < 0 ? -1 : OpenFlagsFromKernel(static_cast<uint32_t>(flags));
    }
    case F_SETFL: {
      uint32_t kernelFlags;
      // F_SETFL cannot change the access mode, so it is removed first. A caller can thus add a
      // flag to what F_GETFL gave and pass it all back: O_RDWR | O_NONBLOCK goes on as O_NONBLOCK
      // alone.
      if (!OpenFlagsToKernel(argument & ~O_ACCMODE, kernelFlags)) {
        errno = EINVAL;
        return -1;
      }
      return static_cast<int>(CallResult(LinuxFcntl(fd, KernelSetStatusFlags, kernelFlags)));
    }
    default: errno = EINVAL; return -1;
  }
}

// Device requests pass through: their numbers and records are the driver's, not newlib's.
int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  // One word holds either an integer or a pointer on 32-bit ARM, so both kinds of request are read
  // alike.
  uintptr_t argument = va_arg(args, uintptr_t);
  va_end(args);
  return static_cast<int>(CallResult(LinuxIoctl(fd, static_cast<uint32_t>(request), argument)));
}

}  // extern "C"
