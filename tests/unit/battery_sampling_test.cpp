// ReadBattery in each mode, over the scripted device layer.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "state/state.h"
#include "battery/sampling.h"
#include "unit/battery_fake_devices.h"

// Draws handed out by the wrapped rand(); empty means the C library's own.
static std::deque<int> ScriptedDraws;
// These names are the pair that the linker's --wrap=rand option works with: calls to rand() land
// in __wrap_rand, while __real_rand reaches the C library's function. C linkage keeps both names
// unmangled, as the linker needs them.
extern "C" int __real_rand();
extern "C" int __wrap_rand() {
  if (ScriptedDraws.empty()) return __real_rand();
  int draw = ScriptedDraws.front();
  ScriptedDraws.pop_front();
  return draw;
}

namespace {

struct Outcome {
  uint16_t reading;
  std::string log;
};

// Runs one reading with stdout captured, so a test can check the number and the printed line
// together. googletest allows one stdout capture at a time, so each capture has to be collected
// here before the next begins.
Outcome Read(uint8_t mode) {
  testing::internal::CaptureStdout();
  uint16_t reading = ReadBattery(mode);
  fflush(stdout);
  return {reading, testing::internal::GetCapturedStdout()};
}

class BatterySampling : public testing::Test {
 protected:
  void SetUp() override { ResetFake(); }
  // Whatever happened, every descriptor is closed once and nothing touched a closed one.
  void TearDown() override {
    EXPECT_TRUE(Fake.open.empty()) << "descriptor left open";
    EXPECT_EQ(Fake.strayCalls, 0) << "call on a descriptor that was not open";
    // The queue is global to the file and can outlive a test: the unknown-mode test leaves its 123
    // undrawn, and a later rand() would receive it.
    ScriptedDraws.clear();
  }
};

// The first list is taken by value, so the append changes a copy and the caller's list stays as it
// was.
std::vector<FakeRead> Concat(std::vector<FakeRead> a, const std::vector<FakeRead> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct F100Case {
  const char *name;
  std::vector<FakeRead> reads;
  uint16_t reading;
};

TEST_F(BatterySampling, F100AveragesTwelveSamplesTruncating) {
  // Eleven samples of 700 and one of 711 sum to 8411, and 8411 / 12 drops its fraction to give
  // 700. Twelve of 65535 sum to 786420, which needs more than 16 bits. A first read that yields
  // nothing adds 0 but still counts in the divisor: 11 * 720 / 12 = 660. A later empty read adds
  // the previous sample again, so six of 800 and six empty reads stay at 800 rather than dropping
  // to 400.
  const F100Case cases[] = {
      {"twelve of 700", Repeat(Sample(700), 12), 700},
      {"eleven of 700 and 711 truncate", Concat(Repeat(Sample(700), 11), {Sample(711)}), 700},
      {"twelve of 65535 do not overflow", Repeat(Sample(65535), 12), 65535},
      {"empty first read counts 0", Concat({Eof()}, Repeat(Sample(720), 11)), 660},
      {"failed first read counts 0", Concat({Failure()}, Repeat(Sample(720), 11)), 660},
      {"every read fails", Repeat(Failure(), 12), 0},
      {"nothing to read at all", {}, 0},
      {"an empty read repeats the previous sample", Concat(Repeat(Sample(800), 6), Repeat(Eof(), 6)), 800},
      {"high byte second", Repeat(Record(0x01, 0x02, 0, 0), 12), 0x0201},
      {"only twelve samples are read", Concat(Repeat(Sample(100), 12), {Sample(60000)}), 100},
  };
  for (const F100Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetFake();
    Fake.devices["/dev/batt"].reads = c.reads;
    Outcome out = Read(ModeF100);
    EXPECT_EQ(out.reading, c.reading);
    // The value line is expected even when every read failed; it then reports 0, with no error
    // line.
    EXPECT_EQ(out.log, "Value from /dev/batt: " + std::to_string(c.reading) + "\n");
    EXPECT_TRUE(Fake.open.empty());
  }
}

TEST_F(BatterySampling, F100CallsOpenReadOnlyTwelveTwoByteReadsThenClose) {
  Fake.devices["/dev/batt"].reads = Repeat(Sample(700), 12);
  // The bare subscript adds the other device, so its absence from the calls comes from the mode
  // and not from a missing device.
  Fake.devices["/dev/mmsp2adc"];
  Read(ModeF100);
  // One open, twelve reads and one close. This is an ASSERT because the indexing below needs all
  // fourteen entries.
  ASSERT_EQ(Fake.calls.size(), 14u);
  EXPECT_EQ(Fake.calls.front().what, "open");
  EXPECT_EQ(Fake.calls.front().path, "/dev/batt");
  EXPECT_EQ(Fake.calls.front().flags, O_RDONLY);
  for (size_t i = 1; i <= 12; ++i) {
    EXPECT_EQ(Fake.calls[i].what, "read");
    EXPECT_EQ(Fake.calls[i].path, "/dev/batt");
    EXPECT_EQ(Fake.calls[i].count, 2u);
  }
  EXPECT_EQ(Fake.calls.back().what, "close");
  EXPECT_EQ(Fake.calls.back().path, "/dev/batt");
}

TEST_F(BatterySampling, OpenFailureLogsItsLineAndReadsNothing) {
  struct Case {
    uint8_t mode;
    const char *line;
  } cases[] = {{ModeF100, "Error opening \"/dev/batt\"\n"}, {ModeF200, "Error opening \"/dev/mmsp2adc\"\n"}};
  // Only /dev/batt is added to the fake, so the F200 case covers a device that does not exist and
  // the F100 case one that refuses to open.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ResetFake();
    Fake.devices["/dev/batt"].opens = false;  // exists, but cannot be opened
    Outcome out = Read(c.mode);
    EXPECT_EQ(out.reading, 0);
    EXPECT_EQ(out.log, c.line);
    // A single call also rules out a close after the failed open.
    ASSERT_EQ(Fake.calls.size(), 1u);
    EXPECT_EQ(Fake.calls[0].what, "open");
    EXPECT_EQ(Fake.calls[0].flags, O_RDONLY);
  }
}

struct F200Case {
  const char *name;
  std::vector<FakeRead> reads;
  int controlResult;
  uint16_t reading;
  size_t readsMade;
  std::string log;
};

TEST_F(BatterySampling, F200RereadsUntilAStateAndMapsIt) {
  const std::string failed = "Error reading \"/dev/mmsp2adc\"\n";
  // States 0, 1, 2 and 3 map to 833, 721, 609 and 600; other values cause another read. The first
  // two bytes form the value, low byte first, so 00 01 is 0x0100 = 256 and is skipped. With
  // AdcMaxRecords values of 7, the loop gives up before the 2 that follows.
  const F200Case cases[] = {
      {"7, 5, 2", {Value(7), Value(5), Value(2)}, -1, 609, 3, "Value from /dev/mmsp2adc: 2\n"},
      {"last two bytes play no part",
       {Record(0x01, 0x00, 0xFF, 0xFF)},
       -1,
       721,
       1,
       "Value from /dev/mmsp2adc: 1\n"},
      {"state 0", {Value(0)}, -1, 833, 1, "Value from /dev/mmsp2adc: 0\n"},
      {"state 3", {Value(3)}, -1, 600, 1, "Value from /dev/mmsp2adc: 3\n"},
      {"00 01 is 256, not 1",
       {Record(0x00, 0x01, 0, 0), Value(3)},
       -1,
       600,
       2,
       "Value from /dev/mmsp2adc: 3\n"},
      {"control request succeeding changes nothing", {Value(2)}, 0, 609, 1, "Value from /dev/mmsp2adc: 2\n"},
      {"end of file mid-loop", {Value(7), Eof(), Value(1)}, -1, 0, 2, failed},
      {"read error mid-loop", {Value(9), Failure()}, -1, 0, 2, failed},
      {"nothing to read", {}, -1, 0, 1, failed},
      {"the last record allowed", Concat(Repeat(Value(7), AdcMaxRecords - 1), {Value(2)}), -1, 609,
       (size_t)AdcMaxRecords, "Value from /dev/mmsp2adc: 2\n"},
      {"past the bound", Concat(Repeat(Value(7), AdcMaxRecords), {Value(2)}), -1, 0, (size_t)AdcMaxRecords,
       failed},
  };
  for (const F200Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetFake();
    Fake.devices["/dev/mmsp2adc"].reads = c.reads;
    Fake.devices["/dev/mmsp2adc"].controlResult = c.controlResult;
    Outcome out = Read(ModeF200);
    EXPECT_EQ(out.reading, c.reading);
    EXPECT_EQ(out.log, c.log);
    EXPECT_EQ(CallsOf("read").size(), c.readsMade);
    EXPECT_TRUE(Fake.open.empty());
    EXPECT_EQ(CallsOf("close").size(), 1u);
  }
}

TEST_F(BatterySampling, F200IssuesItsControlRequestBeforeReadingFourByteRecords) {
  Fake.devices["/dev/mmsp2adc"].reads = {Value(5), Value(1)};
  Read(ModeF200);
  // The 5 is no state, so a second read follows; five calls in total show that the control request
  // is not repeated with it.
  ASSERT_EQ(Fake.calls.size(), 5u);
  EXPECT_EQ(Fake.calls[0].what, "open");
  EXPECT_EQ(Fake.calls[0].path, "/dev/mmsp2adc");
  EXPECT_EQ(Fake.calls[0].flags, O_RDONLY);
  EXPECT_EQ(Fake.calls[1].what, "control");
  EXPECT_EQ(Fake.calls[1].request, 0x80047600UL);
  EXPECT_EQ(Fake.calls[1].arg, 0UL);
  EXPECT_EQ(Fake.calls[2].what, "read");
  EXPECT_EQ(Fake.calls[2].count, 4u);
  EXPECT_EQ(Fake.calls[3].what, "read");
  EXPECT_EQ(Fake.calls[3].count, 4u);
  EXPECT_EQ(Fake.calls[4].what, "close");
  EXPECT_EQ(Fake.calls[4].path, "/dev/mmsp2adc");
}

TEST_F(BatterySampling, DebugDrawsMapOntoFiveHundredToEightNinetyNine) {
  Fake.devices["/dev/batt"].reads = Repeat(Sample(700), 12);
  Fake.devices["/dev/mmsp2adc"].reads = {Value(0)};
  const struct {
    int draw;
    uint16_t reading;
  } cases[] = {{399, 899}, {400, 500}, {999, 699}, {0, 500}, {RAND_MAX, RAND_MAX % 400 + 500}};
  // Each reading is draw % 400 + 500: 399 gives the top value 899, 400 wraps to 500, and 999
  // leaves 199 and gives 699.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.draw);
    ScriptedDraws = {c.draw};
    Outcome out = Read(ModeDebug);
    EXPECT_EQ(out.reading, c.reading);
    EXPECT_EQ(out.log, "Random value: " + std::to_string(c.reading) + "\n");
  }
  EXPECT_TRUE(Fake.calls.empty()) << "the debug mode touches no device";
}

TEST_F(BatterySampling, DebugReadingsFollowTheGeneratorAndStayInRange) {
  srand(7);
  int expected[50];
  for (int &e : expected) e = rand() % 400 + 500;
  // Seeding again restarts the same sequence, so the readings match only if each takes exactly one
  // draw. No draws are scripted here, so the wrapper passes through to the C library.
  srand(7);
  for (int e : expected) EXPECT_EQ(Read(ModeDebug).reading, e);
  for (int i = 0; i < 2000; ++i) {
    uint16_t r = Read(ModeDebug).reading;
    ASSERT_GE(r, 500);
    ASSERT_LE(r, 899);
  }
}

TEST_F(BatterySampling, UnknownModesReturnZeroSilently) {
  Fake.devices["/dev/batt"].reads = Repeat(Sample(700), 12);
  Fake.devices["/dev/mmsp2adc"].reads = {Value(0)};
  for (int mode : {3, 4, 127, 255}) {
    SCOPED_TRACE(mode);
    // Refilled for each mode, so a size of 1 afterwards proves that this call left the generator
    // alone.
    ScriptedDraws = {123};
    Outcome out = Read((uint8_t)mode);
    EXPECT_EQ(out.reading, 0);
    EXPECT_EQ(out.log, "");
    EXPECT_EQ(ScriptedDraws.size(), 1u) << "no draw taken";
  }
  EXPECT_TRUE(Fake.calls.empty());
}

}  // namespace
