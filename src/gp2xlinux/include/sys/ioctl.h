/* ioctl for the console build: newlib has none; the system layer passes requests through. */
#ifndef GP2XLINUX_SYS_IOCTL_H
#define GP2XLINUX_SYS_IOCTL_H
#ifdef __cplusplus
extern "C" {
#endif
int ioctl(int fd, unsigned long request, ...);
#ifdef __cplusplus
}
#endif
#endif
