// bench_atarist.cpp - the emulation speed of the Atari ST and the Jaguar.
//
//   bench_atarist [seconds]
//
// atarist: runs `drux atarist -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' operating-system
// stand-in (tests/support/atarist.h) in its drawing form, which after its
// checks draws the low-resolution picture again without pause while the
// shifter shows it and the MFP counts lines, against the 68000 runner's plain
// loop for the same emulated time. The goal is at least 200 % (twice real
// time): an 8 MHz 68000, the GLUE's and the shifter's 10 million steps an
// emulated second, the keyboard processor and the MFP.
//
// jaguar: `drux jaguar ...` on the tests' programs, the row described in
// jaguarbench.h. Each row prints the program's "Average speed" line with its
// ratio to the bare loop beside it (systembench.h).
#include "assembler.h"
#include "atarist.h"
#include "jaguarbench.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 200.0;
constexpr double clock_mhz = 8.021247;

// The ST row: the stand-in and the bare loop written into base.
bool make_st_row(const std::string &base, int seconds, systembench_row &row)
{
	const asm_outcome rom = asm_assemble(ASM_M68000, st_standin_source(0, true), kStRomBase);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_atarist: needs binutils-m68k-linux-gnu\n%s%s", rom.message.c_str(),
		             bare.message.c_str());
		return false;
	}
	std::system(("mkdir -p '" + base + "/atarist'").c_str());
	std::vector<uint8_t> image = rom.program.bytes;
	image.resize(0x30000, 0xff);
	bench_write_file(base + "/atarist/tos104.img", image);
	bench_write_file(base + "/atarist/keyboard.u1", st_ikbd_rom());
	bench_write_file(base + "/stbare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/stbare.bin' -cpu 68000 -pass " + address + " -baseline";
	row = { "atarist", base, "atarist", "-rompath .", "bare 68000 loop (m68krun)",
		    [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent };
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_atarist: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_atarist.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	systembench_row st, jaguar;
	bool ran = make_st_row(base, seconds, st) && systembench_run(st, seconds);
	const bool jaguar_made = jaguarbench::make_row(base, seconds, jaguar);
	ran = jaguar_made && systembench_run(jaguar, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
