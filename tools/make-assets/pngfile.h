// Writing a canvas as an 8-bit RGBA PNG.
#pragma once

#include "canvas.h"

// False (with a message on standard error) when the file cannot be written.
bool WritePng(const Canvas &c, const char *path);
