// ti990_10.h - the TI-990/10 row of bench_ti990: a boot ROM of ours
// (ti990_10_bench_program) turns the mapper on with map file 0 over all
// of memory, then fills the 911's 1,920 cells through the CRU with changing
// characters, a screen every fourth line-clock tick (30 a second), and
// counts in between; beside the bare
// TI990/10 counting loop on tms99run, as percent of 4 MHz.
//
//   ti990_10  goal 30x: a 4 MHz TI990/10 with its mapper and the 911.
#pragma once

#include "baretms99.h"
#include "systembench.h"
#include "ti990rom.h"

#include <string>
#include <vector>

constexpr double ti990_10_clock_mhz = 4.0;

inline tms99emit::emitter ti990_10_bench_program()
{
	using namespace tms99emit;
	using ti990rom::DATA;
	return ti990rom::ti990_program({ { 5, "tick" } }, [](emitter &e) {
		e("li", 1, "table");
		e("lmf", 1, 0);   // map file 0 from the table
		e("li", 12, 0x1fa0);
		e("sbo", 3);      // mapping on
		e("li", 12, 0x100);
		e("sbo", 14);     // display enable
		e("clr", R(3));   // the first character of the screen
		e("limi", 15);
		e("ckon");
		e.label("screen");
		e("sbo", 15);     // word select 1: cursor 0
		e("clr", R(1));
		e("ldcr", R(1), 11);
		e("sbz", 15);
		e("mov", R(3), R(1));
		e("li", 2, 1920);
		e.label("cell");
		e("ldcr", R(1), 8);
		e("sbo", 8);
		e("sbz", 10);
		e("ai", 1, 0x0100);
		e("dec", R(2));
		e("jne", "cell");
		e("ai", 3, 0x0100);
		e.label("wait");   // the next screen four ticks after the last
		e("inc", R(8));
		e("mov", SYM(DATA), R(0));
		e("ci", 0, 4);
		e("jl", "wait");
		e("clr", SYM(DATA));
		e("jmp", "screen");
		e.label("tick");
		e("inc", SYM(DATA));
		e("ckof");
		e("ckon");
		e("rtwp");
		e.label("table");
		for (int i = 0; i < 3; i++)
		{
			e.word(uint16_t(0));   // limit: all of the 64 KiB
			e.word(uint16_t(0));   // bias 0
		}
	});
}

inline void ti990_10_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	if (!systembench_has_system("ti990_10"))
	{
		std::printf("ti990_10: skipped (no ti990_10 record)\n");
		return;
	}
	tms99emit::emitter e = ti990_10_bench_program();
	std::system(("mkdir -p '" + base + "/ti990_10'").c_str());
	for (const auto &rom : ti990rom::ti990_10_roms(e))
		bench_write_file(base + "/ti990_10/" + rom.first, rom.second);
	const std::string runner = baretms99_command(base, "ti990_10", ti990_10_clock_mhz, seconds);
	rows.push_back({ "ti990_10", base, "ti990_10", "-rompath .", "bare TI990/10 loop (tms99run)",
	                 [runner](int) { return systembench_runner_percent(runner, ti990_10_clock_mhz); }, 3000.0 });
}
