// commodore_pet.h - the PET row of bench_commodore: the pet80 with its 8050
// attached, booting the tests' ROMs of ours (petrom.h): the 6502 idles in
// its mailbox loop under the 80-column CRTC screen, the unit's floppy
// processor keeps unit 0's motor running, so that the bit timer shifts the
// empty track at 375,000 cells a second while the DOS processor waits on
// the bus. Against the bare 6502 loop at 1 MHz.
//
//   pet80  goal 30x: a 1 MHz 6502, the CRTC's 250 raster lines a frame, and
//          the 8050's two 1 MHz 6502s with their bit timer.
#pragma once

#include "bare6502.h"
#include "petrom.h"
#include "systembench.h"

#include <string>
#include <vector>

extern const game_driver driver_pet80;

// Writes the ROMs under base and adds the row; none when cc65 is missing.
inline void commodore_pet_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> bare;
	const pet_rom_files roms = pet_roms(&driver_pet80, PET_CRTC80, 0x800);
	if (roms.empty() || !bench_assemble_6502("bench_commodore", bare6502_source, 0x8000, bare))
		return;
	std::system(("mkdir -p '" + base + "/pet80'").c_str());
	for (const auto &file : roms)
		bench_write_file(base + "/pet80/" + file.first, file.second);
	bench_write_bare6502(base + "/pet80_bare.bin", bare);
	rows.push_back({ "pet80", base, "pet80", "-rompath .", "bare 6502 loop (cpu6502run)",
		             [base](int n) { return bench_bare6502_percent(base + "/pet80_bare.bin", "m6502", 1.0, n); },
		             3000.0 });
}
