// pmd_specimx.h - the Specialist MX's row of bench_pmd85: our ROM copies a
// loop to page-0 RAM, selects configuration 0 and keeps filling the 384 x
// 256 screen through the colour RAM, a new colour each pass, with port C
// bit 5 of the 8255 beeping every 1 KB; the whole colour bitmap is redrawn
// every frame. Beside it the bare 8080 at 2 MHz runs the same program from
// plain memory.
//
//   specimx  goal 50x
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pmd_specimx {

inline std::vector<uint8_t> &program() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_specimx)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_percent(int seconds) { return barez80_program_percent(bare_specimx, program(), seconds); }

// The ROM at 0: the boot part, and at 0x100 the loop it copies to 0xC000.
inline std::vector<uint8_t> rom()
{
	const asm_outcome loop = asm_assemble(ASM_8080,
		"\txor a\n\tld (0FFFCh),a\n\tld e,a\n"
		"next:\tinc e\n\tld a,e\n\tld (0FFF8h),a\n\tld hl,9000h\n"
		"fill:\tld a,l\n\txor e\n\tld (hl),a\n\tinc hl\n\tld a,l\n\tor a\n\tjp nz,fill\n"
		"\tld a,h\n\trlca\n\trlca\n\tand 20h\n\tld (0FFE2h),a\n"
		"\tld a,h\n\tcp 0C0h\n\tjp nz,fill\n\tjp next\n", 0xc000);
	if (loop.status != asm_status::ok)
		return {};
	const size_t length = loop.program.bytes.size();
	const asm_outcome boot = asm_assemble(ASM_8080,
		"\tdi\n\tld sp,0D000h\n\tld a,82h\n\tld (0FFE3h),a\n"
		"\tld hl,100h\n\tld de,0C000h\n\tld bc," + std::to_string(length) + "\n"
		"copy:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tinc de\n\tdec bc\n\tld a,b\n\tor c\n\tjp nz,copy\n"
		"\tjp 0C000h\n", 0);
	if (boot.status != asm_status::ok || boot.program.bytes.size() > 0x100)
		return {};
	std::vector<uint8_t> bytes(boot.program.bytes);
	bytes.resize(0x100, 0);
	bytes.insert(bytes.end(), loop.program.bytes.begin(), loop.program.bytes.end());
	return bytes;
}

} // namespace pmd_specimx

// The row, its ROM written under base; none when pasmo fails.
inline std::vector<systembench_row> pmd_specimx_rows(const std::string &base)
{
	using namespace pmd_specimx;
	std::vector<uint8_t> image = rom();
	if (image.empty())
	{
		std::fprintf(stderr, "bench_pmd85: the Specialist MX program needs pasmo (apt-get install pasmo)\n");
		return {};
	}
	program() = image;
	std::system(("mkdir -p '" + base + "/specimx'").c_str());
	image.resize(0xb800, 0xff);
	bench_write_file(base + "/specimx/specimx.rom", image);
	return {
		{ "specimx", base, "specimx", "-rompath .", "bare 8080 at 2 MHz on the same program", bare_percent, 5000.0 },
	};
}
