/*
 * Encodes a canvas row by row with libpng and reports success only once the file has closed
 * without error.
 */
#include "pngfile.h"

#include <png.h>

#include <cstdio>

bool WritePng(const Canvas &c, const char *path) {
  FILE *f = std::fopen(path, "wb");
  if (!f) {
    std::perror(path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in any later png call also
  // ends in this branch, which frees the structs and closes the file.
  if (!info || setjmp(png_jmpbuf(png))) {
    std::fprintf(stderr, "%s: cannot encode PNG\n", path);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // Fixed settings and no time stamp, so the same pictures give the same bytes.
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < c.h; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&c.px[static_cast<size_t>(y) * c.w]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show up only here.
  return std::fclose(f) == 0;
}
