// ti8x_ti85.h - the TI-85 row of bench_ti85: a snapshot of ours (powered,
// LCD on, timer interrupts enabled) whose program in RAM fills the LCD
// memory at FC00h over and over, against a bare Z80 at 6 MHz on the same
// loop for the same emulated time. The goal is at least 30 times real time.
#pragma once
#include "assembler.h"
#include "barez80.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <string>
#include <vector>

// clang-format off
MCONFIG_START(bare_ti85_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// The draw loop at 8100h; the ROM's reset jumps there, its interrupt
// routine acknowledges the timer through port 3.
inline const char *ti85_bench_program()
{
	return " org 0\n jp 8100h\n"
	       " org 38h\n push af\n in a,(3)\n pop af\n ei\n ret\n"
	       " org 8100h\n ld sp,0f000h\n im 1\n ei\n ld e,0\n"
	       "again: ld hl,0fc00h\n ld bc,1024\n"
	       "fill: ld (hl),e\n inc hl\n inc e\n dec bc\n ld a,b\n or c\n jr nz,fill\n inc e\n jr again\n";
}

inline std::vector<uint8_t> ti85_bench_image()
{
	const asm_outcome out = asm_assemble(ASM_Z80, ti85_bench_program(), 0);
	if (out.status != asm_status::ok)
		return {};
	std::vector<uint8_t> image = out.program.bytes;
	image.resize(0x10000, 0);
	return image;
}

inline double ti85_bare_percent(int seconds)
{
	static std::vector<uint8_t> image;
	image = ti85_bench_image();
	return barez80_percent(bare_ti85_config, image.data(), seconds);
}

// A 32,976-byte snapshot: PC 8100h, the image's RAM, LCD at FC00h, on.
inline std::vector<uint8_t> ti85_bench_snapshot(const std::vector<uint8_t> &image)
{
	std::vector<uint8_t> s(32976, 0);
	s[88] = 0x00;
	s[89] = 0x81;
	s[92] = 0x00;
	s[93] = 0xf0;
	s[124] = 1;
	for (size_t i = 0; i < 0x8000; i++)
		s[148 + i] = image[0x8000 + i];
	const size_t b = 148 + 0x8000;
	s[b] = 0x7f;
	s[b + 8] = 1;
	s[b + 40] = 0x00;
	s[b + 41] = 0xfc;
	s[b + 48] = 20;
	return s;
}

// Writes the ROM set and snapshot in dir; the row to run, or false.
inline bool ti85_bench_row(temp_dir &dir, systembench_row *row)
{
	const std::vector<uint8_t> image = ti85_bench_image();
	if (image.empty())
	{
		std::fprintf(stderr, "bench_ti85: needs pasmo\n");
		return false;
	}
	std::vector<uint8_t> rom(image.begin(), image.begin() + 0x4000);
	rom.resize(0x20000, 0);
	const std::vector<uint8_t> snapshot = ti85_bench_snapshot(image);
	if (!dir.write("ti85/ti85v100.bin", std::string(rom.begin(), rom.end()))
	    || !dir.write("ti85.sav", std::string(snapshot.begin(), snapshot.end())))
		return false;
	*row = { "ti85", dir.path(), "ti85", "-rompath . -snapshot ti85.sav", "bare Z80 at 6 MHz on the same loop",
		     ti85_bare_percent, 3000.0 };
	return true;
}
