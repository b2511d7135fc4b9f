// elwrorom.h - the stand-in ROMs and decoding PROMs of the Elwro 800 Junior
// tests and bench: Z80 code of ours for pasmo in "bas04.epr" (0000-1FFF),
// and the two PROMs the tests write.
//
// The I/O PROM (by port AND 0x1FF, both halves alike):
//   xxFE, xxFB, xx7E  ULA (bit 0)      xxFD  memory map (bit 1)
//   xx1C-xx1F  8255 (bit 2)   xxF2, xxF3  uPD765 (bit 3)
//   xxE0, xxE1  8251 (bit 4)  xxF8  floppy control (bit 5); the rest none.
// The memory PROM: map value 00 BASIC ROM at 0 and 2000; 40 RAM at both; 80
// the boot ROM at 0; 20 (a = 0x100) the BASIC ROM and the screen at E000.
//
// The ROM draws two Spectrum screens (RAM 4000 and E000, border 2), sets
// kPhase to 1 and then waits for kGo to reach each next step:
//   1  the floppy: motor on, Sense Interrupt Status four times, Specify
//      (non-DMA) and Read Data of sector C1 (track 0, side 0) into kSector,
//      its seven result bytes at kResult; phase 2.
//   2  the tape: a standard-speed block of kTapeBytes bytes (flag, data,
//      checksum) into kTape, by the pulse lengths; phase 3.
//   3  RAM at 0000 (map 40): a NOP at 0066 read back into kRead66, a jump to
//      0066 that the NMI opcode turns into RST 18h (its code sets kRst18 to
//      AA), then map 20 (the screen at E000); phase 4.
// In the frames loop (bench mode, kGo never set) it scans the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace elwrorom {

const uint16_t kPhase = 0x8000;
const uint16_t kGo = 0x8001;
const uint16_t kRead66 = 0x8007;
const uint16_t kRst18 = 0x8006;
const uint16_t kTape = 0x8100;
const uint16_t kSector = 0x9000;
const uint16_t kResult = 0x9300;
const int kTapeBytes = 18;

inline std::vector<uint8_t> io_prom()
{
	std::vector<uint8_t> prom(0x200, 0xff);
	auto set = [&](unsigned low, uint8_t v) {
		prom[low] = v;
		prom[0x100 | low] = v;
	};
	for (unsigned low : { 0xfeu, 0xfbu, 0x7eu })
		set(low, 0xfe);
	set(0xfd, 0xfd);
	for (unsigned low = 0x1c; low <= 0x1f; low++)
		set(low, 0xfb);
	set(0xf2, 0xf7);
	set(0xf3, 0xf7);
	set(0xe0, 0xef);
	set(0xe1, 0xef);
	set(0xf8, 0xdf);
	return prom;
}

inline std::vector<uint8_t> mem_prom()
{
	std::vector<uint8_t> prom(0x200, 0xff);
	prom[0x000] = 0xfe;   // BASIC ROM at 0
	prom[0x008] = 0x00;   // ROM at 2000
	prom[0x040] = 0x11;   // RAM at 0
	prom[0x048] = 0x02;   // RAM at 2000
	prom[0x080] = 0x01;   // the boot ROM at 0
	prom[0x088] = 0x00;
	prom[0x100] = 0xfe;
	prom[0x108] = 0x00;
	return prom;
}

// The screens: pixel byte at 4000 + i is (i AND FF) XOR (i >> 8), the
// attribute at 5800 + j is j AND 7F; at E000 + i it is (i AND FF) XOR AA
// with attribute 39.
inline uint8_t main_pixels(int i) { return uint8_t((i & 0xff) ^ ((0x4000 + i) >> 8)); }
inline uint8_t main_attr(int j) { return uint8_t(j & 0x7f); }
inline uint8_t alt_pixels(int i) { return uint8_t((i & 0xff) ^ 0xaa); }
inline uint8_t alt_attr(int) { return 0x39; }

inline std::string rom_source()
{
	return R"(
PHASE	equ 8000h
GO	equ 8001h
RST18	equ 8006h
READ66	equ 8007h
TAPE	equ 8100h
SECTOR	equ 9000h
RESULT	equ 9300h
RAMCODE	equ 0a000h
	org 0
	di
	ld sp, 0ff00h
	jp start
	org 100h
start:	xor a
	ld (PHASE), a
	ld (GO), a
	ld a, 2
	out (0feh), a
	ld hl, 4000h
pix:	ld a, l
	xor h
	ld (hl), a
	inc hl
	ld a, h
	cp 58h
	jr nz, pix
attr:	ld a, l
	and 7fh
	ld (hl), a
	inc hl
	ld a, h
	cp 5bh
	jr nz, attr
	ld hl, 0e000h
apix:	ld a, l
	xor 0aah
	ld (hl), a
	inc hl
	ld a, h
	cp 0f8h
	jr nz, apix
aattr:	ld (hl), 39h
	inc hl
	ld a, h
	cp 0fbh
	jr nz, aattr
	ld a, 1
	call phase
	call disk
	ld a, 2
	call phase
	call tape
	ld a, 3
	call phase
	ld hl, ramsrc
	ld de, RAMCODE
	ld bc, ramend - ramsrc
	ldir
	jp RAMCODE

; the phase, then the keyboard scanned until GO says the same
phase:	ld (PHASE), a
	ld c, a
phasew:	ld a, 0feh
	in a, (0feh)
	ld a, (GO)
	cp c
	jr nz, phasew
	ret

; --- the uPD765: status F2, data F3 ---
disk:	ld a, 09h
	out (0f8h), a
	ld b, 4
sense:	push bc
	ld a, 08h
	call fdcout
	ld hl, RESULT
	call results
	pop bc
	djnz sense
	ld hl, specify
	ld b, 3
	call fdccmd
	ld hl, readcmd
	ld b, 9
	call fdccmd
	ld de, SECTOR
rdat:	in a, (0f2h)
	and 0e0h
	cp 0e0h
	jr z, rbyte
	cp 0c0h
	jr nz, rdat
	ld hl, RESULT
	jp results
rbyte:	in a, (0f3h)
	ld (de), a
	inc de
	jr rdat

fdccmd:	ld a, (hl)
	call fdcout
	inc hl
	djnz fdccmd
	ret

fdcout:	push af
fdcw:	in a, (0f2h)
	and 0c0h
	cp 80h
	jr nz, fdcw
	pop af
	out (0f3h), a
	ret

; result bytes into (HL) until the controller is idle again
results: in a, (0f2h)
	and 0d0h
	cp 80h
	ret z
	and 0c0h
	cp 0c0h
	jr nz, results
	in a, (0f3h)
	ld (hl), a
	inc hl
	jr results

specify: db 03h, 0dfh, 03h
readcmd: db 46h, 00h, 00h, 00h, 0c1h, 02h, 0c1h, 1bh, 0ffh

; --- the tape: port FE bit 6, one tedge counted in B (50 T a turn) ---
tedge:	inc b
	ret z
	ld a, 0ffh
	in a, (0feh)
	and 40h
	cp e
	jr z, tedge
	ld e, a
	ret

tape:	ld a, 0ffh
	in a, (0feh)
	and 40h
	ld e, a
pilot0:	ld h, 0
pilot:	ld b, 0
	call tedge
	ld a, b
	or a
	jr z, pilot0
	cp 30
	jr c, tshort
	inc h
	jr nz, pilot
	ld h, 0ffh
	jr pilot
tshort:	ld a, h
	cp 200
	jr c, pilot0
	ld a, b
	cp 22
	jr nc, pilot0
	ld b, 0
	call tedge
	ld hl, TAPE
	ld d, 18
tbyte:	ld c, 1
tbit:	ld b, 0
	call tedge
	call tedge
	ld a, b
	cp 50
	ccf
	rl c
	jr nc, tbit
	ld (hl), c
	inc hl
	dec d
	jr nz, tbyte
	ret

; --- run from RAMCODE: RAM at 0, the NMI opcode at 0066 ---
ramsrc:
	ld a, 40h
	out (0fdh), a
	ld hl, RAMCODE + (rst18 - ramsrc)
	ld de, 0018h
	ld bc, rst18end - rst18
	ldir
	xor a
	ld (0066h), a
	ld a, (0066h)
	ld (READ66), a
	jp 0066h
rback:	ld a, 20h
	out (0fdh), a
	ld a, 4
	ld (PHASE), a
ridle:	jr ridle
rst18:	ld a, 0aah
	ld (RST18), a
	pop hl
	jp RAMCODE + (rback - ramsrc)
rst18end:
ramend:
)";
}

} // namespace elwrorom
