// test_cart_lengths.cpp - cartridges of the consoles and home computers
// whose loaders know their smallest image, given from the command line: a
// file one byte shorter is refused at the start with its length and the
// smallest (exit 4), and one of the smallest length runs.
#include "mediastart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct length_case
{
	const char *system, *option, *file;
	std::string bytes;
	std::string cause;   // empty: the file runs
};

std::string zeros(size_t size) { return std::string(size, '\0'); }

// An Intellivision .rom file with no segment: the A8 byte, the count and its
// check, and the 50-byte table.
std::string empty_rom_file() { return std::string("\xa8\x00\xff", 3) + zeros(50); }

TEST(CartridgeLengths, ShorterThanTheSmallestIsRefusedAndTheSmallestRuns)
{
	const length_case cases[] = {
		// the CPU runs the file from its first byte
		{ "arcadia", "-cart", "s.bin", "", medium_too_short(0, 1) },
		{ "arcadia", "-cart", "s.bin", zeros(1), "" },
		{ "super80", "-cart", "s.rom", "", medium_too_short(0, 1) },
		{ "super80", "-cart", "s.rom", zeros(1), "" },
		// no ROM is shorter than the cartridge slot's smallest
		{ "czz50", "-cart", "s.rom", zeros(15), medium_too_short(15, 16) },
		{ "czz50", "-cart", "s.rom", zeros(16), "" },
		{ "dina", "-cart", "s.rom", zeros(7), medium_too_short(7, 16) },
		{ "svision", "-cart", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "svision", "-cart", "s.bin", zeros(16), "" },
		{ "tutor", "-cart", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "tutor", "-cart", "s.bin", zeros(16), "" },
		{ "gmaster", "-cart", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "gmaster", "-cart", "s.bin", zeros(16), "" },
		{ "astrocde", "-cart", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "astrocde", "-cart", "s.bin", zeros(16), "" },
		{ "bbcbc", "-cart", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "bbcbc", "-cart", "s.bin", zeros(16), "" },
		{ "vii", "-cart", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "vii", "-cart", "s.bin", zeros(16), "" },
		{ "vsmile", "-cart", "s.bin", zeros(7), medium_too_short(7, 16) },
		{ "intv", "-cart", "s.int", zeros(15), medium_too_short(15, 16) },
		{ "intv", "-cart", "s.int", zeros(16), "" },
		{ "intvkbd", "-cart1", "s.int", zeros(7), medium_too_short(7, 16) },
		{ "intvkbd", "-cart2", "s.bin", zeros(15), medium_too_short(15, 16) },
		{ "intvkbd", "-cart2", "s.bin", zeros(16), "" },
		// a .rom file's header and table
		{ "intv", "-cart", "s.rom", empty_rom_file().substr(0, 52), medium_too_short(52, 53) },
		{ "intv", "-cart", "s.rom", empty_rom_file(), "" },
		// the reset entry: the last 16 bytes of the address space
		{ "vboy", "-cart", "s.vb", zeros(15), medium_too_short(15, 16) },
		{ "vboy", "-cart", "s.vb", zeros(16), "" },
		// the reset entry at FFFF0, the end of the cartridge's first 64 KB
		{ "pasogo", "-cart", "s.bin", zeros(0xfff0), medium_too_short(0xfff0, 0x10000) },
		{ "pasogo", "-cart", "s.bin", zeros(0x10000), "" },
	};
	for (const length_case &c : cases)
		sys_expect_medium_start(c.system, c.option, c.file, c.bytes, c.cause.empty() ? nullptr : c.cause.c_str(), 2);
}

} // namespace
