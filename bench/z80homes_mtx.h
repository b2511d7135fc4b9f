// z80homes_mtx.h - the Memotech MTX and Mattel Aquarius rows of
// bench_z80homes: our ROMs (mtxrom.h, aquariusrom.h) end in a loop that
// scans the keyboard while the frame interrupt keeps coming, beside the bare
// Z80 at the system's clock on the same ROM.
//
//   mtx512    goal 40x: the 4 MHz Z80, the TMS9928A's Graphics I picture
//             each frame, the CTC's frame interrupt and the 44,100 Hz tape
//             sampler.
//   aquarius  goal 40x: the 3.58 MHz Z80, the 40 x 25 tile map and the
//             frame interrupt.
#pragma once

#include "aquariusrom.h"
#include "assembler.h"
#include "barez80.h"
#include "mtxrom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace z80homes_mtx {

// clang-format off
MCONFIG_START(bare_z80_4m)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline void write_set(const std::string &dir, const std::vector<std::pair<std::string, size_t>> &files,
                      const std::string &first, const std::vector<uint8_t> &rom)
{
	std::system(("mkdir -p '" + dir + "'").c_str());
	for (const auto &file : files)
		bench_write_file(dir + "/" + file.first, file.first == first ? rom : std::vector<uint8_t>(file.second, 0));
}

} // namespace z80homes_mtx

// Writes the ROM sets under base and adds the rows; none for a ROM that
// does not assemble.
inline void z80homes_mtx_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_mtx;
	static std::vector<uint8_t> mtx, aquarius;
	const asm_outcome os = asm_assemble(ASM_Z80, mtxrom::os_source(true), 0);
	if (os.status == asm_status::ok)
	{
		mtx = os.program.bytes;
		mtx.resize(0x2000, 0xff);
		write_set(base + "/mtx512",
		          { { "osrom", 0x2000 }, { "basicrom", 0x2000 }, { "assemrom", 0x2000 }, { "newword0", 0x2000 },
		            { "newword1", 0x2000 }, { "newword2", 0x2000 }, { "newword3", 0x2000 }, { "sdx", 0x2000 },
		            { "sm2 fdcx1 v03", 0x2000 }, { "80z.bin", 0x1000 } },
		          "osrom", mtx);
		rows.push_back({ "mtx512", base, "mtx512", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
		                 [](int seconds) { return barez80_program_percent(bare_z80_4m, mtx, seconds); }, 4000.0 });
	}
	const asm_outcome system = asm_assemble(ASM_Z80, aquariusrom::system_source(), 0);
	if (system.status == asm_status::ok)
	{
		aquarius = system.program.bytes;
		aquarius.resize(0x2000, 0xff);
		write_set(base + "/aquarius", { { "aq2.u2", 0x2000 } }, "aq2.u2", aquarius);
		bench_write_file(base + "/aquarius/aq2.u5", aquariusrom::char_rom());
		rows.push_back({ "aquarius", base, "aquarius", "-rompath .", "bare Z80 at 3.58 MHz on the same ROM",
		                 [](int seconds) { return barez80_program_percent(barez80_3579545_config, aquarius, seconds); },
		                 4000.0 });
	}
}
