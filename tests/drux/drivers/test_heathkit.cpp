// The Heathkit boards on monitors of ours (boardroms.h): the ET-3400's
// 6800, the H8's and H89's Z80 with their other firmware loaded one file
// over the other, blank screens; the H19's 6845 picture follows the
// registers our ROM writes through ports 0x60/0x61, with codes 0x80-0xFF
// shown as 0x00-0x7F; its BIOS choices.
#include "boardroms.h"
#include "systest.h"

#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

// Byte i is (i + 1) * seed modulo 256, so seed 7 gives 7, 14, 21 and so on; the same call rebuilds
// the data later for comparison.
std::vector<uint8_t> filled(size_t length, uint8_t seed)
{
	std::vector<uint8_t> bytes(length);
	for (size_t i = 0; i < length; i++)
		bytes[i] = uint8_t(i * seed + seed);
	return bytes;
}

TEST(Heathkit, SkeletonsRunTheirMonitorAndDrawNothing)
{
	struct board
	{
		const char *system, *rom;
		asm_target target;
		std::string source;
		// The 6800 fetches its reset vector from FFFE, so its image sits at the top of memory; the
		// Z80 starts executing at 0.
		uint32_t org;
		// Where the monitor leaves 'O' and 'K'. For the Z80 boards it must equal the address given
		// to z80_signature_source.
		unsigned ram;
		const char *last_other;   // the "otherroms" file that ends on top
	};
	const board boards[] = {
		{ "et3400", "et3400.bin", ASM_6800, m6800_signature_source(), 0xfc00, 0x10, nullptr },
		{ "h8", "2708_444-13_pam8.rom", ASM_Z80, z80_signature_source(0x0400, 0), 0, 0x0400, "2732_444-140_pam37.rom" },
		{ "h89", "2732_444-142_mtr90.rom", ASM_Z80, z80_signature_source(0x1000, 0), 0, 0x1000,
		  "2732_mms84a_magnoliamms.bin" },
	};
	for (const board &b : boards)
	{
		SCOPED_TRACE(b.system);
		sys_setup how;
		how.roms = { { b.rom, sys_assemble(b.target, b.source, b.org) } };
		if (b.last_other != nullptr)
			how.roms[b.last_other] = filled(0x1000, 7);
		sys_machine m(b.system, how);
		m.run_frames(3);
		EXPECT_EQ(memory_read_byte_8le(m.program(), b.ram), 'O');
		EXPECT_EQ(memory_read_byte_8le(m.program(), b.ram + 1), 'K');
		EXPECT_EQ(memory_read_byte_8le(m.program(), b.ram + 2), 0xff) << "nothing mapped there";
		if (b.last_other != nullptr)
		{
			const std::vector<uint8_t> top = filled(0x1000, 7);
			EXPECT_TRUE(std::equal(top.begin(), top.end(), memory_region_base(m, "otherroms")));
			// The file is 0x1000 bytes long, so the next byte must still hold 0xff.
			EXPECT_EQ(memory_region_base(m, "otherroms")[0x1000], 0xff);
		}
		EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(640, 480, [](int, int) { return 0u; })),
		          "");
	}
}

/* ----- H19 ----- */

std::vector<uint8_t> h19_font() { return filled(0x800, 37); }

// The picture of the registers given over video RAM offset low ^ high.
sys_picture h19_picture(const std::array<uint8_t, 16> &r)
{
	const std::vector<uint8_t> font = h19_font();
	// Register 9 holds the number of the last scan line in a row, one less than the height: 15
	// means 16 lines.
	const int lines = r[9] + 1;
	const unsigned start = unsigned(r[12] << 8 | r[13]);
	return sys_computed_picture(r[1] * 8, r[6] * lines, [&](int x, int y) {
		// Addresses wrap at 0x800. From 0x790 there are 112 cells left, so with 64 columns the
		// cell at row 1, column 48 comes from offset 0.
		const unsigned address = (start + unsigned(y / lines) * r[1] + unsigned(x / 8)) & 0x7ff;
		// Must match what the ROM leaves in video RAM: offset 0x123 holds 0x23 ^ 0x01 = 0x22.
		const uint8_t code = uint8_t((address & 0xff) ^ (address >> 8));
		// Each glyph takes 16 bytes, even in 10-line rows. The mask drops bit 7 of the code: 0x85
		// gives 0x050, the glyph of 0x05.
		const uint8_t glyph = font[((code << 4) & 0x7ff) | unsigned(y % lines)];
		return (glyph >> (7 - x % 8)) & 1 ? 0xffffffu : 0u;
	});
}

TEST(H19, PictureFollowsTheCrtcRegisters)
{
	// Indexed by 6845 register number. The 0x20 in register 10 turns the cursor off, which
	// h19_picture relies on, as it draws none.
	const std::array<uint8_t, 16> settings[] = {
		{ 99, 80, 84, 0x0a, 15, 0, 12, 13, 0, 15, 0x20, 0, 0x00, 0x00, 0, 0 },   // 80 x 12 of 16 lines
		{ 79, 64, 68, 0x0a, 24, 0, 20, 22, 0, 9, 0x20, 0, 0x07, 0x90, 0, 0 },    // 64 x 20 of 10 from 0x790
	};
	for (const auto &regs : settings)
	{
		SCOPED_TRACE(int(regs[1]));
		sys_setup how;
		how.roms = { { "2732_444-46_h19code.bin",
			           sys_assemble(ASM_Z80, crtc_board_source(0x60, 0x61, regs, 0xf800, 0x800, 0x2000, { 0x10, 0x10 }, 0)) },
			         { "2716_444-29_h19font.bin", h19_font() } };
		sys_machine m("h19", how);
		m.run_frames(20);
		// Checked before the picture, since a half-filled video RAM would only give a confusing
		// difference.
		ASSERT_EQ(memory_read_byte_8le(m.program(), 0x2003), 0x55) << "our firmware did not finish";
		EXPECT_EQ(sys_picture_difference(sys_frame(m), h19_picture(regs)), "");
	}
}

TEST(H19, BiosChoicesLoadTheirOwnFirmware)
{
	for (const char *bios : { "orig", "super", "brown" })
	{
		SCOPED_TRACE(bios);
		sys_setup how;
		how.options = { { "bios", bios } };
		// All three images are supplied every time, each with its own fill byte, so the option
		// alone decides which one is found in the region.
		how.roms = { { "2732_444-46_h19code.bin", std::vector<uint8_t>(0x1000, 0x11) },
			         { "2732_super19_h447.bin", std::vector<uint8_t>(0x1000, 0x22) },
			         { "brown.bin", std::vector<uint8_t>(0x1000, 0x33) } };
		sys_machine m("h19", how);
		const uint8_t want = std::string(bios) == "orig" ? 0x11 : std::string(bios) == "super" ? 0x22 : 0x33;
		// The last byte of the 4K image and the one after it: the chosen file fills 0x0000-0x0fff
		// and nothing follows it.
		EXPECT_EQ(memory_region_base(m, "maincpu")[0x0fff], want);
		EXPECT_EQ(memory_region_base(m, "maincpu")[0x1000], 0xff);
	}
}

} // namespace
