// Preloaded into the PC's monitor (LD_PRELOAD, SDL's dummy video driver) to show it what the console
// program's test copy sees: the frames it shows, captured where it waits (every SDL_Delay), each
// appended to BATTMON_TEST_FRAMES when it differs from the last one, rows one after another, as
// the layer's test seam captures the console's (src/gp2xlinux/testseam/frames.cpp); and the keys
// BATTMON_TEST_KEYS names ("60:Right,122:Left,184:Escape": a key pressed before the wait of that
// number), as the console's buttons come from a file standing for the button device.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Last;
unsigned long Waits = 0;

void Capture() {
  const char *path = std::getenv("BATTMON_TEST_FRAMES");
  SDL_Surface *screen = SDL_GetVideoSurface();
  if (path == nullptr || screen == nullptr) return;
  const int rowBytes = screen->w * screen->format->BytesPerPixel;
  std::vector<unsigned char> now(static_cast<size_t>(rowBytes) * screen->h);
  SDL_LockSurface(screen);
  for (int y = 0; y < screen->h; ++y)
    std::memcpy(&now[static_cast<size_t>(y) * rowBytes],
                static_cast<unsigned char *>(screen->pixels) + y * screen->pitch, rowBytes);
  SDL_UnlockSurface(screen);
  if (now == Last) return;
  if (FILE *out = std::fopen(path, "ab")) {
    std::fwrite(now.data(), 1, now.size(), out);
    std::fclose(out);
  }
  Last = now;
}

void PressKeys() {
  const char *keys = std::getenv("BATTMON_TEST_KEYS");
  if (keys == nullptr) return;
  std::string all = keys;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find(',', at);
    std::string item = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? all.size() : end + 1;
    size_t colon = item.find(':');
    if (colon == std::string::npos || std::stoul(item.substr(0, colon)) != Waits) continue;
    std::string name = item.substr(colon + 1);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = name == "Right" ? SDLK_RIGHT : name == "Left" ? SDLK_LEFT : SDLK_ESCAPE;
    SDL_PushEvent(&event);
  }
}

}  // namespace

extern "C" void SDL_Delay(Uint32 ms) {
  static auto real = reinterpret_cast<void (*)(Uint32)>(dlsym(RTLD_NEXT, "SDL_Delay"));
  Capture();
  ++Waits;
  PressKeys();
  real(ms);
}
