// The console's build has no PNG library: the chart is drawn on a PC from the copied logs.
#include "battlog/chart/pngwrite.h"

bool WritePng(const Raster &, const char *, std::string &error) {
  error = "charts are not in this build for the console; copy the logs to a PC and run battlog report there";
  return false;
}
