// newbrainrom.h - stand-in ROMs of the NewBrain tests, sysrun runs and the
// benchmark: a Z80 ROM for pasmo, a COP420 program encoded by hand, and a
// character ROM.
//
// Z80 (aben20.rom at A000; the CPU leaves reset after power-up, so it runs
// the zeroed RAM up to A000): status byte at 7000 running; a jump to the
// interrupt routine at 0038; the status port 14 at 7010; the command link:
// A0 then 18 data bytes, the link byte after the command (7011) and after
// the last data byte (7012); text at 4000 (byte i = 7i AND FF), shown at 80
// columns with the video on; five interrupts counted at 7013 (each reads the
// status port into 7014, then acknowledges the clock and the COP); status 0.
//
// COP420 (cop420.419): G = 1 (the COP interrupt off, both tape motors on),
// then SIO counts SI's falling edges; each pass adds the count (downwards,
// mod 16) to M(0,0) and puts it on both halves of L.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace newbrainrom {

const uint16_t kStatus = 0x7000;
const uint16_t kResults = 0x7010;
const uint16_t kText = 0x4000;

inline const char *const z80_source = R"(
STATUS	equ 7000h
RESULT	equ 7010h
TEXT	equ 4000h
	di
	ld sp, 7F00h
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
	ld (RESULT + 3), a
	ld a, 0C3h
	ld (38h), a
	ld hl, isr
	ld (39h), hl
	in a, (14h)
	ld (RESULT), a
	ld a, 0A0h
	out (6), a
	in a, (6)
	ld (RESULT + 1), a
	ld b, 18
link:	ld a, b
	out (6), a
	in a, (6)
	djnz link
	ld (RESULT + 2), a
	ld hl, TEXT
	ld bc, 1000h
	xor a
fill:	ld (hl), a
	add a, 7
	inc hl
	dec c
	jr nz, fill
	djnz fill
	ld a, 80h
	out (8), a
	ld a, 40h
	out (0Ch), a
	ld a, 04h
	out (7), a
	im 1
	ei
wait:	ld a, (RESULT + 3)
	cp 5
	jr c, wait
	di
	xor a
	ld (STATUS), a
done:	jr done
isr:	push af
	in a, (14h)
	ld (RESULT + 4), a
	in a, (4)
	in a, (6)
	ld a, (RESULT + 3)
	inc a
	ld (RESULT + 3), a
	pop af
	ei
	reti
)";

// The COP420 program and what our disassembler makes of it, line by line.
struct cop_line
{
	uint16_t    address;
	const char *text;
};

inline const std::vector<uint8_t> &cop_program()
{
	static const std::vector<uint8_t> bytes = {
		0x33, 0x51,   // 000 OGI 1
		0x00,         // 002 CLRA
		0x33, 0x65,   // 003 LEI 5
		0x0f,         // 005 LBI 0,0
		0x70,         // 006 STII 0
		0x0f,         // 007 LBI 0,0
		0x00,         // 008 CLRA
		0x4f,         // 009 XAS
		0x31,         // 00A ADD
		0x06,         // 00B X 0
		0x05,         // 00C LD 0
		0x33, 0x3c,   // 00D CAMQ
		0xc8,         // 00F JP 008
	};
	return bytes;
}

inline const std::vector<cop_line> &cop_listing()
{
	static const std::vector<cop_line> lines = {
		{ 0x000, "OGI 1" }, { 0x002, "CLRA" }, { 0x003, "LEI 5" }, { 0x005, "LBI 0,0" }, { 0x006, "STII 0" },
		{ 0x007, "LBI 0,0" }, { 0x008, "CLRA" }, { 0x009, "XAS" }, { 0x00a, "ADD" }, { 0x00b, "X 0" },
		{ 0x00c, "LD 0" }, { 0x00d, "CAMQ" }, { 0x00f, "JP 8" },
	};
	return lines;
}

// Row r of character c at c + 256 r.
inline std::vector<uint8_t> charset()
{
	std::vector<uint8_t> chars(0xa01);
	for (size_t i = 0; i < chars.size(); i++)
		chars[i] = uint8_t((i & 0xff) * 13 + (i >> 8) * 71 + 5);
	return chars;
}

} // namespace newbrainrom
