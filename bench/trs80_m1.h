// trs80_m1.h - the TRS-80 Model I and Model 4 rows of bench_trs80: each
// system on a stand-in ROM of ours (assembled with pasmo) beside the bare
// Z80 at its clock running the same program from 64 KB of plain RAM.
//
//   trs80l2  goal 60x: the 1.77 MHz Z80 printing characters into the 64 x 16
//            screen and scrolling it up a line with LDIR, the 40 Hz clock
//            interrupt acknowledged at 37E0; the whole screen is drawn every
//            frame
//   trs80m4  goal 40x: the 4 MHz Z80 (port EC) in the 80 x 24 mode doing the
//            same through the 1 KB video window at 3C00
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace trs80_m1 {

// Prints a run of characters at the bottom line and scrolls, forever. The
// interrupt routine at 38 reads the machine's latch (Model I 37E0, Model 4
// port E0) and returns.
inline std::string source(bool model4)
{
	const std::string setup = model4 ? "\tld a,40h\n\tout (0ech),a\n\tld a,04h\n\tout (84h),a\n\tld a,04h\n\tout (0e0h),a\n"
	                                 : "";
	const std::string ack = model4 ? "\tin a,(0e0h)\n" : "\tld a,(37e0h)\n";
	return "\torg 0\n\tdi\n\tld sp,7f00h\n\tim 1\n\tjp main\n\torg 38h\n\tpush af\n" + ack +
	       "\tpop af\n\tei\n\treti\n"
	       "main:\n" + setup +
	       "\tei\n"
	       "\tld c,20h\n"
	       "loop:\n"
	       "\tld hl,3fc0h\n"
	       "\tld b,64\n"
	       "put:\n"
	       "\tld (hl),c\n"
	       "\tinc hl\n"
	       "\tinc c\n"
	       "\tres 7,c\n"
	       "\tdjnz put\n"
	       "\tld a,c\n"
	       "\tld hl,3c40h\n"
	       "\tld de,3c00h\n"
	       "\tld bc,03c0h\n"
	       "\tldir\n"
	       "\tld c,a\n"
	       "\tjr loop\n";
}

inline std::vector<uint8_t> &image(bool model4)
{
	static std::vector<uint8_t> m1, m4;
	return model4 ? m4 : m1;
}

// clang-format off
MCONFIG_START(bare_trs80l2)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1796000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_trs80m4)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4055040)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

} // namespace trs80_m1

// The rows added to rows, their ROM files written under base; none when
// pasmo fails.
inline void trs80_m1_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace trs80_m1;
	const asm_outcome m1 = asm_assemble(ASM_Z80, source(false), 0);
	const asm_outcome m4 = asm_assemble(ASM_Z80, source(true), 0);
	if (m1.status != asm_status::ok || m4.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_trs80: the stand-in ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	image(false) = m1.program.bytes;
	image(true) = m4.program.bytes;
	std::system(("mkdir -p '" + base + "/trs80l2' '" + base + "/trs80m4'").c_str());
	bench_write_file(base + "/trs80l2/trs80.z33", bench_slice(image(false), 0, 0x1000));
	bench_write_file(base + "/trs80l2/trs80.z34", std::vector<uint8_t>(0x1000, 0xff));
	bench_write_file(base + "/trs80l2/trs80.zl2", std::vector<uint8_t>(0x1000, 0xff));
	bench_write_file(base + "/trs80l2/trs80m1.chr", std::vector<uint8_t>(0x400, 0x2a));
	bench_write_file(base + "/trs80m4/trs80m4.rom", bench_slice(image(true), 0, 0x3800));
	bench_write_file(base + "/trs80m4/8044316a.u36", std::vector<uint8_t>(0x800, 0x5a));
	rows.push_back({ "trs80l2", base, "trs80l2", "-rompath .", "bare Z80 at 1.796 MHz on the same program",
	                 [](int seconds) { return barez80_ram_percent(bare_trs80l2, image(false), seconds); }, 6000.0 });
	rows.push_back({ "trs80m4", base, "trs80m4", "-rompath .", "bare Z80 at 4.055 MHz on the same program",
	                 [](int seconds) { return barez80_ram_percent(bare_trs80m4, image(true), seconds); }, 4000.0 });
}
