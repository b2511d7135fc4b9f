// test_cgc7900.cpp - the CGC 7900 on its record, through 68000 code of our
// own assembled with binutils-m68k-linux-gnu: overlay cells drawn from a
// character ROM of ours, the foreground blink, the fixed answers of the
// disk and sync ports, and the overlay RAM's full 96 rows.
#include "cgc7900rom.h"
#include "systest.h"

#include "drux/machine/msm8251.h"
#include "emu/crsshair.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Glyph c, row r: c + r * 0x11, so every row of every character differs.
std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> chars(0x800);
	for (size_t i = 0; i < chars.size(); i++)
		chars[i] = uint8_t((i / 8) + (i % 8) * 0x11);
	return chars;
}

sys_setup rom_setup(const std::string &body)
{
	sys_setup how;
	how.roms = cgc7900_rom_files(sys_assemble(ASM_M68000, cgc7900_rom_source(body), 0x800000), char_rom());
	return how;
}

// The light pen's crosshair is drawn over the snapshot: off for the pictures.
void hide_crosshair(sys_machine &m)
{
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	settings.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 0, &settings);
}

uint16_t peekw(sys_machine &m, offs_t address) { return memory_read_word_16be(m.program(), address); }

constexpr uint32_t colours[8] = { 0xff000000, 0xff0000ff, 0xff00ff00, 0xff00ffff,
	                              0xffff0000, 0xffff00ff, 0xffffff00, 0xffffffff };

// Cell A = 1805, B = 0341 at row 0 column 1 and at row 95 column 84, the
// last cell the display reads.
const char *const cells_body = R"(
	move.w #0x1805,0xe38004
	move.w #0x0341,0xe38006
	move.w #0x1805,0xe3ff7c
	move.w #0x0341,0xe3ff7e
)";

uint32_t cells_pixel(int x, int y, bool foreground_shown)
{
	const int column = x / 8, row = y / 8;
	if (!((row == 0 && column == 1) || (row == 95 && column == 84)))
		return colours[0];
	const uint8_t g = uint8_t(0x41 + (y % 8) * 0x11);
	const bool set = (g >> (x % 8)) & 1;
	return colours[set && foreground_shown ? 3 : 5];
}

TEST(Cgc7900Video, CellDrawsItsCharacterInItsColours)
{
	sys_machine m("cgc7900", rom_setup(cells_body));
	hide_crosshair(m);
	m.run_frames(3);
	ASSERT_EQ(peekw(m, CGC7900_STATUS) >> 8, 0);
	const sys_picture got = sys_frame(m);
	ASSERT_EQ(got.width, 1024);
	ASSERT_EQ(got.height, 768);
	EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(1024, 768, [](int x, int y) { return cells_pixel(x, y, true); })), "");
}

TEST(Cgc7900Video, OverlayControlBit11BlinksTheForeground)
{
	sys_machine m("cgc7900", rom_setup(std::string(cells_body) + "\tmove.w #0x0800,0xe4001a\n"));
	hide_crosshair(m);
	const sys_picture shown = sys_computed_picture(1024, 768, [](int x, int y) { return cells_pixel(x, y, true); });
	const sys_picture hidden = sys_computed_picture(1024, 768, [](int x, int y) { return cells_pixel(x, y, false); });
	// the blink flips every 20 frames; sample the middle of five phases
	m.run_frames(10);
	const bool first = sys_picture_difference(sys_frame(m), shown).empty();
	EXPECT_TRUE(first || sys_picture_difference(sys_frame(m), hidden).empty());
	for (int phase = 1; phase <= 4; phase++)
	{
		SCOPED_TRACE(phase);
		m.run_frames(20);
		const bool expect_shown = (phase % 2 == 0) == first;
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expect_shown ? shown : hidden), "");
	}
}

TEST(Cgc7900Machine, FixedAnswersAndTheOverlayRamEnd)
{
	sys_machine m("cgc7900", rom_setup(R"(
	move.w #0,0xff8120
	move.w 0xff8120,0x1010
	move.w #0,0xff824a
	move.w 0xff824a,0x1012
	move.w #0xa55a,0xe3fffe
	move.w 0xe3fffe,0x1014
	move.w 0xa00000,0x1016
)"));
	m.run_frames(2);
	ASSERT_EQ(peekw(m, CGC7900_STATUS) >> 8, 0);
	EXPECT_EQ(peekw(m, CGC7900_RESULT), 0xfffb);       // disk status
	EXPECT_EQ(peekw(m, CGC7900_RESULT + 2), 0xffff);   // sync
	EXPECT_EQ(peekw(m, CGC7900_RESULT + 4), 0xa55a);   // the overlay RAM's last word
	EXPECT_EQ(peekw(m, CGC7900_RESULT + 6), 0x0000);   // z-mode
}

// The USARTs and the AY sit on the even bytes: a register written and read
// back through the AY, each USART's status as the chip gives it.
TEST(Cgc7900Machine, UsartsAndAyAnswerAtEvenAddresses)
{
	sys_machine m("cgc7900", rom_setup(R"(
	move.b #2,0xff83c0
	move.b #0x5a,0xff83c4
	move.b #0,0xff83c0
	move.b #0xa5,0xff83c4
	move.b #2,0xff83c0
	move.b 0xff83c2,0x1010
	move.b #0,0xff83c0
	move.b 0xff83c2,0x1011
	move.b 0xff8002,0x1012
	move.b 0xff8042,0x1013
)"));
	m.run_frames(2);
	ASSERT_EQ(peekw(m, CGC7900_STATUS) >> 8, 0);
	EXPECT_EQ(peekw(m, CGC7900_RESULT), 0x5aa5);
	for (const char *usart : { "uc10", "uc8" })
	{
		const uint8_t status = msm8251_status_r(machine_find_device(m, usart), 0);
		EXPECT_NE(status, 0x00) << usart;
		EXPECT_EQ(memory_read_byte_16be(m.program(), CGC7900_RESULT + (usart[2] == '1' ? 2 : 3)), status) << usart;
	}
}

} // namespace
