// The console's system layer under qemu-arm: newlib's flags and errors as Linux's, the kernel's
// records in their old-ABI layout, and the calls battlog makes, on real files.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "gp2xlinux/kernel.h"
#include "gp2xlinux/translate.h"
#include "support/harness.h"

namespace {

TEST(ConsoleLayer, OpenFlagsAsTheArmKernelReadsThem) {
  struct Case {
    int flags;
    uint32_t kernel;
  } cases[] = {
      {O_RDONLY, 0},
      {O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 01 | 0100 | 0200 | 02000},
      {O_RDWR | O_TRUNC | O_NOCTTY, 02 | 01000 | 0400},
      {O_RDONLY | O_NONBLOCK | O_DIRECTORY, 04000 | 040000},
      {O_RDONLY | O_NOFOLLOW | O_SYNC | O_DIRECT, 0100000 | 010000 | 0200000},
      {O_RDONLY | O_CLOEXEC, 0},  // set with fcntl after the open: Linux 2.4 would ignore it
  };
  for (const Case &c : cases) {
    uint32_t kernel = 0xffffffff;
    EXPECT_TRUE(OpenFlagsToKernel(c.flags, kernel)) << std::oct << c.flags;
    EXPECT_EQ(kernel, c.kernel) << std::oct << c.flags;
  }
  uint32_t kernel;
  EXPECT_FALSE(OpenFlagsToKernel(O_RDONLY | 0x10000000, kernel)) << "a flag the kernel cannot be given";
  EXPECT_EQ(OpenFlagsFromKernel(01 | 02000 | 04000 | 0400000), O_WRONLY | O_APPEND | O_NONBLOCK);
}

TEST(ConsoleLayer, KernelRecordsInTheOldAbiLayout) {
  EXPECT_EQ(sizeof(KernelStat64), 96u);
  EXPECT_EQ(offsetof(KernelStat64, ShortIno), 12u);
  EXPECT_EQ(offsetof(KernelStat64, Mode), 16u);
  EXPECT_EQ(offsetof(KernelStat64, Rdev), 32u);
  EXPECT_EQ(offsetof(KernelStat64, Size), 44u);  // 48 under the new ABI
  EXPECT_EQ(offsetof(KernelStat64, Blksize), 52u);
  EXPECT_EQ(offsetof(KernelStat64, Mtime), 72u);
  EXPECT_EQ(offsetof(KernelStat64, Ino), 88u);
  EXPECT_EQ(sizeof(KernelSigaction), 20u);
  EXPECT_EQ(offsetof(KernelSigaction, Restorer), 8u);
  EXPECT_EQ(offsetof(KernelSigaction, Mask), 12u);
  EXPECT_EQ(sizeof(KernelTimeval), 8u);
  EXPECT_EQ(sizeof(KernelTms), 16u);
}

struct Folder : ::testing::Test {
  std::string dir = MakeTempDir("layer");
  void TearDown() override { RemoveTree(dir); }
  std::string Path(const char *name) const { return dir + "/" + name; }
};

TEST_F(Folder, FilesThroughTheKernelsFlags) {
  std::string path = Path("a.csv");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0640);
  ASSERT_GE(fd, 0) << strerror(errno);
  ASSERT_EQ(write(fd, "first\n", 6), 6);
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  ASSERT_EQ(write(fd, "second\n", 7), 7);  // O_APPEND: at the end whatever the offset
  EXPECT_EQ(fsync(fd), 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & (O_ACCMODE | O_APPEND), O_WRONLY | O_APPEND);
  ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ASSERT_EQ(fcntl(fd, F_SETFD, FD_CLOEXEC), 0);
  EXPECT_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC);
  struct stat st;
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_size, 13);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777 & ~0640u, 0u);  // the umask may take bits away, never add them
  EXPECT_EQ(st.st_nlink, 1u) << "a file with one name";
  EXPECT_EQ(ftruncate(fd, 6), 0);
  EXPECT_EQ(close(fd), 0);
  EXPECT_EQ(ReadFile(path), "first\n");

  EXPECT_EQ(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666), -1) << "O_EXCL on an existing file";
  EXPECT_EQ(errno, EEXIST);
  fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0) << "O_TRUNC";

  ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
  ASSERT_EQ(stat(Path("sub").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  int folder = open(Path("sub").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0) << strerror(errno);
  EXPECT_EQ(fsync(folder), 0) << "a folder is synced after a file is made in it";
  close(folder);
  EXPECT_EQ(open(path.c_str(), O_RDONLY | O_DIRECTORY), -1);
  EXPECT_EQ(errno, ENOTDIR);
  // A file's names, as the logger tells a log moved away (still one) from one deleted (none).
  fd = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(rename(path.c_str(), Path("moved.csv").c_str()), 0);
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_nlink, 1u) << "moved away";
  ASSERT_EQ(unlink(Path("moved.csv").c_str()), 0);
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_nlink, 0u) << "deleted";
  close(fd);
}

TEST_F(Folder, ErrorsAsNewlibNumbersThem) {
  struct stat st;
  EXPECT_EQ(stat(Path("missing").c_str(), &st), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(close(-1), -1);
  EXPECT_EQ(errno, EBADF);
  // Above ERANGE the numbers differ: Linux's 39 and 36 are newlib's ENOTEMPTY and ENAMETOOLONG.
  ASSERT_EQ(mkdir(Path("full").c_str(), 0755), 0);
  WriteFile(Path("full/x"), "x");
  EXPECT_EQ(rmdir(Path("full").c_str()), -1);
  EXPECT_EQ(errno, ENOTEMPTY);
  EXPECT_EQ(open(Path(std::string(300, 'n').c_str()).c_str(), O_RDONLY), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_EQ(ErrnoFromKernel(KernelEoverflow), EOVERFLOW);
  EXPECT_EQ(ErrnoFromKernel(4000), EIO) << "a number newlib has no name for";
  char target[16];
  EXPECT_EQ(readlink(Path("full/x").c_str(), target, sizeof target), -1);
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(Folder, FoldersListedOverGetdents64) {
  std::set<std::string> made;
  for (int i = 0; i < 300; ++i) {  // more than one buffer of records
    std::string name = "battlog-" + std::to_string(1000 + i) + ".csv";
    WriteFile(dir + "/" + name, "x");
    made.insert(name);
  }
  std::set<std::string> seen;
  DIR *d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr);
  while (struct dirent *entry = readdir(d)) seen.insert(entry->d_name);
  EXPECT_EQ(closedir(d), 0);
  EXPECT_EQ(seen.count("."), 1u);
  seen.erase(".");
  seen.erase("..");
  EXPECT_EQ(seen, made);
  EXPECT_EQ(opendir(Path("missing").c_str()), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

// The test seam's framebuffer (src/gp2xlinux/testseam), which the console's libraries drive as
// their driver: the geometry the test set, a pan that moves the visible page, and the kernel's
// answer for any other file.
TEST_F(Folder, TheSeamAnswersTheFramebuffersRequestsOnItsStandIn) {
  uint32_t var[40], fix[17];
  WriteFile(Path("fb0"), std::string(704 * 480, '\0'));
  WriteFile(Path("other"), "");
  setenv("GP2XLINUX_TEST_FB", ("file=" + Path("fb0") + ",line=704,yvirtual=480").c_str(), 1);
  int fd = open(Path("fb0").c_str(), O_RDWR), other = open(Path("other").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ioctl(fd, 0x4600, var), 0) << "FBIOGET_VSCREENINFO";
  EXPECT_EQ(std::vector<uint32_t>(var, var + 7), (std::vector<uint32_t>{320, 240, 320, 480, 0, 0, 16}));
  EXPECT_EQ(var[8], 11u) << "red at bit 11: RGB565";
  ASSERT_EQ(ioctl(fd, 0x4602, fix), 0) << "FBIOGET_FSCREENINFO";
  EXPECT_EQ(fix[11], 704u) << "line_length";
  EXPECT_EQ(fix[5], 704u * 480) << "smem_len";
  var[5] = 240;
  ASSERT_EQ(ioctl(fd, 0x4606, var), 0) << "FBIOPAN_DISPLAY to the second page";
  var[5] = 241;
  EXPECT_EQ(ioctl(fd, 0x4606, var), -1) << "a page past the virtual screen";
  EXPECT_EQ(errno, EINVAL);
  var[0] = 640;  // a fixed-mode driver: FBIOPUT_VSCREENINFO gives back its one mode
  var[5] = 0;
  ASSERT_EQ(ioctl(fd, 0x4601, var), 0) << "FBIOPUT_VSCREENINFO";
  EXPECT_EQ(var[0], 320u);
  EXPECT_EQ(var[5], 0u);
  var[5] = 240;
  ASSERT_EQ(ioctl(fd, 0x4606, var), 0);
  memset(var, 0, sizeof var);
  ASSERT_EQ(ioctl(fd, 0x4600, var), 0);
  EXPECT_EQ(var[5], 240u) << "the pan is the visible page";
  EXPECT_EQ(ioctl(other, 0x4600, var), -1) << "another file is no framebuffer";
  EXPECT_EQ(errno, ENOTTY);
  unsetenv("GP2XLINUX_TEST_FB");
  EXPECT_EQ(ioctl(fd, 0x4600, var), -1) << "the seam off: the kernel's answer";
  EXPECT_EQ(errno, ENOTTY);
  close(fd);
  close(other);
}

volatile sig_atomic_t Received = 0;
void OnSignal(int signal) { Received = signal; }

TEST(ConsoleLayer, SignalsByNewlibsNumbers) {
  // newlib's SIGUSR1 is 30, the kernel's 10 (its 30 is SIGPWR).
  EXPECT_EQ(SignalToKernel(SIGUSR1), 10);
  EXPECT_EQ(SignalToKernel(SIGUSR2), 12);
  EXPECT_EQ(SignalToKernel(SIGTERM), 15);
  EXPECT_EQ(SignalToKernel(SIGPWR), 30) << "a power daemon's stop";
  EXPECT_EQ(SignalFromKernel(10), SIGUSR1);
  struct sigaction action, before;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  EXPECT_EQ(before.sa_handler, SIG_DFL);
  ASSERT_EQ(kill(getpid(), SIGUSR1), 0);
  EXPECT_EQ(Received, SIGUSR1) << "the handler gets newlib's number and returns through the restorer";
  action.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  EXPECT_EQ(before.sa_handler, OnSignal);
  ASSERT_EQ(sigaction(SIGUSR1, nullptr, &before), 0);
  EXPECT_EQ(before.sa_handler, SIG_IGN);
  EXPECT_EQ(sigaction(0, &action, nullptr), -1);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace

// rt_sigaction as the kernel makes it, with a signal delivered the moment it returns when a test
// asks (kernel numbering): the window in which the layer's table must already hold the handler.
// Or refused (EINVAL) without reaching the kernel.
int SignalAfterRtSigaction = 0;
bool RefuseRtSigaction = false;
extern "C" long __real_LinuxRtSigaction(long signal, const void *action, void *before, size_t maskSize);
extern "C" long __wrap_LinuxRtSigaction(long signal, const void *action, void *before, size_t maskSize) {
  if (RefuseRtSigaction) return -EINVAL;  // 22 in both numberings
  long result = __real_LinuxRtSigaction(signal, action, before, maskSize);
  if (SignalAfterRtSigaction != 0 && result == 0) {
    int kernel = SignalAfterRtSigaction;
    SignalAfterRtSigaction = 0;
    kill(getpid(), SignalFromKernel(kernel));
  }
  return result;
}

namespace {

void Nothing(int) {}

TEST(ConsoleLayer, ASignalRightAfterRtSigactionReachesTheNewHandler) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  Received = 0;
  SignalAfterRtSigaction = SignalToKernel(SIGUSR2);
  ASSERT_EQ(sigaction(SIGUSR2, &action, nullptr), 0);
  EXPECT_EQ(Received, SIGUSR2) << "lost between rt_sigaction and the handler table";
  // A call the kernel refuses leaves the handler the kernel still calls in the table.
  action.sa_handler = Nothing;
  RefuseRtSigaction = true;
  EXPECT_EQ(sigaction(SIGUSR2, &action, nullptr), -1);
  RefuseRtSigaction = false;
  EXPECT_EQ(errno, EINVAL);
  Received = 0;
  ASSERT_EQ(kill(getpid(), SIGUSR2), 0);
  EXPECT_EQ(Received, SIGUSR2) << "the refused handler took the kept one's place";
  action.sa_handler = SIG_DFL;
  ASSERT_EQ(sigaction(SIGUSR2, &action, nullptr), 0);
}

int Pipe[2];
void WriteToPipe(int) { (void)!write(Pipe[1], "x", 1); }

TEST(ConsoleLayer, SignalFlagsReachTheKernelOrAreRefused) {
  struct sigaction action, before;
  memset(&action, 0, sizeof action);
  action.sa_handler = Nothing;
  action.sa_flags = SA_RESTART | SA_NODEFER | SA_NOCLDSTOP;
  ASSERT_EQ(sigaction(SIGCHLD, &action, nullptr), 0);
  ASSERT_EQ(sigaction(SIGCHLD, nullptr, &before), 0);
  EXPECT_EQ(before.sa_flags, SA_RESTART | SA_NODEFER | SA_NOCLDSTOP) << "as the kernel keeps them";
  EXPECT_EQ(before.sa_handler, Nothing);
  // A flag the layer cannot give the kernel (SA_SIGINFO's and SA_ONSTACK's usual bits, an unknown
  // one) is refused, and the handler in place stays.
  for (int flag : {2, 4, 0x1000}) {
    action.sa_handler = OnSignal;
    action.sa_flags = flag;
    EXPECT_EQ(sigaction(SIGCHLD, &action, nullptr), -1) << flag;
    EXPECT_EQ(errno, EINVAL);
    ASSERT_EQ(sigaction(SIGCHLD, nullptr, &before), 0);
    EXPECT_EQ(before.sa_handler, Nothing) << flag;
  }
  action.sa_handler = SIG_DFL;
  action.sa_flags = 0;
  ASSERT_EQ(sigaction(SIGCHLD, &action, nullptr), 0);

  // SA_RESETHAND: the handler runs once, then the default is back.
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESETHAND;
  ASSERT_EQ(sigaction(SIGURG, &action, nullptr), 0);
  Received = 0;
  ASSERT_EQ(kill(getpid(), SIGURG), 0);
  EXPECT_EQ(Received, SIGURG);
  ASSERT_EQ(sigaction(SIGURG, nullptr, &before), 0);
  EXPECT_EQ(before.sa_handler, SIG_DFL);

  // SA_RESTART: a read the alarm interrupts goes on and gets the byte its handler wrote.
  ASSERT_EQ(pipe(Pipe), 0);
  action.sa_handler = WriteToPipe;
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGALRM, &action, nullptr), 0);
  alarm(1);
  char byte = 0;
  EXPECT_EQ(read(Pipe[0], &byte, 1), 1) << (errno == EINTR ? "interrupted: no SA_RESTART" : strerror(errno));
  EXPECT_EQ(byte, 'x');
  action.sa_handler = SIG_DFL;
  action.sa_flags = 0;
  ASSERT_EQ(sigaction(SIGALRM, &action, nullptr), 0);
  close(Pipe[0]);
  close(Pipe[1]);
}

TEST(ConsoleLayer, ClocksAndWaits) {
  EXPECT_GT(time(nullptr), 1600000000) << "a wall clock in seconds since 1970";
  struct timespec now;
  EXPECT_EQ(clock_gettime(CLOCK_MONOTONIC, &now), -1) << "as on Linux 2.4";
  EXPECT_EQ(errno, EINVAL);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fds[0], &readable);
  struct timeval wait = {0, 50000};
  EXPECT_EQ(select(fds[0] + 1, &readable, nullptr, nullptr, &wait), 0) << "nothing to read: a timeout";
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  FD_SET(fds[0], &readable);
  wait.tv_usec = 50000;
  EXPECT_EQ(select(fds[0] + 1, &readable, nullptr, nullptr, &wait), 1);
  EXPECT_TRUE(FD_ISSET(fds[0], &readable));
  // The seconds reach the kernel, which writes back what is left of them: a wait of 5 s that
  // ends at once leaves more than 4 (a second of margin for a loaded machine).
  wait.tv_sec = 5;
  wait.tv_usec = 0;
  EXPECT_EQ(select(fds[0] + 1, &readable, nullptr, nullptr, &wait), 1);
  EXPECT_GT(wait.tv_sec * 1000000 + wait.tv_usec, 4000000)
      << wait.tv_sec << " s " << wait.tv_usec << " us left";
  close(fds[0]);
  close(fds[1]);
  struct timespec nap = {0, 20000000};
  EXPECT_EQ(nanosleep(&nap, nullptr), 0);
}

// The terminal's settings are the kernel's own record: a smaller one would let TCGETS write past it
// into whatever follows (SDL's fbcon keeps its own data there), a larger one would hand TCSETS garbage.
TEST(ConsoleLayer, TerminalSettingsAsTheKernelsRecord) {
  EXPECT_EQ(sizeof(struct termios), 36u);
  int fd = open("/dev/ptmx", O_RDWR | O_NOCTTY);
  if (fd < 0) GTEST_SKIP() << "no /dev/ptmx for a terminal: " << strerror(errno);
  struct {
    struct termios settings;
    unsigned char after[64];
  } record;
  memset(&record, 0xa5, sizeof record);
  ASSERT_EQ(tcgetattr(fd, &record.settings), 0) << strerror(errno);
  for (unsigned char byte : record.after) ASSERT_EQ(byte, 0xa5) << "the kernel wrote past the record";
  EXPECT_NE(record.settings.c_cflag & CREAD, 0u) << "a terminal that reads";
  struct termios raw = record.settings;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  ASSERT_EQ(tcsetattr(fd, TCSAFLUSH, &raw), 0) << strerror(errno);
  struct termios back;
  ASSERT_EQ(tcgetattr(fd, &back), 0);
  EXPECT_EQ(back.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(back.c_cc[VMIN], 0);
  EXPECT_EQ(tcsetattr(fd, 7, &raw), -1);
  EXPECT_EQ(errno, EINVAL);
  close(fd);
}

// A file mapped shared: what is written through the mapping is in the file (SDL's fbcon on /dev/fb0).
TEST_F(Folder, FilesMappedIntoMemory) {
  int fd = open(Path("screen").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 2 * 4096), 0);
  EXPECT_EQ(getpagesize(), 4096);
  void *at = mmap(nullptr, 2 * 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 4096);
  ASSERT_NE(at, MAP_FAILED) << strerror(errno);
  memcpy(at, "page two", 8);
  EXPECT_EQ(munmap(at, 2 * 4096), 0);
  char back[9] = {};
  ASSERT_EQ(lseek(fd, 4096, SEEK_SET), 4096);
  ASSERT_EQ(read(fd, back, 8), 8);
  EXPECT_STREQ(back, "page two") << "the offset counts pages in mmap2";
  EXPECT_EQ(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 100), MAP_FAILED) << "an offset inside a page";
  EXPECT_EQ(errno, EINVAL);
  close(fd);
}

// The layer's memcpy (memcpy.S): every count up to a few blocks of eight words, from and to every
// alignment, copies exactly its bytes, touches none around them, and returns its destination.
TEST(ConsoleLayer, MemcpyAtEveryAlignmentAndCount) {
  unsigned char from[160], to[160];
  for (size_t i = 0; i < sizeof from; ++i) from[i] = static_cast<unsigned char>(i * 7 + 1);
  // Through a volatile pointer, so the compiler cannot copy inline and the layer's copy runs; the
  // bytes are checked one by one, as a loop that builds the expected copy could become memcpy itself.
  void *(*volatile copy)(void *, const void *, size_t) = memcpy;
  for (size_t fromAt = 0; fromAt < 4; ++fromAt)
    for (size_t toAt = 0; toAt < 4; ++toAt)
      for (size_t count = 0; count <= 100; ++count) {
        memset(to, 0xee, sizeof to);
        ASSERT_EQ(copy(to + 8 + toAt, from + 8 + fromAt, count), to + 8 + toAt);
        for (size_t i = 0; i < sizeof to; ++i) {
          bool copied = i >= 8 + toAt && i < 8 + toAt + count;
          ASSERT_EQ(to[i], copied ? from[i - toAt + fromAt] : 0xee)
              << "byte " << i << " of " << count << " bytes from +" << fromAt << " to +" << toAt;
        }
      }
}

}  // namespace

// What battlog toggle starts a logger with: a child in a session of its own, and its end as wait4
// reports it, the status word's signal by newlib's number (SIGUSR1 is 10 to the kernel, 30 here).
namespace {

int ChildThat(int how) {
  pid_t child = fork();
  if (child == 0) {
    if (how == 0) _exit(setsid() == getpid() ? 7 : 8);
    if (how == 1) {
      struct sigaction action = {};  // the default, which an earlier test's handler may have replaced
      action.sa_handler = SIG_DFL;
      sigaction(SIGUSR1, &action, NULL);
      kill(getpid(), SIGUSR1);
    }
    for (;;) usleep(100000);
  }
  return child;
}

TEST(ConsoleLayer, ChildrenForkedAndWaitedFor) {
  int status = -1;
  pid_t child = ChildThat(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7) << "setsid made no session of the child's own";

  child = ChildThat(1);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGUSR1);

  child = ChildThat(2);
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "a running child";
  kill(child, SIGTERM);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  errno = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(waitpid(-1, &status, 0x40), -1) << "an option the layer cannot give the kernel";
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
