// abc_abc80.h - the ABC 80's row of bench_abc: the tests' host ROM
// (abcrom.h) fills the screen and then polls the keyboard PIO in its last
// loop, while the slow card's Z80 runs our card ROM's counting loop, beside
// the bare Z80 at the same clock on the same host ROM.
//
//   abc80   goal 30x: the 3 MHz host Z80 beside the card's 2 MHz one, a PIO
//           strobe every scan line, the keyboard scan every 2.5 ms, the
//           40 x 24 screen drawn each frame and the SN76477.
#pragma once

#include "abcrom.h"
#include "assembler.h"
#include "barez80.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace abc_abc80 {

// clang-format off
MCONFIG_START(bare_z80_abc80)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2995200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &host_image()
{
	static std::vector<uint8_t> image;
	return image;
}

} // namespace abc_abc80

// Writes the ROM set under base/abc80 and adds the row; nothing when pasmo
// fails.
inline void abc_abc80_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace abc_abc80;
	const asm_outcome host = asm_assemble(ASM_Z80, abcrom::host_source(false), 0);
	const asm_outcome card = asm_assemble(ASM_Z80, abcrom::card_source(1, 2, 5, 0xc1), 0);
	if (host.status != asm_status::ok || card.status != asm_status::ok)
		return;
	host_image() = host.program.bytes;
	const std::string set = base + "/abc80/";
	std::system(("mkdir -p '" + set + "'").c_str());
	bench_write_file(set + "za3508.a2", host.program.bytes);
	bench_write_file(set + "mpi02.bin", card.program.bytes);
	bench_write_file(set + "sn74s263.h2", abcrom::chargen());
	// the other files the set checks for, empty
	for (const char *name : { "za3509.a3", "za3506.a4", "za3507.a5" })
		bench_write_file(set + name, std::vector<uint8_t>(0x1000));
	for (const char *name : { "micr1015.bin", "micr1115.bin", "basf6118.bin" })
		bench_write_file(set + name, std::vector<uint8_t>(0x800));
	rows.push_back({ "abc80", base, "abc80", "-rompath .", "bare Z80 at 2.9952 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(bare_z80_abc80, host_image(), seconds, 0x4000); },
	                 3000.0 });
}
