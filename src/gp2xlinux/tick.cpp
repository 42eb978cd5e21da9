// Finding the kernel's tick: the moments times() moves on, timed by gettimeofday, over two short
// spans that must agree. Exact edges make a short span enough (20 ms tells 1000 from 1024); a
// span the machine's load blurs, or a wall clock that steps, decides nothing or disagrees with the
// next, and the measuring goes on with longer spans.
#include "gp2xlinux/tick.h"

#include "gp2xlinux/kernel.h"
#include "gp2xlinux/linuxcalls.h"

namespace {

// HZ values Linux kernels are built with; ARM's 2.4 kernels mostly 100.
const long Plausible[] = {50, 64, 100, 128, 200, 250, 256, 300, 500, 512, 1000, 1024};
const long AssumedTicksPerSecond = 100;  // when no measure decides: USER_HZ, 2.4 ARM's usual HZ
const int64_t FirstSpanUs = 20000, LongestSpanUs = 320000;
const int Spans = 8;
const int64_t EdgeWaitUs = 200000;  // a tick at least every 200 ms, or times() is not ticking

int64_t NowUs() {
  KernelTimeval now;
  LinuxGettimeofday(&now, 0);
  return static_cast<int64_t>(now.Seconds) * 1000000 + now.Microseconds;
}

uint32_t Ticks() {
  KernelTms unused;
  return static_cast<uint32_t>(LinuxTimes(&unused));
}

// The counter moved on to Ticks between Before and After (gettimeofday's microseconds).
struct Edge {
  uint32_t Ticks;
  int64_t Before, After;
};

// Polls times() until it moves on: at most a tick of polling. A wall clock set back restarts the
// wait; one set forward past EdgeWaitUs ends it, and the span is measured again.
bool NextEdge(Edge &edge) {
  int64_t before = NowUs();
  int64_t start = before;
  uint32_t first = Ticks();
  for (;;) {
    int64_t readBefore = NowUs();
    uint32_t now = Ticks();
    int64_t after = NowUs();
    if (now != first) {
      edge.Ticks = now;
      edge.Before = before;
      edge.After = after;
      return true;
    }
    before = readBefore;
    if (after < start) start = after;
    if (after - start > EdgeWaitUs) return false;
  }
}

void Sleep(int64_t us) {
  KernelTimespec wait;
  wait.Seconds = static_cast<int32_t>(us / 1000000);
  wait.Nanoseconds = static_cast<int32_t>(us % 1000000 * 1000);
  LinuxNanosleep(&wait, 0);  // a signal ending it early only shortens the span
}

long Measure() {
  Edge first, last;
  bool started = NextEdge(first);
  long previous = 0;
  int64_t span = FirstSpanUs;
  for (int i = 0; i < Spans; ++i) {
    if (!started) {
      started = NextEdge(first);
      continue;
    }
    Sleep(span);
    if (!NextEdge(last)) {
      started = false;
      previous = 0;
      continue;
    }
    long hz = PlausibleTicksPerSecond(last.Ticks - first.Ticks, last.Before - first.After,
                                      last.After - first.Before);
    if (hz != 0 && hz == previous) return hz;
    if (hz == 0 && span < LongestSpanUs) span *= 2;
    previous = hz;
    first = last;
  }
  // No two spans agreed: the last one that decided, else the usual HZ.
  return previous != 0 ? previous : AssumedTicksPerSecond;
}

}  // namespace

long PlausibleTicksPerSecond(uint32_t ticks, int64_t shortestUs, int64_t longestUs) {
  if (ticks == 0 || shortestUs <= 0 || longestUs < shortestUs) return 0;
  // hz within [ticks / longest, ticks / shortest], each end widened by 0.5 %: in integers,
  // hz * longest * 1005 >= ticks * 10^9 and hz * shortest * 995 <= ticks * 10^9.
  int64_t counted = static_cast<int64_t>(ticks) * 1000000000;
  long found = 0;
  for (unsigned i = 0; i < sizeof Plausible / sizeof Plausible[0]; ++i) {
    int64_t hz = Plausible[i];
    if (hz * longestUs * 1005 < counted || hz * shortestUs * 995 > counted) continue;
    if (found != 0) return 0;
    found = Plausible[i];
  }
  return found;
}

long KernelTicksPerSecond() {
  static long hz = 0;
  if (hz == 0) hz = Measure();
  return hz;
}
