// The frames a test copy shows, captured where the program waits (every nanosleep: SDL_Delay after
// a frame): the visible page of the framebuffer's stand-in file, appended to the file that
//   GP2XLINUX_TEST_FRAMES=PATH
// names whenever it differs from the last one appended (rows one after another, no padding). A
// program draws a whole frame before it waits, so each capture is a finished screen, whether it drew
// on the visible page (one page) or flipped to it (two). Off unless both it and GP2XLINUX_TEST_FB are set.
#include <stdlib.h>
#include <string.h>

#include "gp2xlinux/kernel.h"
#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/testseam/testseam.h"

extern "C" long __real_LinuxNanosleep(const void *request, void *remaining);

namespace {

const uint32_t Largest = 320 * 240 * 4;  // the console's screen at 32 bits, at most
unsigned char Last[Largest], Now[Largest];
uint32_t LastSize = 0;

bool ReadAt(long fd, uint32_t offset, unsigned char *into, uint32_t size) {
  if (LinuxLseek(fd, static_cast<long>(offset), 0) != static_cast<long>(offset)) return false;
  uint32_t done = 0;
  while (done < size) {
    long n = LinuxRead(fd, into + done, size - done);
    if (n <= 0) return false;
    done += static_cast<uint32_t>(n);
  }
  return true;
}

void CaptureFrame() {
  const char *frames = getenv("GP2XLINUX_TEST_FRAMES");
  VisiblePage page;
  if (frames == NULL || *frames == '\0' || !FramebufferVisible(page)) return;
  uint32_t size = page.RowBytes * page.Rows;
  if (size > Largest) return;
  long fd = LinuxOpen(page.File, KernelReadOnly, 0);
  if (fd < 0) return;
  bool whole;
  if (page.Line == page.RowBytes) {
    whole = ReadAt(fd, page.Offset, Now, size);  // rows without padding: one read
  } else {
    whole = true;
    for (uint32_t row = 0; row < page.Rows && whole; ++row)
      whole = ReadAt(fd, page.Offset + row * page.Line, Now + row * page.RowBytes, page.RowBytes);
  }
  LinuxClose(fd);
  if (!whole || (size == LastSize && memcmp(Now, Last, size) == 0)) return;
  long out = LinuxOpen(frames, KernelWriteOnly | KernelCreate | KernelAppend, 0644);
  if (out < 0) return;
  LinuxWrite(out, Now, size);
  LinuxClose(out);
  memcpy(Last, Now, size);
  LastSize = size;
}

}  // namespace

extern "C" long __wrap_LinuxNanosleep(const void *request, void *remaining) {
  CaptureFrame();
  return __real_LinuxNanosleep(request, remaining);
}
