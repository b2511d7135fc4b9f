// bench_superfx.cpp - the SuperFX core on a PLOT loop against real time at
// 21.477 MHz, with the Z80 core on zexdoc as the yardstick.
//
//   bench_superfx [rows] [z80 T-states] [rounds]
//
// The loop runs from the instruction cache: 256 PLOTs a row (each in the
// delay slot of a LOOP), a new colour a row, 4-bit pixels with dither on a
// 192-line screen, rows times (20000 by default). Its instruction count is
// checked against the program's own. The Z80 runs the first T-states
// (400,000,000 by default) of zexdoc. The runs take turns, rounds times (5
// by default); the fastest of each counts. Printed: emulated MHz and the
// real-time factor of the SuperFX, the Z80's figures and the ratio of the
// cost per instruction.
#include "benchtime.h"
#include "cpubench.h"
#include "superfxhost.h"

#include "emu/cpu/superfx/superfx.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double REAL_MHZ = 21.477;

std::vector<uint8_t> plot_loop(uint16_t rows)
{
	return {
		0x02,                                // 8000 CACHE               CBR = 8000h
		0xa0, 0x02,                          // 8001 IBT R0,#2
		0x3d, 0x4e,                          // 8003 CMODE               dither
		0xf3, uint8_t(rows), uint8_t(rows >> 8),   // 8005 IWT R3,#rows
		0xa2, 0x00,                          // 8008 IBT R2,#0
		0xa1, 0x00,                          // 800A outer: IBT R1,#0
		0xfc, 0x00, 0x01,                    // 800C IWT R12,#0100
		0xfd, 0x12, 0x80,                    // 800F IWT R13,#8012
		0x3c,                                // 8012 inner: LOOP
		0x4c,                                // 8013 PLOT (the delay slot)
		0xd2,                                // 8014 INC R2
		0xb2, 0x4e,                          // 8015 FROM R2 / COLOR
		0xe3,                                // 8017 DEC R3
		0x08, 0xf0,                          // 8018 BNE outer
		0x01,                                // 801A NOP (the delay slot)
		0x00,                                // 801B STOP
		0x01,                                // 801C
	};
}

// Setup 7 (the pipelined NOP, CACHE, IBT, ALT1, CMODE, IWT, IBT), a row
// 3 + 2 x 256 + 6, and the STOP.
uint64_t loop_instructions(uint16_t rows) { return 7 + 521ull * rows + 1; }

cpubench::figures run_superfx(uint16_t rows)
{
	test_machine harness(&superfxhost::driver);
	harness.start_core().reset();
	running_device *cpu = harness.device("maincpu");
	superfxhost::host host;
	host.attach(harness.get(), cpu);
	const std::vector<uint8_t> program = plot_loop(rows);
	std::copy(program.begin(), program.end(), host.rom.begin() + 0x8000);
	host.write(0x303a, 0x21);   // 4 bits a pixel, 192 lines
	host.write(0x3039, 0x01);   // the fast clock
	host.go(0x8000);

	const auto execute = cpu_get_class_data(cpu)->execute;
	superfx_state *s = static_cast<superfx_state *>(cpu_get_context(cpu));
	cpubench::figures f;
	const auto start = std::chrono::steady_clock::now();
	while (s->sfr & SUPERFX_SFR_GO)
		f.cycles += uint64_t(execute(cpu, 1 << 20));
	f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	f.instructions = f.cycles;
	if (f.instructions != loop_instructions(rows))
		std::fprintf(stderr, "bench_superfx: %llu instructions, the loop has %llu\n",
		             static_cast<unsigned long long>(f.instructions),
		             static_cast<unsigned long long>(loop_instructions(rows)));
	if (std::all_of(host.ram.begin(), host.ram.end(), [](uint8_t b) { return b == 0; }))
		std::fprintf(stderr, "bench_superfx: the loop plotted nothing\n");
	return f;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const unsigned long rows = argc > 1 ? std::strtoul(argv[1], nullptr, 0) : 20000;
	const uint64_t z80_limit = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 400000000ull;
	const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
	if (rows < 1 || rows > 0xffff)
	{
		std::fprintf(stderr, "bench_superfx: rows must be 1 to 65535\n");
		return 2;
	}
	cpubench::figures m, z;
	// every instruction is one cycle: the timed run counts them too
	const auto run = [rows](size_t, bool) { return run_superfx(uint16_t(rows)); };
	if (const int code = cpubench::fastest_rounds("bench_superfx", DRUX_TESTDATA, z80_limit, rounds, run, m, z))
		return code;
	cpubench::report("SuperFX PLOT loop", m, z);
	const double mhz = m.seconds > 0 ? double(m.cycles) / m.seconds / 1e6 : 0.0;
	std::printf("SuperFX: %.1f emulated MHz, %.2fx real time at %.3f MHz\n", mhz, mhz / REAL_MHZ, REAL_MHZ);
	return 0;
}
