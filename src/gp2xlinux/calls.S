@ Every system call the program makes, the old-ABI way: the call's number in the swi itself
@ (0x900000 + n), arguments in r0-r6, the result or -errno in r0. One function per call, named
@ Linux<Call>, taking up to six arguments by the C convention (the fifth and sixth on the stack).
@ Only calls that Linux 2.4 on ARM has, by their 2.4 numbers.
        .text
        .arm

        .macro  CALL name, number
        .global \name
        .type   \name, %function
\name:
        stmfd   sp!, {r4, r5, r6, lr}
        ldr     r4, [sp, #16]
        ldr     r5, [sp, #20]
        swi     0x900000 + \number
        ldmfd   sp!, {r4, r5, r6, lr}
        bx      lr
        .size   \name, .-\name
        .endm

        CALL    LinuxExit, 1
        CALL    LinuxRead, 3
        CALL    LinuxWrite, 4
        CALL    LinuxOpen, 5
        CALL    LinuxClose, 6
        CALL    LinuxUnlink, 10
        CALL    LinuxMknod, 14
        CALL    LinuxLseek, 19
        CALL    LinuxGetpid, 20
        CALL    LinuxAlarm, 27
        CALL    LinuxKill, 37
        CALL    LinuxMkdir, 39
        CALL    LinuxRmdir, 40
        CALL    LinuxDup, 41
        CALL    LinuxPipe, 42
        CALL    LinuxTimes, 43
        CALL    LinuxBrk, 45
        CALL    LinuxIoctl, 54
        CALL    LinuxFcntl, 55
        CALL    LinuxDup2, 63
        CALL    LinuxGettimeofday, 78
        CALL    LinuxSymlink, 83
        CALL    LinuxReadlink, 85
        CALL    LinuxFtruncate, 93
        CALL    LinuxFsync, 118
        CALL    LinuxNewselect, 142
        CALL    LinuxNanosleep, 162
        CALL    LinuxRtSigaction, 174
        CALL    LinuxGetcwd, 183
        CALL    LinuxStat64, 195
        CALL    LinuxFstat64, 197
        CALL    LinuxGetdents64, 217
        CALL    LinuxChdir, 12
        CALL    LinuxRename, 38
        CALL    LinuxFork, 2
        CALL    LinuxSetsid, 66
        CALL    LinuxWait4, 114
        CALL    LinuxMmap2, 192
        CALL    LinuxMunmap, 91
        CALL    LinuxSetitimer, 104
        CALL    LinuxGeteuid, 49

        .section .note.GNU-stack,"",%progbits
