// jaguarbench.h - the Jaguar row of the Atari benchmark: the tests'
// stand-in boot ROM (which keeps the GPU running its loop) and the
// picture cartridge (tests/support/jagstandin.h: the object processor
// drawing a 16-bit and an 8-bit bitmap every half-line, the list rebuilt by
// the 68EC020's video interrupt each frame), beside the 68EC020 runner's
// plain loop for the same emulated time. The goal is 150 % (1.5 times real
// time): a 13.3 MHz host CPU and two 26.6 MHz RISC cores on one RAM, with
// the object processor every half-line.
#pragma once

#include "assembler.h"
#include "jagstandin.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace jaguarbench {

constexpr double goal_percent = 150.0;
constexpr double clock_mhz = 13.3;

// Writes the boot ROM, the wave table, the cartridge and the bare loop into
// base; the row, or false with the assembler's message printed.
inline bool make_row(const std::string &base, int seconds, systembench_row &row)
{
	const asm_outcome boot = asm_assemble(ASM_M68000, jag_boot_source(), 0xe00000);
	const asm_outcome cart = asm_assemble(ASM_M68000, jag_picture_program(1), 0x802000);
	// about 8 cycles a turn on the 68EC020
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz, 8), 0);
	if (boot.status != asm_status::ok || cart.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "jaguar: needs binutils-m68k-linux-gnu\n%s%s%s", boot.message.c_str(),
		             cart.message.c_str(), bare.message.c_str());
		return false;
	}
	std::system(("mkdir -p '" + base + "/jaguar'").c_str());
	bench_write_file(base + "/jaguar/jagboot.rom", boot.program.bytes);
	bench_write_file(base + "/jaguar/jagwave.rom", std::vector<uint8_t>(0x1000, 0));
	bench_write_file(base + "/bench.rom", cart.program.bytes);
	bench_write_file(base + "/bare020.bin", bare.program.bytes);
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/bare020.bin' -cpu 68ec020 -pass " + pass + " -baseline";
	row = { "jaguar", base, "jaguar", "-rompath . -cart bench.rom", "bare 68EC020 loop (m68krun)",
		    [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent };
	return true;
}

} // namespace jaguarbench
