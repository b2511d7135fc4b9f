// test_media_smallest_small.cpp - the smallest images of the small
// computers' slots from the command line: a file one byte shorter (or an
// empty one) is refused at mount with its cause and the media error's exit
// code; a file of the smallest length loads and the machine runs.
#include "mediastart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A KC 85 file: the 128-byte header block with its load and end addresses.
std::string kcc_header(uint16_t load, uint16_t end)
{
	std::string file(128, '\0');
	file[17] = char(load & 0xff), file[18] = char(load >> 8);
	file[19] = char(end & 0xff), file[20] = char(end >> 8);
	return file;
}

// A Z80 binary of no data: its end one below its start, not executed.
std::string z80bin_without_data()
{
	return std::string(7, '\0') + "\x1a" + std::string("\xff\xff\x00\x30\xff\x2f", 6);
}

struct smallest_case
{
	const char *system, *option, *file;
	std::string bytes;
	const char *cause;   // null: the file loads and the machine runs
};

TEST(MediaSmallest, ShorterFilesAreRefusedAndTheSmallestLoads)
{
	const char *const EMPTY = "The file is empty";
	// clang-format off
	const smallest_case cases[] = {
		// a ROM disk: any byte is a program the boot reads
		{ "vector06", "-cart", "e.emr", "", EMPTY },
		{ "vector06", "-cart", "one.emr", "\x76", nullptr },
		// a store line needs its count, number, separator and a digit or a mnemonic
		{ "ssem", "-cart", "s.snp", "1\n0000 ", "The file is 7 bytes long; the smallest image is 8 bytes" },
		{ "ssem", "-cart", "e.snp", "", EMPTY },
		{ "ssem", "-cart", "m.snp", "1\n0000 1", nullptr },
		{ "ssem", "-cart", "s.asm", "1\n0000 st", "The file is 9 bytes long; the smallest image is 10 bytes" },
		{ "ssem", "-cart", "m.asm", "1\n0000 stp", nullptr },
		// a drum: blank, or whole words of three bytes
		{ "pdp1", "-drum", "s.drm", "\x01\x02", "The file is 2 bytes long; the smallest image is 3 bytes" },
		{ "pdp1", "-drum", "e.drm", "", nullptr },
		{ "pdp1", "-drum", "w.drm", std::string("\x00\x00\x07", 3), nullptr },
		// a tape: blank, or at least a tape mark
		{ "ti990_10", "-magt1", "s.tap", std::string(3, '\0'), "The file is 3 bytes long; the smallest image is 4 bytes" },
		{ "ti990_10", "-magt1", "e.tap", "", nullptr },
		{ "ti990_10", "-magt1", "m.tap", std::string(4, '\0'), nullptr },
		// a KCC file: its header block
		{ "kc85_3", "-quik", "s.kcc", kcc_header(0x3000, 128).substr(0, 127),
		  "The file is 127 bytes long; the smallest image is 128 bytes" },
		{ "kc85_3", "-quik", "h.kcc", kcc_header(0x3000, 128), nullptr },
		// a Sorcerer snapshot is the registers and 64 KB; a Z80 binary its header
		{ "exidy", "-dump", "s.snp", std::string(7, 's'), "The file is 7 bytes long; the smallest image is 65564 bytes" },
		{ "exidy", "-dump", "m.snp", std::string(65564, '\0'), nullptr },
		{ "exidy", "-quik", "s.bin", z80bin_without_data().substr(0, 13),
		  "The file is 13 bytes long; the smallest image is 14 bytes" },
		{ "exidy", "-quik", "m.bin", z80bin_without_data(), nullptr },
		// a hex file of any length: what parses is stored
		{ "microtan", "-quik", "e.hex", "", EMPTY },
		{ "microtan", "-quik", "s.hex", "G20\n", nullptr },
		{ "microtan", "-quik", "m.hex", "{0 0\n", nullptr },
		// a CHIP-8 program holds an instruction; a raw program one byte
		{ "vip", "-quik", "s.c8", "\x12", "The file is 1 byte long; the smallest image is 2 bytes" },
		{ "vip", "-quik", "m.c8", std::string("\x12\x00", 2), nullptr },
		{ "vip", "-quik", "m.bin", std::string(1, '\0'), nullptr },
		{ "tmc1800", "-quik", "e.bin", "", EMPTY },
		{ "tmc1800", "-quik", "m.bin", std::string(1, '\0'), nullptr },
		{ "cosmicos", "-quik", "m.bin", std::string(1, '\0'), nullptr },
		{ "elf2", "-quik", "m.bin", std::string(1, '\0'), nullptr },
		{ "al8800bt", "-quik", "m.bin", "\x76", nullptr },
	};
	// clang-format on
	for (const smallest_case &c : cases)
		sys_expect_medium_start(c.system, c.option, c.file, c.bytes, c.cause, 3);
}

} // namespace
