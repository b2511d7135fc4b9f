// epson_lxe.h - the LX-800's and the EXL 100's rows of bench_epson, each on
// the tests' stand-in ROMs (tests/support/lxerom.h, hand-encoded) beside
// its bare main CPU at its clock running the same ROM from plain memory (a
// test machine of the CPU alone: neither core has a runner).
//
//   lx800   goal 20x: the 14.7456 MHz uPD7810 through the E05A03 checks,
//           then idling with the beeper on; no screen
//   exl100  goal 20x: two 4.9152 MHz TMS7000s handing bytes through the
//           mailboxes after the main one fills the TMS3556's bitmap; 363
//           TMS3556 line calls a 50 Hz frame and the TMS5220C stream
#pragma once

#include "barez80.h"
#include "lxerom.h"
#include "systembench.h"

#include "emu/cpu/tms7000/tms7000.h"
#include "emu/cpu/upd7810/upd7810.h"

#include <string>
#include <vector>

namespace epson_lxe {

const upd7810_interface lx800_bare_cpu = { 3, nullptr };

// clang-format off
MCONFIG_START(bare_lx800)
	MCONFIG_CPU_ADD("maincpu", upd7810_get_info, 14745600)
	MCONFIG_DEVICE_CONFIG(lx800_bare_cpu)
MCONFIG_END

MCONFIG_START(bare_exl100)
	MCONFIG_CPU_ADD("maincpu", tms7000_exl_get_info, 4915200)
MCONFIG_END
// clang-format on

// The CPU of the configuration on 64 KB of RAM holding the image.
inline double bare_percent(const machine_config_token *config, const std::vector<uint8_t> &image, int seconds)
{
	static std::vector<uint8_t> memory;
	memory = image;
	memory.resize(0x10000, 0);
	test_machine machine(config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, memory.data());
	return bench_timed_percent(machine, seconds);
}

inline std::vector<uint8_t> lx800_rom() { return hand_image(lx800_program(), 0x8000, 0, 0xff); }

inline std::vector<uint8_t> exl100_image()
{
	std::vector<uint8_t> image(0x10000, 0);
	const std::vector<uint8_t> rom = exl_rom(exl100_main_program(), 0x800, 0xf800);
	std::copy(rom.begin(), rom.end(), image.begin() + 0xf800);
	return image;
}

} // namespace epson_lxe

// The two rows added to rows, their ROM files written under base.
inline void epson_lxe_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace epson_lxe;
	std::system(("mkdir -p '" + base + "/lx800' '" + base + "/exl100'").c_str());
	bench_write_file(base + "/lx800/lx800.ic3c", lx800_rom());
	bench_write_file(base + "/exl100/exl100in.bin", exl_rom(exl100_main_program(), 0x800, 0xf800));
	bench_write_file(base + "/exl100/exl100_7041.bin", exl_rom(exl100_slave_program(), 0x1000, 0xf000));
	rows.push_back({ "lx800", base, "lx800", "-rompath .", "bare uPD7810 at 14.7456 MHz on the same ROM",
	                 [](int seconds) { return bare_percent(bare_lx800, lx800_rom(), seconds); }, 2000.0 });
	rows.push_back({ "exl100", base, "exl100", "-rompath .", "bare TMS7000 at 4.9152 MHz on the same ROM",
	                 [](int seconds) { return bare_percent(bare_exl100, exl100_image(), seconds); }, 2000.0 });
}
