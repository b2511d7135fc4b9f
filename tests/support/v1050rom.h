// v1050rom.h - stand-in ROMs of the Visual 1050 tests and benchmark: the
// Z80's boot ROM (pasmo) and the 6502's display ROM (ca65).
//
// Z80: sets the status block at F000 to running (80 DE B0 61), reads the
// thirteen MSM58321 digits to F020, sets the PPIs up (drive 0 with its
// motor on, double density, f_int_enb; the link PPI in strobed mode), copies
// its vector table to FFF0 (I = FF, mode 2), sets the 8214 mask (MASK) and
// enables it. Each interrupt appends its level to F100 (count at F010); the
// keyboard's reads port 88 into F200 (count at F011), the display's and
// VSYNC's clear their source. With DISK it reads HELLO.TXT of a cpmtools
// disk (cpmfile.h), the WD1793's data moved by the NMI handler, and the
// status becomes 0 or 1 (0 at once without a disk). Then it loops, storing
// each byte the 6502 sends at F300 (count at F012), answering the 6502's
// A5 (ready) with 5A, and counting loops at F014.
//
// 6502: sets its PPI up, the 6845 to 80 x 100 rows of 4 lines, fills video
// RAM 0200-7FFF (each byte 1D more than the one before) with cell attribute
// page AND 3, sets the attribute register to 40 (highlight), sends A5 and loops:
// each byte the Z80 sends is kept at 0010 (count at 0011) and answered with
// byte + 1; each byte sent comes with a display request (B000).
#pragma once

#include "cpmfile.h"

#include <cstdint>
#include <string>

namespace v1050rom {

const uint16_t kStatus = 0xf000;
const uint16_t kClock = 0xf020;
const uint16_t kIntCount = 0xf010;
const uint16_t kKeyCount = 0xf011;
const uint16_t kLinkCount = 0xf012;
const uint16_t kLoops = 0xf014;
const uint16_t kIntLog = 0xf100;
const uint16_t kKeys = 0xf200;
const uint16_t kLink = 0xf300;
const uint16_t kDirBuf = 0x8000;
const uint16_t kFileBuf = 0x8200;

const uint8_t kCrtc[14] = { 99, 80, 84, 0x0a, 104, 0, 100, 102, 0, 3, 0x20, 0, 0, 0 };
const uint8_t kAttr = 0x40;

const cpmfile::geometry kDisk = { "v1050", 512, 80, 10, 1, 2048, 128, 2 };

// fint: port C bit 1 of "u10" (f_int_enb), which lets the DRQ reach NMI.
inline std::string z80_source(bool disk, uint8_t mask = 0x34, bool fint = true)
{
	std::string s = "DISK equ " + std::to_string(disk ? 1 : 0) + "\nMASK equ " + std::to_string(mask) +
	                "\nPORTC equ " + std::to_string(fint ? 3 : 1) +
	                "\nBOOTTRK equ " + std::to_string(kDisk.boottrk) + "\nSPT equ " + std::to_string(kDisk.sectrk) +
	                "\nSPB equ " + std::to_string(kDisk.spb()) + "\n";
	s += R"(
STATUS equ 0F000h
CLOCK equ 0F020h
ICOUNT equ 0F010h
KCOUNT equ 0F011h
LCOUNT equ 0F012h
LOOPS equ 0F014h
DPTR equ 0F016h
ILOG equ 0F100h
KBUF equ 0F200h
LBUF equ 0F300h
DIRBUF equ 8000h
FILEBUF equ 8200h
	org 0
	di
	jp start
	ds 66h - $
nmi:	push af			; one byte of the sector a DRQ
	push hl
	ld hl, (DPTR)
	in a, (97h)
	ld (hl), a
	inc hl
	ld (DPTR), hl
	pop hl
	pop af
	retn
start:
	ld sp, 0EF00h
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
	xor a
	ld (ICOUNT), a
	ld (KCOUNT), a
	ld (LCOUNT), a
	ld hl, 0
	ld (LOOPS), hl
; the clock: digit n's address out on port A, then READ and CS2, port A in
	ld hl, CLOCK
	ld b, 0
clk:	ld a, 81h
	out (9Fh), a
	ld a, b
	out (9Ch), a
	ld a, 91h
	out (9Fh), a
	ld a, 0Dh		; READ
	out (9Fh), a
	ld a, 0Fh		; CS2
	out (9Fh), a
	in a, (9Ch)
	and 0Fh
	ld (hl), a
	inc hl
	inc b
	ld a, b
	cp 13
	jr nz, clk
	ld a, MASK
	out (9Dh), a
; floppy: A, B, C lower out, C upper in; drive 0, motors on, double density
	ld a, 88h
	out (93h), a
	ld a, 0Eh
	out (90h), a
	ld a, PORTC		; strobe idle, f_int_enb
	out (92h), a
; the link: port A strobed in, port B out, PC6 and PC7 high
	ld a, 0B0h
	out (87h), a
	ld a, 0Fh
	out (87h), a
	ld a, 0Dh
	out (87h), a
	ld hl, vectors
	ld de, 0FFF0h
	ld bc, 16
	ldir
	ld a, 0FFh
	ld i, a
	im 2
	xor a
	out (0C0h), a
	ei
	if DISK
	xor a			; restore
	out (94h), a
	call fdcwait
	call readfile
	else
	xor a
	endif
	ld (STATUS), a
	ld b, 0			; let the 6502 set its PPI up
dly:	djnz dly
	in a, (84h)		; drop a strobe of the set-up
idle:	in a, (86h)
	and 20h			; IBF: a byte from the 6502
	jr z, count
	in a, (84h)
	ld hl, LCOUNT
	ld e, (hl)
	inc (hl)
	ld d, LBUF / 256
	ld (de), a
	cp 0A5h			; the 6502 is ready: send it 5A
	jr nz, count
	ld a, 5Ah
	out (85h), a
	ld a, 0Eh		; PC7 low then high: the 6502's port A strobe
	out (87h), a
	ld a, 0Fh
	out (87h), a
count:	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	jr idle

; the 8214's vectors: level n at FFF0 + 2n
vectors: dw int0, int1, int2, int3, int4, int5, int6, int7
int0:	push af
	xor a
	jr intlog
int1:	push af
	ld a, 1
	jr intlog
int2:	push af
	in a, (88h)
	push hl
	push de
	ld hl, KCOUNT
	ld e, (hl)
	inc (hl)
	ld d, KBUF / 256
	ld (de), a
	pop de
	pop hl
	ld a, 2
	jr intlog
int3:	push af
	ld a, 3
	jr intlog
int4:	push af
	out (0A0h), a
	ld a, 4
	jr intlog
int5:	push af
	out (0B0h), a
	ld a, 5
	jr intlog
int6:	push af
	ld a, 6
	jr intlog
int7:	push af
	ld a, 7
intlog:	push hl
	push de
	ld hl, ICOUNT
	ld e, (hl)
	inc (hl)
	ld d, ILOG / 256
	ld (de), a
	xor a
	out (0C0h), a
	pop de
	pop hl
	pop af
	ei
	reti

fdcwait: in a, (94h)
	bit 0, a
	jr nz, fdcwait
	ret

; D track, E sector, HL buffer: the NMI handler moves the bytes
readsec:
	ld (DPTR), hl
	ld a, d
	out (97h), a
	ld a, 10h		; seek
	out (94h), a
	call fdcwait
	ld a, e
	out (96h), a
	ld a, 80h		; read sector
	out (94h), a
	call fdcwait
	and 1Ch
	ret
)";
	s += cpmfile::readfile_source();
	return s;
}

inline std::string m6502_source()
{
	std::string s = "\t.setcpu \"6502\"\n\t.org $e000\ncrtc:\t.byte ";
	for (int i = 0; i < 14; i++)
		s += (i ? ", " : "") + std::to_string(kCrtc[i]);
	s += "\nATTR = " + std::to_string(kAttr) + "\n";
	s += R"(
reset:	sei
	cld
	ldx #$ff
	txs
	lda #$b0		; port A strobed in, port B out, PC6 and PC7 out
	sta $9003
	lda #$0d		; PC6 high
	sta $9003
	lda #$0f		; PC7 high
	sta $9003
	ldx #0
crt:	stx $8000
	lda crtc, x
	sta $8001
	inx
	cpx #14
	bne crt
	lda #0
	sta $11
	ldx #11			; the store loop into RAM at 0100
copy:	lda store, x
	sta $0100, x
	dex
	bpl copy
	lda #$02
	sta $01
	lda #0
page:	tax
	lda $01			; attribute register: write, page AND 3
	and #3
	ora #$04
	sta $a000
	lda #0
	sta $0101
	lda $01
	sta $0102
	txa
	jsr $0100
	inc $01
	ldx $01
	cpx #$80
	bne page
	lda #ATTR
	sta $a000
	lda $9000		; drop a strobe of the set-up
	lda #$a5		; ready
	jsr send
loop:	lda $9002
	and #$20		; IBF
	beq loop
	lda $9000
	sta $10
	inc $11
	clc
	adc #1
	jsr send
	jmp loop
send:	sta $9001
	lda #$0c		; PC6 low then high: the Z80's port A strobe
	sta $9003
	lda #$0d
	sta $9003
	sta $b000		; display request
	rts
; at 0100: an absolute store (an indexed one reads the cell first, which
; loads its old attribute into the register), A += 1D, through the page
store:	.byte $8d, $00, $02, $18, $69, $1d, $ee, $01, $01, $d0, $f5, $60
nmi:
irq:	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
	return s;
}

} // namespace v1050rom
