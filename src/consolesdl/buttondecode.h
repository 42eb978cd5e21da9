// A raw state of the button device as the SDL buttons it holds, and what changed between two
// states: plain code over the table in buttonmap.h, shared by the SDL driver and buttoncheck. No SDL.
#pragma once
#include <stdint.h>

// The buttons held in raw, as a set: bit n for SDL button n. Raw bits the table does not name are
// left out.
uint32_t PressedButtons(uint32_t raw);
// The name of SDL button n ("START", "L"...), or "?" for a number the console has not.
const char *ButtonName(int button);

struct ButtonChange {
  uint8_t Button;
  bool Pressed;  // else released
};
// The buttons whose state differs between the sets before and after, in rising order into
// changes (room for ButtonCount); how many.
int ButtonChanges(uint32_t before, uint32_t after, ButtonChange *changes);
// The names of the buttons in the set, in SDL's order and between spaces, into text (size bytes,
// cut short to fit); "none" for the empty set.
void ButtonNames(uint32_t pressed, char *text, int size);
