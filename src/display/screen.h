// Composition of one frame into the screen surface.
#pragma once
#include <cstdint>

void DrawScreen(uint16_t reading);
