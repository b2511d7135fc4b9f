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
// a7800: 12 zones of 16 lines, each with eight 8-byte 160A objects whose
// positions move every frame, on our BIOS stand-in; TIA's AUDF0 changed every
// frame. Goal: 40 times real time (a 1.79 MHz 6502 and MARIA walking display
// lists into a 320-pixel line every line).
#include "a7800image.h"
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

const char a7800_source[] = R"(
.macro next_list	; ($e0) += 64
	clc
	lda $e0
	adc #64
	sta $e0
	bcc :+
	inc $e1
:
.endmacro
.org $8000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$0e
	sta $20		; background
	ldx #0
pal:	txa
	and #3
	cmp #3
	beq :+		; 24, 28, ... 3C are not colours
	txa
	asl
	asl
	asl
	ora #$48
	sta $21,x	; palette colours
:	inx
	cpx #$1f
	bne pal
	; twelve lists at $1800 + 64 z: eight headers, then the end
	lda #$00
	sta $e0
	lda #$18
	sta $e1
	ldx #12
zone:	ldy #0
obj:	lda #<gfx
	sta ($e0),y
	iny
	tya
	asl
	asl
	asl
	and #$e0
	ora #$18	; palette, 8 bytes
	sta ($e0),y
	iny
	lda #>gfx
	sta ($e0),y
	iny
	tya
	asl
	asl
	asl
	adc $e0
	sta ($e0),y	; position
	iny
	cpy #32
	bne obj
	lda #0
	sta ($e0),y
	iny
	sta ($e0),y
	next_list
	dex
	bne zone
	lda #>dll
	sta $2c
	lda #<dll
	sta $30
	lda #$40
	sta $3c		; DMA on, 160A
	lda #4
	sta $15		; AUDC0: pure tone
	lda #8
	sta $19		; AUDV0
frame:	bit $28
	bpl frame	; to vertical blank
	inc $80
	lda $80
	and #$1f
	sta $17		; AUDF0
	lda #3		; the position bytes: 3 + 4 k of every 64
	sta $e0
	lda #$18
	sta $e1
	ldx #12
mz:	ldy #0
mo:	lda ($e0),y
	clc
	adc #1
	sta ($e0),y
	iny
	iny
	iny
	iny
	cpy #32
	bne mo
	next_list
	dex
	bne mz
wait:	bit $28
	bmi wait
	jmp frame
nmi:	rti
empty:	.byte 0, 0
dll:	.repeat 12, z
	.byte $0f, >($1800 + z * 64), <($1800 + z * 64)
	.endrep
	.repeat 6
	.byte $0f, >empty, <empty
	.endrep
	.res $a000 - *, $ff
gfx:	.repeat 16
	.byte $1b, $e4, $ff, $55, $aa, $39, $c6, $93
	.res 248, 0
	.endrep
	.res $fffa - *, $ff
	.word nmi, reset, nmi
)";

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> a2600, a7800, bios, bare;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !bench_assemble_6502("bench_atari", a2600_source, 0xf000, a2600) ||
	    !bench_assemble_6502("bench_atari", a7800_source, 0x8000, a7800) ||
	    !bench_assemble_6502("bench_atari", a7800_bios_source, 0xf000, bios) ||
	    !bench_assemble_6502("bench_atari", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_atari: needs cc65 (apt-get install cc65) and at least 7 seconds (a shorter run prints no average speed)\n");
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
	const std::string header = a7800_header(uint32_t(a7800.size()), 0);
	a7800.insert(a7800.begin(), header.begin(), header.end());
	bench_write_file(base + "/a7800.a78", a7800);
	std::system(("mkdir -p '" + base + "/roms/a7800'").c_str());
	bench_write_file(base + "/roms/a7800/7800.u7", bios);

	const std::vector<systembench_row> rows = {
		{ "a2600", base, "a2600", "-cart a2600.bin", "bare 6502 loop at 1.19 MHz (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 1.193181, n); }, 6000.0 },
		{ "a7800", base, "a7800", "-cart a7800.a78", "bare 6502 loop at 1.79 MHz (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 1.789772, n); }, 4000.0 },
		{ "a800xl", base, "a800xl", "-rompath .", "bare 6502 loop at 1.79 MHz (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 1.78979, n); }, 3000.0 },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
