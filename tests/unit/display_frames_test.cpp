// Whole frames on the dummy driver, saved with SDL_SaveBMP and compared with reference frames,
// plus spot pixels that say what moved when a frame differs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "state/state.h"
#include "display/screen.h"
#include "display_fixture.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(SDL_Surface *s, int x, int y) {
  Uint32 p = 0;
  SDL_LockSurface(s);
  const Uint8 *at = static_cast<Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: p = *at; break;
    case 2: p = *reinterpret_cast<const Uint16 *>(at); break;
    case 3: p = at[0] | at[1] << 8 | at[2] << 16; break;
    default: p = *reinterpret_cast<const Uint32 *>(at); break;
  }
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  return {r, g, b};
}

// The screen is 5-6-5: colours are compared at that precision whatever file format held them.
bool Same565(Rgb a, Rgb b) { return a.r >> 3 == b.r >> 3 && a.g >> 2 == b.g >> 2 && a.b >> 3 == b.b >> 3; }

bool Bright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

struct FrameCase {
  const char *name;
  uint8_t mode;
  uint16_t reading;
  int level;
};

const FrameCase Frames[] = {
    {"f100-full", ModeF100, 900, 0},
    {"f200-level1", ModeF200, 721, 1},
    {"debug-level2", ModeDebug, 650, 2},
    {"f100-error", ModeF100, 0, 3},
};

void PrintTo(const FrameCase &c, std::ostream *os) { *os << c.name; }

class DisplayFrames : public DisplayScene, public testing::WithParamInterface<FrameCase> {
 protected:
  // Where the saved frames go: BATTMON_FRAMES_OUT keeps them (to renew the references), else a temp folder.
  std::string SavePath(const char *name) {
    const char *out = std::getenv("BATTMON_FRAMES_OUT");
    return std::string(out ? out : testing::TempDir().c_str()) + "/" + name + ".bmp";
  }
  // A pixel of a picture shown at screen (sx, sy) where the picture is opaque.
  void ExpectFromPicture(SDL_Surface *screen, int sx, int sy, SDL_Surface *pic, int px, int py,
                         const char *what) {
    Rgb want = PixelAt(pic, px, py), got = PixelAt(screen, sx, sy);
    EXPECT_TRUE(Same565(want, got)) << what << " not at (" << sx << ", " << sy << "): screen has " << got.r
                                    << "," << got.g << "," << got.b << ", picture has " << want.r << ","
                                    << want.g << "," << want.b;
  }
  bool AnyBright(SDL_Surface *s, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Bright(PixelAt(s, x, y))) return true;
    return false;
  }
};

TEST_P(DisplayFrames, MatchesTheReferenceFrame) {
  const FrameCase &c = GetParam();
  AppState.Mode = c.mode;
  DrawScreen(c.reading);
  const std::string saved = SavePath(c.name);
  ASSERT_EQ(SDL_SaveBMP(slots[SlotScreen], saved.c_str()), 0) << SDL_GetError();

  SDL_Surface *frame = SDL_LoadBMP(saved.c_str());
  const std::string refPath = std::string(BATTMON_REFERENCE_DIR) + "/" + c.name + ".png";
  SDL_Surface *ref = IMG_Load(refPath.c_str());
  ASSERT_NE(frame, nullptr) << SDL_GetError();
  ASSERT_NE(ref, nullptr) << refPath << ": " << SDL_GetError();
  ASSERT_EQ(frame->w, 320);
  ASSERT_EQ(frame->h, 240);
  ASSERT_EQ(ref->w, 320);
  ASSERT_EQ(ref->h, 240);
  int differ = 0, fx = -1, fy = -1;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (!Same565(PixelAt(frame, x, y), PixelAt(ref, x, y)) && differ++ == 0) fx = x, fy = y;
  EXPECT_EQ(differ, 0) << c.name << ": " << differ << " pixels differ from " << refPath << ", the first at ("
                       << fx << ", " << fy << "); the frame is " << saved;

  SDL_Surface *screen = slots[SlotScreen];
  // The band of this level, centred at (128, 96): a charge segment (or, empty, the bare inside).
  ExpectFromPicture(screen, 128 + 10, 96 + 12, slots[SlotBattery], 10, c.level * 25 + 12,
                    "the meter band's first segment");
  ExpectFromPicture(screen, 128 + 56, 96 + 12, slots[SlotBattery], 56, c.level * 25 + 12,
                    "the meter band's terminal");
  // Frame cells in their corners: L top-left, R top-right, START bottom-right.
  ExpectFromPicture(screen, 8, 6, slots[SlotFrame], 8, 6, "the L hint's letter");
  ExpectFromPicture(screen, 280 + 31, 6, slots[SlotFrame], 40 + 31, 6, "the R hint's letter");
  ExpectFromPicture(screen, 280 + 20, 211 + 8, slots[SlotFrame], 20, 29 + 8, "the START hint");
  ExpectFromPicture(screen, 2, 2 + 120, slots[SlotBody], 2, 122, "the background");
  // White text: the status line from y 133 under the band, the model line from y 2.
  EXPECT_TRUE(AnyBright(screen, 60, 260, 133, 146)) << "no status line at y 133";
  EXPECT_FALSE(AnyBright(screen, 60, 260, 122, 132)) << "text between the meter and the status line";
  EXPECT_TRUE(AnyBright(screen, 100, 220, 2, 14)) << "no model line at y 2";
  EXPECT_FALSE(AnyBright(screen, 60, 260, 18, 90)) << "text below the model line";
  SDL_FreeSurface(frame);
  SDL_FreeSurface(ref);
}

INSTANTIATE_TEST_SUITE_P(Display, DisplayFrames, testing::ValuesIn(Frames),
                         [](const testing::TestParamInfo<FrameCase> &info) {
                           std::string n = info.param.name;
                           for (char &ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
