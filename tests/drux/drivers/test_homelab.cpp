// The Homelab family: the Homelab 2's keyboard lines selected by address
// and the character screens through the video RAM mirrors. No Homelab ROM is
// free: the machines boot a program of ours (tests/support/z80homesrom.h),
// assembled here with pasmo.
#include "systest.h"
#include "z80homesrom.h"

#include <gtest/gtest.h>

namespace {

sys_setup homelab_setup(const char *system)
{
	sys_setup how;
	const bool two = std::string(system) == "homelab2";
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, z80homesrom::homelab_source(two ? 0xc400 : 0xf800));
	if (rom.empty())
		return how;
	const char *first = two ? "hl2_1.rom" : std::string(system) == "homelab3" ? "hl3_1.rom"
	                                    : std::string(system) == "homelab4" ? "hl4_1.rom" : "brl1.rom";
	how.roms = { { first, rom }, { two ? "hl2.chr" : std::string(system) == "homelab3" ? "hl3.chr" : "hl4.chr",
		                           z80homesrom::char_rom(256) } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

TEST(HomelabKeyboard, AZeroAddressBitSelectsItsLine)
{
	sys_machine m("homelab2", homelab_setup("homelab2"));
	m.press(ITEM_ID_A);        // LINE4 bit 1
	m.press(ITEM_ID_RSHIFT);   // LINE0 bits 1-7
	m.run_frames(1);
	const struct { offs_t address; uint8_t value; } cases[] = {
		{ 0x38fe, 0x01 }, { 0x38ef, 0xfd }, { 0x38fd, 0xff },
		{ 0x3800, 0x01 }, { 0x38ff, 0xff }, { 0x3fee, 0x01 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.value, peek(m, c.address)) << std::hex << c.address;
}

TEST(HomelabScreen, TheMirroredCellShowsAtTheTopLeft)
{
	for (const char *system : { "homelab2", "homelab3", "homelab4", "brailab4" })
	{
		sys_machine m(system, homelab_setup(system));
		m.run_frames(2);
		const sys_picture frame = sys_frame(m);
		ASSERT_EQ(std::string(system) == "homelab2" ? 320 : 640, frame.width) << system;
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
				ASSERT_EQ(0xffffffffu, frame.at(x, y)) << system << " " << x << "," << y;
		EXPECT_NE(0xffffffffu, frame.at(8, 0)) << system;
	}
}

} // namespace
