// test_snes_cart.cpp - SNES cartridges on the snes record: copier headers,
// the header score and mapping mode, the mapping with its mirrors, chip and
// SRAM detection, the information log, battery RAM and bad images, with
// cartridges of our own (snescart.h).
#include "snescart.h"
#include "systest.h"

#include "drux/drivers/snes.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using snescart::layout;

std::string text(const std::vector<uint8_t> &bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

sys_setup cart_setup(const std::vector<uint8_t> &image, const std::string &file = "game.sfc")
{
	sys_setup how;
	how.roms = snescart::roms();
	how.media = { { "cart", file, text(image) } };
	return how;
}

snes_state *state(sys_machine &m)
{
	return snes_get_state(m);
}

// The byte at bank:addr of the CPU address image.
uint8_t at(uint32_t address)
{
	return snes_ram[address];
}

// A header of our own at base: reset vector to a SEI in the same 32 KB
// block, checksum and complement, the map byte, licensee 33 and small
// size fields: the full score of 20 where the map byte suits the base.
void put_header(std::vector<uint8_t> &image, uint32_t base, uint8_t map, uint16_t reset = 0x8000)
{
	if (image.size() < base + 0x40)
		image.resize(base + 0x40);
	uint8_t *h = &image[base];
	std::memcpy(h, "HEADER OF OUR OWN    ", 21);
	h[0x15] = map;
	h[0x16] = 0;
	h[0x17] = 0x0c;
	h[0x18] = 0;
	h[0x19] = 1;
	h[0x1a] = 0x33;
	h[0x1c] = 0x34;
	h[0x1d] = 0x12;
	h[0x1e] = 0xcb;
	h[0x1f] = 0xed;
	h[0x3c] = uint8_t(reset);
	h[0x3d] = uint8_t(reset >> 8);
	image[(reset & 0x7fff) | (base & ~0x7fffu)] = 0x78;
}

asm_program idle_program()
{
	asm_program program;
	program.bytes = sys_assemble(ASM_65816, snescart::program(""), 0x8000);
	program.labels["reset"] = 0x8000;
	return program;
}

/* ----- copier headers and the score ----- */

TEST(SnesCart, CopierHeadersAreSkipped)
{
	struct row
	{
		uint32_t    length;
		uint16_t    first_word;
		bool        swc;
		const char *line;
		uint32_t    skipped;
	};
	// clang-format off
	const row rows[] = {
		{ 0x80200, 0x0040, false, "Found header (size) - Skipped\n",  0x200 },
		{ 0x80200, 0x1234, false, "Found header (extra) - Skipped\n", 0x200 },
		{ 0x80200, 0x1234, true,  "Found header (SWC) - Skipped\n",   0x200 },
		{ 0x80000, 0x1234, false, "No header found.\n",               0 },
	};
	// clang-format on
	snescart::spec s;
	s.size = 0x80000;
	const std::vector<uint8_t> rom = snescart::make_image(s, idle_program());
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		std::vector<uint8_t> image(r.length - rom.size(), 0);
		if (!image.empty())
		{
			image[0] = uint8_t(r.first_word);
			image[1] = uint8_t(r.first_word >> 8);
		}
		if (r.swc)
		{
			image[8] = 0xaa;
			image[9] = 0xbb;
			image[10] = 0x04;
		}
		image.insert(image.end(), rom.begin(), rom.end());
		sys_machine m("snes", cart_setup(image));
		EXPECT_NE(m.log().find(r.line), std::string::npos) << m.log();
		EXPECT_EQ(state(m)->cart_size, r.length);
		EXPECT_EQ(state(m)->cart[0].map_mode, MODE_LOROM);
		// the header base and the reset vector of the image after the copier header
		EXPECT_EQ(at(0x00ffc0), 'D');
		EXPECT_EQ(at(0x00fffc) | at(0x00fffd) << 8, 0x8000);
	}
}

TEST(SnesCart, AResetVectorBelow8000ScoresNothing)
{
	std::vector<uint8_t> image(0x10000);
	put_header(image, 0x7fc0, 0x20, 0x8000);
	EXPECT_EQ(snescart_header_score(image.data(), 0x7fc0), 20);
	put_header(image, 0x7fc0, 0x20, 0x7fff);
	EXPECT_EQ(snescart_header_score(image.data(), 0x7fc0), 0);
}

// Scores as equal as they come: LoROM wins a tie with HiROM (ExLoROM with
// 32 at 7FD5), and the ExHiROM bonus of 4 wins a three-way tie.
TEST(SnesCart, ScoreTiesPickTheMode)
{
	struct row
	{
		bool        ex, exlo;
		uint8_t     mode;
		const char *line;
	};
	// clang-format off
	const row rows[] = {
		{ false, false, MODE_LOROM,   "\t HiROM/LoROM id: LoROM (LoROM: 20 , HiROM: 20, ExHiROM: 0)\n" },
		{ false, true,  MODE_EXLOROM, "\t HiROM/LoROM id: ExLoROM (LoROM: 20 , HiROM: 20, ExHiROM: 0)\n" },
		{ true,  false, MODE_EXHIROM, "\t HiROM/LoROM id: ExHiROM (LoROM: 20 , HiROM: 20, ExHiROM: 24)\n" },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.line);
		std::vector<uint8_t> image(0x420000);
		put_header(image, 0x7fc0, 0x20);
		put_header(image, 0xffc0, 0x21);
		if (r.exlo)
			image[0x7fd5] = 0x32;
		if (r.ex)
			put_header(image, 0x40ffc0, 0x25);
		else
			image.resize(0x200000);
		sys_machine m("snes", cart_setup(image));
		EXPECT_NE(m.log().find(r.line), std::string::npos) << m.log();
		EXPECT_EQ(state(m)->cart[0].map_mode, r.mode);
	}
}

} // anonymous namespace
