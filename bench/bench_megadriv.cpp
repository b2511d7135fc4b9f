// bench_megadriv.cpp - the Mega Drive family's emulation speed.
//
//   bench_megadriv [seconds]
//
// Each row runs `drux SYSTEM -cart bench.bin -nothrottle -video none
// -nosound -seconds_to_run N` (N = 60 unless given) on a cartridge of ours
// and prints its "Average speed" line, the fastest of three rounds that
// alternate with the baseline (systembench.h): the 68000 runner's plain
// loop at the console's 7.67 MHz for the same emulated time.
//
// genesis: megadriv_bench.h's cartridge, both planes scrolling, 80 sprites
// moving and the Z80 playing. The goal is at least 2,500 % (25 times real
// time): a frame is 127,841 68000 and 59,659 Z80 cycles, 224 lines of two
// planes and a sprite walk, so 25x leaves 667 microseconds a frame.
//
// gensvp: mdsvpimage.h's cartridge, the SSP1601 copying 20,000 DRAM words
// at every vertical blank and asleep in its idle loop in between. Goal: at
// least 500 % (the idle skip keeps the 23 MHz DSP from spinning).
//
// 32x: md32ximage.h's cartridge and stand-in boot ROMs, both SH-2s in their
// idle loops and the master taking V interrupts. The record is flagged not
// working: its figure is printed with no goal.
#include "md32ximage.h"
#include "megadriv_bench.h"
#include "mdsvpimage.h"
#include "systembench.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double clock_mhz = 7.670453;

struct megadriv_bench_row
{
	const char *system;
	std::string (*m68k)();
	std::string (*z80)();
	double goal_percent;   // 0: none
};

std::string svp_busy_source()
{
	return std::string(md_svp_busy_68k()) + md_ssp_source(md_svp_busy_program());
}

std::string no_z80()
{
	return "";
}

const megadriv_bench_row bench_rows[] = {
	{ "genesis", megadriv_bench_68k_source, megadriv_bench_z80_source, 2500.0 },
	{ "gensvp", svp_busy_source, no_z80, 500.0 },
};

// The 32X's cartridge of ours and its boot ROMs under <base>/32x.
void add_32x_row(const std::string &base, const std::string &runner, std::vector<systembench_row> &rows)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	std::string error;
	const std::vector<uint8_t> cart = md32x_image(R"(
0:	bra.s 0b
)",
	                                              &roms, &error);
	if (cart.empty())
	{
		std::fprintf(stderr, "bench_megadriv: 32x: %s\n", error.c_str());
		return;
	}
	bench_write_file(base + "/32x.32x", cart);
	std::filesystem::create_directories(base + "/32x");
	for (const auto &rom : roms)
		bench_write_file(base + "/32x/" + rom.first, rom.second);
	rows.push_back({ "32x", base, "32x", "-cart 32x.32x -rompath .", "bare 68000 loop (m68krun)",
	                 [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, 0.0 });
}

void add_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_megadriv: needs binutils-m68k-linux-gnu\n%s", bare.message.c_str());
		return;
	}
	bench_write_file(base + "/mdbare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/mdbare.bin' -cpu 68000 -pass " + address + " -baseline";
	for (const megadriv_bench_row &r : bench_rows)
	{
		std::string error;
		const std::vector<uint8_t> cart = md_cart_image(r.m68k(), r.z80(), &error);
		if (cart.empty())
		{
			std::fprintf(stderr, "bench_megadriv: %s: %s\n", r.system, error.c_str());
			continue;
		}
		const std::string file = std::string(r.system) + ".bin";
		bench_write_file(base + "/" + file, cart);
		rows.push_back({ r.system, base, r.system, "-cart " + file, "bare 68000 loop (m68krun)",
		                 [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, r.goal_percent });
	}
	add_32x_row(base, runner, rows);
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_megadriv", add_rows);
}
