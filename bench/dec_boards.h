// dec_boards.h - the rows of bench_dec for the boot-only boards: each boots
// the tests' stand-in ROM (boardroms.h, intelrom.h, craftrom.h), whose last
// loop runs on, beside a bare loop of its CPU for the same emulated time.
//
//   zrt80     goal 30x: the 2.4576 MHz Z80 and the 6845's 80 x 12 rows of
//             16 lines drawn every frame; bare Z80 on the same ROM.
//   h19       goal 30x: the 2.048 MHz Z80 and the 6845's 80 x 12 rows;
//             bare Z80 on the same ROM.
//   hp16500b  goal 3x: the 25 MHz 68EC030; bare 68EC030 loop (m68krun).
//   craft     goal 5x: the 20 MHz AVR; bare AVR on the same program.
#pragma once

#include "barez80.h"
#include "boardroms.h"
#include "craftrom.h"
#include "intelrom.h"
#include "systembench.h"

#include "assembler.h"
#include "emu/cpu/avr8/avr8.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dec_boards {

// clang-format off
MCONFIG_START(bare_z80_zrt80)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_z80_h19)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2048000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

ADDRESS_MAP_START(bare_avr_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(bare_avr_data, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(bare_avr_20mhz)
	MCONFIG_CPU_ADD("maincpu", avr8_get_info, 20000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_avr_program)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_avr_data)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &image_of(int which)
{
	static std::vector<uint8_t> images[3];
	return images[which];
}

inline double bare_avr_percent(int seconds)
{
	test_machine machine(bare_avr_20mhz);
	machine.start();
	std::vector<uint8_t> &rom = image_of(2);
	rom.resize(0x2000, 0xff);
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x1fff, 0xffff, 0, 1, 0, rom.data());
	return bench_timed_percent(machine, seconds);
}

inline double bare_68ec030_percent(const std::string &path, uint32_t pass)
{
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", pass);
	return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + path + "' -cpu 68ec030 -pass " + address + " -baseline",
	                                  25.0);
}

} // namespace dec_boards

// Writes the ROM sets under base and adds the four rows; none when an
// assembler fails.
inline void dec_boards_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	using namespace dec_boards;
	const std::array<uint8_t, 16> h19_regs = { 99, 80, 84, 0x0a, 15, 0, 12, 13, 0, 15, 0x20, 0, 0, 0, 0, 0 };
	const asm_outcome zrt80 = asm_assemble(ASM_Z80, zrt80_monitor_source(), 0);
	const asm_outcome h19 =
		asm_assemble(ASM_Z80, crtc_board_source(0x60, 0x61, h19_regs, 0xf800, 0x800, 0x2000, { 0x10, 0x10 }, 0), 0);
	const asm_outcome craft = asm_assemble(ASM_AVRA, craft_source(), 0);
	const asm_outcome hp = asm_assemble(ASM_M68020, hp16500_source(), 0);
	// the bare loop of the 68030 family: SUBQ.L and a taken BNE.S, 6 cycles a turn
	const asm_outcome hp_bare = asm_assemble(ASM_M68020, systembench_m68000_loop(seconds, 25.0, 6), 0);
	for (const asm_outcome *out : { &zrt80, &h19, &craft, &hp, &hp_bare })
		if (out->status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_dec: %s\n", out->message.c_str());
			return;
		}
	image_of(0) = zrt80.program.bytes;
	image_of(1) = h19.program.bytes;
	image_of(2) = craft.program.bytes;
	std::system(("mkdir -p '" + base + "/zrt80' '" + base + "/h19' '" + base + "/craft' '" + base + "/hp16500b'").c_str());
	std::vector<uint8_t> font(0x800);
	for (size_t i = 0; i < font.size(); i++)
		font[i] = uint8_t(i * 37 + (i >> 4) * 11);
	std::vector<uint8_t> zrt80_rom = zrt80.program.bytes;
	zrt80_rom.resize(0x1000, 0xff);
	bench_write_file(base + "/zrt80/zrt80mon.z25", zrt80_rom);
	bench_write_file(base + "/zrt80/zrt80chr.z30", font);
	std::vector<uint8_t> h19_rom = h19.program.bytes;
	h19_rom.resize(0x1000, 0xff);
	bench_write_file(base + "/h19/2732_444-46_h19code.bin", h19_rom);
	bench_write_file(base + "/h19/2716_444-29_h19font.bin", font);
	bench_write_file(base + "/h19/2716_444-37_h19keyb.bin", std::vector<uint8_t>(0x800, 0xff));
	bench_write_file(base + "/h19/keybd.bin", std::vector<uint8_t>(0x800, 0xff));
	std::vector<uint8_t> craft_rom = craft.program.bytes;
	craft_rom.resize(0x2000, 0xff);
	bench_write_file(base + "/craft/craft.bin", craft_rom);
	bench_write_file(base + "/craft/eeprom.raw", std::vector<uint8_t>(0x200, 0xff));
	std::vector<uint8_t> hp_rom = hp.program.bytes;
	hp_rom.resize(0x20000, 0xff);
	const char *const lanes[4] = { "16500-80014.bin", "16500-80015.bin", "16500-80016.bin", "16500-80017.bin" };
	for (size_t lane = 0; lane < 4; lane++)
		bench_write_file(base + "/hp16500b/" + lanes[lane], rom_lane(hp_rom, lane, 4));
	bench_write_file(base + "/hp_bare.bin", hp_bare.program.bytes);
	const uint32_t pass = hp_bare.program.labels.at("pass");
	const std::string bare_path = base + "/hp_bare.bin";

	rows.push_back({ "zrt80", base, "zrt80", "-rompath .", "bare Z80 at 2.4576 MHz on the same ROM",
	                 [](int s) { return barez80_program_percent(bare_z80_zrt80, image_of(0), s, 0x4000); }, 3000.0 });
	rows.push_back({ "h19", base, "h19", "-rompath .", "bare Z80 at 2.048 MHz on the same ROM",
	                 [](int s) { return barez80_program_percent(bare_z80_h19, image_of(1), s, 0x4000); }, 3000.0 });
	rows.push_back({ "hp16500b", base, "hp16500b", "-rompath .", "bare 68EC030 loop (m68krun)",
	                 [bare_path, pass](int) { return bare_68ec030_percent(bare_path, pass); }, 300.0 });
	rows.push_back({ "craft", base, "craft", "-rompath .", "bare AVR at 20 MHz on the same program",
	                 [](int s) { return bare_avr_percent(s); }, 500.0 });
}
