// barecdp1802.h - the bare CDP1802 of the benches: the CPU alone at a clock
// on 64 KB of plain memory running a loop of a system's idle kind.
#pragma once

#include "barez80.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/mconfig.h"

#include <algorithm>

namespace barecdp1802 {

inline uint8_t image[0x10000];

// clang-format off
ADDRESS_MAP_START(map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

} // namespace barecdp1802

// The configuration is the CPU "maincpu" on barecdp1802::map; the loop an
// INC and a store beside a branch back, the branch given after them (at 0006).
// A clock other than 0 replaces the configuration's.
inline double barecdp1802_percent(const machine_config_token *config, const uint8_t (&branch)[4], int seconds,
                                  uint32_t clock = 0)
{
	test_machine machine(config);
	machine.start();
	if (clock != 0)
		device_change_clock(machine.device("maincpu"), clock);
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	const uint8_t head[] = {
		0xf8, 0x40,   // LDI  #40
		0xb2,         // PHI  R2
		0xe2,         // SEX  R2
		0x12,         // INC  R2       (0004)
		0x52,         // STR  R2
	};
	std::copy(head, head + sizeof(head), barecdp1802::image);
	std::copy(branch, branch + 4, barecdp1802::image + sizeof(head));
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, barecdp1802::image);
	return bench_timed_percent(machine, seconds);
}
