// svi_ondra.h - the Ondra row of bench_svi: ondrat boots the tests'
// stand-in monitor (ondrarom.h: it fills the bitmap, turns the picture on
// and polls RAM in a loop, taking the VBLANK interrupt every frame), beside
// the bare Z80 at 2 MHz on the same 16 KB of ROM at 0000.
//
//   ondrat  goal 50x: a 2 MHz Z80 with a plain 320 x 256 bitmap redrawn
//           from RAM every frame.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "ondrarom.h"
#include "systembench.h"

#include <algorithm>
#include <string>
#include <vector>

namespace svi_ondra {

// clang-format off
MCONFIG_START(bare_z80_2mhz)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// ROM A four times, then ROM B four times, as the Ondra maps them after reset.
inline std::vector<uint8_t> &rom_image()
{
	static std::vector<uint8_t> bytes(0x4000, 0xff);
	return bytes;
}

} // namespace svi_ondra

// Writes the ROM set under base and adds the row; none when pasmo fails.
inline void svi_ondra_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace svi_ondra;
	const asm_outcome a = asm_assemble(ASM_Z80, ondrarom::monitor_source, 0);
	if (a.status != asm_status::ok)
		return;
	std::vector<uint8_t> rom_a = a.program.bytes;
	rom_a.resize(0x800, 0xff);
	const std::vector<uint8_t> rom_b = ondrarom::rom_b();
	for (int copy = 0; copy < 4; copy++)
	{
		std::copy(rom_a.begin(), rom_a.end(), rom_image().begin() + 0x800 * copy);
		std::copy(rom_b.begin(), rom_b.end(), rom_image().begin() + 0x2000 + 0x800 * copy);
	}
	std::system(("mkdir -p '" + base + "/ondrat'").c_str());
	bench_write_file(base + "/ondrat/tesla_a.rom", rom_a);
	bench_write_file(base + "/ondrat/tesla_b.rom", rom_b);
	rows.push_back({ "ondrat", base, "ondrat", "-rompath .", "bare Z80 at 2 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(bare_z80_2mhz, rom_image(), seconds, 0x4000); },
	                 5000.0 });
}
