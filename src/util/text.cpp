/*
 * Fills and checks byte buffers and texts, and rewrites a text into an identifier. Checking and
 * rewriting look at one byte at a time through the sets in charsets.
 */
#include "util/text.h"

#include <stdlib.h>

#include <new>

#include "util/charsets.h"

void ZeroBytes(void* buffer, int32_t count) { FillBytes(buffer, count, 0); }

void FillBytes(void* buffer, int32_t count, int value) {
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  const unsigned char byte = static_cast<unsigned char>(value & 0xFF);
  for (int32_t i = 0; i < count; ++i) bytes[i] = byte;
}

int IsAllowedBuffer(const void* data, int32_t count) {
  if (count <= 0) return count == 0 ? 1 : 0;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (int32_t i = 0; i < count; ++i) {
    if (!IsAllowedTextChar(bytes[i])) return 0;
  }
  return 1;
}

int IsAllowedText(const char* text) {
  // The loop below finds nothing to refuse in an empty text and would accept it.
  if (text[0] == '\0') return 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!IsAllowedTextChar(static_cast<unsigned char>(*p))) return 0;
  }
  return 1;
}

unsigned char FirstChar(const char* text) { return static_cast<unsigned char>(text[0]); }

char* NewZeroedText(uint32_t length) {
  // length + 1 would wrap to an empty array that cannot even hold the terminator.
  if (length == 0xFFFFFFFFu) return NULL;
  // Widening before the addition keeps the sum from wrapping at 32 bits where size_t is larger;
  // the closing () zeroes the array.
  return new (std::nothrow) char[static_cast<size_t>(length) + 1]();
}

char* SanitizeIdentifier(char* text) {
  if (text[0] == '\0') {
    char* empty = static_cast<char*>(malloc(1));
    if (empty != NULL) empty[0] = '\0';
    return empty;
  }
  // lead equals j only while all earlier bytes were digits. "12a3" becomes "__a3": lead stops at 2
  // on 'a', so the later 3 is kept.
  size_t lead = 0;
  for (size_t j = 0; text[j] != '\0'; ++j) {
    if (j == lead && text[j] >= '0' && text[j] <= '9') {
      text[j] = '_';
      ++lead;
    }
    if (!IsIdentifierChar(static_cast<unsigned char>(text[j]))) text[j] = '_';
  }
  return text;
}
