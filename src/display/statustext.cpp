#include "display/statustext.h"

#include <stdio.h>
#include <string.h>

#include "state/state.h"
#include "battery/level.h"
#include "display/placement.h"

namespace {

// Renders text and blits it at (x centred, y); a line the font cannot render is left out.
void DrawLine(const char *text, SDL_Rect *at, int32_t y) {
  SDL_Surface *line = TTF_RenderText_Blended(AppState.Font, text, TextColor);
  if (!line) return;
  at->x = static_cast<Sint16>(CentredX(AppState.Surfaces[SlotScreen]->w, line->w));
  at->y = static_cast<Sint16>(y);
  SDL_BlitSurface(line, NULL, AppState.Surfaces[SlotScreen], at);
  SDL_FreeSurface(line);
}

// What the status and model lines say in each mode: the status line's suffix after the reading,
// its text when the device could not be read, and the model line.
struct ModeTexts {
  const char *readingSuffix;
  const char *readError;  // null: simulated readings have no device to fail, so 0 is shown like any other
  const char *model;
};
const ModeTexts TextsByMode[] = {
    {"", "Error reading \"/dev/batt\"", "GP2X F100"},
    {" Aprox.", "Error reading \"/dev/mmsp2adc\"", "GP2X F200"},
    {"", NULL, "PC/DEBUG Mode"},
};

}  // namespace

void DrawStatusText(uint16_t reading) {
  char text[257];
  memset(text, 0, sizeof text);
  SDL_Rect at = {0, 0, 0, 0};
  if (AppState.Mode > ModeDebug) return;
  const ModeTexts &texts = TextsByMode[AppState.Mode];

  if (reading == 0 && texts.readError)
    strcpy(text, texts.readError);
  else
    snprintf(text, sizeof text, "Charge level: %i (%i%s)", 3 - LevelOf(reading), reading, texts.readingSuffix);

  const int32_t bandBottom = AppState.BattPos->y + AppState.Surfaces[SlotBattery]->h / 4;
  DrawLine(text, &at, StatusLineY(bandBottom, FontSize));
  strcpy(text, texts.model);
  DrawLine(text, &at, ModelLineY(FontSize));
}
