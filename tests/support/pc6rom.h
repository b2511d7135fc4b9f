// pc6rom.h - ROMs of the tests' own for the PC-6001 family, the PC-8500 and
// the PC-9801, assembled at test time (pasmo for the Z80s, nasm for the
// PC-9801's 16-bit reset code), and the test-made fonts.
//
// Every program writes DE B0 61 and an empty text after its status byte,
// sets the status to 0x80, runs the body, sets it to 0 and loops (sysrun
// -status): PC-6001 at 8100, PC-8500 at F000, PC-9801 at 0600.
//
// PC-6001 (at 0000, interrupt mode 2 through the table at 1000): the
// keyboard, timer, tape and VBLANK interrupts count in P6_KEYS, P6_TIMERS,
// P6_TAPES and P6_VBLANKS (one byte each); each keyboard code is appended
// to the log at P6_KEYLOG, each tape byte stored in P6_TAPEBYTE. The body
// runs with interrupts on; "ayw" writes A to AY register E.
//
// PC-8500 (at 0000 of "pc8500.bin", mode 2 through 7028, vector 0x28): the keyboard
// interrupt reads port 0x71 into P85_LATCH, writes it back (releasing the
// line) and counts in P85_KEYS; the main loop writes port 0x70 whenever
// the test sets P85_STROBE_ASK. "probe" (copied to RAM at F800) runs with
// A = mmr value, HL = address, C = byte to write, DE = where the byte read
// back goes, then restores mmr 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The Z80 programs' status block: the 256 bytes from "status" cleared, and
// the block started (DE B0 61, an empty text, status 0x80).
inline std::string z80_status_clear()
{
	return R"(	ld hl,status
	ld b,0
clr	ld (hl),0
	inc hl
	djnz clr
)";
}

inline std::string z80_status_start()
{
	return R"(	ld a,0deh
	ld (status+1),a
	ld a,0b0h
	ld (status+2),a
	ld a,061h
	ld (status+3),a
	ld a,080h
	ld (status),a
)";
}

constexpr uint16_t P6_STATUS = 0x8100;
constexpr uint16_t P6_KEYS = 0x8110;
constexpr uint16_t P6_TIMERS = 0x8111;
constexpr uint16_t P6_VBLANKS = 0x8112;
constexpr uint16_t P6_TAPES = 0x8113;
constexpr uint16_t P6_TAPEBYTE = 0x8114;
constexpr uint16_t P6_KEYLOG = 0x8120;

inline std::string pc6001_rom_source(const std::string &body)
{
	return R"(status	equ 08100h
keys	equ 08110h
timers	equ 08111h
vblanks	equ 08112h
tapes	equ 08113h
tapebyte	equ 08114h
keyptr	equ 08116h
	org 0
	di
	ld sp,0a000h
)" + z80_status_clear() + R"(	ld hl,08120h
	ld (keyptr),hl
)" + z80_status_start() + R"(	ld a,010h
	ld i,a
	im 2
	ei
	jp body
ayw	push af
	ld a,e
	out (0a0h),a
	pop af
	out (0a1h),a
	ret
isr_key	push af
	push hl
	in a,(090h)
	ld hl,(keyptr)
	ld (hl),a
	inc hl
	ld (keyptr),hl
	ld hl,keys
	inc (hl)
	pop hl
	pop af
	ei
	reti
isr_timer	push hl
	ld hl,timers
	inc (hl)
	pop hl
	ei
	reti
isr_tape	push af
	in a,(090h)
	ld (tapebyte),a
	ld a,(tapes)
	inc a
	ld (tapes),a
	pop af
	ei
	reti
isr_vbl	push hl
	ld hl,vblanks
	inc (hl)
	pop hl
	ei
	reti
isr_none	ei
	reti
body
)" + body + R"(
	xor a
	ld (status),a
pass	jr pass
	org 01000h
	dw isr_none, isr_key, isr_none, isr_timer, isr_tape, isr_none, isr_none, isr_none
	dw isr_none, isr_none, isr_none, isr_vbl, isr_none, isr_none, isr_none, isr_none
)";
}

// A character ROM of 256 cells of 16 bytes, none of them blank.
inline std::vector<uint8_t> pc6001_test_font(size_t size = 0x1000)
{
	std::vector<uint8_t> font(size);
	for (size_t i = 0; i < size; i++)
		font[i] = uint8_t((i / 16) * 7 + (i % 16) * 29 + 1);
	return font;
}

/* ----- PC-8500 ----- */

constexpr uint16_t P85_STATUS = 0xf000;
constexpr uint16_t P85_LATCH = 0xf010;
constexpr uint16_t P85_KEYS = 0xf011;
constexpr uint16_t P85_STROBE_ASK = 0xf012;
constexpr uint16_t P85_RESULTS = 0xf020;

inline std::string pc8500_rom_source(const std::string &body)
{
	return R"(status	equ 0f000h
latch	equ 0f010h
keys	equ 0f011h
ask	equ 0f012h
probe	equ 0f800h
	org 0
	di
	ld sp,0efffh
)" + z80_status_clear() + R"(	ld hl,probe_code
	ld de,probe
	ld bc,probe_end-probe_code
	ldir
)" + z80_status_start() + R"(	ld a,070h
	ld i,a
	im 2
	ei
	jp body
isr_key	push af
	in a,(071h)
	ld (latch),a
	out (071h),a
	ld a,(keys)
	inc a
	ld (keys),a
	pop af
	ei
	reti
probe_code
	out (030h),a
	ld (hl),c
	ld a,(hl)
	ld (de),a
	xor a
	out (030h),a
	ret
probe_end
body
)" + body + R"(
	xor a
	ld (status),a
main	ld a,(ask)
	or a
	jr z,main
	xor a
	ld (ask),a
	out (070h),a
	jr main
	org 07028h
	dw isr_key
)";
}

/* ----- PC-9801 ----- */

constexpr uint16_t P98_STATUS = 0x0600;
constexpr uint16_t P98_RESULTS = 0x0610;

// "itf.rom", shown at F8000-FFFFF after reset: a far jump at its last 16
// bytes (FFFF0) to its start. The body runs in real mode with DS = SS = 0;
// "tail" runs last, from RAM at 0000:1000 (copied there), and sets the
// status itself.
inline std::string pc9801_itf_source(const std::string &body, const std::string &tail)
{
	return R"(start:
	cli
	xor ax,ax
	mov ds,ax
	mov ss,ax
	mov sp,0x7000
	mov byte [0x601],0xde
	mov byte [0x602],0xb0
	mov byte [0x603],0x61
	mov byte [0x604],0
	mov byte [0x600],0x80
)" + body + R"(
	push cs
	pop ds
	xor ax,ax
	mov es,ax
	mov si,tail_code
	mov di,0x1000
	mov cx,tail_end-tail_code
	rep movsb
	jmp 0x0000:0x1000
tail_code:
	xor ax,ax
	mov ds,ax
)" + tail + R"(
	mov byte [0x600],0
.hang:
	jmp .hang
tail_end:
	times 0x7ff0-($-$$) db 0xff
	jmp 0xf800:start
	times 0x8000-($-$$) db 0xff
)";
}

// The 8x8 font of "font.rom": 256 cells of 8 bytes, then 0xFF.
inline std::vector<uint8_t> pc9801_test_font()
{
	std::vector<uint8_t> font(0x46800, 0xff);
	for (size_t i = 0; i < 0x800; i++)
		font[i] = uint8_t((i / 8) * 11 + (i % 8) * 37 + 3);
	return font;
}
