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
  if (kernel > 0 && kernel < KernelSignals && Handlers[kernel] != NULL)
    Handlers[kernel](SignalFromKernel(kernel));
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
  if (action != NULL) {
    _sig_func_ptr handler = action->sa_handler;
    if (handler == SIG_IGN)
      set.Handler = KernelSigIgnore;
    else if (handler == SIG_DFL)
      set.Handler = 0;
    else
      set.Handler = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Dispatch));
    set.Flags = KernelSaRestorer;
    if ((action->sa_flags & SA_NOCLDSTOP) != 0) set.Flags |= KernelSaNoCldStop;
    set.Restorer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&ConsoleSigreturn));
    set.Mask[0] = MaskToKernel(action->sa_mask);
  }
  _sig_func_ptr previous = Handlers[kernel];
  long result = LinuxRtSigaction(kernel, action != NULL ? &set : NULL, &old, KernelSigsetSize);
  if (CallResult(result) < 0) return -1;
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
    before->sa_flags = (old.Flags & KernelSaNoCldStop) != 0 ? SA_NOCLDSTOP : 0;
  }
  return 0;
}
