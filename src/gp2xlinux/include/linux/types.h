/* The kernel's fixed-size type names, which its records and the programs that use them share. */
#ifndef GP2XLINUX_LINUX_TYPES_H
#define GP2XLINUX_LINUX_TYPES_H
#include <stdint.h>
typedef uint8_t __u8;
typedef uint16_t __u16;
typedef uint32_t __u32;
typedef int8_t __s8;
typedef int16_t __s16;
typedef int32_t __s32;
#endif
