/* newlib's <signal.h> with the flags the console layer's sigaction passes to the kernel beside
   SA_NOCLDSTOP (newlib names no other): SA_RESTART (SDL's timers), SA_NODEFER, SA_RESETHAND. The
   numbers are the layer's own (src/gp2xlinux/signals.cpp translates them); any other flag is
   refused with EINVAL. */
#ifndef GP2XLINUX_SIGNAL_H
#define GP2XLINUX_SIGNAL_H
#include_next <signal.h>
#define SA_RESTART 0x100
#define SA_NODEFER 0x200
#define SA_RESETHAND 0x400
#endif
