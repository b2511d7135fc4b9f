// xerox820rom.h - the stand-in monitor ROM of the Xerox 820 tests and
// benchmark, for pasmo, with a character ROM.
//
// The ROM sets the system PIO's port A to output (drive 0 selected, side
// 0, ROM mode), fills video RAM 3000-3FFF with the low address byte, sets
// the scroll register with OUT (C),A (B = SCROLL), sets the status block
// at F000 to running (80 DE B0 61), and with DISK reads HELLO.TXT of a
// cpmtools disk (cpmfile.h) through the floppy controller: every wait is a
// HALT that the controller's INTRQ or DRQ ends by NMI. The status becomes 0
// or 1 (0 at once without a disk). Then port B of the PIO takes the
// keyboard's strobes in mode 1 with its interrupt (mode 2, vector table at
// FF00): each interrupt keeps the code read at F100 + n (n at F010). The
// idle loop counts at F012.
#pragma once

#include "cpmfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xerox820rom {

const uint16_t kStatus = 0xf000;
const uint16_t kKeyCount = 0xf010;
const uint16_t kLoops = 0xf012;
const uint16_t kKeys = 0xf100;
const uint16_t kDirBuf = 0xe000;
const uint16_t kFileBuf = 0xe100;

const cpmfile::geometry kSssd5 = { "x820sssd5", 128, 40, 18, 1, 1024, 64, 2 };
const cpmfile::geometry kSssd8 = { "x820sssd8", 128, 77, 26, 1, 1024, 64, 2 };

inline std::string boot_source(bool disk, int scroll, const cpmfile::geometry &g = kSssd5)
{
	std::string s = "DISK equ " + std::to_string(disk ? 1 : 0) + "\nSCROLL equ " + std::to_string(scroll) +
	                "\nBOOTTRK equ " + std::to_string(g.boottrk) + "\nSPT equ " + std::to_string(g.sectrk) +
	                "\nSPB equ " + std::to_string(g.spb()) + "\n";
	s += R"(
STATUS equ 0F000h
KCOUNT equ 0F010h
LOOPS equ 0F012h
KBUF equ 0F100h
DIRBUF equ 0E000h
FILEBUF equ 0E100h
	org 0
	di
	jp start
	ds 66h - $
	retn			; the controller's NMI only ends a HALT
start:
	ld sp, 0EF00h
	ld a, 81h		; ROM mode, drive 0
	out (1Ch), a
	ld a, 0Fh		; port A: output
	out (1Dh), a
	ld a, 81h
	out (1Ch), a
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
	xor a
	ld (KCOUNT), a
	ld hl, 0
	ld (LOOPS), hl
	ld hl, 3000h
fill:	ld (hl), l
	inc hl
	ld a, h
	cp 40h
	jr nz, fill
	ld bc, SCROLL * 256 + 14h
	out (c), a
	if DISK
	xor a			; restore
	out (10h), a
	halt
	in a, (10h)
	call readfile
	else
	xor a
	endif
	ld (STATUS), a
	ld hl, kbint
	ld (0FF00h), hl
	ld a, 0FFh
	ld i, a
	im 2
	xor a			; the vector
	out (1Fh), a
	ld a, 4Fh		; port B: input, strobed
	out (1Fh), a
	ld a, 83h		; its interrupt on
	out (1Fh), a
	ei
idle:	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	jr idle

kbint:	push af
	push hl
	in a, (1Eh)
	ld hl, KCOUNT
	ld l, (hl)
	ld h, KBUF / 256
	ld (hl), a
	ld hl, KCOUNT
	inc (hl)
	pop hl
	pop af
	ei
	reti

; D track, E sector, HL buffer: each wait a HALT ended by INTRQ or DRQ
readsec:
	ld a, d
	out (13h), a
	ld a, 10h		; seek
	out (10h), a
	halt
	in a, (10h)
	ld a, e
	out (12h), a
	ld a, 80h		; read sector
	out (10h), a
rdwait:	halt
	in a, (10h)
	bit 1, a
	jr z, rdend
	in a, (13h)
	ld (hl), a
	inc hl
	jr rdwait
rdend:	bit 0, a
	jr nz, rdwait
	and 1Ch
	ret
)";
	s += cpmfile::readfile_source();
	return s;
}

// A character ROM: byte i = i x 7 + (i >> 5).
inline std::vector<uint8_t> char_rom(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t(i * 7 + (i >> 5));
	return rom;
}

} // namespace xerox820rom
