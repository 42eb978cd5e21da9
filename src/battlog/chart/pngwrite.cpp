#include "battlog/chart/pngwrite.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "battlog/chart/deflate.h"

namespace {

void PutU32(std::vector<uint8_t> *out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t> *out, const char *type, const std::vector<uint8_t> &data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  PutU32(out, Crc32(&(*out)[start], out->size() - start));
}

}  // namespace

uint32_t Crc32(const uint8_t *data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void EncodePng(const Raster &r, std::vector<uint8_t> *out) {
  static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out->assign(Signature, Signature + 8);

  std::vector<uint8_t> header;
  PutU32(&header, static_cast<uint32_t>(r.w));
  PutU32(&header, static_cast<uint32_t>(r.h));
  header.push_back(8);  // bits per index
  header.push_back(3);  // palette colours
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filters
  header.push_back(0);  // not interlaced
  PutChunk(out, "IHDR", header);

  std::vector<uint8_t> palette;
  for (size_t i = 0; i < r.palette.size(); ++i) {
    palette.push_back(r.palette[i].r);
    palette.push_back(r.palette[i].g);
    palette.push_back(r.palette[i].b);
  }
  PutChunk(out, "PLTE", palette);

  // Each row: filter type 0 (none), then its indices.
  size_t rowBytes = static_cast<size_t>(r.w) + 1;
  std::vector<uint8_t> rows;
  rows.reserve(rowBytes * static_cast<size_t>(r.h));
  for (int y = 0; y < r.h; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), r.px.begin() + static_cast<size_t>(y) * r.w,
                r.px.begin() + static_cast<size_t>(y + 1) * r.w);
  }
  std::vector<uint8_t> compressed;
  ZlibCompress(rows, rowBytes, &compressed);
  PutChunk(out, "IDAT", compressed);
  PutChunk(out, "IEND", std::vector<uint8_t>());
}

bool WritePng(const Raster &r, const char *path, std::string *error) {
  std::vector<uint8_t> bytes;
  EncodePng(r, &bytes);
  FILE *f = fopen(path, "wb");
  if (!f) {
    *error = strerror(errno);
    return false;
  }
  size_t written = fwrite(&bytes[0], 1, bytes.size(), f);
  int writeErrno = errno;
  bool ok = written == bytes.size();
  if (fclose(f) != 0 && ok) {
    ok = false;
    writeErrno = errno;
  }
  if (!ok) {
    *error = strerror(writeErrno);
    remove(path);  // no half picture left behind
  }
  return ok;
}
