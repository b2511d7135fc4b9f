// bench_smallsys.cpp - the emulation speed of the small 8080, CDP1802 and
// 6502 computers, each beside a bare loop of its CPU at the same clock.
//
//   bench_smallsys [seconds]
//
// Runs `drux SYSTEM -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) for each row of the table on the
// tests' stand-in ROMs (files a row does not give are zeros), the fastest
// of three rounds that alternate with the baseline (systembench.h). The
// baselines: cpu6502run's plain loop for a 6502, and the 8080 or CDP1802
// core alone on 64 KB running a plain loop.
//
//   beta    goal 100x: the 1 MHz 6502 lighting six digits through the
//           RIOT's ports (a 70 us timer each) and reading four keypad lines
//   poly88  goal 50x: the 1.853 MHz 8080 idle between frame interrupts, the
//           64 x 16 screen, the 24 kHz keyboard scan and 600 Hz cassette timer
//   aim65   goal 100x: the 1 MHz 6502 scanning the keyboard through the RIOT
//           after writing twenty characters through the PIA
#include "aim65rom.h"
#include "assembler.h"
#include "bare6502.h"
#include "barecdp1802.h"
#include "barez80.h"
#include "betarom.h"
#include "emu/cpu/i8085/i8085.h"
#include "poly88rom.h"
#include "systembench.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_set;

enum class bare_cpu { m6502, i8080, cdp1802 };

// One system: its record, its CPU and clock for the baseline, its goal in
// times real time, and its stand-in ROM files (null: all zeros).
struct smallsys_row
{
	const char *record;
	bare_cpu cpu;
	uint32_t clock;
	double goal;
	rom_set (*roms)();
};

std::vector<uint8_t> assembled(asm_target target, const std::string &source, uint32_t org)
{
	const asm_outcome out = asm_assemble(target, source, org);
	if (out.status != asm_status::ok)
		std::fprintf(stderr, "bench_smallsys: %s\n", out.message.c_str());
	return out.program.bytes;
}

rom_set beta_bench_roms()
{
	const uint8_t port_a[6] = { 0x86, 0xdb, 0xcf, 0xe6, 0xed, 0xfd };
	return { { "beta.rom", assembled(ASM_6502, beta_monitor_source(port_a), 0x8000) } };
}

rom_set poly88_bench_roms()
{
	std::vector<uint8_t> monitor = assembled(ASM_8080, poly88_monitor_source(), 0);
	if (!monitor.empty())
		monitor.resize(0x400, 0xff);
	return { { "polymon4.bin", monitor } };
}

rom_set aim65_bench_roms() { return aim65_rom_set(assembled(ASM_6502, aim65_monitor_source(), 0xe000)); }

// clang-format off
const smallsys_row ROWS[] = {
	// record    bare CPU          clock     goal  stand-in ROMs
	{ "beta",    bare_cpu::m6502,  1000000,  100,  beta_bench_roms },
	{ "poly88",  bare_cpu::i8080,  1853000,  50,   poly88_bench_roms },
	{ "aim65",   bare_cpu::m6502,  1000000,  100,  aim65_bench_roms },
};

MCONFIG_START(bare_8080)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_1802)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1760000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, barecdp1802::map)
MCONFIG_END
// clang-format on

// A loop of loads, stores and arithmetic with a jump back.
const char bare8080_source[] = R"(	org 0
loop:	inc b
	inc c
	ld a,(4000h)
	add a,b
	ld (4000h),a
	dec d
	ld hl,4001h
	inc (hl)
	jp loop
)";

std::vector<uint8_t> &bare8080_program()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

const char *bare_label(bare_cpu cpu)
{
	switch (cpu)
	{
	case bare_cpu::m6502: return "bare 6502 loop (cpu6502run)";
	case bare_cpu::i8080: return "bare 8080 loop";
	default:              return "bare CDP1802 loop";
	}
}

std::function<double(int)> bare_loop(const std::string &base, const smallsys_row &row)
{
	const uint32_t clock = row.clock;
	switch (row.cpu)
	{
	case bare_cpu::m6502:
		return [base, clock](int n) { return bench_bare6502_percent(base + "/bare6502.bin", "m6502", clock / 1e6, n); };
	case bare_cpu::i8080:
		return [clock](int n) { return barez80_program_percent(bare_8080, bare8080_program(), n, 0x4000, clock); };
	default:
		return [clock](int n) {
			const uint8_t branch[4] = { 0x30, 0x04, 0x30, 0x04 };   // BR 0004
			return barecdp1802_percent(bare_1802, branch, n, clock);
		};
	}
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_smallsys", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		std::vector<uint8_t> bare;
		if (!bench_assemble_6502("bench_smallsys", bare6502_source, 0x8000, bare))
			return;
		bench_write_bare6502(base + "/bare6502.bin", bare);
		bare8080_program() = assembled(ASM_8080, bare8080_source, 0);
		for (const smallsys_row &row : ROWS)
		{
			const std::string dir = base + "/" + row.record;
			std::system(("mkdir -p '" + dir + "'").c_str());
			if (row.roms != nullptr)
				for (const auto &file : row.roms())
				{
					if (file.second.empty())
						return;
					bench_write_file(dir + "/" + file.first, file.second);
				}
			bench_fill_rom_set(base, row.record);
			rows.push_back({ row.record, base, row.record, "-rompath .", bare_label(row.cpu), bare_loop(base, row),
			                 row.goal * 100.0 });
		}
	});
}
