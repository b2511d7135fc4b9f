// homecomp_tvc.h - the TVC 64's, Aamber Pegasus's, Elwro 800 Junior's and
// Pyldin-601's rows of bench_homecomp: each system on the tests' stand-in
// ROMs (tests/support/tvcrom.h, pegasusrom.h, elwrorom.h, pyldinrom.h)
// beside a bare loop of its CPU on the CPU's runner for the same emulated
// time.
//
//   tvc64     goal 40x: the 3.125 MHz Z80 polling the frame flip-flop and a
//             keyboard row, taking the frame interrupt; the 512 x 240
//             bitmap (2 colours) drawn by the MC6845's row routine each frame
//   pegasus   goal 40x: the 6809E (1 MHz) reading keyboard rows through the
//             PIA, the 400 Hz FIRQ; 32 x 16 cells drawn every frame
//   elwro800  goal 40x: the 3.5 MHz Z80 scanning the keyboard through the
//             I/O PROM; the Spectrum screen and border every frame
//   pyl601    goal 40x: the 1 MHz 6800 reading the key check; the 80 x 25
//             text screen drawn by the MC6845's row routine each frame
#pragma once

#include "assembler.h"
#include "bare68xx.h"
#include "elwrorom.h"
#include "pegasusrom.h"
#include "pyldinrom.h"
#include "systembench.h"
#include "tvcrom.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace homecomp_tvc {

inline void write_set(const std::string &base, const std::string &system,
                      const std::map<std::string, std::vector<uint8_t>> &files)
{
	std::system(("mkdir -p '" + base + "/" + system + "'").c_str());
	for (const auto &file : files)
		bench_write_file(base + "/" + system + "/" + file.first, file.second);
	bench_fill_rom_set(base, system);
}

inline std::vector<uint8_t> part(const std::vector<uint8_t> &bytes, size_t from, size_t size)
{
	std::vector<uint8_t> out(size, 0xff);
	for (size_t i = 0; i < size && from + i < bytes.size(); i++)
		out[i] = bytes[from + i];
	return out;
}

// The Z80 runner's plain loop for the seconds at the clock.
inline std::function<double(int)> z80_bare(const std::string &base, double clock_mhz)
{
	return [base, clock_mhz](int seconds) {
		const long long tstates = (long long)(seconds * clock_mhz * 1e6);
		return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + base +
		                                      "/barez80.com'",
		                                  clock_mhz);
	};
}

} // namespace homecomp_tvc

// The rows added to rows, their ROM files written under base; a row whose
// code does not assemble is left out with a message.
inline void homecomp_tvc_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	using namespace homecomp_tvc;
	const asm_outcome barez80 = asm_assemble(ASM_Z80, systembench_z80_loop(0x100), 0x100);
	const asm_outcome tvc = asm_assemble(ASM_Z80, tvcrom::rom_source(), 0);
	const asm_outcome elwro = asm_assemble(ASM_Z80, elwrorom::rom_source(), 0);
	if (barez80.status == asm_status::ok && tvc.status == asm_status::ok && elwro.status == asm_status::ok)
	{
		bench_write_file(base + "/barez80.com", barez80.program.bytes);
		write_set(base, "tvc64", { { "tvc12_d4.64k", part(tvc.program.bytes, 0, 0x2000) },
		                           { "tvc12_d3.64k", part(tvc.program.bytes, 0x2000, 0x2000) } });
		rows.push_back({ "tvc64", base, "tvc64", "-rompath .", "bare Z80 loop (z80cpm)", z80_bare(base, 3.125),
		                 4000.0 });
		write_set(base, "elwro800", { { "bas04.epr", part(elwro.program.bytes, 0, 0x2000) },
		                              { "junior_io_prom.bin", elwrorom::io_prom() },
		                              { "junior_mem_prom.bin", elwrorom::mem_prom() } });
		rows.push_back({ "elwro800", base, "elwro800", "-rompath .", "bare Z80 loop (z80cpm)", z80_bare(base, 3.5),
		                 4000.0 });
	}
	else
		std::fprintf(stderr, "bench_homecomp: no tvc64 or elwro800 row: %s%s%s\n", barez80.message.c_str(),
		             tvc.message.c_str(), elwro.message.c_str());

	write_set(base, "pegasus", { { "mon11_2674.bin", pegasusrom::rom() } });
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin' -cpu m6809e";
	rows.push_back({ "pegasus", base, "pegasus", "-rompath .", "bare 6809E loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, 4000.0 });

	const asm_outcome pyldin = asm_assemble(ASM_6800, pyldinrom::bios_source(), 0xf000);
	const asm_outcome bare6800 = asm_assemble(ASM_6800, bare6800_loop(seconds), 0x8000);
	if (pyldin.status == asm_status::ok && bare6800.status == asm_status::ok)
	{
		write_set(base, "pyl601", { { "bios.rom", pyldin.program.bytes },
		                            { "video.rom", pyldinrom::font(0x800) },
		                            { "keyboard.rom", pyldinrom::keyboard_rom() } });
		bench_write_file(base + "/bare6800.bin", bare6800.program.bytes);
		const std::string m6800 = "'" M6800RUN_PROGRAM "' '" + base + "/bare6800.bin'";
		rows.push_back({ "pyl601", base, "pyl601", "-rompath .", "bare 6800 loop (m6800run)",
		                 [m6800](int) { return systembench_runner_percent(m6800, 1.0); }, 4000.0 });
	}
	else
		std::fprintf(stderr, "bench_homecomp: no pyl601 row (crasm): %s%s\n", pyldin.message.c_str(),
		             bare6800.message.c_str());
}
