// Linux 2.4 on ARM as a program of the old ABI sees it: its flag values and its structures, laid
// out with 32-bit words only, as the old ABI aligns a 64-bit field on 4 bytes (this compiler
// would put it on 8). The only place where these numbers live.
#pragma once
#include <stddef.h>
#include <stdint.h>

// open()'s flags as the ARM kernel reads them (octal, as its headers write them).
const uint32_t KernelReadOnly = 0;
const uint32_t KernelWriteOnly = 01;
const uint32_t KernelReadWrite = 02;
const uint32_t KernelCreate = 0100;
const uint32_t KernelExclusive = 0200;
const uint32_t KernelNoTty = 0400;
const uint32_t KernelTruncate = 01000;
const uint32_t KernelAppend = 02000;
const uint32_t KernelNonBlock = 04000;
const uint32_t KernelSync = 010000;
const uint32_t KernelDirectory = 040000;
const uint32_t KernelNoFollow = 0100000;
const uint32_t KernelDirect = 0200000;
const uint32_t KernelLargeFile = 0400000;

// fcntl's commands and its one descriptor flag: the same numbers in newlib.
const int KernelGetDescriptorFlags = 1;
const int KernelSetDescriptorFlags = 2;
const int KernelGetStatusFlags = 3;
const int KernelSetStatusFlags = 4;
const int KernelCloseOnExec = 1;

// Signals as the kernel numbers them.
const int KernelSigHup = 1, KernelSigInt = 2, KernelSigQuit = 3, KernelSigIll = 4, KernelSigTrap = 5,
          KernelSigAbrt = 6, KernelSigBus = 7, KernelSigFpe = 8, KernelSigKill = 9, KernelSigUsr1 = 10,
          KernelSigSegv = 11, KernelSigUsr2 = 12, KernelSigPipe = 13, KernelSigAlrm = 14, KernelSigTerm = 15,
          KernelSigChld = 17, KernelSigCont = 18, KernelSigStop = 19, KernelSigTstp = 20, KernelSigTtin = 21,
          KernelSigTtou = 22, KernelSigUrg = 23, KernelSigXcpu = 24, KernelSigXfsz = 25, KernelSigVtalrm = 26,
          KernelSigProf = 27, KernelSigWinch = 28, KernelSigIo = 29, KernelSigPwr = 30, KernelSigSys = 31;
const uint32_t KernelSaRestorer = 0x04000000;
const uint32_t KernelSaSigInfo = 4;
const uint32_t KernelSaRestart = 0x10000000;
const uint32_t KernelSaNoDefer = 0x40000000;
const uint32_t KernelSaResetHand = 0x80000000u;
const uint32_t KernelSaNoCldStop = 1;
const uint32_t KernelSigIgnore = 1;  // SIG_IGN; SIG_DFL is 0

// wait4's options, and how its status word tells an exit from a signal.
const uint32_t KernelWaitNoHang = 1, KernelWaitUntraced = 2;

// The terminal request isatty() asks: it fails with ENOTTY on anything else.
const uint32_t KernelTcgets = 0x5401;

// stat64, fstat64: 96 bytes. A 64-bit value is two words, low word first (little-endian).
struct KernelStat64 {
  uint32_t Dev[2];
  uint32_t Pad0;
  uint32_t ShortIno;
  uint32_t Mode;
  uint32_t Nlink;
  uint32_t Uid;
  uint32_t Gid;
  uint32_t Rdev[2];
  uint32_t Pad3;
  uint32_t Size[2];  // at 44: 48 under the new ABI
  uint32_t Blksize;
  uint32_t Blocks[2];
  uint32_t Atime, AtimeNsec, Mtime, MtimeNsec, Ctime, CtimeNsec;
  uint32_t Ino[2];
};

// One record of getdents64: the name follows at offset 19 and ends with NUL.
const size_t KernelDirentInoOffset = 0;
const size_t KernelDirentReclenOffset = 16;
const size_t KernelDirentTypeOffset = 18;
const size_t KernelDirentNameOffset = 19;

// rt_sigaction's record on ARM: the mask last, 64 bits.
struct KernelSigaction {
  uint32_t Handler;
  uint32_t Flags;
  uint32_t Restorer;
  uint32_t Mask[2];
};
const uint32_t KernelSigsetSize = 8;

struct KernelTimeval {
  int32_t Seconds;
  int32_t Microseconds;
};

struct KernelTimespec {
  int32_t Seconds;
  int32_t Nanoseconds;
};

struct KernelTms {
  int32_t User, System, ChildUser, ChildSystem;
};

// Errors above ERANGE (34) are numbered differently by newlib.
const int KernelEdeadlk = 35, KernelEnametoolong = 36, KernelEnolck = 37, KernelEnosys = 38,
          KernelEnotempty = 39, KernelEloop = 40, KernelEnomsg = 42, KernelEnodata = 61, KernelEtime = 62,
          KernelEnostr = 60, KernelEoverflow = 75, KernelEilseq = 84, KernelEnotsock = 88,
          KernelEopnotsupp = 95, KernelEaddrinuse = 98, KernelEnobufs = 105, KernelEtimedout = 110,
          KernelEstale = 116, KernelEdquot = 122;
