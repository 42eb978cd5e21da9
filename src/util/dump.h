// Memory dumps for a terminal: a stretch of memory around a range that is shown in bold.
// Text goes through std::cout and cursor moves through printf, so the two must stay
// synchronised (never call std::ios::sync_with_stdio(false) in a program that dumps).
#pragma once

#include <stdint.h>

// Writes the header "\nDumping from S to E - L Bytes - B Bits" (S and E = S + length in lowercase
// hex, B = 8 x length), then the bytes from start - before to start + length + after - 1 placed in
// columns 4 apart, perLine to a line, each written unchanged as one character. Bold is switched on
// at start and off after the range (only when a byte follows it). A before of 7 or less is raised
// by 8, so at least 8 bytes ahead of start are read. A perLine of 0 puts every byte on one line;
// a negative one counts as its magnitude. std::cout is left in decimal.
void DumpChars(const void* start, int32_t before, int32_t after, int32_t length, int32_t perLine);

// As DumpChars, with each byte as two lowercase hex digits and before used unchanged.
void DumpHex(const void* start, int32_t before, int32_t after, int32_t length, int32_t perLine);
