@ memcpy for the console's ARMv4T: eight words a step with ldm and stm once the destination is
@ word-aligned, as glibc's ARM memcpy does. newlib's generic C copy moves a word per three
@ instructions, and SDL's blits spend most of a frame in it (the background alone is 150 KB a
@ frame): docs/performance.md. Copies byte by byte when the two pointers cannot be aligned together.
@   void *memcpy(void *to, const void *from, size_t count)   r0 = to (returned), r1 = from, r2 = count
        .text
        .arm
        .global memcpy
        .type   memcpy, %function
memcpy:
        mov     ip, r0
        cmp     r2, #0
        bxeq    lr
        eor     r3, r0, r1
        tst     r3, #3
        bne     .Lbytes                 @ never both aligned
.Lalign:
        tst     ip, #3
        beq     .Laligned
        ldrb    r3, [r1], #1
        strb    r3, [ip], #1
        subs    r2, r2, #1
        bne     .Lalign
        bx      lr
.Laligned:
        cmp     r2, #32
        blt     .Lwords
        stmfd   sp!, {r4-r10}
.Lblocks:
        ldmia   r1!, {r3-r10}
        stmia   ip!, {r3-r10}
        sub     r2, r2, #32
        cmp     r2, #32
        bge     .Lblocks
        ldmfd   sp!, {r4-r10}
.Lwords:
        cmp     r2, #4
        blt     .Ltail
        ldr     r3, [r1], #4
        str     r3, [ip], #4
        sub     r2, r2, #4
        b       .Lwords
.Ltail:
        cmp     r2, #0
        bxeq    lr
.Lbytes:
        ldrb    r3, [r1], #1
        strb    r3, [ip], #1
        subs    r2, r2, #1
        bne     .Lbytes
        bx      lr
        .size   memcpy, .-memcpy

        .section .note.GNU-stack,"",%progbits
