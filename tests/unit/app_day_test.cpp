// A day of frames: 86,400 cycles driven in-process without delays, in every mode and with mode
// changes between them. After a warm-up, resident memory grows by less than 256 KiB and the
// count of open descriptors stays the same.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "app/loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "state/state.h"
#include "support/descriptors.h"
#include "support/harness.h"
#include "unit/battery_fake_devices.h"

extern "C" {
void __wrap_SDL_Delay(Uint32) {}  // a day in minutes
// Freed memory goes back at once under AddressSanitizer, so what is measured is what is kept.
const char *__asan_default_options() { return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0"; }
}

namespace {

// Both devices present, read afresh at every cycle: F100 averages 700, F200 gives state 2.
void ScriptDevices() {
  Fake.calls.clear();  // keeps its storage: the log of calls does not grow
  Fake.devices["/dev/batt"].reads = Repeat(Sample(700), 12);
  Fake.devices["/dev/batt"].next = 0;
  Fake.devices["/dev/mmsp2adc"].reads = {Value(7), Value(2)};
  Fake.devices["/dev/mmsp2adc"].next = 0;
}

void PushKey(SDLKey sym) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

TEST(AppDay, MemoryAndDescriptorsStayFlat) {
  const int Day = 86400;
  const int WarmUp = 2000;
  ASSERT_EQ(chdir(BATTMON_STAGE_DIR), 0);
  ResetFake();
  ScriptDevices();
  // A line per cycle: the log goes to /dev/null for the day, and nothing is checked until it is back.
  StdoutSilenced quiet;

  char name[] = "battmon";
  char *argv[] = {name, nullptr};
  int argc = 1;
  int code = Init(argc, argv);
  long residentAfterWarmUp = 0;
  int descriptorsAfterWarmUp = 0;
  int cyclesIn[3] = {0, 0, 0};
  for (int cycle = 0; cycle < Day && code == 0; ++cycle) {
    // A mode change every 97 cycles, Left then Right twice: every mode, in both directions.
    if (cycle % 97 == 0) PushKey(cycle / 97 % 3 == 0 ? SDLK_LEFT : SDLK_RIGHT);
    ScriptDevices();
    ++cyclesIn[AppState.Mode];
    RunCycle();
    if (cycle + 1 == WarmUp) {
      residentAfterWarmUp = ResidentBytes();
      descriptorsAfterWarmUp = OpenDescriptors();
    }
  }
  long resident = ResidentBytes();
  int descriptors = OpenDescriptors();
  if (code == 0) Shutdown();
  quiet.Restore();

  ASSERT_EQ(code, 0);
  EXPECT_EQ(AppState.Done, 0);
  for (int mode = 0; mode < 3; ++mode) EXPECT_GT(cyclesIn[mode], Day / 4) << "mode " << mode;
  EXPECT_TRUE(Fake.open.empty()) << "a device was left open";
  EXPECT_EQ(Fake.strayCalls, 0);
  EXPECT_GT(residentAfterWarmUp, 0);
  EXPECT_LT(resident - residentAfterWarmUp, 256 * 1024)
      << "resident memory grew from " << residentAfterWarmUp << " to " << resident << " bytes";
  EXPECT_EQ(descriptors, descriptorsAfterWarmUp);
  printf("resident after warm-up %ld bytes, after a day %ld; descriptors %d, then %d\n", residentAfterWarmUp,
         resident, descriptorsAfterWarmUp, descriptors);
}

}  // namespace
