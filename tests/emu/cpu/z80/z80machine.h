// z80machine.h - the Z80 for the core's tests: the fixture's machine of
// 64 KB of RAM and a recording I/O space, and machines with a daisy chain of
// three test devices (zilogtest.h) or two CPUs. Programs are assembled with
// pasmo at test time or written as bytes.
#pragma once

#include "emu/cpu/z80/z80.h"
#include "zilogtest.h"

namespace z80test {

using namespace zilogtest;

ADDRESS_MAP_START(z80test_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

inline const z80_daisy_config daisy_missing[] = { "dev_a", "nosuch", nullptr };
inline const z80_daisy_config daisy_empty[] = { nullptr };

#define Z80TEST_CPU(name, clock) \
	MCONFIG_CPU_ADD(name, z80_get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80test_program_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cputest_io_map)

inline MCONFIG_START(daisy_config)
	MCONFIG_DEVICE_ADD("dev_a", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_b", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_c", daisy_get_info, 0)
	Z80TEST_CPU("maincpu", 4000000)
	MCONFIG_DEVICE_CONFIG(daisy_chain)
MCONFIG_END

inline MCONFIG_START(missing_config)
	MCONFIG_DEVICE_ADD("dev_a", daisy_get_info, 0)
	Z80TEST_CPU("maincpu", 4000000)
	MCONFIG_DEVICE_CONFIG(daisy_missing)
MCONFIG_END

inline MCONFIG_START(empty_chain_config)
	Z80TEST_CPU("maincpu", 4000000)
	MCONFIG_DEVICE_CONFIG(daisy_empty)
MCONFIG_END

inline MCONFIG_START(two_cpu_config)
	Z80TEST_CPU("maincpu", 4000000)
	Z80TEST_CPU("subcpu", 2000000)
MCONFIG_END

inline constexpr game_driver daisy_driver = make_test_driver("daisy", daisy_config);
inline constexpr game_driver missing_driver = make_test_driver("missing", missing_config);
inline constexpr game_driver empty_chain_driver = make_test_driver("emptychain", empty_chain_config);
inline constexpr game_driver two_cpu_driver = make_test_driver("twocpu", two_cpu_config);

// Cases start with AF = 0, SP = F000h and PC at 8000h.
inline const cpu_test_core z80_core = { z80_get_info, 4000000, 16, 8, 16, nullptr, 0x8000,
	                                    { { "AF", 0 }, { "SP", 0xf000 } }, ASM_Z80, nullptr,
	                                    zilog_registers<z80_state, &z80_state::ea, &z80_state::r>() };

class z80_fixture : public zilog_fixture<z80_state>
{
protected:
	z80_fixture() : zilog_fixture(z80_core) {}
};

} // namespace z80test
