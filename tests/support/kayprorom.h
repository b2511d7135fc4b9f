// kayprorom.h - stand-in boot ROMs of the Kaypro tests, sysrun runs and the
// benchmark, for pasmo, with the character ROMs the screens are drawn from.
//
// Both generations: the ROM switches itself in through the system port
// (drive A, motors on, double density, side 0), fills the video RAM (first
// generation: byte i of 3000-3FFF = i; second: code a AND FF at a, the
// attribute (a >> 4) AND 0F at a + 800, through port 1F), sets the status
// byte at F000 to running (80 with DE B0 61 behind it) and, with DISK = 1,
// reads the first directory sector of a cpmtools disk (sector 0 of its
// directory track) to 8000 through the WD1793: restore and seek wait in HALT for the NMI
// the controller's INTRQ brings, the sector's bytes are polled on DRQ.
// The status becomes 0 when the first entry names HELLO.TXT, 1 when it
// does not or the controller reports an error; without a disk it becomes
// 0 at once. Then it loops: each code the keyboard unit holds goes to
// F100 + n (n at F010, counting), and the word at F012 counts the loops.
//
// The second generation sets the 6845 to 80 x 25 characters of 16 lines,
// the cursor on lines 0-15 of address 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kayprorom {

const uint16_t kStatus = 0xf000;
const uint16_t kKeyCount = 0xf010;
const uint16_t kLoops = 0xf012;
const uint16_t kKeys = 0xf100;
const uint16_t kSector = 0x8000;

// The 6845 registers 0-15 of the stand-in's screen.
const uint8_t kCrtc[16] = { 99, 80, 86, 0x0a, 25, 0, 25, 25, 0, 15, 0x00, 15, 0, 0, 0, 0 };

// generation 1 or 2; side_bit: the system port's bit 2 (side 0 is 1 on the
// Kaypro II and 2x, 0 on the Kaypro 4); dir_track: the cylinder of the
// directory (1 on "kpii" disks; 0, side 1, on "kpiv" ones); keys: the
// idle loop takes the keyboard unit's codes.
inline std::string boot_source(int generation, bool disk, int side_bit = 1, int dir_track = 1, bool keys = true)
{
	const bool second = generation == 2;
	// ROM in, motors on (bit 6 = 0 / bit 4 = 1 on the second), drive A
	const int port = second ? (0x80 | 0x10 | 0x08 | (side_bit << 2) | 0x01) : (0x80 | 0x10 | (side_bit << 2) | 0x01);
	std::string s = "SECOND equ " + std::to_string(second ? 1 : 0) + "\nDISK equ " + std::to_string(disk ? 1 : 0) +
	                "\nSYSPORT equ " + std::to_string(port) + "\nDIRTRACK equ " + std::to_string(dir_track) + "\nKEYS equ " + std::to_string(keys ? 1 : 0) + "\n";
	s += R"(
STATUS equ 0F000h
KCOUNT equ 0F010h
LOOPS equ 0F012h
KBUF equ 0F100h
SECTOR equ 8000h
	org 0
	di
	jp start
	ds 66h - $
	retn			; the controller's NMI only ends a HALT
start:
	ld sp, 0EFF0h
	ld a, SYSPORT
	if SECOND
	out (14h), a
	else
	out (1Ch), a		; the system PIO's port A: the latch, then output mode
	ld a, 0Fh
	out (1Dh), a
	endif
	ld a, 80h
	ld (STATUS), a
	ld a, 0DEh
	ld (STATUS + 1), a
	ld a, 0B0h
	ld (STATUS + 2), a
	ld a, 61h
	ld (STATUS + 3), a
	xor a
	ld (STATUS + 4), a
	ld (KCOUNT), a
	ld hl, 0
	ld (LOOPS), hl
	if SECOND
	ld hl, crtc
	ld b, 0
crtcl:	ld a, b
	out (1Ch), a
	ld a, (hl)
	out (1Dh), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	ld de, 0		; video address
fill:	ld a, 18
	out (1Ch), a
	ld a, d
	out (1Dh), a
	ld a, 19
	out (1Ch), a
	ld a, e
	out (1Dh), a
	ld a, d
	and 08h
	jr nz, attr
	ld a, e
	jr put
attr:	ld a, e			; (a >> 4) & 0F of the character address
	rrca
	rrca
	rrca
	rrca
	and 0Fh
put:	out (1Fh), a
	inc de
	ld a, d
	cp 10h
	jr nz, fill
	else
	ld hl, 3000h
fill:	ld (hl), l
	inc hl
	ld a, h
	cp 40h
	jr nz, fill
	endif
	if DISK
	call readdir
	else
	xor a
	endif
	ld (STATUS), a
idle:
	if KEYS
	in a, (07h)
	rrca
	jr nc, count
	in a, (05h)
	ld b, a
	ld a, (KCOUNT)
	ld e, a
	ld d, KBUF / 256
	ld a, b
	ld (de), a
	ld a, e
	inc a
	ld (KCOUNT), a
	endif
count:	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	jr idle

	if DISK
; A = 0 when the first directory entry of track 1 names HELLO.TXT.
readdir:
	xor a			; restore
	out (10h), a
	halt
	in a, (10h)
	ld a, DIRTRACK
	out (13h), a
	ld a, 10h		; seek to the directory
	out (10h), a
	halt
	in a, (10h)
	and 10h			; seek error
	jr nz, bad
	xor a
	out (12h), a
	ld hl, SECTOR
	ld a, 80h		; read sector
	out (10h), a
rd:	in a, (10h)
	bit 1, a
	jr nz, byte
	bit 0, a
	jr nz, rd
	and 1Ch			; not found, CRC, lost data
	jr nz, bad
	ld hl, SECTOR + 1
	ld de, name
	ld b, 11
cmp:	ld a, (de)
	cp (hl)
	jr nz, bad
	inc hl
	inc de
	djnz cmp
	xor a
	ret
byte:	in a, (13h)
	ld (hl), a
	inc hl
	jr rd
bad:	ld a, 1
	ret
name:	db "HELLO   TXT"
	endif
	if SECOND
crtc:	db )";
	for (int i = 0; i < 16; i++)
		s += (i ? ", " : "") + std::to_string(kCrtc[i]);
	s += "\n\tendif\n";
	return s;
}

// A character ROM of chars glyphs of lines bytes: byte i = i * 7 + (i >> 5).
inline std::vector<uint8_t> char_rom(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t(i * 7 + (i >> 5));
	return rom;
}

} // namespace kayprorom
