// c128_c128.h - bench_c128's C128 row: `drux c128 -rompath .` on ROMs of
// ours (the Z80 BIOS hands over to an 8502 KERNAL that keeps both screens
// busy: 256 VDC RAM bytes through the data port, 256 VIC-II screen bytes and
// the border each turn, eight sprites on) against the 6502 runner's plain
// loop on the 8502 at 1.0227 MHz for the same emulated time. Goal 800 % (8
// times real time): the C64's 10x less the VDC's redraw, the Z80 beside the
// 8502 and the 1571's CPU.
#pragma once

#include "bare6502.h"
#include "c128bios.h"
#include "systembench.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace c128_bench {

const char *const kernal = R"(
start:  sei
        cld
        ldx  #$ff
        txs
        lda  #$0e
        sta  $ff00
        lda  #$1b
        sta  $d011
        lda  #$ff
        sta  $d015
        ldx  #15
sprite: lda  #$40
        sta  $d000,x
        dex
        bpl  sprite
turn:   lda  #18
        sta  $d600
        lda  #0
        sta  $d601
        lda  #19
        sta  $d600
        lda  #0
        sta  $d601
        lda  #31
        sta  $d600
        ldx  #0
vdc:    bit  $d600
        bpl  vdc
        txa
        clc
        adc  $f0
        sta  $d601
        inx
        bne  vdc
vic:    txa
        adc  $f0
        sta  $0400,x
        inx
        bne  vic
        inc  $f0
        inc  $d020
        jmp  turn
nmi:    rti
code_end:
        .res $1ffa - (code_end - start), $ea
        .word nmi, start, nmi
)";

inline std::vector<uint8_t> read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace c128_bench

// Writes the c128 ROM set of ours under base/c128, the idle 1571 DOS under
// base/c1571, and appends the row; none
// when open-roms, pasmo or ca65 is missing (said on stderr).
inline void c128_c128_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace c128_bench;
	const std::string roms = "/usr/share/open-roms/C64/";
	std::vector<uint8_t> c64 = read_file(roms + "basic"), kernal64 = read_file(roms + "kernal"),
	                     chargen = read_file(roms + "chargen");
	const asm_outcome z80 = asm_assemble(ASM_Z80, c128_z80_bios_source(), 0);
	std::vector<uint8_t> k, bare;
	if (c64.size() != 0x2000 || kernal64.size() != 0x2000 || chargen.size() < 0x1000 || z80.status != asm_status::ok ||
	    !bench_assemble_6502("bench_c128", kernal, 0xe000, k) ||
	    !bench_assemble_6502("bench_c128", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_c128: the c128 row needs open-roms, pasmo and cc65\n");
		return;
	}
	std::system(("mkdir -p '" + base + "/c128' '" + base + "/c1571'").c_str());
	for (const char *file : c128_1571_dos_files())
		bench_write_file(base + "/c1571/" + file, c128_idle_1571_dos());
	c64.insert(c64.end(), kernal64.begin(), kernal64.end());
	chargen.resize(0x2000, 0);
	std::vector<uint8_t> system(0x4000, 0);
	std::copy(z80.program.bytes.begin(), z80.program.bytes.end(), system.begin() + 0x1000);
	std::copy(k.begin(), k.end(), system.begin() + 0x2000);
	bench_write_file(base + "/c128/251913-01.bin", c64);
	bench_write_file(base + "/c128/318018-04.bin", std::vector<uint8_t>(0x4000, 0));
	bench_write_file(base + "/c128/318019-04.bin", std::vector<uint8_t>(0x4000, 0));
	bench_write_file(base + "/c128/318020-05.bin", system);
	bench_write_file(base + "/c128/390059-01.bin", chargen);
	bench_write_bare6502(base + "/bare8502.bin", bare);
	rows.push_back({ "c128", base, "c128", "-rompath .", "bare 8502 loop (cpu6502run)",
	                 [base](int n) { return bench_bare6502_percent(base + "/bare8502.bin", "m8502", 1.0227, n); },
	                 800.0 });
}
