// smallsys_figures.h - bench_smallsys's rows for the small systems flagged
// not working: each runs on a ROM set of zeros and prints its figure with no
// goal, beside a bare loop of its CPU where the bench has one (6502 family,
// 8080, 8085, Z80) and alone for the others. Included by bench_smallsys.cpp
// after its baselines (smallsys_row, bare_loop, bare_label).
#pragma once

#include "bare6502.h"
#include "systembench.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// One record: its name, the CPU of its baseline (a cpu6502run -cpu name,
// "i8080", "i8085", "z80", or null: none) and the clock it runs at.
struct smallsys_figure
{
	const char *record;
	const char *bare;
	uint32_t clock;
};

// clang-format off
const smallsys_figure NOT_WORKING_FIGURES[] = {
	// record     baseline   clock      (the CPU when there is no baseline)
	{ "e01",      "m65c02",  1000000 },
	{ "e01s",     "m65c02",  1000000 },
	{ "vcc",      "z80",     4000000 },
	{ "rvoicepc", nullptr,   7372800 },   // HD63701
	{ "mmd2",     "i8080",   750000 },
	{ "amico2k",  "m6502",   1000000 },
	{ "micronic", "z80",     4000000 },
	{ "pimps",    "i8085",   2000000 },
	{ "sage2",    nullptr,   8000000 },   // 68000
	{ "horizon",  "z80",     4000000 },
	{ "horizsd",  "z80",     4000000 },
	{ "vector1",  "z80",     4000000 },
	{ "tricep",   nullptr,   8000000 },   // 68000
	{ "vector4",  "z80",     4000000 },
	{ "dual68",   nullptr,   8000000 },   // 68000 and an 8085A
	{ "swtpc",    nullptr,   1000000 },   // 6800
	{ "md2",      "z80",     4000000 },
	{ "md3",      "z80",     4000000 },
	{ "d6809",    nullptr,   4000000 },   // 6809E
	{ "sys2900",  "z80",     4000000 },
	{ "iq151",    "z80",     4000000 },
	{ "beehive",  "i8085",   4000000 },
	{ "sol20",    "i8080",   2045454 },
	{ "next",     nullptr,   25000000 },  // 68030
	{ "nextnt",   nullptr,   25000000 },
	{ "nexttrb",  nullptr,   25000000 },
	{ "plan80",   "i8080",   2048000 },
	{ "pro80",    "z80",     4000000 },
	{ "indiana",  nullptr,   16000000 },  // 68030
	{ "unistar",  "i8085",   2000000 },
	{ "qtsbc",    "z80",     4000000 },
	{ "msbc1",    nullptr,   8000000 },   // 68000
	{ "sbc6510",  "m6510",   1000000 },
	{ "codata",   nullptr,   8000000 },   // 68000
	{ "pv9234",   nullptr,   4915000 },   // ARM7
	{ "dm7000",   nullptr,   252000000 }, // PPC403GA
	{ "dm5620",   nullptr,   252000000 },
	{ "dm500",    nullptr,   252000000 },
	{ "hr16",     nullptr,   12000000 },  // I8031
	{ "hr16b",    nullptr,   12000000 },
	{ "sr16",     nullptr,   12000000 },
	{ "cd2650",   nullptr,   1000000 },   // 2650
	{ "pipbug",   nullptr,   1000000 },
	{ "instruct", nullptr,   1000000 },
	{ "dolphin",  nullptr,   1000000 },
	{ "chaos",    nullptr,   1000000 },
	{ "z80dev",   "z80",     4000000 },
	{ "sc1",      "z80",     4000000 },
	{ "sc2",      "z80",     4000000 },
	{ "chessmst", "z80",     4000000 },
	{ "uts20",    "z80",     4000000 },
	{ "votrtnt",  nullptr,   2457600 },   // 6802
	{ "votrpss",  "z80",     4000000 },
	{ "pc2000",   "z80",     4000000 },
};
// clang-format on

// The rows of the records in the program's driver list, their ROM sets of
// zeros written under base.
inline void smallsys_add_not_working(const std::string &base, std::vector<systembench_row> &rows)
{
	for (const smallsys_figure &f : NOT_WORKING_FIGURES)
	{
		if (!systembench_has_system(f.record))
		{
			std::fprintf(stderr, "bench_smallsys: no system %s\n", f.record);
			continue;
		}
		std::system(("mkdir -p '" + base + "/" + f.record + "'").c_str());
		bench_fill_rom_set(base, f.record);
		systembench_row row{ f.record, base, f.record, "-rompath .", "", nullptr, 0 };
		const std::string cpu = f.bare == nullptr ? "" : f.bare;
		const uint32_t clock = f.clock;
		if (cpu == "i8080" || cpu == "i8085" || cpu == "z80")
		{
			const smallsys_row bare{ f.record, cpu == "z80" ? bare_cpu::z80 : cpu == "i8080" ? bare_cpu::i8080 : bare_cpu::i8085,
				                     clock, 0, nullptr, nullptr };
			row.bare_label = bare_label(bare.cpu);
			row.bare = bare_loop(base, bare);
		}
		else if (!cpu.empty())
		{
			row.bare_label = "bare " + cpu + " loop (cpu6502run)";
			row.bare = [base, cpu, clock](int n) { return bench_bare6502_percent(base + "/bare6502.bin", cpu.c_str(), clock / 1e6, n); };
		}
		rows.push_back(row);
	}
}
