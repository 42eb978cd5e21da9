// Cursor placement on an ECMA-48 terminal, written to standard output through printf.
#pragma once

#include <stdint.h>

// Writes ESC [ column G (cursor to a column) in one formatted write.
void MoveCursorToColumn(int32_t column);

// Writes ESC [ row d, then ESC [ column G, in one formatted write. Column first, as arguments go.
void MoveCursorTo(int32_t column, int32_t row);
