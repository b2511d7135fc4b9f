// barex86.h - the x86 systems' baseline: the x86 runner's CPU on a plain
// LOOP (taken cycles_per_turn cycles a turn, 65,536 turns an outer round)
// for the bench's emulated seconds, as percent of a CPU of clock_mhz.
#pragma once

#include "assembler.h"
#include "systembench.h"

#include <cstdio>
#include <functional>
#include <string>

inline std::string barex86_loop_source(int seconds, double clock_mhz, int cycles_per_turn)
{
	const uint64_t rounds = uint64_t(seconds * clock_mhz * 1e6 / cycles_per_turn / 65536) + 1;
	return "\tmov dx, " + std::to_string(rounds) + "\nouter:\n\txor cx, cx\ninner:\n\tloop inner\n\tdec dx\n"
	       "\tjnz outer\npass:\n\tjmp pass\n";
}

// The baseline of a systembench_row: the loop assembled into dir/bare.bin
// and run by x86run -cpu cpu; -1 when it cannot be built or run.
inline std::function<double(int)> barex86_baseline(const std::string &dir, const std::string &cpu, double clock_mhz,
                                                   int cycles_per_turn)
{
	return [=](int seconds) {
		const asm_outcome bare = asm_assemble(ASM_X86_16, barex86_loop_source(seconds, clock_mhz, cycles_per_turn), 0x100);
		if (bare.status != asm_status::ok)
		{
			std::fprintf(stderr, "%s", bare.message.c_str());
			return -1.0;
		}
		bench_write_file(dir + "/bare.bin", bare.program.bytes);
		char pass[16];
		std::snprintf(pass, sizeof(pass), "0x%x", unsigned(bare.program.labels.at("pass")));
		return systembench_runner_percent("'" X86RUN_PROGRAM "' -cpu " + cpu + " -pass " + pass + " '" + dir +
		                                      "/bare.bin'",
		                                  clock_mhz);
	};
}
