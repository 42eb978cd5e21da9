// Between newlib's numbers and the kernel's: open flags, errors, signals and the stat record.
#pragma once
#include <stdint.h>
#include <sys/stat.h>

#include "gp2xlinux/kernel.h"

// newlib's O_* flags as the kernel's; false for a flag the kernel cannot be given.
bool OpenFlagsToKernel(int flags, uint32_t &kernel);
// The kernel's status flags (fcntl F_GETFL) as newlib's O_* flags; unknown bits are dropped.
int OpenFlagsFromKernel(uint32_t kernel);
// newlib's errno value for the kernel's; EIO for one newlib has no name for.
int ErrnoFromKernel(int kernel);
// The kernel's number for newlib's signal, and back; 0 when there is none.
int SignalToKernel(int signal);
int SignalFromKernel(int kernel);
// The kernel's stat64 as newlib's struct stat; false for a size off_t cannot hold (EOVERFLOW).
bool StatFromKernel(const KernelStat64 &kernel, struct stat &st);
// A call's result for the C library: -1 with errno set for -4095..-1, the value itself otherwise.
long CallResult(long result);
