// BuildLayout: the four tables, their log lines, and the codes 8 to 11.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "state/state.h"
#include "display/layout.h"
#include "display/placement.h"
#include "unit/display_tables.h"

namespace {

// Fails the nothrow allocation with this 1-based number (0: none fails); counts them all.
int FailAllocation = 0;
int Allocations = 0;

}  // namespace

// The nothrow operators new and new[] replaced for this program: BuildLayout's storage comes from
// them. The storage still comes from the ordinary operators, so delete and delete[] match it.
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  if (++Allocations == FailAllocation) return nullptr;
  try {
    return ::operator new(n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  if (++Allocations == FailAllocation) return nullptr;
  try {
    return ::operator new[](n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

namespace {

struct DisplayLayout : testing::Test {
  SDL_Surface *slots[SurfaceCount] = {};
  std::string log;

  void TearDown() override {
    FreeLayoutTables();
    for (SDL_Surface *s : slots) SDL_FreeSurface(s);
    AppState.Surfaces = nullptr;
    FailAllocation = 0;
  }

  // Only the sizes matter to the layout; plain surfaces stand in for screen and pictures.
  int Build(int sw, int sh, int bw, int bh, int fw, int fh) {
    slots[SlotScreen] = SDL_CreateRGBSurface(SDL_SWSURFACE, sw, sh, 16, 0, 0, 0, 0);
    slots[SlotBattery] = SDL_CreateRGBSurface(SDL_SWSURFACE, bw, bh, 32, 0, 0, 0, 0);
    slots[SlotFrame] = SDL_CreateRGBSurface(SDL_SWSURFACE, fw, fh, 32, 0, 0, 0, 0);
    AppState.Surfaces = slots;
    Allocations = 0;
    testing::internal::CaptureStdout();
    int code = BuildLayout();
    log = testing::internal::GetCapturedStdout();
    return code;
  }
};

// The standard scene: screen 320x240, font size 10, meter 64x100, frame 80x58.
const char *const Example =
    "BattLvs[0] - x=0 y=0 w=64 h=25\n"
    "BattLvs[1] - x=0 y=25 w=64 h=25\n"
    "BattLvs[2] - x=0 y=50 w=64 h=25\n"
    "BattLvs[3] - x=0 y=75 w=64 h=25\n"
    "BattPos[0] - x=128 y=96 w=0 h=0\n"
    "LRParts[0] - x=0 y=0 w=40 h=29\n"
    "LRParts[1] - x=40 y=0 w=40 h=29\n"
    "LRParts[2] - x=0 y=29 w=40 h=29\n"
    "LRPos[0] - x=0 y=0 w=0 h=0\n"
    "LRPos[1] - x=280 y=0 w=0 h=0\n"
    "LRPos[2] - x=280 y=211 w=0 h=0\n";

TEST_F(DisplayLayout, StandardSceneLogsElevenLinesAndFillsTheTables) {
  ASSERT_EQ(Build(320, 240, 64, 100, 80, 58), 0);
  EXPECT_EQ(log, Example);
  EXPECT_EQ(AppState.BattLvs[3].y, 75);
  EXPECT_EQ(AppState.BattPos->x, 128);
  EXPECT_EQ(AppState.BattPos->y, 96);
  EXPECT_EQ(AppState.LRParts[2].h, 29);
  EXPECT_EQ(AppState.LRPos[2].x, 280);
  EXPECT_EQ(AppState.LRPos[2].y, 211);
}

TEST_F(DisplayLayout, LargerMeterGivesFiftyRowBands) {
  ASSERT_EQ(Build(320, 240, 100, 200, 80, 58), 0);
  EXPECT_THAT(log, testing::StartsWith("BattLvs[0] - x=0 y=0 w=100 h=50\n"
                                       "BattLvs[1] - x=0 y=50 w=100 h=50\n"
                                       "BattLvs[2] - x=0 y=100 w=100 h=50\n"
                                       "BattLvs[3] - x=0 y=150 w=100 h=50\n"
                                       "BattPos[0] - x=110 y=84 w=0 h=0\n"));
}

// One line of the log, picked by its table prefix, for the edge cases below.
struct EdgeCase {
  const char *what;
  int bw, bh, fw, fh;
  const char *line;
};

void PrintTo(const EdgeCase &c, std::ostream *os) { *os << c.what; }

class DisplayLayoutEdges : public DisplayLayout, public testing::WithParamInterface<EdgeCase> {};

TEST_P(DisplayLayoutEdges, LogsTheStoredValue) {
  const EdgeCase &c = GetParam();
  ASSERT_EQ(Build(320, 240, c.bw, c.bh, c.fw, c.fh), 0);
  EXPECT_THAT(log, testing::HasSubstr(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Display, DisplayLayoutEdges,
    testing::Values(EdgeCase{"HeightNotMultipleOf4", 64, 102, 80, 58,  // the last two rows are never shown
                             "BattLvs[3] - x=0 y=75 w=64 h=25\n"},
                    EdgeCase{"OddMeterWidth", 65, 100, 80, 58, "BattPos[0] - x=128 y=96 w=0 h=0\n"},
                    EdgeCase{"OddFrameWidthCells", 64, 100, 81, 58, "LRParts[1] - x=40 y=0 w=40 h=29\n"},
                    EdgeCase{"OddFrameWidthPlaces", 64, 100, 81, 58,
                             "LRPos[1] - x=280 y=0 w=0 h=0\nLRPos[2] - x=280 y=211 w=0 h=0\n"},
                    EdgeCase{"NegativeYTruncatesTowardZero", 64, 900, 80, 58,  // F = -3.5
                             "BattPos[0] - x=128 y=-3 w=0 h=0\n"},
                    EdgeCase{"BlockTallerThanScreen", 64, 1000, 80, 58, "BattPos[0] - x=128 y=-16 w=0 h=0\n"},
                    EdgeCase{"LowFrameKeepsSecondCell", 64, 100, 80, 40, "LRParts[2] - x=0 y=29 w=40 h=29\n"},
                    EdgeCase{"LowFramePlacedByCellHeight", 64, 100, 80, 40,
                             "LRPos[2] - x=280 y=211 w=0 h=0\n"},
                    // 3 x 16383 = 49149 lands in a signed 16-bit y as -16387.
                    EdgeCase{"ValuesKeepTheirLow16Bits", 1, 65532, 80, 58,
                             "BattLvs[3] - x=0 y=-16387 w=1 h=16383\nBattPos[0] - x=160 y=-8082 w=0 h=0\n"}),
    [](const testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.what); });

TEST(DisplayPlacement, MeterYTruncatesEachStepInItsOwnOrder) {
  EXPECT_EQ(MeterY(240, 100, 10), 96);  // F = 96.5
  EXPECT_EQ(MeterY(240, 200, 10), 84);  // F = 84
  EXPECT_EQ(MeterY(240, 900, 10), -3);  // F = -3.5, toward zero
  EXPECT_EQ(MeterY(240, 1000, 10), -16);
  EXPECT_EQ(MeterY(240, 103, 10), 96);  // the quarter height truncates first
  EXPECT_EQ(MeterY(240, 100, 12), 94);  // 120 - (37 + 14.399999999999999) / 2 = 94.3
  EXPECT_EQ(MeterY(239, 100, 10), 95);  // SH / 2 truncates: 119 - 23.5
}

// Codes 8 to 11: the Nth allocation fails; the lines before it are all there, none after.
struct FailCase {
  int allocation;
  int code;
  int linesBefore;
  const char *message;
};

void PrintTo(const FailCase &c, std::ostream *os) { *os << "allocation " << c.allocation; }

class DisplayLayoutStorage : public DisplayLayout, public testing::WithParamInterface<FailCase> {};

TEST_P(DisplayLayoutStorage, FailureStopsWithItsMessage) {
  const FailCase &c = GetParam();
  FailAllocation = c.allocation;
  ASSERT_EQ(Build(320, 240, 64, 100, 80, 58), c.code);
  std::string before;
  std::string example = Example;
  for (size_t pos = 0, n = 0; n < static_cast<size_t>(c.linesBefore); ++n) {
    size_t end = example.find('\n', pos) + 1;
    before += example.substr(pos, end - pos);
    pos = end;
  }
  EXPECT_EQ(log, before + c.message + "\n");
  // Tables built so far stay; the failed one and those after it are not built.
  SDL_Rect *tables[] = {AppState.BattLvs, AppState.BattPos, AppState.LRParts, AppState.LRPos};
  for (int t = 0; t < 4; ++t) EXPECT_EQ(tables[t] != nullptr, t < c.allocation - 1) << "table " << t;
}

INSTANTIATE_TEST_SUITE_P(
    Display, DisplayLayoutStorage,
    testing::Values(
        FailCase{1, 8, 0, "Unable to allocate the battery meter's coodinates. BattLvs still points to NULL"},
        FailCase{2, 9, 4,
                 "Unable to allocate the battery meter's position coodinates. BattPos still points to "
                 "NULL"},
        FailCase{3, 10, 5, "Unable to allocate the LR frame's coodinates. LRParts still points to NULL"},
        FailCase{4, 11, 8,
                 "Unable to allocate the LR frame's position coodinates. LRPos still points to NULL"}),
    [](const testing::TestParamInfo<FailCase> &info) { return "Code" + std::to_string(info.param.code); });

}  // namespace
