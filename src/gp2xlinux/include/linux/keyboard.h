/* The console keymap's values (Linux 2.4), which SDL's fbcon driver reads with KDGKBENT. */
#ifndef GP2XLINUX_LINUX_KEYBOARD_H
#define GP2XLINUX_LINUX_KEYBOARD_H
/* A keymap entry is a 16-bit value with its type in the high byte and a number within that type in
   the low one; K builds it, KTYP and KVAL take it apart. The KG_ numbers are bit positions, not
   masks: a keymap table's index is the sum of 1 << KG_ for the modifiers held, so Shift with AltGr
   is table 1 + 2 = 3. */
#define KG_SHIFT 0
#define KG_ALTGR 1
#define KG_CTRL 2
#define KG_ALT 3
#define KG_SHIFTL 4
#define KG_SHIFTR 5
#define KG_CTRLL 6
#define KG_CTRLR 7
#define KG_CAPSSHIFT 8
#define NR_KEYS 128
#define MAX_NR_KEYMAPS 256
#define KT_LATIN 0
#define KT_FN 1
#define KT_SPEC 2
#define KT_PAD 3
#define KT_DEAD 4
#define KT_CONS 5
#define KT_CUR 6
#define KT_SHIFT 7
#define KT_META 8
#define KT_ASCII 9
#define KT_LOCK 10
#define KT_LETTER 11
/* The number is not masked, so it must stay within 0 to 255 or it would change the type. K(KT_PAD,
   3) is 0x303, from which KTYP gives 3 and KVAL gives 3. */
#define K(t, v) (((t) << 8) | (v))
#define KTYP(x) ((x) >> 8)
#define KVAL(x) ((x)&0xff)
#define K_F1 K(KT_FN, 0)
#define K_F2 K(KT_FN, 1)
#define K_F3 K(KT_FN, 2)
#define K_F4 K(KT_FN, 3)
#define K_F5 K(KT_FN, 4)
#define K_F6 K(KT_FN, 5)
#define K_F7 K(KT_FN, 6)
#define K_F8 K(KT_FN, 7)
#define K_F9 K(KT_FN, 8)
#define K_F10 K(KT_FN, 9)
#define K_F11 K(KT_FN, 10)
#define K_F12 K(KT_FN, 11)
#define K_F13 K(KT_FN, 12)
/* Numbers jump from 12 to 20 here, so these keys cannot be reached by counting on from K_F13. */
#define K_FIND K(KT_FN, 20)
#define K_INSERT K(KT_FN, 21)
#define K_REMOVE K(KT_FN, 22)
#define K_SELECT K(KT_FN, 23)
#define K_PGUP K(KT_FN, 24)
#define K_PGDN K(KT_FN, 25)
#define K_PAUSE K(KT_FN, 29)
#define K_ENTER K(KT_SPEC, 1)
#define K_CAPS K(KT_SPEC, 7)
#define K_NUM K(KT_SPEC, 8)
#define K_HOLD K(KT_SPEC, 9)
#define K_P0 K(KT_PAD, 0)
#define K_P1 K(KT_PAD, 1)
#define K_P2 K(KT_PAD, 2)
#define K_P3 K(KT_PAD, 3)
#define K_P4 K(KT_PAD, 4)
#define K_P5 K(KT_PAD, 5)
#define K_P6 K(KT_PAD, 6)
#define K_P7 K(KT_PAD, 7)
#define K_P8 K(KT_PAD, 8)
#define K_P9 K(KT_PAD, 9)
#define K_PPLUS K(KT_PAD, 10)
#define K_PMINUS K(KT_PAD, 11)
#define K_PSTAR K(KT_PAD, 12)
#define K_PSLASH K(KT_PAD, 13)
/* The keypad's Enter is 0x30E and the main one 0x201, so a program can tell them apart. */
#define K_PENTER K(KT_PAD, 14)
#define K_PCOMMA K(KT_PAD, 15)
#define K_PDOT K(KT_PAD, 16)
#define K_DOWN K(KT_CUR, 0)
#define K_LEFT K(KT_CUR, 1)
#define K_RIGHT K(KT_CUR, 2)
#define K_UP K(KT_CUR, 3)
/* Modifier keys reuse the KG_ numbers as their low byte: K_CTRL is 0x702. */
#define K_SHIFT K(KT_SHIFT, KG_SHIFT)
#define K_CTRL K(KT_SHIFT, KG_CTRL)
#define K_ALT K(KT_SHIFT, KG_ALT)
#define K_ALTGR K(KT_SHIFT, KG_ALTGR)
#define K_SHIFTL K(KT_SHIFT, KG_SHIFTL)
#define K_SHIFTR K(KT_SHIFT, KG_SHIFTR)
#define K_CTRLL K(KT_SHIFT, KG_CTRLL)
#define K_CTRLR K(KT_SHIFT, KG_CTRLR)
#endif
