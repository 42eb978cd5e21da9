// Input handling: the event table, the mode steps, and several inputs in one drain.
#include <gtest/gtest.h>

#include "app/input.h"
#include "state/state.h"

namespace {

// One SDL video session serves the whole suite, and SetUp gives each test the same start: an empty
// queue, ModeF100, Done 0 and Tick 7.
class AppInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL's event queue comes up with the video subsystem, so pushing and polling need this first.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 16, 0), nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    SDL_Event e;
    // Events left by the video start or by an earlier test would otherwise count as this test's
    // input.
    while (SDL_PollEvent(&e)) {
    }
    AppState.Mode = ModeF100;
    AppState.Done = 0;
    // EmptyQueueReturnsAtOnce expects to find this value untouched.
    AppState.Tick = 7;
  }
};

SDL_Event Key(Uint8 type, SDLKey sym) {
  SDL_Event e = {};
  e.type = type;
  e.key.type = type;
  // The state is kept in step with the type, as in an event that SDL makes itself.
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event Button(Uint8 type, Uint8 button) {
  SDL_Event e = {};
  e.type = type;
  e.jbutton.type = type;
  e.jbutton.button = button;
  e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Plain(Uint8 type) {
  SDL_Event e = {};
  e.type = type;
  return e;
}

// SDL copies the event into its queue, so the parameter may go once this returns.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }

// One input, the mode it meets and the state expected afterwards; Done starts at 0 for every row.
struct Row {
  const char *name;
  SDL_Event event;
  uint8_t modeBefore;
  uint8_t modeAfter;
  uint8_t done;
  bool effective;  // sets Tick to CycleSteps
};

// Each row goes through the queue alone, so a change can come from no other input. Releases,
// unlisted keys and buttons, and motion are there to show that nothing moves: their mode stays and
// Tick keeps its start value.
TEST_F(AppInput, EveryRowOfTheEventTable) {
  const Row rows[] = {
      {"Right in F100", Key(SDL_KEYDOWN, SDLK_RIGHT), ModeF100, ModeF200, 0, true},
      {"Right in Debug wraps", Key(SDL_KEYDOWN, SDLK_RIGHT), ModeDebug, ModeF100, 0, true},
      {"Left in F100 wraps", Key(SDL_KEYDOWN, SDLK_LEFT), ModeF100, ModeDebug, 0, true},
      {"Left in F200", Key(SDL_KEYDOWN, SDLK_LEFT), ModeF200, ModeF100, 0, true},
      {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), ModeF200, ModeF200, 1, true},
      {"other key", Key(SDL_KEYDOWN, SDLK_SPACE), ModeF200, ModeF200, 0, false},
      {"Up key", Key(SDL_KEYDOWN, SDLK_UP), ModeF100, ModeF100, 0, false},
      {"R button", Button(SDL_JOYBUTTONDOWN, 11), ModeF200, ModeDebug, 0, true},
      {"L button", Button(SDL_JOYBUTTONDOWN, 10), ModeDebug, ModeF200, 0, true},
      {"START button", Button(SDL_JOYBUTTONDOWN, 8), ModeF100, ModeF100, 1, true},
      {"button 9", Button(SDL_JOYBUTTONDOWN, 9), ModeF100, ModeF100, 0, false},
      {"button 0", Button(SDL_JOYBUTTONDOWN, 0), ModeF100, ModeF100, 0, false},
      {"quit request", Plain(SDL_QUIT), ModeF200, ModeF200, 1, true},
      {"Escape released", Key(SDL_KEYUP, SDLK_ESCAPE), ModeF100, ModeF100, 0, false},
      {"Right released", Key(SDL_KEYUP, SDLK_RIGHT), ModeF100, ModeF100, 0, false},
      {"START released", Button(SDL_JOYBUTTONUP, 8), ModeF100, ModeF100, 0, false},
      {"R released", Button(SDL_JOYBUTTONUP, 11), ModeF100, ModeF100, 0, false},
      {"mouse motion", Plain(SDL_MOUSEMOTION), ModeF100, ModeF100, 0, false},
      {"axis motion", Plain(SDL_JOYAXISMOTION), ModeF100, ModeF100, 0, false},
      {"window event", Plain(SDL_ACTIVEEVENT), ModeF100, ModeF100, 0, false},
  };
  for (const Row &row : rows) {
    // All rows share the same checks, so the name tells which one failed.
    SCOPED_TRACE(row.name);
    AppState.Mode = row.modeBefore;
    AppState.Done = 0;
    // Set afresh for each row, or the CycleSteps left by one row would hide whether the next one
    // set it.
    AppState.Tick = 3;
    Push(row.event);
    HandleEvents(&AppState.Event);
    EXPECT_EQ(AppState.Mode, row.modeAfter);
    EXPECT_EQ(AppState.Done, row.done);
    EXPECT_EQ(AppState.Tick, row.effective ? CycleSteps : 3);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0) << "every polled event is removed";
  }
}

// The order is F100, F200, Debug and round again, and PreviousMode walks it backwards.
TEST_F(AppInput, ModeStepsWrapInEightBits) {
  EXPECT_EQ(NextMode(ModeF100), ModeF200);
  EXPECT_EQ(NextMode(ModeF200), ModeDebug);
  EXPECT_EQ(NextMode(ModeDebug), ModeF100);
  EXPECT_EQ(NextMode(255), ModeF100);  // 255 + 1 is 0 in unsigned 8-bit arithmetic
  EXPECT_EQ(PreviousMode(ModeF100), ModeDebug);
  EXPECT_EQ(PreviousMode(ModeDebug), ModeF200);
  EXPECT_EQ(PreviousMode(ModeF200), ModeF100);
}

TEST_F(AppInput, InputsInOneDrainAddUp) {
  // Three steps through three modes end where they began: F200, Debug, F100. A drain that took
  // only one event would stop at F200.
  for (int i = 0; i < 3; ++i) Push(Button(SDL_JOYBUTTONDOWN, 11));
  HandleEvents(&AppState.Event);
  EXPECT_EQ(AppState.Mode, ModeF100);
  EXPECT_EQ(AppState.Tick, CycleSteps);

  // Two steps from F100 lead to Debug, so neither press is dropped or merged with the other.
  Push(Key(SDL_KEYDOWN, SDLK_RIGHT));
  Push(Key(SDL_KEYDOWN, SDLK_RIGHT));
  HandleEvents(&AppState.Event);
  EXPECT_EQ(AppState.Mode, ModeDebug);
}

TEST_F(AppInput, QuitDoesNotStopTheDrain) {
  // The quit goes in first, so the Left behind it can reach Mode only if the drain carries on once
  // Done is set: F100 steps back to Debug.
  Push(Plain(SDL_QUIT));
  Push(Key(SDL_KEYDOWN, SDLK_LEFT));
  HandleEvents(&AppState.Event);
  EXPECT_EQ(AppState.Done, 1);
  EXPECT_EQ(AppState.Mode, ModeDebug);
  // Done is never cleared by later input.
  Push(Key(SDL_KEYDOWN, SDLK_RIGHT));
  HandleEvents(&AppState.Event);
  EXPECT_EQ(AppState.Done, 1);
}

TEST_F(AppInput, EmptyQueueReturnsAtOnce) {
  // With nothing queued, a call that waited for an event would hang here. Tick and Mode must also
  // stay as SetUp left them.
  HandleEvents(&AppState.Event);
  EXPECT_EQ(AppState.Tick, 7);
  EXPECT_EQ(AppState.Mode, ModeF100);
}

}  // namespace
