@ A program whose instruction count is known exactly, for bench_insncount_test: 1 + 2 * 1000 + 1
@ instructions up to "middle" (a mark inside a block), 2005 in all (the exit's svc included).
        .syntax unified
        .arm
        .global _start
_start: ldr     r0, =1000
loop:   subs    r0, r0, #1
        bne     loop
        mov     r1, #0
middle: mov     r7, #1          @ exit(0)
        mov     r0, #0
        svc     #0
