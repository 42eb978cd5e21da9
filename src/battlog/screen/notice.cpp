/*
 * Lays a short text out as centred lines between two rules and puts it on the framebuffer the
 * environment names. ShowNotice opens the screen first, because DrawNotice needs its size, then
 * writes the finished raster and closes the screen; a screen that cannot be opened ends it
 * silently.
 */
#include "battlog/screen/notice.h"

#include <stdlib.h>

#include <string>
#include <vector>

#include "battlog/chart/pixelfont.h"
#include "battlog/screen/framebuffer.h"

const char *const ScreenVariable = "BATTLOG_SCREEN";

namespace {

// Indexes into the three colours NoticePalette builds; a new one needs a larger palette there.
const uint8_t NoticeBackground = 0, NoticeText = 1, NoticeRule = 2;

std::vector<Rgb> NoticePalette() {
  std::vector<Rgb> palette(3);
  Rgb background = {16, 24, 48}, text = {255, 255, 255}, rule = {96, 160, 255};
  palette[NoticeBackground] = background;
  palette[NoticeText] = text;
  palette[NoticeRule] = rule;
  return palette;
}

// The words of text in lines no wider than width at the given scale; false when a word alone is wider.
bool BreakLines(const std::string &text, int width, int scale, std::vector<std::string> &lines) {
  lines.clear();
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (TextWidth(word.c_str(), scale) > width) return false;
    std::string longer = line.empty() ? word : line + " " + word;
    if (TextWidth(longer.c_str(), scale) <= width) {
      line = longer;
    } else {
      // line is not empty here: with an empty line, longer is the word itself, which has just been
      // found to fit.
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return true;
}

}  // namespace

void DrawNotice(Raster &r, int width, int height, const char *text) {
  MakeRaster(r, width, height, NoticePalette());
  int margin = width / 16;
  std::vector<std::string> lines;
  // The large scale is tried first; one word too wide for it puts the whole text at scale 1.
  int scale = 2;
  while (scale > 1 && !BreakLines(text, width - 2 * margin, scale, lines)) --scale;
  if (scale == 1) BreakLines(text, width - 2 * margin, 1, lines);  // a word too wide is clipped
  int lineHeight = (GlyphRows + 4) * scale;
  // Centres the block: 4 lines of 20 pixels on a screen 240 high start at (240 - 80) / 2 = 80.
  int top = (height - static_cast<int>(lines.size()) * lineHeight) / 2;
  FillRect(r, margin, top - 3 * scale, width - 2 * margin, scale, NoticeRule);
  for (size_t i = 0; i < lines.size(); ++i) {
    int x = (width - TextWidth(lines[i].c_str(), scale)) / 2;
    DrawText(r, x, top + static_cast<int>(i) * lineHeight + 2 * scale, lines[i].c_str(), NoticeText, scale);
  }
  FillRect(r, margin, top + static_cast<int>(lines.size()) * lineHeight + 2 * scale, width - 2 * margin,
           scale, NoticeRule);
}

void ShowNotice(const char *text) {
  const char *path = getenv(ScreenVariable);
  if (path == NULL || *path == '\0') return;
  Screen screen;
  if (!OpenScreen(path, screen)) return;
  Raster r;
  DrawNotice(r, screen.Width, screen.Height, text);
  ShowRaster(screen, r);
  CloseScreen(screen);
}
