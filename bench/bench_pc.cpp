// bench_pc.cpp - the IBM XT's and the IBM AT's emulation speed.
//
//   bench_pc [seconds]
//
// Runs `drux ibm5160 -flop1 disk.img -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' busy BIOS stand-in
// (tests/support/pcbios.h, assembled here with nasm): timer 0 interrupting
// at 18.2 Hz, memory refresh by timer 1 and DMA channel 0 every 18 timer
// clocks, the colour card in 640 x 200 graphics with the program writing
// its video RAM, and floppy sectors read by DMA channel 2 one after the
// other. It prints the program's "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the x86
// runner's 8088 running a plain LOOP for the same emulated time. The goal
// is at least 2,000 % (20 times real time): a 4.77 MHz 8088 of about
// 700,000 instructions a second with 200 colour-card lines of 640 pixels
// a frame and the DMA refresh cycles.
//
// Then the same BIOS on ibm5170 (tests/support/atbios.h lays it into the
// AT's even/odd images beside our 8042 program): a 6 MHz 80286 beside a
// 12 MHz I8042 polling its host, against the runner's 80286 on the LOOP
// (8 cycles a turn). Its goal is 1,000 %.
//
// Then the Amstrad PC1512 (tests/support/amstradvideo.h): an 8 MHz 8086
// showing the 640 x 200 four-plane mode while the program writes its
// planes, against the 8088 on the LOOP at 8 MHz. Its goal is 1,200 %.
#include "amstradvideo.h"
#include "assembler.h"
#include "atbios.h"
#include "barex86.h"
#include "pcbios.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr double goal_percent = 2000.0;
constexpr double clock_mhz = 4.772726;
constexpr double at_goal_percent = 1000.0;
constexpr double at_clock_mhz = 6.0;

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome bios = pc_bios_assemble(pc_busy_body(false));
	if (seconds < 5 || bios.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pc: needs nasm and at least 5 seconds\n%s", bios.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_pc.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/ibm5160' '" + base + "/ibm5170'").c_str());
	for (const auto &file : pc_rom_files("ibm5160", bios.program.bytes))
		bench_write_file(base + "/ibm5160/" + file.first, file.second);
	for (const auto &file : at_rom_files("ibm5170", bios.program.bytes))
		bench_write_file(base + "/ibm5170/" + file.first, file.second);
	const std::string disk = pc_test_floppy();
	bench_write_file(base + "/disk.img", std::vector<uint8_t>(disk.begin(), disk.end()));
	// LOOP taken: 17 cycles a turn on the 8088
	const systembench_row row = { "ibm5160", base, "ibm5160", "-rompath . -flop1 disk.img", "bare 8088 loop (x86run)",
		                          barex86_baseline(base, "8088", clock_mhz, 17), goal_percent };
	const systembench_row at_row = { "ibm5170", base, "ibm5170", "-rompath . -flop1 disk.img",
		                             "bare 80286 loop (x86run)", barex86_baseline(base, "80286", at_clock_mhz, 8),
		                             at_goal_percent };
	bool ran = systembench_run(row, seconds) & systembench_run(at_row, seconds);
	// pc1512: an 8 MHz 8086 showing the 640 x 200 four-plane mode while the
	// program draws on its planes (tests/support/amstradvideo.h), against
	// the 8088 on the LOOP at 8 MHz; goal 1,200 %
	{
		const asm_outcome planar = pc_bios_assemble(pc1512_planar_setup() + pc1512_planar_drawing());
		if (planar.status != asm_status::ok)
		{
			std::fprintf(stderr, "%s", planar.message.c_str());
			return 1;
		}
		std::system(("mkdir -p '" + base + "/pc1512'").c_str());
		for (const auto &file : pc1512_rom_files(planar.program.bytes))
			bench_write_file(base + "/pc1512/" + file.first, file.second);
		const systembench_row pc1512_row = { "pc1512", base, "pc1512", "-rompath .", "bare 8088 loop (x86run)",
			                                 barex86_baseline(base, "8088", 8.0, 17), 1200.0 };
		ran = systembench_run(pc1512_row, seconds) && ran;
	}
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
