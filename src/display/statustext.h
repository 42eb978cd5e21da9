// The status line and the model line of a frame.
#pragma once
#include <cstdint>

void DrawStatusText(uint16_t reading);
