/*
 * Converts open flags, error numbers, signals and stat records between the kernel's values and
 * newlib's. Flags, errors and signals go through constant tables scanned from the top, and flags
 * and signals use the same table in both directions. CallResult applies the error table to a raw
 * call's result. None of it makes a system call, and errno is the only shared state it changes.
 */
#include "gp2xlinux/translate.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>

namespace {

struct FlagPair {
  int Newlib;
  uint32_t Kernel;
};

const FlagPair OpenFlags[] = {
    {O_CREAT, KernelCreate},   {O_EXCL, KernelExclusive},      {O_NOCTTY, KernelNoTty},
    {O_TRUNC, KernelTruncate}, {O_APPEND, KernelAppend},       {O_NONBLOCK, KernelNonBlock},
    {O_SYNC, KernelSync},      {O_DIRECTORY, KernelDirectory}, {O_NOFOLLOW, KernelNoFollow},
    {O_DIRECT, KernelDirect},
};
const size_t OpenFlagCount = sizeof OpenFlags / sizeof OpenFlags[0];

struct NumberPair {
  int Newlib;
  int Kernel;
};

// Only numbers above ERANGE belong here, because ErrnoFromKernel returns the lower ones before it
// searches.
const NumberPair Errors[] = {
    {EDEADLK, KernelEdeadlk},   {ENAMETOOLONG, KernelEnametoolong}, {ENOLCK, KernelEnolck},
    {ENOSYS, KernelEnosys},     {ENOTEMPTY, KernelEnotempty},       {ELOOP, KernelEloop},
    {ENOMSG, KernelEnomsg},     {ENODATA, KernelEnodata},           {ETIME, KernelEtime},
    {ENOSTR, KernelEnostr},     {EOVERFLOW, KernelEoverflow},       {EILSEQ, KernelEilseq},
    {ENOTSOCK, KernelEnotsock}, {EOPNOTSUPP, KernelEopnotsupp},     {EADDRINUSE, KernelEaddrinuse},
    {ENOBUFS, KernelEnobufs},   {ETIMEDOUT, KernelEtimedout},       {ESTALE, KernelEstale},
    {EDQUOT, KernelEdquot},
};

// newlib numbers its signals above SIGTERM as BSD does; the kernel as System V.
const NumberPair Signals[] = {
    {SIGHUP, KernelSigHup},       {SIGINT, KernelSigInt},   {SIGQUIT, KernelSigQuit},
    {SIGILL, KernelSigIll},       {SIGTRAP, KernelSigTrap}, {SIGABRT, KernelSigAbrt},
    {SIGFPE, KernelSigFpe},       {SIGKILL, KernelSigKill}, {SIGBUS, KernelSigBus},
    {SIGSEGV, KernelSigSegv},     {SIGSYS, KernelSigSys},   {SIGPIPE, KernelSigPipe},
    {SIGALRM, KernelSigAlrm},     {SIGTERM, KernelSigTerm}, {SIGURG, KernelSigUrg},
    {SIGSTOP, KernelSigStop},     {SIGTSTP, KernelSigTstp}, {SIGCONT, KernelSigCont},
    {SIGCHLD, KernelSigChld},     {SIGTTIN, KernelSigTtin}, {SIGTTOU, KernelSigTtou},
    {SIGIO, KernelSigIo},         {SIGXCPU, KernelSigXcpu}, {SIGXFSZ, KernelSigXfsz},
    {SIGVTALRM, KernelSigVtalrm}, {SIGPROF, KernelSigProf}, {SIGWINCH, KernelSigWinch},
    {SIGUSR1, KernelSigUsr1},     {SIGUSR2, KernelSigUsr2}, {SIGPWR, KernelSigPwr},
};
const size_t SignalCount = sizeof Signals / sizeof Signals[0];

// The low word comes first. The cast must precede the shift, since shifting a 32-bit value by 32
// is undefined.
uint64_t Join(const uint32_t (&words)[2]) { return (static_cast<uint64_t>(words[1]) << 32) | words[0]; }

}  // namespace

// Each translated bit is cleared from left, so whatever remains has no kernel counterpart and
// makes the result false. By then kernel already holds the flags that were known.
bool OpenFlagsToKernel(int flags, uint32_t &kernel) {
  kernel = static_cast<uint32_t>(flags & O_ACCMODE);
  int left = flags & ~O_ACCMODE;
  for (size_t i = 0; i < OpenFlagCount; ++i) {
    if ((left & OpenFlags[i].Newlib) == 0) continue;
    kernel |= OpenFlags[i].Kernel;
    left &= ~OpenFlags[i].Newlib;
  }
  // O_BINARY means nothing on Linux; O_CLOEXEC is set after the open (2.4 would ignore it).
  left &= ~(O_BINARY | O_CLOEXEC);
  return left == 0;
}

// The low two bits are the access mode and pass unchanged; kernel flags without a table entry are
// dropped silently.
int OpenFlagsFromKernel(uint32_t kernel) {
  int flags = static_cast<int>(kernel & 3u);
  for (size_t i = 0; i < OpenFlagCount; ++i)
    if ((kernel & OpenFlags[i].Kernel) != 0) flags |= OpenFlags[i].Newlib;
  return flags;
}

// Takes the positive number. Zero, negative and unlisted values become EIO, so a failure never
// leaves errno at 0.
int ErrnoFromKernel(int kernel) {
  if (kernel > 0 && kernel <= ERANGE) return kernel;  // EPERM..ERANGE: the same numbers
  for (size_t i = 0; i < sizeof Errors / sizeof Errors[0]; ++i)
    if (Errors[i].Kernel == kernel) return Errors[i].Newlib;
  return EIO;
}

// 0 stands for both signal 0 and an unknown signal, so a caller that must tell them apart has to
// check its argument.
int SignalToKernel(int signal) {
  if (signal == 0) return 0;
  for (size_t i = 0; i < SignalCount; ++i)
    if (Signals[i].Newlib == signal) return Signals[i].Kernel;
  return 0;
}

int SignalFromKernel(int kernel) {
  for (size_t i = 0; i < SignalCount; ++i)
    if (Signals[i].Kernel == kernel) return Signals[i].Newlib;
  return 0;
}

// The record is filled even when the result is false, but st_size is then cut to 32 bits.
bool StatFromKernel(const KernelStat64 &kernel, struct stat &st) {
  memset(&st, 0, sizeof st);
  uint64_t dev = Join(kernel.Dev);
  uint64_t ino = Join(kernel.Ino);
  // newlib's dev_t is 16 bits and its ino_t 32: folded, so that equal files still compare equal.
  st.st_dev = static_cast<dev_t>(dev ^ (dev >> 16) ^ (dev >> 32));
  // High word 1 and low word 5 give 1 ^ 5 = 4. Different files can fold to the same number.
  st.st_ino = static_cast<ino_t>(ino ^ (ino >> 32));
  st.st_mode = static_cast<mode_t>(kernel.Mode);
  st.st_nlink = static_cast<nlink_t>(kernel.Nlink);
  st.st_uid = static_cast<uid_t>(kernel.Uid);
  st.st_gid = static_cast<gid_t>(kernel.Gid);
  st.st_rdev = static_cast<dev_t>(Join(kernel.Rdev));
  uint64_t size = Join(kernel.Size);
  st.st_size = static_cast<off_t>(size);
  st.st_atim.tv_sec = static_cast<time_t>(kernel.Atime);
  st.st_atim.tv_nsec = static_cast<long>(kernel.AtimeNsec);
  st.st_mtim.tv_sec = static_cast<time_t>(kernel.Mtime);
  st.st_mtim.tv_nsec = static_cast<long>(kernel.MtimeNsec);
  st.st_ctim.tv_sec = static_cast<time_t>(kernel.Ctime);
  st.st_ctim.tv_nsec = static_cast<long>(kernel.CtimeNsec);
  st.st_blksize = static_cast<blksize_t>(kernel.Blksize);
  st.st_blocks = static_cast<blkcnt_t>(Join(kernel.Blocks));
  return size <= 0x7fffffffu;  // off_t is 32 bits here
}

// Linux keeps -4095 to -1 for errors: -2 sets errno to 2 and returns -1. Lower negative values,
// such as high addresses on a 32-bit system, are successes and pass through with errno untouched.
long CallResult(long result) {
  if (result < 0 && result >= -4095) {
    errno = ErrnoFromKernel(static_cast<int>(-result));
    return -1;
  }
  return result;
}
