// bench_c64.cpp - the Commodore 64's emulation speed.
//
//   bench_c64 [seconds]
//
// Runs `drux c64 -quickload bench.prg -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on open-roms' free BASIC, KERNAL
// and character ROMs with the 1541 attached (its DOS a ROM of ours that
// idles), and prints the program's "Average speed" line, the fastest of
// three rounds that alternate with the baseline (systembench.h): the 6502
// runner running a plain loop on the 6510 at 1.0227 MHz for the same
// emulated time. The program, loaded over the KERNAL's vectors at 0314h so
// that it starts itself, scrolls the text screen a pixel a frame with eight
// sprites moving and three SID voices playing. The goal is at least 1,000 %
// (10 times real time): the VIC-II steps every CPU cycle, and the 1541 adds
// a second 1 MHz 6502 and its bit clock.
#include "bare6502.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 1.0227;

const char *const bench_source = R"(
        .word main, main, main
        .res  $0334 - $0314 - 6, 0
main:   sei
        ldx #$ff
        txs
        ldx #0
fill:   txa
        sta $0400,x
        sta $0500,x
        sta $0600,x
        sta $0700,x
        lda #1
        sta $d800,x
        sta $d900,x
        sta $da00,x
        sta $db00,x
        inx
        bne fill
        ldx #63                 ; sprite 0-7 data at 3E00h (pointer F8h)
        lda #$ff
sdata:  sta $3e00,x
        dex
        bpl sdata
        ldx #7
sprite: lda #$f8
        sta $07f8,x
        txa
        sta $d027,x
        dex
        bpl sprite
        lda #$ff
        sta $d015
        lda #$0f                ; three voices: volume, envelopes, gates
        sta $d418
        ldx #0
voice:  lda #$00
        sta $d405,x
        lda #$f0
        sta $d406,x
        lda #$08
        sta $d403,x
        txa
        asl
        adc #$10
        sta $d401,x
        lda #$41
        sta $d404,x
        txa
        clc
        adc #7
        tax
        cpx #21
        bne voice
frame:  lda $d012               ; once a frame, at line 0
        bne frame
wait:   lda $d012
        beq wait
        inc $f0
        lda $f0
        and #7
        ora #$c8
        sta $d016               ; the horizontal scroll
        ldx #0
        ldy #0
move:   lda $f0
        clc
        adc offsets,y
        sta $d000,x
        lda #$60
        clc
        adc offsets,y
        sta $d001,x
        inx
        inx
        iny
        cpy #8
        bne move
        jmp frame
offsets: .byte 0, 24, 48, 72, 96, 120, 144, 168
)";

std::vector<uint8_t> read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const std::string roms = "/usr/share/open-roms/C64/";
	std::vector<uint8_t> prg, bare, basic = read_file(roms + "basic"), kernal = read_file(roms + "kernal"),
	                                chargen = read_file(roms + "chargen");
	if (basic.size() != 0x2000 || kernal.size() != 0x2000 || chargen.size() < 0x1000)
	{
		std::fprintf(stderr, "bench_c64: needs open-roms (apt-get install open-roms)\n");
		return 1;
	}
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !bench_assemble_6502("bench_c64", bench_source, 0x0314, prg) ||
	    !bench_assemble_6502("bench_c64", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_c64: needs cc65 (apt-get install cc65) and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_c64.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/c64' '" + base + "/c1541'").c_str());
	chargen.resize(0x1000);
	bench_write_file(base + "/c64/901226-01.bin", basic);
	bench_write_file(base + "/c64/901227-03.bin", kernal);
	bench_write_file(base + "/c64/901225-01.bin", chargen);
	// the drive's DOS: sei; jmp e001, every vector at E000h
	std::vector<uint8_t> uab5(0x2000, 0);
	const uint8_t idle[] = { 0x78, 0x4c, 0x01, 0xe0 };
	std::copy(idle, idle + sizeof(idle), uab5.begin());
	for (size_t v = 0x1ffa; v < 0x2000; v += 2)
		uab5[v + 1] = 0xe0;
	bench_write_file(base + "/c1541/325302-01.uab4", std::vector<uint8_t>(0x2000, 0));
	bench_write_file(base + "/c1541/jiffydos 1541.uab5", std::vector<uint8_t>(0x2000, 0));
	for (const char *name : { "901229-01.uab5", "901229-02.uab5", "901229-03.uab5", "901229-04.uab5",
	                          "901229-05 ae.uab5", "901229-06 aa.uab5" })
		bench_write_file(base + "/c1541/" + name, uab5);
	prg.insert(prg.begin(), { 0x14, 0x03 });
	bench_write_file(base + "/bench.prg", prg);
	bench_write_bare6502(base + "/bare.bin", bare);

	const systembench_row row = {
		"", base, "c64", "-rompath . -quickload bench.prg", "bare 6510 loop (cpu6502run)",
		[&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6510", clock_mhz, n); },
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
