// The raw system calls (calls.S): each returns the kernel's result, -errno on failure. Only the
// system layer calls them; the program uses the C library's names, which the layer defines.
#pragma once
#include <stddef.h>
#include <stdint.h>

extern "C" {
// Declares the assembly entry points with C linkage, so their names match the symbols unmangled.
// Pointers to records are mostly void: the caller must pass the kernel's layout, such as
// KernelStat64, and not newlib's. Callers usually hand the result to CallResult, as nothing here
// sets errno.
long LinuxExit(long status);
long LinuxRead(long fd, void *buffer, size_t count);
long LinuxWrite(long fd, const void *buffer, size_t count);
long LinuxOpen(const char *path, uint32_t flags, uint32_t mode);
long LinuxClose(long fd);
long LinuxUnlink(const char *path);
long LinuxChdir(const char *path);
long LinuxMknod(const char *path, uint32_t mode, uint32_t device);
long LinuxAlarm(uint32_t seconds);
long LinuxLseek(long fd, long offset, long whence);
long LinuxGetpid();
long LinuxKill(long pid, long signal);
long LinuxMkdir(const char *path, uint32_t mode);
long LinuxRmdir(const char *path);
long LinuxDup(long fd);
long LinuxDup2(long fd, long to);
long LinuxPipe(int *fds);
// The result is a tick count, which _times does not test for an error.
long LinuxTimes(void *tms);
// Answers with the break now in force, so _sbrk detects a refusal by comparing it with the address
// asked for.
long LinuxBrk(void *end);
long LinuxIoctl(long fd, uint32_t request, uintptr_t argument);
long LinuxFcntl(long fd, long command, uintptr_t argument);
long LinuxGettimeofday(void *tv, void *tz);
long LinuxSymlink(const char *target, const char *path);
long LinuxReadlink(const char *path, char *buffer, size_t size);
long LinuxFtruncate(long fd, long length);
long LinuxFsync(long fd);
long LinuxNewselect(long n, void *readable, void *writable, void *failed, void *timeout);
long LinuxNanosleep(const void *request, void *remaining);
long LinuxRtSigaction(long signal, const void *action, void *before, size_t maskSize);
long LinuxGetcwd(char *buffer, size_t size);
long LinuxStat64(const char *path, void *stat);
long LinuxFstat64(long fd, void *stat);
// Returns the bytes of records stored, 0 at the end of the directory.
long LinuxGetdents64(long fd, void *buffer, size_t size);
long LinuxRename(const char *from, const char *to);
long LinuxFork();
long LinuxSetsid();
long LinuxWait4(long pid, int *status, long options, void *usage);
// The offset counts 4096-byte pages: byte 8192 is passed as 2.
long LinuxMmap2(void *start, size_t length, long protection, long flags, long fd, long pageOffset);
long LinuxMunmap(void *start, size_t length);
long LinuxSetitimer(long which, const void *value, void *before);
long LinuxGeteuid();
// Not called directly: sigaction gives its address to the kernel as the restorer, where a handler
// returns to.
void ConsoleSigreturn();
void ConsoleRtSigreturn();
}
