// Start-up runs the picture preparation: the opaque background in the screen's
// 16-bit format, the meter and the frame cells marked for run-length blits. The frames would look
// the same without it, only cost more, so this is checked on the state start-up leaves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

TEST(AppPictures, StartUpRunsThePicturePreparation) {
  const std::string dir = MakeRunDir();
  std::string out;
  int status = RunInChild(
      [&] {
        if (chdir(dir.c_str()) != 0) return 99;
        char name[] = "battmon";
        char *argv[] = {name, nullptr};
        int argc = 1;
        if (Init(argc, argv) != 0) return 98;
        SDL_Surface **s = AppState.Surfaces;
        const Uint32 runLength = SDL_RLEACCELOK | SDL_RLEACCEL;
        printf("body %d alpha %d, battery %d, frame %d\n", s[SlotBody]->format->BitsPerPixel,
               (s[SlotBody]->flags & SDL_SRCALPHA) != 0, (s[SlotBattery]->flags & runLength) != 0,
               (s[SlotFrame]->flags & runLength) != 0);
        return 0;
      },
      &out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("body 16 alpha 0, battery 1, frame 1\n"), std::string::npos) << out;
  RemoveTree(dir);
}

}  // namespace
