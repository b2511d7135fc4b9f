// The LLC-1 and LLC-2 on Z80 programs of ours (tests/support/gdr2rom.h,
// assembled with pasmo): the LLC-1's screen (row-major font, inverse
// codes) and its key scan with the three-read handshake; the LLC-2's
// screen, its encoder-ROM keyboard and the banking of monitor, BASIC and
// RAM as its program sees it.
#include "gdr2rom.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

sys_setup llc1_setup()
{
	sys_setup how;
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, gdr2rom::llc1_source());
	how.roms = { { "llc1-monitor.rom", rom }, { "llc1_zg.bin", gdr2rom::font(0x400, true, 128) } };
	return how;
}

// Character 1 a diagonal at the top left; 0x81 the same inverted beside it.
TEST(Llc1Screen, CodesWithBit7AreInverse)
{
	sys_machine m("llc1", llc1_setup());
	m.run_frames(3);
	const sys_picture want = sys_computed_picture(512, 128, [](int x, int y) {
		if (y >= 8 || x >= 16)
			return BLACK;
		const bool on = (x & 7) == y;
		return on != (x >= 8) ? WHITE : BLACK;
	});
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
}

// The scan every 0.2 s takes a line with one key down (later lines win);
// the program gets 0x5F, 0x00, the code.
TEST(Llc1Keyboard, OneKeyALineGivesItsCodeThroughTheHandshake)
{
	const struct { std::initializer_list<input_item_id> keys; uint8_t code; } cases[] = {
		{ { ITEM_ID_A }, 0x41 },
		{ { ITEM_ID_A, ITEM_ID_B }, 0x00 },           // two keys of LINE8: no code
		{ { ITEM_ID_A, ITEM_ID_B, ITEM_ID_H }, 0x48 },
		{ { ITEM_ID_0, ITEM_ID_Z }, 0x5a },           // LINE11 after LINE6
		{ { ITEM_ID_ENTER }, 0x0d },
	};
	for (const auto &c : cases)
	{
		sys_machine m("llc1", llc1_setup());
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(15);
		if (c.code == 0)
		{
			EXPECT_EQ(0, peek(m, 0x2003)) << "no key delivered";
			continue;
		}
		EXPECT_EQ(0x5f, peek(m, 0x2000));
		EXPECT_EQ(0x00, peek(m, 0x2001));
		EXPECT_EQ(c.code, peek(m, 0x2002));
		EXPECT_EQ(1, peek(m, 0x2003)) << "one key in 0.3 s";
	}
}

sys_setup llc2_setup()
{
	sys_setup how;
	std::vector<uint8_t> encoder(0x800, 0x00);
	encoder[0x000] = 0x77;   // never read: no key gives 0
	encoder[0x012] = 0x12;
	encoder[0x112] = 0x34;
	encoder[0x212] = 0x56;
	encoder[0x072] = 0x0d;
	std::vector<uint8_t> basic(0x2000, 0x00);
	basic[0] = 0xb5;
	how.roms = { { "scchmon_91.bin", sys_assemble(ASM_Z80, gdr2rom::llc2_source()) },
		         { "gsbasic.bin", basic },
		         { "llc2font.bin", gdr2rom::font(0x800, false) },
		         { "k7659n.bin", encoder } };
	return how;
}

TEST(Llc2Screen, CodeAtC000IsTheTopLeftCell)
{
	sys_machine m("llc2", llc2_setup());
	m.run_frames(3);
	const sys_picture want = sys_computed_picture(512, 256, [](int x, int y) { return x == y && y < 8 ? WHITE : BLACK; });
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
}

// BASIC at 4000 drops writes; RAM comes back at 4000; after the E0 write
// 0000 is RAM (filled with 0xCD) and takes writes.
TEST(Llc2Banking, BasicPageAndRomDisableAsTheProgramSeesThem)
{
	sys_machine m("llc2", llc2_setup());
	// before the program runs: the monitor reads at 0000 and drops writes
	const uint8_t monitor = peek(m, 0x0000);
	memory_write_byte_8le(m.program(), 0x0000, uint8_t(~monitor));
	EXPECT_EQ(monitor, peek(m, 0x0000));
	m.run_frames(2);
	EXPECT_EQ(0xb5, peek(m, 0xd001)) << "BASIC at 4000";
	EXPECT_EQ(0xb5, peek(m, 0xd002)) << "BASIC takes no writes";
	EXPECT_EQ(0xcd, peek(m, 0xd003)) << "RAM at 4000 again";
	EXPECT_EQ(0xcd, peek(m, 0xd004)) << "RAM at 0000 after port E0";
	EXPECT_EQ(0x5a, peek(m, 0xd005));
}

TEST(Llc2Keyboard, EncoderRomIndexedByRowBitAndShift)
{
	sys_machine m("llc2", llc2_setup());
	const struct { std::initializer_list<input_item_id> keys; uint8_t code; } cases[] = {
		{ {}, 0x00 },
		{ { ITEM_ID_Q }, 0x92 },                                    // A1 bit 1: 0x12
		{ { ITEM_ID_Q, ITEM_ID_LSHIFT }, 0xb4 },                    // 0x112
		{ { ITEM_ID_Q, ITEM_ID_RSHIFT, ITEM_ID_LCONTROL }, 0xb4 },  // Shift before Ctrl
		{ { ITEM_ID_Q, ITEM_ID_RCONTROL }, 0xd6 },                  // 0x212
		{ { ITEM_ID_Q, ITEM_ID_ENTER }, 0x92 },                     // A1 before A7
		{ { ITEM_ID_ENTER }, 0x8d },                                // A7 bit 1: 0x72
	};
	for (const auto &c : cases)
	{
		m.release_all();
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(2);
		EXPECT_EQ(c.code, peek(m, 0xd000));
	}
}

} // namespace
