// The main loop's pacing, driven one cycle at a time with the delays, polls and flips recorded.
// Built three times: with the program's settings, and with 0 and with 3 wait steps per cycle;
// each test runs in the build whose settings it is about.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/loop.h"
#include "app/startup.h"
#include "state/state.h"

namespace {
// F<mode> a flip that presents a frame drawn in that mode (F- one with no frame drawn since the
// last flip), P an empty poll, E a poll that found an event, D<ms> a delay.
std::string Trace;
int DrawnMode = -1;  // the mode of the frame drawn since the last flip
int DelayCount = 0;
int PushAtDelay = -1;  // push the queued events once, during this delay of a cycle (1-based)
SDL_Event Queued[4];
int QueuedCount = 0;
}  // namespace

extern "C" {
void __real_SDL_Delay(Uint32 ms);
int __real_SDL_PollEvent(SDL_Event *event);
int __real_SDL_Flip(SDL_Surface *screen);
void __real__Z10DrawScreent(uint16_t reading);  // DrawScreen(uint16_t)

void __wrap__Z10DrawScreent(uint16_t reading) {
  __real__Z10DrawScreent(reading);
  DrawnMode = AppState.Mode;
}

void __wrap_SDL_Delay(Uint32 ms) {
  Trace += "D" + std::to_string(ms);
  if (++DelayCount != PushAtDelay) return;
  for (int i = 0; i < QueuedCount; ++i) SDL_PushEvent(&Queued[i]);
  PushAtDelay = -1;  // once
}
int __wrap_SDL_PollEvent(SDL_Event *event) {
  int got = __real_SDL_PollEvent(event);
  Trace += got ? "E" : "P";
  return got;
}
int __wrap_SDL_Flip(SDL_Surface *screen) {
  Trace += "F" + (DrawnMode < 0 ? std::string("-") : std::to_string(DrawnMode));
  DrawnMode = -1;
  DelayCount = 0;
  return __real_SDL_Flip(screen);
}
}

namespace {

[[maybe_unused]] SDL_Event KeyDown(SDLKey sym) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

[[maybe_unused]] SDL_Event Quit() {
  SDL_Event e = {};
  e.type = SDL_QUIT;
  return e;
}

[[maybe_unused]] std::string Repeat(const std::string &piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

class PacingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The staged folder holds the pictures and the font.
    ASSERT_EQ(chdir(BATTMON_STAGE_DIR), 0);
    char name[] = "battmon";
    char *argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_EQ(Init(argc, argv), 0);
  }
  void SetUp() override {
    SDL_Event e;
    while (__real_SDL_PollEvent(&e)) {
    }
    Trace.clear();
    DrawnMode = -1;
    PushAtDelay = -1;
    QueuedCount = 0;
    AppState.Mode = ModeDebug;
    AppState.Done = 0;
  }
  void QueueDuringDelay(int delay, std::initializer_list<SDL_Event> events) {
    PushAtDelay = delay;
    QueuedCount = 0;
    for (const SDL_Event &e : events) Queued[QueuedCount++] = e;
  }
};

#if BATTMON_CYCLE_STEPS == 50  // the program's settings
TEST_F(PacingTest, WithoutInputFiftyDelaysOfTwentyEachAfterAPoll) {
  RunCycle();
  RunCycle();
  std::string wait = Repeat("PD20", 50);
  EXPECT_EQ(Trace, "F2" + wait + "F2" + wait);
  EXPECT_EQ(AppState.Tick, 50);
}

TEST_F(PacingTest, AnEffectiveInputEndsTheWaitAfterOneMoreDelay) {
  QueueDuringDelay(10, {KeyDown(SDLK_RIGHT)});
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 10) + "EPD20");
  EXPECT_EQ(AppState.Mode, ModeF100);
  EXPECT_EQ(AppState.Tick, CycleSteps + 1);

  Trace.clear();
  RunCycle();  // the next frame shows the new mode; its wait starts from 0
  EXPECT_EQ(Trace, "F0" + Repeat("PD20", 50));
}

TEST_F(PacingTest, AnIneffectiveInputDoesNotShortenTheWait) {
  QueueDuringDelay(10, {KeyDown(SDLK_SPACE)});
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 10) + "EPD20" + Repeat("PD20", 39));
}

TEST_F(PacingTest, AChangeQueuedDuringTheLastDelayShowsInTheFrameAfterNext) {
  QueueDuringDelay(50, {KeyDown(SDLK_RIGHT)});
  RunCycle();
  RunCycle();  // still drawn in the old mode, then the change is applied
  RunCycle();
  std::string wait = Repeat("PD20", 50);
  EXPECT_EQ(Trace, "F2" + wait + "F2" + "EPD20" + "F0" + wait);
}

TEST_F(PacingTest, TwoChangesInOneDrainBothTakeEffect) {
  QueueDuringDelay(3, {KeyDown(SDLK_RIGHT), KeyDown(SDLK_RIGHT)});
  RunCycle();
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 3) + "EEPD20" + "F1" + Repeat("PD20", 50));
}

TEST_F(PacingTest, AQuitEndsTheLoopWithoutAnotherFrame) {
  QueueDuringDelay(5, {Quit(), KeyDown(SDLK_LEFT)});
  RunLoop();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 5) + "EEPD20");
  EXPECT_EQ(AppState.Done, 1);
  EXPECT_EQ(AppState.Mode, ModeF200);  // applied, though no frame shows it
}

#elif BATTMON_CYCLE_STEPS == 0
TEST_F(PacingTest, ZeroStepsSkipTheWaitEntirely) {
  SDL_Event quit = Quit();
  SDL_PushEvent(&quit);
  for (int i = 0; i < 3; ++i) RunCycle();
  EXPECT_EQ(Trace, "F2F2F2");
  EXPECT_EQ(AppState.Done, 0) << "no input is polled, so nothing can end the loop";
  EXPECT_EQ(AppState.Tick, 0);
}

#elif BATTMON_CYCLE_STEPS == 3
TEST_F(PacingTest, AStepLengthThatDoesNotDivideTruncates) {
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD333", 3));
}
#endif

}  // namespace
