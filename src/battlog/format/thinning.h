// Points taken from a log of any length in bounded memory: one point in Stride is kept, and once
// max (an even number) are kept every other one is dropped and the stride doubles, so that the
// kept points stay evenly spread over the whole log.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

struct Thinning {
  uint32_t Stride;   // keep one point in stride
  uint32_t Pending;  // points passed over since the last one kept
};

inline void StartThinning(Thinning &t) {
  t.Stride = 1;
  t.Pending = 0;
}

template <typename Point>
void KeepThinned(std::vector<Point> &kept, Thinning &t, const Point &p, size_t max) {
  if (t.Pending + 1 < t.Stride) {
    ++t.Pending;
    return;
  }
  t.Pending = 0;
  kept.push_back(p);
  if (kept.size() < max) return;
  size_t n = 0;
  for (size_t i = 0; i < kept.size(); i += 2) kept[n++] = kept[i];
  kept.resize(n);
  // The newest point was dropped (the count is even): the next one kept is one old stride on.
  t.Pending = t.Stride;
  t.Stride *= 2;
}
