// cpsroms.h - ROM sets of our own for the CPS Changer tests and benchmark:
// a 68000 program that sets up the video chips, draws three tile layers and
// sprites and reports through a status byte, a Z80 sound program that plays
// the YM2151 or the MSM6295 on a command, and graphics ROMs of known tiles.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Status byte (then DE B0 61) in the 68000's RAM.
constexpr uint32_t kCpsStatus = 0xff8000;
// The program's frame count, a word.
constexpr uint32_t kCpsFrames = 0xff8010;

// Colours of pens 1-9 (colour code 0 of each palette page): 12 bits and a
// brightness nibble.
constexpr uint16_t kCpsColours[10] = { 0x0000, 0xff00, 0xf0f0, 0xf00f, 0xfff0, 0xf0ff, 0xff0f, 0xffff, 0xf888, 0x0fff };

inline uint32_t cps_rgb(uint16_t w)
{
	const int bright = 0x0f + 2 * (w >> 12);
	const uint32_t r = uint32_t(((w >> 8) & 15) * 0x11 * bright / 0x2d);
	const uint32_t g = uint32_t(((w >> 4) & 15) * 0x11 * bright / 0x2d);
	const uint32_t b = uint32_t((w & 15) * 0x11 * bright / 0x2d);
	return r << 16 | g << 8 | b;
}

// The tiles, as packed 4-bit pixels (pixel x = nibble x from the low nibble
// of the row's first byte); every other pixel is pen 15.
//   16 x 16 (128 bytes): code 0x21 pen 1, code 0x22 pen 2, 0x12f pen 3, 0x120 pen 4,
//            0x13f pen 5, 0x130 pen 6
//   8 x 8 (64 bytes): code 0x40 pen 7 in its left half (set 0), pen 8 in
//            its right half (set 1)
//   32 x 32 (512 bytes): code 0x10 pen 9
// Code 0 of every size is empty: the bytes 0-511 are all pen 15.
inline std::vector<uint8_t> cps_packed_gfx(uint32_t length)
{
	std::vector<uint8_t> gfx(length, 0xff);
	auto fill16 = [&](uint32_t code, int pen) {
		for (uint32_t i = 0; i < 128; i++)
			gfx[code * 128 + i] = uint8_t(pen * 0x11);
	};
	fill16(0x21, 1);
	fill16(0x22, 2);
	fill16(0x12f, 3);
	fill16(0x120, 4);
	fill16(0x13f, 5);
	fill16(0x130, 6);
	for (uint32_t row = 0; row < 8; row++)
		for (uint32_t b = 0; b < 8; b++)
			gfx[0x40 * 64 + row * 8 + b] = b < 4 ? 0x77 : 0x88;
	for (uint32_t i = 0; i < 512; i++)
		gfx[0x10 * 512 + i] = 0x99;
	return gfx;
}

// Packed pixels back into the four bit planes the ROMs hold.
inline void cps_planar(std::vector<uint8_t> &gfx)
{
	for (size_t i = 0; i + 4 <= gfx.size(); i += 4)
	{
		uint32_t packed = uint32_t(gfx[i]) | uint32_t(gfx[i + 1]) << 8 | uint32_t(gfx[i + 2]) << 16 |
		                  uint32_t(gfx[i + 3]) << 24;
		uint8_t planes[4] = { 0, 0, 0, 0 };
		for (int j = 0; j < 8; j++)
			for (int k = 0; k < 4; k++)
				if ((packed >> (4 * j + k)) & 1)
					planes[k] |= uint8_t(0x80 >> j);
		for (int k = 0; k < 4; k++)
			gfx[i + size_t(k)] = planes[k];
	}
}

// The region's files: of each 8 bytes, file k of a bank holds bytes 2k, 2k + 1.
inline void cps_split_gfx(const std::vector<uint8_t> &planar, const std::vector<std::string> &names,
                          std::map<std::string, std::vector<uint8_t>> &roms)
{
	for (size_t f = 0; f < names.size(); f++)
	{
		const size_t bank = f / 4, part = f % 4;
		std::vector<uint8_t> file(0x80000);
		for (size_t n = 0; n < file.size(); n += 2)
		{
			const size_t at = bank * 0x200000 + (n / 2) * 8 + part * 2;
			file[n] = planar[at];
			file[n + 1] = planar[at + 1];
		}
		roms[names[f]] = file;
	}
}

// The 68000 program: video set-up, the tiles and sprites, the palette, a
// sound command, then frames counted by the level-2 interrupt and the pass.
inline std::string cps_main_source(uint16_t layer_control, uint8_t sound_command)
{
	char head[256];
	std::snprintf(head, sizeof(head), "\t.equ LAYERS,0x%04x\n\t.equ SOUND,0x%02x\n", layer_control, sound_command);
	return std::string(head) + R"(
	.equ STATUS,0xff8000
	.equ FRAMES,0xff8010
	.equ CPSA,0x800100
	.equ CPSB,0x800140
	.equ GFX,0x900000
	.long 0x00ff7ff0
	.long start
	.org 0x68
	.long vblank
	.org 0x400
start:
	move.w #0x2700,%sr
	move.b #0x80,STATUS
	move.b #0xde,STATUS+1
	move.b #0xb0,STATUS+2
	move.b #0x61,STATUS+3
	clr.w FRAMES
	| palette: colour code 0 of pages 0-3 at 0x14000
	lea GFX+0x14000,%a0
	moveq #3,%d1
1:	lea colours,%a1
	moveq #9,%d0
2:	move.w (%a1)+,(%a0)+
	dbra %d0,2b
	lea 1024-20(%a0),%a0
	dbra %d1,1b
	| scroll 3: code 0x10 at column 3, row 1 (index 25)
	move.w #0x0010,GFX+0x8000+25*4
	move.w #0x0000,GFX+0x8000+25*4+2
	| scroll 2: code 0x21 at column 6, row 2 (index 98)
	move.w #0x0021,GFX+0x4000+98*4
	move.w #0x0000,GFX+0x4000+98*4+2
	| scroll 1: code 0x40 at columns 2 and 3 of row 5 (indexes 69, 101)
	move.w #0x0040,GFX+0x0000+69*4
	move.w #0x0040,GFX+0x0000+101*4
	| sprites at 0x20000: a single one, a 2 x 2 block, the end marker
	lea GFX+0x20000,%a0
	move.w #120,(%a0)+
	move.w #40,(%a0)+
	move.w #0x0022,(%a0)+
	move.w #0x0000,(%a0)+
	move.w #260,(%a0)+
	move.w #120,(%a0)+
	move.w #0x012f,(%a0)+
	move.w #0x1100,(%a0)+
	move.w #0,(%a0)+
	move.w #0,(%a0)+
	move.w #0,(%a0)+
	move.w #0xff00,(%a0)+
	| CPS-A: the default bases, scroll 1 x, video control; CPS-B: layers, palette
	move.w #0x9200,CPSA+0x00
	move.w #0x9000,CPSA+0x02
	move.w #0x9040,CPSA+0x04
	move.w #0x9080,CPSA+0x06
	move.w #0x9100,CPSA+0x08
	move.w #0xffb0,CPSA+0x0c
	move.w #0x000c,CPSA+0x22
	move.w #LAYERS,CPSB+0x26
	move.w #0x000f,CPSB+0x30
	move.w #0x9140,CPSA+0x0a
	move.w #SOUND,0x800180
	move.w #0x2000,%sr
wait:
	cmp.w #8,FRAMES
	blt.s wait
	move.b #0,STATUS
idle:
	bra.s idle
vblank:
	addq.w #1,FRAMES
	rte
colours:
	.word 0x0000,0xff00,0xf0f0,0xf00f,0xfff0,0xf0ff,0xff0f,0xffff,0xf888,0x0fff
)";
}

// The Z80 program: waits for command 1 (a YM2151 tone on channel 0), 2
// (phrase 1 of the MSM6295) or 3 (the YM2151's timer A interrupting, each
// interrupt counted at D000), carries it out and idles.
inline std::string cps_sound_source()
{
	return R"(
	org 0
	di
	jp start
	org 0x38
	push af
	ld a,(0xd000)
	inc a
	ld (0xd000),a
	ld a,0x14
	ld (0xf000),a
	ld a,0x15
	ld (0xf001),a
	pop af
	ei
	reti
start:	ld sp,0xd7f0
	xor a
	ld (0xd000),a
	ld (0xf004),a
wait:	ld a,(0xf008)
	cp 1
	jr z,fm
	cp 2
	jr z,oki
	cp 3
	jr z,timer
	jr wait
timer:	ld hl,timtab
	call regs
	im 1
	ei
	jr done
regs:	ld a,(hl)
	cp 0xff
	ret z
	ld (0xf000),a
	inc hl
	ld a,(hl)
	ld (0xf001),a
	inc hl
	jr regs
fm:	ld hl,fmtab
	call regs
	jr done
oki:	ld a,0x81
	ld (0xf002),a
	ld a,0x10
	ld (0xf002),a
done:	jr done
timtab:	db 0x10,0x00, 0x11,0x00, 0x14,0x15, 0xff
fmtab:	db 0x20,0xc7, 0x28,0x4a, 0x30,0x00
	db 0x40,0x01, 0x48,0x01, 0x50,0x01, 0x58,0x01
	db 0x60,0x00, 0x68,0x7f, 0x70,0x7f, 0x78,0x7f
	db 0x80,0x1f, 0x88,0x1f, 0x90,0x1f, 0x98,0x1f
	db 0xa0,0x00, 0xa8,0x00, 0xb0,0x00, 0xb8,0x00
	db 0xc0,0x00, 0xc8,0x00, 0xd0,0x00, 0xd8,0x00
	db 0xe0,0x0f, 0xe8,0x0f, 0xf0,0x0f, 0xf8,0x0f
	db 0x08,0x78, 0xff
)";
}

// 68000 words as the word-swapped ROM files hold them.
inline std::vector<uint8_t> cps_word_swapped(std::vector<uint8_t> bytes)
{
	if (bytes.size() & 1)
		bytes.push_back(0);
	for (size_t i = 0; i + 1 < bytes.size(); i += 2)
		std::swap(bytes[i], bytes[i + 1]);
	return bytes;
}

// Phrase 1 of the ADPCM ROM: 0x400-0x7fff, a square-ish wave.
inline std::vector<uint8_t> cps_oki_rom()
{
	std::vector<uint8_t> rom(0x20000, 0);
	const uint8_t entry[8] = { 0x00, 0x04, 0x00, 0x00, 0x7f, 0xff, 0, 0 };
	for (int i = 0; i < 8; i++)
		rom[8 + size_t(i)] = entry[i];
	for (size_t i = 0x400; i < 0x8000; i++)
		rom[i] = (i & 4) ? 0xff : 0x77;
	return rom;
}

// The assembled bytes; none (with the assembler's message on stderr) on a failure.
inline std::vector<uint8_t> cps_assemble(asm_target target, const std::string &source)
{
	const asm_outcome outcome = asm_assemble(target, source, 0);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "%s: %s\n", asm_tool_name(target), outcome.message.c_str());
		return {};
	}
	return outcome.program.bytes;
}

// The sfzch set (and its clones' files): the program's main ROM under
// main_name.
inline std::map<std::string, std::vector<uint8_t>> cps_sfz_roms(uint16_t layer_control, uint8_t sound_command,
                                                                const std::string &main_name = "sfzch23")
{
	std::map<std::string, std::vector<uint8_t>> roms;
	roms[main_name] = cps_word_swapped(cps_assemble(ASM_M68000, cps_main_source(layer_control, sound_command)));
	roms["sfz09"] = cps_assemble(ASM_Z80, cps_sound_source());
	roms["sfz18"] = cps_oki_rom();
	std::vector<uint8_t> gfx = cps_packed_gfx(0x800000);
	cps_planar(gfx);
	cps_split_gfx(gfx, { "sfz01", "sfz02", "sfz03", "sfz04", "sfz05", "sfz06", "sfz07", "sfz08",
	                     "sfz10", "sfz11", "sfz12", "sfz13", "sfz14", "sfz15", "sfz16", "sfz17" },
	              roms);
	return roms;
}
