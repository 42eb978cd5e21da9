// The two fixed character sets of the utility library, with membership by byte value.
#pragma once

// The 85 bytes a checked text may hold: letters, digits, space, 19 ASCII marks,
// and the three bytes of the UTF-8 forms of the inverted ! and ? (C2 A1, C2 BF).
// Listed in byte order; not terminated by a zero byte, which is not a member.
extern const unsigned char AllowedTextChars[85];

// The 63 bytes an identifier may hold: underscore, A-Z, a-z, 0-9 (in byte order).
extern const unsigned char IdentifierChars[63];

// 1 when the byte is a member of the set, 0 otherwise.
int IsAllowedTextChar(unsigned char byte);
int IsIdentifierChar(unsigned char byte);
