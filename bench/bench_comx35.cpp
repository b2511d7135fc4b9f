// bench_comx35.cpp - the COMX 35's emulation speed.
//
//   bench_comx35 [seconds]
//
// Runs `drux comx35p -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' hand-encoded ROM
// (tests/support/comxrom.h: it fills the CDP1869's memories, starts a tone,
// raises Q and reads a sector from the DOS card, then polls the keyboard),
// and prints the program's "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the CDP1802
// alone at 2.813 MHz on a ROM loop of its own for the same emulated time.
// The goal is at least 3,000 % (30 times real time): the CDP1869 asks a
// DMA-out cycle every second execute cycle once Q is high, and the CDP1871
// scans a drive line every 64 of its clocks.
#include "barecdp1802.h"
#include "comxrom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 3000.0;
constexpr uint32_t clock_hz = 2813000;

// clang-format off
MCONFIG_START(barecdp1802_config)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, clock_hz)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, barecdp1802::map)
MCONFIG_END
// clang-format on

// The ROM's own idle loop: BN3 / BR with an INC and a store beside them.
double bare_percent(int seconds)
{
	const uint8_t branch[4] = {
		0x3e, 0x04,   // BN3  0004: EF3 clear, not taken
		0x30, 0x04,   // BR   0004
	};
	return barecdp1802_percent(barecdp1802_config, branch, seconds);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_comx35: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_comx35.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/comx35p'").c_str());
	bench_write_file(base + "/comx35p/comx_10.u21", comxrom::image());
	std::vector<uint8_t> expansion(0x1000, 0);
	expansion[0x800] = 1;   // the expansion box is present
	bench_write_file(base + "/comx35p/expansion.e5", expansion);
	const struct { const char *name; size_t length; } others[] = {
		{ "d.o.s. v1.2.f4", 0x2000 }, { "printer.bin", 0x800 }, { "f&m.printer.1.2.bin", 0x1000 },
		{ "rs232.bin", 0x800 },       { "thermal.bin", 0x1000 }, { "p.cl1", 0x800 },
		{ "c.cl4", 0x800 },           { "f&m.expansion.3.1.e5", 0x1000 }, { "comx_11.u21", 0x4000 },
	};
	for (const auto &rom : others)
		bench_write_file(base + "/comx35p/" + rom.name, std::vector<uint8_t>(rom.length, 0));
	std::vector<uint8_t> disk(143360, 0xe5);
	disk[0x12] = 1;
	bench_write_file(base + "/disk.img", disk);

	const systembench_row row = {
		"", base, "comx35p", "-rompath . -flop1 disk.img", "bare CDP1802 loop", bare_percent, goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
