// Byte buffers and terminated texts: filling, checking against the allowed set, identifiers.
#pragma once

#include <stdint.h>

// Writes 0 into buffer[0] .. buffer[count-1]. A count of 0 or less writes nothing.
void ZeroBytes(void* buffer, int32_t count);

// Writes the low 8 bits of value into buffer[0] .. buffer[count-1]. A count of 0 or less writes nothing.
void FillBytes(void* buffer, int32_t count, int value);

// 1 when all count bytes are in AllowedTextChars (a zero byte inside is refused), else 0.
// A count of 0 gives 1, a negative count 0; neither reads any byte.
int IsAllowedBuffer(const void* data, int32_t count);

// 1 when the text is not empty and every byte of it is in AllowedTextChars, else 0.
int IsAllowedText(const char* text);

// The first byte of the text as 0..255; the empty text gives 0.
unsigned char FirstChar(const char* text);

// A new array of length + 1 zero bytes, released with delete[].
// Null when the allocation fails, and for length 0xFFFFFFFF, whose length + 1 does not fit.
char* NewZeroedText(uint32_t length);

// Turns the text in place into an identifier: each byte of the leading run of digits and
// each byte outside IdentifierChars becomes '_'; the length never changes. Returns text.
// For the empty text, text is left alone and a new one-byte block from malloc holding
// only the terminator is returned instead (release it with free; null if malloc fails).
char* SanitizeIdentifier(char* text);
