#include "battlog/chart/pngwrite.h"

// libpng 1.2's png.h includes setjmp.h itself and refuses to build when it came first.
#include <png.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

namespace {

// Everything the encoding touches, as plain C data: libpng reports errors with longjmp, which
// skips destructors, so no object that has one may live in the function that calls setjmp.
struct PngJob {
  FILE *file;
  const Raster *raster;
  int writeErrno;     // the errno of a failed write, or 0
  char message[160];  // libpng's own reason otherwise
};

void OnError(png_structp png, png_const_charp message) {
  PngJob *job = static_cast<PngJob *>(png_get_error_ptr(png));
  snprintf(job->message, sizeof job->message, "%s", message);
  longjmp(png_jmpbuf(png), 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Writes through stdio ourselves, so that a failure keeps its errno.
void OnWrite(png_structp png, png_bytep data, png_size_t n) {
  PngJob *job = static_cast<PngJob *>(png_get_io_ptr(png));
  if (fwrite(data, 1, n, job->file) != n) {
    job->writeErrno = errno ? errno : EIO;
    png_error(png, "write failed");
  }
}

void OnFlush(png_structp png) { fflush(static_cast<PngJob *>(png_get_io_ptr(png))->file); }

// Only what libpng 1.2 offers, for the console's toolchains.
bool Encode(PngJob *job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, NULL);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const Raster &r = *job->raster;
  png_set_write_fn(png, job, OnWrite, OnFlush);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(r.w), static_cast<png_uint_32>(r.h), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  int colours = r.palette.size() < 256 ? static_cast<int>(r.palette.size()) : 256;
  for (int i = 0; i < colours; ++i) {
    palette[i].red = r.palette[i].r;
    palette[i].green = r.palette[i].g;
    palette[i].blue = r.palette[i].b;
  }
  png_set_PLTE(png, info, palette, colours);
  png_write_info(png, info);
  for (int y = 0; y < r.h; ++y)  // libpng 1.2 takes rows as non-const; it does not write to them
    png_write_row(png, const_cast<png_bytep>(&r.px[static_cast<size_t>(y) * static_cast<size_t>(r.w)]));
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Raster &r, const char *path, std::string &error) {
  PngJob job;
  job.raster = &r;
  job.writeErrno = 0;
  job.message[0] = '\0';
  job.file = fopen(path, "wb");
  if (!job.file) {
    error = strerror(errno);
    return false;
  }
  // Only a file of our own is removed on failure: never a device or a pipe named by --chart.
  struct stat st;
  bool regular = fstat(fileno(job.file), &st) == 0 && S_ISREG(st.st_mode);
  bool ok = Encode(&job);
  if (fclose(job.file) != 0 && ok) {
    ok = false;
    job.writeErrno = errno;
  }
  if (!ok) {
    if (job.writeErrno)
      error = strerror(job.writeErrno);
    else
      error = job.message[0] ? job.message : "cannot encode the picture";
    if (regular) remove(path);  // no half picture left behind
  }
  return ok;
}
