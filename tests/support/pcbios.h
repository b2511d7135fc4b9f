// pcbios.h - BIOS stand-ins of ours for the PC family, for nasm: 16-bit
// code at F000:E000 (8 KB, the reset jump at FFFF:0000), under the file
// names of each system's default BIOS, and a font of our own under
// "5788005.u33".
//
// Every stand-in starts the same way: the stack at 0000:7000, DS = ES = 0,
// the status block at 0000:0500 set to running (0x80, DE B0 61 behind it:
// sysrun -status 500), the 8259 initialised (edge, single, vectors from 8,
// all masked) and the 8255 set to A and C in, B out. Then the body runs; it
// ends at "pass" (status 0) or "fail" (status 1), or loops on its own.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint32_t kPcStatus = 0x500;

inline std::string pc_bios_source(const std::string &body)
{
	return R"(
start:
	cli
	cld
	xor ax, ax
	mov ss, ax
	mov sp, 0x7000
	mov ds, ax
	mov es, ax
	mov byte [0x500], 0x80
	mov byte [0x501], 0xde
	mov byte [0x502], 0xb0
	mov byte [0x503], 0x61
	mov al, 0x13
	out 0x20, al
	mov al, 0x08
	out 0x21, al
	mov al, 0x01
	out 0x21, al
	mov al, 0xff
	out 0x21, al
	mov al, 0x99
	out 0x63, al
)" + body + R"(
pass:
	mov byte [0x500], 0
	jmp $
fail:
	mov byte [0x500], 1
	jmp $
	times 0x1ff0-($-$$) db 0xff
	jmp 0xf000:start
	times 0x2000-($-$$) db 0xff
)";
}

// The keyboard reset on port B (0x61 bit 6): the clock held low for more
// than 5 ms, then released; the keyboard's 0xAA is latched a little later.
const char *const kPcKeyboardReset = R"(
	mov al, 0x40
	out 0x61, al
	xor al, al
	out 0x61, al
	mov cx, 0x4000
	loop $
	mov al, 0x40
	out 0x61, al
	mov cx, 0x4000
	loop $
)";

// A BIOS that keeps the machine busy: timer 0 interrupting at 18.2 Hz
// (IRQ0 counts in the word at 0520), memory refresh by timer 1 and DMA
// channel 0, the colour card's 6845 set to 640 x 200 graphics (mode 1E),
// and sectors 1 and 2 of the floppy in drive 0 read by DMA channel 2 to
// 0000:1000 while the program writes video RAM. The floppy interrupt is
// polled in the 8259's request register (IR6 stays masked). Once: after
// the first read the status is passed (ST0 in 0524); otherwise it reads
// the two sectors again at every timer tick, about a floppy's own rate,
// counting sectors in the word at 0522.
inline std::string pc_busy_body(bool once)
{
	return std::string(once ? "%define ONCE\n" : "") + R"(
	mov word [8*4], tick
	mov word [8*4+2], 0xf000
	mov word [0x520], 0
	mov word [0x522], 0
	mov byte [0x524], 0xff
	mov al, 0x36          ; timer 0: square wave, count 65536
	out 0x43, al
	xor al, al
	out 0x40, al
	out 0x40, al
	mov al, 0x54          ; timer 1: every 18 clocks
	out 0x43, al
	mov al, 18
	out 0x41, al
	out 0x0c, al
	mov al, 0xff
	out 0x01, al
	out 0x01, al
	mov al, 0x58          ; channel 0: single, read, auto-initialised
	out 0x0b, al
	xor al, al
	out 0x0a, al
	mov dx, 0x3d4
	mov si, crtc640
	xor bl, bl
crtc_regs:
	mov al, bl
	out dx, al
	inc dx
	cs lodsb
	out dx, al
	dec dx
	inc bl
	cmp bl, 16
	jne crtc_regs
	mov dx, 0x3d8
	mov al, 0x1e
	out dx, al
	mov al, 0xfe          ; IRQ0 only
	out 0x21, al
	sti
	xor bp, bp
	mov dx, 0x3f2         ; reset, then drive 0's motor with DMA and interrupts
	xor al, al
	out dx, al
	mov al, 0x1c
	out dx, al
	mov cx, 0x400
	loop $
sense_all:
	call fdc_pending
	jz sensed
	call fdc_sense
	jmp sense_all
sensed:
	mov al, 0x03          ; specify: DMA mode
	call fdc_out
	mov al, 0xdf
	call fdc_out
	mov al, 0x02
	call fdc_out
	mov al, 0x07          ; recalibrate drive 0
	call fdc_out
	xor al, al
	call fdc_out
	call fdc_wait
	call fdc_sense
read_loop:
	out 0x0c, al
	mov al, 0x46          ; channel 2: single, write transfer
	out 0x0b, al
	xor al, al
	out 0x04, al
	mov al, 0x10
	out 0x04, al          ; 0000:1000
	xor al, al
	out 0x81, al
	mov al, 0xff
	out 0x05, al
	mov al, 0x03
	out 0x05, al          ; 1024 bytes
	mov al, 0x02
	out 0x0a, al
	mov si, read_cmd
	mov cx, 9
read_cmd_bytes:
	cs lodsb
	call fdc_out
	loop read_cmd_bytes
	call fdc_wait
	call fdc_in
	mov [0x524], al
	mov cx, 6
read_results:
	call fdc_in
	loop read_results
	add word [0x522], 2
%ifdef ONCE
	test byte [0x524], 0xc0
	jnz fail
	jmp pass
%else
	mov ax, [0x520]       ; the next two sectors at the next tick
next_tick:
	cmp ax, [0x520]
	je next_tick
	jmp read_loop
%endif

; ZF clear while the floppy interrupt is pending
fdc_pending:
	mov al, 0x0a
	out 0x20, al
	in al, 0x20
	test al, 0x40
	ret

; waits for the floppy interrupt, drawing meanwhile
fdc_wait:
	push es
	mov ax, 0xb800
	mov es, ax
fdc_wait_draw:
	inc word [es:bp]
	add bp, 2
	and bp, 0x3fff
	call fdc_pending
	jz fdc_wait_draw
	pop es
	ret

fdc_sense:
	mov al, 0x08
	call fdc_out
	call fdc_in
	call fdc_in
	ret

fdc_out:
	push ax
	push dx
	mov ah, al
	mov dx, 0x3f4
fdc_out_ready:
	in al, dx
	and al, 0xc0
	cmp al, 0x80
	jne fdc_out_ready
	inc dx
	mov al, ah
	out dx, al
	pop dx
	pop ax
	ret

fdc_in:
	push dx
	mov dx, 0x3f4
fdc_in_ready:
	in al, dx
	and al, 0xc0
	cmp al, 0xc0
	jne fdc_in_ready
	inc dx
	in al, dx
	pop dx
	ret

tick:
	push ax
	inc word [0x520]
	mov al, 0x20
	out 0x20, al
	pop ax
	iret

crtc640:
	db 0x38, 0x28, 0x2d, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00
read_cmd:
	db 0x46, 0x00, 0, 0, 1, 2, 9, 0x2a, 0xff   ; to the end of the track: the terminal count stops it
)";
}

// A 360 KB floppy image (40 tracks, 2 heads, 9 sectors of 512 bytes)
// whose sectors 1 and 2 hold byte i * 7 + 3 at i; the rest is zeros.
inline std::string pc_test_floppy()
{
	std::string disk(368640, '\0');
	for (size_t i = 0; i < 1024; i++)
		disk[i] = char(i * 7 + 3);
	return disk;
}

// The 8 KB image of a body, by nasm.
inline asm_outcome pc_bios_assemble(const std::string &body)
{
	return asm_assemble(ASM_X86_16, pc_bios_source(body), 0xe000);
}

// A font of our own: no two glyph rows alike in the first 256 glyphs.
inline std::vector<uint8_t> pc_test_font(size_t length = 0x2000)
{
	std::vector<uint8_t> font(length);
	for (size_t i = 0; i < length; i++)
		font[i] = uint8_t((i * 0x9d) ^ (i >> 3) ^ 0x5a);
	return font;
}

// The ROM files of a system with the BIOS image at F000:E000, the font, an
// idle keyboard firmware and the other files left to zeros.
inline std::map<std::string, std::vector<uint8_t>> pc_rom_files(const std::string &system,
                                                                 const std::vector<uint8_t> &bios)
{
	// the Keytronic keyboard's firmware: SJMP $, a keyboard that never speaks
	std::map<std::string, std::vector<uint8_t>> files = { { "5788005.u33", pc_test_font() },
	                                                      { "14166.bin", { 0x80, 0xfe } } };
	if (system == "ibm5160")
	{
		// the second 32 KB half of the default BIOS, F8000-FFFFF
		std::vector<uint8_t> half(0x8000, 0xff);
		for (size_t i = 0; i < bios.size() && i < 0x2000; i++)
			half[0x6000 + i] = bios[i];
		files["62x0890.u18"] = half;
	}
	else if (system == "ibm5150")
		files["1501476.u33"] = bios;
	else
		files["pcxt.rom"] = bios;
	return files;
}
