// The start-up probe and the -debug test, over the scripted device layer.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "state/state.h"
#include "battery/startmode.h"
#include "unit/battery_fake_devices.h"

namespace {

std::string Captured(void (*run)()) {
  testing::internal::CaptureStdout();
  run();
  // The program's output may still sit in the stdio buffer, and must be flushed before the
  // captured text is fetched.
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

struct ProbeCase {
  const char *name;
  // Not present means the path is left out of the fake table; present but not opening means it is
  // listed with opens false. The probe must treat both alike.
  bool adcPresent, adcOpens, battPresent, battOpens;
  std::string log;
  uint8_t mode;
  std::vector<std::string> opened;  // paths tried, in order
};

// The ADC is tried first and, if it opens, the battery file is not touched, so the "both present"
// case expects a single path.
TEST(BatteryProbe, ChoosesTheModeFromTheDevicesThatOpen) {
  const std::string adcFound = "\"/dev/mmsp2adc\" found...\nUsing F200 mode\n";
  const std::string battFound = "\"/dev/mmsp2adc\" Not found...\n\"/dev/batt\" found...\nUsing F100 mode\n";
  const std::string neither =
      "\"/dev/mmsp2adc\" Not found...\n\"/dev/batt\" Not found...\nUsing PC/DEBUG mode\n";
  const std::vector<std::string> both = {"/dev/mmsp2adc", "/dev/batt"};
  const ProbeCase cases[] = {
      {"both present", true, true, true, true, adcFound, ModeF200, {"/dev/mmsp2adc"}},
      {"F200 only", true, true, false, false, adcFound, ModeF200, {"/dev/mmsp2adc"}},
      {"F100 only", false, false, true, true, battFound, ModeF100, both},
      {"neither", false, false, false, false, neither, ModeDebug, both},
      {"ADC exists but cannot be opened", true, false, true, true, battFound, ModeF100, both},
      {"both exist, neither opens", true, false, true, false, neither, ModeDebug, both},
  };
  // Each case runs from all three modes, so a probe that left the old mode in place would be
  // noticed.
  for (uint8_t before : {ModeF100, ModeF200, ModeDebug}) {
    for (const ProbeCase &c : cases) {
      SCOPED_TRACE(c.name);
      ResetFake();
      if (c.adcPresent) Fake.devices["/dev/mmsp2adc"].opens = c.adcOpens;
      if (c.battPresent) Fake.devices["/dev/batt"].opens = c.battOpens;
      AppState.Mode = before;
      EXPECT_EQ(Captured(ProbeDevices), c.log);
      EXPECT_EQ(AppState.Mode, c.mode);
      std::vector<FakeCall> opens = CallsOf("open");
      // Stops the test on a different count, because the loop below indexes both lists.
      ASSERT_EQ(opens.size(), c.opened.size());
      for (size_t i = 0; i < opens.size(); ++i) {
        EXPECT_EQ(opens[i].path, c.opened[i]);
        EXPECT_EQ(opens[i].flags, O_RDONLY);
      }
      // The probe may only open and close: a read or control request would show up here.
      EXPECT_TRUE(CallsOf("read").empty());
      EXPECT_TRUE(CallsOf("control").empty());
      EXPECT_TRUE(Fake.open.empty()) << "descriptor left open";
      EXPECT_EQ(Fake.strayCalls, 0);
    }
  }
}

struct OptionCase {
  const char *name;
  std::vector<const char *> args;  // argv without its terminating null
  int argc;
  bool forces;
};

// The option counts only as argv[1] and only when it matches exactly, case included. Anything
// after it is ignored.
TEST(BatteryDebugOption, OnlyAnExactFirstArgumentForcesDebugMode) {
  const OptionCase cases[] = {
      {"-debug", {"battmon", "-debug"}, 2, true},
      {"-debug with more after it", {"battmon", "-debug", "x"}, 3, true},
      {"no argument", {"battmon"}, 1, false},
      {"argc 0", {}, 0, false},
      {"-debug second", {"battmon", "x", "-debug"}, 3, false},
      {"upper case", {"battmon", "-DEBUG"}, 2, false},
      {"mixed case", {"battmon", "-Debug"}, 2, false},
      {"second dash", {"battmon", "--debug"}, 2, false},
      {"one more character", {"battmon", "-debugx"}, 2, false},
      {"one character short", {"battmon", "-debu"}, 2, false},
      {"no dash", {"battmon", "debug"}, 2, false},
      {"empty", {"battmon", ""}, 2, false},
  };
  for (uint8_t before : {ModeF100, ModeF200, ModeDebug}) {
    for (const OptionCase &c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<char *> argv;
      for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
      // Ends the array as main's argv does. With argc 0 this null is the only element, so the code
      // under test must check argc before looking at an argument.
      argv.push_back(nullptr);
      AppState.Mode = before;
      testing::internal::CaptureStdout();
      CheckDebugOption(c.argc, argv.data());
      fflush(stdout);
      std::string log = testing::internal::GetCapturedStdout();
      EXPECT_EQ(log, c.forces ? "-debug detected\nForcing PC/DEBUG mode\n" : "");
      // An option that does not match must leave the mode as it was. Starting from ModeDebug this
      // cannot tell the two outcomes apart, but the log check above can.
      EXPECT_EQ(AppState.Mode, c.forces ? ModeDebug : before);
    }
  }
}

}  // namespace
