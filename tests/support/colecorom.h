// colecorom.h - stand-in ROMs of the ColecoVision and Adam tests and the
// benchmark, for pasmo.
//
// The BIOS ("coleco.rom", "czz50.rom", "os7.rom"): sets the status byte at
// 6010 to running (80 with DE B0 61 behind it), draws a screen in graphics
// mode 1 or 2 with two sprites, starts tone 0 of the SN76489A at the period
// given, then enables the frame interrupt (NMI, counted at 6030) and the
// spinner interrupt (IM 0 through the vector FF: RST 38, counted at 6031).
// A cartridge with the AA55 header is started at the address at 800A;
// without one the BIOS reads the controllers every frame, keypad mode then
// joystick mode, into 6020 (port 1 keypad), 6021 (port 2 keypad), 6022 (port
// 1 joystick) and 6023 (port 2 joystick), and says done after three frames.
//
// Screen: patterns at 0000 (byte = low address byte), names at 1800 (name =
// low address byte), backdrop 4; mode 1 colours at 2000 = 21 + 9 g for group
// g, mode 2 colours at 2000-37FF = low XOR high address byte. Sprites at
// 1B00: pattern 0 (a box) at (50, 3F) in colour F, pattern 1 (a diamond) at
// (90, 5F) in colour 9, 8 x 8; patterns at 3800.
//
// The Adam's word-processor ROM ("wp.rom"), run at reset without a
// cartridge: a loader copies the program at 0100 to C000 in upper internal
// RAM and runs it there (resetting the control blocks through AdamNet
// replaces the word processor with the EOS ROM). The program resets the
// control blocks, writes a DCB command
// with the DCB count 0 (result at F813), asks the PCB to relocate to 1234
// (result at F814), then with two DCBs (keyboard at FEC4, disk drive 4 at
// FED9) reads block 1 to E000 and block 4 to E400 (statuses at F811, F812)
// and reads the keyboard every frame, each code at F900 on (count at F8F0,
// last status at F810, last success at F815).
#pragma once

#include <cstdint>
#include <string>

namespace colecorom {

const uint16_t kStatus = 0x6010;
const uint16_t kKeypad1 = 0x6020, kKeypad2 = 0x6021, kJoy1 = 0x6022, kJoy2 = 0x6023;
const uint16_t kFrames = 0x6030, kIrqs = 0x6031;

const uint16_t kAdamStatus = 0xf800;
const uint16_t kAdamResults = 0xf810;
const uint16_t kAdamKeyCount = 0xf8f0;
const uint16_t kAdamKeyLog = 0xf900;

inline std::string status_running(const char *status)
{
	return std::string("\tld hl, ") + status + R"(
	ld (hl), 80h
	inc hl
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
	inc hl
	ld (hl), 0
)";
}

// The BIOS for graphics mode 1 or 2 with tone 0 at the period (1-1023).
inline std::string bios_source(int mode, int period)
{
	std::string s = "MODE equ " + std::to_string(mode) + "\nPERIOD equ " + std::to_string(period) + "\n";
	s += R"(
STATUS equ 6010h
KP1 equ 6020h
FRAMES equ 6030h
IRQS equ 6031h
TICK equ 6032h
	org 0
	di
	ld sp, 6400h
	jp start
	ds 38h - $, 0
	push af
	ld a, (IRQS)
	inc a
	ld (IRQS), a
	pop af
	ei
	reti
	ds 66h - $, 0
	push af
	in a, (0bfh)
	ld a, (FRAMES)
	inc a
	ld (FRAMES), a
	pop af
	retn
start:
)" + status_running("STATUS") + R"(
	xor a
	ld (FRAMES), a
	ld (IRQS), a
	ld (TICK), a
	ld hl, regs
	ld b, 16
	ld c, 0bfh
	otir
	ld de, 0000h
	ld bc, MODE * 1000h - 800h
	call fill
	ld de, 1800h
	ld bc, 0300h
	call fill
	ld de, 2000h
	call setaddr
	if MODE = 1
	ld b, 32
	ld a, 0
col:	ld c, a
	rlca
	rlca
	rlca
	add a, c
	add a, 21h
	out (0beh), a
	ld a, c
	inc a
	djnz col
	else
	ld bc, 1800h
col2:	ld a, e
	xor d
	out (0beh), a
	inc de
	dec bc
	ld a, b
	or c
	jr nz, col2
	endif
	ld de, 1b00h
	call setaddr
	ld hl, sprites
	ld b, 9
	ld c, 0beh
	otir
	ld de, 3800h
	call setaddr
	ld hl, shapes
	ld b, 16
	otir
	ld hl, tone
	ld b, 6
	ld c, 0ffh
	otir
	ld a, 0e0h
	out (0bfh), a
	ld a, 81h
	out (0bfh), a
	im 0
	ei
	ld hl, (8000h)
	ld de, 55aah
	or a
	sbc hl, de
	jr nz, main
	ld hl, (800ah)
	jp (hl)
main:	ld a, (FRAMES)
	ld b, a
wait:	ld a, (FRAMES)
	cp b
	jr z, wait
	out (80h), a
	in a, (0fch)
	ld (KP1), a
	in a, (0ffh)
	ld (KP1 + 1), a
	out (0c0h), a
	in a, (0fch)
	ld (KP1 + 2), a
	in a, (0ffh)
	ld (KP1 + 3), a
	ld a, (TICK)
	inc a
	ld (TICK), a
	cp 3
	jr nz, main
	xor a
	ld (STATUS), a
	jr main
; VRAM from DE, BC bytes: each the low byte of its address
fill:	call setaddr
fl:	ld a, e
	out (0beh), a
	inc de
	dec bc
	ld a, b
	or c
	jr nz, fl
	ret
setaddr: ld a, e
	out (0bfh), a
	ld a, d
	or 40h
	out (0bfh), a
	ret
regs:	db MODE - 1 + MODE - 1, 80h, 0c0h, 81h, 06h, 82h, 80h + 7fh * (MODE - 1), 83h
	db 03h * (MODE - 1), 84h, 36h, 85h, 07h, 86h, 04h, 87h
sprites: db 3fh, 50h, 00h, 0fh, 5fh, 90h, 01h, 09h, 0d0h
shapes:	db 0ffh, 81h, 81h, 81h, 81h, 81h, 81h, 0ffh
	db 18h, 3ch, 7eh, 0ffh, 0ffh, 7eh, 3ch, 18h
tone:	db 80h + (PERIOD and 0fh), PERIOD / 16, 90h, 0bfh, 0dfh, 0ffh
)";
	return s;
}

// A cartridge with the AA55 header that says done 60 frames after it starts.
inline const char *const cart_source = R"(
STATUS equ 6010h
FRAMES equ 6030h
	org 8000h
	db 0aah, 55h
	ds 800ah - $, 0
	dw go
go:	ld a, (FRAMES)
	add a, 60
	ld b, a
cw:	ld a, (FRAMES)
	cp b
	jr nz, cw
	xor a
	ld (STATUS), a
idle:	jr idle
)";

// The Adam's loader at 0000; the program assembled at C000 follows at 0100.
inline const char *const adam_loader_source = R"(
	org 0
	di
	ld sp, 0f700h
	ld hl, 100h
	ld de, 0c000h
	ld bc, 400h
	ldir
	jp 0c000h
)";
const uint16_t kAdamProgram = 0xc000;

// The Adam's program, run from C000.
inline std::string adam_wp_source()
{
	return R"(
STATUS equ 0f800h
RESULTS equ 0f810h
KEYN equ 0f8f0h
KEYLOG equ 0f900h
KBUF equ 0f000h
PCB equ 0fec0h
DCB0 equ PCB + 4
DCB1 equ PCB + 4 + 21
	org 0c000h
)" + status_running("STATUS") + R"(
	ld a, 0fh
	out (3fh), a
	xor a
	ld (PCB + 3), a
	ld a, 4
	ld (DCB0), a
	ld a, (DCB0)
	ld (RESULTS + 3), a
	ld hl, 1234h
	ld (PCB + 1), hl
	ld a, 3
	ld (PCB), a
	ld a, (PCB)
	ld (RESULTS + 4), a
	xor a
	ld (DCB0 + 9), a
	ld (DCB1 + 9), a
	ld a, 1
	ld (DCB0 + 16), a
	ld a, 4
	ld (DCB1 + 16), a
	ld hl, KBUF
	ld (DCB0 + 1), hl
	ld hl, 0e000h
	ld (DCB1 + 1), hl
	ld hl, 1
	ld (DCB1 + 5), hl
	ld hl, 0
	ld (DCB1 + 7), hl
	ld a, 2
	ld (PCB + 3), a
	ld a, 4
	ld (DCB1), a
	ld a, (DCB1)
	ld (RESULTS + 1), a
	ld hl, 0e400h
	ld (DCB1 + 1), hl
	ld a, 4
	ld (DCB1 + 5), a
	ld (DCB1), a
	ld a, (DCB1)
	ld (RESULTS + 2), a
	xor a
	ld (KEYN), a
	ld (STATUS), a
frame:	in a, (0a1h)
	rlca
	jr nc, frame
read:	ld a, 4
	ld (DCB0), a
	ld a, (DCB0)
	ld (RESULTS), a
	cp 80h
	jr nz, frame
	ld (RESULTS + 5), a
	ld a, (KEYN)
	ld e, a
	ld d, 0
	ld hl, KEYLOG
	add hl, de
	ld a, (KBUF)
	ld (hl), a
	inc e
	ld a, e
	ld (KEYN), a
	jr read
)";
}

} // namespace colecorom
