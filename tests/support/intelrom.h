// intelrom.h - stand-in monitors of ours for the HP 16500b and the Intel
// boards, assembled at test time (binutils m68k, pasmo in 8080 mode, as31,
// nasm); the plain 8086/80286 boards use x86_signature_source
// (boardroms.h).
//
// hp16500_source (org 0): vectors, then "OK!!" at 0x600000 and the long
// written to and read back from 0x9FFFFC at 0x600004; then counts at
// 0x600008.
//
// i8080_signature_source (org): "OK" at ram, ram + 1, the bytes at probe
// and probe2 at ram + 2 and ram + 3.
//
// basic52_source (org 0): the 8255's control word (all outputs), 0x5A to
// its port A and what port A reads back at external 0x0001, the external
// ROM byte at 0x8000 at 0x7FFF, 0x55 at external 0x0000 when done.
//
// isbc86_terminal_source (16 KB, org 0, reset jump at 0x3FF0): prints
// "ISBC 86 MONITOR" and CR LF through port 0xD8, stores the status port
// (0xDA) at 0000:0410, waits for status 3, stores the data port, the status
// and a second data read at 0411-0413, echoes the key and sets 0414 to 0x55.
#pragma once

#include <string>

inline std::string hp16500_source()
{
	return R"(
        .long 0x00640000
        .long start
        .org 0x400
start:  move.l #0x4f4b2121,0x600000
        move.l #0x12345678,0x9ffffc
        move.l 0x9ffffc,%d0
        move.l %d0,0x600004
1:      addq.l #1,%d1
        move.l %d1,0x600008
        bra.s 1b
)";
}

inline std::string i8080_signature_source(unsigned ram, unsigned probe, unsigned probe2)
{
	return "        ld sp," + std::to_string(ram + 0x100) + "\n        ld a,'O'\n        ld (" + std::to_string(ram) +
	       "),a\n        ld a,'K'\n        ld (" + std::to_string(ram + 1) + "),a\n        ld a,(" +
	       std::to_string(probe) + ")\n        ld (" + std::to_string(ram + 2) + "),a\n        ld a,(" +
	       std::to_string(probe2) + ")\n        ld (" + std::to_string(ram + 3) + "),a\nidle:   jp idle\n";
}

inline std::string basic52_source()
{
	return R"(
start:  mov sp,#0x60
        mov dptr,#0xa003
        mov a,#0x80
        movx @dptr,a
        mov dptr,#0xa000
        mov a,#0x5a
        movx @dptr,a
        movx a,@dptr
        mov dptr,#0x0001
        movx @dptr,a
        mov dptr,#0x8000
        movx a,@dptr
        mov dptr,#0x7fff
        movx @dptr,a
        mov dptr,#0x0000
        mov a,#0x55
        movx @dptr,a
idle:   sjmp idle
)";
}

inline std::string isbc86_terminal_source()
{
	return R"(
        cli
        mov ax,cs
        mov ds,ax
        mov si,banner
print:  lodsb
        or al,al
        jz printed
        out 0xd8,al
        jmp print
printed:
        xor ax,ax
        mov ds,ax
        in al,0xda
        mov [0x410],al
poll:   in al,0xda
        cmp al,3
        jne poll
        in al,0xd8
        mov [0x411],al
        in al,0xda
        mov [0x412],al
        in al,0xd8
        mov [0x413],al
        mov al,[0x411]
        out 0xd8,al
        mov byte [0x414],0x55
idle:   jmp idle
banner: db "ISBC 86 MONITOR", 13, 10, 0
        times 0x3ff0 - ($ - $$) db 0xff
        jmp 0xfc00:0
        times 0x4000 - ($ - $$) db 0xff
)";
}
