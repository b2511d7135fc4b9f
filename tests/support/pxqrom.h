// pxqrom.h - stand-in ROMs of the PX-8, QX-10 and HX-20 tests, sysrun runs
// and the benchmark: Z80 code for pasmo (PX-8 IPL, QX-10 boot PROM) and
// HD6303 code for dasm (HX-20 system ROM).
//
// Each sets a status block (80 running, then DE B0 61; 0 passed, 1 failed)
// and ends in a loop that counts in the word after the block's results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pxqrom {

// The Z80 code that sets the status block at STATUS running, and the code
// that ends there: passed unless a jump to failed came first, then the
// loop.
inline std::string z80_status_head()
{
	return R"(
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
)";
}

inline std::string z80_status_tail()
{
	return R"(
	xor a
	jr done
failed:
	ld a, 1
done:
	ld (STATUS), a
	ld hl, 0
idle:
	inc hl
	ld (STATUS+10h), hl
	jr idle
)";
}

/* ----- PX-8 ----- */

// Status block at F000; results: F004 the ROM's id, F005 a byte written to
// 1234 with RAM low, F006 RAM 0000 then, F007 the IPL ROM's 1234 again,
// F008 the display byte read back at 0700 after a write at 1F00 (past the
// 6 KB display RAM); F010 the loop counter.
const uint16_t kPx8Status = 0xf000;
const uint8_t kPx8Marker = 0x5a;   // the IPL ROM's byte at 1234
const int kPx8Chars = 9;
const char kPx8Text[] = "DRUX PX-8";
const uint16_t kPx8Wrapped = 0x1f00;   // lands on display RAM 0700
const uint8_t kPx8WrapByte = 0xa5;

// Our font's line row of character c: bit 7 leftmost.
inline uint8_t px8_glyph(uint8_t c, int row)
{
	return row == 7 ? 0 : uint8_t((c * 29 + row * 71) ^ (row << 4) ^ (c >> 1));
}

// The font ROM: 256 characters of 8 lines.
inline std::vector<uint8_t> px8_font()
{
	std::vector<uint8_t> font(0x800);
	for (int c = 0; c < 256; c++)
		for (int row = 0; row < 8; row++)
			font[size_t(c * 8 + row)] = px8_glyph(uint8_t(c), row);
	return font;
}

// The IPL: RAM switched in from code copied to E000, the lamps at 5, the
// LCD as two panels of 32 lines, 60 bytes a line (the lower one from 0780),
// the text drawn in line bytes 0-8 of lines 0-7 as our font draws it.
inline std::string px8_ipl_source(int id)
{
	std::string glyphs;
	for (int row = 0; row < 8; row++)
	{
		glyphs += "\tdb ";
		for (int i = 0; i < kPx8Chars; i++)
			glyphs += (i ? "," : "") + std::to_string(px8_glyph(uint8_t(kPx8Text[i]), row));
		glyphs += "\n";
	}
	return "ID equ " + std::to_string(id) + "\nNCH equ " + std::to_string(kPx8Chars) +
	       "\nMARKER equ " + std::to_string(kPx8Marker) + "\nWRAPPED equ " + std::to_string(kPx8Wrapped) +
	       "\nWRAPBYTE equ " + std::to_string(kPx8WrapByte) +
	       "\nINSIDE equ " + std::to_string(kPx8Wrapped % 0x1800) + "\n" + R"(
STATUS equ 0F000h
	org 0
	di
	ld sp, 0FF00h
)" + z80_status_head() + R"(	ld a, ID
	ld (STATUS+4), a
	ld hl, ramtest
	ld de, 0E000h
	ld bc, ramtest_end - ramtest
	ldir
	call 0E000h
	ld a, 5
	out (2), a
	ld a, 40h		; SYSTEM SET
	out (0Fh), a
	ld hl, sysset
	ld b, 8
	call params
	ld a, 44h		; SCROLL
	out (0Fh), a
	ld hl, scroll
	ld b, 10
	call params
	ld a, 5Bh		; OVLAY
	out (0Fh), a
	xor a
	out (0Eh), a
	ld a, 4Ch		; cursor moves right
	out (0Fh), a
	ld hl, glyphs
	ld de, 0
	ld c, 8
row:
	ld a, 46h		; CSRW
	out (0Fh), a
	ld a, e
	out (0Eh), a
	ld a, d
	out (0Eh), a
	ld a, 42h		; MWRITE
	out (0Fh), a
	ld b, NCH
col:
	ld a, (hl)
	out (0Eh), a
	inc hl
	djnz col
	push hl
	ld hl, 60
	add hl, de
	ex de, hl
	pop hl
	dec c
	jr nz, row
	ld a, 46h
	out (0Fh), a
	ld a, WRAPPED AND 0FFh
	out (0Eh), a
	ld a, WRAPPED / 256
	out (0Eh), a
	ld a, 42h
	out (0Fh), a
	ld a, WRAPBYTE
	out (0Eh), a
	ld a, 46h
	out (0Fh), a
	ld a, INSIDE AND 0FFh
	out (0Eh), a
	ld a, INSIDE / 256
	out (0Eh), a
	ld a, 43h		; MREAD
	out (0Fh), a
	in a, (0Fh)
	ld (STATUS+8), a
	ld a, 59h		; display on, no cursor
	out (0Fh), a
	xor a
	out (0Eh), a
	ld a, (STATUS+5)
	cp 0A5h
	jr nz, failed
	ld a, (STATUS+7)
	cp MARKER
	jr nz, failed
)" + z80_status_tail() + R"(
params:
	ld a, (hl)
	out (0Eh), a
	inc hl
	djnz params
	ret

; runs from E000: relative jumps only
ramtest:
	ld a, 1
	out (0), a
	ld a, 0A5h
	ld (1234h), a
	ld a, (1234h)
	ld (STATUS+5), a
	ld a, (0)
	ld (STATUS+6), a
	xor a
	out (0), a
	ld a, (1234h)
	ld (STATUS+7), a
	ret
ramtest_end:

sysset:
	db 38h, 07h, 07h, 59, 70, 63, 60, 0
scroll:
	db 0, 0, 31, 0, 0, 31, 0, 0, 80h, 07h
glyphs:
)" + glyphs + R"(
	ds 1234h - $
	db MARKER
)";
}

/* ----- QX-10 ----- */

// Status block at F000; results: F004 0x8000 back in bank 0 after a write
// in bank 1, F005 port 30 with membank 0F and the floppy interrupt up,
// F006 CMOS 0001 after a write at 8801, F007 CMOS 0000 read at E800, F008
// RAM 8000 after the CMOS is switched out, F009 ST0 of the sector read,
// F00A the 8237's status; the sector lands at 9000. F010 the loop counter.
const uint16_t kQx10Status = 0xf000;
const uint16_t kQx10Sector = 0x9000;

// The boot PROM: code from 0260 on (the driver patches 0250-025F). With
// disk, the motor on, SPECIFY for DMA, RECALIBRATE, SEEK to cylinder 2 and
// READ DATA of its sector 1 (the epsqx10 directory) through 8237 channel 0;
// passed when the first entry names HELLO.TXT.
inline std::string qx10_boot_source(bool disk = true)
{
	return std::string("DISK equ ") + (disk ? "1" : "0") + R"(
STATUS equ 0F000h
SECTOR equ 9000h
	org 0
	di
	jp start
	ds 260h - $
start:
	ld sp, 0FFF0h
)" + z80_status_head() + R"(	ld a, 11h		; bank 0
	ld (8000h), a
	ld a, 20h		; membank 2: bank 1
	out (18h), a
	ld a, 22h
	ld (8000h), a
	ld a, 30h		; membank 3: bit 0 wins, bank 0
	out (18h), a
	ld a, (8000h)
	ld (STATUS+4), a
	ld a, 1			; the CMOS at 8000
	out (20h), a
	ld a, 33h
	ld (8000h), a
	ld a, 44h
	ld (8801h), a
	ld a, (8001h)
	ld (STATUS+6), a
	ld a, (0E800h)
	ld (STATUS+7), a
	xor a
	out (20h), a
	ld a, (8000h)
	ld (STATUS+8), a
	xor a
	out (18h), a
	if DISK
	out (30h), a		; motor on
	ld a, 03h		; SPECIFY: DMA
	call fdc_out
	ld a, 0DFh
	call fdc_out
	ld a, 02h
	call fdc_out
	ld a, 07h		; RECALIBRATE
	call fdc_out
	xor a
	call fdc_out
	call wait_int
	ld a, 0F0h		; port 30 with membank 0F and the interrupt up
	out (18h), a
	in a, (30h)
	ld (STATUS+5), a
	xor a
	out (18h), a
	call sense
	ld a, 0Fh		; SEEK to cylinder 2
	call fdc_out
	xor a
	call fdc_out
	ld a, 2
	call fdc_out
	call wait_int
	call sense
	out (4Dh), a		; 8237: master clear
	out (4Ch), a		; byte flip-flop
	ld a, 44h		; single, write to memory, channel 0
	out (4Bh), a
	ld a, SECTOR AND 0FFh
	out (40h), a
	ld a, SECTOR / 256
	out (40h), a
	ld a, 0FFh		; 512 bytes
	out (41h), a
	ld a, 01h
	out (41h), a
	xor a
	out (48h), a
	out (4Ah), a		; channel 0 unmasked
	ld hl, readcmd
	ld b, 9
fdc_cmd:
	ld a, (hl)
	call fdc_out
	inc hl
	djnz fdc_cmd
	call wait_int
	call fdc_in		; ST0
	ld (STATUS+9), a
	ld b, 6
fdc_result:
	call fdc_in
	djnz fdc_result
	in a, (48h)
	ld (STATUS+10), a
	ld hl, SECTOR+1
	ld de, name
	ld b, 11
compare:
	ld a, (de)
	cp (hl)
	jr nz, failed
	inc hl
	inc de
	djnz compare
	endif
	ld a, (STATUS+4)
	cp 11h
	jr nz, failed
)" + z80_status_tail() + R"(
fdc_out:
	push af
fo:
	in a, (34h)
	and 0C0h
	cp 80h
	jr nz, fo
	pop af
	out (35h), a
	ret
fdc_in:
	in a, (34h)
	and 0C0h
	cp 0C0h
	jr nz, fdc_in
	in a, (35h)
	ret
wait_int:
	in a, (30h)
	and 1
	jr z, wait_int
	ret
sense:
	ld a, 08h
	call fdc_out
	call fdc_in
	call fdc_in
	ret
readcmd:
	db 46h, 0, 2, 0, 1, 2, 1, 2Ah, 0FFh
name:
	db "HELLO   TXT"
	ds 800h - $
)";
}

/* ----- HX-20 ----- */

// Status block at 7000; results: 7004 the errors found reading back
// 0100-6FFF (each byte the sum of its address's two bytes), 7005 the
// direct byte 40 after OIM 0F and AIM 3C on F0; 7010 the loop counter.
const uint16_t kHx20Status = 0x7000;

inline std::string hx20_rom_source()
{
	return R"(
STATUS equ $7000
	org $8000
start:
	lds #$7eff
	ldx #STATUS
	ldaa #$80
	staa 0,x
	ldaa #$de
	staa 1,x
	ldaa #$b0
	staa 2,x
	ldaa #$61
	staa 3,x
	ldx #$0100
fill:
	pshx
	pula
	pulb
	aba
	staa 0,x
	inx
	cpx #STATUS
	bne fill
	clr STATUS+4
	ldx #$0100
check:
	pshx
	pula
	pulb
	aba
	cmpa 0,x
	beq same
	inc STATUS+4
same:
	inx
	cpx #STATUS
	bne check
	ldaa #$f0
	staa $40
	dc.b $72, $0f, $40	; oim #$0f,$40
	dc.b $71, $3c, $40	; aim #$3c,$40
	ldaa $40
	staa STATUS+5
	ldab #1
	ldaa STATUS+4
	bne result
	ldaa STATUS+5
	cmpa #$3c
	bne result
	clrb
result:
	stab STATUS
	ldx #0
idle:
	inx
	stx STATUS+$10
	bra idle
	org $fffe
	dc.w start
)";
}

} // namespace pxqrom
