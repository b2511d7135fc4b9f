// bench_oric.cpp - the emulation speed of the 6502 handhelds and home
// computers of this group, each beside a bare loop of its CPU.
//
//   bench_oric [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on media of ours, the fastest of three rounds that
// alternate with the baseline (systembench.h). Goals on the Release build:
//   svision  40x: the 4 MHz 65C02 redrawing video RAM while the frame NMI
//            scrolls the LCD, the timer IRQ re-armed every 0x1000 cycles and
//            the DMA IRQ restarting a sample beside both tone channels;
//            baseline the 6502 runner's plain loop on the 65C02
//   orica    50x: the 1 MHz 6502 printing all 28 text rows over and over
//            with the sound chip's tone on, the whole 240 x 224 frame
//            redrawn from its serial attributes; baseline the 6502
//            runner's plain loop at 1 MHz
#include "bare6502.h"
#include "oricrom.h"
#include "systembench.h"

#include <cstdlib>

#include <string>
#include <vector>

namespace {

const char svision_source[] = R"(
	.org $8000
	.res $4000, $5a
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$a0
	sta $2000
	lda #$7d
	sta $2010
	lda #$fa
	sta $2014
	lda #$6f
	sta $2012
	sta $2016
	lda #$00
	sta $2018
	lda #$80
	sta $2019
	lda #$10
	sta $201a
	lda #$0c
	sta $201b
	lda #$80
	sta $201c
	lda #$0f
	sta $2026
	lda #$10
	sta $2023
	lda #0
	sta $00
	cli
draw:
	lda #$40
	sta $01
	ldy #0
@byte:
	tya
	adc $02
	sta ($00), y
	iny
	bne @byte
	inc $01
	lda $01
	cmp #$60
	bne @byte
	inc $02
	jmp draw
nmi:
	inc $2002
	inc $2003
	rti
irq:
	pha
	lda $2027
	and #$02
	beq @timer
	lda $2025
	lda #$80
	sta $201c
@timer:
	lda $2024
	lda #$10
	sta $2023
	pla
	rti
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";

void add_rows(const std::string &base, int, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> cart, bare;
	if (!bench_assemble_6502("bench_oric", svision_source, 0x8000, cart) ||
	    !bench_assemble_6502("bench_oric", bare6502_source, 0x8000, bare))
		return;
	bench_write_file(base + "/svision.bin", cart);
	bench_write_bare6502(base + "/bare.bin", bare);
	rows.push_back({ "svision", base, "svision", "-cart svision.bin", "bare 65C02 loop (cpu6502run)",
	                 [base](int n) { return bench_bare6502_percent(base + "/bare.bin", "m65c02", 4.0, n); }, 4000.0 });
	std::vector<uint8_t> basic;
	if (!bench_assemble_6502("bench_oric", oric_basic_source(oric_print_and_play_body()).c_str(), 0xc000, basic))
		return;
	std::system(("mkdir -p '" + base + "/orica'").c_str());
	bench_write_file(base + "/orica/basic11b.rom", basic);
	rows.push_back({ "orica", base, "orica", "-rompath .", "bare 6502 loop (cpu6502run)",
	                 [base](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 1.0, n); }, 5000.0 });
}

} // namespace

int main(int argc, char **argv) { return systembench_main(argc, argv, "bench_oric", add_rows); }
