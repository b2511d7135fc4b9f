// pc8_pc8001.h - the PC-8001's row of bench_pc8: the pc8001 on the tests'
// stand-in ROM (tests/support/pc8001rom.h, assembled with pasmo) beside the
// bare Z80 at its clock running the same ROM from plain memory.
//
//   pc8001  goal 20x: the 4 MHz Z80 counting in its idle loop, held by the
//           8257 each frame while it feeds 2,000 bytes to the uPD3301,
//           which draws 20 rows of 80 characters, 800 display calls a row
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "pc8001rom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace pc8_pc8001 {

inline std::vector<uint8_t> &pc8001_image()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

// clang-format off
MCONFIG_START(bare_pc8001)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_pc8001_percent(int seconds)
{
	return barez80_program_percent(bare_pc8001, pc8001_image(), seconds);
}

} // namespace pc8_pc8001

// The row added to rows, its ROM files written under base; none when pasmo
// fails.
inline void pc8_pc8001_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace pc8_pc8001;
	const asm_outcome rom = asm_assemble(ASM_Z80, pc8001rom::source(), 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pc8: the PC-8001 ROM needs pasmo (apt-get install pasmo)\n");
		return;
	}
	pc8001_image() = rom.program.bytes;
	std::vector<uint8_t> n80 = rom.program.bytes;
	n80.resize(0x6000, 0);
	std::system(("mkdir -p '" + base + "/pc8001'").c_str());
	bench_write_file(base + "/pc8001/n80v101.rom", n80);
	bench_write_file(base + "/pc8001/font.rom", pc8001rom::font());
	rows.push_back({ "pc8001", base, "pc8001", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
	                 bare_pc8001_percent, 2000.0 });
}
