// commodore_vic.h - the VIC-20 and CBM-II rows of bench_commodore: each
// system on the tests' stand-in KERNAL (tests/support/vic20rom.h,
// cbmbrom.h), which sets up its screen and a voice and then idles, against
// a bare loop of its CPU for the same emulated time.
//   vic20: the 6502 at 1.0227 MHz, the 6560 line by line, the 1540 on the
//          serial bus (a second 1 MHz 6502 and its bit clock); goal 30x.
//   b128:  the 6509 at 7.8336 MHz, the CRTC, SID, CIA and both TPIs;
//          goal 15x.
#pragma once

#include "bare6502.h"
#include "cbmbrom.h"
#include "systembench.h"
#include "vic20rom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Writes the ROM sets and the bare loop under base and appends the rows;
// appends none (with a message) when a program does not assemble.
inline void commodore_vic_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> vic_kernal, cbmb_kernal, bare;
	if (!bench_assemble_6502("bench_commodore", vic20rom::kernal_source(12, 0xf0).c_str(), 0xe000, vic_kernal) ||
	    !bench_assemble_6502("bench_commodore", cbmbrom::kernal_source(0x1cd6).c_str(), 0xe000, cbmb_kernal) ||
	    !bench_assemble_6502("bench_commodore", bare6502_source, 0x8000, bare))
		return;
	std::system(("mkdir -p '" + base + "/vic20' '" + base + "/c1540' '" + base + "/b128'").c_str());
	for (const auto &file : vic20rom::rom_path(vic_kernal))
		bench_write_file(base + "/" + file.first, file.second);
	for (const auto &file : cbmbrom::roms(cbmb_kernal))
		bench_write_file(base + "/b128/" + file.first, file.second);
	bench_write_bare6502(base + "/bare.bin", bare);
	const std::string bare_path = base + "/bare.bin";
	rows.push_back({ "vic20", base, "vic20", "-rompath .", "bare 6502 loop (cpu6502run)",
	                 [bare_path](int n) { return bench_bare6502_percent(bare_path, "m6502", 1.022727, n); }, 3000.0 });
	rows.push_back({ "b128", base, "b128", "-rompath .", "bare 6509 loop (cpu6502run)",
	                 [bare_path](int n) { return bench_bare6502_percent(bare_path, "m6509", 7.8336, n); }, 1500.0 });
}
