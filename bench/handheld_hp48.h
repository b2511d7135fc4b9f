// handheld_hp48.h - the bench_handheld row of the HP48GX: the tests' boot
// ROM (hp48rom.h) ending in its busy loop, which counts in RAM through the
// memory controller's module windows, beside the bare Saturn at the same
// clock running the same nibbles from plain RAM over its whole space.
//
//   hp48gx  goal 20x: the 3.9 MHz Saturn with nibble-wide module lookups,
//           the 1 ms keyboard scan and the 131 x 64 LCD read through the
//           program space each frame.
#pragma once

#include "barez80.h"
#include "emu/cpu/saturn/saturn.h"
#include "hp48rom.h"
#include "systembench.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace handheld_hp48 {

constexpr uint32_t CLOCK = 3937007;

// clang-format off
ADDRESS_MAP_START(bare_saturn_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bare_saturn_config)
	MCONFIG_CPU_ADD("maincpu", saturn_get_info, CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_saturn_map)
MCONFIG_END
// clang-format on

inline double bare_percent(int seconds)
{
	const saturn_program program = hp48_boot(true);
	test_machine machine(bare_saturn_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	for (const saturn_line &line : program.lines())
		for (size_t i = 0; i < line.nibbles.size(); i++)
			memory_write_byte_8le(space, line.at + uint32_t(i), line.nibbles[i]);
	return bench_timed_percent(machine, seconds);
}

} // namespace handheld_hp48

// Writes the ROM under base and adds the row.
inline void handheld_hp48_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	std::system(("mkdir -p '" + base + "/hp48gx'").c_str());
	bench_write_file(base + "/hp48gx/gxrom-r", hp48_boot(true).rom(0x80000));
	rows.push_back({ "hp48gx", base, "hp48gx", "-rompath .", "bare Saturn at 3.9 MHz on the same program",
	                 [](int seconds) { return handheld_hp48::bare_percent(seconds); }, 2000.0 });
}
