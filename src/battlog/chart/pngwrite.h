// Writing a raster as an 8-bit palette PNG file, through libpng.
#pragma once
#include <string>

#include "battlog/chart/raster.h"

// Writes r to path; false with the reason in *error when it cannot be written whole, and then no
// part of the file is left behind.
bool WritePng(const Raster &r, const char *path, std::string &error);
