// The layer's test seam: what a test copy of a program gets in place of the console's devices and
// kernel where qemu-user cannot stand in for them. Linked only into test programs
// (gp2x_test_seam in src/gp2xlinux/CMakeLists.txt), which wrap the raw calls (--wrap=LinuxIoctl,
// --wrap=LinuxTimes, --wrap=LinuxGettimeofday, --wrap=LinuxNanosleep); each part is off until the
// test's environment turns it on: framebuffer.cpp (GP2XLINUX_TEST_FB), frames.cpp
// (GP2XLINUX_TEST_FRAMES), terminal.cpp (GP2XLINUX_TEST_TTY), tick.cpp (GP2XLINUX_TEST_HZ).
#pragma once
#include <stdint.h>

// framebuffer.cpp (GP2XLINUX_TEST_FB): true when the request was a framebuffer's on the test's
// stand-in file, with the driver's answer (0 or -errno) in answer.
bool FramebufferAnswers(long fd, uint32_t request, uintptr_t argument, long &answer);

// framebuffer.cpp: where the test's stand-in file shows its visible page; false when no test set one.
struct VisiblePage {
  const char *File;
  uint32_t Offset, Line, RowBytes, Rows;
};
bool FramebufferVisible(VisiblePage &page);

// terminal.cpp (GP2XLINUX_TEST_TTY): true when the request was a console terminal's on one of the
// test's stand-in files, with the terminal's answer (0 or -errno) in answer.
bool TerminalAnswers(long fd, uint32_t request, uintptr_t argument, long &answer);

// refuse.cpp: a setting the test got wrong ends the program at once with status 125, saying which
// variable and what it held, rather than running with a seam the test did not mean.
void RefuseSetting(const char *variable, const char *text);
