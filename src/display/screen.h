// Composition of one frame into the screen surface.
#pragma once
#include <stdint.h>

void DrawScreen(uint16_t reading);
