// The blitter on the chip bench: area blits with shifts, masks, modulos and
// minterms, descending fill, lines with and without SING, the blit's length
// and what a blit started while one runs does.
#include "amigachips.h"

#include "emu/cpuintrf.h"

#include <gtest/gtest.h>

#include <bitset>
#include <vector>

namespace {

constexpr uint16_t USEA = 0x0800, USEB = 0x0400, USEC = 0x0200, USED = 0x0100;
constexpr uint16_t LINE = 0x01, DESC = 0x02, SING = 0x02, FCI = 0x04, IFE = 0x08, EFE = 0x10, SUD = 0x10,
                   SIGN = 0x40;

struct BlitterTest : ::testing::Test
{
	amiga_bench b;

	void SetUp() override
	{
		b.reg(REG_BLTAFWM) = 0xffff;
		b.reg(REG_BLTALWM) = 0xffff;
		b.reg(REG_DMACON) = DMACON_DMAEN | DMACON_BLTEN;
	}
	void start(uint16_t rows, uint16_t words)
	{
		b.reg(REG_BLTSIZV) = rows;
		b.reg(REG_BLTSIZH) = words;
		amiga_blitter_start(device_get_space(b.state->maincpu, ADDRESS_SPACE_PROGRAM));
	}
	attotime cycles(uint64_t n) { return cpu_cycles_to_attotime(b.state->maincpu, n); }
	void finish() { b.run_for(cycles(100000)); }
	bool busy() { return b.reg(REG_DMACON) & DMACON_BBUSY; }
	std::vector<uint16_t> words(uint32_t address, int count)
	{
		std::vector<uint16_t> v;
		for (int i = 0; i < count; i++)
			v.push_back(b.word(address + 2 * i));
		return v;
	}
};

TEST_F(BlitterTest, AscendingCopyShiftsMasksAndSkipsModulos)
{
	// two rows of three words, A at 0x1000 (row pitch 8: modulo 2), D at 0x2000 (modulo 4)
	const uint16_t src[2][4] = { { 0x1234, 0x5678, 0x9abc, 0xeeee }, { 0xfedc, 0xba98, 0x7654, 0xeeee } };
	for (int r = 0; r < 2; r++)
		for (int w = 0; w < 4; w++)
			b.word(0x1000 + r * 8 + w * 2) = src[r][w];
	b.set_long(REG_BLTAPTH, 0x1000);
	b.set_long(REG_BLTDPTH, 0x2000);
	b.reg(REG_BLTAMOD) = 2;
	b.reg(REG_BLTDMOD) = 4;
	b.reg(REG_BLTAFWM) = 0x0fff;
	b.reg(REG_BLTALWM) = 0xfff0;
	b.reg(REG_BLTCON0) = 0x4000 | USEA | USED | 0xf0;   // ASH 4, D = A
	start(2, 3);
	finish();
	// the word shifted out of each one enters the next, across rows too
	EXPECT_EQ(words(0x2000, 3), (std::vector<uint16_t>{ 0x0023, 0x4567, 0x89ab }));
	EXPECT_EQ(words(0x200a, 3), (std::vector<uint16_t>{ 0x00ed, 0xcba9, 0x8765 }));
	EXPECT_EQ(b.word(0x2006), 0);   // the modulo's gap is not written
	EXPECT_EQ(amiga_reg_long(b.state, REG_BLTAPTH), 0x1010u);
	EXPECT_EQ(amiga_reg_long(b.state, REG_BLTDPTH), 0x2014u);
	EXPECT_FALSE(busy());
	EXPECT_TRUE(b.reg(REG_INTREQ) & INTENA_BLIT);
}

TEST_F(BlitterTest, MintermsCombineTheChannels)
{
	// A = 0xFF00, B = 0x0F0F, C = 0x3333
	struct row { uint8_t lf; uint16_t want; };
	const row rows[] = {
		{ 0xca, 0x0f33 },   // A ? B : C
		{ 0xf0, 0xff00 },   // A
		{ 0xcc, 0x0f0f },   // B
		{ 0xaa, 0x3333 },   // C
		{ 0x80, 0x0300 },   // A & B & C
		{ 0x01, 0x00c0 },   // none of them
		{ 0x96, 0xc33c },   // A ^ B ^ C
	};
	for (const row &r : rows)
	{
		b.word(0x100) = 0xff00;
		b.word(0x200) = 0x0f0f;
		b.word(0x300) = 0x3333;
		b.set_long(REG_BLTAPTH, 0x100);
		b.set_long(REG_BLTBPTH, 0x200);
		b.set_long(REG_BLTCPTH, 0x300);
		b.set_long(REG_BLTDPTH, 0x400);
		b.reg(REG_BLTCON0) = USEA | USEB | USEC | USED | r.lf;
		b.reg(REG_BLTCON1) = 0;
		start(1, 1);
		finish();
		EXPECT_EQ(b.word(0x400), r.want) << std::hex << int(r.lf);
	}
}

TEST_F(BlitterTest, BzeroTellsWhetherEveryResultWasZero)
{
	struct row { uint8_t lf; uint16_t data; bool zero; };
	const row rows[] = { { 0x00, 0xffff, true }, { 0xf0, 0x0000, true }, { 0xf0, 0x0100, false } };
	for (const row &r : rows)
	{
		for (int i = 0; i < 4; i++)
			b.word(0x100 + 2 * i) = i == 3 ? r.data : 0;   // only the last word may be set
		b.reg(REG_DMACON) ^= DMACON_BZERO;   // whatever it was before
		b.set_long(REG_BLTAPTH, 0x100);
		b.set_long(REG_BLTDPTH, 0x400);
		b.reg(REG_BLTCON0) = USEA | USED | r.lf;
		start(2, 2);
		finish();
		EXPECT_EQ(bool(b.reg(REG_DMACON) & DMACON_BZERO), r.zero) << std::hex << int(r.lf) << " " << r.data;
	}
}

TEST_F(BlitterTest, DescendingFillRunsFromBitZeroAcrossTheRow)
{
	struct row { uint16_t fill; uint16_t hi_word, lo_word; uint16_t want_hi, want_lo; };
	const row rows[] = {
		{ IFE, 0x0012, 0x0000, 0x001e, 0x0000 },           // outline bits 1 and 4
		{ EFE, 0x0012, 0x0000, 0x000e, 0x0000 },
		{ IFE | FCI, 0x0012, 0x0000, 0xfff3, 0xffff },     // the carry starts set
		{ IFE, 0x0008, 0x0100, 0xfff8, 0x01ff },           // carried into the next word
		{ EFE, 0x0008, 0x0100, 0xfff8, 0x00ff },
		{ 0, 0x0012, 0x0100, 0x0012, 0x0100 },             // no fill
	};
	for (const row &r : rows)
	{
		// the row at 0x104 is empty and blitted first: the carry starts again
		// for the one at 0x100 with the outlines
		b.word(0x102) = r.hi_word;
		b.word(0x100) = r.lo_word;
		b.word(0x106) = 0;
		b.word(0x104) = 0;
		b.set_long(REG_BLTAPTH, 0x106);   // descending from the last word
		b.set_long(REG_BLTDPTH, 0x206);
		b.reg(REG_BLTCON0) = USEA | USED | 0xf0;
		b.reg(REG_BLTCON1) = DESC | r.fill;
		start(2, 2);
		finish();
		EXPECT_EQ(b.word(0x206), (r.fill & FCI) ? 0xffff : 0) << r.fill;
		EXPECT_EQ(b.word(0x204), (r.fill & FCI) ? 0xffff : 0) << r.fill;
		EXPECT_EQ(b.word(0x202), r.want_hi) << std::hex << r.fill << " " << r.hi_word;
		EXPECT_EQ(b.word(0x200), r.want_lo) << std::hex << r.fill << " " << r.lo_word;
	}
}

TEST_F(BlitterTest, DescendingShiftsLeftAndSubtractsModulos)
{
	b.word(0x100) = 0x1234;
	b.word(0x102) = 0x5678;
	b.word(0x108) = 0xabcd;   // the row above, past a modulo of 4
	b.word(0x10a) = 0xef01;
	b.set_long(REG_BLTAPTH, 0x10a);
	b.set_long(REG_BLTDPTH, 0x20a);
	b.reg(REG_BLTAMOD) = 4;
	b.reg(REG_BLTDMOD) = 4;
	b.reg(REG_BLTCON0) = 0x4000 | USEA | USED | 0xf0;
	b.reg(REG_BLTCON1) = DESC;
	start(2, 2);
	finish();
	EXPECT_EQ(words(0x208, 2), (std::vector<uint16_t>{ 0xbcde, 0xf010 }));
	EXPECT_EQ(words(0x200, 2), (std::vector<uint16_t>{ 0x2345, 0x678a }));
	EXPECT_EQ(amiga_reg_long(b.state, REG_BLTAPTH), 0x0fau);
}

// A line in a bitmap 40 bytes wide at 0x1000, cleared for rows lines, from
// pixel x0 of row 0 with major and minor steps; con1 holds LINE, the octant
// and SING, and the sign of the first error term is added.
void line(BlitterTest &t, int rows, int x0, int major, int minor, uint16_t con1, uint16_t width = 2)
{
	amiga_bench &b = t.b;
	for (uint32_t a = 0x1000; a < 0x1000 + 40 * uint32_t(rows); a += 2)
		b.word(a) = 0;
	const int16_t error = int16_t(4 * minor - 2 * major);
	b.set_long(REG_BLTAPTH, uint16_t(error));
	b.set_long(REG_BLTCPTH, 0x1000);
	b.set_long(REG_BLTDPTH, 0x1000);
	b.reg(REG_BLTAMOD) = uint16_t(4 * (minor - major));
	b.reg(REG_BLTBMOD) = uint16_t(4 * minor);
	b.reg(REG_BLTCMOD) = 40;
	b.reg(REG_BLTADAT) = 0x8000;
	b.reg(REG_BLTBDAT) = 0xffff;
	b.reg(REG_BLTCON0) = uint16_t(x0 << 12 | USEA | USEC | USED | 0xca);
	b.reg(REG_BLTCON1) = uint16_t(con1 | (error < 0 ? SIGN : 0));
	t.start(uint16_t(major + 1), width);
	t.finish();
}

TEST_F(BlitterTest, FlatLinesDrawAPixelAStepOrOneARowWithSing)
{
	// (0,0) to (15,3)
	struct row { uint16_t sing; uint16_t width; int per_row[5]; };
	const row rows[] = {
		{ 0, 2, { 3, 5, 5, 3, 0 } },
		{ SING, 2, { 1, 1, 1, 1, 0 } },
		{ 0, 3, { 3, 5, 5, 3, 0 } },   // a width other than 2 warns but draws
	};
	for (const row &r : rows)
	{
		b.m.clear_log();
		line(*this, 5, 0, 15, 3, LINE | SUD | r.sing, r.width);
		EXPECT_EQ(b.word(0x1000) & 0x8000, 0x8000);   // the first pixel
		for (int y = 0; y < 5; y++)
		{
			int bits = 0;
			for (int w = 0; w < 20; w++)
				bits += int(std::bitset<16>(b.word(0x1000 + 40 * y + 2 * w)).count());
			EXPECT_EQ(bits, r.per_row[y]) << "row " << y << " width " << r.width << " sing " << r.sing;
		}
		EXPECT_EQ(b.m.log_text().find("Blit width != 2 in line mode!") != std::string::npos, r.width != 2);
	}
}

TEST_F(BlitterTest, SteepLineStepsARowEveryPixel)
{
	// (3,0) to (4,7): y each step, x once past the middle
	line(*this, 9, 3, 7, 1, LINE);
	std::vector<uint16_t> rows;
	for (int y = 0; y < 9; y++)
		rows.push_back(b.word(0x1000 + 40 * y));
	EXPECT_EQ(rows, (std::vector<uint16_t>{ 0x1000, 0x1000, 0x1000, 0x1000, 0x0800, 0x0800, 0x0800, 0x0800, 0 }));
	EXPECT_EQ(b.m.log_text().find("Blitter:"), std::string::npos) << b.m.log_text();
}

TEST_F(BlitterTest, PointersWrapAtTheTopOfChipRam)
{
	struct row { uint16_t con1; uint32_t d; uint32_t written[4]; };
	const row rows[] = {
		{ 0, 0x7fffc, { 0x7fffc, 0x7fffe, 0x00000, 0x00002 } },
		{ DESC, 0x00002, { 0x00002, 0x00000, 0x7fffe, 0x7fffc } },
	};
	for (const row &r : rows)
	{
		for (uint32_t a : r.written)
			b.word(a) = 0;
		b.reg(REG_BLTADAT) = 0xa5a5;
		b.set_long(REG_BLTDPTH, r.d);
		b.reg(REG_BLTCON0) = USED | 0xf0;   // D = BLTADAT
		b.reg(REG_BLTCON1) = r.con1;
		start(1, 4);
		finish();
		for (uint32_t a : r.written)
			EXPECT_EQ(b.word(a), 0xa5a5) << std::hex << a;
	}
}

TEST_F(BlitterTest, BlitLastsItsWordsTimesCyclesAWord)
{
	struct row { uint16_t con0, con1, dmacon; uint64_t cycles; };
	const row rows[] = {
		{ USEA | USED, 0, 0, 4 * 30 },
		{ USEB | USED, 0, 0, 6 * 30 },
		{ USEB | USEC | USED, 0, 0, 8 * 30 },
		{ USEC | USED, 0, 0, 6 * 30 },
		{ USEA | USEC | USED, LINE, 0, 8 * 30 },
		{ USEA | USED, 0, DMACON_BLTPRI, 16 },
	};
	for (const row &r : rows)
	{
		b.reg(REG_INTREQ) = 0;
		b.reg(REG_DMACON) = DMACON_DMAEN | DMACON_BLTEN | r.dmacon;
		b.set_long(REG_BLTDPTH, 0x1000);
		b.reg(REG_BLTCON0) = r.con0;
		b.reg(REG_BLTCON1) = r.con1;
		start(r.con1 & LINE ? 15 : 3, r.con1 & LINE ? 2 : 10);
		EXPECT_TRUE(busy());
		b.run_for(cycles(r.cycles - 1));
		EXPECT_TRUE(busy()) << r.cycles;
		EXPECT_FALSE(b.reg(REG_INTREQ) & INTENA_BLIT);
		b.run_for(cycles(2));
		EXPECT_FALSE(busy()) << r.cycles;
		EXPECT_TRUE(b.reg(REG_INTREQ) & INTENA_BLIT);
	}
}

TEST_F(BlitterTest, BlitStartedWhileBusyIsIgnoredAndLogged)
{
	b.word(0x100) = 0x1111;
	b.word(0x102) = 0x2222;
	b.set_long(REG_BLTAPTH, 0x100);
	b.set_long(REG_BLTDPTH, 0x200);
	b.reg(REG_BLTCON0) = USEA | USED | 0xf0;
	start(1, 1);
	// a second blit of two words to elsewhere while the first runs
	b.set_long(REG_BLTDPTH, 0x300);
	start(1, 2);
	EXPECT_NE(b.m.log_text().find("This program is playing tricks with the blitter"), std::string::npos);
	// the first completes after its own length, as set up when it started
	b.run_for(cycles(3));
	EXPECT_TRUE(busy());
	b.run_for(cycles(2));
	EXPECT_FALSE(busy());
	EXPECT_EQ(b.word(0x300), 0x1111);   // it reads the registers when it runs
	EXPECT_EQ(b.word(0x302), 0x2222);
}

} // anonymous namespace
