// test_intv.cpp - the Intellivision and its Keyboard Component on their
// records: executives of our own hand-encoded for the CP1610 (and a 6502
// program through ca65) that read the hand controllers, write the RAMs, the
// sound chip and the STIC; the cartridge loader's formats and bad input.
#include "intvrom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/intv.h"
#include "emu/cpu/cp1610/cp1610dasm.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/ay8910.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <zlib.h>
#include <string>
#include <vector>

namespace {

// The CP1610 addresses words while the memory system counts bytes, so the address is doubled: word
// 0x0100 is at byte 0x0200. The tests below use the console's own word addresses throughout.
uint16_t word(sys_machine &m, uint32_t at) { return memory_read_word_16be(m.program(), offs_t(at << 1)); }
// Writes through the CPU's program space, so a test can set STIC registers and GRAM without a
// program doing it.
void put_word(sys_machine &m, uint32_t at, uint16_t v) { memory_write_word_16be(m.program(), offs_t(at << 1), v); }

// The console's RAMs are static and keep what an earlier machine left:
// each machine of these tests starts them cleared.
sys_setup exec_setup(const intv_program &p)
{
	sys_setup how;
	how.roms = intv_roms(p);
	// A test that needs more preparation must wrap this hook and call it, not replace it, or the
	// RAMs keep what the previous machine left. TextOverlayShowsAndHides does so.
	how.before = [](test_machine &) {
		std::memset(intv_ram8, 0, sizeof intv_ram8);
		std::memset(intv_ram16, 0, sizeof intv_ram16);
		std::memset(intv_gram, 0, sizeof intv_gram);
	};
	return how;
}

TEST(IntvProgram, EncodingsMatchTheDisassembler)
{
	intv_program p;
	// One instruction of each kind the other tests rely on. If an encoding were wrong, they would
	// fail for reasons unrelated to the machine.
	p.mvii(0x1234, 0).mvo(0, 0x0100).mvi(0x01fe, 3).poke(0x0020, 0);
	p.branch_back(0x1000);
	p.halt_loop();
	for (const intv_line &l : p.lines())
	{
		uint8_t bytes[8] = {};
		for (size_t i = 0; i < l.words.size(); i++)
		{
			// The disassembler reads bytes, high half first: 0x1234 becomes 0x12, 0x34. The buffer
			// has room for instructions of up to four words.
			bytes[2 * i] = uint8_t(l.words[i] >> 8);
			bytes[2 * i + 1] = uint8_t(l.words[i]);
		}
		char text[DASM_BUFFER_SIZE];
		// The return value carries flags beside the length. The mask removes them, and what is
		// left counts words, not bytes.
		const uint32_t length = cp1610_dasm(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.words.size()) << l.text;
	}
}

TEST(IntvRecords, ParentsFlagsAndSlots)
{
	const game_driver *intv = driver_find_by_name("intv");
	const game_driver *srs = driver_find_by_name("intvsrs");
	const game_driver *kbd = driver_find_by_name("intvkbd");
	ASSERT_TRUE(intv && srs && kbd);
	EXPECT_STREQ(srs->parent, "intv");
	EXPECT_STREQ(kbd->parent, "intv");
	// Compares the pointers, so both records must name the very same machine configuration, not
	// merely equal ones.
	EXPECT_EQ(srs->machine_config, intv->machine_config);
	EXPECT_EQ(intv->flags, 0u);
	EXPECT_EQ(kbd->flags, uint32_t(GAME_NOT_WORKING));
	const std::string console = sys_listxml("intv"), keyboard = sys_listxml("intvkbd");
	EXPECT_NE(sys_listxml("intvsrs").find("searsexc.bin"), std::string::npos);
	EXPECT_NE(console.find("\"cart\""), std::string::npos);
	EXPECT_NE(keyboard.find("\"cart1\""), std::string::npos);
	EXPECT_NE(keyboard.find("\"cart2\""), std::string::npos);
	// The quotes are part of the search text. Without them "cart" would also be found inside
	// "cart1" and "cart2".
	EXPECT_EQ(keyboard.find("\"cart\""), std::string::npos);
	EXPECT_NE(keyboard.find("cpu2d.u21"), std::string::npos);
}

/* ----- the console's memory, controllers and sound chip ----- */

TEST(IntvMachine, RamWidthsAndTheSoundRegisterMap)
{
	intv_program p;
	// The same value goes to both RAMs. The one at 0x0100 is eight bits wide and keeps 0x34, while
	// the one at 0x0200 keeps all of 0x1234.
	p.poke(0x0100, 0x1234).poke(0x0200, 0x1234);
	// The narrow RAM is also read by the CPU and copied to the wide one, which shows that the
	// upper byte reads as 0 to a program too.
	p.mvi(0x0100, 1).mvo(1, 0x0201);
	p.poke(0x01f3, 0x55);   // AY register 11
	p.halt_loop();
	sys_machine m("intv", exec_setup(p));
	m.run_frames(2);
	EXPECT_EQ(word(m, 0x0100), 0x0034);
	EXPECT_EQ(word(m, 0x0200), 0x1234);
	EXPECT_EQ(word(m, 0x0201), 0x0034);
	running_device *ay = machine_find_device(m, "ay8910");
	// The AY has to be told the register before it is read. Selecting 11 shows that address 0x01f3
	// leads to register 11 and not 3: the chip's registers do not follow address order.
	ay8910_address_w(ay, 0, 11);
	EXPECT_EQ(ay8910_r(ay, 0), 0x55);
}

TEST(IntvMachine, HandControllersReadOnBothPorts)
{
	struct key_case
	{
		std::vector<input_item_id> keys;
		uint16_t value;
	};
	// The lines are active low, so no key reads 0xff and keys held together clear their bits
	// together. Keypad 1 clears bits 7 and 0, giving 0x7e, and up also clears bit 2, giving 0x7a.
	// Keypad plus clears bits 5 and 3, giving 0xd7.
	for (const key_case &c : { key_case{ {}, 0xff }, key_case{ { ITEM_ID_1_PAD }, 0x7e },
	                           key_case{ { ITEM_ID_1_PAD, ITEM_ID_UP }, 0x7a },
	                           key_case{ { ITEM_ID_PLUS_PAD }, 0xd7 } })
	{
		SCOPED_TRACE(c.value);
		intv_program p;
		p.mvi(0x01fe, 1).mvo(1, 0x0210).mvi(0x01ff, 2).mvo(2, 0x0211);
		// The program keeps going round, so the values in RAM follow the keys pressed after the
		// machine was built. One key must show at both 0x01fe and 0x01ff.
		p.branch_back(0x1000);
		sys_machine m("intv", exec_setup(p));
		for (input_item_id k : c.keys)
			m.press(k);
		m.run_frames(3);
		EXPECT_EQ(word(m, 0x0210), c.value);
		EXPECT_EQ(word(m, 0x0211), c.value);
	}
}

TEST(IntvSound, ToneAtClockOverSixteenPeriods)
{
	// The two periods use different halves of the register pair. 0x0100 has only its high part set
	// and should sound at about 437 Hz; 0x0040 has only its low part set and should sound at about
	// 1748 Hz.
	for (uint16_t period : { 0x0100, 0x0040 })
	{
		SCOPED_TRACE(period);
		intv_program p;
		p.poke(0x01f0, period & 0xff).poke(0x01f4, period >> 8);   // registers 0 and 1
		// The enable bits are active low: 0x3e leaves only bit 0 clear, which is tone A.
		p.poke(0x01f8, 0x3e);                                     // register 7: tone A only
		p.poke(0x01fb, 0x0f);                                     // register 8: loudest
		p.halt_loop();
		sys_setup how = exec_setup(p);
		how.record = true;
		sys_machine m("intv", how);
		m.run_frames(30);
		const std::vector<int16_t> mono = sys_channel(m.samples(), 0);
		// Measures the second half of the recording only, which leaves out the start-up.
		const size_t from = mono.size() / 2;
		const double want = 1789772.0 / (16.0 * period);
		// The level is checked first, as the frequency of a silent recording would mean nothing.
		EXPECT_GT(sys_tone_level(mono, from), 500);
		EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate(), from), want, want * 0.01);
	}
}

/* ----- the STIC ----- */

const uint32_t INTV_RGB[16] = { 0xff000000, 0xff002dff, 0xffff3d10, 0xffc9cfab, 0xff386b3f, 0xff00a756, 0xfffaea50,
	                            0xfffffcff, 0xffbdacc8, 0xff24b8ff, 0xffffb41f, 0xff546e00, 0xffff4e57, 0xffa496ff,
	                            0xff75cc80, 0xffb51a58 };

// An executive that sets cards, then enables the display every pass.
intv_program stic_program(const std::vector<std::pair<uint16_t, uint16_t>> &pokes)
{
	intv_program p;
	for (const auto &w : pokes)
		p.poke(w.first, w.second);
	// The loop's address is taken after the pokes, so they run once and only the write to 0x0020
	// repeats. That matters to tests that change registers from outside: the program will not
	// overwrite them.
	const uint32_t loop = p.pc();
	p.poke(0x0020, 0);
	p.branch_back(loop);
	return p;
}

TEST(IntvStic, FrameEqualsTheCardsAndMobs)
{
	// foreground/background cards: card 0 GROM 5 in colour 2 on 9; card 21
	// GROM 63 in colour 6 on 3; MOB 0, GROM card 9, colour 13, at (40, 30)
	const uint16_t w0 = uint16_t(5 << 3 | 2 | 1 << 9 | 1 << 12);              // bg 1 + 8 = 9
	const uint16_t w21 = uint16_t(63 << 3 | 6 | 1 << 9 | 1 << 10);            // bg 3
	// The colour's fourth bit stands apart from the other three: 5 in the low bits and 8 from bit
	// 12 make 13.
	const uint16_t mob_attr = uint16_t(9 << 3 | 5 | 1 << 12);                 // colour 13
	intv_program p = stic_program({ { 0x0200, w0 }, { 0x0215, w21 }, { 0x0000, 0x0300 | 40 }, { 0x0008, 30 },
	                                { 0x0010, mob_attr }, { 0x002c, 4 } });
	sys_machine m("intv", exec_setup(p));
	m.run_frames(4);
	// The picture is 20 by 12 cards, each card pixel drawn as two by two, which gives 320 by 192.
	const sys_picture want = sys_computed_picture(320, 192, [&](int x, int y) {
		// Position 8 is the left or top edge of the picture, hence the 16 screen pixels taken off.
		// The MOB at (40, 30) starts at (64, 44). It is 16 pixels wide but only 8 lines high, as
		// its rows are one line each without yres. It is tested before the cards because it lies
		// in front.
		const int mx = x - (2 * 40 - 16), my = y - (2 * 30 - 16);
		if (mx >= 0 && mx < 16 && my >= 0 && my < 8 && (intv_grom_row(9, my) & (0x80 >> (mx / 2))))
			return INTV_RGB[13];
		// Cards are numbered along the rows: pixel (20, 18) is in cell 1 * 20 + 1 = 21, card row
		// 1, card column 2.
		const int cell = (y / 16) * 20 + x / 16, row = (y % 16) / 2, bit = 0x80 >> ((x % 16) / 2);
		if (cell == 0)
			return INTV_RGB[(intv_grom_row(5, row) & bit) ? 2 : 9];
		if (cell == 21)
			return INTV_RGB[(intv_grom_row(63, row) & bit) ? 6 : 3];
		return INTV_RGB[0];   // card word 0: GROM 0 in colour 0 on 0
	});
	const sys_picture got = sys_frame(m);
	EXPECT_TRUE(got == want) << sys_picture_difference(got, want);
}

TEST(IntvStic, BorderWithoutTheEnableWrite)
{
	intv_program p;
	// The program writes the border colour and nothing to 0x0020, so the whole picture must show
	// colour 5 and no cards.
	p.poke(0x002c, 5).halt_loop();
	sys_machine m("intv", exec_setup(p));
	m.run_frames(3);
	const sys_picture got = sys_frame(m);
	const sys_picture want = sys_computed_picture(320, 192, [](int, int) { return INTV_RGB[5]; });
	EXPECT_TRUE(got == want) << sys_picture_difference(got, want);
}

TEST(IntvStic, ColourStackAdvancesOnBit13Only)
{
	// GRAM card 0 (all zero): a card shows its stack colour everywhere
	const uint16_t plain = 0x0800, advance = 0x2800;
	// A coloured-squares card holds four 3-bit colours. The fourth is split over bits 9, 10 and
	// 13, so here bit 13 is the 4 of 1 + 2 + 4 = 7 and must not advance the stack as it does in an
	// ordinary card.
	const uint16_t squares = uint16_t(0x1000 | 7 | 1 << 3 | 7 << 6 | 0x0200 | 0x0400 | 0x2000);   // q3 = 7
	intv_program p;
	p.poke(0x0028, 1).poke(0x0029, 2).poke(0x002a, 3).poke(0x002b, 4);
	p.poke(0x0200, plain).poke(0x0201, advance).poke(0x0202, squares).poke(0x0203, plain).poke(0x0204, advance);
	// Fills the rest of the 240 cards, so that no cell is left with a zero word, which would
	// select a GROM card.
	for (uint16_t i = 5; i < 240; i++)
		p.poke(uint16_t(0x0200 + i), plain);
	// It is the read that selects the mode. The value landing in register 0 is not used, and the
	// next poke overwrites that register.
	p.mvi(0x0021, 0);   // colour-stack mode
	const uint32_t loop = p.pc();
	p.poke(0x0020, 0).branch_back(loop);
	sys_machine m("intv", exec_setup(p));
	m.run_frames(4);
	const sys_picture got = sys_frame(m);
	// Sample points are four pixels inside each 16-pixel card: x = 4, 20, 36, 52 and 68 are cards
	// 0 to 4. Card 2 is sampled in its four quarters, at x = 36 and 44 and y = 4 and 12.
	EXPECT_EQ(got.at(4, 4), INTV_RGB[1]);
	EXPECT_EQ(got.at(20, 4), INTV_RGB[2]);     // advanced before its colours
	EXPECT_EQ(got.at(36, 4), INTV_RGB[2]);     // q0 = 7: the stack's entry 1
	EXPECT_EQ(got.at(36, 12), INTV_RGB[2]);    // q2 = 7
	EXPECT_EQ(got.at(44, 4), INTV_RGB[1]);     // q1 = 1
	EXPECT_EQ(got.at(44, 12), INTV_RGB[2]);    // q3 = 7: the stack's entry 1, not advanced
	EXPECT_EQ(got.at(52, 4), INTV_RGB[2]);     // still entry 1
	EXPECT_EQ(got.at(68, 4), INTV_RGB[3]);     // advanced once more
}

TEST(IntvStic, MobCollisions)
{
	intv_program p = stic_program({});
	struct mob
	{
		int n;
		uint16_t x, y, attr;
	};
	struct collision_case
	{
		const char *name;
		std::vector<mob> mobs;
		std::vector<std::pair<int, uint16_t>> want;     // collision register, its MOB bits
	};
	// Bit 8 lets a MOB take part in collisions and bit 9 makes it visible. The two are separate,
	// which the third case depends on.
	const uint16_t shown = 0x0300, hidden = 0x0100;   // interacts, with or without visible
	const uint16_t card9 = 9 << 3;                      // GROM card 9, colour 0
	// Each hit must show from both sides. When MOBs 2 and 5 touch, register 2 holds 0x20 for MOB 5
	// and register 5 holds 0x04 for MOB 2. The second case gives MOB 5 no x bits, so its position
	// is 0 and both registers must stay 0.
	const std::vector<collision_case> cases = {
		{ "2 and 5 overlap", { { 2, uint16_t(shown | 40), 30, card9 | 1 }, { 5, uint16_t(shown | 41), 30, card9 } },
		  { { 2, 1 << 5 }, { 5, 1 << 2 } } },
		{ "xpos 0 neither draws nor collides", { { 2, uint16_t(shown | 40), 30, card9 }, { 5, shown, 30, card9 } },
		  { { 2, 0 }, { 5, 0 } } },
		{ "invisible still collides", { { 2, uint16_t(hidden | 40), 30, card9 }, { 5, uint16_t(shown | 40), 30, card9 } },
		  { { 2, 1 << 5 }, { 5, 1 << 2 } } },
	};
	for (const collision_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// A fresh machine for each case, so collisions recorded in one case cannot show up in the
		// next.
		sys_machine m("intv", exec_setup(p));
		for (const mob &o : c.mobs)
		{
			// A MOB's registers lie eight apart: for MOB 2, x is at 0x02, y at 0x0a, attributes at
			// 0x12 and collisions at 0x1a.
			put_word(m, uint32_t(o.n), o.x);
			put_word(m, uint32_t(8 + o.n), o.y);
			put_word(m, uint32_t(16 + o.n), o.attr);
		}
		m.run_frames(3);
		for (const auto &w : c.want)
			EXPECT_EQ(word(m, uint32_t(0x18 + w.first)) & 0xff, w.second) << w.first;   // MOB bits
	}
}

TEST(IntvStic, MobSizesAndFlips)
{
	struct size_case
	{
		const char *name;
		uint16_t x_bits, y_bits;   // doublex in X; yres, sizes and flips in Y
	};
	// Each bit is tried by itself before they are combined, so a failure names the feature. The
	// last case joins both flips, double width and size 4.
	const std::vector<size_case> cases = {
		{ "plain", 0, 0 },
		{ "double width", 0x0400, 0 },
		{ "yres, size 2", 0, 0x0080 | 0x0100 },
		{ "size 8", 0, 0x0300 },
		{ "x flip", 0, 0x0400 },
		{ "y flip, yres", 0, 0x0800 | 0x0080 },
		{ "all", 0x0400, 0x0c00 | 0x0200 },
	};
	// GRAM card 2: an asymmetric pattern
	const uint8_t rows[8] = { 0x80, 0xc0, 0xe1, 0x13, 0x0f, 0x30, 0x55, 0x01 };
	for (const size_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		intv_program p = stic_program({});
		sys_machine m("intv", exec_setup(p));
		// GRAM starts at word 0x3800 with eight words to a card, so card 2 is at 0x3810.
		for (int r = 0; r < 8; r++)
			put_word(m, uint32_t(0x3800 + 16 + r), rows[r]);
		const int X = 30, Y = 20;
		// The registers of MOB 3. Bit 9 makes it visible, and bit 11 of the attributes takes card
		// 2 from GRAM instead of GROM.
		put_word(m, 0x03, uint16_t(0x0200 | c.x_bits | X));
		put_word(m, 0x0b, uint16_t(c.y_bits | Y));
		put_word(m, 0x13, uint16_t(0x0800 | 2 << 3 | 6));
		m.run_frames(3);
		const bool doublex = c.x_bits & 0x0400, yres = c.y_bits & 0x0080, xflip = c.y_bits & 0x0400,
		           yflip = c.y_bits & 0x0800;
		// The two size bits are a power of two, and yres doubles the height by adding a second
		// card, not by stretching the first. "yres, size 2" gives scale 2 and 8 * 2 * 2 = 32
		// lines.
		const int scale = 1 << ((c.y_bits >> 8) & 3), lines = 8 * scale * (yres ? 2 : 1), width = doublex ? 16 : 8;
		const sys_picture want = sys_computed_picture(320, 192, [&](int x, int y) {
			const int l = (x - (2 * X - 16)) / 2, k = y - (2 * Y - 16);
			// The left edge is tested on x itself, because the division above rounds toward zero:
			// at x = 43, one pixel outside, l would be 0 and look like the first column.
			if (x < 2 * X - 16 || l >= width || k < 0 || k >= lines)
				return INTV_RGB[0];
			const int kk = yflip ? lines - 1 - k : k, ll = xflip ? width - 1 - l : l;
			const int src = kk / scale, bit = doublex ? ll / 2 : ll;
			// rows past the card's eight come from the next GRAM card: zero
			const uint8_t data = src < 8 ? rows[src] : 0;
			return (data & (0x80 >> bit)) ? INTV_RGB[6] : INTV_RGB[0];
		});
		const sys_picture got = sys_frame(m);
		EXPECT_TRUE(got == want) << sys_picture_difference(got, want);
	}
}

TEST(IntvStic, BehindHidesButCollidesAndGramPastTheEndIsSolid)
{
	// background card 0: GROM card 3 in colour 1 on black; MOB 2 over it:
	// GRAM card 63 with yres reads rows 504-519, the last eight solid
	intv_program p = stic_program({ { 0x0200, 3 << 3 | 1 } });
	// The two runs differ only in bit 13 of the attributes. It may change the picture but not the
	// collision.
	for (bool behind : { true, false })
	{
		SCOPED_TRACE(behind);
		sys_machine m("intv", exec_setup(p));
		// Position 8, 8 puts the MOB at the picture's top left corner, and yres makes it 16 lines
		// high, so it covers card 0 exactly.
		put_word(m, 0x02, 0x0300 | 8);
		put_word(m, 0x0a, 0x0080 | 8);
		put_word(m, 0x12, uint16_t((behind ? 0x2000 : 0) | 0x0800 | 63 << 3 | 1 | 1 << 12));   // colour 9
		m.run_frames(3);
		// Bit 8 of the collision register reports the background. It must be set whether the MOB
		// is drawn in front or behind.
		EXPECT_EQ(word(m, 0x1a) & 0x100, 0x100);
		const sys_picture got = sys_frame(m);
		for (int y = 0; y < 16; y++)
			for (int x = 0; x < 16; x++)
			{
				const bool fg = (intv_grom_row(3, y / 2) & (0x80 >> (x / 2))) != 0;
				const bool mob = y >= 8;
				// A MOB behind the background gives way only to foreground pixels. It still covers
				// the card's background colour.
				const uint32_t want = mob && !(fg && behind) ? INTV_RGB[9] : INTV_RGB[fg ? 1 : 0];
				ASSERT_EQ(got.at(x, y), want) << x << "," << y;
			}
	}
}

TEST(IntvStic, WritingACollisionRegisterKeepsItsOwnBitClear)
{
	intv_program p = stic_program({});
	sys_machine m("intv", exec_setup(p));
	// MOB 2 cannot collide with itself, so bit 2 is dropped: 0x3ff becomes 0x3fb. In the second
	// write the register also keeps only ten bits: 0xffff becomes 0x3ff, and without bit 7 it is
	// 0x37f.
	put_word(m, 0x1a, 0x3ff);
	EXPECT_EQ(word(m, 0x1a), 0x3fb);
	put_word(m, 0x1f, 0xffff);
	EXPECT_EQ(word(m, 0x1f), 0x37f);
}

/* ----- the Keyboard Component ----- */

TEST(IntvKeyboard, SharedRamRowSelectAndTextBlank)
{
	intv_program p;
	// The shared RAM is ten bits wide, so the 6502 should find 0x34 at $0005 and the upper two
	// bits, 0x02, at $4105.
	p.poke(0x8005, 0x1234).halt_loop();
	// The loop at wait holds the 6502 until the CP1610's word arrives, as the two CPUs start
	// together. Writing $ff to $4105 then sets both upper bits, which gives 0x0334 on the
	// console's side. $b7fb is written after the one-time results, and the last loop keeps reading
	// the selected key row into $b7fa.
	const std::vector<uint8_t> code = sys_assemble(ASM_6502,
	                                               "        .org $c000\n"
	                                               "start:  sei\n"
	                                               "wait:   lda $0005\n"
	                                               "        cmp #$34\n"
	                                               "        bne wait\n"
	                                               "        sta $b7f8\n"
	                                               "        lda $4105\n"
	                                               "        sta $b7f9\n"
	                                               "        lda #$ff\n"
	                                               "        sta $4105\n"
	                                               "        lda #1\n"
	                                               "        sta $4044\n"
	                                               "        sta $4047\n"
	                                               "        lda #0\n"
	                                               "        sta $4043\n"
	                                               "        lda #1\n"
	                                               "        sta $b7fb\n"
	                                               "rows:   lda $4060\n"
	                                               "        sta $b7fa\n"
	                                               "        jmp rows\n",
	                                               0xc000);
	std::vector<uint8_t> vectors(0x1000, 0xea);
	const uint8_t tail[6] = { 0x00, 0xc0, 0x00, 0xc0, 0x00, 0xc0 };   // NMI, reset, IRQ: C000 (IRQs stay masked)
	// Offset 0xffa of a 4 KB ROM ending at $ffff is $fffa, where the 6502 keeps its three vectors,
	// low byte first.
	std::memcpy(vectors.data() + 0xffa, tail, 6);
	sys_setup how = exec_setup(p);
	how.roms["0104.u20"] = code;
	how.roms["cpu2d.u21"] = vectors;
	sys_machine m("intvkbd", how);
	m.press(ITEM_ID_A);   // row 9, bit 0
	m.run_frames(3);
	address_space *kb = device_get_space(machine_find_device(m, "keyboard"), ADDRESS_SPACE_PROGRAM);
	// The marker is checked first, as the other results are complete only once the 6502 has
	// written it.
	ASSERT_EQ(memory_read_byte_8le(kb, 0xb7fb), 1);
	EXPECT_EQ(memory_read_byte_8le(kb, 0xb7f8), 0x34);
	EXPECT_EQ(memory_read_byte_8le(kb, 0xb7f9), 0x02);
	// Key lines are active low: A clears bit 0 of its row, so 0xff becomes 0xfe.
	EXPECT_EQ(memory_read_byte_8le(kb, 0xb7fa), 0xfe);
	EXPECT_EQ(word(m, 0x8005), 0x0334);
	EXPECT_EQ(intvkbd_text_blanked, 1);
}

TEST(IntvKeyboard, TextOverlayShowsAndHides)
{
	intv_program p = stic_program({});
	std::vector<uint8_t> font(0x800, 0);
	// Eight bytes to a character puts 0x41 at offset 0x208. The right half stays dark so that the
	// test can look through it.
	for (int r = 0; r < 8; r++)
		font[size_t(0x41 * 8 + r)] = 0xf0;   // character 0x41: the left half lit
	std::vector<uint8_t> vectors(0x1000, 0xea);
	const uint8_t tail[6] = { 0x00, 0xc0, 0x00, 0xc0, 0x00, 0xc0 };
	std::memcpy(vectors.data() + 0xffa, tail, 6);
	for (int show : { 1, 0 })
	{
		SCOPED_TRACE(show);
		// text row 1 is the first shown: the top row starts at 0
		const std::vector<uint8_t> code = sys_assemble(ASM_6502,
		                                               "        .org $c000\n"
		                                               "        sei\n"
		                                               "        lda #$41\n"
		                                               "        sta $b840\n"
		                                               "        lda #" + std::to_string(show) + "\n"
		                                               "        sta $4043\n"
		                                               "done:   jmp done\n",
		                                               0xc000);
		sys_setup how = exec_setup(p);
		how.roms["0104.u20"] = code;
		how.roms["cpu2d.u21"] = vectors;
		how.roms["4c52.u34"] = font;
		// The earlier hook is captured and run first, so the console's RAMs are still cleared. The
		// text settings are plain globals which this 6502 program does not write, so they are set
		// by hand. Cursor row 0xff lies beyond the 25 rows and keeps the cursor out of the
		// picture.
		how.before = [before = how.before](test_machine &t) {
			before(t);
			text_rows = 25;
			text_top_row = 0;
			cursor_row = 0xff;
		};
		sys_machine m("intvkbd", how);
		m.run_frames(3);
		const sys_picture got = sys_frame(m);
		// Comparing two truths checks both passes with one line: colour 7 must be there when show
		// is 1 and absent when it is 0.
		EXPECT_EQ(got.at(0, 0) == INTV_RGB[7], show == 1);
		EXPECT_EQ(got.at(1, 7) == INTV_RGB[7], show == 1);
		EXPECT_NE(got.at(5, 0), INTV_RGB[7]);   // the unlit half shows the console's picture
	}
}

/* ----- the loader ----- */

std::vector<uint8_t> words_be(size_t count, uint16_t base)
{
	// Consecutive values, high byte first: words_be(2, 0x100) gives 01 00 01 01. As each word
	// differs from its neighbours, a segment loaded at the wrong place or with its bytes swapped
	// shows up.
	std::vector<uint8_t> out;
	for (size_t i = 0; i < count; i++)
	{
		out.push_back(uint8_t((base + i) >> 8));
		out.push_back(uint8_t(base + i));
	}
	return out;
}

// One call of the loader and what it should leave. An expected word of 0xffff means the region was
// not touched there, as the test fills it with that value first. A null extrainfo stands for a
// file with no hash entry.
struct load_case
{
	const char *name, *ext, *extrainfo;
	std::vector<uint8_t> file;
	int result;
	std::vector<std::pair<uint32_t, uint16_t>> words;   // expected region words
	const char *log;                                    // a logged line, or null
};

std::vector<uint8_t> rom_file(int count, uint8_t check, std::vector<std::pair<uint8_t, uint8_t>> segments, size_t tail)
{
	// The check byte is the complement of the count, 0xfe for 1 and 0xfd for 2. It is a separate
	// argument so that a case can pass one that does not match.
	std::vector<uint8_t> f = { 0xa8, uint8_t(count), check };
	for (const auto &s : segments)
	{
		f.push_back(s.first);
		f.push_back(s.second);
		// A segment names its first and last page, both included: 0x60 to 0x61 is two pages, 512
		// words. Each word is its own address, so the word expected at 0x61ff is 0x61ff.
		const std::vector<uint8_t> w = words_be((size_t(s.second) - s.first + 1) * 256, uint16_t(s.first << 8));
		f.insert(f.end(), w.begin(), w.end());
		f.push_back(0);
		f.push_back(0);
	}
	f.resize(f.size() + tail, 0);
	return f;
}

TEST(IntvLoader, FormatsAndBadInput)
{
	std::vector<uint8_t> bad_header = rom_file(1, 0xfe, { { 0x50, 0x50 } }, 50);
	bad_header[0] = 0xa9;
	std::vector<uint8_t> short_rom = rom_file(1, 0xfe, { { 0x50, 0x51 } }, 50);
	// Keeps the header, the page pair and 0x100 bytes, which is 128 of the 512 words that pages
	// 0x50 to 0x51 promise. The load must fail without touching the region.
	short_rom.resize(3 + 2 + 0x100);
	// In the hash cases the numbers are decimal. 81 is 0x51: the high digit gives address 0x5000
	// and the low one 0x800 words. 82 is 0x52, so it wants 0x1000 words and a file of 0x900 is
	// refused. In "1 81 97" the second segment, 0x61, continues from word 0x800 of the file. Plain
	// files are more lenient: extra words are left out, and 0x801 bytes load as 0x400 words with
	// the odd byte dropped.
	const std::vector<load_case> cases = {
		{ "rom: two segments", "ROM", nullptr, rom_file(2, 0xfd, { { 0x50, 0x50 }, { 0x60, 0x61 } }, 50), 0,
		  { { 0x5000, 0x5000 }, { 0x50ff, 0x50ff }, { 0x6000, 0x6000 }, { 0x61ff, 0x61ff }, { 0x5100, 0xffff } }, nullptr },
		{ "rom: header 0xA9", "rom", nullptr, bad_header, 1, { { 0x5000, 0xffff } }, "0xA8 header" },
		{ "rom: bad count check", "rom", nullptr, rom_file(1, 0xff, { { 0x50, 0x50 } }, 50), 1, {}, "check byte" },
		{ "rom: truncated segment", "rom", nullptr, short_rom, 1, { { 0x5000, 0xffff } }, "shorter than" },
		{ "rom: no trailer", "rom", nullptr, rom_file(1, 0xfe, { { 0x50, 0x50 } }, 10), 1, {}, "shorter than" },
		{ "rom: empty", "rom", nullptr, {}, 1, {}, "shorter than" },
		{ "hash: 81 is 0x51", "bin", "0 81 0 0 0 0 0", words_be(0x800, 0x100), 0,
		  { { 0x5000, 0x0100 }, { 0x57ff, 0x08ff }, { 0x5800, 0xffff } }, nullptr },
		{ "hash: 0x41 at 4800", "int", "0 65 0 0 0 0 0", words_be(0x800, 0), 0,
		  { { 0x4800, 0x0000 }, { 0x4fff, 0x07ff }, { 0x4000, 0xffff } }, nullptr },
		{ "hash: two segments, logs", "bin", "1 81 97 0 0 1 3", words_be(0x1000, 0), 0,
		  { { 0x5000, 0 }, { 0x6000, 0x800 }, { 0x67ff, 0xfff } }, "Intellivoice support" },
		{ "hash: truncated", "bin", "0 82 0 0 0 0 0", words_be(0x900, 0), 1, { { 0x5000, 0xffff } }, "shorter than" },
		{ "plain: 0x2000 words at 5000", "bin", nullptr, words_be(0x2000, 0), 0,
		  { { 0x5000, 0 }, { 0x6fff, 0x1fff }, { 0x7000, 0xffff } }, nullptr },
		{ "plain: oversized", "int", nullptr, words_be(0x3000, 0), 0, { { 0x6fff, 0x1fff }, { 0x7000, 0xffff } },
		  "plain file" },
		{ "plain: short, odd", "bin", nullptr, std::vector<uint8_t>(0x801, 0x12), 0,
		  { { 0x53ff, 0x1212 }, { 0x5400, 0xffff } }, "plain file" },
	};
	intv_program p;
	p.halt_loop();
	sys_machine m("intv", exec_setup(p));   // takes the logged lines
	for (const load_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// A new region for each case, so untouched words can be told from loaded ones, and nothing
		// remains from the case before.
		std::vector<uint16_t> region(0x10000, 0xffff);
		// the exact bytes only, so AddressSanitizer sees any read past them
		std::vector<uint8_t> file(c.file);
		file.shrink_to_fit();
		// Without this, a line logged by an earlier case could satisfy a later one.
		m.clear_log();
		EXPECT_EQ(intv_load_words(file.empty() ? nullptr : file.data(), file.size(), c.ext, c.extrainfo, region.data()),
		          c.result);
		for (const auto &w : c.words)
			EXPECT_EQ(region[w.first], w.second) << std::hex << w.first;
		if (c.log != nullptr)
		{
			EXPECT_NE(m.log().find(c.log), std::string::npos) << m.log();
		}
	}
}

TEST(IntvLoader, HashFileEntryThroughTheSlot)
{
	const std::vector<uint8_t> cart = words_be(0x800, 0x4000);
	intv_program p;
	p.halt_loop();
	sys_setup how = exec_setup(p);
	how.media.push_back({ "cart", "game.bin", std::string(cart.begin(), cart.end()) });
	temp_dir hash;
	char crc[16];
	// The hash file finds its entry by the CRC-32 of the whole cartridge, so it is computed here
	// from the same bytes that go into the slot.
	std::snprintf(crc, sizeof crc, "%08x", unsigned(crc32(0, cart.data(), unsigned(cart.size()))));
	hash.write("intv.hsi", std::string("<hashfile>\n <hash name=\"Test\" crc32=\"") + crc +
	                           "\">\n  <extrainfo>0 81 0 0 0 0 0</extrainfo>\n </hash>\n</hashfile>\n");
	how.options.push_back({ "hashpath", hash.path() });
	sys_machine m("intv", how);
	// No frame is run first: the cartridge is in memory as soon as the machine is built. Entry 81
	// puts 0x800 words at 0x5000, so 0x57ff is the last one loaded and 0x5800 keeps 0xffff.
	EXPECT_EQ(word(m, 0x5000), 0x4000);
	EXPECT_EQ(word(m, 0x57ff), 0x47ff);
	EXPECT_EQ(word(m, 0x5800), 0xffff);
}


TEST(IntvLoader, RefusedFileFailsTheRun)
{
	intv_program p;
	p.halt_loop();
	temp_dir dir;
	// The system's ROMs are valid and go in a directory named after it, where -rompath finds them.
	// The cartridge is then the only thing left to refuse.
	for (const auto &file : intv_roms(p))
		dir.write("intv/" + file.first, std::string(file.second.begin(), file.second.end()));
	// as long as a .rom file's header and table, with the wrong first byte
	dir.write("bad.rom", std::string("\xa9\x01\xfe", 3) + std::string(50, '\0'));
	// The whole program is run here, to see that a refused cartridge reaches the exit status and
	// the printed message. The one-second limit ends the run even if the file were accepted, and
	// the test would then fail instead of hanging.
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "intv -rompath . -cart bad.rom -nothrottle -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Not a valid Intellivision cartridge"), std::string::npos) << out;
}

} // namespace
