// tiki100rom.h - the stand-in boot ROM of the Tiki-100 tests and the
// benchmark, for pasmo (8 KB at 0000, under each BIOS's file name).
//
// A loader at 0000 copies the program from ROM 0100 to 8000 and runs it
// there, clear of the video RAM window. The program sets the stack at
// FFF0 and the status block at 8F00 to running (80 DE B0 61), then, as
// the test asks:
//   screen  palette pens 0-15 (pen n: latch NOT (n x 11h)), mode 4 bits
//           a pixel; the AY's port A as output at scroll 0, the video RAM
//           filled with L XOR H of each address through the window (port
//           1C = 0C), then the scroll kScroll, tone A at period
//           kTonePeriod and full volume; then a sector (kSector unless
//           given) of track 0 of drive 0 (double density, motor on) read
//           into 9000 up, the final FD1797 status at 8F04 and the bytes
//           read at 8F05;
//   chain   interrupt mode 2 (table at 8E00): CTC channel 0 timing with
//           vector base 10, PIO port A output with vector 20, the DART's
//           channel A receiving (every character) with vector 30 and
//           status affecting it; the flag at 8F08 set to 1, it waits with
//           interrupts off for the test to write 8F09, then takes the
//           interrupts, each handler noting its letter (C, P, D; the
//           received byte at 8F0F) at 8F0A up; then turns on the DART's
//           transmit interrupt and sends kSent, noting T.
// Last the status passes (00) and the program counts its turns at 8F10.
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tiki100rom {

const uint16_t kStatus = 0x8f00;
const uint16_t kFdcStatus = 0x8f04;
const uint16_t kFdcCount = 0x8f05;
const uint16_t kReady = 0x8f08;
const uint16_t kGo = 0x8f09;
const uint16_t kNotes = 0x8f0a;
const uint16_t kReceived = 0x8f0f;
const uint16_t kTurns = 0x8f10;
const uint16_t kSectorData = 0x9000;
const uint8_t kScroll = 2;
const uint16_t kTonePeriod = 0x100;   // 2 MHz / 16 / 256 = 488.28 Hz
const uint8_t kSector = 0xc3;
const uint8_t kSent = 0xa5;

// The palette latch of each pen: pen n is latch NOT (n x 0x11), so pen 0 is
// black and pen 15 white.
inline uint8_t palette_latch(int pen) { return uint8_t(~(pen * 0x11)); }

inline std::string loader_source()
{
	return R"(
	org 0
	di
	ld hl, 0100h
	ld de, 8000h
	ld bc, 1F00h
	ldir
	jp 8000h
)";
}

inline std::string program_source(bool chain, uint8_t sector = kSector)
{
	std::string s = "CHAIN equ " + std::to_string(chain ? 1 : 0) + "\n";
	s += "SCROLL equ " + std::to_string(kScroll) + "\nPERIOD equ " + std::to_string(kTonePeriod) +
	     "\nSECTOR equ " + std::to_string(sector) + "\nSENT equ " + std::to_string(kSent) + "\n";
	s += R"(
STATUS equ 8F00h
FDCST equ 8F04h
FDCN equ 8F05h
READY equ 8F08h
GO equ 8F09h
NOTES equ 8F0Ah
RECEIVED equ 8F0Fh
TURNS equ 8F10h
NOTEPTR equ 8F20h
	org 8000h
	di
	ld sp, 0FFF0h
)" + std::string(mbeerom::status_running) + R"(	ld hl, 0
	ld (TURNS), hl
	if CHAIN = 0
	; pens 0-15: latch NOT (n x 11h), mode bits 5-4 = 11b
	ld b, 0
pens:
	ld a, b
	add a, a
	add a, a
	add a, a
	add a, a
	add a, b
	cpl
	out (14h), a
	ld a, b
	or 0B0h
	out (0Ch), a
	inc b
	ld a, b
	cp 16
	jr nz, pens
	; AY: port A out at scroll 0, tone A only
	ld a, 7
	out (16h), a
	ld a, 7Eh
	out (17h), a
	ld a, 14
	out (16h), a
	xor a
	out (17h), a
	; the video RAM through the window
	ld a, 0Ch
	out (1Ch), a
	ld hl, 0
fill:
	ld a, l
	xor h
	ld (hl), a
	inc hl
	ld a, h
	cp 80h
	jr nz, fill
	; the scroll, tone period and volume
	ld a, 14
	out (16h), a
	ld a, SCROLL
	out (17h), a
	xor a
	out (16h), a
	ld a, PERIOD AND 0FFh
	out (17h), a
	ld a, 1
	out (16h), a
	ld a, PERIOD SHR 8
	out (17h), a
	ld a, 8
	out (16h), a
	ld a, 15
	out (17h), a
	; drive 0, motor on, single density, video RAM kept
	ld a, 5Dh
	out (1Ch), a
	xor a
	out (10h), a
restore:
	in a, (10h)
	and 1
	jr nz, restore
	ld a, SECTOR
	out (12h), a
	ld a, 80h
	out (10h), a
	ld hl, 9000h
	ld c, 13h
read:
	in a, (10h)
	bit 1, a
	jr z, nodrq
	ini
	jp read
nodrq:
	bit 0, a
	jr nz, read
	ld (FDCST), a
	ld de, 9000h
	or a
	sbc hl, de
	ld (FDCN), hl
	else
	ld hl, NOTES
	ld (NOTEPTR), hl
	xor a
	ld (READY), a
	ld (GO), a
	ld a, 8Eh
	ld i, a
	im 2
	; CTC: vector base 10h; channel 0 timer, interrupt, prescaler 16, constant 16
	ld a, 10h
	out (18h), a
	ld a, 85h
	out (18h), a
	ld a, 16
	out (18h), a
	; PIO port A: vector 20h, output mode, interrupt enabled
	ld a, 20h
	out (0Ah), a
	ld a, 0Fh
	out (0Ah), a
	ld a, 87h
	out (0Ah), a
	; DART: B's vector 30h with status affecting it; A x1, 8 bits, receive every character
	ld a, 2
	out (07h), a
	ld a, 30h
	out (07h), a
	ld a, 1
	out (07h), a
	ld a, 04h
	out (07h), a
	ld a, 4
	out (06h), a
	ld a, 04h
	out (06h), a
	ld a, 3
	out (06h), a
	ld a, 0C1h
	out (06h), a
	ld a, 5
	out (06h), a
	ld a, 68h
	out (06h), a
	ld a, 1
	out (06h), a
	ld a, 10h
	out (06h), a
	ld a, 1
	ld (READY), a
wait:
	ld a, (GO)
	or a
	jr z, wait
	ei
taken:
	ld hl, (NOTEPTR)
	ld a, l
	cp (NOTES + 3) AND 0FFh
	jr nz, taken
	; transmit interrupts on, one byte out
	di
	ld a, 1
	out (06h), a
	ld a, 12h
	out (06h), a
	ld a, SENT
	out (04h), a
	ei
sent:
	ld hl, (NOTEPTR)
	ld a, l
	cp (NOTES + 4) AND 0FFh
	jr nz, sent
	endif
	xor a
	ld (STATUS), a
idle:
	ld hl, (TURNS)
	inc hl
	ld (TURNS), hl
	jr idle

	if CHAIN
note:
	ld hl, (NOTEPTR)
	ld (hl), a
	inc hl
	ld (NOTEPTR), hl
	ret
ctc0:
	push af
	push hl
	ld a, 03h
	out (18h), a
	ld a, 'C'
	call note
	pop hl
	pop af
	ei
	reti
pioa:
	push af
	push hl
	ld a, 'P'
	call note
	pop hl
	pop af
	ei
	reti
dartrx:
	push af
	push hl
	in a, (04h)
	ld (RECEIVED), a
	ld a, 'D'
	call note
	pop hl
	pop af
	ei
	reti
darttx:
	push af
	push hl
	ld a, 28h
	out (06h), a
	ld a, 'T'
	call note
	pop hl
	pop af
	ei
	reti

	org 8E10h
	dw ctc0
	org 8E20h
	dw pioa
	org 8E38h
	dw darttx
	org 8E3Ch
	dw dartrx
	endif
)";
	return s;
}

// The ROM: the loader, then the program from 0100 (8 KB, FF-filled);
// empty when either part is empty.
inline std::vector<uint8_t> rom_image(const std::vector<uint8_t> &loader, const std::vector<uint8_t> &program)
{
	if (loader.empty() || program.empty() || loader.size() > 0x100 || program.size() > 0x1f00)
		return {};
	std::vector<uint8_t> rom(0x2000, 0xff);
	std::copy(loader.begin(), loader.end(), rom.begin());
	std::copy(program.begin(), program.end(), rom.begin() + 0x100);
	return rom;
}

} // namespace tiki100rom
