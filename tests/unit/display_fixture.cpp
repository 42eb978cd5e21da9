#include "display_fixture.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "display/layout.h"
#include "display/statustext.h"

// Filled by the wraps of display_recorder.cpp in the programs linked with them.
std::vector<BlitCall> Blits;
bool RecordBlits = false;
std::vector<std::string> Rendered;
bool RenderNothing = false;

std::string AssetPath(const char *name) { return std::string(BATTMON_ASSETS_DIR) + "/" + name; }

SDL_Surface *LoadPicture(const std::string &path) {
  SDL_Surface *loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  SDL_Surface *converted = SDL_DisplayFormatAlpha(loaded);
  SDL_FreeSurface(loaded);
  return converted;
}

namespace {

void FreeTables() {
  delete[] AppState.BattLvs;
  delete AppState.BattPos;
  delete[] AppState.LRParts;
  delete[] AppState.LRPos;
  AppState.BattLvs = AppState.BattPos = AppState.LRParts = AppState.LRPos = nullptr;
}

}  // namespace

void DisplayScene::SetUp() {
  Blits.clear();
  Rendered.clear();
  RecordBlits = false;
  RenderNothing = false;
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  slots[SlotScreen] = SDL_SetVideoMode(320, 240, 16, 0x40010101);
  ASSERT_NE(slots[SlotScreen], nullptr) << SDL_GetError();
  slots[SlotBody] = LoadPicture(AssetPath("body.png"));
  slots[SlotBattery] = LoadPicture(AssetPath("battery.png"));
  slots[SlotFrame] = LoadPicture(AssetPath("frame.png"));
  ASSERT_TRUE(slots[SlotBody] && slots[SlotBattery] && slots[SlotFrame]) << SDL_GetError();
  AppState.Surfaces = slots;
  ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
  AppState.Font = TTF_OpenFont(BATTMON_FONT, FontSize);
  ASSERT_NE(AppState.Font, nullptr) << SDL_GetError();
  AppState.Mode = ModeDebug;
  RebuildLayout();
}

void DisplayScene::RebuildLayout() {
  FreeTables();
  testing::internal::CaptureStdout();  // the layout lines are checked elsewhere
  int code = BuildLayout();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
}

void DisplayScene::UseBattery(SDL_Surface *battery) {
  SDL_FreeSurface(slots[SlotBattery]);
  slots[SlotBattery] = battery;
  RebuildLayout();
}

void DisplayScene::TearDown() {
  RecordBlits = false;
  RenderNothing = false;
  FreeTables();
  ReleaseTextLines();  // kept lines belong to this test's font
  if (AppState.Font) TTF_CloseFont(AppState.Font);
  AppState.Font = nullptr;
  TTF_Quit();
  for (int i = SlotBody; i < SurfaceCount; ++i) SDL_FreeSurface(slots[i]);
  AppState.Surfaces = nullptr;
  SDL_Quit();
}
