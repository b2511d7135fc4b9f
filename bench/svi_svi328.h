// svi_svi328.h - the SVI-328 row of bench_svi: the tests' BASIC stand-in
// (svirom.h) hands over to a cartridge of ours that moves two sprites
// every frame over a graphics-mode screen while the AY plays a tone,
// beside the bare Z80 at 3,579,545 Hz on the same cartridge (barez80.h).
//
//   svi328  goal 40x: the Z80 with the SVI's extra M1 wait state, the
//           TMS9928A's 192 lines with sprites, the AY-3-8910 and the DAC.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "svirom.h"
#include "systembench.h"

#include <cstdlib>
#include <string>
#include <vector>

// Writes the ROM set and the cartridge under base and adds the row; none
// when the programs cannot be assembled.
inline void svi_svi328_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	const asm_outcome basic = asm_assemble(ASM_Z80, svirom::basic_source(), 0);
	const asm_outcome cart = asm_assemble(ASM_Z80, svirom::tms_cart_source(254, true), 0);
	if (basic.status != asm_status::ok || cart.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_svi: needs pasmo (apt-get install pasmo): %s%s\n", basic.message.c_str(),
		             cart.message.c_str());
		return;
	}
	std::system(("mkdir -p '" + base + "/svi328'").c_str());
	bench_write_file(base + "/svi328/svi111.rom", svirom::basic_image(basic.program.bytes));
	bench_fill_rom_set(base, "svi328");
	bench_write_file(base + "/game.rom", cart.program.bytes);
	const std::vector<uint8_t> program = cart.program.bytes;
	rows.push_back({ "svi328", base, "svi328", "-rompath . -cart game.rom",
	                 "bare Z80 at 3,579,545 Hz on the same cartridge",
	                 [program](int seconds) { return barez80_program_percent(barez80_3579545_config, program, seconds); },
	                 4000.0 });
}
