// bench_atarist.cpp - the emulation speed of the Atari ST.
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
#include "assembler.h"
#include "atarist.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 200.0;
constexpr double clock_mhz = 8.021247;

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome rom = asm_assemble(ASM_M68000, st_standin_source(0, true), kStRomBase);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (seconds < 5 || rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_atarist: needs binutils-m68k-linux-gnu and at least 5 seconds\n%s%s",
		             rom.message.c_str(), bare.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_atarist.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/atarist'").c_str());
	std::vector<uint8_t> image = rom.program.bytes;
	image.resize(0x30000, 0xff);
	bench_write_file(base + "/atarist/tos104.img", image);
	bench_write_file(base + "/atarist/keyboard.u1", st_ikbd_rom());
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	const uint32_t pass = bare.program.labels.at("pass");
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", pass);

	const systembench_row row = {
		"atarist", base, "atarist", "-rompath .", "bare 68000 loop (m68krun)",
		[&](int) {
			return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + base + "/bare.bin' -cpu 68000 -pass " +
			                                  address + " -baseline", clock_mhz);
		},
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
