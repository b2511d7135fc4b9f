// homecomp_cgs.h - the Colour Genie's and Super-80's rows of bench_homecomp:
// each system on the tests' stand-in ROM (tests/support/cgenierom.h,
// super80rom.h, assembled with pasmo) beside the bare Z80 at its clock
// running the same ROM from plain memory.
//
//   cgenie   goal 50x: the 2.2 MHz Z80 idle after setting up its screen,
//            taking the 40 Hz timer interrupt; 40 x 25 cells drawn every
//            frame and the cassette input sampled 11,025 times a second
//   super80  goal 50x: the 2 MHz Z80 counting in its idle loop, halted
//            every other 10 ms while the screen is on; the 32 x 16 text
//            screen drawn every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "cgenierom.h"
#include "super80rom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace homecomp_cgs {

inline std::vector<uint8_t> &cgenie_image() { static std::vector<uint8_t> bytes; return bytes; }
inline std::vector<uint8_t> &super80_image() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_cgenie)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2216808)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_super80)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_cgenie_percent(int seconds) { return barez80_program_percent(bare_cgenie, cgenie_image(), seconds); }
inline double bare_super80_percent(int seconds)
{
	return barez80_program_percent(bare_super80, super80_image(), seconds);
}

inline std::vector<uint8_t> sized(std::vector<uint8_t> bytes, size_t size)
{
	bytes.resize(size, 0);
	return bytes;
}

} // namespace homecomp_cgs

// The rows added to rows, their ROM files written under base; none when
// pasmo fails.
inline void homecomp_cgs_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace homecomp_cgs;
	const asm_outcome cgenie = asm_assemble(ASM_Z80, cgenierom::source(cgenierom::part::screen), 0);
	const asm_outcome super80 = asm_assemble(ASM_Z80, super80rom::source(false), 0xc000);
	if (cgenie.status != asm_status::ok || super80.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_homecomp: the Colour Genie and Super-80 ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	cgenie_image() = cgenie.program.bytes;
	// the bare Z80 sees the monitor's jump at 0000 and the monitor at C000
	const std::vector<uint8_t> &monitor = super80.program.bytes;
	super80_image().assign(0xc000, 0);
	std::copy(monitor.begin(), monitor.begin() + 3, super80_image().begin());
	super80_image().insert(super80_image().end(), monitor.begin(), monitor.end());

	std::system(("mkdir -p '" + base + "/cgenie' '" + base + "/super80'").c_str());
	bench_write_file(base + "/cgenie/cgenie.rom", sized(cgenie.program.bytes, 0x4000));
	bench_write_file(base + "/cgenie/cgdos.rom", std::vector<uint8_t>(0x2000, 0));
	bench_write_file(base + "/cgenie/cgenie1.fnt", cgenierom::font_rom());
	bench_write_file(base + "/super80/super80.u26", sized(monitor, 0x1000));
	bench_write_file(base + "/super80/super80.u33", std::vector<uint8_t>(0x1000, 0));
	bench_write_file(base + "/super80/super80.u42", std::vector<uint8_t>(0x1000, 0));
	bench_write_file(base + "/super80/super80.u27", super80rom::char_rom(0x400));

	rows.push_back({ "cgenie", base, "cgenie", "-rompath .", "bare Z80 at 2.2 MHz on the same ROM", bare_cgenie_percent,
	                 5000.0 });
	rows.push_back({ "super80", base, "super80", "-rompath .", "bare Z80 at 2 MHz on the same ROM",
	                 bare_super80_percent, 5000.0 });
}
