// The process: start-up from the stack Linux leaves, exit, memory, its id and signals to others.
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

extern "C" {

extern char **environ;
void __libc_init_array();
void __libc_fini_array();

// The address C++ keeps to run a static object's destructor: one program, one handle.
void *__dso_handle = &__dso_handle;

// __libc_init_array and __libc_fini_array call these; the init arrays do the work here.
void _init() {}
void _fini() {}

// What runs before main (start.S calls main after it): the environment, constructors, destructors.
void ConsoleStart(long *stack) {
  int argc = static_cast<int>(stack[0]);
  char **argv = reinterpret_cast<char **>(stack + 1);
  environ = argv + argc + 1;
  __libc_init_array();
  atexit(__libc_fini_array);
}

// Linux 2.4 has no exit_group: one thread, so exit ends the process.
void _exit(int status) {
  for (;;) LinuxExit(status);
}

void *_sbrk(ptrdiff_t increment) {
  static char *end = NULL;
  if (end == NULL) end = reinterpret_cast<char *>(LinuxBrk(NULL));
  if (increment == 0) return end;
  char *wanted = end + increment;
  // brk answers with the break it kept: the old one when there is no memory to give.
  char *got = reinterpret_cast<char *>(LinuxBrk(wanted));
  if (got != wanted) {
    errno = ENOMEM;
    return reinterpret_cast<void *>(-1);
  }
  char *before = end;
  end = got;
  return before;
}

int _getpid() { return static_cast<int>(LinuxGetpid()); }

int _kill(int pid, int signal) {
  int kernel = SignalToKernel(signal);
  if (kernel == 0 && signal != 0) {
    errno = EINVAL;
    return -1;
  }
  return static_cast<int>(CallResult(LinuxKill(pid, kernel)));
}

// fork itself, not newlib's _fork hook: newlib's sits beside execve's and wait's, which would have
// to be defined too.
pid_t fork() { return static_cast<pid_t>(CallResult(LinuxFork())); }

pid_t setsid() { return static_cast<pid_t>(CallResult(LinuxSetsid())); }

// The status word is laid out as newlib's macros read it (the exit code in the second byte, a
// signal in the low seven bits); only the signal's number differs.
pid_t waitpid(pid_t pid, int *status, int options) {
  uint32_t kernel = 0;
  if (options & WNOHANG) kernel |= KernelWaitNoHang;
  if (options & WUNTRACED) kernel |= KernelWaitUntraced;
  if (options & ~(WNOHANG | WUNTRACED)) {
    errno = EINVAL;
    return -1;
  }
  int word = 0;
  long result = CallResult(LinuxWait4(pid, &word, kernel, NULL));
  if (result > 0 && status != NULL) {
    int low = word & 0x7f;
    if (low != 0 && low != 0x7f)
      word = (word & ~0x7f) | SignalFromKernel(low);
    else if (low == 0x7f)
      word = (word & ~0xff00) | (SignalFromKernel((word >> 8) & 0xff) << 8);
    *status = word;
  }
  return static_cast<pid_t>(result);
}

// libstdc++'s random_device asks for it; Linux 2.4 has no getrandom, /dev/urandom serves.
int getentropy(void *buffer, size_t length) {
  if (length > 256) {
    errno = EIO;
    return -1;
  }
  long fd = LinuxOpen("/dev/urandom", KernelReadOnly, 0);
  if (fd < 0) return static_cast<int>(CallResult(fd));
  size_t done = 0;
  while (done < length) {
    long n = LinuxRead(fd, static_cast<char *>(buffer) + done, length - done);
    if (n <= 0) {
      LinuxClose(fd);
      errno = EIO;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  LinuxClose(fd);
  return 0;
}

}  // extern "C"
