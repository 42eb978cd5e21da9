// DrawScreen: the blits of one frame, their order and rectangles, and what the blit writes back.
#include <SDL.h>
#include <gtest/gtest.h>

#include "state/state.h"
#include "display/screen.h"
#include "display_fixture.h"

namespace {

using DisplayScreen = DisplayScene;

bool Same(const SDL_Rect &a, const SDL_Rect &b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Background, meter band, two text lines, three frame cells: the order and the rectangles.
TEST_F(DisplayScreen, BlitsInOrderWithTheTableElementsThemselves) {
  // Together the four cases reach each level from 0 to 3, and a reading of 0 in F100 gives level
  // 3.
  struct Case {
    uint8_t mode;
    uint16_t reading;
    int level;
  } cases[] = {{ModeF100, 900, 0}, {ModeF200, 721, 1}, {ModeDebug, 650, 2}, {ModeF100, 0, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " reading " << c.reading);
    AppState.Mode = c.mode;
    Blits.clear();
    RecordBlits = true;
    DrawScreen(c.reading);
    RecordBlits = false;
    EXPECT_EQ(AppState.Level, c.level);
    // An assertion rather than an expectation: the checks below index up to Blits[6] and must not
    // run on a shorter list.
    ASSERT_EQ(Blits.size(), 7u);
    SDL_Surface *screen = slots[SlotScreen];
    for (const BlitCall &b : Blits) EXPECT_EQ(b.dst, screen);

    EXPECT_EQ(Blits[0].src, slots[SlotBody]);
    // Null rectangles mean the whole surface drawn at the screen's top left corner.
    EXPECT_EQ(Blits[0].srcRect, nullptr);
    EXPECT_EQ(Blits[0].dstRect, nullptr);

    EXPECT_EQ(Blits[1].src, slots[SlotBattery]);
    // Addresses are compared, not values: the blit must get the table elements themselves, or its
    // write-back would miss the tables.
    EXPECT_EQ(Blits[1].srcRect, &AppState.BattLvs[c.level]);
    EXPECT_EQ(Blits[1].dstRect, AppState.BattPos);
    // The position holds in the later cases too, since a band wholly on the screen is not moved by
    // the write-back.
    EXPECT_EQ(Blits[1].dstValue.x, 128);
    EXPECT_EQ(Blits[1].dstValue.y, 96);

    for (int t = 2; t <= 3; ++t) {  // the rendered lines, whole, each to its own place
      EXPECT_NE(Blits[t].src, slots[SlotBody]);
      EXPECT_EQ(Blits[t].srcRect, nullptr);
      EXPECT_NE(Blits[t].dstRect, nullptr);
    }
    // Band top 96, band height 25 and a gap of 12 give 133.
    EXPECT_EQ(Blits[2].dstValue.y, 133);
    EXPECT_EQ(Blits[3].dstValue.y, 2);

    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Blits[4 + i].src, slots[SlotFrame]);
      EXPECT_EQ(Blits[4 + i].srcRect, &AppState.LRParts[i]);
      EXPECT_EQ(Blits[4 + i].dstRect, &AppState.LRPos[i]);
    }
    EXPECT_EQ(Blits[5].dstValue.x, 280);
    EXPECT_EQ(Blits[6].dstValue.x, 280);
    EXPECT_EQ(Blits[6].dstValue.y, 211);
  }
}

TEST_F(DisplayScreen, FirstFrameWritesTheDrawnSizesBackIntoTheTables) {
  const SDL_Rect lrParts[3] = {AppState.LRParts[0], AppState.LRParts[1], AppState.LRParts[2]};
  DrawScreen(700);
  EXPECT_EQ(AppState.BattPos->x, 128);
  EXPECT_EQ(AppState.BattPos->y, 96);
  EXPECT_EQ(AppState.BattPos->w, 64);
  EXPECT_EQ(AppState.BattPos->h, 25);
  // With cells of 40 by 29, 280 + 40 = 320 and 211 + 29 = 240 just reach the screen's edges, so
  // nothing is clipped and the full size is written back.
  const Sint16 xs[3] = {0, 280, 280}, ys[3] = {0, 0, 211};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(AppState.LRPos[i].x, xs[i]) << i;
    EXPECT_EQ(AppState.LRPos[i].y, ys[i]) << i;
    EXPECT_EQ(AppState.LRPos[i].w, 40) << i;
    EXPECT_EQ(AppState.LRPos[i].h, 29) << i;
    EXPECT_TRUE(Same(AppState.LRParts[i], lrParts[i])) << "source cells are only read";
  }
}

// A 1000-row meter puts BattPos.y at -16: clipped in the first frame, then whole from y 0.
TEST_F(DisplayScreen, MeterClippedAtTheTopMovesToTheEdgeForLaterFrames) {
  SDL_Surface *tall = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 1000, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
  ASSERT_NE(tall, nullptr);
  UseBattery(tall);
  ASSERT_EQ(AppState.BattPos->y, -16);

  RecordBlits = true;
  DrawScreen(900);
  // The recorded copy predates the blit and still holds -16, while the table already holds the
  // clipped result: 16 of the 250 rows are cut off, which leaves y 0 and height 234.
  EXPECT_EQ(Blits[1].dstValue.y, -16);
  EXPECT_EQ(AppState.BattPos->y, 0);
  EXPECT_EQ(AppState.BattPos->h, 250 - 16);
  // The status line already follows the moved meter: 0 + 250 + 12.
  EXPECT_EQ(Blits[2].dstValue.y, 262);

  // Without this the indexes below would still refer to the first frame.
  Blits.clear();
  DrawScreen(900);
  RecordBlits = false;
  // From y 0 the 250-row band overruns the 240-row screen by 10 rows, so the height written back
  // is 240.
  EXPECT_EQ(Blits[1].dstValue.y, 0);
  EXPECT_EQ(AppState.BattPos->h, 240) << "drawn whole from its top row down to the screen's bottom";
}

TEST_F(DisplayScreen, ModeOutsideTheTableDrawsNoTextButTheOtherFiveBlits) {
  // The modes are 0 to 2, so 3 is the first value past the table.
  AppState.Mode = 3;
  RecordBlits = true;
  DrawScreen(700);
  RecordBlits = false;
  ASSERT_EQ(Blits.size(), 5u);
  EXPECT_TRUE(Rendered.empty());
  EXPECT_EQ(Blits[0].src, slots[SlotBody]);
  EXPECT_EQ(Blits[1].src, slots[SlotBattery]);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(Blits[i].src, slots[SlotFrame]);
}

TEST_F(DisplayScreen, LineTheFontCannotRenderIsLeftOut) {
  // The wrapped renderer now returns null after noting the text, so two lines are recorded but
  // neither is blitted, and the frame cells move up to index 2.
  RenderNothing = true;
  RecordBlits = true;
  DrawScreen(700);
  RecordBlits = false;
  EXPECT_EQ(Rendered.size(), 2u) << "both lines were tried";
  ASSERT_EQ(Blits.size(), 5u);
  EXPECT_EQ(Blits[1].src, slots[SlotBattery]);
  EXPECT_EQ(Blits[2].src, slots[SlotFrame]);
}

}  // namespace
