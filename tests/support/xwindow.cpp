/*
 * Acts on a window from outside, given a display name and a window id. PressKey runs xdotool,
 * while GrabWindow and SendDeleteWindow each open an Xlib connection and close it before they
 * return. GrabWindow fills a Shot, which SavePpm can write to a file.
 */
#include "support/xwindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "support/harness.h"

namespace {

// The value of one colour channel scaled to 0..255 from the bits of mask.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no lowest bit, so the search below would not end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // A red mask of 0xF800 gives shift 11 and max 31, so a field of 31 becomes 255 and one of 16
  // becomes 131.
  unsigned long max = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool PressKey(const std::string &display, unsigned long window, const std::string &key) {
  const std::string env = "DISPLAY=" + display;
  // The key goes to whichever window has the focus, so the focus comes first.
  if (RunCommand({"env", env, "xdotool", "windowfocus", std::to_string(window)}) != 0) return false;
  return RunCommand({"env", env, "xdotool", "key", key}) == 0;
}

bool GrabWindow(const std::string &display, unsigned long window, Shot &shot) {
  Display *d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XWindowAttributes attrs;
  // XGetImage on a window that is not viewable is an X error, which Xlib's default handler answers
  // by ending the process.
  bool ok = XGetWindowAttributes(d, window, &attrs) && attrs.map_state == IsViewable;
  XImage *image = ok ? XGetImage(d, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap) : nullptr;
  if (image) {
    shot.w = image->width;
    shot.h = image->height;
    shot.px.resize(static_cast<size_t>(shot.w) * shot.h);
    for (int y = 0; y < shot.h; ++y)
      for (int x = 0; x < shot.w; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        shot.px[static_cast<size_t>(y) * shot.w + x] = Channel(p, image->red_mask) << 16 |
                                                       Channel(p, image->green_mask) << 8 |
                                                       Channel(p, image->blue_mask);
      }
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return image != nullptr;
}

bool SendDeleteWindow(const std::string &display, unsigned long window) {
  Display *d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With no event mask, the event goes to the client that created the window.
  Status sent = XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return sent != 0;
}

bool SavePpm(const Shot &shot, const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", shot.w, shot.h);
  for (uint32_t p : shot.px) {
    unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                            static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  // fclose writes out what is still buffered, so its result covers that last write.
  return std::fclose(f) == 0;
}
