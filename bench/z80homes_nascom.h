// z80homes_nascom.h - the Nascom 1's and Primo A-64's rows of bench_z80homes:
// each system on the tests' stand-in ROM (tests/support/nascomrom.h,
// assembled with pasmo) beside the bare Z80 at its clock running the same
// ROM from 64 KB of plain RAM.
//
//   nascom1   goal 40x: the 2 MHz Z80 scanning the keyboard through the
//             row counter and polling the UART status, the 16 x 48
//             character screen drawn every frame
//   primoa64  goal 40x: the 2.5 MHz Z80 toggling the speaker and reading a
//             key port, the frame NMI, the 256 x 192 bitmap drawn every
//             frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "nascomrom.h"
#include "systembench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace z80homes_nascom {

inline std::vector<uint8_t> &nascom_image() { static std::vector<uint8_t> bytes; return bytes; }
inline std::vector<uint8_t> &primo_image() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_nascom)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_primo)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// The bare Z80 with the program at 0000 of 64 KB of RAM: the Nascom ROM
// keeps its work space and screen below 0x4000, which the common baseline's
// read-only low 16 KB would turn into logged unmapped writes.
inline double bare_ram_percent(const machine_config_token *config, const std::vector<uint8_t> &program, int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	std::copy(program.begin(), program.begin() + ptrdiff_t(std::min(program.size(), image.size())), image.begin());
	test_machine machine(config);
	machine.start();
	memory_install_ram(device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM), 0x0000, 0xffff, 0xffff, 0, 1,
	                   1, image.data());
	return bench_timed_percent(machine, seconds);
}

inline double bare_nascom_percent(int seconds) { return bare_ram_percent(bare_nascom, nascom_image(), seconds); }
inline double bare_primo_percent(int seconds) { return bare_ram_percent(bare_primo, primo_image(), seconds); }

inline std::vector<uint8_t> sized(std::vector<uint8_t> bytes, size_t start, size_t size)
{
	bytes.resize(start + size, 0xff);
	return std::vector<uint8_t>(bytes.begin() + ptrdiff_t(start), bytes.begin() + ptrdiff_t(start + size));
}

} // namespace z80homes_nascom

// The rows added to rows, their ROM files written under base; none when
// pasmo fails.
inline void z80homes_nascom_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_nascom;
	const asm_outcome nascom = asm_assemble(ASM_Z80, nascomrom::nascom_source(), 0);
	const asm_outcome primo = asm_assemble(ASM_Z80, nascomrom::primo_source(), 0);
	if (nascom.status != asm_status::ok || primo.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_z80homes: the Nascom and Primo ROMs need pasmo (apt-get install pasmo)\n");
		return;
	}
	nascom_image() = nascom.program.bytes;
	primo_image() = primo.program.bytes;
	std::system(("mkdir -p '" + base + "/nascom1' '" + base + "/primoa64'").c_str());
	bench_write_file(base + "/nascom1/nasbugt4.rom", sized(nascom_image(), 0, 0x800));
	bench_write_file(base + "/nascom1/nasbugt1.rom", std::vector<uint8_t>(0x400, 0xff));
	bench_write_file(base + "/nascom1/nasbugt2.rom", std::vector<uint8_t>(0x400, 0xff));
	bench_write_file(base + "/nascom1/nascom1.chr", nascomrom::nascom_chars(0x800));
	for (int k = 0; k < 4; k++)
		bench_write_file(base + "/primoa64/a64_" + char('1' + k) + ".rom", sized(primo_image(), 0x1000 * size_t(k), 0x1000));
	rows.push_back({ "nascom1", base, "nascom1", "-rompath .", "bare Z80 at 2 MHz on the same ROM", bare_nascom_percent,
	                 4000.0 });
	rows.push_back({ "primoa64", base, "primoa64", "-rompath .", "bare Z80 at 2.5 MHz on the same ROM",
	                 bare_primo_percent, 4000.0 });
}
