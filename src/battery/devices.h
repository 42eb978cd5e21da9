// The device layer: the only code that touches the battery device files.
// Sampling and the probe call these; unit tests link a scripted fake in their place.
#pragma once
#include <sys/types.h>

#include <stddef.h>

#include "state/config.h"  // the device paths

// A descriptor, or -1 when the file cannot be opened for any reason.
int OpenDevice(const char *path, int flags);
// The control request's result; -1 on failure.
int ControlDevice(int fd, unsigned long request, unsigned long arg);
// Bytes delivered, 0 at end of file, -1 on error.
ssize_t ReadDevice(int fd, void *buf, size_t count);
int CloseDevice(int fd);
