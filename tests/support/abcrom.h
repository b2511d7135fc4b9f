// abcrom.h - stand-in ROMs of the ABC 80 tests and benchmark, for pasmo:
// the host ROM, the slow floppy card's ROM, the character generator, and a
// CPC-style disk image whose sectors carry a known pattern.
//
// Host ROM (at 0000): sets the status block at C000 to running, puts the
// PIO's port A in input mode, fills the screen (byte i of 7C00-7FFF = i AND
// FF), then optionally takes one sector from the card through the bus
// (select 2D, then for each byte wait for bit 0 of the bus status and read
// the data port): the controller's status to C100 and, when it shows no
// error, the sector's 256 bytes to C101. The status block says 0 (passed)
// when they follow the disk's pattern, 1 for an error status, 2 for other
// bytes. Then, forever, it logs every change of PIO port A to C400 on (the
// count at C3FE) and counts its loops at C3FC.
//
// Card ROM (the slow card's 0000-07FF; the bytes the card's start
// overwrites are left alone): IM 2 on the PIO, whose port A (output mode)
// interrupts when the host takes a byte. In the sector mode it restores,
// seeks and reads one sector with waits off, polling the controller, then
// offers the status and (without an error) the 256 bytes. In the wait mode
// it writes CONTROL to E0, reads the status (clearing the INTRQ of the
// master reset's restore) and then the track register, sets 1200 to 1
// after it, and counts at 1202 forever.
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace abcrom {

const uint16_t kStatus = 0xc000;
const uint16_t kSectorStatus = 0xc100;
const uint16_t kSectorData = 0xc101;
const uint16_t kKeyCount = 0xc3fe;
const uint16_t kKeyLog = 0xc400;
const uint16_t kLoops = 0xc3fc;
const uint16_t kCardMarker = 0x1200;
const uint16_t kCardCounter = 0x1202;

// Byte k of sector (track, sector) of the test's disks.
inline uint8_t sector_byte(int track, int sector, int k)
{
	return uint8_t(k * 7 + track * 16 + sector + 0x13);
}

inline std::string host_source(bool read_disk, int track = 2, int sector = 5)
{
	std::string s = "READ equ " + std::to_string(read_disk ? 1 : 0) + "\nTRACK equ " + std::to_string(track) +
	                "\nSECTOR equ " + std::to_string(sector) + "\n";
	s += R"(
STATUS equ 0C000h
SECSTAT equ 0C100h
SECDATA equ 0C101h
LOOPS equ 0C3FCh
KEYCOUNT equ 0C3FEh
KEYLOG equ 0C400h
LAST equ 0C3FBh
	org 0
	di
	ld sp, 0FFF0h
	jp start
	org 66h
	retn
start:
)" + std::string(mbeerom::status_running) + R"(	ld (LAST), a
	ld hl, 0
	ld (KEYCOUNT), hl
	ld (LOOPS), hl
	; PIO port A: input mode, no interrupts
	ld a, 4Fh
	out (12h), a
	ld a, 07h
	out (12h), a
	; the screen: byte i = i AND FF
	ld hl, 7C00h
	ld bc, 0400h
draw:
	ld (hl), l
	inc hl
	dec bc
	ld a, b
	or c
	jr nz, draw
	if READ
	ld a, 2Dh
	out (01h), a
	call get
	ld (SECSTAT), a
	and 1Ch
	jr nz, failed
	ld hl, SECDATA
	ld b, 0
	ld c, 13h + TRACK * 16 + SECTOR
rcv:
	call get
	ld (hl), a
	inc hl
	cp c
	jr nz, wrong
	ld a, c
	add a, 7
	ld c, a
	djnz rcv
	xor a
	ld (STATUS), a
	jr keys
failed:
	ld a, 1
	ld (STATUS), a
	jr keys
wrong:
	ld a, 2
	ld (STATUS), a
	jr keys
get:
	in a, (01h)
	and 01h
	jr z, get
	in a, (00h)
	ret
	else
	xor a
	ld (STATUS), a
	endif
keys:
	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	in a, (10h)
	ld hl, LAST
	cp (hl)
	jr z, keys
	ld (hl), a
	ld hl, (KEYCOUNT)
	ld de, KEYLOG
	push hl
	add hl, de
	ld (hl), a
	pop hl
	inc hl
	ld a, h
	and 03h
	ld h, a
	ld (KEYCOUNT), hl
	jr keys
)";
	return s;
}

// mode: 0 sector read, 1 wait test with the control byte given.
inline std::string card_source(int mode, int track = 2, int sector = 5, int control = 0x81)
{
	std::string s = "MODE equ " + std::to_string(mode) + "\nTRACK equ " + std::to_string(track) + "\nSECTOR equ " +
	                std::to_string(sector) + "\nCONTROL equ " + std::to_string(control) + "\n";
	s += R"(
BUFFER equ 1000h
MARKER equ 1200h
COUNTER equ 1202h
STAT equ 1300h
	org 0
	di
	ld sp, 1400h
	jp start
	org 66h
	retn
	; past the bytes the card's start overwrites at 00FA
	org 0100h
start:
	ld a, 07h
	ld i, a
	im 2
	xor a
	ld (MARKER), a
	ld hl, 0
	ld (COUNTER), hl
	if MODE = 1
	ld a, CONTROL
	out (0E0h), a
	; the master reset's restore ends with INTRQ: the status read clears it
	; (waiting for it first), then the controller is idle
	in a, (0B0h)
	in a, (0B1h)
	ld a, 1
	ld (MARKER), a
count:
	ld hl, (COUNTER)
	inc hl
	ld (COUNTER), hl
	jr count
	else
	; PIO port A: vector F0, output mode, interrupts on
	ld a, 0F0h
	out (72h), a
	ld a, 0Fh
	out (72h), a
	ld a, 87h
	out (72h), a
	; port B: output mode, DDEN high (single density)
	ld a, 0Fh
	out (73h), a
	ld a, 08h
	out (71h), a
	xor a
	out (0D0h), a
	; drive 0, motors on, no waits, out of master reset
	ld a, 0C1h
	out (0E0h), a
	ld a, 0FFh - 00h
	out (0B0h), a
	call done
	ld a, 0FFh - TRACK
	out (0B3h), a
	ld a, 0FFh - 10h
	out (0B0h), a
	call done
	ld a, 0FFh - SECTOR
	out (0B2h), a
	ld a, 0FFh - 80h
	out (0B0h), a
	ld hl, BUFFER
rd:
	in a, (0B0h)
	cpl
	bit 1, a
	jr nz, byte
	bit 0, a
	jr nz, rd
	jr sent
byte:
	in a, (0B3h)
	cpl
	ld (hl), a
	inc hl
	jr rd
sent:
	ld (STAT), a
	call send
	ld a, (STAT)
	and 1Ch
	jr nz, idle
	ld hl, BUFFER
	ld b, 0
snd:
	ld a, (hl)
	call send
	inc hl
	djnz snd
idle:
	ld hl, (COUNTER)
	inc hl
	ld (COUNTER), hl
	jr idle
	; until the controller is no longer busy
done:
	in a, (0B0h)
	cpl
	bit 0, a
	jr nz, done
	ret
	; offers A to the host and waits until it is taken
send:
	out (70h), a
	ei
	halt
	di
	ret
	endif
isr:
	ei
	reti
	org 07F0h
	dw isr
)";
	return s;
}

// Fast card ROM (0000-1FFF): restores, seeks and reads one sector into
// 2100-21FF through the Z80 DMA (the controller's DRQ is its RDY), polling
// the controller meanwhile; then the final status to 2000 and 1 to 2001.
inline std::string fast_card_source(int track = 2, int sector = 5)
{
	std::string s = "TRACK equ " + std::to_string(track) + "\nSECTOR equ " + std::to_string(sector) + "\n";
	s += R"(
	org 0
	di
	ld sp, 4000h
	xor a
	ld (2001h), a
	out (70h), a            ; restore
	call done
	ld a, TRACK
	out (73h), a
	ld a, 10h               ; seek
	out (70h), a
	call done
	ld a, SECTOR
	out (72h), a
	ld hl, dma
	ld b, dma_end - dma
	ld c, 80h
	otir
	ld a, 80h               ; read sector
	out (70h), a
	call done
	ld (2000h), a
	ld a, 1
	ld (2001h), a
idle:
	jr idle
done:
	in a, (60h)
	bit 0, a
	jr nz, done
	ret
	; port B (the data register, fixed) to port A (2100h up), 256 bytes a
	; RDY each, RDY active high
dma:
	db 79h, 00h, 21h, 0FFh, 00h
	db 14h
	db 28h
	db 8Dh, 63h, 00h
	db 8Ah
	db 0CFh, 87h
dma_end:
)";
	return s;
}

// The character generator: text glyph c = rows (c + r) XOR 0xA8 << 2, the
// graphics set its complement, so that every row and set differs.
inline std::vector<uint8_t> chargen()
{
	std::vector<uint8_t> rom(0xa00);
	for (int c = 0; c < 128; c++)
		for (int r = 0; r < 10; r++)
		{
			const uint8_t text = uint8_t(((c * 3 + r * 5) ^ 0x2a) << 2);
			rom[size_t(c * 10 + r)] = text;
			rom[size_t(0x500 + c * 10 + r)] = uint8_t(~text & 0xfc);
		}
	return rom;
}

// A CPC-style disk image: one side of 40 tracks of 16 sectors of 256 bytes,
// numbered 1-16, each byte from sector_byte.
inline std::string disk_image()
{
	const int tracks = 40, sectors = 16;
	const int track_size = 256 + sectors * 256;
	std::string d(256, '\0');
	const std::string id = "MV - CPCEMU Disk-File\r\nDisk-Info\r\n";
	d.replace(0, id.size(), id);
	d[48] = char(tracks);
	d[49] = 1;
	d[50] = char(track_size & 0xff);
	d[51] = char(track_size >> 8);
	for (int t = 0; t < tracks; t++)
	{
		std::string info(256, '\0');
		const std::string tid = "Track-Info\r\n";
		info.replace(0, tid.size(), tid);
		info[16] = char(t);
		info[20] = 1;   // 256 bytes
		info[21] = char(sectors);
		info[22] = 0x4e;
		info[23] = char(0xe5);
		for (int k = 0; k < sectors; k++)
		{
			info[size_t(24 + 8 * k)] = char(t);
			info[size_t(25 + 8 * k)] = 0;
			info[size_t(26 + 8 * k)] = char(k + 1);
			info[size_t(27 + 8 * k)] = 1;
		}
		d += info;
		for (int k = 0; k < sectors; k++)
			for (int b = 0; b < 256; b++)
				d += char(sector_byte(t, k + 1, b));
	}
	return d;
}

// Where sector (track, sector 1-16) of disk_image() starts in the file.
inline size_t disk_sector_offset(int track, int sector)
{
	return size_t(256 + track * (256 + 16 * 256) + 256 + (sector - 1) * 256);
}

} // namespace abcrom
