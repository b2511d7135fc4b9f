// epson_pxq.h - the PX-8 and QX-10 rows of bench_epson: each boots the
// tests' stand-in ROM (tests/support/pxqrom.h, assembled with pasmo) into
// its idle loop, beside the bare Z80 at its clock running the same ROM
// from plain memory.
//
//   px8   goal 20x: the 2.4576 MHz Z80 with the suspended slave beside it,
//         the SED1330's two 32-line panels of 60 bytes drawn every frame
//         at 72 Hz
//   qx10  goal 20x: the 3.9936 MHz Z80 beside two 8253s counting at
//         1.9968 MHz, the 8237s, the 8259s and the uPD765, and the 82720's
//         screen (no disk: the boot PROM idles after its memory checks)
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "pxqrom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace epson_pxq {

inline std::vector<uint8_t> &image_of(int which)
{
	static std::vector<uint8_t> images[2];
	return images[which];
}

// clang-format off
MCONFIG_START(bare_px8)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_qx10)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3993600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

} // namespace epson_pxq

// The two rows added to rows, their ROM files written under base; none
// when pasmo fails.
inline void epson_pxq_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace epson_pxq;
	const asm_outcome px8 = asm_assemble(ASM_Z80, pxqrom::px8_ipl_source(2), 0);
	const asm_outcome qx10 = asm_assemble(ASM_Z80, pxqrom::qx10_boot_source(false), 0);
	if (px8.status != asm_status::ok || qx10.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_epson: the PX-8 and QX-10 ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	image_of(0) = px8.program.bytes;
	image_of(1) = qx10.program.bytes;
	std::system(("mkdir -p '" + base + "/px8' '" + base + "/qx10'").c_str());
	std::vector<uint8_t> ipl = px8.program.bytes;
	ipl.resize(0x8000, 0);
	bench_write_file(base + "/px8/px060688.2a", ipl);
	bench_write_file(base + "/px8/m25030aa.2a", ipl);
	bench_write_file(base + "/px8/font.rom", pxqrom::px8_font());
	bench_write_file(base + "/px8/hd6303 slave cpu internal rom.13d", std::vector<uint8_t>(0x1000, 0));
	bench_write_file(base + "/px8/upd7508 sub cpu internal rom.2e", std::vector<uint8_t>(0x1000, 0));
	std::vector<uint8_t> prom = qx10.program.bytes;
	prom.resize(0x800, 0);
	bench_write_file(base + "/qx10/qx10boot.bin", prom);
	bench_write_file(base + "/qx10/m12020a.3e", std::vector<uint8_t>(0x800, 0));
	bench_write_file(base + "/qx10/qge.2e", std::vector<uint8_t>(0x800, 0));
	rows.push_back({ "px8", base, "px8", "-rompath .", "bare Z80 at 2.4576 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(bare_px8, image_of(0), seconds); }, 2000.0 });
	rows.push_back({ "qx10", base, "qx10", "-rompath .", "bare Z80 at 3.9936 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(bare_qx10, image_of(1), seconds); }, 2000.0 });
}
