/*
 * Builds a fresh display for every test and takes it down again, with the slots array shared
 * through AppState so the display code draws on the fixture's own surfaces. SetUp loads screen,
 * pictures and font before RebuildLayout, which needs them in place; TearDown releases in reverse
 * dependency order.
 */
#include "display_fixture.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "app/startup.h"
#include "display/layout.h"
#include "display/statustext.h"
#include "unit/display_tables.h"

// Filled by the wraps of display_recorder.cpp in the programs linked with them.
std::vector<BlitCall> Blits;
bool RecordBlits = false;
std::vector<std::string> Rendered;
bool RenderNothing = false;

std::string AssetPath(const char *name) { return std::string(BATTMON_ASSETS_DIR) + "/" + name; }

void DisplayScene::SetUp() {
  Blits.clear();
  Rendered.clear();
  RecordBlits = false;
  RenderNothing = false;
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  slots[SlotScreen] = SDL_SetVideoMode(320, 240, 16, 0x40010101);
  ASSERT_NE(slots[SlotScreen], nullptr) << SDL_GetError();
  slots[SlotBody] = LoadImage(AssetPath("body.png").c_str());
  slots[SlotBattery] = LoadImage(AssetPath("battery.png").c_str());
  slots[SlotFrame] = LoadImage(AssetPath("frame.png").c_str());
  ASSERT_TRUE(slots[SlotBody] && slots[SlotBattery] && slots[SlotFrame]) << SDL_GetError();
  AppState.Surfaces = slots;
  ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
  AppState.Font = TTF_OpenFont(BATTMON_FONT, FontSize);
  ASSERT_NE(AppState.Font, nullptr) << SDL_GetError();
  AppState.Mode = ModeDebug;
  RebuildLayout();
}

void DisplayScene::RebuildLayout() {
  FreeLayoutTables();
  ReleaseTextLines();                  // the status line's row belongs to the old layout
  testing::internal::CaptureStdout();  // the layout lines are checked elsewhere
  int code = BuildLayout();
  // Ends the capture before the assertion, which returns on failure and would otherwise leave
  // stdout redirected.
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
}

// Takes ownership of the new picture: TearDown, or the next call, frees it. The tables follow its
// height, so 1000 rows give bands of 250.
void DisplayScene::UseBattery(SDL_Surface *battery) {
  SDL_FreeSurface(slots[SlotBattery]);
  slots[SlotBattery] = battery;
  RebuildLayout();
}

void DisplayScene::TearDown() {
  RecordBlits = false;
  RenderNothing = false;
  FreeLayoutTables();
  ReleaseTextLines();  // kept lines belong to this test's font
  if (AppState.Font) TTF_CloseFont(AppState.Font);
  AppState.Font = nullptr;
  TTF_Quit();
  // Starts after the screen, which SDL owns and SDL_Quit releases; slots left null by a failed
  // SetUp are harmless here.
  for (int i = SlotBody; i < SurfaceCount; ++i) SDL_FreeSurface(slots[i]);
  AppState.Surfaces = nullptr;
  SDL_Quit();
}
