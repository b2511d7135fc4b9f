// homecomp_tiki.h - the FK-1, Tiki-100 and PP-01 rows of bench_homecomp:
// each system on the tests' stand-in ROM (tests/support/fk1rom.h,
// tiki100rom.h, pp01rom.h, assembled with pasmo) beside the plain loop of
// its CPU at its clock (systembench_z80_loop): the Z80 on z80cpm, the 8080
// on the bench's test machine.
//
//   fk1      goal 40x: the 4 MHz Z80 counting in its idle loop, the 50 Hz
//            frame interrupt and the 24 kHz keyboard poll; the 512 x 256
//            bitmap drawn every frame
//   tiki100  goal 40x: the 2 MHz Z80 counting in RAM after the screen, the
//            AY tone and the floppy poll; the CTC's 2 MHz trigger clocks;
//            the 1024 x 256 screen (4 bits a pixel) drawn every frame
//   pp01     goal 40x: the 2 MHz 8080 counting after filling its three
//            planes; the 256 x 256 eight-colour picture drawn every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "fk1rom.h"
#include "pp01rom.h"
#include "systembench.h"
#include "tiki100rom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace homecomp_tiki {

// clang-format off
MCONFIG_START(bare_8080)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &bare_8080_loop() { static std::vector<uint8_t> bytes; return bytes; }

inline std::vector<uint8_t> assembled(asm_target target, const std::string &source, uint32_t org)
{
	const asm_outcome out = asm_assemble(target, source, org);
	return out.status == asm_status::ok ? out.program.bytes : std::vector<uint8_t>();
}

// The plain loop on z80cpm for the emulated seconds at the clock.
inline double bare_z80_percent(const std::string &base, double clock, int seconds)
{
	const long long tstates = (long long)(seconds * clock);
	return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + base +
	                                      "/tikiloop.com'",
	                                  clock / 1e6);
}

} // namespace homecomp_tiki

// The rows added to rows, their ROM files written under base; none when
// pasmo fails.
inline void homecomp_tiki_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace homecomp_tiki;
	const std::vector<uint8_t> fk1 = assembled(ASM_Z80, fk1rom::source(), 0);
	const std::vector<uint8_t> tiki = tiki100rom::rom_image(assembled(ASM_Z80, tiki100rom::loader_source(), 0),
	                                                        assembled(ASM_Z80, tiki100rom::program_source(false), 0x8000));
	const auto pp01 = pp01rom::rom_set(assembled(ASM_8080, pp01rom::source(), 0));
	const std::vector<uint8_t> z80_loop = assembled(ASM_Z80, systembench_z80_loop(0x100), 0x100);
	bare_8080_loop() = assembled(ASM_8080, systembench_z80_loop(0), 0);
	if (fk1.empty() || tiki.empty() || pp01.empty() || z80_loop.empty() || bare_8080_loop().empty())
	{
		std::fprintf(stderr, "bench_homecomp: the FK-1, Tiki-100 and PP-01 ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	std::system(("mkdir -p '" + base + "/fk1' '" + base + "/tiki100' '" + base + "/pp01'").c_str());
	bench_write_file(base + "/tikiloop.com", z80_loop);
	bench_write_file(base + "/fk1/fk1.u65", fk1);
	bench_write_file(base + "/tiki100/tikirom-2.03w.u10", tiki);
	for (const auto &file : pp01)
		bench_write_file(base + "/pp01/" + file.first, file.second);
	bench_fill_rom_set(base, "fk1");
	bench_fill_rom_set(base, "tiki100");
	rows.push_back({ "fk1", base, "fk1", "-rompath .", "bare Z80 loop at 4 MHz (z80cpm)",
	                 [base](int seconds) { return bare_z80_percent(base, 4e6, seconds); }, 4000.0 });
	rows.push_back({ "tiki100", base, "tiki100", "-rompath .", "bare Z80 loop at 2 MHz (z80cpm)",
	                 [base](int seconds) { return bare_z80_percent(base, 2e6, seconds); }, 4000.0 });
	rows.push_back({ "pp01", base, "pp01", "-rompath .", "bare 8080 loop at 2 MHz",
	                 [](int seconds) { return barez80_program_percent(bare_8080, bare_8080_loop(), seconds, 0x4000); },
	                 4000.0 });
}
