/* The virtual terminals' requests (Linux 2.4), for SDL's fbcon driver. */
#ifndef GP2XLINUX_LINUX_VT_H
#define GP2XLINUX_LINUX_VT_H
#define VT_OPENQRY 0x5600
#define VT_GETSTATE 0x5603
#define VT_ACTIVATE 0x5606
#define VT_WAITACTIVE 0x5607
#define VT_LOCKSWITCH 0x560B
#define VT_UNLOCKSWITCH 0x560C
struct vt_stat {
  unsigned short v_active;
  unsigned short v_signal;
  unsigned short v_state;
};
#endif
