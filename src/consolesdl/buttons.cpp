// SDL 1.2's joystick driver for the console's buttons: joystick 0, its buttons numbered as the
// monitor expects (8 START, 10 L, 11 R; the table in buttonmap.cpp), an event on each change.
//
// How it is built: into SDL 1.2.15 for the console, in place of SDL's dummy joystick driver
// (src/joystick/dummy, left out), with the console's C++ compiler as C++98 and -fno-short-enums, as
// SDL itself is built. It needs two of SDL's internal headers from SDL's own source tree,
// src/joystick/SDL_sysjoystick.h (the joystick record and the six functions below) and
// src/joystick/SDL_joystick_c.h (SDL_PrivateJoystickButton), and SDL's configured SDL_config.h: its
// include path holds SDL's configured include/, SDL's src/joystick/ and this project's src/.
// Linked with it: consolesdl_buttonmap (buttonmap.cpp, buttondecode.cpp: no SDL), and libstdc++'s
// support as for any C++ object. For example, beside SDL's objects:
//   arm-none-eabi-g++ -std=c++98 -march=armv4t -marm -mfloat-abi=soft -fno-short-enums
//     -I SDL/include -I SDL/src/joystick -I src -c src/consolesdl/buttons.cpp
// (Compile-checked so against Debian's libsdl1.2 1.2.15+dfsg2-8 source with a stand-in SDL_config.h.)

// It tells on standard error which button device it opened, or why none (standard output is the
// monitor's log and stays as it is).
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "consolesdl/buttondecode.h"
#include "consolesdl/buttonmap.h"

extern "C" {
#include "SDL_events.h"
#include "SDL_joystick_c.h"
#include "SDL_sysjoystick.h"
}

namespace {

const char *const JoystickName = "GP2X buttons";
int ButtonFd = -1;
uint32_t Held = 0;  // the buttons SDL has been told are held

}  // namespace

extern "C" {

int SDL_SYS_JoystickInit(void) {
  ButtonFd = OpenButtonDevice();
  if (ButtonFd < 0) {
    fprintf(stderr, "Console buttons: cannot open %s (%s): no joystick\n", ButtonDevicePath, strerror(errno));
    return 0;
  }
  fprintf(stderr, "Console buttons: %s opened as joystick 0\n", ButtonDevicePath);
  return 1;
}

const char *SDL_SYS_JoystickName(int index) { return index == 0 && ButtonFd >= 0 ? JoystickName : NULL; }

int SDL_SYS_JoystickOpen(SDL_Joystick *joystick) {
  if (joystick->index != 0 || ButtonFd < 0) {
    SDL_SetError("No such joystick: %d", joystick->index);
    return -1;
  }
  joystick->nbuttons = ButtonCount;
  joystick->naxes = 0;
  joystick->nhats = 0;
  joystick->nballs = 0;
  Held = 0;
  return 0;
}

void SDL_SYS_JoystickUpdate(SDL_Joystick *joystick) {
  uint32_t raw;
  if (ButtonFd < 0 || !ReadButtonDevice(ButtonFd, raw)) return;
  uint32_t pressed = PressedButtons(raw);
  ButtonChange changes[ButtonCount];
  int count = ButtonChanges(Held, pressed, changes);
  for (int i = 0; i < count; ++i)
    SDL_PrivateJoystickButton(joystick, changes[i].Button, changes[i].Pressed ? SDL_PRESSED : SDL_RELEASED);
  Held = pressed;
}

void SDL_SYS_JoystickClose(SDL_Joystick *) { Held = 0; }

void SDL_SYS_JoystickQuit(void) {
  if (ButtonFd >= 0) close(ButtonFd);
  ButtonFd = -1;
}

}  // extern "C"
