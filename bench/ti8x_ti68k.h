// ti8x_ti68k.h - the rows of the TI-92 Plus and the Avigo 100 for the
// calculators' bench (bench_ti85.cpp, on systembench.h).
//
// ti92p: a flash image of ours (tests/support/ti68krom.h) whose code fills
// a 30 x 128 LCD page in RAM and shows it, over and over, with the 16,384 Hz
// tick's level 1 interrupts on; beside a bare 68000 loop on m68krun at
// 12 MHz. Goal: 15 times real time.
// avigo: our code at 0000h redrawing the 160 x 240 LCD memory through
// window 2; beside a bare Z80 loop (barez80.h) at 4 MHz. Goal: 30 times
// real time.
#pragma once

#include "assembler.h"
#include "avigorom.h"
#include "barez80.h"
#include "systembench.h"
#include "ti68krom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ti68k_bench {

constexpr double ti92p_clock_mhz = 12.0, ti92p_goal_percent = 1500.0;
constexpr double avigo_clock_mhz = 4.0, avigo_goal_percent = 3000.0;

const char *const ti92p_body = R"(
	move.w #0x1000,0x600010
	move.w #0,0x60001c
	move.w #0x0012,0x600014
	moveq #0,%d1
frame:
	lea 0x8000,%a0
	move.w #959,%d0
fill:
	move.l %d1,(%a0)+
	addq.l #3,%d1
	dbra %d0,fill
	bra frame
)";

// The TI-92 Plus row; false (with a message) when the code does not assemble.
inline bool add_ti92p_row(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	const ti68k_model model = { "ti92p", 0x400000, "ti92pv100.rom", 0x200000, true };
	const asm_outcome code = asm_assemble(ASM_M68000, ti68k_rom_source(ti92p_body), model.base + TI68K_CODE);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, ti92p_clock_mhz), 0);
	if (code.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "ti92p: needs binutils-m68k-linux-gnu\n%s%s", code.message.c_str(), bare.message.c_str());
		return false;
	}
	std::system(("mkdir -p '" + base + "/ti92p'").c_str());
	bench_write_file(base + "/ti92p/" + model.file, ti68k_image(model, code.program.bytes));
	bench_fill_rom_set(base, "ti92p");
	bench_write_file(base + "/ti92pbare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/ti92pbare.bin' -cpu 68000 -pass " + address + " -baseline";
	rows.push_back({ "ti92p", base, "ti92p", "-rompath .", "bare 68000 loop (m68krun)",
	                 [runner](int) { return systembench_runner_percent(runner, ti92p_clock_mhz); }, ti92p_goal_percent });
	return true;
}

// The Avigo row; false (with a message) when the code does not assemble.
inline bool add_avigo_row(const std::string &base, int, std::vector<systembench_row> &rows)
{
	const asm_outcome code = asm_assemble(ASM_Z80, avigo_lcd_source(true), 0);
	const asm_outcome bare = asm_assemble(ASM_Z80, systembench_z80_loop(0), 0);
	if (code.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "avigo: needs pasmo\n%s%s", code.message.c_str(), bare.message.c_str());
		return false;
	}
	std::vector<uint8_t> rom = code.program.bytes;
	rom.resize(AVIGO_ROM_BYTES, 0xff);
	std::system(("mkdir -p '" + base + "/avigo'").c_str());
	bench_write_file(base + "/avigo/avigo.rom", rom);
	const std::vector<uint8_t> loop = bare.program.bytes;
	rows.push_back({ "avigo", base, "avigo", "-rompath .", "bare Z80 loop at 4 MHz",
	                 [loop](int s) { return barez80_program_percent(barez80_3579545_config, loop, s, 0x4000, 4000000); },
	                 avigo_goal_percent });
	return true;
}

} // namespace ti68k_bench
