/*
 * Opens a Linux framebuffer, or a regular file of exactly the console's screen size, and writes
 * whole pictures into it. OpenScreen fills a Screen with the descriptor and geometry, ShowRaster
 * turns a palette raster of the same size into 16- or 32-bit pixels row by row, and CloseScreen
 * gives the descriptor back. ShowRaster needs a Screen that OpenScreen accepted; after a failed
 * OpenScreen, Fd is -1.
 */
#include "battlog/screen/framebuffer.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "state/config.h"

namespace {

// The driver's records as every Linux has them (fb_var_screeninfo, fb_fix_screeninfo).
struct VarScreenInfo {
  uint32_t XRes, YRes, XResVirtual, YResVirtual, XOffset, YOffset, BitsPerPixel, Grayscale;
  uint32_t Colours[12];  // red, green, blue, transparency: offset, length, msb_right each
  uint32_t NonStd, Activate, HeightMm, WidthMm, AccelFlags, PixClock, LeftMargin, RightMargin, UpperMargin,
      LowerMargin, HsyncLen, VsyncLen, Sync, Vmode, Rotate, Colourspace, Reserved[4];
};
// The ioctl fills this record by position, so the order and types of the fields must stay as they
// are.
struct FixScreenInfo {
  char Id[16];
  unsigned long SmemStart;
  uint32_t SmemLen, Type, TypeAux, Visual;
  uint16_t XPanStep, YPanStep, YWrapStep;
  uint32_t LineLength;
  unsigned long MmioStart;
  uint32_t MmioLen, Accel;
  uint16_t Capabilities, Reserved[2];
};
const unsigned long GetVarScreenInfo = 0x4600;  // FBIOGET_VSCREENINFO
const unsigned long GetFixScreenInfo = 0x4602;  // FBIOGET_FSCREENINFO

// write may take only part of the bytes, so the loop moves on by what was taken and tries again
// after a signal. A return of 0 counts as failure, or the loop might never end.
bool WriteAll(int fd, const uint8_t *bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool OpenScreen(const char *path, Screen &screen) {
  screen.Fd = open(path, O_RDWR);
  if (screen.Fd < 0) return false;
  fcntl(screen.Fd, F_SETFD, FD_CLOEXEC);
  VarScreenInfo var;
  memset(&var, 0, sizeof var);
  if (ioctl(screen.Fd, GetVarScreenInfo, &var) == 0) {
    screen.Width = static_cast<int>(var.XRes);
    screen.Height = static_cast<int>(var.YRes);
    screen.Bits = static_cast<int>(var.BitsPerPixel);
    FixScreenInfo fix;
    memset(&fix, 0, sizeof fix);
    long bytesPerPixel = screen.Bits / 8;
    screen.LineBytes = ioctl(screen.Fd, GetFixScreenInfo, &fix) == 0 && fix.LineLength != 0
                           ? static_cast<long>(fix.LineLength)
                           : static_cast<long>(var.XResVirtual) * bytesPerPixel;
    // The visible page may lie inside a larger virtual screen: YOffset 240, XOffset 0 and rows of
    // 640 bytes put its start at byte 153600.
    screen.FirstByte =
        static_cast<long>(var.YOffset) * screen.LineBytes + static_cast<long>(var.XOffset) * bytesPerPixel;
  } else {
    struct stat st;
    if (fstat(screen.Fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(ScreenW) * ScreenH * (ScreenBpp / 8)) {
      CloseScreen(screen);
      return false;
    }
    screen.Width = ScreenW;
    screen.Height = ScreenH;
    screen.Bits = ScreenBpp;
    screen.LineBytes = static_cast<long>(ScreenW) * (ScreenBpp / 8);
    screen.FirstByte = 0;
  }
  // ShowRaster knows just these two pixel sizes, and a width above 0 keeps its row buffer from
  // being empty.
  if ((screen.Bits != 16 && screen.Bits != 32) || screen.Width <= 0 || screen.Height <= 0 ||
      screen.Width > 4096 || screen.Height > 4096) {
    CloseScreen(screen);
    return false;
  }
  return true;
}

bool ShowRaster(const Screen &screen, const Raster &r) {
  if (r.w != screen.Width || r.h != screen.Height) return false;
  int bytesPerPixel = screen.Bits / 8;
  std::vector<uint8_t> row(static_cast<size_t>(r.w) * bytesPerPixel);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const Rgb &c = r.palette[r.px[static_cast<size_t>(y) * r.w + x]];
      uint8_t *p = &row[static_cast<size_t>(x) * bytesPerPixel];
      if (bytesPerPixel == 2) {
        // For example 96, 160, 255 becomes 12, 40, 31 and so 0x651F, stored as 1F 65.
        uint16_t v = static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
        p[0] = static_cast<uint8_t>(v & 0xff);  // the console's framebuffer is little-endian
        p[1] = static_cast<uint8_t>(v >> 8);
      } else {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
        p[3] = 0;
      }
    }
    // Rows are placed by LineBytes but only the visible width is written, so padding between rows
    // is left alone.
    off_t at = static_cast<off_t>(screen.FirstByte + y * screen.LineBytes);
    if (lseek(screen.Fd, at, SEEK_SET) != at || !WriteAll(screen.Fd, &row[0], row.size())) return false;
  }
  return true;
}

void CloseScreen(Screen &screen) {
  if (screen.Fd >= 0) close(screen.Fd);
  screen.Fd = -1;
}
