// A framebuffer driver in a test's hands: under qemu-user a regular file standing for /dev/fb0
// answers ENOTTY to every request, so a test copy of a program (gp2x_test_seam in
// src/gp2xlinux/CMakeLists.txt: this object and --wrap=LinuxIoctl) gets the driver's answers here,
// with a geometry the test chooses. A test turns it on with the environment:
//   GP2XLINUX_TEST_FB=file=PATH,line=704,yvirtual=480,yoffset=240
// keys file (required: the stand-in, matched by device and inode), xres, yres, bits (16 or 32),
// xvirtual, yvirtual, xoffset, yoffset, line (bytes a row; xvirtual * bits / 8 when not given);
// otherwise the console's 320 x 240 at 16 bits. Unset, every request goes to the kernel. Programs
// that ship are linked without it.
// Answered: FBIOGET_VSCREENINFO, FBIOGET_FSCREENINFO, FBIOPUT_VSCREENINFO (a fixed-mode driver:
// only the offsets change, the record comes back with its one mode) and FBIOPAN_DISPLAY.
#include <stdlib.h>
#include <string.h>

#include "gp2xlinux/kernel.h"
#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/testseam/testseam.h"

namespace {

// The driver's records as the kernel's fb.h lays them out (160 and 68 bytes on 32-bit ARM).
struct VarInfo {
  uint32_t XRes, YRes, XVirtual, YVirtual, XOffset, YOffset, Bits, Grayscale;
  uint32_t Red[3], Green[3], Blue[3], Transparency[3];  // offset, length, msb_right
  uint32_t NonStd, Activate, HeightMm, WidthMm, AccelFlags, Timing[11], Reserved[4];
};
struct FixInfo {
  char Id[16];
  uint32_t SmemStart, SmemLength, Type, TypeAux, Visual;
  uint16_t XPanStep, YPanStep, YWrapStep, Padding;
  uint32_t LineLength, MmioStart, MmioLength, Accel;
  uint16_t Reserved[4];
};
typedef char VarInfoIs160Bytes[sizeof(VarInfo) == 160 ? 1 : -1];
typedef char FixInfoIs68Bytes[sizeof(FixInfo) == 68 ? 1 : -1];

const uint32_t GetVarInfo = 0x4600, PutVarInfo = 0x4601, GetFixInfo = 0x4602, PanDisplay = 0x4606;

struct Geometry {
  char File[4096];
  uint32_t XRes, YRes, Bits, XVirtual, YVirtual, XOffset, YOffset, Line;
};

// The environment's text the geometry was read from: a test may change it between requests.
char Setting[4200];
Geometry Screen;

bool ParseGeometry(const char *setting, Geometry &g) {
  memset(&g, 0, sizeof g);
  g.XRes = 320;
  g.YRes = 240;
  g.Bits = 16;
  bool xVirtual = false, yVirtual = false, line = false;
  const char *at = setting;
  while (*at != '\0') {
    const char *end = strchr(at, ',');
    size_t length = end != NULL ? static_cast<size_t>(end - at) : strlen(at);
    const char *equals = static_cast<const char *>(memchr(at, '=', length));
    if (equals == NULL) return false;
    size_t keyLength = static_cast<size_t>(equals - at);
    const char *value = equals + 1;
    size_t valueLength = length - keyLength - 1;
    if (keyLength == 4 && strncmp(at, "file", 4) == 0) {
      if (valueLength == 0 || valueLength >= sizeof g.File) return false;
      memcpy(g.File, value, valueLength);
      g.File[valueLength] = '\0';
    } else {
      char *stop;
      unsigned long n = strtoul(value, &stop, 10);
      if (stop != value + valueLength || valueLength == 0 || n > 65536) return false;
      uint32_t v = static_cast<uint32_t>(n);
      struct Key {
        const char *Name;
        uint32_t *Field;
        bool *Given;
      } keys[] = {{"xres", &g.XRes, NULL},
                  {"yres", &g.YRes, NULL},
                  {"bits", &g.Bits, NULL},
                  {"xvirtual", &g.XVirtual, &xVirtual},
                  {"yvirtual", &g.YVirtual, &yVirtual},
                  {"xoffset", &g.XOffset, NULL},
                  {"yoffset", &g.YOffset, NULL},
                  {"line", &g.Line, &line}};
      bool known = false;
      for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        if (strlen(keys[i].Name) != keyLength || strncmp(keys[i].Name, at, keyLength) != 0) continue;
        *keys[i].Field = v;
        if (keys[i].Given != NULL) *keys[i].Given = true;
        known = true;
      }
      if (!known) return false;
    }
    at += length;
    if (*at == ',') ++at;
  }
  if (!xVirtual) g.XVirtual = g.XRes;
  if (!yVirtual) g.YVirtual = g.YRes;
  if (!line) g.Line = g.XVirtual * (g.Bits / 8);
  return g.File[0] != '\0' && (g.Bits == 16 || g.Bits == 32) && g.XOffset + g.XRes <= g.XVirtual &&
         g.YOffset + g.YRes <= g.YVirtual && g.Line >= g.XVirtual * (g.Bits / 8);
}

// The test's screen, or NULL when no test set one up.
Geometry *TestScreen() {
  const char *setting = getenv("GP2XLINUX_TEST_FB");
  if (setting == NULL || *setting == '\0') return NULL;
  if (strcmp(setting, Setting) != 0) {
    if (strlen(setting) >= sizeof Setting || !ParseGeometry(setting, Screen))
      RefuseSetting("GP2XLINUX_TEST_FB", setting);
    strcpy(Setting, setting);
  }
  return &Screen;
}

bool IsStandIn(long fd, const char *file) {
  KernelStat64 open, named;
  return LinuxFstat64(fd, &open) == 0 && LinuxStat64(file, &named) == 0 && open.Dev[0] == named.Dev[0] &&
         open.Dev[1] == named.Dev[1] && open.Ino[0] == named.Ino[0] && open.Ino[1] == named.Ino[1];
}

void FillVarInfo(const Geometry &g, VarInfo &var) {
  memset(&var, 0, sizeof var);
  var.XRes = g.XRes;
  var.YRes = g.YRes;
  var.XVirtual = g.XVirtual;
  var.YVirtual = g.YVirtual;
  var.XOffset = g.XOffset;
  var.YOffset = g.YOffset;
  var.Bits = g.Bits;
  bool wide = g.Bits == 32;
  var.Red[0] = wide ? 16 : 11;
  var.Red[1] = wide ? 8 : 5;
  var.Green[0] = wide ? 8 : 5;
  var.Green[1] = wide ? 8 : 6;
  var.Blue[1] = wide ? 8 : 5;
  var.HeightMm = var.WidthMm = 0xffffffffu;  // unknown, as many drivers say
}

void FillFixInfo(const Geometry &g, FixInfo &fix) {
  memset(&fix, 0, sizeof fix);
  strcpy(fix.Id, "test seam");
  fix.SmemLength = g.Line * g.YVirtual;
  fix.Visual = 2;  // FB_VISUAL_TRUECOLOR
  fix.XPanStep = 1;
  fix.YPanStep = 1;
  fix.LineLength = g.Line;
}

// The offsets a pan or a new mode asks for, when the virtual screen holds them.
long MoveTo(Geometry &g, const VarInfo &asked) {
  if (asked.XOffset + g.XRes > g.XVirtual || asked.YOffset + g.YRes > g.YVirtual) return -22;  // EINVAL
  g.XOffset = asked.XOffset;
  g.YOffset = asked.YOffset;
  return 0;
}

}  // namespace

bool FramebufferAnswers(long fd, uint32_t request, uintptr_t argument, long &answer) {
  if (request != GetVarInfo && request != PutVarInfo && request != GetFixInfo && request != PanDisplay)
    return false;
  Geometry *g = TestScreen();
  if (g == NULL || !IsStandIn(fd, g->File)) return false;
  if (argument == 0) {
    answer = -14;  // EFAULT
    return true;
  }
  answer = 0;
  if (request == GetFixInfo) {
    FillFixInfo(*g, *reinterpret_cast<FixInfo *>(argument));
    return true;
  }
  VarInfo *var = reinterpret_cast<VarInfo *>(argument);
  if (request == PutVarInfo || request == PanDisplay) answer = MoveTo(*g, *var);
  if (request != PanDisplay) FillVarInfo(*g, *var);
  return true;
}

bool FramebufferVisible(VisiblePage &page) {
  Geometry *g = TestScreen();
  if (g == NULL) return false;
  page.File = g->File;
  page.Offset = g->YOffset * g->Line + g->XOffset * (g->Bits / 8);
  page.Line = g->Line;
  page.RowBytes = g->XRes * (g->Bits / 8);
  page.Rows = g->YRes;
  return true;
}
