#include "display/statustext.h"

#include <cstdio>
#include <cstring>

#include "app/state.h"
#include "battery/level.h"
#include "display/placement.h"

namespace {

// Renders text and blits it at (x centred, y); a line the font cannot render is left out.
void DrawLine(const char *text, SDL_Rect *at, int32_t y) {
  SDL_Surface *line = TTF_RenderText_Blended(AppState.Font, text, TextColor);
  if (!line) return;
  at->x = static_cast<Sint16>(CentredX(AppState.Surfaces[SlotScreen]->w, line->w));
  at->y = static_cast<Sint16>(y);
  SDL_BlitSurface(line, nullptr, AppState.Surfaces[SlotScreen], at);
  SDL_FreeSurface(line);
}

}  // namespace

void DrawStatusText(uint16_t reading) {
  char text[257];
  std::memset(text, 0, sizeof text);
  SDL_Rect at = {0, 0, 0, 0};
  const int charge = 3 - LevelOf(reading);
  const char *model;

  switch (AppState.Mode) {
    case ModeF100:
      if (reading == 0)
        std::strcpy(text, "Error reading \"/dev/batt\"");
      else
        std::snprintf(text, sizeof text, "Charge level: %i (%i)", charge, reading);
      model = "GP2X F100";
      break;
    case ModeF200:
      if (reading == 0)
        std::strcpy(text, "Error reading \"/dev/mmsp2adc\"");
      else
        std::snprintf(text, sizeof text, "Charge level: %i (%i Aprox.)", charge, reading);
      model = "GP2X F200";
      break;
    case ModeDebug:
      // Simulated readings have no device to fail: 0 is shown like any other.
      std::snprintf(text, sizeof text, "Charge level: %i (%i)", charge, reading);
      model = "PC/DEBUG Mode";
      break;
    default:
      return;
  }

  const int32_t bandBottom = AppState.BattPos->y + AppState.Surfaces[SlotBattery]->h / 4;
  DrawLine(text, &at, StatusLineY(bandBottom, FontSize));
  std::strcpy(text, model);
  DrawLine(text, &at, ModelLineY(FontSize));
}
