// handheld_vectrex.h - the Vectrex row of the handhelds' benchmark, beside
// a bare 6809 on the same program.
//
// vectrex: a cartridge of ours that, each 20 ms refresh (timer 2 at 30000
// cycles), zeroes the beam and draws a star of eight segments through the
// VIA, every control change going through the beam model's delayed
// signals, and rewrites a tone on the AY. Goal: 30 times real time (a
// 1.5 MHz 6809 with the beam model on every VIA change).
#pragma once

#include "consoles_arcadia.h"
#include "systembench.h"
#include "vectrexrom.h"

#include "emu/cpu/m6809/m6809.h"

#include <string>
#include <vector>

namespace handheld_vectrex {

inline std::vector<uint8_t> &vectrex_memory()
{
	static std::vector<uint8_t> memory(0x10000, 0);
	return memory;
}

// clang-format off
MCONFIG_START(bare_m6809_config)
	MCONFIG_CPU_ADD("maincpu", m6809_get_info, 1500000)
MCONFIG_END
// clang-format on

inline vectrex_probe vectrex_bench_program()
{
	vectrex_probe p;
	p.ports();
	p.ay(7, 0x3e);
	p.ay(8, 0x0f);
	p.label("frame", "NOP");
	p.start_refresh(30000);
	p.zero();
	p.analog(1, 0x00);
	p.analog(2, 0x7f);
	static const uint8_t rates[8][2] = { { 0x40, 0x00 }, { 0x30, 0x30 }, { 0x00, 0x40 }, { 0xd0, 0x30 },
		                                 { 0xc0, 0x00 }, { 0xd0, 0xd0 }, { 0x00, 0xc0 }, { 0x30, 0xd0 } };
	for (const auto &r : rates)
		p.segment(r[0], r[1], 20);
	p.line("INC  $C881");
	p.ay(0, 0x40);
	p.wait_refresh();
	p.line("LBRA frame");
	return p;
}

// The rows, their files written under base.
inline std::vector<systembench_row> handheld_vectrex_rows(const std::string &base)
{
	const std::vector<uint8_t> rom = vectrex_system_rom(), cart = vectrex_bench_program().cart("DRUX BENCH");
	std::system(("mkdir -p '" + base + "/vectrex'").c_str());
	bench_write_file(base + "/vectrex/system.img", rom);
	bench_write_file(base + "/vectrex.bin", cart);
	std::copy(cart.begin(), cart.end(), vectrex_memory().begin());
	std::copy(rom.begin(), rom.end(), vectrex_memory().begin() + 0xe000);

	return {
		{ "vectrex", base, "vectrex", "-rompath . -cart vectrex.bin", "bare 6809 on the same program",
		  [](int n) { return consoles_arcadia::bare_percent(bare_m6809_config, vectrex_memory(), n); }, 3000.0 },
	};
}

} // namespace handheld_vectrex

using handheld_vectrex::handheld_vectrex_rows;
