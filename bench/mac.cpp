// mac.cpp - the emulation speed of the Macintosh Plus and IIx.
//
//   bench_mac [seconds]
//
// macplus: runs `drux macplus -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' boot-ROM stand-in
// (tests/support/macstandin.h) in its drawing form, which redraws the
// 512 x 342 screen without pause with the sound buffer playing, against the
// 68000 runner's plain loop. The goal is at least 1,500 % (15 times real
// time): a 7.83 MHz 68000, a timer on each of 22,256 scanlines a second
// and the one-bit frame, 10.5 million pixels a second.
//
// maciix: runs `drux maciix ...` on the tests' ROM stand-in (tests/support/maciistandin.h,
// assembled here with GNU as) in its drawing form: after its checks it
// redraws the card's 640 x 480 8-bit picture without pause and replays the
// ASC's square, and prints the program's "Average speed" line, the fastest
// of three rounds that alternate with the baseline (systembench.h): the
// 68030 runner running a plain loop for the same emulated time. The goal
// is at least 800 % (8 times real time): a 15.67 MHz 68030 and the card's
// frame, 307,200 pixels through the colour table 60 times a second.
#include "assembler.h"
#include "macstandin.h"
#include "maciistandin.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 800.0;
constexpr double clock_mhz = 15.6672;
constexpr double plus_goal_percent = 1500.0;
constexpr double plus_clock_mhz = 7.8336;

// The bare loop for the 68000 runner: SUBQ.L and a taken BNE.S, 18 cycles
// a turn.
std::string plus_bare_source(int seconds)
{
	const uint64_t turns = uint64_t(seconds * plus_clock_mhz * 1e6 / 18);
	return "\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" + std::to_string(turns) +
	       ",%d0\n1:\tsubq.l #1,%d0\n\tbne.s 1b\npass:\tbra.s pass\n";
}

// The bare loop at 0 for the 68030 runner: SUBQ.L and a taken BNE.S, 6
// cycles a turn on the 68030's cache-case timing, then the pass branch.
std::string bare_source(int seconds)
{
	const uint64_t turns = uint64_t(seconds * clock_mhz * 1e6 / 6);
	return "\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" + std::to_string(turns) +
	       ",%d0\n1:\tsubq.l #1,%d0\n\tbne.s 1b\npass:\tbra.s pass\n";
}

double bare_percent(const std::string &path, uint32_t pass, const char *cpu = "68030", double mhz = clock_mhz)
{
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", pass);
	return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + path + "' -cpu " + cpu + " -pass " + address + " -baseline",
	                                  mhz);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome rom = asm_assemble(ASM_M68020, maciix_standin_source(false, true), kMacIIRomBase);
	const asm_outcome bare = asm_assemble(ASM_M68020, bare_source(seconds), 0);
	const asm_outcome plus_rom = asm_assemble(ASM_M68000, mac_standin_drawing(), kMacRomBase);
	const asm_outcome plus_bare = asm_assemble(ASM_M68000, plus_bare_source(seconds), 0);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || rom.status != asm_status::ok || bare.status != asm_status::ok ||
	    plus_rom.status != asm_status::ok || plus_bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_mac: needs binutils-m68k-linux-gnu and at least 7 seconds (a shorter run prints no average speed)\n%s%s%s%s",
		             rom.message.c_str(), bare.message.c_str(), plus_rom.message.c_str(), plus_bare.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_mac.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/maciix' '" + base + "/macplus'").c_str());
	std::vector<uint8_t> plus_image = plus_rom.program.bytes;
	plus_image.resize(0x20000, 0xff);
	bench_write_file(base + "/macplus/macplus.rom", plus_image);
	bench_write_file(base + "/plusbare.bin", plus_bare.program.bytes);
	const uint32_t plus_pass = plus_bare.program.labels.at("pass");
	std::vector<uint8_t> image = rom.program.bytes;
	image.resize(0x40000, 0xff);
	bench_write_file(base + "/maciix/97221136.rom", image);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	const uint32_t pass = bare.program.labels.at("pass");

	const systembench_row plus_row = {
		"macplus", base, "macplus", "-rompath .", "bare 68000 loop (m68krun)",
		[&](int) { return bare_percent(base + "/plusbare.bin", plus_pass, "68000", plus_clock_mhz); },
		plus_goal_percent,
	};
	const systembench_row row = {
		"maciix", base, "maciix", "-rompath .", "bare 68030 loop (m68krun)",
		[&](int) { return bare_percent(base + "/bare.bin", pass); },
		goal_percent,
	};
	const bool plus_ran = systembench_run(plus_row, seconds);
	const bool ran = systembench_run(row, seconds) && plus_ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
