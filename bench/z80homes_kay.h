// z80homes_kay.h - the Kaypro's row of bench_z80homes: the Kaypro 2x on the
// tests' stand-in ROM (tests/support/kayprorom.h, assembled with pasmo)
// beside the bare Z80 at its clock running the same ROM from plain memory.
//
//   kaypro2x  goal 50x: the 4 MHz Z80 polling the keyboard unit in its idle
//             loop after filling the video RAM through port 1F; the 6845's
//             80 x 25 screen of 16-line characters drawn every frame and
//             the keyboard matrix scanned at each VBLANK
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "kayprorom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace z80homes_kay {

inline std::vector<uint8_t> &kaypro2x_image()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

// clang-format off
MCONFIG_START(bare_kaypro2x)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_kaypro2x_percent(int seconds)
{
	return barez80_program_percent(bare_kaypro2x, kaypro2x_image(), seconds);
}

} // namespace z80homes_kay

// The row added to rows, its ROM files written under base; none when pasmo
// fails.
inline void z80homes_kay_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_kay;
	const asm_outcome rom = asm_assemble(ASM_Z80, kayprorom::boot_source(2, false), 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_z80homes: the Kaypro ROM needs pasmo (apt-get install pasmo)\n");
		return;
	}
	kaypro2x_image() = rom.program.bytes;
	std::vector<uint8_t> boot = rom.program.bytes;
	boot.resize(0x2000, 0);
	std::system(("mkdir -p '" + base + "/kaypro2x'").c_str());
	bench_write_file(base + "/kaypro2x/81-292.u34", boot);
	bench_write_file(base + "/kaypro2x/81-817.u9", kayprorom::char_rom(0x1000));
	rows.push_back({ "kaypro2x", base, "kaypro2x", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
	                 bare_kaypro2x_percent, 5000.0 });
}
