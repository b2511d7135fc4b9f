// apple2.cpp - the Apple //e's emulation speed.
//
//   bench_apple2 [seconds]
//
// Runs `drux apple2e -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given; at least 6, as the program prints no speed below 5 emulated
// seconds and the first is not counted) on the tests' stand-in monitor (tests/support/apple2rom.h,
// assembled here with ca65) in hi-res, with a Mockingboard tone and its busy
// loop changing hi-res memory, the language card and the tone, and prints
// the program's "Average speed" line, the fastest of three rounds that
// alternate with the baseline (systembench.h): the 6502 runner running a
// plain loop for the same emulated time. The goal is at least 2,500 % (25
// times real time) on the Release build: the 1 MHz 6502 is light, but every
// frame is 560 x 192 pixels built from RAM through the colour rule.
//
// Then `drux apple3` the same way, on our ROM (tests/support/apple3rom.h)
// at 2 MHz in its two-colour graphics mode with a loop rewriting the
// bitmap, beside the bare 6502 at 2 MHz; the goal is again 2,500 %.
// Then `drux apple2gsr1` the same way on our 65C816 stand-in ROM
// (tests/support/apple2gsrom.h) in super hi-res with 32 DOC oscillators
// playing and a loop writing shadowed bank 01 memory, against the bare loop
// on the 65C816 runner at 2.86 MHz. Its goal is 1,500 %: every line is 704
// pixels drawn at its scanline from slow RAM.
#include "apple2gsrom.h"
#include "apple2rom.h"
#include "apple3rom.h"
#include "bare6502.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 2500.0;
constexpr double clock_mhz = 1.0218;
constexpr double gs_goal_percent = 1500.0;
constexpr double gs_clock_mhz = 2.863636;

// Super hi-res with every palette and pixel byte set, the DOC's 32
// oscillators looping a 256-byte wave, then a loop through shadowed RAM.
const char *const gs_bench_body = R"(
        clc
        xce
        rep #$10
        .i16
        ldx #0
pix:    txa
        sta $e12000,x
        inx
        cpx #$7d00
        bne pix
        ldx #0
pal:    txa
        sta $e19e00,x
        inx
        cpx #$200
        bne pal
        sep #$10
        .i8
        sec
        xce
        lda #$c1
        sta $c029
        lda #$60
        sta $c03c
        stz $c03e
        stz $c03f
        ldx #0
wave:   txa
        ora #$01
        sta $c03d
        inx
        bne wave
        stz $c03c
        ldy #0
osc:    tya                     ; frequency, volume, table, size, control
        sta $c03e
        lda #$40
        sta $c03d
        tya
        ora #$20
        sta $c03e
        lda #$02
        sta $c03d
        tya
        ora #$40
        sta $c03e
        lda #$40
        sta $c03d
        tya
        ora #$80
        sta $c03e
        stz $c03d
        tya
        ora #$c0
        sta $c03e
        stz $c03d
        tya
        ora #$a0
        sta $c03e
        tya
        and #$10
        sta $c03d
        iny
        cpy #32
        bne osc
        lda #$e1
        sta $c03e
        lda #$3e
        sta $c03d
        clc
        xce
        rep #$10
        .i16
busy:   ldx #0
fill:   txa
        sta $012000,x
        inx
        cpx #$7d00
        bne fill
        bra busy
irq = reset
)";

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	apple2_monitor how;
	how.switches = { 0x50, 0x52, 0x57 };   // hi-res page 1, full screen
	how.aux = true;
	how.tone_period = 0x100;
	how.busy = true;
	const std::string monitor_source = apple2_monitor_source(how);
	std::vector<uint8_t> monitor, prom, bare, apple3;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !bench_assemble_6502("bench_apple2", apple3_rom_source(apple3_bench_body).c_str(), 0xf000, apple3) || !bench_assemble_6502("bench_apple2", monitor_source.c_str(), 0xe000, monitor) ||
	    !bench_assemble_6502("bench_apple2", apple2_boot_prom_source, 0xc600, prom) ||
	    !bench_assemble_6502("bench_apple2", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_apple2: needs cc65 (apt-get install cc65) and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_apple2.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/apple2e'").c_str());
	for (const auto &file : apple2_rom_files("apple2e", monitor, prom))
		bench_write_file(base + "/apple2e/" + file.first, file.second);
	bench_write_bare6502(base + "/bare.bin", bare);
	std::system(("mkdir -p '" + base + "/apple3'").c_str());
	bench_write_file(base + "/apple3/apple3.rom", apple3);

	const systembench_row row = {
		"apple2e", base, "apple2e", "-rompath .", "bare 6502 loop (cpu6502run)",
		[&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", clock_mhz, n); },
		goal_percent,
	};
	bool ran = systembench_run(row, seconds);
	const systembench_row apple3_row = {
		"apple3", base, "apple3", "-rompath .", "bare 6502 loop at 2 MHz (cpu6502run)",
		[&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 2.0, n); },
		goal_percent,
	};
	ran = systembench_run(apple3_row, seconds) && ran;

	std::vector<uint8_t> gs_code;
	const asm_outcome gs = asm_assemble(ASM_65816, apple2gs_program(gs_bench_body), 0xf000);
	if (gs.status == asm_status::ok)
		gs_code = gs.program.bytes;
	else
		std::fprintf(stderr, "bench_apple2: %s\n", gs.message.c_str());
	std::system(("mkdir -p '" + base + "/apple2gsr1'").c_str());
	for (const auto &file : apple2gs_rom_files("apple2gsr1", gs_code))
		bench_write_file(base + "/apple2gsr1/" + file.first, file.second);
	const systembench_row gs_row = {
		"apple2gs", base, "apple2gsr1", "-rompath .", "bare 65C816 loop (cpu6502run)",
		[&](int n) { return bench_bare6502_percent(base + "/bare.bin", "g65816", gs_clock_mhz, n); },
		gs_goal_percent,
	};
	ran = !gs_code.empty() && systembench_run(gs_row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
