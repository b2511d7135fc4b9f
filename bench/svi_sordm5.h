// svi_sordm5.h - the Sord M5 row of bench_svi: our BIOS and cartridge
// (sordrom.h) draw the TMS9928A screen with sprites, play an SN76489A tone
// and count frames through CTC channel 3 in a loop, beside the bare Z80 at
// 3.58 MHz on the same BIOS and cartridge.
//
//   sordm5    goal 40x: the 3.58 MHz Z80, the TMS9928A's 192 lines with
//             sprites, the frame interrupt through the CTC and the SN76489A.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "sordrom.h"
#include "systembench.h"

#include <string>
#include <vector>

// Writes the ROM set and the cartridge under base and adds the row; none
// when they do not assemble.
inline void svi_sordm5_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	static std::vector<uint8_t> image;
	const asm_outcome bios = asm_assemble(ASM_Z80, sordrom::bios_source(false), 0);
	const asm_outcome cart = asm_assemble(ASM_Z80, sordrom::cart_source(false), 0);
	if (bios.status != asm_status::ok || cart.status != asm_status::ok)
		return;
	std::vector<uint8_t> rom = bios.program.bytes;
	rom.resize(0x2000, 0xff);
	std::system(("mkdir -p '" + base + "/sordm5'").c_str());
	bench_write_file(base + "/sordm5/sordint.rom", rom);
	bench_write_file(base + "/sordm5.rom", cart.program.bytes);
	image = rom;
	image.insert(image.end(), cart.program.bytes.begin(), cart.program.bytes.end());
	rows.push_back({ "sordm5", base, "sordm5", "-rompath . -cart sordm5.rom", "bare Z80 at 3.58 MHz on the same code",
	                 [](int seconds) { return barez80_program_percent(barez80_3579545_config, image, seconds); }, 4000.0 });
}
