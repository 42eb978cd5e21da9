/* The console keyboard's requests (Linux 2.4), for SDL's fbcon driver. */
#ifndef GP2XLINUX_LINUX_KD_H
#define GP2XLINUX_LINUX_KD_H
#define KDSETMODE 0x4B3A
#define KD_TEXT 0x00
#define KD_GRAPHICS 0x01
#define KDGKBMODE 0x4B44
#define KDSKBMODE 0x4B45
#define K_RAW 0x00
#define K_XLATE 0x01
#define K_MEDIUMRAW 0x02
#define K_UNICODE 0x03
#define KDGKBENT 0x4B46
#define K_NORMTAB 0x00
struct kbentry {
  unsigned char kb_table;
  unsigned char kb_index;
  unsigned short kb_value;
};
#endif
