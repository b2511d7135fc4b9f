// z80homes_kc.h - the TRS-80 Model 100's row of bench_z80homes: the system
// on the tests' stand-in ROM (tests/support/kc85rom.h, pasmo --w8080) beside
// the bare 8085 at its clock running the same ROM from plain memory.
//
//   trsm100  goal 50x: the 2.4576 MHz 8085 redrawing its ten HD44102s
//            (2,000 data writes a pass, each handed to all ten chips),
//            the uPD1990A's 64 Hz TP on RST 7.5 and the 240 x 64 LCD
//            drawn every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "kc85rom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace z80homes_kc {

inline std::vector<uint8_t> &trsm100_image() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_trsm100)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 4915200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_trsm100_percent(int seconds)
{
	return barez80_program_percent(bare_trsm100, trsm100_image(), seconds);
}

} // namespace z80homes_kc

// The row, its ROM written under base; none when pasmo fails.
inline std::vector<systembench_row> z80homes_kc_rows(const std::string &base)
{
	using namespace z80homes_kc;
	const asm_outcome rom = asm_assemble(ASM_8080, kc85_rom_source(), 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_z80homes: the Model 100 ROM needs pasmo (apt-get install pasmo)\n");
		return {};
	}
	trsm100_image() = rom.program.bytes;
	std::system(("mkdir -p '" + base + "/trsm100'").c_str());
	std::vector<uint8_t> image(rom.program.bytes);
	image.resize(0x8000, 0);
	bench_write_file(base + "/trsm100/m100rom.m12", image);
	return {
		{ "trsm100", base, "trsm100", "-rompath .", "bare 8085 at 2.4576 MHz on the same ROM", bare_trsm100_percent,
		  5000.0 },
	};
}
