// hobby_dgb.h - the rows of bench_hobby for the Pecom 64 and the Dragon
// Beta: each boots the tests' ROM of ours (tests/support/dgbrom.h), whose
// last loop runs on, beside its bare CPU at the same clock on a loop of
// the same shape.
//
//   pecom64  goal 30x: the 1.875 MHz CDP1802 in its keyboard loop, the
//            CDP1869 drawing 40 columns and asking a DMA-out cycle on every
//            second PRD change, and its tone.
//   dgnbeta  goal 10x: two 2 MHz 6809Es (the DMA CPU halted) and the 6845
//            clocked one character at a time through a 64 x 312 frame of
//            text cells drawn at 2 x 2.
#pragma once

#include "barez80.h"
#include "dgbrom.h"
#include "systembench.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/mconfig.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace hobby_dgb {

// clang-format off
ADDRESS_MAP_START(bare_ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bare_cdp1802_config)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1875333)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_ram_map)
MCONFIG_END

MCONFIG_START(bare_6809e_config)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_ram_map)
MCONFIG_END
// clang-format on

// The CPU alone on the 64 KB image.
inline double bare_percent(const machine_config_token *config, std::vector<uint8_t> &image, int seconds)
{
	test_machine machine(config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0, 0, 1, 1, image.data());
	return bench_timed_percent(machine, seconds);
}

// The Pecom ROM's keyboard loop with a store in place of INP 3.
inline double bare_cdp1802_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000, 0);
	const uint8_t loop[] = {
		0xf8, 0x7c,   // LDI  #7c
		0xb9,         // PHI  R9
		0xf8, 0xd4,   // LDI  #d4      (0003)
		0xa9,         // PLO  R9
		0xe9,         // SEX  R9
		0x59,         // STR  R9
		0x30, 0x03,   // BR   0003
	};
	std::copy(loop, loop + sizeof(loop), image.begin());
	return bare_percent(bare_cdp1802_config, image, seconds);
}

// The Dragon Beta ROM's idle loop: INC of a counter and BRA.
inline double bare_6809_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000, 0);
	const uint8_t loop[] = {
		0x7c, 0x60, 0x08,   // INC  $6008     (1000)
		0x20, 0xfb,         // BRA  1000
	};
	std::copy(loop, loop + sizeof(loop), image.begin() + 0x1000);
	image[0xfffe] = 0x10;
	image[0xffff] = 0x00;
	return bare_percent(bare_6809e_config, image, seconds);
}

} // namespace hobby_dgb

// Writes the ROM sets under base and gives the two rows.
inline std::vector<systembench_row> hobby_dgb_rows(const std::string &base)
{
	using namespace hobby_dgb;
	std::system(("mkdir -p '" + base + "/pecom64' '" + base + "/dgnbeta'").c_str());
	bench_write_file(base + "/pecom64/pecom64-1.bin", dgbrom::pecom_rom());
	const struct { const char *name; size_t length; } pecom_others[] = {
		{ "pecom64-2.bin", 0x4000 }, { "170887-rom1.bin", 0x4000 }, { "170887-rom2.bin", 0x4000 },
	};
	for (const auto &rom : pecom_others)
		bench_write_file(base + "/pecom64/" + rom.name, std::vector<uint8_t>(rom.length, 0));
	for (const auto &rom : dgbrom::beta_roms())
		bench_write_file(base + "/dgnbeta/" + rom.first, rom.second);
	const struct { const char *name; size_t length; } beta_others[] = {
		{ "beta_tst.rom", 0x2000 }, { "beta_cfi.rom", 0x2000 }, { "beta_dfi.rom", 0x2000 },
	};
	for (const auto &rom : beta_others)
		bench_write_file(base + "/dgnbeta/" + rom.name, std::vector<uint8_t>(rom.length, 0));
	return {
		{ "pecom64", base, "pecom64", "-rompath .", "bare CDP1802 at 1.875 MHz on the ROM's loop", bare_cdp1802_percent,
		  3000.0 },
		{ "dgnbeta", base, "dgnbeta", "-rompath .", "bare 6809E at 2 MHz on the ROM's idle loop", bare_6809_percent,
		  1000.0 },
	};
}
