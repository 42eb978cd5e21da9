/*
 * Draws one complete frame from a CheckView: title and device path, then a problem, a waiting note
 * or the decoded state, then the footer. Each call makes the raster anew and keeps nothing for the
 * next. The row of digits shows the device's own bits, while the boxes follow SDL button numbers,
 * which PressedButtons derives from the same word.
 */
#include "buttoncheck/view.h"

#include <stdio.h>

#include <vector>

#include "battlog/chart/pixelfont.h"
#include "consolesdl/buttondecode.h"
#include "consolesdl/buttonmap.h"

namespace {

// Indices into ViewPalette's vector, whose size of 5 must grow with them.
const uint8_t Background = 0, Text = 1, Held = 2, Frame = 3, Warning = 4;
const int Columns = 4;

std::vector<Rgb> ViewPalette() {
  std::vector<Rgb> palette(5);
  Rgb background = {16, 24, 48}, text = {255, 255, 255}, held = {40, 170, 80}, frame = {96, 160, 255},
      warning = {255, 200, 64};
  palette[Background] = background;
  palette[Text] = text;
  palette[Held] = held;
  palette[Frame] = frame;
  palette[Warning] = warning;
  return palette;
}

void Centred(Raster &r, int y, const char *text, uint8_t colour, int scale) {
  DrawText(r, (r.w - TextWidth(text, scale)) / 2, y, text, colour, scale);
}

// The 32 raw bits, most significant first, in groups of eight.
void RawBits(uint32_t raw, char *text) {
  // Fills 36 bytes: 32 digits, 3 spaces and the terminator; text must have room for them.
  int at = 0;
  for (int bit = 31; bit >= 0; --bit) {
    text[at++] = raw >> bit & 1u ? '1' : '0';
    if (bit % 8 == 0 && bit != 0) text[at++] = ' ';
  }
  text[at] = '\0';
}

}  // namespace

void DrawCheckView(Raster &r, int width, int height, const CheckView &view) {
  MakeRaster(r, width, height, ViewPalette());
  Centred(r, 6, "BUTTON CHECK", Text, 2);
  char line[80];
  snprintf(line, sizeof line, "device %s", ButtonDevicePath);
  Centred(r, 28, line, Frame, 1);
  // A problem takes precedence even when a state has been read.
  if (view.Problem != NULL) {
    Centred(r, height / 2 - 8, view.Problem, Warning, 1);
  } else if (!view.HaveState) {
    Centred(r, height / 2 - 8, "no state read yet", Warning, 1);
  } else {
    snprintf(line, sizeof line, "raw 0x%08lx", static_cast<unsigned long>(view.Raw));
    Centred(r, 42, line, Text, 2);
    RawBits(view.Raw, line);
    Centred(r, 62, line, Text, 1);
    uint32_t pressed = PressedButtons(view.Raw);
    int margin = 8, gap = 4;
    // At width 320 this gives (320 - 16 - 12) / 4 = 73, so columns start at x 8, 85, 162 and 239.
    // The 19 buttons take five rows, the last from y 172 to 192.
    int boxWidth = (width - 2 * margin - (Columns - 1) * gap) / Columns, boxHeight = 20;
    for (int button = 0; button < ButtonCount; ++button) {
      int x = margin + button % Columns * (boxWidth + gap), y = 76 + button / Columns * (boxHeight + gap);
      bool held = (pressed >> button & 1u) != 0;
      FillRect(r, x, y, boxWidth, boxHeight, held ? Held : Frame);
      // Clearing all but the outer pixel leaves an outline for a released button.
      if (!held) FillRect(r, x + 1, y + 1, boxWidth - 2, boxHeight - 2, Background);
      snprintf(line, sizeof line, "%d %s", button, ButtonName(button));
      DrawText(r, x + (boxWidth - TextWidth(line, 1)) / 2, y + 6, line, Text, 1);
    }
  }
  snprintf(line, sizeof line, "START+SELECT or %d s: back to the menu", view.SecondsLeft);
  Centred(r, height - 22, line, Text, 1);
  Centred(r, height - 11, "all seen is in buttoncheck.txt", Frame, 1);
}
