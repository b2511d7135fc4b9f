// z80machine.h - a machine with one Z80 for the core's tests: 64 KB of RAM,
// an I/O space whose handlers record every access, and optionally a daisy
// chain of three test devices (zilogtest.h). Programs are assembled with
// pasmo at test time or written as bytes.
#pragma once

#include "emu/cpu/z80/z80.h"
#include "zilogtest.h"

#include <map>
#include <string>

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
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, recording_io_map)

inline MCONFIG_START(plain_config)
	Z80TEST_CPU("maincpu", 4000000)
MCONFIG_END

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

inline constexpr game_driver plain_driver = make_test_driver("plain", plain_config);
inline constexpr game_driver daisy_driver = make_test_driver("daisy", daisy_config);
inline constexpr game_driver missing_driver = make_test_driver("missing", missing_config);
inline constexpr game_driver empty_chain_driver = make_test_driver("emptychain", empty_chain_config);
inline constexpr game_driver two_cpu_driver = make_test_driver("twocpu", two_cpu_config);

struct z80_core
{
	using state = z80_state;
	static constexpr int pc = Z80_PC, sp = Z80_SP, af = Z80_AF, bc = Z80_BC, hl = Z80_HL, ix = Z80_IX, iy = Z80_IY,
	                     halt = Z80_HALT;
	static constexpr uint32_t address_mask = 0xffff;
	static const game_driver *driver() { return &plain_driver; }
	static uint32_t &ea(state *z) { return z->ea; }
	static uint8_t &r(state *z) { return z->r; }
	static std::string reg_name(int index)
	{
		static const std::map<int, const char *> names = {
			{ Z80_PC, "PC" }, { Z80_SP, "SP" }, { Z80_A, "A" }, { Z80_B, "B" }, { Z80_C, "C" }, { Z80_D, "D" },
			{ Z80_E, "E" }, { Z80_H, "H" }, { Z80_L, "L" }, { Z80_AF, "AF" }, { Z80_BC, "BC" }, { Z80_DE, "DE" },
			{ Z80_HL, "HL" }, { Z80_IX, "IX" }, { Z80_IY, "IY" }, { Z80_AF2, "AF2" }, { Z80_BC2, "BC2" },
			{ Z80_DE2, "DE2" }, { Z80_HL2, "HL2" }, { Z80_R, "R" }, { Z80_I, "I" }, { Z80_IM, "IM" },
			{ Z80_IFF1, "IFF1" }, { Z80_IFF2, "IFF2" }, { Z80_HALT, "HALT" }, { Z80_WZ, "WZ" }, { T_F, "F" },
			{ T_EA, "ea" }, { T_RRAW, "r" },
		};
		auto it = names.find(index);
		return it != names.end() ? it->second : std::to_string(index);
	}
};

using z80_fixture = cpu_fixture<z80_core>;

} // namespace z80test
