@ A program that ends with exit_group (248, Linux 2.6): check-calls must refuse it.
        .text
        .arm
        .global _start
_start:
        mov     r0, #0
        swi     0x9000f8
        .section .note.GNU-stack,"",%progbits
