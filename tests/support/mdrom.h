// mdrom.h - Mega Drive cartridges of ours for the tests: the images of
// mdimage.h (the 68000 program behind the vectors and the "SEGA" header, an
// optional Z80 program, the status block at FFFF00h for sysrun), failing
// the test when they do not assemble; the slot medium, the 68000's bus as
// the CPU sees it (big-endian) and the wait for the status block.
#pragma once

#include "emu/memory.h"
#include "mdimage.h"
#include "sysmachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// As md_cart_image (mdimage.h); a failure of either assembler fails the test.
inline std::vector<uint8_t> md_cart(const std::string &m68k, const std::string &z80 = "", asm_program *labels = nullptr)
{
	std::string error;
	std::vector<uint8_t> image = md_cart_image(m68k, z80, &error, labels);
	if (image.empty())
		ADD_FAILURE() << error;
	return image;
}

/* ----- the 68000's bus in a test ----- */

inline uint8_t md_peek(sys_machine &m, uint32_t address)
{
	return memory_read_byte_16be(m.program(), address);
}

inline uint16_t md_peek_word(sys_machine &m, uint32_t address)
{
	return memory_read_word_16be(m.program(), address);
}

// Runs in tenths of a second until the status block reads passed (0, DE
// after it); false after the seconds.
inline bool md_run_to_status(sys_machine &m, int seconds = 3)
{
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (md_peek(m, kMdStatus + 1) == 0xde && md_peek(m, kMdStatus) == 0)
			return true;
	}
	return false;
}

// The medium of a cartridge image in the slot "cart".
inline sys_setup md_setup(const std::vector<uint8_t> &cart, bool record = false)
{
	sys_setup how;
	how.media.push_back({ "cart", "test.bin", std::string(cart.begin(), cart.end()) });
	how.record = record;
	return how;
}
