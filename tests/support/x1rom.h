// x1rom.h - stand-in IPL ROMs of ours for the X1 family, assembled at test
// time with pasmo at 0000, and the 8x8 font they run with.
//
// The IPL sets its status byte X1_STATUS to 0x80 with the runner's
// signature after it, runs the body with interrupts off (IM 1, stack below
// EF00), sets the status to 0 and loops (sysrun -status F000). The handler
// at 0038 is `x1_irq`, which the body may define (default: EI, RETI).
// Results and scratch go at F010 and up. The body reaches the I/O space
// through OUT (C),A and IN A,(C) with the full port in BC; the macros
// `outp PORT` / `inp PORT` load BC and do that.
//
// x1_bench_ipl is the speed workload (bench_sharp8's x1 row): 80 columns
// of 50 rows of 8 lines, text from the character ROM and the PCG over three
// graphic planes, each part rewritten for ever.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t X1_STATUS = 0xf000;

// The font byte of character c, row l (all three planes hold the same font).
inline uint8_t x1_font_byte(int c, int l) { return uint8_t((l & 1) ? c : (l < 4 ? 0xf0 : 0x0f)); }

inline std::vector<uint8_t> x1_font()
{
	std::vector<uint8_t> font(0x800);
	for (int c = 0; c < 256; c++)
		for (int l = 0; l < 8; l++)
			font[size_t(c * 8 + l)] = x1_font_byte(c, l);
	// character 0x20 is blank
	for (int l = 0; l < 8; l++)
		font[size_t(0x20 * 8 + l)] = 0;
	return font;
}

inline std::string x1_ipl_source(const std::string &body, const std::string &extra = "")
{
	return R"(
status  equ 0f000h
outp    macro port
        ld bc,port
        out (c),a
        endm
inp     macro port
        ld bc,port
        in a,(c)
        endm
        org 0
        di
        ld sp,0eff0h
        im 1
        jp start
        org 38h
        jp x1_irq
        org 66h
        retn
start:  ld hl,status
        ld (hl),80h
        inc hl
        ld (hl),0deh
        inc hl
        ld (hl),0b0h
        inc hl
        ld (hl),61h
        inc hl
        ld (hl),0
)" + body + R"(
        xor a
        ld (status),a
forever: jr forever
)" + (extra.find("x1_irq:") == std::string::npos ? "x1_irq: ei\n        reti\n" : "") + extra + "\n";
}

// The assembled IPL padded to the system's IPL size; empty (and the
// assembler's message in *error) when it fails.
inline std::vector<uint8_t> x1_ipl(const std::string &system, const std::string &body, const std::string &extra = "",
                                   std::string *error = nullptr)
{
	const asm_outcome outcome = asm_assemble(ASM_Z80, x1_ipl_source(body, extra), 0);
	if (outcome.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = outcome.message;
		return {};
	}
	std::vector<uint8_t> rom = outcome.program.bytes;
	const size_t size = (system == "x1" || system == "x1ck") ? 0x1000 : 0x8000;
	if (rom.size() > size)
	{
		if (error != nullptr)
			*error = "the IPL does not fit";
		return {};
	}
	rom.resize(size, 0xff);
	return rom;
}

// The IPL and the font under the file names of the system's set.
inline std::map<std::string, std::vector<uint8_t>> x1_rom_files(const std::string &system, const std::vector<uint8_t> &ipl)
{
	if (system == "x1" || system == "x1ck")
		return { { "ipl.x1", ipl }, { "fnt0808.x1", x1_font() } };
	return { { system == "x1turbo" ? "ipl.x1t" : "ipl.bin", ipl }, { "fnt0808_turbo.x1", x1_font() } };
}

// The speed workload's body: the graphic palette in GRB order, priority
// 0x0F (colours 0-3 under the text, 4-7 over it), 8-line rows, 4 KB of text
// and attributes (every fourth cell from the PCG, colours cycling), eight
// PCG characters and the three planes filled; then for ever: a text row,
// a PCG character and one line of each plane rewritten with a running value.
inline std::string x1_bench_body()
{
	return R"(
        ld a,0aah
        outp 1000h
        ld a,0cch
        outp 1100h
        ld a,0f0h
        outp 1200h
        ld a,0fh
        outp 1300h
        ld a,9
        outp 1800h
        ld a,7
        outp 1801h
        ; text and attributes
        ld bc,3000h
        ld de,0
fill:   ld a,e
        out (c),a
        res 4,b
        ld a,e
        and 3
        jr nz,rom_cell
        ld a,e
        and 7
        or 20h
        jr put_attr
rom_cell: ld a,e
        and 7
        jr nz,put_attr
        inc a
put_attr: out (c),a
        set 4,b
        inc bc
        inc de
        ld a,b
        cp 40h
        jr nz,fill
        ; eight PCG characters, slow mode
        ld e,0
pcg:    ld a,e
        ld bc,3000h
        out (c),a
        ld d,8
pcgrow: ld a,e
        rlca
        xor d
        outp 1500h
        cpl
        outp 1600h
        xor 55h
        outp 1700h
        dec d
        jr nz,pcgrow
        inc e
        ld a,e
        cp 8
        jr nz,pcg
        ; the planes: 48 KB of a running pattern
        ld bc,4000h
        ld e,0
plane:  ld a,c
        xor b
        add a,e
        out (c),a
        inc bc
        inc e
        ld a,b
        or c
        jr nz,plane
        ; for ever: one text row, one PCG glyph, one line of each plane
        ld e,0
again:  inc e
        ld bc,3000h
        ld d,80
row:    ld a,e
        add a,d
        out (c),a
        inc bc
        dec d
        jr nz,row
        ld a,e
        and 7
        ld bc,3000h
        out (c),a
        ld d,8
glyph:  ld a,e
        xor d
        outp 1500h
        outp 1600h
        outp 1700h
        dec d
        jr nz,glyph
        ld hl,4000h
        ld d,80
line:   ld b,h
        ld c,l
        ld a,e
        out (c),a
        ld a,h
        add a,40h
        ld b,a
        ld a,e
        cpl
        out (c),a
        ld a,h
        add a,80h
        ld b,a
        ld a,e
        rlca
        out (c),a
        inc hl
        dec d
        jr nz,line
        jp again
)";
}

// The workload IPL for the system (x1 unless given); empty with the
// assembler's message in *error when it fails.
inline std::vector<uint8_t> x1_bench_ipl(std::string *error = nullptr, const std::string &system = "x1")
{
	return x1_ipl(system, x1_bench_body(), "", error);
}
