// The monitor in a real X window: the model line follows Right and Left, and the window's
// close button and Escape end the run cleanly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"
#include "support/xserver.h"
#include "support/xwindow.h"

namespace {

const char *const Ready = "Initialization completed succesfully!";

// The band of the model line: between the L and R hints, above the rule under it.
const int ModelX0 = 44, ModelX1 = 276, ModelY0 = 0, ModelY1 = 17;

int CountPrefix(const std::string &log, const std::string &prefix) {
  int n = 0;
  for (const std::string &l : Lines(log)) n += l.compare(0, prefix.size(), prefix) == 0;
  return n;
}

// Reads the log until count lines begin with prefix.
bool WaitForPrefixCount(ProgramRun &run, const std::string &prefix, int count, int timeoutMs) {
  long long end = NowMs() + timeoutMs;
  while (CountPrefix(run.log, prefix) < count) {
    if (NowMs() > end) return false;
    WaitForLine(run, "\x01 no such line", 50);  // reads whatever arrives meanwhile
  }
  return true;
}

// The reference frame of a mode, as 0xRRGGBB; its model line depends on the mode alone.
bool LoadReference(const char *name, Shot &shot) {
  SDL_Surface *s = IMG_Load(SourcePath(std::string("tests/reference/display/") + name + ".png").c_str());
  if (!s) return false;
  SDL_Surface *rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0xff0000, 0xff00, 0xff, 0);
  SDL_BlitSurface(s, nullptr, rgb, nullptr);
  shot.w = rgb->w;
  shot.h = rgb->h;
  shot.px.resize(static_cast<size_t>(shot.w) * shot.h);
  for (int y = 0; y < shot.h; ++y)
    for (int x = 0; x < shot.w; ++x)
      shot.px[static_cast<size_t>(y) * shot.w + x] =
          reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(rgb->pixels) + y * rgb->pitch)[x] & 0xffffff;
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
  return true;
}

// Pixels of the model line that differ at the screen's 5-6-5 precision.
int ModelLineDiff(const Shot &a, const Shot &b) {
  if (a.w < ModelX1 || b.w < ModelX1 || a.h < ModelY1 || b.h < ModelY1) return -1;
  int n = 0;
  for (int y = ModelY0; y < ModelY1; ++y)
    for (int x = ModelX0; x < ModelX1; ++x) n += ((a.At(x, y) ^ b.At(x, y)) & 0xf8fcf8) != 0;
  return n;
}

struct DisplayWindow : testing::Test {
  XServer x;
  std::string dir;
  ProgramRun run;
  unsigned long window = 0;

  void SetUp() override {
    if (!HaveProgram("Xvfb") || !HaveProgram("xdotool"))
      GTEST_SKIP() << "Xvfb and xdotool are needed for a real window (scripts/test installs them)";
    x = StartXvfb(16);  // the monitor's own 16-bit depth, so screenshots are exact
    ASSERT_GT(x.display, -1) << "Xvfb did not start";
    dir = MakeRunDir();
    window = StartMonitorInWindow(run, x, dir);
    ASSERT_NE(window, 0u) << "no window of the monitor on " << x.name << "\n" << run.log;
    ASSERT_TRUE(WaitForLine(run, Ready, 15000)) << run.log;
    ASSERT_TRUE(WaitForPrefixCount(run, "Random value: ", 1, 10000)) << run.log;
  }

  void TearDown() override {
    if (run.pid > 0 && run.out >= 0) WaitExit(run, 100);  // kills a run a failed test left behind
    if (!dir.empty()) RemoveTree(dir);
    if (x.pid > 0) StopXvfb(x);
  }

  // Waits until the window's model line equals the reference frame's, and returns the shot.
  bool WaitForModelLine(const char *reference, Shot &shot, std::string &why) {
    Shot ref;
    if (!LoadReference(reference, ref)) {
      why = std::string("cannot load the reference ") + reference;
      return false;
    }
    long long end = NowMs() + 5000;
    int diff = -1;
    while (NowMs() < end) {
      if (GrabWindow(x.name, window, shot) && (diff = ModelLineDiff(shot, ref)) == 0) return true;
      WaitForLine(run, "\x01 no such line", 50);
    }
    std::string saved = testing::TempDir() + "display_window_" + reference + ".ppm";
    SavePpm(shot, saved);
    why = std::to_string(diff) + " pixels of the model line differ from " + reference +
          "; the screenshot is " + saved;
    return false;
  }

  void ExpectCleanShutdown() {
    EXPECT_EQ(WaitExit(run, 10000), 0) << run.log;
    ExpectShutdownLines(run.log);
  }
};

TEST_F(DisplayWindow, ModelLineFollowsRightAndLeftThenCloseButtonQuits) {
  std::string why;
  Shot debug, f100, debugAgain, f200;
  ASSERT_TRUE(WaitForModelLine("debug-level2", debug, why)) << why;

  // Right from PC/DEBUG wraps to F100, whose reading fails on this machine: that line marks the frame.
  ASSERT_TRUE(PressKey(x.name, window, "Right"));
  ASSERT_TRUE(WaitForLine(run, "Error opening \"/dev/batt\"", 5000)) << run.log;
  ASSERT_TRUE(WaitForModelLine("f100-full", f100, why)) << why;
  EXPECT_GT(ModelLineDiff(f100, debug), 0) << "the model line changed";

  int randoms = CountPrefix(run.log, "Random value: ");
  ASSERT_TRUE(PressKey(x.name, window, "Left"));
  ASSERT_TRUE(WaitForPrefixCount(run, "Random value: ", randoms + 1, 5000)) << run.log;
  ASSERT_TRUE(WaitForModelLine("debug-level2", debugAgain, why)) << why;
  EXPECT_GT(ModelLineDiff(debugAgain, f100), 0);

  ASSERT_TRUE(PressKey(x.name, window, "Left"));
  ASSERT_TRUE(WaitForLine(run, "Error opening \"/dev/mmsp2adc\"", 5000)) << run.log;
  ASSERT_TRUE(WaitForModelLine("f200-level1", f200, why)) << why;
  EXPECT_GT(ModelLineDiff(f200, debugAgain), 0);

  ASSERT_TRUE(SendDeleteWindow(x.name, window));
  ExpectCleanShutdown();
}

TEST_F(DisplayWindow, WindowBearsTheMonitorsNameAndEscapeQuits) {
  std::string name;
  EXPECT_EQ(
      RunCommand({"env", "DISPLAY=" + x.name, "xdotool", "getwindowname", std::to_string(window)}, &name), 0);
  EXPECT_EQ(name, "GP2X Battery Monitor\n");
  ASSERT_TRUE(PressKey(x.name, window, "Escape"));
  ExpectCleanShutdown();
}

}  // namespace
