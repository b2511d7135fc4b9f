// mac.cpp - the Macintosh IIx's emulation speed.
//
//   bench_mac [seconds]
//
// Runs `drux maciix -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' ROM stand-in (tests/support/maciistandin.h,
// assembled here with GNU as) in its drawing form: after its checks it
// redraws the card's 640 x 480 8-bit picture without pause and replays the
// ASC's square, and prints the program's "Average speed" line, the fastest
// of three rounds that alternate with the baseline (systembench.h): the
// 68030 runner running a plain loop for the same emulated time. The goal
// is at least 800 % (8 times real time): a 15.67 MHz 68030 and the card's
// frame, 307,200 pixels through the colour table 60 times a second.
#include "assembler.h"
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

// The bare loop at 0 for the 68030 runner: SUBQ.L and a taken BNE.S, 6
// cycles a turn on the 68030's cache-case timing, then the pass branch.
std::string bare_source(int seconds)
{
	const uint64_t turns = uint64_t(seconds * clock_mhz * 1e6 / 6);
	return "\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" + std::to_string(turns) +
	       ",%d0\n1:\tsubq.l #1,%d0\n\tbne.s 1b\npass:\tbra.s pass\n";
}

double bare_percent(const std::string &path, uint32_t pass)
{
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", pass);
	return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + path + "' -cpu 68030 -pass " + address + " -baseline",
	                                  clock_mhz);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome rom = asm_assemble(ASM_M68020, maciix_standin_source(false, true), kMacIIRomBase);
	const asm_outcome bare = asm_assemble(ASM_M68020, bare_source(seconds), 0);
	if (seconds < 5 || rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_mac: needs binutils-m68k-linux-gnu and at least 5 seconds\n%s%s", rom.message.c_str(),
		             bare.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_mac.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/maciix'").c_str());
	std::vector<uint8_t> image = rom.program.bytes;
	image.resize(0x40000, 0xff);
	bench_write_file(base + "/maciix/97221136.rom", image);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	const uint32_t pass = bare.program.labels.at("pass");

	const systembench_row row = {
		"", base, "maciix", "-rompath .", "bare 68030 loop (m68krun)",
		[&](int) { return bare_percent(base + "/bare.bin", pass); },
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
