// bench_x68k.cpp - the X68000's emulation speed.
//
//   bench_x68k [seconds]
//
// Runs `drux x68000 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' IPL stand-in (tests/support/x68krom.h)
// with a program that shows a 512 x 512 page of 256 colours, 128 sprites and
// a text plane, keys an FM note on and feeds the ADPCM through DMA channel 3,
// then each frame scrolls the page and the text and moves every sprite;
// against the 68000 runner's plain loop at 10 MHz for the same emulated time
// (systembench.h). The goal is at least 1,500 % (15 times real time):
// 180,000 68000 cycles a 55.45 Hz frame, raster and sync timer chains every
// line and three layers composed at up to 768 x 512 leave 1.2 ms a frame.
#include "assembler.h"
#include "systembench.h"
#include "x68krom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 1500.0;
constexpr double clock_mhz = 10.0;

const char kBenchBody[] = R"(
	lea 0xe80000,%a0              | CRTC R0-R8, then R20: 512 x 512, 256 colours
	lea crtc,%a1
	moveq #8,%d0
1:	move.w (%a1)+,(%a0)+
	dbra %d0,1b
	move.w #0x0105,0xe80028
	lea 0xe82000,%a0              | graphic palette: 256 colour words
	move.w #255,%d0
	moveq #0,%d1
2:	move.w %d1,(%a0)+
	add.w #0x0842,%d1
	dbra %d0,2b
	move.w #0x003e,0xe82202       | text colour 1
	move.w #0x07c0,0xe82224       | sprite colour set 1, pixel 2
	move.w #1,0xe82400            | VC R0: 256 colours
	move.w #0x0000,0xe82500       | VC R1: page 0 in slot 0, every layer at 0
	move.w #0x0061,0xe82600       | VC R2: slot 0, text, sprites
	lea 0xc00000,%a0              | the page: pixel (x, y) = x ^ y
	move.w #511,%d1
3:	move.w #511,%d0
4:	move.w %d0,%d2
	eor.w %d1,%d2
	move.w %d2,(%a0)+
	dbra %d0,4b
	dbra %d1,3b
	lea 0xeb8080,%a0              | 16 x 16 pattern 1: every pixel 2
	moveq #31,%d0
5:	move.l #0x22222222,(%a0)+
	dbra %d0,5b
	lea 0xe00000,%a0              | text plane 0: every other word of the first 256 rows
	move.w #8191,%d0
6:	move.l #0xffff0000,(%a0)+
	dbra %d0,6b
	lea 0xe9a007,%a0              | 8255 mode 0, port C out: ADPCM divider 512, 7,812 Hz
	move.b #0x92,(%a0)
	move.b #0x08,0xe9a005
	lea fm,%a1                    | an FM note on channel 0
7:	move.b (%a1)+,%d0
	cmp.b #0xff,%d0
	beq.s 8f
	move.b %d0,0xe90001
	move.b (%a1)+,0xe90003
	bra.s 7b
8:	lea 0x20000,%a0               | ADPCM codes: a square
	move.w #0x3fff,%d0
9:	move.w #0x7777,(%a0)+
	move.w #0xffff,(%a0)+
	dbra %d0,9b
	bsr adpcm
	move.b #15,0xe8e001           | contrast: the screen on
	moveq #0,%d7
frame:
1:	btst #4,0xe88001              | wait for the vertical blank, then the display
	bne.s 1b
2:	btst #4,0xe88001
	beq.s 2b
	addq.w #1,%d7
	move.w %d7,0xe80018           | graphic page 0 scroll
	move.w %d7,0xe8001a
	move.w %d7,0xe80014           | text scroll
	lea 0xeb0000,%a0              | sprite n at (16 + 3n + frame, 16 + 2n), pattern 1, set 1, priority 3
	moveq #0,%d0
3:	move.w %d0,%d1
	mulu #3,%d1
	add.w %d7,%d1
	and.w #0x1ff,%d1
	move.w %d1,(%a0)+
	move.w %d0,%d1
	add.w %d1,%d1
	add.w #16,%d1
	move.w %d1,(%a0)+
	move.w #0x0101,(%a0)+
	move.w #3,(%a0)+
	addq.w #1,%d0
	cmp.w #128,%d0
	bne.s 3b
	btst #3,0xe840c0              | channel 3 done: start it again
	bne.s frame
	bsr adpcm
	bra frame
adpcm:
	lea 0xe840c0,%a0              | channel 3 from 0x20000 to the ADPCM data port
	move.w #0xff00,(%a0)
	move.w #0x8000,4(%a0)
	move.b #0x04,6(%a0)
	move.w #0xffff,10(%a0)
	move.l #0x20000,12(%a0)
	move.l #0xe92003,20(%a0)
	move.b #0x80,7(%a0)
	move.b #0x02,0xe92001         | play
	rts
crtc:
	.word 137, 14, 28, 124, 567, 5, 40, 552, 27
fm:
	.byte 0x20, 0xc7, 0x28, 0x4a, 0x58, 0x01, 0x78, 0x00, 0x98, 0x1f, 0xb8, 0x00, 0xd8, 0x00, 0xf8, 0x0f
	.byte 0x08, 0x40, 0xff
	.even
)";

bool make_row(const std::string &base, int seconds, systembench_row &row)
{
	const std::vector<uint8_t> ipl = x68k_ipl(kBenchBody);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (ipl.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_x68k: needs binutils-m68k-linux-gnu\n%s", bare.message.c_str());
		return false;
	}
	std::system(("mkdir -p '" + base + "/x68000'").c_str());
	bench_write_file(base + "/x68000/iplrom.dat", ipl);
	bench_write_file(base + "/x68000/cgrom.dat", x68k_cgrom());
	bench_fill_rom_set(base, "x68000");
	bench_write_file(base + "/x68kbare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/x68kbare.bin' -cpu 68000 -pass " + address + " -baseline";
	row = { "", base, "x68000", "-rompath .", "bare 68000 loop (m68krun)",
		    [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent };
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_x68k", [](const std::string &base, int seconds, std::vector<systembench_row> &rows) {
		systembench_row row;
		if (make_row(base, seconds, row))
			rows.push_back(row);
	});
}
