// The program-wide record and the settings: types, field order and values at load.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "state/state.h"

namespace {

static_assert(std::is_same_v<decltype(AppState.Surfaces), SDL_Surface **>);
static_assert(std::is_same_v<decltype(AppState.Done), uint8_t>);
static_assert(std::is_same_v<decltype(AppState.Tick), uint16_t>);
static_assert(std::is_same_v<decltype(AppState.Mode), uint8_t>);
static_assert(std::is_same_v<decltype(AppState.Level), int32_t>);
static_assert(std::is_same_v<decltype(AppState.Event), SDL_Event>);
static_assert(std::is_same_v<decltype(AppState.Joystick), SDL_Joystick *>);
static_assert(std::is_same_v<decltype(AppState.Font), TTF_Font *>);
static_assert(std::is_same_v<decltype(AppState.BattPos), SDL_Rect *>);
static_assert(std::is_same_v<decltype(CycleMs), const uint16_t>);
static_assert(std::is_same_v<decltype(CycleSteps), const uint16_t>);
static_assert(std::is_same_v<decltype(FontSize), const int32_t>);

// The fields stand in the record in this order.
static_assert(offsetof(AppStateRecord, Surfaces) < offsetof(AppStateRecord, Done));
static_assert(offsetof(AppStateRecord, Done) < offsetof(AppStateRecord, Tick));
static_assert(offsetof(AppStateRecord, Tick) < offsetof(AppStateRecord, Mode));
static_assert(offsetof(AppStateRecord, Mode) < offsetof(AppStateRecord, Level));
static_assert(offsetof(AppStateRecord, Level) < offsetof(AppStateRecord, Event));
static_assert(offsetof(AppStateRecord, Event) < offsetof(AppStateRecord, Joystick));
static_assert(offsetof(AppStateRecord, Joystick) < offsetof(AppStateRecord, Font));
static_assert(offsetof(AppStateRecord, Font) < offsetof(AppStateRecord, LRParts));
static_assert(offsetof(AppStateRecord, LRParts) < offsetof(AppStateRecord, LRPos));
static_assert(offsetof(AppStateRecord, LRPos) < offsetof(AppStateRecord, BattLvs));
static_assert(offsetof(AppStateRecord, BattLvs) < offsetof(AppStateRecord, BattPos));

TEST(StateRecord, EverythingIsZeroAtLoad) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&AppState);
  for (size_t i = 0; i < sizeof AppState; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  EXPECT_EQ(AppState.Mode, ModeF100);
}

TEST(StateRecord, Settings) {
  EXPECT_EQ(CycleMs, 1000);
  EXPECT_EQ(CycleSteps, 50);
  EXPECT_EQ(CycleMs / CycleSteps, 20);
  EXPECT_EQ(FontSize, 10);
  EXPECT_EQ(TextColor.r, 255);
  EXPECT_EQ(TextColor.g, 255);
  EXPECT_EQ(TextColor.b, 255);
  EXPECT_EQ(TextColor.unused, 0);
  EXPECT_EQ(ModeF100, 0);
  EXPECT_EQ(ModeF200, 1);
  EXPECT_EQ(ModeDebug, 2);
}

}  // namespace
