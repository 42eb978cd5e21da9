/*
 * Holds each reading against a low mark on battery or a peak on the mains, and turns the state
 * once MainsReadings in a row stand MainsRise away from it.
 */
#include "battlog/estimate/mains.h"

void StartMains(MainsWatch &m) {
  m.OnMains = false;
  m.Started = false;
  m.Low = m.Peak = 0;
  m.Run = 0;
  m.Seen = 0;
  m.Last[0] = m.Last[1] = 0;
}

namespace {
int32_t Median3(int32_t a, int32_t b, int32_t c) {
  if (a > b) {
    int32_t t = a;
    a = b;
    b = t;
  }
  // Now a <= b, so clamping c between them gives the median.
  return c < a ? a : c > b ? b : c;
}
}  // namespace

bool WatchMains(MainsWatch &m, uint16_t reading) {
  int32_t r = reading;
  int32_t median = m.Seen >= 2 ? Median3(m.Last[0], m.Last[1], r) : r;
  m.Last[0] = m.Last[1];
  m.Last[1] = r;
  ++m.Seen;
  if (!m.Started) {
    m.Started = true;
    m.Low = r;
    return false;
  }
  if (!m.OnMains) {
    if (r >= m.Low + MainsRise) {
      if (++m.Run < MainsReadings) return false;
      m.OnMains = true;
      m.Peak = r;
      m.Run = 0;
      return true;
    }
    m.Run = 0;
    if (median < m.Low) m.Low = median;
    return false;
  }
  // The median keeps one high glitch from lifting Peak, after which normal readings would count as
  // a fall.
  if (median > m.Peak) m.Peak = median;
  if (r <= m.Peak - MainsRise) {
    if (++m.Run < MainsReadings) return false;
    m.OnMains = false;
    m.Low = median;
    m.Run = 0;
    return true;
  }
  m.Run = 0;
  return false;
}
