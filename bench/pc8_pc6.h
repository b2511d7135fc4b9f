// pc8_pc6.h - the PC-6001's row of bench_pc8: the system on a ROM of ours
// (tests/support/pc6rom.h, pasmo) beside the bare Z80 at its clock running
// the same ROM from plain memory.
//
//   pc6001  goal 30x: the 1.9968 MHz Z80 rewriting its video page without
//           end under the 540 Hz timer, 250 Hz keyboard and VBLANK
//           interrupts, the page drawn by the driver every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "emu/cpu/z80/z80.h"
#include "pc6rom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pc8_pc6 {

inline std::vector<uint8_t> &pc6001_image() { static std::vector<uint8_t> bytes; return bytes; }

// The page at E000 (text mode), rewritten with a moving value for ever.
inline std::string pc6001_bench_body()
{
	return R"(
	ld a,02h
	out (0b0h),a
	ld d,0
again	ld hl,0e000h
	ld bc,02000h
fill	ld a,l
	add a,d
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
	xor a
	ld (0e000h),a
	inc d
	jr again
)";
}

// clang-format off
MCONFIG_START(bare_pc6001)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1996800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_pc6001_percent(int seconds) { return barez80_program_percent(bare_pc6001, pc6001_image(), seconds); }

} // namespace pc8_pc6

// The row, its ROM and font written under base; none when pasmo fails.
inline void pc8_pc6_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace pc8_pc6;
	const asm_outcome rom = asm_assemble(ASM_Z80, pc6001_rom_source(pc6001_bench_body()), 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pc8: the PC-6001 ROM needs pasmo (apt-get install pasmo)\n");
		return;
	}
	pc6001_image() = rom.program.bytes;
	std::system(("mkdir -p '" + base + "/pc6001'").c_str());
	std::vector<uint8_t> image(rom.program.bytes);
	image.resize(0x4000, 0);
	bench_write_file(base + "/pc6001/basicrom.60", image);
	bench_write_file(base + "/pc6001/cgrom60.60", pc6001_test_font());
	bench_write_file(base + "/pc6001/i8049", std::vector<uint8_t>(0x1000, 0));
	rows.push_back({ "pc6001", base, "pc6001", "-rompath .", "bare Z80 at 1.9968 MHz on the same ROM",
	                 bare_pc6001_percent, 3000.0 });
}
