// bench_neogeo.cpp - the Neo-Geo AES's emulation speed.
//
//   bench_neogeo [seconds]
//
// Runs `drux aes -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on the tests' BIOS stand-in (tests/support/neogeorom.h) and
// a multicart of ours: its program puts 96 shrunk sprites 512 lines high on
// every line and fills the fix layer, takes a display-position interrupt on
// every line and moves every sprite each frame; its sound program plays an
// FM tone whose pitch it steps and loops an ADPCM-A sample on the YM2610.
// Against the 68000 runner's plain loop at 12 MHz for the same emulated
// time (systembench.h). The goal is at least 1,000 % (10 times real time):
// a 12 MHz 68000 and a 4 MHz Z80, 264 line renders of up to 96 sprites and
// the FM/ADPCM chip leave 1.7 ms a frame.
#include "assembler.h"
#include "neogeorom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 12.0;

// The BIOS enters the cartridge's program; its raster handler acknowledges
// and counts each line's interrupt.
const char kBiosBody[] = "\tjmp 0x000200\n";

const char kProgram[] = R"(
	.equ VRAMADDR, 0x3c0000
	.equ VRAMDATA, 0x3c0002
	.equ VRAMMOD, 0x3c0004
	.equ VBLANKS, 0x10f010
	.org 0x200
	move.w #1,VRAMMOD
	lea 0x400000,%a0              | palettes: a ramp of colours
	move.w #4095,%d0
	moveq #0,%d1
1:	move.w %d1,(%a0)+
	add.w #0x1111,%d1
	dbra %d0,1b
	move.w #0,VRAMADDR            | sprites 0-96: 32 tiles each, tile 1, palette 1
	move.w #97*32-1,%d0
2:	move.w #1,VRAMDATA
	move.w #0x0100,VRAMDATA
	dbra %d0,2b
	move.w #0x8001,VRAMADDR       | shrink: x 11, y 0xC0
	move.w #95,%d0
3:	move.w #0x0bc0,VRAMDATA
	dbra %d0,3b
	move.w #0x8201,VRAMADDR       | Y 0x1F0, 32 tiles high: on every line
	move.w #95,%d0
4:	move.w #0xf820,VRAMDATA
	dbra %d0,4b
	move.w #0x7000,VRAMADDR       | fix layer: tile 1, palette 2, every cell
	move.w #0x4ff,%d0
5:	move.w #0x2001,VRAMDATA
	dbra %d0,5b
	move.w #0x00b0,0x3c0006       | display position: every line (384 clocks)
	move.w #0,0x3c0008
	move.w #383,0x3c000a
	move.w #0x2000,%sr
	moveq #0,%d7
frame:
	move.l VBLANKS,%d6
1:	cmp.l VBLANKS,%d6
	beq.s 1b
	addq.w #1,%d7
	move.w #0x8401,VRAMADDR       | sprite n at x = 3n + frame
	moveq #0,%d0
2:	move.w %d0,%d1
	mulu #3,%d1
	add.w %d7,%d1
	and.w #0x1ff,%d1
	lsl.w #7,%d1
	move.w %d1,VRAMDATA
	addq.w #1,%d0
	cmp.w #96,%d0
	bne.s 2b
	bra.s frame
)";

// FM channel 2 (index 1) with one audible operator, ADPCM-A channel 0 over
// the first 4 KB of samples; then the tone's pitch steps and the sample
// starts again every 8,192 turns.
const char kSound[] = R"(
	org 0
	di
	ld sp,0xffff
	ld hl,fm
	call bank0
	ld hl,adpcm
	call bank1
loop:
	ld bc,8192
wait:
	dec bc
	ld a,b
	or c
	jr nz,wait
	ld a,0xa5
	out (4),a
	ld a,(pitch)
	add a,0x11
	ld (pitch),a
	and 0x07
	or 0x20
	out (5),a
	ld a,0x28
	out (4),a
	ld a,0x01
	out (5),a
	ld a,0x28
	out (4),a
	ld a,0xf1
	out (5),a
	ld hl,retrigger
	call bank1
	jr loop
bank0:
	ld a,(hl)
	cp 0xff
	ret z
	out (4),a
	inc hl
	ld a,(hl)
	out (5),a
	inc hl
	jr bank0
bank1:
	ld a,(hl)
	cp 0xff
	ret z
	out (6),a
	inc hl
	ld a,(hl)
	out (7),a
	inc hl
	jr bank1
pitch:
	db 0
fm:
	db 0x3d,0x01, 0x4d,0x10, 0x5d,0x1f, 0x6d,0x00, 0x7d,0x00, 0x8d,0x0f
	db 0x41,0x7f, 0x45,0x7f, 0x49,0x7f
	db 0xb1,0x07, 0xb5,0xc0, 0xa5,0x22, 0xa1,0x69, 0x28,0xf1, 0xff
adpcm:
	db 0x01,0x3f, 0x08,0xdf, 0x10,0x00, 0x18,0x00, 0x20,0x0f, 0x28,0x00
retrigger:
	db 0x00,0x01, 0xff
)";

std::vector<uint8_t> sprite_tile()
{
	// tile 1: four bitplanes making pixel values 1-15 across each line
	std::vector<uint8_t> c(0x100, 0);
	for (int half = 0; half < 2; half++)
		for (int y = 0; y < 16; y++)
			for (int b = 0; b < 4; b++)
				c[0x80 + half * 0x40 + y * 4 + b] = uint8_t(0x5a ^ (y * 0x11) ^ (b << 2));
	return c;
}

bool make_row(const std::string &base, int seconds, systembench_row &row)
{
	const std::map<std::string, std::vector<uint8_t>> roms = neogeo_rom_files(kBiosBody);
	const std::vector<uint8_t> p1 = neogeo_p1(kProgram);
	const std::vector<uint8_t> m1 = neogeo_z80(kSound);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (roms.at("neo-po.bin").empty() || p1.empty() || m1.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_neogeo: needs binutils-m68k-linux-gnu and pasmo\n%s", bare.message.c_str());
		return false;
	}
	// the sprite tile bytes interleave from c1 (even bytes) and c2 (odd bytes)
	const std::vector<uint8_t> tile = sprite_tile();
	std::vector<uint8_t> c1(tile.size() / 2), c2(tile.size() / 2);
	for (size_t i = 0; i < c1.size(); i++)
	{
		c1[i] = tile[2 * i];
		c2[i] = tile[2 * i + 1];
	}
	std::vector<uint8_t> s1(0x40, 0);
	for (size_t i = 0x20; i < 0x40; i++)
		s1[i] = uint8_t(i & 1 ? 0x30 : 0x03);
	std::vector<uint8_t> v11(0x1000);
	for (size_t i = 0; i < v11.size(); i++)
		v11[i] = (i / 16) & 1 ? 0xff : 0x77;

	std::system(("mkdir -p '" + base + "/aes'").c_str());
	for (const auto &rom : roms)
		bench_write_file(base + "/aes/" + rom.first, rom.second);
	bench_fill_rom_set(base, "aes");
	bench_write_file(base + "/bench.rpk",
	                 neogeo_multicart({ { "p1", p1 }, { "m1", m1 }, { "c1", c1 }, { "c2", c2 }, { "s1", s1 }, { "v11", v11 } }));
	bench_write_file(base + "/aesbare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/aesbare.bin' -cpu 68000 -pass " + address + " -baseline";
	row = { "", base, "aes", "-rompath . -cart bench.rpk", "bare 68000 loop (m68krun)",
		    [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent };
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_neogeo", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		systembench_row row;
		if (make_row(base, seconds, row))
			rows.push_back(row);
	});
}
