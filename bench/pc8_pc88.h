// pc8_pc88.h - the PC-8801's row of bench_pc8: the pc8801mk2sr on the tests'
// stand-in ROMs (tests/support/pc88rom.h, assembled with pasmo) beside the
// bare Z80 at its clock running the same main ROM from plain memory.
//
//   pc8801mk2sr  goal 15x: the 4 MHz main Z80 polling the PPI with the
//                600 Hz timer and VRTC interrupts on, the 4 MHz sub Z80 on
//                its disk ROM, each frame redrawn
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "pc88rom.h"
#include "systembench.h"

#include <string>
#include <utility>
#include <vector>

namespace pc8_pc88 {

inline std::vector<uint8_t> &pc88_image()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

// clang-format off
MCONFIG_START(bare_pc88)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_pc88_percent(int seconds) { return barez80_program_percent(bare_pc88, pc88_image(), seconds); }

} // namespace pc8_pc88

// The row added to rows, its ROM files written under base; none when pasmo
// fails.
inline void pc8_pc88_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace pc8_pc88;
	const asm_outcome main = asm_assemble(ASM_Z80, pc88rom::main_source(), 0);
	const asm_outcome disk = asm_assemble(ASM_Z80, pc88rom::disk_source(), 0);
	if (main.status != asm_status::ok || disk.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pc8: the PC-8801 ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	pc88_image() = main.program.bytes;
	const std::string dir = base + "/pc8801mk2sr";
	std::system(("mkdir -p '" + dir + "'").c_str());
	auto sized = [](std::vector<uint8_t> bytes, size_t length) {
		bytes.resize(length, 0);
		return bytes;
	};
	const std::pair<const char *, size_t> blank[] = {
		{ "mk2sr_n80.rom", 0x8000 }, { "mk2sr_n88_0.rom", 0x2000 }, { "n88_1.rom", 0x2000 },
		{ "n88_2.rom", 0x2000 },     { "n88_3.rom", 0x2000 },       { "kanji1.rom", 0x20000 },
		{ "kanji2.rom", 0x20000 },
	};
	for (const auto &file : blank)
		bench_write_file(dir + "/" + file.first, std::vector<uint8_t>(file.second, 0));
	bench_write_file(dir + "/mk2sr_n88.rom", sized(main.program.bytes, 0x8000));
	bench_write_file(dir + "/disk.rom", sized(disk.program.bytes, 0x800));
	rows.push_back({ "pc8801mk2sr", base, "pc8801mk2sr", "-rompath .", "bare Z80 at 4 MHz on the same main ROM",
	                 bare_pc88_percent, 1500.0 });
}
