// bench_kc85.cpp - the KC 85/4's emulation speed, with the LC-80 and
// Poly-880 trainer boards beside it.
//
//   bench_kc85 [seconds]
//
// Runs `drux kc85_4 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on our CAOS stand-in (tests/support/kc85caos.h),
// which redraws the screen 0 pixel and colour planes in a loop while CTC
// channel 2 counts the frame trigger and blinks the colour bytes with bit 7,
// and prints the program's "Average speed" line, the fastest of three rounds
// that alternate with the baseline (systembench.h): a bare Z80 loop on the
// CP/M runner z80cpm for the same number of T-states at 1.75 MHz. Goal:
// 40 times real time (the pulse sender every 1.024 ms, the CTC triggers
// every 64 us and a frame drawn in one 35,000-cycle pass with its events).
// The LC-80 and Poly-880 rows run monitors of ours that multiplex their
// digits, beside the same baseline at their clocks; goal 100 times real
// time. A board not in the driver list is said so and left out.
#include "assembler.h"
#include "kc85caos.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double kc85_clock_mhz = 1.75;

// The drawing: the planes at 8000h-BFFFh rewritten over and over.
const std::string draw_loop = R"(
	ld c, 0
frame:	ld hl, 8000h
fill:	ld a, l
	xor c
	ld (hl), a
	inc hl
	ld a, h
	cp 0C0h
	jr nz, fill
	inc c
	jr frame
)";

// IRM on, blinking on (PIO B bit 7), channel 2 counting TRG2 without
// interrupts; then the drawing.
const std::string kc85_body = R"(
	ld a, 57h
	out (8Eh), a     ; channel 2: counter, rising edge, no interrupt
	ld a, 10
	out (8Eh), a     ; ZC/TO2 every 10 frame-trigger edges
	ld a, 0E0h
	out (89h), a
)" + draw_loop;

// The baseline: the same drawing on the CP/M runner.
const std::string bare_source = "\torg 100h\n" + draw_loop;

// The trainer boards' monitors of ours at 0000h: the digits multiplexed
// with a new segment pattern each.
const char *const lc80_source = R"(
	ld sp, 2400h
	ld a, 0Fh
	out (0F6h), a    ; PIO d206: A segments, B digit select, both output
	out (0F7h), a
	ld c, 0
loop:	ld e, 0FEh
	ld b, 6
digit:	ld a, e
	out (0F5h), a
	ld a, c
	out (0F4h), a
	inc c
	rlc e
	djnz digit
	jr loop
)";

const char *const poly880_source = R"(
	ld sp, 4400h
	ld a, 0Fh
	out (81h), a     ; PIO i2: A segments, output
	out (83h), a
	ld c, 0
loop:	ld e, 1
digit:	ld a, e
	out (0A0h), a    ; digit select
	ld a, c
	out (80h), a
	inc c
	rlc e
	jr nc, digit
	jr loop
)";

// A row a board: system, its monitor's file, the monitor, CPU clock, goal.
struct board_row
{
	const char *system, *rom, *source;
	double clock_mhz;
	double goal_percent;
};
const board_row boards[] = {
	{ "lc80", "lc80.d202", lc80_source, 0.9, 10000.0 },
	{ "poly880", "poly880.i5", poly880_source, 0.9216, 10000.0 },
};

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::string error;
	const std::vector<uint8_t> caos = kc85caos::rom(kc85_body, {}, &error);
	const asm_outcome bare = asm_assemble(ASM_Z80, bare_source, 0x100);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || caos.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_kc85: needs pasmo (apt-get install pasmo) and at least 7 seconds (a shorter run prints no average speed) %s\n",
		             error.c_str());
		return 1;
	}
	temp_dir dir("bench_kc85");
	const std::string base = dir.path();
	mkdir((base + "/kc85_4").c_str(), 0755);
	bench_write_file(base + "/kc85_4/caos__e0.854", caos);
	bench_fill_rom_set(base, "kc85_4");
	bench_write_file(base + "/bare.com", bare.program.bytes);

	auto bare_percent = [&](double clock_mhz) {
		return [&base, clock_mhz](int n) {
			const long long tstates = (long long)(n * clock_mhz * 1e6);
			return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + base +
			                                      "/bare.com'",
			                                  clock_mhz);
		};
	};
	std::vector<systembench_row> rows = {
		{ "kc85_4", base, "kc85_4", "-rompath .", "bare Z80 loop (z80cpm)", bare_percent(kc85_clock_mhz), 4000.0 },
	};
	for (const board_row &b : boards)
	{
		if (!systembench_has_system(b.system))
		{
			std::printf("%s: not in the driver list yet\n", b.system);
			continue;
		}
		const asm_outcome monitor = asm_assemble(ASM_Z80, b.source, 0);
		if (monitor.status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_kc85: %s\n", monitor.message.c_str());
			return 1;
		}
		mkdir((base + "/" + b.system).c_str(), 0755);
		std::vector<uint8_t> image = monitor.program.bytes;
		image.resize(0x400);   // both monitors' files are 1 KB
		bench_write_file(base + "/" + b.system + "/" + b.rom, image);
		bench_fill_rom_set(base, b.system);
		rows.push_back({ b.system, base, b.system, "-rompath .", "bare Z80 loop (z80cpm)", bare_percent(b.clock_mhz),
		                 b.goal_percent });
	}
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	return ran ? 0 : 1;
}
