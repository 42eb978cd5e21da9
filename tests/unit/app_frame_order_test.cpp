// The order within a cycle: the frame is drawn onto the screen, then flipped, then the wait. A flip
// before the drawing would show each reading a second late and a blank first frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/loop.h"
#include "app/startup.h"
#include "state/state.h"

namespace {
// B a blit onto the screen, F a flip of the screen, W a wait's first delay (the rest are left out).
std::string Trace;
}  // namespace

extern "C" {
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __real_SDL_Flip(SDL_Surface *screen);

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  if (dst == AppState.Surfaces[SlotScreen]) Trace += "B";
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}
int __wrap_SDL_Flip(SDL_Surface *screen) {
  Trace += screen == AppState.Surfaces[SlotScreen] ? "F" : "f";
  return __real_SDL_Flip(screen);
}
void __wrap_SDL_Delay(Uint32) {
  if (Trace.empty() || Trace.back() != 'W') Trace += "W";
}
}

namespace {

// The trace with each run of blits shown once, as "B".
std::string Squeezed(const std::string &trace) {
  std::string s;
  for (char c : trace)
    if (c != 'B' || s.empty() || s.back() != 'B') s += c;
  return s;
}

TEST(AppFrameOrder, EachCycleDrawsTheFrameThenFlipsItThenWaits) {
  ASSERT_EQ(chdir(BATTMON_STAGE_DIR), 0);  // the pictures and the font
  char name[] = "battmon";
  char *argv[] = {name, nullptr};
  ASSERT_EQ(Init(1, argv), 0);
  AppState.Mode = ModeDebug;
  Trace.clear();

  RunCycle();
  RunCycle();
  EXPECT_EQ(Squeezed(Trace), "BFWBFW") << "the whole trace: " << Trace;
  EXPECT_GE(Trace.find('F'), 6u)
      << "the first frame holds at least the background, meter, status and model line";
}

}  // namespace
