/* newlib's limits, and Linux's longest path, which newlib leaves out. */
#ifndef GP2XLINUX_LIMITS_H
#define GP2XLINUX_LIMITS_H
#include_next <limits.h>
#ifndef PATH_MAX
#define PATH_MAX 4096
#endif
#endif
