#include "util/paths.h"

#include <stdlib.h>
#include <string.h>

#include <new>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsSeparatorOrDot(char c) { return IsSeparator(c) || c == '.'; }

// Index at which the trailing run of bytes matching inSet begins; n when the run is empty.
size_t TrailingRunStart(const char* path, size_t n, bool (*inSet)(char)) {
  size_t e = n;
  while (e > 0 && inSet(path[e - 1])) --e;
  return e;
}

// A new zero-filled array holding path[from .. to-1], terminated.
char* NewSlice(const char* path, size_t from, size_t to) {
  char* slice = new (std::nothrow) char[to - from + 1]();
  if (slice != NULL) memcpy(slice, path + from, to - from);
  return slice;
}

}  // namespace

char* StripTrailingSeparators(const char* path) {
  const size_t n = strlen(path);
  const size_t m = TrailingRunStart(path, n, IsSeparator);
  // A path of separators only keeps its full-size block, as empty text.
  const size_t size = (m == 0 ? n : m) + 1;
  char* result = static_cast<char*>(calloc(size, 1));
  if (result != NULL) memcpy(result, path, m);
  return result;
}

char* FileExtension(const char* path) {
  const size_t n = strlen(path);
  const size_t e = TrailingRunStart(path, n, IsSeparatorOrDot);
  if (e == 0) return NULL;
  for (size_t i = e; i-- > 0;) {
    if (path[i] == '.') return NewSlice(path, i + 1, e);
  }
  return NewSlice(path, IsSeparator(path[0]) ? 1 : 0, e);
}

char* BaseName(const char* path) {
  const size_t n = strlen(path);
  const size_t e = TrailingRunStart(path, n, IsSeparator);
  if (e == 0) return NULL;
  for (size_t i = e; i-- > 0;) {
    if (IsSeparator(path[i])) return NewSlice(path, i + 1, e);
  }
  return NewSlice(path, 0, e);
}
