// test_media_short_home_computers.cpp - files shorter than the smallest image
// of their slot, given from the command line to the Laser 350, Osborne-1,
// X68000, CoCo 3, TRS-80, Primo, Kaypro and Microbee slots: each refused at
// mount with its cause and the media error's exit code; a file of the
// smallest length loads and the machine runs, as the Thomson cartridges of
// any length up to 16 KB do.
#include "mediastart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A Z80 binary quickload of data bytes at 0x8000, run from there.
std::string z80bin(size_t data)
{
	return std::string(7, '\0') + '\x1a' + std::string("\x00\x80\x00\x80", 4) + char(data - 1) + '\x80' +
	       std::string(data, '\0');
}

TEST(MediaShortHomeComputers, ShorterThanTheSmallestImageIsRefusedAndTheSmallestLoads)
{
	const char *const EMPTY = "The file is empty";
	// a /CMD object block of one byte at 6000 and its transfer there
	const std::string cmd = std::string("\x01\x03\x00\x60\x00\x02\x02\x00\x60", 9);
	const struct
	{
		const char *system, *option, *file;
		std::string bytes;
		const char *cause;   // null: it loads
	} cases[] = {
		{ "to7", "-cart", "e.m7", "", nullptr },   // one bank
		{ "to8", "-cart", "s.m7", std::string(7, 'c'), nullptr },
		{ "laser350", "-cart", "s.rom", std::string(7, 'c'), "The file is 7 bytes long; the smallest image is 2048 bytes" },
		{ "laser350", "-cart", "m.rom", std::string(2048, 'c'), nullptr },
		{ "osborne1", "-flop1", "s.img", std::string(7, 'd'),
		  "Invalid Osborne-1 disk image: shorter than one sector of 256 bytes" },
		{ "osborne1", "-flop1", "m.img", std::string(256, 'd'), nullptr },
		{ "x68000", "-flop1", "s.dim", std::string(7, 'd'), "Invalid DIM disk image: shorter than its header of 256 bytes" },
		{ "x68000", "-flop1", "m.dim", std::string(256, '\0'), nullptr },
		{ "coco3", "-hard", "s.vhd", std::string(7, 'h'), "The file is 7 bytes long; the smallest image is 256 bytes" },
		{ "coco3", "-hard", "e.vhd", "", nullptr },   // a blank disk
		{ "coco3", "-hard", "m.vhd", std::string(256, 'h'), nullptr },
		{ "trs80l2", "-quik", "s.cmd", cmd.substr(0, 2), "The file is 2 bytes long; the smallest image is 3 bytes" },
		{ "trs80l2", "-quik", "t.cmd", cmd.substr(5, 4), nullptr },   // the transfer record alone
		{ "trs80l2", "-quik", "m.cmd", cmd, nullptr },
		{ "primoa64", "-quik", "s.pp", std::string("\x00\x50\x00\x50", 4),
		  "The file is 4 bytes long; the smallest image is 5 bytes" },
		{ "primoa64", "-quik", "m.pp", std::string("\x00\x50\x00\x50\x76", 5), nullptr },
		{ "kayproii", "-quik", "e.com", "", EMPTY },
		{ "kayproii", "-quik", "m.com", "\xc9", nullptr },
		{ "mbee", "-quik1", "e.com", "", EMPTY },
		{ "mbee", "-quik1", "m.com", "\xc9", nullptr },
		{ "mbee", "-quik2", "s.bin", z80bin(1).substr(0, 13), "The file is 13 bytes long; the smallest image is 14 bytes" },
		{ "mbee", "-quik2", "m.bin", z80bin(1), nullptr },
	};
	// past the quickloads' delays (three seconds at most)
	for (const auto &c : cases)
		sys_expect_medium_start(c.system, c.option, c.file, c.bytes, c.cause, 4);
}

} // namespace
