// The committed pictures are exactly what tools/make-assets draws, and have the geometry the layout needs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/harness.h"

namespace {

std::string Committed(const char *name) { return std::string(BATTMON_ASSETS_DIR) + "/" + name; }

struct DisplayAssets : testing::Test {
  std::string dir;
  void SetUp() override {
    dir = MakeTempDir("assets");
    ASSERT_EQ(RunCommand({BATTMON_MAKE_ASSETS, dir}), 0) << BATTMON_MAKE_ASSETS << " " << dir;
  }
  void TearDown() override { RemoveTree(dir); }
};

SDL_Color RgbaAt(SDL_Surface *s, int x, int y) {
  Uint32 p = 0;
  std::memcpy(&p, static_cast<Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  SDL_Color c;
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.unused);
  return c;
}

// Relative luminance of an sRGB colour, as contrast ratios are defined on it.
double Luminance(SDL_Color c) {
  auto channel = [](Uint8 v) {
    double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Same size and the same RGBA value at every pixel, whatever the PNG bytes.
void ExpectSamePixels(const std::string &a, const std::string &b) {
  SDL_Surface *sa = IMG_Load(a.c_str());
  SDL_Surface *sb = IMG_Load(b.c_str());
  ASSERT_NE(sa, nullptr) << a << ": " << SDL_GetError();
  ASSERT_NE(sb, nullptr) << b << ": " << SDL_GetError();
  ASSERT_EQ(sa->w, sb->w) << a;
  ASSERT_EQ(sa->h, sb->h) << a;
  for (int y = 0; y < sa->h; ++y)
    for (int x = 0; x < sa->w; ++x) {
      Uint8 r1, g1, b1, a1, r2, g2, b2, a2;
      Uint32 p1 = 0, p2 = 0;
      std::memcpy(&p1, static_cast<Uint8 *>(sa->pixels) + y * sa->pitch + x * sa->format->BytesPerPixel,
                  sa->format->BytesPerPixel);
      std::memcpy(&p2, static_cast<Uint8 *>(sb->pixels) + y * sb->pitch + x * sb->format->BytesPerPixel,
                  sb->format->BytesPerPixel);
      SDL_GetRGBA(p1, sa->format, &r1, &g1, &b1, &a1);
      SDL_GetRGBA(p2, sb->format, &r2, &g2, &b2, &a2);
      ASSERT_TRUE(r1 == r2 && g1 == g2 && b1 == b2 && a1 == a2)
          << a << " differs from the drawn picture at (" << x << ", " << y << ")";
    }
  SDL_FreeSurface(sa);
  SDL_FreeSurface(sb);
}

TEST_F(DisplayAssets, CommittedPicturesMatchTheTool) {
  for (const char *name : {"body.png", "battery.png", "frame.png"})
    ExpectSamePixels(Committed(name), dir + "/" + name);
  // The icon of the console's menu and the desktop launchers is drawn by the same tool.
  ExpectSamePixels(std::string(BATTMON_PACKAGING_DIR) + "/battmon.png", dir + "/battmon.png");
}

TEST(DisplayPictures, HaveTheGeometryTheLayoutAssumes) {
  SDL_Surface *body = IMG_Load(Committed("body.png").c_str());
  SDL_Surface *battery = IMG_Load(Committed("battery.png").c_str());
  SDL_Surface *frame = IMG_Load(Committed("frame.png").c_str());
  ASSERT_TRUE(body && battery && frame) << SDL_GetError();
  EXPECT_GE(body->w, 320);
  EXPECT_GE(body->h, 240);
  EXPECT_EQ(battery->h % 4, 0) << "four equal bands";
  EXPECT_EQ(frame->w % 2, 0) << "two whole columns";
  EXPECT_GE(frame->h, 58) << "two whole rows of 29";
  // The standard sizes (screen 320x240, meter 64x100, frame 80x58), so the start-up log shows them.
  EXPECT_EQ(battery->w, 64);
  EXPECT_EQ(battery->h, 100);
  EXPECT_EQ(frame->w, 80);
  EXPECT_EQ(frame->h, 58);
  // The pictures carry alpha: the meter and the frame are see-through around their shapes.
  EXPECT_NE(battery->format->Amask, 0u);
  EXPECT_NE(frame->format->Amask, 0u);
  SDL_FreeSurface(body);
  SDL_FreeSurface(battery);
  SDL_FreeSurface(frame);
}

// The "BATTERY MONITOR" label (15 glyphs of 6 columns from (6, 227), 7 rows) reads at 4.5:1 or more
// against the background beside it, and the "MODE" captions (rows 22 to 28 of the top cells) leave
// the two columns nearest the screen's edges clear.
TEST(DisplayPictures, LabelsAreReadableAndClearOfTheScreenEdges) {
  SDL_Surface *body = IMG_Load(Committed("body.png").c_str());
  SDL_Surface *frame = IMG_Load(Committed("frame.png").c_str());
  ASSERT_TRUE(body && frame) << SDL_GetError();
  for (int y = 227; y < 234; ++y) {
    double brightest = 0;
    for (int x = 6; x < 6 + 15 * 6; ++x) brightest = std::max(brightest, Luminance(RgbaAt(body, x, y)));
    const double behind = Luminance(RgbaAt(body, 3, y));
    if (brightest == behind) continue;  // a row between the glyphs' strokes
    EXPECT_GE((brightest + 0.05) / (behind + 0.05), 4.5) << "row " << y;
  }
  for (int y = 22; y < 29; ++y)
    for (int x : {0, 1, frame->w - 2, frame->w - 1})
      EXPECT_EQ(RgbaAt(frame, x, y).unused, 0)
          << "frame.png has a caption pixel at (" << x << ", " << y << ")";
  SDL_FreeSurface(body);
  SDL_FreeSurface(frame);
}

}  // namespace
