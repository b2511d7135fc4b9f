// z80homes_z80ne.h - the Z80NE's row of bench_z80homes: the z80ne on the
// tests' stand-in monitor (tests/support/z80nerom.h, assembled with pasmo)
// beside the bare Z80 at 1.92 MHz running the same monitor from plain memory.
//
//   z80ne  goal 40x: the 1.92 MHz Z80 counting in RAM, reading the keypad
//          and writing a digit, with the LX.385's 38,400 Hz sampler and the
//          keypad's 1 ms scan running all the time
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "systembench.h"
#include "z80nerom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace z80homes_z80ne {

inline std::vector<uint8_t> &monitor_image() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_z80ne)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1920000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// The monitor at 0000 of the bare Z80's memory: its jump lands at 8003h,
// which the bare loop's RAM does not hold, so it is placed at 8000h as well.
inline double bare_z80ne_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	std::copy(monitor_image().begin(), monitor_image().end(), image.begin());
	std::copy(monitor_image().begin(), monitor_image().end(), image.begin() + 0x8000);
	return barez80_percent(bare_z80ne, image.data(), seconds);
}

} // namespace z80homes_z80ne

// The row added to rows, its ROM file written under base; none when pasmo fails.
inline void z80homes_z80ne_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_z80ne;
	const asm_outcome monitor = asm_assemble(ASM_Z80, z80nerom::monitor_source(z80nerom::MODE_IDLE), 0x8000);
	if (monitor.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_z80homes: the Z80NE monitor needs pasmo (apt-get install pasmo)\n");
		return;
	}
	monitor_image() = monitor.program.bytes;
	monitor_image().resize(0x400, 0xff);
	std::system(("mkdir -p '" + base + "/z80ne'").c_str());
	bench_write_file(base + "/z80ne/ep382.ic5", monitor_image());
	rows.push_back({ "z80ne", base, "z80ne", "-rompath .", "bare Z80 at 1.92 MHz on the same monitor",
	                 bare_z80ne_percent, 4000.0 });
}
