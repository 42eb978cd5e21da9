// DrawStatusText: the texts by mode and reading, and where the two lines go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "state/state.h"
#include "display/placement.h"
#include "display/statustext.h"
#include "display_fixture.h"

namespace {

using DisplayStatusText = DisplayScene;

TEST_F(DisplayStatusText, TextsByModeAndReading) {
  struct Case {
    uint8_t mode;
    uint16_t reading;
    const char *status, *model;
  } cases[] = {
      {ModeF100, 700, "Charge level: 1 (700)", "GP2X F100"},
      {ModeF100, 0, "Error reading \"/dev/batt\"", "GP2X F100"},
      {ModeF100, 65535, "Charge level: 3 (65535)", "GP2X F100"},
      {ModeF200, 833, "Charge level: 3 (833 Aprox.)", "GP2X F200"},
      {ModeF200, 600, "Charge level: 0 (600 Aprox.)", "GP2X F200"},
      {ModeF200, 0, "Error reading \"/dev/mmsp2adc\"", "GP2X F200"},
      {ModeDebug, 721, "Charge level: 2 (721)", "PC/DEBUG Mode"},
      {ModeDebug, 0, "Charge level: 0 (0)", "PC/DEBUG Mode"},
  };
  for (const Case &c : cases) {
    AppState.Mode = c.mode;
    ReleaseTextLines();  // both lines rendered afresh, so both texts reach the font
    Rendered.clear();
    RecordBlits = true;
    DrawStatusText(c.reading);
    RecordBlits = false;
    ASSERT_EQ(Rendered.size(), 2u);
    EXPECT_EQ(Rendered[0], c.status);
    EXPECT_EQ(Rendered[1], c.model);
  }
  for (uint8_t mode : {3, 255}) {
    AppState.Mode = mode;
    Rendered.clear();
    Blits.clear();
    RecordBlits = true;
    DrawStatusText(700);
    RecordBlits = false;
    EXPECT_TRUE(Rendered.empty() && Blits.empty()) << "mode " << int(mode);
  }
}

// Both lines centred: x = 160 - TW / 2; status 12 rows below the band, model line at y 2.
TEST_F(DisplayStatusText, LinesAreCentredBelowTheMeterAndAtTheTop) {
  AppState.Mode = ModeF200;
  RecordBlits = true;
  DrawStatusText(833);
  RecordBlits = false;
  ASSERT_EQ(Blits.size(), 2u);
  for (const BlitCall &b : Blits) {
    EXPECT_EQ(b.srcRect, nullptr);
    EXPECT_EQ(b.dstValue.x, 160 - b.srcW / 2);
    EXPECT_GT(b.srcW, 50) << "a real rendered line";
  }
  EXPECT_EQ(Blits[0].dstValue.y, 96 + 25 + 12);
  EXPECT_EQ(Blits[1].dstValue.y, 2);
  EXPECT_EQ(Blits[0].dstRect, Blits[1].dstRect) << "one local rectangle serves both lines";
}

TEST(DisplayPlacement, ModelLineFollowsTheFontSize) {
  const int sizes[] = {4, 5, 10, 12, 16, 25}, ys[] = {0, 1, 2, 2, 3, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ModelLineY(sizes[i]), ys[i]) << "FontSize " << sizes[i];
}

TEST(DisplayPlacement, StatusLineTruncatesBandBottomPlusGap) {
  const int sizes[] = {4, 5, 10, 12, 16, 25}, ys[] = {125, 127, 133, 135, 140, 151};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StatusLineY(121, sizes[i]), ys[i]) << "FontSize " << sizes[i];
}

TEST(DisplayPlacement, CentringHalvesBothWidths) {
  EXPECT_EQ(CentredX(320, 121), 100);
  EXPECT_EQ(CentredX(320, 120), 100);
  EXPECT_EQ(CentredX(321, 121), 100);
  EXPECT_EQ(CentredX(320, 400), -40) << "wider than the screen: the blit clips it";
}

}  // namespace
