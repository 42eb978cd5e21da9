// Writing a raster as an 8-bit palette PNG, with no library.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/chart/raster.h"

// The whole PNG file of r.
void EncodePng(const Raster &r, std::vector<uint8_t> *out);
// Writes it to path; false with the reason in *error when it cannot be written whole.
bool WritePng(const Raster &r, const char *path, std::string *error);
// The CRC-32 that ends each PNG chunk.
uint32_t Crc32(const uint8_t *data, size_t n);
