@ The program's first instruction, and the two signal return paths, for Linux 2.4 on ARM.
@ Linux leaves argc at [sp], argv after it and the environment after argv's NULL.
        .text
        .arm
        .global _start
        .type   _start, %function
_start:
        mov     fp, #0
        mov     lr, #0
        mov     r4, sp
        @ The C start-up wants an 8-byte aligned stack; Linux promises only 4.
        bic     sp, sp, #7
        mov     r0, r4
        bl      ConsoleStart
        @ main(argc, argv, envp): C++ may not call main itself.
        ldr     r0, [r4]
        add     r1, r4, #4
        add     r2, r1, r0, lsl #2
        add     r2, r2, #4
        bl      main
        bl      exit
        .size   _start, .-_start

@ A handler's return: bare instructions, as a C function's prologue would move the stack
@ under the kernel's saved frame.
        .global ConsoleSigreturn
        .type   ConsoleSigreturn, %function
ConsoleSigreturn:
        swi     0x900077
        .size   ConsoleSigreturn, .-ConsoleSigreturn

        .global ConsoleRtSigreturn
        .type   ConsoleRtSigreturn, %function
ConsoleRtSigreturn:
        swi     0x9000ad
        .size   ConsoleRtSigreturn, .-ConsoleRtSigreturn

        .section .note.GNU-stack,"",%progbits
