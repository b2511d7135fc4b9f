// handheld_chess.h - the chess computers' rows of the handheld benchmark,
// each beside a bare loop of its CPU.
//
// mm5: a 65C02 program of ours that writes the four digits, sets the LED
// latch and reads a key on every pass, with the 600 Hz display tick.
// Goal: 50 times real time (a 4.9 MHz 65C02 and digits).
// glasgow: a 68000 program of ours that writes the digits, selects and
// reads each sensor row and reads the keys (each read scans a board row)
// on every pass, with the 50 Hz tick. Goal: 15 times real time (a 12 MHz
// 68000).
#pragma once

#include "bare6502.h"
#include "chessrom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace handheld_chess {

constexpr double mm5_mhz = 4.9152, glasgow_mhz = 12.0;

const char *const mm5_source = R"(
	.setcpu "65C02"
	.org $8000
reset:
	ldx #$ff
	txs
	lda #$80
	sta $3407
loop:
	ldx #3
digit:
	lda digits,x
	sta $2000
	dex
	bpl digit
	lda #$80
	sta $3400
	lda $2c03
	sta $10
	inc $11
	bra loop
nmi:
irq:
	rti
digits:
	.byte $06, $5b, $4f, $66
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

const std::string glasgow_bench_source = std::string(glasgow_start) + R"(
loop:
	move.b #0x06,0x10000
	move.b #0x5b,0x10000
	move.b #0x4f,0x10000
	move.b #0x66,0x10000
	moveq #7,%d0
row:
	moveq #0,%d1
	bset %d0,%d1
	not.b %d1
	move.b %d1,0x10008
	move.b 0x10006,%d2
	move.w 0x10002,%d3
	dbra %d0,row
	move.b #0x01,0x10006
	bra.s loop
tick:
	addq.l #1,0x1c200
	rte
)";

} // namespace handheld_chess

// Appends the mm5 and glasgow rows, their ROMs written below base.
inline void handheld_chess_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	using namespace handheld_chess;
	std::vector<uint8_t> mm5, bare;
	if (!bench_assemble_6502("bench_handheld", bare6502_source, 0x8000, bare))
		return;
	const asm_outcome mm5_rom = asm_assemble(ASM_65C02, mm5_source, 0x8000);
	const asm_outcome glasgow_rom = asm_assemble(ASM_M68000, glasgow_bench_source, 0);
	const asm_outcome bare68k = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, glasgow_mhz), 0);
	if (mm5_rom.status != asm_status::ok || glasgow_rom.status != asm_status::ok || bare68k.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_handheld: needs cc65 and binutils-m68k-linux-gnu\n%s%s%s", mm5_rom.message.c_str(),
		             glasgow_rom.message.c_str(), bare68k.message.c_str());
		return;
	}
	std::system(("mkdir -p '" + base + "/mm5' '" + base + "/glasgow'").c_str());
	bench_write_bare6502(base + "/bare6502.bin", bare);
	bench_write_file(base + "/mm5/mephisto5.rom", mm5_rom.program.bytes);
	bench_write_file(base + "/mm5/hg550.rom", std::vector<uint8_t>(0x4000, 0xff));
	for (const auto &file : glasgow_rom_files("glasgow", glasgow_rom.program.bytes))
		bench_write_file(base + "/glasgow/" + file.first, file.second);
	bench_write_file(base + "/bare68k.bin", bare68k.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare68k.program.labels.at("pass")));
	const std::string runner =
	    "'" M68KRUN_PROGRAM "' '" + base + "/bare68k.bin' -cpu 68000 -pass " + address + " -baseline";
	rows.push_back({ "mm5", base, "mm5", "-rompath .", "bare 65C02 loop (cpu6502run)",
	                 [base](int n) { return bench_bare6502_percent(base + "/bare6502.bin", "m65c02", mm5_mhz, n); },
	                 5000.0 });
	rows.push_back({ "glasgow", base, "glasgow", "-rompath .", "bare 68000 loop (m68krun)",
	                 [runner](int) { return systembench_runner_percent(runner, glasgow_mhz); }, 1500.0 });
}
