#include "util/stream.h"

int32_t StreamLength(std::istream& stream) {
  // Seeking would clear the end-of-file flag of a failed stream; leave such a stream alone.
  if (stream.fail()) return -1;
  // A stream that only hit its end would fail the position query and stay failed.
  const bool atEnd = stream.eof();
  if (atEnd) stream.clear();
  const std::istream::pos_type saved = stream.tellg();
  stream.seekg(0, std::ios_base::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(saved);
  if (atEnd) stream.setstate(std::ios_base::eofbit);
  if (size > static_cast<std::streamoff>(0x7fffffff)) return -1;
  return static_cast<int32_t>(size);
}
