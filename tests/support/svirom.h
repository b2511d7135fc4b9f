// svirom.h - Spectravideo programs of ours (pasmo): a BASIC stand-in that
// hands over to a cartridge, and cartridges that draw a graphics-mode
// screen with sprites and sound a tone, fill the SVI-806's screen, or read
// and write a sector through the WD179x. Each cartridge starts F3 31 and
// keeps the runners' status block at E000.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace svirom {

const uint16_t kStatus = 0xe000;   // 80h running, then 0; DE B0 61 after it
const uint16_t kBuffer = 0xd000;   // the disk program's sector

// The ROM's bytes outside its code: byte i = (i * 7 + (i >> 8)) AND FF.
inline uint8_t basic_fill(uint32_t i) { return uint8_t(i * 7 + (i >> 8)); }

// Sets the PSG's port B to output and copies a stub to F000 that banks the
// cartridge in low (configuration byte FE) and jumps to it when it begins
// F3; otherwise it banks the ROM back and halts.
inline std::string basic_source()
{
	return R"(
	org 0
	di
	ld sp,0f000h
	ld a,15
	out (88h),a
	ld a,0ffh
	out (8ch),a
	ld a,7
	out (88h),a
	ld a,0beh
	out (8ch),a
	ld hl,stub
	ld de,0f000h
	ld bc,stub_end-stub
	ldir
	jp 0f000h
idle:
	di
	halt
	jr idle
stub:
	ld a,15
	out (88h),a
	ld a,0feh
	out (8ch),a
	ld a,(0)
	cp 0f3h
	jp z,0
	ld a,0ffh
	out (8ch),a
	jp idle
stub_end:
)";
}

inline std::string cart_head()
{
	return R"(
	org 0
	di
	ld sp,0f000h
	ld hl,0e000h
	ld (hl),80h
	inc hl
	ld (hl),0deh
	inc hl
	ld (hl),0b0h
	inc hl
	ld (hl),61h
	jp main
; HL = VRAM address to write
setw:
	ld a,l
	out (81h),a
	ld a,h
	or 40h
	out (81h),a
	ret
; register B = A
setr:
	out (81h),a
	ld a,b
	or 80h
	out (81h),a
	ret
; PSG register B = A
psg:
	push af
	ld a,b
	out (88h),a
	pop af
	out (8ch),a
	ret
done:
	xor a
	ld (0e000h),a
	ret
)";
}

// Graphics mode 1 with two 8 x 8 sprites: pattern byte = its address AND
// FF, colour byte i = 9i + 21h, names 0-FF repeated, backdrop 4; sprite 0 a
// box at (50h, 40h) in colour 15, sprite 1 a diamond at (90h, 60h) in 9.
// Tone A of the given period at full volume. It says done after 100
// frames, or, with animate set, at once and then moves the sprites every
// frame for ever.
inline std::string tms_cart_source(int period, bool animate)
{
	std::string s = cart_head();
	s += R"(
main:
	ld hl,attrs0
	ld de,attrs
	ld bc,9
	ldir
	ld hl,regs
	ld b,0
reg:
	ld a,(hl)
	call setr
	inc hl
	inc b
	ld a,b
	cp 8
	jr nz,reg
	ld hl,0
	call setw
	ld de,0
pat:
	ld a,e
	out (80h),a
	inc de
	ld a,d
	cp 8
	jr nz,pat
	ld hl,2000h
	call setw
	ld b,32
	ld a,21h
col:
	out (80h),a
	add a,9
	djnz col
	ld hl,1800h
	call setw
	ld de,0
nam:
	ld a,e
	out (80h),a
	inc de
	ld a,d
	cp 3
	jr nz,nam
	ld hl,3800h
	call setw
	ld hl,shapes
	ld b,16
shp:
	ld a,(hl)
	out (80h),a
	inc hl
	djnz shp
	call sprites
	ld b,0
	ld a,)" + std::to_string(period & 0xff) + R"(
	call psg
	ld b,1
	ld a,)" + std::to_string((period >> 8) & 0x0f) + R"(
	call psg
	ld b,8
	ld a,15
	call psg
)";
	if (!animate)
		s += R"(
	ld d,100
wait:
	in a,(85h)
	rlca
	jr nc,wait
	dec d
	jr nz,wait
)";
	s += "\tcall done\n";
	if (animate)
		s += R"(
frame:
	in a,(85h)
	rlca
	jr nc,frame
	ld hl,attrs+1
	inc (hl)
	ld hl,attrs+4
	dec (hl)
	ld hl,attrs+5
	inc (hl)
	call sprites
	jr frame
)";
	else
		s += R"(
stop:
	jr stop
)";
	s += R"(
sprites:
	ld hl,1b00h
	call setw
	ld hl,attrs
	ld b,9
spr:
	ld a,(hl)
	out (80h),a
	inc hl
	djnz spr
	ret
regs:
	db 00h,0c0h,06h,80h,00h,36h,07h,0f4h
shapes:
	db 0ffh,81h,81h,81h,81h,81h,81h,0ffh
	db 18h,3ch,7eh,0ffh,0ffh,7eh,3ch,18h
)";
	// the attributes are copied to RAM, where they move
	s += "attrs equ 0c100h\nattrs0:\n\tdb 3fh,50h,0,15, 5fh,90h,1,9, 0d0h\n";
	return s;
}

// A cartridge whose body runs from C000 with the BASIC ROM banked back
// low (the expansion bus is dead while the cartridge is): the body is
// copied there and may use relative jumps only; it ends with the status.
inline std::string bus_cart_source(const std::string &body)
{
	return cart_head() + R"(
main:
	ld hl,body
	ld de,0c000h
	ld bc,body_end-body
	ldir
	jp 0c000h
body:
	ld a,15
	out (88h),a
	ld a,0ffh
	out (8ch),a
)" + body + R"(
	xor a
	ld (0e000h),a
stop:
	jr stop
body_end:
)";
}

// The SVI-806: its RAM switched in at F000, filled with (7i + 3) AND FF for
// the 2,000 cells of 80 x 25, and the MC6845 set for 80 x 25 characters of
// 16 lines from address 0, a steady cursor on lines 0-15 at address cursor.
inline std::string col80_cart_source(int cursor)
{
	const int crtc[16] = { 111, 80, 90, 0x0a, 27, 0, 25, 26, 0, 15, 0x00, 15, 0, 0, (cursor >> 8) & 0x3f, cursor & 0xff };
	std::string body = R"(
	ld a,1
	out (58h),a
	ld hl,0f000h
	ld de,2000
	ld a,3
fill:
	ld (hl),a
	add a,7
	inc hl
	dec de
	ld b,a
	ld a,d
	or e
	ld a,b
	jr nz,fill
)";
	for (int r = 0; r < 16; r++)
		body += "\tld a," + std::to_string(r) + "\n\tout (50h),a\n\tld a," + std::to_string(crtc[r]) + "\n\tout (51h),a\n";
	return bus_cart_source(body);
}

// Drive 0 (then 0 and 3 written to port 34, which keep it), side 1,
// double density: restore, read sector 2 of track 0 into kBuffer (status
// after it at kBuffer + 100h), then write sector 3 with byte i = i XOR 5Ah
// (status at kBuffer + 101h). The loops answer DRQ within a byte time of
// 32 us.
inline std::string disk_cart_source()
{
	return bus_cart_source(R"(
	ld a,1
	out (34h),a
	xor a
	out (34h),a
	ld a,3
	out (34h),a
	ld a,2
	out (38h),a
	ld a,08h
	out (30h),a
restore:
	in a,(34h)
	rlca
	jr nc,restore
	in a,(30h)
	ld a,2
	out (32h),a
	ld a,80h
	out (30h),a
	ld hl,0d000h
rd:
	in a,(34h)
	add a,a
	jr c,rdone
	add a,a
	jr nc,rd
	in a,(33h)
	ld (hl),a
	inc hl
	jr rd
rdone:
	in a,(30h)
	ld (0d100h),a
	ld a,3
	out (32h),a
	ld a,0a0h
	out (30h),a
	ld b,0
	ld e,5ah
wr:
	in a,(34h)
	add a,a
	jr c,wdone
	add a,a
	jr nc,wr
	ld a,e
	out (33h),a
	inc b
	ld a,b
	xor 5ah
	ld e,a
	jr wr
wdone:
	in a,(30h)
	ld (0d101h),a
)");
}

// The stand-in padded to 32 KB with basic_fill.
inline std::vector<uint8_t> basic_image(const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> rom(0x8000);
	for (uint32_t i = 0; i < rom.size(); i++)
		rom[i] = i < code.size() ? code[i] : basic_fill(i);
	return rom;
}

} // namespace svirom
