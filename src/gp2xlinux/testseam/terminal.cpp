// A console terminal in a test's hands: under qemu-user a regular file standing for /dev/tty0 or a
// virtual terminal answers ENOTTY, so a test copy (gp2x_test_seam) gets a terminal's answers here,
// as SDL's fbcon asks for them: a free terminal (VT_OPENQRY), the keyboard's mode (KDGKBMODE,
// KDSKBMODE), its keymap (KDGKBENT: no entries), text or graphics (KDSETMODE), the terminal's
// settings (TCGETS, TCSETS*) and switching (VT_GETSTATE, VT_ACTIVATE, VT_WAITACTIVE, VT_LOCKSWITCH,
// VT_UNLOCKSWITCH). A test turns it on with the environment:
//   GP2XLINUX_TEST_TTY=LOG:STAND-IN[:STAND-IN...]
// each stand-in a file matched by device and inode; every request but KDGKBENT is written to LOG,
// one line each with the terminal's state after it, so a test sees the terminal left as found.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gp2xlinux/kernel.h"
#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/testseam/testseam.h"

namespace {

const uint32_t Tcgets = 0x5401, Tcsets = 0x5402, Tcsetsw = 0x5403, Tcsetsf = 0x5404, KdSetMode = 0x4B3A,
               KdGetKeyboardMode = 0x4B44, KdSetKeyboardMode = 0x4B45, KdGetKeyEntry = 0x4B46,
               VtOpenQuery = 0x5600, VtGetState = 0x5603, VtActivate = 0x5606, VtWaitActive = 0x5607,
               VtLockSwitch = 0x560B, VtUnlockSwitch = 0x560C;
const long NotATerminal = -25, Invalid = -22, BadAddress = -14;  // ENOTTY, EINVAL, EFAULT

// The kernel's termios on ARM: 36 bytes.
struct Termios {
  uint32_t Input, Output, Control, Local;
  unsigned char Line, Characters[19];
};
typedef char TermiosIs36Bytes[sizeof(Termios) == 36 ? 1 : -1];
struct VtState {
  uint16_t Active, Signal, State;
};

struct Terminal {
  uint32_t KeyboardMode;  // K_XLATE
  uint32_t DisplayMode;   // KD_TEXT
  uint16_t ActiveVt;
  bool Locked;
  Termios Settings;
};
Terminal State;
char Setting[4200];

bool Answering(long fd, char *log) {
  const char *setting = getenv("GP2XLINUX_TEST_TTY");
  if (setting == NULL || *setting == '\0' || strlen(setting) >= sizeof Setting) return false;
  if (strcmp(setting, Setting) != 0) {  // a new test: a terminal as a console's Linux leaves it
    strcpy(Setting, setting);
    memset(&State, 0, sizeof State);
    State.KeyboardMode = 1;
    State.ActiveVt = 1;
    State.Settings.Input = 02400;      // ICRNL | IXON
    State.Settings.Output = 05;        // OPOST | ONLCR
    State.Settings.Control = 02277;    // B38400 | CS8 | CREAD | HUPCL
    State.Settings.Local = 0105073;    // ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN
    State.Settings.Characters[6] = 1;  // VMIN
  }
  KernelStat64 open;
  if (LinuxFstat64(fd, &open) != 0) return false;
  char copy[sizeof Setting];
  strcpy(copy, Setting);
  char *colon = strchr(copy, ':');
  if (colon == NULL) return false;
  *colon = '\0';
  strcpy(log, copy);
  for (char *file = colon + 1; file != NULL && *file != '\0';) {
    char *next = strchr(file, ':');
    if (next != NULL) *next++ = '\0';
    KernelStat64 named;
    if (LinuxStat64(file, &named) == 0 && open.Dev[0] == named.Dev[0] && open.Dev[1] == named.Dev[1] &&
        open.Ino[0] == named.Ino[0] && open.Ino[1] == named.Ino[1])
      return true;
    file = next;
  }
  return false;
}

void Log(const char *log, const char *request, long answer) {
  char line[200];
  int n = snprintf(
      line, sizeof line, "%s %ld: keyboard %lu display %lu vt %u%s lflag %lo iflag %lo vmin %u\n", request,
      answer, static_cast<unsigned long>(State.KeyboardMode), static_cast<unsigned long>(State.DisplayMode),
      static_cast<unsigned>(State.ActiveVt), State.Locked ? " locked" : "",
      static_cast<unsigned long>(State.Settings.Local), static_cast<unsigned long>(State.Settings.Input),
      static_cast<unsigned>(State.Settings.Characters[6]));
  long out = LinuxOpen(log, KernelWriteOnly | KernelCreate | KernelAppend, 0644);
  if (out < 0) return;
  LinuxWrite(out, line, static_cast<size_t>(n));
  LinuxClose(out);
}

}  // namespace

bool TerminalAnswers(long fd, uint32_t request, uintptr_t argument, long &answer) {
  const char *name;
  switch (request) {
    case Tcgets: name = "TCGETS"; break;
    case Tcsets: name = "TCSETS"; break;
    case Tcsetsw: name = "TCSETSW"; break;
    case Tcsetsf: name = "TCSETSF"; break;
    case KdSetMode: name = "KDSETMODE"; break;
    case KdGetKeyboardMode: name = "KDGKBMODE"; break;
    case KdSetKeyboardMode: name = "KDSKBMODE"; break;
    case KdGetKeyEntry: name = "KDGKBENT"; break;
    case VtOpenQuery: name = "VT_OPENQRY"; break;
    case VtGetState: name = "VT_GETSTATE"; break;
    case VtActivate: name = "VT_ACTIVATE"; break;
    case VtWaitActive: name = "VT_WAITACTIVE"; break;
    case VtLockSwitch: name = "VT_LOCKSWITCH"; break;
    case VtUnlockSwitch: name = "VT_UNLOCKSWITCH"; break;
    default: return false;
  }
  char log[sizeof Setting];
  if (!Answering(fd, log)) return false;
  bool pointer = request == Tcgets || request == Tcsets || request == Tcsetsw || request == Tcsetsf ||
                 request == KdGetKeyboardMode || request == KdGetKeyEntry || request == VtOpenQuery ||
                 request == VtGetState;
  answer = 0;
  if (pointer && argument == 0) {
    answer = BadAddress;
  } else if (request == Tcgets) {
    memcpy(reinterpret_cast<void *>(argument), &State.Settings, sizeof State.Settings);
  } else if (request == Tcsets || request == Tcsetsw || request == Tcsetsf) {
    memcpy(&State.Settings, reinterpret_cast<const void *>(argument), sizeof State.Settings);
  } else if (request == KdGetKeyboardMode) {
    *reinterpret_cast<int *>(argument) = static_cast<int>(State.KeyboardMode);
  } else if (request == KdSetKeyboardMode) {
    if (argument > 3)
      answer = Invalid;  // K_RAW, K_XLATE, K_MEDIUMRAW, K_UNICODE
    else
      State.KeyboardMode = static_cast<uint32_t>(argument);
  } else if (request == KdSetMode) {
    if (argument > 1)
      answer = Invalid;  // KD_TEXT, KD_GRAPHICS
    else
      State.DisplayMode = static_cast<uint32_t>(argument);
  } else if (request == KdGetKeyEntry) {
    answer = Invalid;  // no keymap: the console has no keyboard
  } else if (request == VtOpenQuery) {
    *reinterpret_cast<int *>(argument) = 1;
  } else if (request == VtGetState) {
    VtState *vt = reinterpret_cast<VtState *>(argument);
    vt->Active = State.ActiveVt;
    vt->Signal = 0;
    vt->State = static_cast<uint16_t>(1u << State.ActiveVt);
  } else if (request == VtActivate || request == VtWaitActive) {
    if (argument == 0 || argument > 63)
      answer = Invalid;
    else if (request == VtActivate)
      State.ActiveVt = static_cast<uint16_t>(argument);
  } else if (request == VtLockSwitch || request == VtUnlockSwitch) {
    State.Locked = request == VtLockSwitch;
  }
  if (request != KdGetKeyEntry) Log(log, name, answer);
  return true;
}
