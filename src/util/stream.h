// The size of a seekable input stream.
#pragma once

#include <stdint.h>
#include <istream>

// The offset of the stream's end from its beginning, leaving the read position and the
// state flags as they were. A stream that only reached its end is measured like any other.
// A failed stream gives -1 and is left alone; so does a size above INT32_MAX.
int32_t StreamLength(std::istream& stream);
