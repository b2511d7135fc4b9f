// bench_atari.cpp - the Atari systems' emulation speed.
//
//   bench_atari [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) for each Atari system on a cartridge of ours that draws
// every frame and plays a tone, beside the bare 6502 loop of the 6502
// runner for the same emulated time (systembench.h), and prints each row's
// figures and ratio. Cartridges are assembled here with ca65.
//
// a2600: 262 lines a frame, each visible one a WSYNC and six TIA writes
// (background, playfield, player graphics and colour), AUDF0 changed every
// frame. Goal: 60 times real time on the Release build (a 1.19 MHz 6502 and
// a span renderer recomposing 160 pixels per register write plus one blend
// pass a frame).
//
// a800xl: our OS with a mode-4 screen of 24 lines, players and missiles by
// DMA and the four POKEY channels sounding (bench/atari8bench.h). Goal: 30
// times real time (a 1.79 MHz 6502 halted by ANTIC's DMA on every line,
// three timers a line and 384 colour clocks a line drawn with GTIA's
// players over them).
#include "atari8bench.h"
#include "bare6502.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char a2600_source[] = R"(
.org $f000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
clear:	sta 0,x
	dex
	bne clear
	lda #4
	sta $15		; AUDC0: pure tone
	lda #8
	sta $19		; AUDV0
frame:
	lda #2
	sta $02		; WSYNC
	sta $00		; VSYNC on
	sta $02
	sta $02
	sta $02
	lda #0
	sta $00
	lda #2
	sta $01		; VBLANK on
	ldx #37
vblank:	sta $02
	dex
	bne vblank
	inc $80
	lda $80
	and #$1f
	sta $17		; AUDF0
	sta $10		; RESP0
	lda #0
	sta $01		; VBLANK off
	ldy #192
line:	sta $02
	tya
	clc
	adc $80
	sta $09		; COLUBK
	sta $0e		; PF1
	eor #$ff
	sta $1b		; GRP0
	sta $06		; COLUP0
	lsr
	sta $0f		; PF2
	dey
	bne line
	lda #2
	sta $01
	ldx #30
over:	sta $02
	dex
	bne over
	jmp frame
	.res $fffc - *, $ff
	.word reset, reset
)";

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> a2600, bare;
	if (seconds < 5 || !bench_assemble_6502("bench_atari", a2600_source, 0xf000, a2600) ||
	    !bench_assemble_6502("bench_atari", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_atari: needs cc65 (apt-get install cc65) and at least 5 seconds\n");
		return 1;
	}
	char dir[] = "/tmp/bench_atari.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	bench_write_file(base + "/a2600.bin", a2600);
	bench_write_bare6502(base + "/bare.bin", bare);
	if (!atari8_bench_write(base))
		return 1;

	const std::vector<systembench_row> rows = {
		{ "a2600", base, "a2600", "-cart a2600.bin", "bare 6502 loop at 1.19 MHz (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 1.193181, n); }, 6000.0 },
		{ "a800xl", base, "a800xl", "-rompath .", "bare 6502 loop at 1.79 MHz (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 1.78979, n); }, 3000.0 },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
