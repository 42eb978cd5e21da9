/* The framebuffer's requests and structures as Linux 2.4 on ARM has them, for SDL's fbcon driver.
 * Their fields are 8-, 16- and 32-bit only, so the kernel reads them as newlib lays them out. */
#ifndef GP2XLINUX_LINUX_FB_H
#define GP2XLINUX_LINUX_FB_H
#include <linux/types.h>

/* These requests go to ioctl with the address of one of the structures below, which the kernel
   reads or fills in place. A driver typically gets the variable and fixed information, puts back a
   changed mode, then reads the fixed information again, as the row length may have changed. Field
   order and width are a binary contract, so no field may be moved, added or resized. */
#define FBIOGET_VSCREENINFO 0x4600
#define FBIOPUT_VSCREENINFO 0x4601
#define FBIOGET_FSCREENINFO 0x4602
#define FBIOGETCMAP 0x4604
#define FBIOPUTCMAP 0x4605
#define FBIOPAN_DISPLAY 0x4606

#define FB_TYPE_PACKED_PIXELS 0
#define FB_TYPE_VGA_PLANES 4
#define FB_AUX_VGA_PLANES_VGA4 0

#define FB_VISUAL_MONO01 0
#define FB_VISUAL_MONO10 1
#define FB_VISUAL_TRUECOLOR 2
#define FB_VISUAL_PSEUDOCOLOR 3
#define FB_VISUAL_DIRECTCOLOR 4
#define FB_VISUAL_STATIC_PSEUDOCOLOR 5

#define FB_ACCEL_NONE 0
#define FB_ACCEL_MATROX_MGA2064W 16
#define FB_ACCEL_MATROX_MGA1064SG 17
#define FB_ACCEL_MATROX_MGA2164W 18
#define FB_ACCEL_MATROX_MGA2164W_AGP 19
#define FB_ACCEL_MATROX_MGAG100 20
#define FB_ACCEL_MATROX_MGAG200 21
#define FB_ACCEL_MATROX_MGAG400 26
#define FB_ACCEL_3DFX_BANSHEE 31

#define FB_ACTIVATE_NOW 0
#define FB_ACTIVATE_NXTOPEN 1
#define FB_ACTIVATE_TEST 2

/* The sync values are separate bits and can be combined: both sync pulses active high is 1 | 2 =
   3. */
#define FB_SYNC_HOR_HIGH_ACT 1
#define FB_SYNC_VERT_HIGH_ACT 2
#define FB_SYNC_EXT 4
#define FB_SYNC_COMP_HIGH_ACT 8

#define FB_VMODE_NONINTERLACED 0
#define FB_VMODE_INTERLACED 1
#define FB_VMODE_DOUBLE 2

/* Places one colour in a pixel: offset 11 and length 5 give the mask ((1 << 5) - 1) << 11 =
   0xF800. */
struct fb_bitfield {
  __u32 offset;
  __u32 length;
  __u32 msb_right;
};

struct fb_fix_screeninfo {
  char id[16];
  unsigned long smem_start;
  __u32 smem_len;
  __u32 type;
  __u32 type_aux;
  __u32 visual;
  __u16 xpanstep;
  __u16 ypanstep;
  __u16 ywrapstep;
  /* Bytes from one row to the next, which may exceed the visible pixels' size. Two bytes of
     padding precede it, after the three 16-bit steps. */
  __u32 line_length;
  unsigned long mmio_start;
  __u32 mmio_len;
  __u32 accel;
  __u16 reserved[3];
};

struct fb_var_screeninfo {
  __u32 xres;
  __u32 yres;
  __u32 xres_virtual;
  /* The virtual size can exceed the visible one: with yres 240 and yres_virtual 480, a yoffset of
     240 shows the second half. */
  __u32 yres_virtual;
  __u32 xoffset;
  __u32 yoffset;
  __u32 bits_per_pixel;
  __u32 grayscale;
  struct fb_bitfield red;
  struct fb_bitfield green;
  struct fb_bitfield blue;
  struct fb_bitfield transp;
  __u32 nonstd;
  __u32 activate;
  __u32 height;
  __u32 width;
  __u32 accel_flags;
  __u32 pixclock;
  __u32 left_margin;
  __u32 right_margin;
  __u32 upper_margin;
  __u32 lower_margin;
  __u32 hsync_len;
  __u32 vsync_len;
  __u32 sync;
  __u32 vmode;
  __u32 reserved[6];
};

/* The arrays hold len entries each, the first for colour number start. Components are 16-bit, so
   8-bit ones have to be scaled up. */
struct fb_cmap {
  __u32 start;
  __u32 len;
  __u16 *red;
  __u16 *green;
  __u16 *blue;
  __u16 *transp;
};
#endif
