// A zlib stream of one fixed-Huffman deflate block, matching repeats at a run's distance of 1 or of
// one row back: small for flat-coloured pictures, with no library.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

// Appends the zlib stream of data to out. rowBytes is the distance of the row above (0: none).
void ZlibCompress(const std::vector<uint8_t> &data, size_t rowBytes, std::vector<uint8_t> *out);
// The Adler-32 checksum that ends a zlib stream.
uint32_t Adler32(const uint8_t *data, size_t n);
