#include "pictures.h"

#include "pixelfont.h"

namespace {

const Rgba Clear = {0, 0, 0, 0};
const Rgba Black = {0, 0, 0, 255};

// Where the program puts its white text on the background: model line at the top,
// meter band and status line in the middle. The card frames that block.
const int CardX = 52, CardY = 84, CardW = 216, CardH = 74;

const int BandW = 64, BandH = 25;
const int CellW = 40, CellH = 29;

// Rounded rectangle with a border of the given width.
void FillPanel(Canvas &c, int x, int y, int w, int h, int r, int border, Rgba edge, Rgba fill) {
  FillRoundRect(c, x, y, w, h, r, edge);
  FillRoundRect(c, x + border, y + border, w - 2 * border, h - 2 * border, r > border ? r - border : 0, fill);
}

// One band of the meter: a battery lying on its side with `segments` of 3 charge segments.
void DrawBand(Canvas &c, int top, int segments, Rgba charge, Rgba outline) {
  const int x = 4, y = top + 2, w = 51, h = 21;
  FillRoundRect(c, x + w - 1, top + 8, 6, 9, 2, outline);  // the terminal nub
  FillPanel(c, x, y, w, h, 4, 2, outline, {12, 18, 25, 255});
  for (int s = 0; s < segments; ++s) {
    int sx = 8 + s * 15, sy = top + 6;
    FillRoundRect(c, sx, sy, 13, 13, 2, charge);
    // A lighter top and darker bottom row give the segments some depth.
    FillRect(c, sx + 1, sy + 1, 11, 2, {255, 255, 255, 80});
    FillRect(c, sx + 1, sy + 10, 11, 2, {0, 0, 0, 60});
  }
}

// A shoulder-button hint: the button with its letter, an arrow toward the side it moves
// the mode, and "MODE" below. Drawn for the left side; the right one is its mirror image.
void DrawShoulder(Canvas &c, int ox, int oy) {
  FillPanel(c, ox + 1, oy + 1, 22, 19, 5, 1, {16, 20, 27, 255}, {84, 96, 112, 255});
  FillGradient(c, ox + 3, oy + 3, 18, 7, {118, 132, 150, 255}, {84, 96, 112, 255});
  FillTriangle(c, ox + 26.0, oy + 10.5, ox + 33.0, oy + 5.5, ox + 33.0, oy + 15.5, {127, 200, 255, 255});
}

}  // namespace

Canvas DrawBody() {
  Canvas c = MakeCanvas(320, 240, Black);
  FillGradient(c, 0, 0, 320, 240, {14, 22, 33, 255}, {28, 40, 56, 255});
  // A faint rule under the model line, between the two shoulder hints.
  FillRect(c, 48, 17, 224, 1, {44, 61, 80, 255});
  FillPanel(c, CardX, CardY, CardW, CardH, 8, 1, {51, 71, 92, 255}, {22, 32, 45, 255});
  // Quiet but readable: at least 4.5:1 against the background behind it (5.3:1).
  DrawText(c, 6, 227, "BATTERY MONITOR", {136, 156, 178, 255});
  return c;
}

Canvas DrawBattery() {
  Canvas c = MakeCanvas(BandW, 4 * BandH, Clear);
  const Rgba grey = {216, 222, 230, 255};
  DrawBand(c, 0 * BandH, 3, {60, 207, 90, 255}, grey);   // full: green
  DrawBand(c, 1 * BandH, 2, {200, 212, 58, 255}, grey);  // yellow-green
  DrawBand(c, 2 * BandH, 1, {255, 154, 46, 255}, grey);  // orange
  const Rgba red = {255, 75, 62, 255};
  DrawBand(c, 3 * BandH, 0, red, red);  // empty: red outline
  DrawText(c, 25, 3 * BandH + 5, "!", red, 2);
  return c;
}

Canvas DrawFrame() {
  Canvas c = MakeCanvas(2 * CellW, 2 * CellH, Clear);
  const Rgba letter = {245, 247, 250, 255};
  const Rgba caption = {159, 176, 192, 255};

  // Top-left cell: L, previous mode.
  DrawShoulder(c, 0, 0);
  DrawText(c, 7, 4, "L", letter, 2);
  // The captions keep 2 clear columns from the screen's edges.
  DrawText(c, 2, 22, "MODE", caption);

  // Top-right cell: R, next mode, the mirror image of the L hint.
  Canvas left = MakeCanvas(CellW, CellH, Clear);
  DrawShoulder(left, 0, 0);
  MirrorInto(left, 0, 0, CellW, CellH, c, CellW, 0);
  DrawText(c, CellW + 17 + 6, 4, "R", letter, 2);
  DrawText(c, 2 * CellW - 2 - TextWidth("MODE"), 22, "MODE", caption);

  // Second row, left cell (shown in the bottom-right corner): START quits.
  FillPanel(c, 2, CellH + 2, 36, 13, 6, 1, {16, 20, 27, 255}, {84, 96, 112, 255});
  DrawText(c, 2 + (36 - TextWidth("START")) / 2, CellH + 5, "START", letter);
  DrawText(c, (CellW - TextWidth("QUIT")) / 2, CellH + 18, "QUIT", {255, 138, 128, 255});

  // The second row's right cell is never shown; it stays clear.
  return c;
}

Canvas DrawIcon() {
  Canvas c = MakeCanvas(32, 32, Clear);
  // A dark tile, so the icon reads on light and dark menus alike.
  FillPanel(c, 0, 0, 32, 32, 6, 1, {51, 71, 92, 255}, {22, 32, 45, 255});
  // The full band of the meter, enlarged: a battery on its side with three green segments.
  const Rgba grey = {216, 222, 230, 255};
  FillRoundRect(c, 26, 12, 4, 8, 1, grey);  // the terminal nub
  FillPanel(c, 3, 8, 24, 16, 3, 2, grey, {12, 18, 25, 255});
  for (int s = 0; s < 3; ++s) {
    int sx = 6 + s * 6;
    FillRoundRect(c, sx, 11, 5, 10, 1, {60, 207, 90, 255});
    FillRect(c, sx + 1, 12, 3, 1, {255, 255, 255, 80});
  }
  return c;
}
