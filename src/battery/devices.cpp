// Thin forwarding to the system calls, so that nothing else needs <fcntl.h> or <unistd.h>.
#include "battery/devices.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

int OpenDevice(const char *path, int flags) { return open(path, flags); }

int ControlDevice(int fd, unsigned long request, unsigned long arg) { return ioctl(fd, request, arg); }

ssize_t ReadDevice(int fd, void *buf, size_t count) { return read(fd, buf, count); }

int CloseDevice(int fd) { return close(fd); }
