// Nick's walk of small line parameter tables: entry lengths, the reload and
// end-of-frame bits, wrapped margins, the fixed-bias colours, the two-colour
// alternative bits, the register 3 reload and the rows that no-picture modes
// leave alone.
#include "emu/video/nick.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const int WIDTH = 800, HEIGHT = 280;
const uint16_t UNTOUCHED = 0x1234;

struct entry
{
	int lines;
	uint8_t mb, lm, rm;
	uint16_t ld1, ld2;
	uint8_t col[8];
};

struct nick_fixture
{
	std::vector<uint8_t> vram = std::vector<uint8_t>(0x10000, 0);
	std::unique_ptr<bitmap_t> bitmap{ new bitmap_t(WIDTH, HEIGHT, BITMAP_FORMAT_INDEXED16) };
	nick_state nick;

	nick_fixture() { nick_start(&nick, vram.data()); clear(); }
	void clear()
	{
		for (int y = 0; y < HEIGHT; y++)
			for (int x = 0; x < WIDTH; x++)
				at(x, y) = UNTOUCHED;
	}
	uint16_t &at(int x, int y) { return static_cast<uint16_t *>(bitmap->base)[size_t(y) * size_t(bitmap->rowpixels) + size_t(x)]; }
	void put(int index, const entry &e, uint32_t table = 0)
	{
		uint8_t *p = &vram[table + size_t(index) * 16];
		p[0] = uint8_t(256 - e.lines);
		p[1] = e.mb;
		p[2] = e.lm;
		p[3] = e.rm;
		p[4] = uint8_t(e.ld1);
		p[5] = uint8_t(e.ld1 >> 8);
		p[6] = uint8_t(e.ld2);
		p[7] = uint8_t(e.ld2 >> 8);
		std::memcpy(p + 8, e.col, 8);
	}
	void start(uint8_t lpl = 0, uint8_t lph = 0)
	{
		nick_reg_w(&nick, 2, lpl);
		nick_reg_w(&nick, 3, lph);
	}
	void frame() { nick_draw_frame(&nick, bitmap.get()); }
};

// A band of border rows: LM 63 puts the left border past the edge.
entry band(int lines)
{
	return { lines, 0x00, 0x3f, 0x00, 0, 0, { 0 } };
}

TEST(Nick, EntryLengthFromSc)
{
	nick_fixture f;
	// border colour through register 1; three entries of 1, 256 and 1 lines
	// told apart by the second entry's pixels
	f.put(0, band(1));
	f.put(1, { 256, 0x62, 7, 57, 0x8000, 0, { 0 } });    // 256 colours, pixel mode
	f.put(2, band(1));
	std::memset(&f.vram[0x8000], 0x77, 0x8000);
	nick_reg_w(&f.nick, 1, 0x42);
	f.start();
	f.frame();
	EXPECT_EQ(f.at(400, 0), 0x42) << "one line of border";
	EXPECT_EQ(f.at(400, 1), 0x77);
	EXPECT_EQ(f.at(400, 256), 0x77) << "the 256th line of the SC = 0 entry";
	EXPECT_EQ(f.at(400, 257), 0x42) << "the next entry";
}

TEST(Nick, ReloadBitRestartsTheList)
{
	nick_fixture f;
	f.put(0, { 2, 0x62, 7, 57, 0x8000, 0, { 0 } });
	f.put(1, { 5, 0x01, 0x3f, 0, 0, 0, { 0 } });    // its lines draw the list start
	std::memset(&f.vram[0x8000], 0x99, 0x8000);
	f.start();
	f.frame();
	for (int y = 0; y < HEIGHT; y++)
		ASSERT_EQ(f.at(100, y), 0x99) << "line " << y;
}

TEST(Nick, EndBitEndsTheFrameAndStartsTheNext)
{
	nick_fixture f;
	f.put(0, { 10, 0x62, 7, 57, 0x8000, 0, { 0 } });
	f.put(1, { 3, 0x80, 0x3f, 0, 0, 0, { 0 } });
	f.put(2, { 256, 0x62, 7, 57, 0x9000, 0, { 0 } });
	std::memset(&f.vram[0x8000], 0x11, 0x1000);
	std::memset(&f.vram[0x9000], 0x22, 0x7000);
	nick_reg_w(&f.nick, 1, 0x33);
	f.start();
	f.frame();
	EXPECT_EQ(f.at(0, 9), 0x11);
	EXPECT_EQ(f.at(0, 10), UNTOUCHED) << "the frame ended with the entry's load";
	// the end entry's three lines, one a frame, then the list goes on
	for (int n = 0; n < 3; n++)
	{
		f.clear();
		f.frame();
		EXPECT_EQ(f.at(0, 0), 0x33) << "frame " << n;
		EXPECT_EQ(f.at(0, 1), n < 2 ? UNTOUCHED : 0x22) << "frame " << n;
	}
	EXPECT_EQ(f.at(0, 256), 0x22) << "the entry's last line";
}

TEST(Nick, RightMarginBelowLeftWrapsAndClips)
{
	nick_fixture f;
	// pixel mode, 256 colours: each byte pair is one slot of 16 pixels
	f.put(0, { 2, 0x62, 40, 8, 0x8000, 0, { 0 } });
	f.put(1, { 256, 0x00, 0x3f, 0, 0, 0, { 0 } });
	for (int i = 0; i < 0x1000; i++)
		f.vram[0x8000 + size_t(i)] = uint8_t(i / 2);
	nick_reg_w(&f.nick, 1, 0xee);
	f.start();
	f.frame();
	EXPECT_EQ(f.at(527, 0), 0xee) << "(40 - 7) x 16 pixels of border";
	EXPECT_EQ(f.at(528, 0), 0x00);
	EXPECT_EQ(f.at(799, 0), 16) << "slot 16 at the right edge, no border after it";
	// 224 slots of 2 bytes advance the pointer on the line past the edge
	EXPECT_EQ(f.at(528, 1), uint8_t(224));
}

TEST(Nick, SixteenColourPensAboveSevenUseFixbias)
{
	nick_fixture f;
	f.put(0, { 256, 0x42, 7, 57, 0x8000, 0, { 1, 2, 3, 4, 5, 6, 7, 8 } });
	f.put(1, { 256, 0x42, 7, 57, 0x8000, 0, { 1, 2, 3, 4, 5, 6, 7, 8 } });
	f.vram[0x8000] = 0xff;    // pens 15 and 15
	f.vram[0x8001] = 0x2a;
	nick_reg_w(&f.nick, 0, 0x1f);
	f.start();
	f.frame();
	EXPECT_EQ(f.at(0, 0), 0xff);
	EXPECT_EQ(f.at(4, 0), 0xff);
	// 2Ah: bits 7, 3, 5, 1 = 0, 1, 1, 1: pen 14, 6 | F8h
	EXPECT_EQ(f.at(8, 0), 0xfe);
	// 2Ah << 1: pen 0, COL0
	EXPECT_EQ(f.at(12, 0), 1);
}

TEST(Nick, TwoColourAlternativeBits)
{
	nick_fixture f;
	const uint8_t col[8] = { 10, 11, 12, 13, 14, 15, 16, 17 };
	entry e = { 1, 0x02, 0x87, 57, 0x8000, 0, {} };    // LM bit 7
	std::memcpy(e.col, col, 8);
	f.put(0, e);
	e.lm = 0x47;    // LM bit 6: bit 0 selects COL4-7
	e.ld1 = 0x8010;
	f.put(1, e);
	e.lm = 7;
	e.rm = 0x80 | 57;    // RM bit 7: bit 7 of the first byte selects COL2/3
	e.ld1 = 0x8020;
	f.put(2, e);
	f.put(3, band(256));
	f.vram[0x8000] = 0x81;
	f.vram[0x8010] = 0x81;
	f.vram[0x8020] = 0x80;
	f.vram[0x8021] = 0x01;
	f.start();
	f.frame();
	// LM bit 7: 81h uses COL2/3, its leftmost pixel a 0 bit
	EXPECT_EQ(f.at(0, 0), 12);
	EXPECT_EQ(f.at(7, 0), 13);
	// LM bit 6: 81h uses COL4/5, its rightmost pixel a 0 bit
	EXPECT_EQ(f.at(0, 1), 15);
	EXPECT_EQ(f.at(7, 1), 14);
	// RM bit 7: both bytes of the slot follow bit 7 of the first
	EXPECT_EQ(f.at(0, 2), 13);
	EXPECT_EQ(f.at(8, 2), 12);
	EXPECT_EQ(f.at(15, 2), 13);
}

TEST(Nick, RegisterThreeAloneReloadsWithTheOldRegisterTwo)
{
	nick_fixture f;
	f.put(0, { 256, 0x62, 7, 57, 0x8000, 0, { 0 } }, 0x1230);
	std::memset(&f.vram[0x8000], 0x5c, 0x8000);
	nick_reg_w(&f.nick, 2, 0x23);
	EXPECT_EQ(f.nick.lpt[1], 0x00) << "0230 holds nothing";
	nick_reg_w(&f.nick, 3, 0xf1);    // LPT at (1 << 12) | (23h << 4)
	EXPECT_EQ(f.nick.lpt[1], 0x62);
	f.frame();
	EXPECT_EQ(f.at(0, 0), 0x5c);
}

TEST(Nick, NoPictureModesKeepTheRow)
{
	nick_fixture f;
	for (uint8_t mb : { 0x00, 0x0c })    // modes 0 and 6
	{
		SCOPED_TRACE(int(mb));
		f.put(0, { 256, mb, 20, 40, 0x8000, 0, { 0 } });
		f.put(1, { 256, mb, 20, 40, 0x8000, 0, { 0 } });
		nick_reg_w(&f.nick, 1, 0x07);
		f.clear();
		f.start();
		f.frame();
		EXPECT_EQ(f.at(207, 0), 0x07) << "13 slots of left border";
		EXPECT_EQ(f.at(208, 0), 0x07) << "the right border follows at once";
		EXPECT_EQ(f.at(479, 0), 0x07);
		EXPECT_EQ(f.at(480, 0), UNTOUCHED);
		EXPECT_EQ(f.at(799, 0), UNTOUCHED);
	}
}

} // namespace
