// computers_mbee.h - the Microbee's and Camputers Lynx's rows of
// bench_computers: each system on the tests' stand-in boot ROM
// (tests/support/mbeerom.h, assembled with pasmo) beside the bare Z80 at
// its clock running the same ROM from plain memory.
//
//   mbee     goal 40x: the 2 MHz Z80 in the boot ROM's frame-counting loop
//            on PIO port B, the 6545's 64 x 16 text screen drawn every
//            frame with a keyboard check every 16 characters of each line
//   lynx48k  goal 40x: the 4 MHz Z80 idle after filling the planes, the
//            MC6845's 248 rows drawn from three bit planes every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "mbeerom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace computers_mbee {

inline std::vector<uint8_t> &mbee_image() { static std::vector<uint8_t> bytes; return bytes; }
inline std::vector<uint8_t> &lynx_image() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_mbee)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_lynx)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_mbee_percent(int seconds) { return barez80_program_percent(bare_mbee, mbee_image(), seconds); }
inline double bare_lynx_percent(int seconds) { return barez80_program_percent(bare_lynx, lynx_image(), seconds); }

} // namespace computers_mbee

// The rows, their ROM files written under base; none when pasmo fails.
inline std::vector<systembench_row> computers_mbee_rows(const std::string &base)
{
	using namespace computers_mbee;
	const asm_outcome mbee = asm_assemble(ASM_Z80, mbeerom::boot_source(0x8000, 0x3ff0, false), 0x8000);
	const asm_outcome lynx = asm_assemble(ASM_Z80, mbeerom::lynx_source(), 0);
	if (mbee.status != asm_status::ok || lynx.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_computers: the Microbee and Lynx ROMs need pasmo (apt-get install pasmo)\n");
		return {};
	}
	const std::vector<uint8_t> &boot = mbee.program.bytes;
	// the bare Z80 sees the boot ROM's jump at 0000 and the ROM at 8000
	mbee_image().assign(0x8000, 0);
	std::copy(boot.begin(), boot.begin() + 3, mbee_image().begin());
	mbee_image().insert(mbee_image().end(), boot.begin(), boot.end());
	lynx_image() = lynx.program.bytes;

	std::system(("mkdir -p '" + base + "/mbee' '" + base + "/lynx48k'").c_str());
	std::vector<uint8_t> rom(boot);
	rom.resize(0x1000, 0);
	bench_write_file(base + "/mbee/bas510a.ic25", rom);
	for (const char *name : { "bas510b.ic27", "bas510c.ic28", "bas510d.ic30" })
		bench_write_file(base + "/mbee/" + name, std::vector<uint8_t>(0x1000, 0));
	bench_write_file(base + "/mbee/charrom.ic13", mbeerom::char_rom(0x800));
	std::vector<uint8_t> lynx_rom(lynx.program.bytes);
	lynx_rom.resize(0x2000, 0);
	bench_write_file(base + "/lynx48k/lynx48-1.rom", lynx_rom);
	bench_write_file(base + "/lynx48k/lynx48-2.rom", std::vector<uint8_t>(0x2000, 0));

	return {
		{ "mbee", base, "mbee", "-rompath .", "bare Z80 at 2 MHz on the same ROM", bare_mbee_percent, 4000.0 },
		{ "lynx48k", base, "lynx48k", "-rompath .", "bare Z80 at 4 MHz on the same ROM", bare_lynx_percent, 4000.0 },
	};
}
