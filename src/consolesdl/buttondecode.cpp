/*
 * Turns raw device words into sets numbered by SDL button through ButtonTable, then compares or
 * names those sets, which are not interchangeable with raw words.
 */
#include "consolesdl/buttondecode.h"

#include <string.h>

#include "consolesdl/buttonmap.h"

uint32_t PressedButtons(uint32_t raw) {
  uint32_t pressed = 0;
  // Raw 0x00800000 has only bit 23 set, which the table gives to button 16, so the result is
  // 0x00010000.
  for (int i = 0; i < ButtonCount; ++i)
    if (raw >> ButtonTable[i].RawBit & 1u) pressed |= 1u << ButtonTable[i].Button;
  return pressed;
}

const char *ButtonName(int button) {
  for (int i = 0; i < ButtonCount; ++i)
    if (ButtonTable[i].Button == button) return ButtonTable[i].Name;
  return "?";
}

int ButtonChanges(uint32_t before, uint32_t after, ButtonChange *changes) {
  int count = 0;
  for (int button = 0; button < ButtonCount; ++button) {
    uint32_t bit = 1u << button;
    // XOR keeps only differing bits: 0x100 to 0x200 reports 8 released, then 9 pressed.
    if ((before ^ after) & bit) {
      changes[count].Button = static_cast<uint8_t>(button);
      changes[count].Pressed = (after & bit) != 0;
      ++count;
    }
  }
  return count;
}

void ButtonNames(uint32_t pressed, char *text, int size) {
  if (size <= 0) return;
  text[0] = '\0';
  if (pressed == 0) {
    strncat(text, "none", static_cast<size_t>(size - 1));
    return;
  }
  for (int button = 0; button < ButtonCount; ++button) {
    if (!(pressed >> button & 1u)) continue;
    // strncat writes its terminator beyond the count, hence the 1 held back.
    if (text[0] != '\0') strncat(text, " ", static_cast<size_t>(size) - 1 - strlen(text));
    strncat(text, ButtonName(button), static_cast<size_t>(size) - 1 - strlen(text));
  }
}
