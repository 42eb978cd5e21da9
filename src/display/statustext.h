// The status line and the model line of a frame.
#pragma once
#include <stdint.h>

// Draws both lines; each is rendered again only when its text has changed.
void DrawStatusText(uint16_t reading);
// Frees the kept renderings of both lines and forgets the status line's row (at shutdown, or
// before the font or the layout changes).
void ReleaseTextLines();
