// bench_lynx.cpp - the Atari Lynx's emulation speed.
//
//   bench_lynx [seconds]
//
// Runs `drux lynx -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on a cartridge of ours, loaded by our boot ROM stand-in,
// beside the bare 65SC02 loop of the 6502 runner for the same emulated time
// (systembench.h), and prints both figures and their ratio. The cartridge
// plays four tone channels and every frame has Suzy draw a chain of
// sprites: a background one scaled to cover the 160 x 102 screen and eight
// 16 x 16 ones scaled twice over, moving, with collisions. Goal: 30 times
// real time on the Release build (a 4 MHz 65SC02, the whole frame buffer
// filled with collision work each frame, eight cascading timers and four
// shift-register channels stepped each microsecond).
#include "bare6502.h"
#include "lynxcart.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char lynx_source[] = R"(
        .org $0202
        sei
        ldx #15
pal:    txa
        sta $fda0,x
        asl a
        asl a
        asl a
        asl a
        sta $fdb0,x
        dex
        bpl pal
        ldx #3
snd:    txa
        asl a
        asl a
        asl a
        tay
        lda #$20
        sta $fd20,y     ; volume
        lda #$01
        sta $fd21,y     ; feedback tap 0
        sta $fd23,y
        txa
        asl a
        asl a
        asl a
        adc #40
        sta $fd26,y     ; reload
        txa
        ora #$08
        sta $fd25,y     ; count enable, clock 0-3
        dex
        bpl snd
        lda #$00
        sta $fd94
        sta $fc08
        lda #$c0
        sta $fd95
        sta $fc09       ; VIDBAS = DISPADR = $C000
        lda #$00
        sta $fc0a
        lda #$a0
        sta $fc0b       ; COLLBAS = $A000
        lda #$00
        sta $fc24
        lda #$10
        sta $fc25       ; COLLOFF
        lda #0
        sta $fc04
        sta $fc06
        sta $fc92
frame:  lda $fd0a
        bne frame
        inc $10
        ldx #0
move:   lda $10
        clc
        adc offsets,x
        sta scb1+7,x    ; the sprites' x positions
        txa
        clc
        adc #23
        tax
        cpx #184
        bne move
        lda #<scb0
        sta $fc10
        lda #>scb0
        sta $fc11
        lda #$01
        sta $fc91
wait:   lda $fd0a
        beq wait
        jmp frame
offsets: .byte 0
        .res 22, 0
        .byte 20
        .res 22, 0
        .byte 40
        .res 22, 0
        .byte 60
        .res 22, 0
        .byte 80
        .res 22, 0
        .byte 100
        .res 22, 0
        .byte 120
        .res 22, 0
        .byte 140
        .res 22, 0
scb0:   .byte $c0, $10, $01
        .word scb1, tile, 0, 0, $a00, $700
        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef
)"
// eight moving sprites, each 23 bytes
#define LYNX_BENCH_SPRITE(label, next, y) \
	label ":  .byte $c4, $10, $02\n        .word " next ", tile, 0, " y ", $200, $200\n" \
	"        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef\n"
    LYNX_BENCH_SPRITE("scb1", "scb2", "2") LYNX_BENCH_SPRITE("scb2", "scb3", "14")
    LYNX_BENCH_SPRITE("scb3", "scb4", "26") LYNX_BENCH_SPRITE("scb4", "scb5", "38")
    LYNX_BENCH_SPRITE("scb5", "scb6", "50") LYNX_BENCH_SPRITE("scb6", "scb7", "62")
    LYNX_BENCH_SPRITE("scb7", "scb8", "74") LYNX_BENCH_SPRITE("scb8", "0", "86")
    R"(
tile:   .byte 9, $12, $34, $56, $78, $9a, $bc, $de, $f1
        .byte 9, $23, $45, $67, $89, $ab, $cd, $ef, $12
        .byte 9, $34, $56, $78, $9a, $bc, $de, $f1, $23
        .byte 9, $45, $67, $89, $ab, $cd, $ef, $12, $34
        .byte 9, $56, $78, $9a, $bc, $de, $f1, $23, $45
        .byte 9, $67, $89, $ab, $cd, $ef, $12, $34, $56
        .byte 9, $78, $9a, $bc, $de, $f1, $23, $45, $67
        .byte 9, $89, $ab, $cd, $ef, $12, $34, $56, $78
        .byte 9, $9a, $bc, $de, $f1, $23, $45, $67, $89
        .byte 9, $ab, $cd, $ef, $12, $34, $56, $78, $9a
        .byte 9, $bc, $de, $f1, $23, $45, $67, $89, $ab
        .byte 9, $cd, $ef, $12, $34, $56, $78, $9a, $bc
        .byte 9, $de, $f1, $23, $45, $67, $89, $ab, $cd
        .byte 9, $ef, $12, $34, $56, $78, $9a, $bc, $de
        .byte 9, $f1, $23, $45, $67, $89, $ab, $cd, $ef
        .byte 9, $12, $34, $56, $78, $9a, $bc, $de, $f1
        .byte 0
)";

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> bare;
	const std::vector<uint8_t> rom = lynx_boot_rom();
	const std::string image = lynx_lnx(lynx_source);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || rom.empty() || image.empty() ||
	    !bench_assemble_6502("bench_lynx", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_lynx: needs cc65 (apt-get install cc65) and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_lynx.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/lynx'").c_str());
	bench_write_file(base + "/lynx/lynx.bin", rom);
	bench_write_file(base + "/bench.lnx", std::vector<uint8_t>(image.begin(), image.end()));
	bench_write_bare6502(base + "/bare.bin", bare);

	const systembench_row row = { "", base, "lynx", "-rompath . -cart bench.lnx",
		                          "bare 65SC02 loop at 4 MHz (cpu6502run)",
		                          [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m65sc02", 4.0, n); },
		                          3000.0 };
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
