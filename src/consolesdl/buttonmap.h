// The console's buttons as a device: the one place that knows which file holds them, what a read of
// it gives and which raw bit is which button. None of this has been seen on a console: it is the
// assumption docs/porting.md states ("The console's buttons"), kept here so that an owner who finds
// otherwise (buttoncheck.gpe shows the raw values) corrects these few lines only. No SDL.
#pragma once
#include <stdint.h>

extern const char *const ButtonDevicePath;  // /dev/GPIO

// Opens the button device without blocking reads; its descriptor, or -1 with errno set.
int OpenButtonDevice();
// One raw state from the device into raw: true, or false (raw untouched) when the read gave no
// whole state (an error, or the end of a file standing for the device).
bool ReadButtonDevice(int fd, uint32_t &raw);

struct ButtonBit {
  uint8_t RawBit;  // bit of the raw state, counted from the least significant
  uint8_t Button;  // the SDL joystick button it becomes
  const char *Name;
};
const int ButtonCount = 19;  // SDL buttons 0 .. 18
// In SDL button order: ButtonTable[n].Button is n.
extern const ButtonBit ButtonTable[ButtonCount];
