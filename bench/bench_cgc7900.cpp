// bench_cgc7900.cpp - the CGC 7900's emulation speed.
//
//   bench_cgc7900 [seconds]
//
// Runs `drux cgc7900 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in ROM (tests/support/
// cgc7900rom.h, assembled here with binutils-m68k-linux-gnu) that rewrites
// the 85 x 96 overlay's cells over and over while every frame draws them,
// against the 68000 runner's plain loop for the same emulated time. The
// goal is at least 1,000 % (10 times real time) for the 7.12 MHz 68000.
#include "assembler.h"
#include "cgc7900rom.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 7.12;

const char *const busy_body = R"(
	move.b #0,0x1000
	moveq #0,%d1
again:
	lea 0xe38000,%a0
	move.w #96*85-1,%d0
cell:
	move.w #0x1805,(%a0)+
	move.w %d1,(%a0)+
	addq.w #1,%d1
	dbra %d0,cell
	bra again
)";

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_cgc7900: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const asm_outcome rom = asm_assemble(ASM_M68000, cgc7900_rom_source(busy_body), 0x800000);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_cgc7900: needs binutils-m68k-linux-gnu\n%s%s", rom.message.c_str(),
		             bare.message.c_str());
		return 1;
	}
	temp_dir dir("bench_cgc7900");
	bool ran = dir.write("bare.bin", std::string(bare.program.bytes.begin(), bare.program.bytes.end()));
	for (const auto &file : cgc7900_rom_files(rom.program.bytes, std::vector<uint8_t>(0x800, 0x5a)))
		ran = ran && dir.write("cgc7900/" + file.first, std::string(file.second.begin(), file.second.end()));
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner =
	    "'" M68KRUN_PROGRAM "' '" + dir.path() + "/bare.bin' -cpu 68000 -pass " + address + " -baseline";
	const systembench_row row = { "", dir.path(), "cgc7900", "-rompath .", "bare 68000 loop (m68krun)",
		                          [runner](int) { return systembench_runner_percent(runner, clock_mhz); },
		                          goal_percent };
	return ran && systembench_run(row, seconds) ? 0 : 1;
}
