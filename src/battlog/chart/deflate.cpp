/*
 * Encodes bytes in one forward pass: at each position ZlibCompress measures a repeat of the
 * previous byte and one of the row above, and emits the longer as a match, or the byte itself when
 * both are too short. Everything inside the block goes through one BitWriter, whose unfinished
 * byte carries over from call to call, so the order of the calls is the order of the bits. The
 * checksum covers the input bytes, not the compressed ones.
 */
#include "battlog/chart/deflate.h"

namespace {

const size_t MinMatch = 3;
const size_t MaxMatch = 258;
const size_t MaxDistance = 32768;

const uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct BitWriter {
  std::vector<uint8_t> *out;
  uint32_t bits;
  int count;
};

// Plain values go least significant bit first.
void PutBits(BitWriter *w, uint32_t value, int n) {
  for (int i = 0; i < n; ++i) {
    w->bits |= ((value >> i) & 1u) << w->count;
    if (++w->count == 8) {
      w->out->push_back(static_cast<uint8_t>(w->bits));
      w->bits = 0;
      w->count = 0;
    }
  }
}

// Huffman codes go most significant bit first.
void PutCode(BitWriter *w, uint32_t code, int n) {
  for (int i = n - 1; i >= 0; --i) PutBits(w, (code >> i) & 1u, 1);
}

// The fixed literal/length code of symbol 0..287.
void PutSymbol(BitWriter *w, int symbol) {
  if (symbol < 144)
    PutCode(w, 0x30 + symbol, 8);
  else if (symbol < 256)
    PutCode(w, 0x190 + (symbol - 144), 9);
  else if (symbol < 280)
    PutCode(w, symbol - 256, 7);
  else
    PutCode(w, 0xC0 + (symbol - 280), 8);
}

// Needs a length of 3 to 258 and a distance of at least 1, or the searches run below entry 0.
// Length 20 picks base 19: symbol 269, then 1 in 2 extra bits. Distance 1200 picks base 1025: code
// 20, then 175 in 9 bits.
void PutMatch(BitWriter *w, size_t length, size_t distance) {
  int l = 28;
  while (LengthBase[l] > length) --l;
  PutSymbol(w, 257 + l);
  PutBits(w, static_cast<uint32_t>(length - LengthBase[l]), LengthExtra[l]);
  int d = 29;
  while (DistanceBase[d] > distance) --d;
  PutCode(w, static_cast<uint32_t>(d), 5);
  PutBits(w, static_cast<uint32_t>(distance - DistanceBase[d]), DistanceExtra[d]);
}

// The source may overlap the bytes being matched, since a decoder copies byte by byte: five equal
// bytes can become a literal and a match of 4 at distance 1. A distance reaching before the data's
// start gives 0.
size_t MatchLength(const std::vector<uint8_t> &data, size_t pos, size_t distance) {
  if (distance == 0 || distance > pos || distance > MaxDistance) return 0;
  size_t n = 0;
  while (n < MaxMatch && pos + n < data.size() && data[pos + n] == data[pos + n - distance]) ++n;
  return n;
}

}  // namespace

uint32_t Adler32(const uint8_t *data, size_t n) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < n; ++i) {
    // Reduced at every byte, so neither sum can overflow 32 bits.
    a = (a + data[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void ZlibCompress(const std::vector<uint8_t> &data, size_t rowBytes, std::vector<uint8_t> *out) {
  out->push_back(0x78);  // deflate, 32 KiB window
  out->push_back(0x01);  // no dictionary; the header's check bits
  BitWriter w = {out, 0, 0};
  PutBits(&w, 1, 1);  // the last block
  PutBits(&w, 1, 2);  // fixed Huffman codes
  size_t pos = 0;
  while (pos < data.size()) {
    size_t run = MatchLength(data, pos, 1);
    size_t above = MatchLength(data, pos, rowBytes);
    size_t length = run > above ? run : above;
    if (length >= MinMatch) {
      PutMatch(&w, length, run > above ? 1 : rowBytes);
      pos += length;
    } else {
      PutSymbol(&w, data[pos]);
      ++pos;
    }
  }
  PutSymbol(&w, 256);  // end of block
  // Pads the last byte with zero bits, as the checksum starts on a byte boundary.
  if (w.count > 0) out->push_back(static_cast<uint8_t>(w.bits));
  uint32_t adler = Adler32(data.empty() ? NULL : &data[0], data.size());
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(adler >> shift));
}
