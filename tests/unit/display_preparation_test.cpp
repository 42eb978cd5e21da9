// Frames from the prepared pictures (an opaque background kept in the screen's format, the meter
// and the frame cells blitted in run-length form), with text lines rendered only when their text
// changes and the status line's row worked out once. Every frame must equal, byte for byte, the
// frame drawn the plain way: every picture blended from its alpha copy and both lines rendered afresh.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "state/state.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "battery/level.h"
#include "display/placement.h"
#include "display/preparation.h"
#include "display/screen.h"
#include "display/statustext.h"
#include "display_fixture.h"

std::set<SDL_Surface *> Freed;  // surfaces given to SDL_FreeSurface

extern "C" {
void __real_SDL_FreeSurface(SDL_Surface *s);
void __wrap_SDL_FreeSurface(SDL_Surface *s) {
  Freed.insert(s);
  __real_SDL_FreeSurface(s);
}
}

namespace {

struct Step {
  uint8_t mode;
  uint16_t reading;
};

// The texts of a frame, from the table every user sees.
std::string StatusTextOf(uint8_t mode, uint16_t reading) {
  if (reading == 0 && mode == ModeF100) return "Error reading \"/dev/batt\"";
  if (reading == 0 && mode == ModeF200) return "Error reading \"/dev/mmsp2adc\"";
  char text[64];
  std::snprintf(text, sizeof text, "Charge level: %d (%d%s)", 3 - LevelOf(reading), reading,
                mode == ModeF200 ? " Aprox." : "");
  return text;
}
const char *ModelTextOf(uint8_t mode) {
  return mode == ModeF100 ? "GP2X F100" : mode == ModeF200 ? "GP2X F200" : "PC/DEBUG Mode";
}

class DisplayPreparation : public DisplayScene {
 protected:
  void SetUp() override {
    DisplayScene::SetUp();
    if (HasFatalFailure()) return;
    alphaBody = LoadImage(AssetPath("body.png").c_str());
    alphaBattery = LoadImage(AssetPath("battery.png").c_str());
    alphaFrame = LoadImage(AssetPath("frame.png").c_str());
    ASSERT_TRUE(alphaBody && alphaBattery && alphaFrame) << SDL_GetError();
    loadedBody = slots[SlotBody];
    Freed.clear();
    PreparePictures();  // as start-up prepares them
    SDL_PixelFormat *f = slots[SlotScreen]->format;
    plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    ASSERT_NE(plain, nullptr) << SDL_GetError();
    plainBattPos = *AppState.BattPos;
    for (int i = 0; i < 3; ++i) plainLRPos[i] = AppState.LRPos[i];
  }
  void TearDown() override {
    SDL_FreeSurface(plain);
    SDL_FreeSurface(alphaBody);
    SDL_FreeSurface(alphaBattery);
    SDL_FreeSurface(alphaFrame);
    DisplayScene::TearDown();
  }
  // Replaces the background with a copy of the alpha picture where one pixel is translucent.
  void UseBodyWithOneTranslucentPixel() {
    SDL_Surface *body = SDL_ConvertSurface(alphaBody, alphaBody->format, SDL_SWSURFACE);
    ASSERT_NE(body, nullptr);
    SDL_LockSurface(body);
    Uint32 *p = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(body->pixels) + 100 * body->pitch) + 200;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*p, body->format, &r, &g, &b, &a);
    *p = SDL_MapRGBA(body->format, r, g, b, 128);
    SDL_UnlockSurface(body);
    SDL_SetAlpha(body, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    SDL_FreeSurface(alphaBody);
    alphaBody = body;
    SDL_FreeSurface(slots[SlotBody]);
    SDL_Surface *copy = SDL_ConvertSurface(body, body->format, SDL_SWSURFACE);
    SDL_SetAlpha(copy, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    slots[SlotBody] = KeepOpaqueAsScreenFormat(copy);
    EXPECT_EQ(slots[SlotBody], copy) << "a translucent pixel keeps the alpha picture";
  }
  // One frame the plain way into `plain`, with its own copies of the written-back rectangles.
  void DrawPlain(uint8_t mode, uint16_t reading) {
    SDL_BlitSurface(alphaBody, nullptr, plain, nullptr);
    SDL_BlitSurface(alphaBattery, &AppState.BattLvs[LevelOf(reading)], plain, &plainBattPos);
    if (mode <= ModeDebug) {
      SDL_Rect at = {0, 0, 0, 0};
      DrawPlainLine(StatusTextOf(mode, reading),
                    StatusLineY(plainBattPos.y + slots[SlotBattery]->h / 4, FontSize), &at);
      DrawPlainLine(ModelTextOf(mode), ModelLineY(FontSize), &at);
    }
    for (int i = 0; i < 3; ++i) SDL_BlitSurface(alphaFrame, &AppState.LRParts[i], plain, &plainLRPos[i]);
  }
  void DrawPlainLine(const std::string &text, int32_t y, SDL_Rect *at) {
    SDL_Surface *line = TTF_RenderText_Blended(AppState.Font, text.c_str(), TextColor);
    ASSERT_NE(line, nullptr);
    at->x = static_cast<Sint16>(CentredX(320, line->w));
    at->y = static_cast<Sint16>(y);
    SDL_BlitSurface(line, nullptr, plain, at);
    SDL_FreeSurface(line);
  }
  // Draws each step both ways and compares the raw 16-bit pixels after every frame.
  void ExpectSameFrames(const Step *steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const Step &s = steps[i];
      AppState.Mode = s.mode;
      DrawScreen(s.reading);
      DrawPlain(s.mode, s.reading);
      EXPECT_EQ(FirstDifference(), "")
          << "frame " << i << ", mode " << int(s.mode) << ", reading " << s.reading;
      EXPECT_EQ(AppState.BattPos->y, plainBattPos.y);
      EXPECT_EQ(AppState.BattPos->h, plainBattPos.h);
    }
  }
  std::string FirstDifference() {
    SDL_Surface *screen = slots[SlotScreen];
    if (screen->format->BytesPerPixel != 2) return "the screen is not 16-bit";
    SDL_LockSurface(screen);
    SDL_LockSurface(plain);
    std::string where;
    for (int y = 0; y < 240 && where.empty(); ++y) {
      const Uint8 *a = static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch;
      const Uint8 *b = static_cast<const Uint8 *>(plain->pixels) + y * plain->pitch;
      for (int x = 0; x < 320 * 2; ++x)
        if (a[x] != b[x]) {
          std::ostringstream os;
          os << "first difference at (" << x / 2 << ", " << y << ")";
          where = os.str();
          break;
        }
    }
    SDL_UnlockSurface(plain);
    SDL_UnlockSurface(screen);
    return where;
  }
  SDL_Surface *alphaBody = nullptr, *alphaBattery = nullptr, *alphaFrame = nullptr;
  SDL_Surface *loadedBody = nullptr;  // the background as loaded, before the preparation
  SDL_Surface *plain = nullptr;
  SDL_Rect plainBattPos = {0, 0, 0, 0};
  SDL_Rect plainLRPos[3] = {};
};

// Every mode at every level, both error texts, a mode change there and back, a reading that stays
// and one that changes, and a mode outside the table.
const Step Frames[] =
    {
        {ModeF100, 900},  {ModeF100, 721},  {ModeF100, 650},  {ModeF100, 500},  {ModeF100, 0},
        {ModeF200, 900},  {ModeF200, 721},  {ModeF200, 650},  {ModeF200, 500},  {ModeF200, 0},
        {ModeDebug, 900}, {ModeDebug, 721}, {ModeDebug, 650}, {ModeDebug, 500}, {ModeDebug, 0},
        {ModeF100, 0},    {ModeF100, 0},                      // the error text stays
        {ModeF100, 700},  {ModeF200, 700},  {ModeF100, 700},  // there and back, same reading
        {ModeDebug, 700}, {ModeF100, 700},                    // same status text in another mode
        {ModeF100, 700},  {ModeF100, 701},  {ModeF100, 701},  {3, 701},         {ModeF100, 701},
};

TEST_F(DisplayPreparation, PreparationKeepsTheBackgroundAndMarksTheMeterAndCells) {
  EXPECT_EQ(slots[SlotBody]->format->BitsPerPixel, 16);
  EXPECT_EQ(slots[SlotBody]->flags & SDL_SRCALPHA, 0u) << "a plain copy, not a blend";
  EXPECT_NE(slots[SlotBody], loadedBody);
  EXPECT_EQ(Freed, std::set<SDL_Surface *>{loadedBody}) << "the replaced background is freed, nothing else";
  EXPECT_TRUE(IsOpaque(alphaBody));
  EXPECT_FALSE(IsOpaque(alphaBattery)) << "the meter has clear and translucent pixels";
  EXPECT_NE(slots[SlotBattery]->flags & (SDL_RLEACCELOK | SDL_RLEACCEL), 0u);
  EXPECT_NE(slots[SlotFrame]->flags & (SDL_RLEACCELOK | SDL_RLEACCEL), 0u);
}

// Alpha 248 to 254 is copied by the plain blit and blended by the run-length one: no run-length then.
TEST_F(DisplayPreparation, AlphaNearlyOpaqueKeepsThePlainBlitForTheMeter) {
  const int alphas[] = {247, 248, 250, 254, 255};
  const bool alike[] = {true, false, false, false, true};
  for (int i = 0; i < 5; ++i) {
    SDL_Surface *pic = SDL_ConvertSurface(alphaBattery, alphaBattery->format, SDL_SWSURFACE);
    ASSERT_NE(pic, nullptr);
    SDL_Rect at = {10, 30, 40, 1};  // a row across the level-1 band
    SDL_FillRect(pic, &at, SDL_MapRGBA(pic->format, 250, 250, 250, static_cast<Uint8>(alphas[i])));
    EXPECT_EQ(DrawsAlikeRunLength(pic, slots[SlotScreen]), alike[i]) << "alpha " << alphas[i];
    if (alphas[i] == 250) {
      SDL_FreeSurface(alphaBattery);
      alphaBattery = SDL_ConvertSurface(pic, pic->format, SDL_SWSURFACE);
      SDL_SetAlpha(alphaBattery, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
      SDL_SetAlpha(pic, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
      UseRunLengthWhereAlike(pic, slots[SlotScreen]);
      EXPECT_EQ(pic->flags & (SDL_RLEACCELOK | SDL_RLEACCEL), 0u);
      UseBattery(pic);
      plainBattPos = *AppState.BattPos;
      const Step steps[] = {{ModeF100, 721}, {ModeF100, 721}, {ModeF100, 500}};
      ExpectSameFrames(steps, 3);
    } else {
      SDL_FreeSurface(pic);
    }
  }
}

// Any alpha below 255 keeps the blend, the edge case 254 too.
TEST_F(DisplayPreparation, OnePixelBelowFullAlphaMakesThePictureTranslucent) {
  for (Uint8 alpha : {254, 128, 0}) {
    SDL_Surface *pic = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 3, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    ASSERT_NE(pic, nullptr);
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 10, 20, 30, 255));
    EXPECT_TRUE(IsOpaque(pic));
    SDL_Rect last = {6, 2, 1, 1};
    SDL_FillRect(pic, &last, SDL_MapRGBA(pic->format, 10, 20, 30, alpha));
    EXPECT_FALSE(IsOpaque(pic)) << "alpha " << int(alpha);
    EXPECT_EQ(KeepOpaqueAsScreenFormat(pic), pic);
    SDL_FreeSurface(pic);
  }
}

// A picture that cannot be judged keeps its plain blit: start-up's pictures always have 32 bits
// and alpha, and its screen 16 bits, but a port may differ. Each picture is fully opaque.
TEST_F(DisplayPreparation, PicturesOrScreensThatCannotBeJudgedKeepThePlainBlit) {
  struct Case {
    const char *what;
    int pictureBpp;
    Uint32 alphaMask;
    int screenBpp;
    bool opaque, alike;
  } cases[] = {
      {"32-bit with alpha on 16 bits", 32, 0xff000000, 16, true, true},
      {"32-bit without alpha", 32, 0, 16, false, false},
      {"16-bit picture", 16, 0, 16, false, false},
      {"screen of 32 bits", 32, 0xff000000, 32, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface *pic =
        c.pictureBpp == 32
            ? SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 32, 0xff0000, 0xff00, 0xff, c.alphaMask)
            : SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 16, 0xf800, 0x7e0, 0x1f, 0);
    SDL_Surface *screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, c.screenBpp, 0, 0, 0, 0);
    ASSERT_TRUE(pic && screen) << SDL_GetError();
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 10, 20, 30, 255));
    EXPECT_EQ(IsOpaque(pic), c.opaque);
    EXPECT_EQ(DrawsAlikeRunLength(pic, screen), c.alike);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(pic);
  }
}

TEST_F(DisplayPreparation, FramesEqualThePlainFramesByteForByte) {
  ExpectSameFrames(Frames, sizeof Frames / sizeof Frames[0]);
}

TEST_F(DisplayPreparation, BackgroundWithOneTranslucentPixelKeepsTheBlendAndTheSameFrames) {
  UseBodyWithOneTranslucentPixel();
  EXPECT_FALSE(IsOpaque(slots[SlotBody]));
  EXPECT_EQ(slots[SlotBody]->format->BitsPerPixel, 32);
  ExpectSameFrames(Frames, 6);
}

// A meter taller than the screen is clipped at the top in the first frame, which moves its
// rectangle to row 0 for good; the status line's row follows from there. With 880 rows the line
// lies within the screen, one row lower than the layout's rectangle would put it. A meter put in
// after frames of another forgets the old row.
TEST_F(DisplayPreparation, MeterClippedAtTheTopGivesTheSameFrames) {
  const Step first[] = {{ModeF100, 900}};
  ExpectSameFrames(first, 1);
  struct Case {
    int rows;
    int layoutY;
  } cases[] = {{1000, -16}, {880, -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows");
    SDL_Surface *tall =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 64, c.rows, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    ASSERT_NE(tall, nullptr);
    SDL_FillRect(tall, nullptr, SDL_MapRGBA(tall->format, 200, 40, 40, 255));
    SDL_FreeSurface(alphaBattery);
    alphaBattery = SDL_ConvertSurface(tall, tall->format, SDL_SWSURFACE);
    SDL_SetAlpha(alphaBattery, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    UseRunLengthWhereAlike(tall, slots[SlotScreen]);
    UseBattery(tall);
    plainBattPos = *AppState.BattPos;
    ASSERT_EQ(plainBattPos.y, c.layoutY);
    const Step steps[] = {{ModeF100, 900}, {ModeF100, 900}, {ModeF100, 500}, {ModeF200, 500}};
    ExpectSameFrames(steps, 4);
    EXPECT_EQ(AppState.BattPos->y, 0);
  }
}

// Renders counted through the font's wrap: a line whose text stays is not rendered again.
TEST_F(DisplayPreparation, LineIsRenderedOnlyWhenItsTextChanges) {
  struct Case {
    uint8_t mode;
    uint16_t reading;
    std::vector<std::string> rendered;
  } cases[] = {
      {ModeDebug, 700, {"Charge level: 1 (700)", "PC/DEBUG Mode"}},
      {ModeDebug, 700, {}},
      {ModeDebug, 701, {"Charge level: 1 (701)"}},
      {ModeF100, 701, {"GP2X F100"}},  // same status text in the new mode
      {ModeF100, 0, {"Error reading \"/dev/batt\""}},
      {ModeF100, 0, {}},
      {ModeF200, 0, {"Error reading \"/dev/mmsp2adc\"", "GP2X F200"}},
      {ModeF200, 833, {"Charge level: 3 (833 Aprox.)"}},
      {3, 833, {}},
      {ModeF200, 833, {}},
      {ModeF100, 833, {"Charge level: 3 (833)", "GP2X F100"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " reading " << c.reading);
    AppState.Mode = c.mode;
    Rendered.clear();
    Blits.clear();
    RecordBlits = true;
    DrawScreen(c.reading);
    RecordBlits = false;
    EXPECT_EQ(Rendered, c.rendered);
    EXPECT_EQ(Blits.size(), c.mode <= ModeDebug ? 7u : 5u) << "every line is still drawn";
  }
}

TEST_F(DisplayPreparation, LineTheFontCouldNotRenderIsTriedAgain) {
  RenderNothing = true;
  DrawScreen(700);
  RenderNothing = false;
  RecordBlits = true;
  DrawScreen(700);
  RecordBlits = false;
  EXPECT_EQ(Rendered.size(), 2u);
  EXPECT_EQ(Blits.size(), 7u);
}

// Shutdown frees the kept lines too, and still names only the three pictures.
TEST_F(DisplayPreparation, ShutdownFreesTheKeptLinesWithoutALogLine) {
  RecordBlits = true;
  DrawScreen(700);
  ASSERT_EQ(Blits.size(), 7u);
  SDL_Surface *status = Blits[2].src, *model = Blits[3].src;
  Freed.clear();
  testing::internal::CaptureStdout();
  Shutdown();
  const std::string log = testing::internal::GetCapturedStdout();
  RecordBlits = false;
  EXPECT_EQ(Freed.count(status), 1u);
  EXPECT_EQ(Freed.count(model), 1u);
  std::istringstream lines(log);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_TRUE(line.rfind("Freeing surface ", 0) == 0 || line == "Exited cleanly") << line;
  }
  EXPECT_EQ(count, 4);
  // Shutdown released what the fixture would release again.
  for (int i = SlotBody; i < SurfaceCount; ++i) slots[i] = nullptr;
  AppState.Font = nullptr;
}

}  // namespace
