// barez80.h - the Z80 systems' baseline: the Z80 core alone on a bench's
// ROM, its I/O space answering 0xFF and ignoring writes, timed over an
// emulated span.
#pragma once

#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <vector>

inline uint8_t barez80_port_r(address_space *, offs_t) { return 0xff; }
inline void barez80_port_w(address_space *, offs_t, uint8_t) {}

// clang-format off
ADDRESS_MAP_START(barez80_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(barez80_port_r, barez80_port_w)
ADDRESS_MAP_END

// The bare Z80 at 3,579,545 Hz (the NTSC colour clock).
MCONFIG_START(barez80_3579545_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// Resets a bench's machine and runs it for the emulated seconds: emulated seconds
// per wall second, in percent.
inline double bench_timed_percent(test_machine &machine, int seconds)
{
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

// The bare Z80 of the configuration on a ROM at 0000-3FFF (read only) and
// RAM above it, both in the 64 KB image: emulated seconds per wall second
// over the emulated seconds, in percent. A clock other than 0 replaces the
// configuration's.
inline double barez80_percent(const machine_config_token *config, uint8_t *image, int seconds, uint32_t clock = 0)
{
	test_machine machine(config);
	machine.start();
	if (clock != 0)
		device_change_clock(machine.device("maincpu"), clock);
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x3fff, 0xffff, 0, 1, 0, image);
	memory_install_ram(space, 0x4000, 0xffff, 0xffff, 0, 1, 1, image + 0x4000);
	return bench_timed_percent(machine, seconds);
}

// The same for a program at 0000 of an image otherwise zero, of which the
// first `size` bytes at most are copied (a ROM's first 16 KB, say).
inline double barez80_program_percent(const machine_config_token *config, const std::vector<uint8_t> &program,
                                      int seconds, size_t size = 0x10000, uint32_t clock = 0)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	std::copy(program.begin(), program.begin() + std::min({ program.size(), image.size(), size }), image.begin());
	return barez80_percent(config, image.data(), seconds, clock);
}

// The bare Z80 with the program at 0000 of 64 KB of plain RAM, for programs
// that write below 0x4000 (a screen, say), where barez80_percent's
// read-only low 16 KB would log unmapped writes.
inline double barez80_ram_percent(const machine_config_token *config, const std::vector<uint8_t> &program, int seconds)
{
	static std::vector<uint8_t> ram(0x10000);
	std::fill(ram.begin(), ram.end(), 0);
	std::copy(program.begin(), program.begin() + std::min(program.size(), ram.size()), ram.begin());
	test_machine machine(config);
	machine.start();
	memory_install_ram(device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM), 0x0000, 0xffff, 0xffff, 0, 1,
	                   1, ram.data());
	return bench_timed_percent(machine, seconds);
}
