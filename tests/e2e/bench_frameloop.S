@ The monitor's loop in miniature, for bench_measure_test: four cycles of a frame of seven blits,
@ a flip and four waits, with every count known. DrawScreen is reached after 2 instructions; each
@ blit step is 4; the frame from DrawScreen to SDL_Flip 33; a wait sub-step 4; a cycle 54.
        .syntax unified
        .arm
        .global _start, _Z10DrawScreent, SDL_UpperBlit, SDL_Flip, SDL_Delay, SDL_Unused
_start: mov     r4, #4
cycle:  bl      _Z10DrawScreent
        bl      SDL_Flip
        mov     r5, #4
wait:   bl      SDL_Delay
        subs    r5, r5, #1
        bne     wait
        subs    r4, r4, #1
        bne     cycle
        mov     r7, #1          @ exit(0)
        mov     r0, #0
        svc     #0
_Z10DrawScreent:
        push    {lr}
        mov     r6, #7
blit:   bl      SDL_UpperBlit
        subs    r6, r6, #1
        bne     blit
        pop     {lr}
        bx      lr
SDL_UpperBlit:
        bx      lr
SDL_Flip:
        bx      lr
SDL_Delay:
        bx      lr
@ SDL's own blits are not steps of the frame: no mark after this call.
SDL_Unused:
        bl      SDL_UpperBlit
        bx      lr
