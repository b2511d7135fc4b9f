// pmd_erik.h - the Erik's row of bench_pmd85: our ROM keeps the system ROM
// at 0x0000-0x3FFF, maps RAM page 0 over 0x4000-0xBFFF, and keeps drawing
// plane 1 (beeping through the 8255's port C bit 5 every 1 KB) and plane 2
// (page 0 over 0xC000-0xFFFF too), a new colour register value each pass;
// the two-plane 384 x 256 picture is redrawn every frame. Beside it the bare
// Z80 at 4 MHz runs the same program from plain memory.
//
//   erik  goal 40x
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pmd_erik {

inline std::vector<uint8_t> &program() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_erik)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_percent(int seconds) { return barez80_program_percent(bare_erik, program(), seconds); }

inline std::vector<uint8_t> rom()
{
	const asm_outcome code = asm_assemble(ASM_Z80,
		"\tdi\n\tld sp,8F00h\n\tld a,14h\n\tout (0F1h),a\n\tld a,82h\n\tld (0FFFBh),a\n\tld e,0\n"
		"next:\tinc e\n\tld a,e\n\tout (0F2h),a\n\tld a,14h\n\tout (0F1h),a\n\tld hl,9000h\n"
		"p1:\tld a,l\n\txor e\n\tld (hl),a\n\tinc hl\n\tld a,l\n\tor a\n\tjr nz,p1\n"
		"\tld a,h\n\trlca\n\trlca\n\trlca\n\tand 20h\n\tld (0FFFAh),a\n"
		"\tld a,h\n\tcp 0C0h\n\tjr nz,p1\n"
		"\tld a,54h\n\tout (0F1h),a\n\tld hl,0D000h\n"
		"p2:\tld a,l\n\tadd a,e\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 0E0h\n\tjr nz,p2\n"
		"\tjp next\n", 0);
	return code.status == asm_status::ok ? code.program.bytes : std::vector<uint8_t>();
}

} // namespace pmd_erik

inline std::vector<systembench_row> pmd_erik_rows(const std::string &base)
{
	using namespace pmd_erik;
	std::vector<uint8_t> image = rom();
	if (image.empty())
	{
		std::fprintf(stderr, "bench_pmd85: the Erik program needs pasmo (apt-get install pasmo)\n");
		return {};
	}
	program() = image;
	std::system(("mkdir -p '" + base + "/erik'").c_str());
	image.resize(0x10000, 0xff);
	bench_write_file(base + "/erik/erik.bin", image);
	return {
		{ "erik", base, "erik", "-rompath .", "bare Z80 at 4 MHz on the same program", bare_percent, 4000.0 },
	};
}
