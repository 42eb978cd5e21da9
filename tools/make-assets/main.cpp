// Draws body.png, battery.png, frame.png and the icon battmon.png into the folder named on the
// command line.
#include <cstdio>
#include <string>

#include "pictures.h"
#include "pngfile.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = WritePng(DrawBody(), (dir + "/body.png").c_str());
  ok = WritePng(DrawBattery(), (dir + "/battery.png").c_str()) && ok;
  ok = WritePng(DrawFrame(), (dir + "/frame.png").c_str()) && ok;
  ok = WritePng(DrawIcon(), (dir + "/battmon.png").c_str()) && ok;
  return ok ? 0 : 1;
}
