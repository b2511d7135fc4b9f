// hobby_gdr2.h - the AC1's, LLC-2's and CompJU+TEr's rows of bench_hobby:
// each system on the tests' stand-in ROM (tests/support/gdr2rom.h) beside
// its bare CPU at its clock running the same ROM from plain memory.
//
//   ac1   goal 50x: the 2 MHz Z80 reading the keyboard encoder through the
//         PIO, the 64 x 16 text screen drawn every frame
//   llc2  goal 50x: the 3 MHz Z80 reading the encoder ROM through the PIO
//         from RAM after the banking, the 64 x 32 text screen drawn
//   jtc   goal 30x: the 8 MHz UB8830D reading keyboard rows and port 3 and
//         writing RAM, the 64 x 64 bitmap drawn (bare: the Z8 core on a
//         test machine of RAM)
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "gdr2rom.h"
#include "systembench.h"

#include "emu/cpu/z8/z8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace hobby_gdr2 {

inline std::vector<uint8_t> &ac1_image() { static std::vector<uint8_t> bytes; return bytes; }
inline std::vector<uint8_t> &llc2_image() { static std::vector<uint8_t> bytes; return bytes; }
inline std::vector<uint8_t> &jtc_image() { static std::vector<uint8_t> bytes; return bytes; }

inline uint8_t bare_z8_port_r(address_space *, offs_t) { return 0xff; }
inline void bare_z8_port_w(address_space *, offs_t, uint8_t) {}

// clang-format off
MCONFIG_START(bare_ac1)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_llc2)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

ADDRESS_MAP_START(bare_z8_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(bare_z8_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x03) AM_READWRITE(bare_z8_port_r, bare_z8_port_w)
ADDRESS_MAP_END

MCONFIG_START(bare_jtc)
	MCONFIG_CPU_ADD("maincpu", ub8830d_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_z8_program)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_z8_io)
MCONFIG_END
// clang-format on

// The AC1's ROM ends at 0FFF: RAM from 1000 on, as its program writes there.
inline double bare_ac1_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	std::copy(ac1_image().begin(), ac1_image().begin() + std::min<size_t>(ac1_image().size(), 0x1000), image.begin());
	test_machine machine(bare_ac1);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x0fff, 0xffff, 0, 1, 0, image.data());
	memory_install_ram(space, 0x1000, 0xffff, 0xffff, 0, 1, 1, image.data() + 0x1000);
	return bench_timed_percent(machine, seconds);
}
inline double bare_llc2_percent(int seconds) { return barez80_program_percent(bare_llc2, llc2_image(), seconds); }

// The UB8830D with the ROM in its internal ROM and RAM above it.
inline double bare_jtc_percent(int seconds)
{
	test_machine machine(bare_jtc);
	machine.start();
	address_space *program = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < jtc_image().size(); i++)
	{
		uint8_t *p = static_cast<uint8_t *>(memory_get_read_ptr(program, offs_t(i)));
		if (p == nullptr)
			return -1;
		*p = jtc_image()[i];
	}
	return bench_timed_percent(machine, seconds);
}

inline std::vector<uint8_t> fill_to(std::vector<uint8_t> bytes, size_t size)
{
	bytes.resize(size, 0xff);
	return bytes;
}

} // namespace hobby_gdr2

// The rows added to rows, their ROM files written under base; none when
// pasmo fails.
inline void hobby_gdr2_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace hobby_gdr2;
	const asm_outcome ac1 = asm_assemble(ASM_Z80, gdr2rom::ac1_source(), 0);
	const asm_outcome llc2 = asm_assemble(ASM_Z80, gdr2rom::llc2_source(), 0);
	if (ac1.status != asm_status::ok || llc2.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_hobby: the AC1 and LLC-2 ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	ac1_image() = ac1.program.bytes;
	llc2_image() = llc2.program.bytes;
	jtc_image() = hand_image(gdr2rom::jtc_program(0xfe00, 0x200).lines(), 0x800, 0, 0xff);
	std::system(("mkdir -p '" + base + "/ac1' '" + base + "/llc2' '" + base + "/jtc'").c_str());
	bench_write_file(base + "/ac1/mon_v31_16.bin", fill_to(ac1_image(), 0x800));
	bench_write_file(base + "/ac1/minibasic.bin", std::vector<uint8_t>(0x800, 0xff));
	bench_write_file(base + "/ac1/u402.bin", gdr2rom::font(0x200, false));
	bench_write_file(base + "/llc2/scchmon_91.bin", fill_to(llc2_image(), 0x1000));
	bench_write_file(base + "/llc2/gsbasic.bin", std::vector<uint8_t>(0x2000, 0xff));
	bench_write_file(base + "/llc2/llc2font.bin", gdr2rom::font(0x800, false));
	bench_write_file(base + "/llc2/k7659n.bin", std::vector<uint8_t>(0x800, 0x00));
	bench_write_file(base + "/jtc/u883rom.bin", jtc_image());
	rows.push_back({ "ac1", base, "ac1", "-rompath .", "bare Z80 at 2 MHz on the same ROM", bare_ac1_percent, 5000.0 });
	rows.push_back({ "llc2", base, "llc2", "-rompath .", "bare Z80 at 3 MHz on the same ROM", bare_llc2_percent, 5000.0 });
	rows.push_back({ "jtc", base, "jtc", "-rompath .", "bare UB8830D at 8 MHz on the same ROM", bare_jtc_percent,
	                 3000.0 });
}
