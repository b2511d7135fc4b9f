// z80homes_gjh.h - the Galaksija's and Jupiter Ace's rows of bench_z80homes:
// each system on the tests' stand-in ROM (tests/support/z80homesrom.h,
// assembled with pasmo) beside the bare Z80 at its clock running the same
// ROM from plain memory.
//
//   galaxy   goal 15x: the 3.072 MHz Z80 counting in RAM and taking the
//            frame interrupt, the pixel timer fetching through I and R
//            768,000 times a second
//   jupiter  goal 50x: the 3.25 MHz Z80 reading the keyboard port and
//            writing the expansion RAM, the 32 x 24 character screen drawn
//            every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "systembench.h"
#include "z80homesrom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace z80homes_gjh {

inline std::vector<uint8_t> &galaxy_image() { static std::vector<uint8_t> bytes; return bytes; }
inline std::vector<uint8_t> &jupiter_image() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_galaxy)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3072000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_jupiter)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3250000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_galaxy_percent(int seconds) { return barez80_program_percent(bare_galaxy, galaxy_image(), seconds); }
inline double bare_jupiter_percent(int seconds)
{
	return barez80_program_percent(bare_jupiter, jupiter_image(), seconds);
}

inline std::vector<uint8_t> slice(const std::vector<uint8_t> &bytes, size_t start, size_t size)
{
	std::vector<uint8_t> out(size, 0xff);
	for (size_t i = 0; i < size && start + i < bytes.size(); i++)
		out[i] = bytes[start + i];
	return out;
}

} // namespace z80homes_gjh

// The rows added to rows, their ROM files written under base; none when
// pasmo fails.
inline void z80homes_gjh_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_gjh;
	const asm_outcome galaxy = asm_assemble(ASM_Z80, z80homesrom::galaxy_source(true), 0);
	const asm_outcome jupiter = asm_assemble(ASM_Z80, z80homesrom::jupiter_source(false), 0);
	if (galaxy.status != asm_status::ok || jupiter.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_z80homes: the Galaksija and Jupiter Ace ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	galaxy_image() = galaxy.program.bytes;
	jupiter_image() = jupiter.program.bytes;
	std::system(("mkdir -p '" + base + "/galaxy' '" + base + "/jupiter'").c_str());
	bench_write_file(base + "/galaxy/galrom1.bin", slice(galaxy_image(), 0, 0x1000));
	bench_write_file(base + "/galaxy/galrom2.bin", std::vector<uint8_t>(0x1000, 0xff));
	bench_write_file(base + "/galaxy/galchr.bin", std::vector<uint8_t>(0x800, 0x00));
	bench_write_file(base + "/jupiter/jupiter.lo", slice(jupiter_image(), 0, 0x1000));
	bench_write_file(base + "/jupiter/jupiter.hi", slice(jupiter_image(), 0x1000, 0x1000));
	rows.push_back({ "galaxy", base, "galaxy", "-rompath .", "bare Z80 at 3.072 MHz on the same ROM",
	                 bare_galaxy_percent, 1500.0 });
	rows.push_back({ "jupiter", base, "jupiter", "-rompath .", "bare Z80 at 3.25 MHz on the same ROM",
	                 bare_jupiter_percent, 5000.0 });
}
