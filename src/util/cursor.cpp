/*
 * Builds each escape sequence in a local buffer and prints it without flushing standard output.
 */
#include "util/cursor.h"

#include <stdio.h>

void MoveCursorToColumn(int32_t column) {
  char sequence[32];
  snprintf(sequence, sizeof sequence, "\033[%dG", static_cast<int>(column));
  printf("%s", sequence);
}

void MoveCursorTo(int32_t column, int32_t row) {
  // Needs at most 29 bytes: two 11-character numbers, six sequence characters and the terminator.
  char sequence[48];
  snprintf(sequence, sizeof sequence, "\033[%dd\033[%dG", static_cast<int>(row), static_cast<int>(column));
  printf("%s", sequence);
}
