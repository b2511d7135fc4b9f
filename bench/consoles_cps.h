// consoles_cps.h - the CPS Changer's row of bench_consoles: sfzch on the
// tests' ROM set (tests/support/cpsroms.h: three tile layers and sprites
// composed every frame, the Z80 polling its latch, the YM2151 and the
// MSM6295 streaming) against the 68000 runner's plain loop at 10 MHz for
// the same emulated time. The goal is at least 1,000 % (ten times real
// time).
#pragma once

#include "cpsroms.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The rows, their files written under base; none when a program does not
// assemble.
inline std::vector<systembench_row> consoles_cps_rows(const std::string &base, int seconds)
{
	constexpr double clock_mhz = 10.0;
	const std::vector<uint8_t> bare = cps_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz));
	const asm_outcome labels = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	std::map<std::string, std::vector<uint8_t>> roms = cps_sfz_roms(0x06ce, 1);
	for (const auto &file : roms)
		if (file.second.empty() || bare.empty() || labels.status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_consoles: the CPS programs need binutils-m68k-linux-gnu and pasmo\n");
			return {};
		}
	// every file of the set in its length: ours, else zeros (the graphics
	// ROMs are ours, full length)
	for (const char *name : { "sfza22", "sfzch21", "sfza20" })
		roms[name].resize(0x80000, 0);
	roms["sfzch23"].resize(0x80000, 0);
	roms["sfz09"].resize(0x10000, 0);
	roms["sfz19"].resize(0x20000, 0);
	std::system(("mkdir -p '" + base + "/sfzch'").c_str());
	for (const auto &file : roms)
		bench_write_file(base + "/sfzch/" + file.first, file.second);
	bench_write_file(base + "/cpsbare.bin", bare);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(labels.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/cpsbare.bin' -cpu 68000 -pass " + address + " -baseline";
	return { { "sfzch", base, "sfzch", "-rompath .", "bare 68000 loop (m68krun)",
		       [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, 1000.0 } };
}
