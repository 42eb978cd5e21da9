// The main loop's pacing, driven one cycle at a time with the delays, polls and flips recorded;
// the wait also alone, with other step counts than the program's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/loop.h"
#include "app/startup.h"
#include "state/state.h"

namespace {
// F<mode> a flip, with the mode its frame was drawn in (nothing changes the mode between the
// drawing and the flip), P an empty poll, E a poll that found an event, D<ms> a delay.
std::string Trace;
int DelayCount = 0;
int PushAtDelay = -1;  // push the queued events once, during this delay of a cycle (1-based)
SDL_Event Queued[4];
int QueuedCount = 0;
}  // namespace

extern "C" {
void __real_SDL_Delay(Uint32 ms);
int __real_SDL_PollEvent(SDL_Event *event);
int __real_SDL_Flip(SDL_Surface *screen);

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
  Trace += "F" + std::to_string(AppState.Mode);
  DelayCount = 0;
  return __real_SDL_Flip(screen);
}
}

namespace {

SDL_Event KeyDown(SDLKey sym) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event Quit() {
  SDL_Event e = {};
  e.type = SDL_QUIT;
  return e;
}

std::string Repeat(const std::string &piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

class AppPacing : public ::testing::Test {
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

TEST_F(AppPacing, WithoutInputFiftyDelaysOfTwentyEachAfterAPoll) {
  RunCycle();
  RunCycle();
  std::string wait = Repeat("PD20", 50);
  EXPECT_EQ(Trace, "F2" + wait + "F2" + wait);
  EXPECT_EQ(AppState.Tick, 50);
}

TEST_F(AppPacing, AnEffectiveInputEndsTheWaitAfterOneMoreDelay) {
  QueueDuringDelay(10, {KeyDown(SDLK_RIGHT)});
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 10) + "EPD20");
  EXPECT_EQ(AppState.Mode, ModeF100);
  EXPECT_EQ(AppState.Tick, CycleSteps + 1);

  Trace.clear();
  RunCycle();  // the next frame shows the new mode; its wait starts from 0
  EXPECT_EQ(Trace, "F0" + Repeat("PD20", 50));
}

TEST_F(AppPacing, AnIneffectiveInputDoesNotShortenTheWait) {
  QueueDuringDelay(10, {KeyDown(SDLK_SPACE)});
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 10) + "EPD20" + Repeat("PD20", 39));
}

TEST_F(AppPacing, AChangeQueuedDuringTheLastDelayShowsInTheFrameAfterNext) {
  QueueDuringDelay(50, {KeyDown(SDLK_RIGHT)});
  RunCycle();
  RunCycle();  // still drawn in the old mode, then the change is applied
  RunCycle();
  std::string wait = Repeat("PD20", 50);
  EXPECT_EQ(Trace, "F2" + wait + "F2" + "EPD20" + "F0" + wait);
}

TEST_F(AppPacing, TwoChangesInOneDrainBothTakeEffect) {
  QueueDuringDelay(3, {KeyDown(SDLK_RIGHT), KeyDown(SDLK_RIGHT)});
  RunCycle();
  RunCycle();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 3) + "EEPD20" + "F1" + Repeat("PD20", 50));
}

TEST_F(AppPacing, AQuitEndsTheLoopWithoutAnotherFrame) {
  QueueDuringDelay(5, {Quit(), KeyDown(SDLK_LEFT)});
  RunLoop();
  EXPECT_EQ(Trace, "F2" + Repeat("PD20", 5) + "EEPD20");
  EXPECT_EQ(AppState.Done, 1);
  EXPECT_EQ(AppState.Mode, ModeF200);  // applied, though no frame shows it
}

// The wait alone, with step counts other than the program's.
TEST_F(AppPacing, ZeroStepsSkipTheWaitEntirely) {
  SDL_Event quit = Quit();
  SDL_PushEvent(&quit);
  AppState.Tick = 7;
  WaitCycle(0, 1000);
  EXPECT_EQ(Trace, "");
  EXPECT_EQ(AppState.Done, 0) << "no input is polled, so nothing can end the loop";
  EXPECT_EQ(AppState.Tick, 0);
}

TEST_F(AppPacing, AStepLengthThatDoesNotDivideTruncates) {
  WaitCycle(3, 1000);
  EXPECT_EQ(Trace, Repeat("PD333", 3));
  EXPECT_EQ(AppState.Tick, 3);
}

TEST_F(AppPacing, AnInputEndsAShorterWaitToo) {
  QueueDuringDelay(1, {KeyDown(SDLK_LEFT)});
  WaitCycle(3, 30);
  EXPECT_EQ(Trace, "PD10EPD10");
  EXPECT_EQ(AppState.Mode, ModeF200);
}

}  // namespace
