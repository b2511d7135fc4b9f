// abc_abc800.h - the ABC 800 family's row of bench_abc: the ABC 800 M
// boots the tests' stand-in program (abc800rom.h), whose last loop works
// through memory and polls the DART, with the fast floppy card running the
// tests' card program (abcrom.h, no disk: it polls its controller), beside
// the bare Z80 at the same clock on the same program.
//
//   abc800m   goal 15x: the 3 MHz Z80 with its CTC (three channels on the
//             1.5 MHz trigger clock, counted from time), SIO and DART, the
//             keyboard scan every 2.5 ms, and the 6845's 80-column rows
//             over the HR picture each frame, beside the card's 4 MHz Z80.
#pragma once

#include "abc800rom.h"
#include "abcrom.h"
#include "assembler.h"
#include "barez80.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace abc_abc800 {

// clang-format off
MCONFIG_START(bare_z80_3mhz)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &image() { static std::vector<uint8_t> bytes; return bytes; }

} // namespace abc_abc800

// Writes the ROM set under base and adds the row; nothing when pasmo fails.
inline void abc_abc800_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace abc_abc800;
	const asm_outcome outcome = asm_assemble(ASM_Z80, abc800rom::abc800_bench_source(), 0);
	const asm_outcome card = asm_assemble(ASM_Z80, abcrom::fast_card_source(), 0);
	if (outcome.status != asm_status::ok || card.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_abc: pasmo: %s%s\n", outcome.message.c_str(), card.message.c_str());
		return;
	}
	image() = outcome.program.bytes;
	std::system(("mkdir -p '" + base + "/abc800m'").c_str());
	for (const auto &file : abc800rom::split(image(), abc800rom::abc800_files()))
		bench_write_file(base + "/abc800m/" + file.first, file.second);
	bench_write_file(base + "/abc800m/vu m-se.7c", abc800rom::chargen(0x800));
	bench_write_file(base + "/abc800m/fgctl.bin", abc800rom::prom());
	for (const char *name : { "fast108.bin", "fast207.bin", "6490318-07.bin" })
		bench_write_file(base + "/abc800m/" + name, card.program.bytes);
	rows.push_back({ "abc800m", base, "abc800m", "-rompath .", "bare Z80 at 3 MHz on the same program",
	                 [](int seconds) { return barez80_program_percent(bare_z80_3mhz, image(), seconds, 0x4000); },
	                 1500.0 });
}
