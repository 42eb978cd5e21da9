// sigaction over rt_sigaction: newlib numbers signals and their masks its own way, so the kernel
// calls one dispatcher, which hands the program's handler newlib's number.
#include <errno.h>
#include <signal.h>
#include <string.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

namespace {

const int KernelSignals = 65;
_sig_func_ptr Handlers[KernelSignals];

extern "C" void Dispatch(int kernel) {
  if (kernel <= 0 || kernel >= KernelSignals) return;
  _sig_func_ptr handler = Handlers[kernel];
  if (handler != SIG_DFL && handler != SIG_IGN) handler(SignalFromKernel(kernel));
}

struct FlagPair {
  int Newlib;
  uint32_t Kernel;
};

// The flags sigaction passes on; any other is refused, not dropped (SA_SIGINFO would need the
// kernel's siginfo translated, SA_ONSTACK a sigaltstack: the layer has neither).
const FlagPair Flags[] = {
    {SA_NOCLDSTOP, KernelSaNoCldStop},
    {SA_RESTART, KernelSaRestart},
    {SA_NODEFER, KernelSaNoDefer},
    {SA_RESETHAND, KernelSaResetHand},
};
const size_t FlagCount = sizeof Flags / sizeof Flags[0];

bool FlagsToKernel(int flags, uint32_t &kernel) {
  kernel = 0;
  for (size_t i = 0; i < FlagCount; ++i) {
    if ((flags & Flags[i].Newlib) == 0) continue;
    kernel |= Flags[i].Kernel;
    flags &= ~Flags[i].Newlib;
  }
  return flags == 0;
}

int FlagsFromKernel(uint32_t kernel) {
  int flags = 0;
  for (size_t i = 0; i < FlagCount; ++i)
    if ((kernel & Flags[i].Kernel) != 0) flags |= Flags[i].Newlib;
  return flags;
}

uint32_t MaskToKernel(sigset_t mask) {
  uint32_t kernel = 0;
  for (int signal = 1; signal < 32; ++signal) {
    int k = SignalToKernel(signal);
    if ((mask & (1ul << signal)) != 0 && k > 0) kernel |= 1u << (k - 1);
  }
  return kernel;
}

sigset_t MaskFromKernel(uint32_t kernel) {
  sigset_t mask = 0;
  for (int k = 1; k <= 32; ++k) {
    int signal = SignalFromKernel(k);
    if ((kernel & (1u << (k - 1))) != 0 && signal > 0) mask |= 1ul << signal;
  }
  return mask;
}

}  // namespace

extern "C" int sigaction(int signal, const struct sigaction *action, struct sigaction *before) {
  int kernel = SignalToKernel(signal);
  if (kernel == 0) {
    errno = EINVAL;
    return -1;
  }
  KernelSigaction set, old;
  memset(&set, 0, sizeof set);
  memset(&old, 0, sizeof old);
  _sig_func_ptr previous = Handlers[kernel];
  bool function = false;
  if (action != NULL) {
    _sig_func_ptr handler = action->sa_handler;
    function = handler != SIG_IGN && handler != SIG_DFL;
    if (handler == SIG_IGN)
      set.Handler = KernelSigIgnore;
    else if (handler == SIG_DFL)
      set.Handler = 0;
    else
      set.Handler = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Dispatch));
    uint32_t flags;
    if (!FlagsToKernel(action->sa_flags, flags)) {
      errno = EINVAL;
      return -1;
    }
    set.Flags = KernelSaRestorer | flags;
    set.Restorer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ConsoleSigreturn));
    set.Mask[0] = MaskToKernel(action->sa_mask);
  }
  // A handler is in the table before the kernel can call the dispatcher for it; SIG_IGN and
  // SIG_DFL go in after, as until the call a signal is still the old handler's.
  if (function) Handlers[kernel] = action->sa_handler;
  long result = LinuxRtSigaction(kernel, action != NULL ? &set : NULL, &old, KernelSigsetSize);
  if (CallResult(result) < 0) {
    Handlers[kernel] = previous;
    return -1;
  }
  if (action != NULL) Handlers[kernel] = action->sa_handler;
  if (before != NULL) {
    memset(before, 0, sizeof *before);
    if (old.Handler == KernelSigIgnore)
      before->sa_handler = SIG_IGN;
    else if (old.Handler == 0)
      before->sa_handler = SIG_DFL;
    else
      before->sa_handler = previous;
    before->sa_mask = MaskFromKernel(old.Mask[0]);
    before->sa_flags = FlagsFromKernel(old.Flags);
  }
  return 0;
}
