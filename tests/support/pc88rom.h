// pc88rom.h - stand-in ROMs of the PC-8801 tests, sysrun runs and the
// benchmark, for pasmo, and the D88 disk the sub-system reads.
//
// Main ROM (N88-BASIC at 0x0000): status block at C000 (80 DE B0 61, 0 when
// passed, 1 when failed), IM 2 with the vector table at 0100; each level's
// handler appends its level to the log at C020 (count at C01F). With
// interrupts on it waits for the sub-system's 263 bytes through the PPI pair
// (a toggle on port C bit 4 / bit 0 each way), keeps them at C100 and checks
// sector 1 (byte i = i XOR 5A) and a normal end in ST0.
//
// Disk ROM (sub CPU): SPECIFY without DMA, READ DATA of C0 H0 R1 N1 with EOT
// 16, the 256 bytes by polling, port F8 read for TC, the seven result bytes;
// then 256 + 7 bytes to the main CPU through its port B.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc88rom {

const uint16_t kStatus = 0xc000;
const uint16_t kLogCount = 0xc01f;
const uint16_t kLog = 0xc020;
const uint16_t kData = 0xc100;
const uint16_t kResult = 0xc200;
const uint16_t kSubData = 0x4000;

inline std::string main_source()
{
	return R"(
STATUS equ 0C000h
LOGN equ 0C01Fh
LOG equ 0C020h
DATA equ 0C100h
	org 0
	di
	ld sp, 0C000h
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
	xor a
	ld (LOGN), a
	ld a, 1
	ld i, a
	im 2
	ld a, 91h		; A in, B out, C upper out, C lower in
	out (0FFh), a
	ei
	ld hl, DATA
	ld bc, 263
	ld e, 1
recv:
	in a, (0FEh)
	and 1
	cp e
	jr nz, recv
	in a, (0FCh)
	ld (hl), a
	inc hl
	ld a, e
	rlca
	rlca
	rlca
	rlca
	out (0FEh), a
	ld a, e
	xor 1
	ld e, a
	dec bc
	ld a, b
	or c
	jr nz, recv
	ld hl, DATA
	ld b, 0
	ld c, 0
check:
	ld a, c
	xor 5Ah
	cp (hl)
	jr nz, fail
	inc hl
	inc c
	djnz check
	ld a, (hl)
	and 0C0h
	jr nz, fail
	xor a
	ld (STATUS), a
	jr idle
fail:
	ld a, 1
	ld (STATUS), a
idle:
	jr idle

	org 100h
	dw h0, h1, h2, h3, h4, h5, h6, h7
h0:	push af
	xor a
	jr rec
h1:	push af
	ld a, 1
	jr rec
h2:	push af
	ld a, 2
	jr rec
h3:	push af
	ld a, 3
	jr rec
h4:	push af
	ld a, 4
	jr rec
h5:	push af
	ld a, 5
	jr rec
h6:	push af
	ld a, 6
	jr rec
h7:	push af
	ld a, 7
rec:
	push hl
	push bc
	ld b, a
	ld hl, LOGN
	ld a, (hl)
	cp 0C0h
	jr nc, done
	inc (hl)
	ld c, a
	ld a, b
	ld b, 0
	ld hl, LOG
	add hl, bc
	ld (hl), a
done:
	pop bc
	pop hl
	pop af
	ei
	reti
)";
}

inline std::string disk_source()
{
	return R"(
BUF equ 4000h
	org 0
	di
	ld sp, 8000h
	ld a, 91h
	out (0FFh), a
	ld hl, spcmd
	ld b, 3
	call fdccmd
	ld hl, rdcmd
	ld b, 9
	call fdccmd
	ld hl, BUF
	ld de, 256
rdloop:
	in a, (0FAh)
	bit 7, a
	jr z, rdloop
	bit 5, a
	jr z, getres		; ended early
	in a, (0FBh)
	ld (hl), a
	inc hl
	dec de
	ld a, d
	or e
	jr nz, rdloop
	in a, (0F8h)		; TC
getres:
	ld hl, BUF + 256
	ld b, 7
resl:
	in a, (0FAh)
	and 0E0h
	cp 0C0h
	jr nz, resl
	in a, (0FBh)
	ld (hl), a
	inc hl
	djnz resl
	ld hl, BUF
	ld bc, 263
	ld e, 1
sndl:
	ld a, (hl)
	out (0FDh), a
	ld a, e
	rlca
	rlca
	rlca
	rlca
	out (0FEh), a
ackw:
	in a, (0FEh)
	and 1
	cp e
	jr nz, ackw
	inc hl
	ld a, e
	xor 1
	ld e, a
	dec bc
	ld a, b
	or c
	jr nz, sndl
halt1:
	jr halt1

fdccmd:
	in a, (0FAh)
	and 0C0h
	cp 80h
	jr nz, fdccmd
	ld a, (hl)
	out (0FBh), a
	inc hl
	djnz fdccmd
	ret

spcmd:	db 03h, 0DFh, 03h
rdcmd:	db 46h, 00h, 00h, 00h, 01h, 01h, 10h, 1Bh, 0FFh
)";
}

// Sector r's byte i: sector 1 holds i XOR 5A, the others r.
inline uint8_t sector_byte(int r, int i) { return r == 1 ? uint8_t(i ^ 0x5a) : uint8_t(r); }

// A D88 image of one track (cylinder 0, side 0) of 16 sectors of 256 bytes;
// the size field always says the file's length.
inline std::string disk_image()
{
	const uint32_t header = 0x2b0, sector = 16 + 256;
	std::string d(header + 16 * sector, '\0');
	auto le32 = [&](uint32_t at, uint32_t v) {
		for (int i = 0; i < 4; i++)
			d[at + i] = char((v >> (8 * i)) & 0xff);
	};
	le32(28, uint32_t(d.size()));
	le32(32, header);
	for (int r = 1; r <= 16; r++)
	{
		const uint32_t at = header + (r - 1) * sector;
		d[at + 2] = char(r);
		d[at + 3] = 1;
		d[at + 4] = 16;
		d[at + 15] = 1;   // 256 data bytes
		for (int i = 0; i < 256; i++)
			d[at + 16 + i] = char(sector_byte(r, i));
	}
	return d;
}

// The image cut to its first bytes, the size field set to match.
inline std::string cut_image(std::string d, size_t length)
{
	d.resize(length);
	for (int i = 0; i < 4; i++)
		d[28 + i] = char((length >> (8 * i)) & 0xff);
	return d;
}

} // namespace pc88rom
