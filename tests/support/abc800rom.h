// abc800rom.h - stand-in ROMs of the ABC 800 family tests, sysrun runs and
// the benchmark, for pasmo, with the character generators and PROMs the
// screens are drawn from (test-made, in the ROM sets' sizes).
//
// Every ROM sets the status byte at F000 to running (80 with DE B0 61
// behind it), programs the 6845 (80 x 24 characters of 10 lines, 768 x 312
// in all, the cursor on lines CURSOR_FIRST-CURSOR_LAST at CURSOR_ADDR),
// turns on the DART's channel B receiver, runs its checks, writes the
// verdict (0 passed, 1 failed) and loops: each character DART B receives
// goes to KEYS + 2n with the RR0 read beside it (n at KEY_COUNT), and the
// word at LOOPS counts the loops.
//
// ABC 800 M/C: screen memory byte i = i; HR memory byte a = a XOR a >> 8;
// the check: 55 written to 1234 reads back the ROM byte A7 there, and the
// routine at 7800 reads 55. PLING = 1 replaces the loop by port 05 reads
// 1,325 cycles apart (a 1,132 Hz click train at 3 MHz).
// ABC 802: character RAM byte i = i through the window at 7800 (DTR B
// high); the check: 7800 reads 00 back, the ROM routine at 7800 runs and
// leaves 5A at RESULT. RAM_SWITCH = 1 then asserts DTR B (RAM in) at
// SWITCH_AT, where the test has put its own code in the RAM device.
// ABC 806: character byte i = i with the attribute ATTRS[i % 8] through
// port 35; the checks: with the map on and EME off, map entry 85 for 5000
// leaves the ROM there (A7 read after a write of 77); with EME on, map[3] =
// 81 reaches video memory 1000 (42 written at 3000), map[4] = A1 reaches
// 01000 too with 128 KB (read back at 4000), map[7] = 82 puts video page
// 2 at 7000 (33 at 7800 lands in video memory 2800); port 2A37 with
// hru2_a8 reads into RESULT + 1; then the clock's 56 time bits go to
// CLOCK (7 bytes, bit 0 first) and the map and EME are put back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace abc800rom {

const uint16_t kStatus = 0xf000;
const uint16_t kResult = 0xf010;
const uint16_t kKeyCount = 0xf020;
const uint16_t kLoops = 0xf022;
const uint16_t kClock = 0xf030;
const uint16_t kKeys = 0xf100;
const uint16_t kSwitchAt = 0x0400;   // ABC 802: the first RAM opcode with RAM_SWITCH

const int kCursorFirst = 2, kCursorLast = 5, kCursorAddr = 85;

// The 6845 registers 0-15.
const uint8_t kCrtc[16] = { 127, 80, 96, 0x0f, 30, 2, 24, 27, 0, 9, kCursorFirst, kCursorLast, 0, 0, 0, kCursorAddr };

// ABC 806: the attribute of character i is kAttrs[i % 8]: green on red,
// "keep", double width with the next byte's colours, blank, then colours.
const uint8_t kAttrs[8] = { 0x0a, 0x12, 0xdb, 0x3c, 0x80, 0x12, 0x21, 0x07 };

inline std::string head(const std::map<std::string, int> &equs)
{
	std::string s;
	for (const auto &e : equs)
		s += e.first + " equ " + std::to_string(e.second) + "\n";
	s += R"(
STATUS equ 0F000h
RESULT equ 0F010h
KCOUNT equ 0F020h
LOOPS equ 0F022h
CLOCK equ 0F030h
KEYS equ 0F100h
	org 0
	di
	ld sp, 0EFF0h
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
	ld hl, 0
	ld (KCOUNT), hl
	ld (LOOPS), hl
	if CRTC
	ld hl, crtc
	ld b, 0
crtcl:
	ld a, b
	out (38h), a
	ld a, (hl)
	out (39h), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	endif
	ld a, 18h		; DART B: channel reset
	out (23h), a
	ld a, 4
	out (23h), a
	ld a, 44h		; x16, one stop bit
	out (23h), a
	ld a, 3
	out (23h), a
	ld a, 0C1h		; 8 bits, receiver on
	out (23h), a
)";
	return s;
}

// The 6845's registers as a table for the program.
inline std::string crtc_table()
{
	std::string s = "\tdb ";
	for (int i = 0; i < 16; i++)
		s += std::to_string(kCrtc[i]) + (i < 15 ? ", " : "\n");
	return s;
}

// The verdict and the loop.
inline std::string tail()
{
	return R"(
	jr verdict
fail:
	ld a, 1
	ld (STATUS), a
	jr main
verdict:
	xor a
	ld (STATUS), a
main:
	if PLING
pling:
	in a, (05h)
	ld b, 100
pdelay:
	djnz pdelay
	jr pling
	endif
	in a, (23h)		; RR0 of DART B
	bit 0, a
	jr z, nokey
	ld c, a
	in a, (21h)
	ld hl, (KCOUNT)
	push hl
	add hl, hl
	ld de, KEYS
	add hl, de
	ld (hl), a
	inc hl
	ld (hl), c
	pop hl
	inc hl
	ld (KCOUNT), hl
nokey:
	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	jr main
crtc:
)" + crtc_table();
}

// ABC 800 M (color = false) or C.
inline std::string abc800_source(bool color, bool pling = false)
{
	std::string s = head({ { "CRTC", color ? 0 : 1 }, { "PLING", pling ? 1 : 0 }, { "SCRBASE", color ? 0x7c00 : 0x7800 },
	                       { "SCRSIZE", color ? 0x400 : 0x800 } });
	s += R"(
	ld hl, SCRBASE		; screen memory byte i = i
	ld bc, SCRSIZE
	ld e, 0
scr:
	ld (hl), e
	inc hl
	inc e
	dec bc
	ld a, b
	or c
	jr nz, scr
	ld hl, 0		; HR memory: a XOR a >> 8
hr:
	ld a, l
	xor h
	ld (hl), a
	inc hl
	ld a, h
	cp 40h
	jr nz, hr
	ld a, 55h
	ld (1234h), a
	ld a, (1234h)
	ld (RESULT), a
	call 7800h
	ld a, (RESULT)
	cp 0A7h
	jp nz, fail
	ld a, (RESULT + 1)
	cp 55h
	jp nz, fail
)";
	s += tail();
	s += R"(
	ds 1234h - $
	db 0A7h
	ds 7800h - $
	ld a, (1234h)
	ld (RESULT + 1), a
	ret
	ds 8000h - $
)";
	return s;
}

inline std::string abc802_source(bool ram_switch)
{
	std::string s = head({ { "CRTC", 1 }, { "PLING", 0 }, { "RAMSWITCH", ram_switch ? 1 : 0 } });
	s += R"(
	ld hl, 7800h		; character RAM byte i = i
	ld bc, 800h
	ld e, 0
chr:
	ld (hl), e
	inc hl
	inc e
	dec bc
	ld a, b
	or c
	jr nz, chr
	ld a, (7800h)
	ld (RESULT), a
	call 7800h
	ld a, (RESULT)
	or a
	jp nz, fail
	ld a, (RESULT + 1)
	cp 5Ah
	jp nz, fail
	if RAMSWITCH
	xor a
	ld (STATUS), a
	jp switch
	endif
)";
	s += tail();
	s += R"(
	ds 3F8h - $
switch:
	ld a, 5
	out (23h), a
	ld a, 0EAh		; DTR, 8 bits, transmitter on, RTS
	out (23h), a
	halt			; 0400: from here the RAM device's memory
	ds 7800h - $
	ld a, 5Ah
	ld (RESULT + 1), a
	ret
	ds 8000h - $
)";
	return s;
}

inline std::string abc806_source()
{
	std::string s = head({ { "CRTC", 1 }, { "PLING", 0 } });
	s += R"(
	ld hl, 7800h		; character i, attribute attrs[i % 8]
	ld bc, 800h
	ld e, 0
chr:
	ld a, e
	and 7
	push hl
	ld hl, attrs
	add a, l
	ld l, a
	ld a, 0
	adc a, h
	ld h, a
	ld a, (hl)
	pop hl
	out (35h), a
	ld (hl), e
	inc hl
	inc e
	dec bc
	ld a, b
	or c
	jr nz, chr
	ld bc, 5034h		; map entry 85 for 5000, EME off
	ld a, 85h
	out (c), a
	ld a, 77h
	ld (5000h), a
	ld a, (5000h)
	ld (RESULT + 2), a
	cp 0A7h
	jp nz, fail
	ld a, 80h		; EME on
	out (36h), a
	ld bc, 3034h
	ld a, 81h
	out (c), a
	ld a, 42h
	ld (3000h), a
	ld bc, 4034h
	ld a, 0A1h
	out (c), a
	ld a, (4000h)
	ld (RESULT + 3), a
	cp 42h
	jp nz, fail
	ld bc, 7034h
	ld a, 82h
	out (c), a
	ld a, 33h
	ld (7800h), a
	ld a, 82h		; hru2_a8
	out (36h), a
	ld bc, 2A37h
	in a, (c)
	ld (RESULT + 1), a
	ld a, 02h
	out (36h), a
	xor a			; the map back
	ld bc, 3034h
	out (c), a
	ld bc, 4034h
	out (c), a
	ld bc, 5034h
	out (c), a
	ld bc, 7034h
	out (c), a
	out (36h), a		; EME off
	ld a, 85h		; select the clock, command bit 1: read
	out (36h), a
	ld a, 87h
	out (36h), a
	ld a, 06h
	out (36h), a
	ld a, 86h
	out (36h), a
	ld hl, CLOCK
	ld d, 7
cbyte:
	ld e, 0
	ld b, 8
cbit:
	in a, (37h)
	rla			; bit 7 into carry
	rr e
	ld a, 06h
	out (36h), a
	ld a, 86h
	out (36h), a
	djnz cbit
	ld (hl), e
	inc hl
	dec d
	jr nz, cbyte
	ld a, 05h		; deselect
	out (36h), a
)";
	s += tail();
	s += "attrs:\n\tdb ";
	for (int i = 0; i < 8; i++)
		s += std::to_string(kAttrs[i]) + (i < 7 ? ", " : "\n");
	s += R"(
	ds 5000h - $
	db 0A7h
	ds 8000h - $
)";
	return s;
}

// The benchmark's ABC 800 M program: the same start, then a loop of memory
// work that polls DART B's RR0 (a bare Z80 runs it the same way).
inline std::string abc800_bench_source()
{
	std::string s = head({ { "CRTC", 1 }, { "PLING", 0 } });
	s += R"(
	ld hl, 7800h
	ld bc, 800h
scr:
	ld (hl), c
	inc hl
	dec bc
	ld a, b
	or c
	jr nz, scr
work:
	in a, (23h)
	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	ld hl, 0C000h
	ld b, 0
inner:
	inc (hl)
	inc hl
	djnz inner
	jr work
crtc:
)";
	return s + crtc_table();
}

// The 32 KB image cut into the ROM set's files.
inline std::map<std::string, std::vector<uint8_t>> split(const std::vector<uint8_t> &image,
                                                         const std::vector<std::pair<const char *, uint32_t>> &files)
{
	std::map<std::string, std::vector<uint8_t>> out;
	uint32_t at = 0;
	for (const auto &f : files)
	{
		std::vector<uint8_t> bytes(f.second, 0);
		for (uint32_t i = 0; i < f.second && at + i < image.size(); i++)
			bytes[i] = image[at + i];
		out[f.first] = bytes;
		at += f.second;
	}
	return out;
}

// A character generator: row r of code c is a pattern of six pixels that
// differs from code to code and row to row; code 0x20 is blank.
inline std::vector<uint8_t> chargen(size_t size, uint8_t mask = 0x3f)
{
	std::vector<uint8_t> g(size);
	for (size_t i = 0; i < size; i++)
	{
		const size_t code = (i >> 4) & 0xff;
		g[i] = code == 0x20 ? 0 : uint8_t((i * 37 + (i >> 4) * 11 + 5) & mask);
	}
	return g;
}

// A 512-byte PROM of nibbles.
inline std::vector<uint8_t> prom(size_t size = 0x200)
{
	std::vector<uint8_t> p(size);
	for (size_t i = 0; i < size; i++)
		p[i] = uint8_t((i * 5 + (i >> 3)) & 0x0f);
	return p;
}

inline std::vector<std::pair<const char *, uint32_t>> abc800_files()
{
	return { { "abc m-12.1m", 0x1000 }, { "abc 1-12.1l", 0x1000 }, { "abc 2-12.1k", 0x1000 }, { "abc 3-12.1j", 0x1000 },
		     { "abc 4-12.2m", 0x1000 }, { "abc 5-12.2l", 0x1000 }, { "abc 6-13.2k", 0x1000 }, { "abc 7-21.2j", 0x1000 } };
}

inline std::vector<std::pair<const char *, uint32_t>> abc802_files()
{
	return { { "abc 02-11.9f", 0x2000 }, { "abc 12-11.11f", 0x2000 }, { "abc 22-11.12f", 0x2000 }, { "abc 32-21.14f", 0x2000 } };
}

inline std::vector<std::pair<const char *, uint32_t>> abc806_files()
{
	return { { "abc 06-11.1m", 0x1000 }, { "abc 16-11.1l", 0x1000 }, { "abc 26-11.1k", 0x1000 }, { "abc 36-11.1j", 0x1000 },
		     { "abc 46-11.2m", 0x1000 }, { "abc 56-11.2l", 0x1000 }, { "abc 66-21.2k", 0x1000 }, { "abc 76-11.2j", 0x1000 } };
}

} // namespace abc800rom
