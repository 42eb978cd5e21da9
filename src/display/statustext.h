// The status line and the model line of a frame.
#pragma once
#include <stdint.h>

void DrawStatusText(uint16_t reading);
