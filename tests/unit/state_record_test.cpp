// The program-wide record and the modes: what the rest of the program counts on.
#include <gtest/gtest.h>

#include <cstring>

#include "battlog/format/logformat.h"
#include "state/state.h"

namespace {

// The monitor runs in F100 until the probe says otherwise: the record's zero at load must be F100.
TEST(StateRecord, TheRecordStartsInF100) { EXPECT_EQ(AppState.Mode, ModeF100); }

// The modes index the tables that name them (the log's mode column among them): each its own.
TEST(StateRecord, EachModeIndexesItsOwnName) {
  const uint8_t modes[] = {ModeF100, ModeF200, ModeDebug};
  const char *const names[] = {"F100", "F200", "DEBUG"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_LT(modes[i], 3) << names[i];
    EXPECT_STREQ(LogModeNames[modes[i]], names[i]);
  }
}

}  // namespace
