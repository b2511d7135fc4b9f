// baret11.h - the T-11 systems' baseline: the bare T-11 of a configuration
// on RAM 0000-7FFF and a ROM at 8000 (read only), timed on a test machine.
#pragma once

#include "barez80.h"
#include "emu/memory.h"

#include <algorithm>
#include <vector>

// Emulated seconds per wall second over the emulated seconds, in percent.
inline double baret11_percent(const machine_config_token *config, const std::vector<uint8_t> &rom, int seconds)
{
	static std::vector<uint8_t> memory(0x10000);
	std::fill(memory.begin(), memory.end(), 0);
	std::copy(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 0x8000), memory.begin() + 0x8000);
	test_machine machine(config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x7fff, 0xffff, 0, 1, 1, memory.data());
	memory_install_ram(space, 0x8000, 0xffff, 0xffff, 0, 1, 0, memory.data() + 0x8000);
	return bench_timed_percent(machine, seconds);
}
