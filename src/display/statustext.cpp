#include "display/statustext.h"

#include <stdio.h>
#include <string.h>

#include "state/state.h"
#include "battery/level.h"
#include "display/placement.h"

namespace {

const int TextSize = 257;

// A line as last rendered: its text, its surface and where it is centred. The font renders the
// same text to the same pixels, so the surface is kept until the text changes.
struct KeptLine {
  char text[TextSize];
  SDL_Surface *surface;  // null: nothing rendered yet, or the font rendered nothing
  Sint16 x;
};
KeptLine StatusLine;
KeptLine ModelLine;

// The rows are worked out in floating point, so once: the model line's at load, the status line's
// at the first frame, from the meter's row after its first blit, which is where the meter stays
// (a blit clipped at the top moves it to row 0 only that once).
int32_t StatusY;
bool StatusYKnown;
const int32_t ModelY = ModelLineY(FontSize);

void ForgetLine(KeptLine *line) {
  SDL_FreeSurface(line->surface);
  line->surface = NULL;
  line->text[0] = '\0';
}

// Renders text unless the line already shows it, then blits it at (centred x, y); a line the font
// cannot render is left out.
void DrawLine(KeptLine *line, const char *text, SDL_Rect *at, int32_t y) {
  if (!line->surface || strcmp(line->text, text) != 0) {
    ForgetLine(line);
    line->surface = TTF_RenderText_Blended(AppState.Font, text, TextColor);
    if (!line->surface) return;
    strcpy(line->text, text);
    line->x = static_cast<Sint16>(CentredX(AppState.Surfaces[SlotScreen]->w, line->surface->w));
  }
  at->x = line->x;
  at->y = static_cast<Sint16>(y);
  SDL_BlitSurface(line->surface, NULL, AppState.Surfaces[SlotScreen], at);
}

int32_t StatusRow() {
  if (!StatusYKnown) {
    StatusY = StatusLineY(AppState.BattPos->y + AppState.Surfaces[SlotBattery]->h / 4, FontSize);
    StatusYKnown = true;
  }
  return StatusY;
}

// What the status and model lines say in each mode: the status line's suffix after the reading,
// its text when the device could not be read, and the model line.
struct ModeTexts {
  const char *readingSuffix;
  const char
      *device;  // the one read; null: simulated readings have no device to fail, so 0 is shown like any other
  const char *model;
};
// " Aprox." is the program's exact output, which users and tests match: not to be corrected.
const ModeTexts TextsByMode[] = {
    {"", BattDevicePath, "GP2X F100"},
    {" Aprox.", AdcDevicePath, "GP2X F200"},
    {"", NULL, "PC/DEBUG Mode"},
};

}  // namespace

void DrawStatusText(uint16_t reading) {
  char text[TextSize];
  memset(text, 0, sizeof text);
  SDL_Rect at = {0, 0, 0, 0};
  if (AppState.Mode > ModeDebug) return;
  const ModeTexts &texts = TextsByMode[AppState.Mode];

  // LevelOf's int32_t is a long in some C libraries (newlib's): %i takes an int.
  if (reading == 0 && texts.device)
    snprintf(text, sizeof text, "Error reading \"%s\"", texts.device);
  else
    snprintf(text, sizeof text, "Charge level: %i (%i%s)", static_cast<int>(3 - LevelOf(reading)), reading,
             texts.readingSuffix);

  DrawLine(&StatusLine, text, &at, StatusRow());
  strcpy(text, texts.model);
  DrawLine(&ModelLine, text, &at, ModelY);
}

void ReleaseTextLines() {
  ForgetLine(&StatusLine);
  ForgetLine(&ModelLine);
  StatusYKnown = false;
}
