// A kernel ticking at the test's rate: qemu-user's times() always counts 100 a second, so a test
// copy of a program (gp2x_test_seam: this object, --wrap=LinuxTimes and --wrap=LinuxGettimeofday)
// gets ticks worked out from the real time here. A test turns it on with the environment:
//   GP2XLINUX_TEST_HZ=1000                      times() counts 1000 a second
//   GP2XLINUX_TEST_HZ=1000,step=20000,at=5000    and gettimeofday jumps by step microseconds (a
//                                                clock someone sets) at microsecond `at` after the
//                                                first times()
// Unset, both calls go to the kernel.
#include <stdlib.h>
#include <string.h>

#include "gp2xlinux/kernel.h"
#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/testseam/testseam.h"

extern "C" long __real_LinuxTimes(void *tms);
extern "C" long __real_LinuxGettimeofday(void *tv, void *tz);

namespace {

struct TestTickRate {
  long Hz, Step, At;
};

// The test's tick, or false when no test set one.
bool TestTick(TestTickRate &tick) {
  const char *setting = getenv("GP2XLINUX_TEST_HZ");
  if (setting == NULL || *setting == '\0') return false;
  tick.Step = tick.At = 0;
  char *at;
  tick.Hz = strtol(setting, &at, 10);
  if (tick.Hz < 1 || tick.Hz > 10000) RefuseSetting("GP2XLINUX_TEST_HZ", setting);
  if (strncmp(at, ",step=", 6) == 0) {
    tick.Step = strtol(at + 6, &at, 10);
    if (strncmp(at, ",at=", 4) != 0) RefuseSetting("GP2XLINUX_TEST_HZ", setting);
    tick.At = strtol(at + 4, &at, 10);
  }
  if (*at != '\0') RefuseSetting("GP2XLINUX_TEST_HZ", setting);
  return true;
}

int64_t RealNowUs() {
  KernelTimeval now;
  __real_LinuxGettimeofday(&now, 0);
  return static_cast<int64_t>(now.Seconds) * 1000000 + now.Microseconds;
}

int64_t FirstTimes = -1;  // the real time of the first times(), from which `at` counts

}  // namespace

extern "C" long __wrap_LinuxTimes(void *tms) {
  TestTickRate tick;
  if (!TestTick(tick)) return __real_LinuxTimes(tms);
  if (FirstTimes < 0) FirstTimes = RealNowUs();
  __real_LinuxTimes(tms);  // the process's own times, counted at 100 a second
  KernelTms *own = static_cast<KernelTms *>(tms);
  own->User = static_cast<int32_t>(static_cast<int64_t>(own->User) * tick.Hz / 100);
  own->System = static_cast<int32_t>(static_cast<int64_t>(own->System) * tick.Hz / 100);
  own->ChildUser = static_cast<int32_t>(static_cast<int64_t>(own->ChildUser) * tick.Hz / 100);
  own->ChildSystem = static_cast<int32_t>(static_cast<int64_t>(own->ChildSystem) * tick.Hz / 100);
  // The kernel's tick counter, wrapping at 32 bits as Linux 2.4's jiffies do.
  return static_cast<long>(static_cast<uint32_t>(RealNowUs() * tick.Hz / 1000000));
}

extern "C" long __wrap_LinuxGettimeofday(void *tv, void *tz) {
  TestTickRate tick;
  long result = __real_LinuxGettimeofday(tv, tz);
  if (!TestTick(tick) || tick.Step == 0 || tv == NULL || result != 0 || FirstTimes < 0 ||
      RealNowUs() < FirstTimes + tick.At)
    return result;
  KernelTimeval *now = static_cast<KernelTimeval *>(tv);
  int64_t stepped = static_cast<int64_t>(now->Seconds) * 1000000 + now->Microseconds + tick.Step;
  now->Seconds = static_cast<int32_t>(stepped / 1000000);
  now->Microseconds = static_cast<int32_t>(stepped % 1000000);
  return result;
}
