/* Mapping files (the framebuffer) for the console build: newlib has none; the system layer makes
 * Linux 2.4's mmap2 and munmap calls. Flag values are ARM Linux's. */
#ifndef GP2XLINUX_SYS_MMAN_H
#define GP2XLINUX_SYS_MMAN_H
#include <sys/types.h>
#ifdef __cplusplus
extern "C" {
#endif
#define PROT_NONE 0x0
#define PROT_READ 0x1
#define PROT_WRITE 0x2
#define PROT_EXEC 0x4
#define MAP_SHARED 0x01
#define MAP_PRIVATE 0x02
#define MAP_FIXED 0x10
#define MAP_ANONYMOUS 0x20
#define MAP_ANON MAP_ANONYMOUS
#define MAP_FAILED ((void *)-1)
void *mmap(void *start, size_t length, int protection, int flags, int fd, off_t offset);
int munmap(void *start, size_t length);
#ifdef __cplusplus
}
#endif
#endif
