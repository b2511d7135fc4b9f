// nes.cpp - the NES's emulation speed.
//
//   bench_nes [seconds]
//
// Runs `drux nes -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on a cartridge of ours that renders background and 64
// sprites with per-frame scrolling and sprite DMA and plays two channels,
// and the same on an MMC5 board with fill mode, extended RAM and the
// scanline IRQ, on an FME-7 board with its cycle counter running and on a
// mapper 42 board with its one-shot timer running, and
// prints the program's "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the 6502
// runner (the 2A03 core on a bare machine) running a plain loop for the same
// emulated time, with -baseline so that its success trap looks only at the
// ends of slices, as it does when it times the host. Both cartridges are
// assembled here with ca65. The goal is at least 6,000 % (60 times real
// time) on the Release build: a frame is 29,781 CPU cycles and 61,440 pixels
// fetched through the PPU space's handlers, 278 us of host time at 60 times.
#include "bare6502.h"
#include "systembench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 6000.0;
constexpr double clock_mhz = 1.789772;

// NROM-256 with CHR ROM: the name table filled with tiles 0-255, palette,
// rendering on; each NMI copies the sprites by DMA, moves the scroll and the
// sprites and retunes the square; the main loop stirs RAM.
const char busy_source[] = R"(
.org $8000
reset:
	sei
	cld
	ldx #$ff
	txs
w1:	bit $2002
	bpl w1
w2:	bit $2002
	bpl w2
	lda #$20
	sta $2006
	lda #0
	sta $2006
	ldy #4
	ldx #0
nt:	stx $2007
	inx
	bne nt
	dey
	bne nt
	lda #$3f
	sta $2006
	lda #0
	sta $2006
	ldx #0
pal:	txa
	asl
	adc #5
	and #$3f
	sta $2007
	inx
	cpx #32
	bne pal
	ldx #0
spr:	txa
	sta $0200,x
	inx
	bne spr
	lda #$07
	sta $4015
	lda #$bf
	sta $4000
	lda #$08
	sta $4003
	lda #$ff
	sta $4008
	lda #$40
	sta $400a
	lda #$08
	sta $400b
	lda #$90
	sta $2000
	lda #$1e
	sta $2001
main:
	lda $11
	asl
	bcc nox
	eor #$1d
nox:	sta $11
	ldx $12
	sta $0300,x
	inc $12
	jmp main
nmi:
	pha
	txa
	pha
	lda #0
	sta $2003
	lda #2
	sta $4014
	inc $10
	ldx #0
mv:	inc $0203,x
	inx
	inx
	inx
	inx
	bne mv
	bit $2002
	lda $10
	sta $2005
	lsr
	sta $2005
	sta $4002
	lda #$90
	sta $2000
	pla
	tax
	pla
irq:	rti
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";


// The same program on an MMC5 board: name table 1 a fill page, table 2
// extended RAM, and the scanline IRQ at line 120 writing extended RAM.
// The busy program with a board's set-up after the stack and its IRQ
// handler in place of the plain one.
std::string with_board_code(const std::string &setup, const std::string &irq)
{
	std::string source = busy_source;
	source.insert(source.find("\ttxs\n") + 5, setup);
	source.replace(source.find("irq:\trti\n"), 9, irq);
	return source;
}

std::string mmc5_source()
{
	const std::string setup = R"(
	lda #2
	sta $5102
	lda #1
	sta $5103
	lda #$6c
	sta $5105
	lda #$21
	sta $5106
	lda #2
	sta $5107
	lda #120
	sta $5203
	lda #$80
	sta $5204
	cli
)";
	const std::string irq = R"(
irq:	pha
	txa
	pha
	lda $5204
	inc $13
	lda $13
	ldx $12
	sta $5c00,x
	pla
	tax
	pla
	rti
)";
	return with_board_code(setup, irq);
}

// The same program on an FME-7 board: its cycle counter (one step of 114
// a line) raises the IRQ about every 72 lines, whose handler reloads it
// and switches the 8 KB bank at 8000h and a 1 KB CHR slot.
std::string fme7_source()
{
	const std::string setup = R"(
	lda #14
	sta $8000
	lda #0
	sta $a000
	lda #15
	sta $8000
	lda #$20
	sta $a000
	lda #13
	sta $8000
	lda #$81
	sta $a000
	cli
)";
	const std::string irq = R"(
irq:	pha
	lda #15
	sta $8000
	lda #$20
	sta $a000
	lda #9
	sta $8000
	lda #0
	sta $a000
	lda #4
	sta $8000
	inc $13
	lda $13
	sta $a000
	pla
	rti
)";
	return with_board_code(setup, irq);
}

// The same program on a mapper 42 board: its one-shot timer of 24,576
// cycles raises the IRQ, whose handler restarts it and switches the 8 KB
// bank at 6000h.
std::string mapper42_source()
{
	const std::string setup = R"(
	lda #2
	sta $f002
	cli
)";
	const std::string irq = R"(
irq:	pha
	inc $13
	lda $13
	sta $f000
	lda #0
	sta $f002
	lda #2
	sta $f002
	pla
	rti
)";
	return with_board_code(setup, irq);
}

// iNES: 32 KB of program, 8 KB of character ROM (each 1 KB page a pattern
// of its own), vertical mirroring.
std::vector<uint8_t> cartridge(const std::vector<uint8_t> &code, int mapper = 0)
{
	std::vector<uint8_t> image = { 'N', 'E', 'S', 0x1a, 2, 1, uint8_t(0x01 | ((mapper & 0x0f) << 4)), uint8_t(mapper & 0xf0),
	                               0, 0, 0, 0, 0, 0, 0, 0 };
	std::vector<uint8_t> prg(0x8000, 0xea);
	std::copy(code.begin(), code.end(), prg.begin());
	image.insert(image.end(), prg.begin(), prg.end());
	for (int i = 0; i < 0x2000; i++)
		image.push_back(uint8_t(i * 7 + (i >> 4)));
	return image;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> busy, mmc5, fme7, m42, bare;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !bench_assemble_6502("bench_nes", busy_source, 0x8000, busy) ||
	    !bench_assemble_6502("bench_nes", mmc5_source().c_str(), 0x8000, mmc5) ||
	    !bench_assemble_6502("bench_nes", fme7_source().c_str(), 0x8000, fme7) ||
	    !bench_assemble_6502("bench_nes", mapper42_source().c_str(), 0x8000, m42) ||
	    !bench_assemble_6502("bench_nes", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_nes: needs cc65 (apt-get install cc65) and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_nes.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	bench_write_file(base + "/busy.nes", cartridge(busy));
	bench_write_file(base + "/mmc5.nes", cartridge(mmc5, 5));
	bench_write_file(base + "/fme7.nes", cartridge(fme7, 69));
	bench_write_file(base + "/m42.nes", cartridge(m42, 42));
	bench_write_bare6502(base + "/bare.bin", bare);

	const systembench_row row = {
		"", base, "nes", "-cart busy.nes", "bare 2A03 loop (cpu6502run)",
		[&](int n) { return bench_bare6502_percent(base + "/bare.bin", "n2a03", clock_mhz, n); },
		goal_percent,
	};
	systembench_row mmc5_row = row;
	mmc5_row.name = "MMC5 (fill, extended RAM, scanline IRQ)";
	mmc5_row.options = "-cart mmc5.nes";
	systembench_row fme7_row = row;
	fme7_row.name = "FME-7 (cycle counter IRQ)";
	fme7_row.options = "-cart fme7.nes";
	systembench_row m42_row = row;
	m42_row.name = "mapper 42 (one-shot timer IRQ)";
	m42_row.options = "-cart m42.nes";
	const bool ran = systembench_run(row, seconds) && systembench_sysrun_cost(row, seconds) &&
	                 systembench_run(mmc5_row, seconds) && systembench_run(fme7_row, seconds) &&
	                 systembench_run(m42_row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
