/* The page size of Linux on ARM. */
#ifndef GP2XLINUX_ASM_PAGE_H
#define GP2XLINUX_ASM_PAGE_H
#define PAGE_SHIFT 12
#define PAGE_SIZE (1UL << PAGE_SHIFT)
#endif
