// bench_palm.cpp - the Palm III's emulation speed.
//
//   bench_palm [seconds]
//
// Runs `drux palmiii -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on our ROM (tests/support/palmrom.h): timer 1
// interrupting at 100 Hz, the real-time clock each second, the PWM playing
// its square, the LCD controller on (its 3,200-byte frame drawn each frame)
// and the pen and ports read through the MC68328 in a loop; against the
// 68000 runner's plain loop for the same emulated time. The goal is at
// least 1,000 % (10 times real time) for the 16.58 MHz 68000.
#include "assembler.h"
#include "palmrom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 16.580608;

void add_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> image = palm_rom_image(true);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (image.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_palm: needs binutils-m68k-linux-gnu\n%s", bare.message.c_str());
		return;
	}
	std::system(("mkdir -p '" + base + "/palmiii'").c_str());
	image.resize(0x200000, 0);
	bench_write_file(base + "/palmiii/palmos30-en.rom", image);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/bare.bin' -cpu 68000 -pass " + address + " -baseline";
	rows.push_back({ "", base, "palmiii", "-rompath .", "bare 68000 loop (m68krun)",
		             [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent });
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_palm", add_rows);
}
