// hobby_bke.h - the BK-0010 and Junior Computer rows of bench_hobby: each
// boots the tests' stand-in ROM (bkerom.h), whose last loop runs on (the
// BK's idle loop under its 2400 Hz keyboard scan with the 512 x 256 bitmap
// redrawn each frame; the Junior's digits multiplexed from the RIOT's timer
// interrupt), beside the bare CPU at the same clock on the same ROM.
//
//   bk0010  goal 30x: the 3 MHz T-11, the keyboard scan, the bitmap through
//           the roll register each frame.
//   junior  goal 50x: the 1 MHz 6502, the 6532 RIOT's timer and ports, six
//           digits and their 50 Hz fade.
#pragma once

#include "baret11.h"
#include "barez80.h"
#include "assembler.h"
#include "bkerom.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/t11/t11.h"
#include "systembench.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hobby_bke {

const t11_config bare_t11_mode = { 0x36ff };

// clang-format off
MCONFIG_START(bare_t11_3m)
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 3000000)
	MCONFIG_DEVICE_CONFIG(bare_t11_mode)
MCONFIG_END

MCONFIG_START(bare_6502_1m)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
MCONFIG_END
// clang-format on

// The 6502 on 8 KB seen through the whole space, the ROM at 1C00.
inline double bare_6502_percent(const std::vector<uint8_t> &rom, int seconds)
{
	static std::vector<uint8_t> memory(0x2000);
	std::fill(memory.begin(), memory.end(), 0);
	std::copy(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 0x400), memory.begin() + 0x1c00);
	test_machine machine(bare_6502_1m);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x1fff, 0x1fff, 0xe000, 1, 1, memory.data());
	return bench_timed_percent(machine, seconds);
}

} // namespace hobby_bke

// Writes the ROM sets under base and adds the two rows; none when an
// assembler fails.
inline void hobby_bke_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace hobby_bke;
	static std::vector<uint8_t> bk, junior;
	bk = bk0010_rom();
	const asm_outcome assembled = asm_assemble(ASM_6502, junior_rom_source(true), 0x1c00);
	if (bk.empty() || assembled.status != asm_status::ok)
		return;
	junior = assembled.program.bytes;
	std::system(("mkdir -p '" + base + "/bk0010' '" + base + "/junior'").c_str());
	bench_write_file(base + "/bk0010/monit10.rom", bk);
	bench_write_file(base + "/bk0010/focal.rom", std::vector<uint8_t>(0x2000));
	bench_write_file(base + "/bk0010/tests.rom", std::vector<uint8_t>(0x1f80));
	bench_write_file(base + "/junior/ess503.ic2", junior);
	rows.push_back({ "bk0010", base, "bk0010", "-rompath .", "bare T-11 at 3 MHz on the same ROM",
	                 [](int seconds) { return baret11_percent(bare_t11_3m, bk, seconds); }, 3000.0 });
	rows.push_back({ "junior", base, "junior", "-rompath .", "bare 6502 at 1 MHz on the same ROM",
	                 [](int seconds) { return bare_6502_percent(junior, seconds); }, 5000.0 });
}
