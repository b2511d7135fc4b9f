// test_pce.cpp - the PC Engine family on HuCards of our own (pcerom.h):
// the HuCard layouts and boards, the joypad port, the HuC6270's segments,
// DMA, sprites and status, the HuC6260's colour table and greyscale, the
// HuC6202's regions and mixing, a whole frame against a picture computed
// from video memory, and a PSG tone.
#include "pcerom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/machine/pce.h"
#include "emu/driver.h"
#include "emu/hash.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"
#include "emu/video/huc6202.h"
#include "emu/video/huc6260.h"
#include "emu/video/huc6270.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

sys_setup card_setup(const std::vector<uint8_t> &image, bool record = false)
{
	sys_setup how;
	how.media.push_back({ "cart", "card.pce", std::string(image.begin(), image.end()) });
	how.record = record;
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

// One line of the 262.
void run_line(sys_machine &m)
{
	m.run_for(attotime_divide(video_screen_get_frame_period(m->primary_screen), 262));
}

uint16_t bitmap_pen(int row, int column) { return *bitmap_addr16(pce_bitmap, row, column); }

/* ----- HuCards ----- */

// A byte of an image at offset i: no two 64 KB blocks alike.
uint8_t pattern(uint32_t i) { return uint8_t((i * 7) ^ (i >> 9) ^ ((i >> 16) * 37)); }

std::string image_bytes(uint32_t size, uint32_t header)
{
	std::string bytes(header, '\0');
	for (uint32_t i = 0; i < size; i++)
		bytes += char(pattern(i));
	return bytes;
}

// The 1 MB window of banks 1-4 against the image offset each address should
// show (-1: nothing loaded there, FFh).
void expect_window(sys_machine &m, const std::function<int64_t(uint32_t)> &source, const char *name)
{
	int wrong = 0;
	for (uint32_t a = 0; a < 0x100000 && wrong < 4; a++)
	{
		const int64_t from = source(a);
		const uint8_t want = from < 0 ? 0xff : pattern(uint32_t(from));
		if (peek(m, a) != want)
		{
			ADD_FAILURE() << name << ": " << std::hex << a << " reads " << int(peek(m, a)) << ", not " << int(want);
			wrong++;
		}
	}
}

// Sizes, headers and the mirroring that fills the window; images longer
// than the region load and run within the file and region "user1" (a file
// shorter than one bank is refused: MediaRefusals).
TEST(PceCart, LayoutsAndBadInput)
{
	struct row
	{
		const char *name;
		uint32_t size, header;
		std::function<int64_t(uint32_t)> source;
	} rows[] = {
		{ "256 KB with a header", 0x40000, 0x200, [](uint32_t a) { return int64_t(a & 0x3ffff); } },
		{ "384 KB", 0x60000, 0,
		  [](uint32_t a) { return int64_t(a < 0x80000 ? a & 0x3ffff : 0x40000 + (a & 0x1ffff)); } },
		{ "512 KB", 0x80000, 0, [](uint32_t a) { return int64_t(a & 0x7ffff); } },
		{ "12 KB with a header", 0x3000, 0x200,
		  [](uint32_t a) { return (a & 0x3ffff) < 0x3000 ? int64_t(a & 0x3ffff) : -1; } },
		{ "2.5 MB", 0x280000, 0, [](uint32_t a) { return int64_t(a); } },
		{ "longer than 2.5 MB", 0x281000, 0, [](uint32_t a) { return int64_t(a); } },
		{ "longer than 2.5 MB with a header", 0x300000, 0x200, [](uint32_t a) { return int64_t(a); } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how;
		how.media.push_back({ "cart", "card.pce", image_bytes(r.size, r.header) });
		sys_machine m("pce", how);
		expect_window(m, r.source, r.name);
		m.run_frames(3);
		EXPECT_EQ(pce_sys3_card, 0);
	}
}

// 1FF0-1FF3 of a 2.5 MB image switch 512 KB of it into 080000-0FFFFF.
TEST(PceCart, StreetFighterBanking)
{
	sys_setup how;
	how.media.push_back({ "cart", "card.pce", image_bytes(0x280000, 0) });
	sys_machine m("pce", how);
	for (uint32_t n : { 2u, 0u, 3u })
	{
		poke(m, 0x1ff0 + n, 0);
		const uint32_t base = 0x80000 * n;
		expect_window(m, [&](uint32_t a) { return int64_t(a < 0x80000 ? a : base + a); }, "after the bank write");
	}
}

// The two boards with RAM: it reads 0 until written and keeps what is
// written; the ROM beside it stays.
TEST(PceCart, BoardsWithRam)
{
	struct row
	{
		const char *name;
		std::vector<std::pair<uint32_t, std::string>> strings;
		uint32_t start, end;
		uint8_t sys3;
	} rows[] = {
		{ "POPULOUS", { { 0x1f26, "POPULOUS" } }, 0x080000, 0x087fff, 0 },
		{ "system card 3 at 29D1", { { 0x3ffb6, "PC Engine CD-ROM SYSTEM" }, { 0x29d1, "VER. 3." } }, 0x0d0000,
		  0x0fffff, 1 },
		{ "system card 3 at 29C4", { { 0x3ffb6, "PC Engine CD-ROM SYSTEM" }, { 0x29c4, "VER. 3." } }, 0x0d0000,
		  0x0fffff, 1 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		std::string bytes = image_bytes(0x40000, 0);
		for (const auto &s : r.strings)
			bytes.replace(s.first, s.second.size(), s.second);
		sys_setup how;
		how.media.push_back({ "cart", "card.pce", bytes });
		sys_machine m("pce", how);
		EXPECT_EQ(pce_sys3_card, r.sys3);
		bool clear = true;
		for (uint32_t a = r.start; a <= r.end; a++)
			clear = clear && peek(m, a) == 0;
		EXPECT_TRUE(clear) << "the cartridge RAM is not cleared";
		poke(m, r.start, 0x5a);
		poke(m, r.end, 0xa5);
		EXPECT_EQ(peek(m, r.start), 0x5a);
		EXPECT_EQ(peek(m, r.end), 0xa5);
		const uint32_t beside = r.end + 1 == 0x100000 ? r.start - 1 : r.end + 1;
		EXPECT_EQ(peek(m, beside), pattern(beside & 0x3ffff));
	}
}

TEST(PceCart, PartialHashSkipsTheHeader)
{
	std::vector<uint8_t> bytes(0x600);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t(i * 13);
	char with_header[256], body[256], whole[256], plain[256];
	pce_partial_hash(with_header, bytes.data(), 0x600, HASHFN_CRC32);
	hash_data_compute(body, bytes.data() + 0x200, 0x400, HASHFN_CRC32);
	pce_partial_hash(whole, bytes.data(), 0x400, HASHFN_CRC32);
	hash_data_compute(plain, bytes.data(), 0x400, HASHFN_CRC32);
	EXPECT_STREQ(with_header, body);
	EXPECT_STREQ(whole, plain);
}

/* ----- joypad ----- */

// Select 1 reads the directions, 0 the buttons, with the region bits.
TEST(PceJoypad, RegionBitsAndSelect)
{
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(R"(
loop:
	lda #$01
	sta $1000
	lda $1000
	sta $2010
	stz $1000
	lda $1000
	sta $2011
	bra loop
)", card);
	struct row
	{
		const char *system;
		std::vector<input_item_id> keys;
		uint8_t directions, buttons;
	} rows[] = {
		{ "pce", {}, 0x7f, 0x7f },
		{ "tg16", {}, 0x3f, 0x3f },
		{ "sgx", {}, 0x7f, 0x7f },
		{ "pce", { ITEM_ID_UP, ITEM_ID_LCONTROL }, 0x7e, 0x7e },
		{ "tg16", { ITEM_ID_LEFT, ITEM_ID_1 }, 0x37, 0x37 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, card_setup(card));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(3);
		EXPECT_EQ(peek(m, PCE_RAM + 0x10), r.directions);
		EXPECT_EQ(peek(m, PCE_RAM + 0x11), r.buttons);
	}
}

/* ----- HuC6270 ----- */

// A 512-pixel display of VSW 2, VDS 15 and VDW 239 lines; background on,
// colour-table entry 0 green, the border (entry 100h) blue.
const char *display_setup = R"(
	vreg 5, $0088
	vreg 9, $0000
	vreg 11, $003f
	vreg 12, $0f02
	vreg 13, 239
	vreg 14, 4
	vce_colour $000, $01c0
	vce_colour $100, $0007
)";

// Rows 17-256 are the display; VBLANK comes with the line step of row 256;
// greyscale moves every pen, the border's too, to the grey half.
TEST(PceVdc, SegmentsAndGreyscale)
{
	for (bool grey : { false, true })
	{
		std::vector<uint8_t> card;
		PCE_CARD_OR_SKIP(std::string(display_setup) + (grey ? "\tlda #$80\n\tsta $0400\n" : ""), card);
		sys_machine m("pce", card_setup(card));
		m.run_frames(3);
		ASSERT_EQ(peek(m, PCE_STATUS), 0);
		const uint16_t offset = grey ? 0x200 : 0;
		EXPECT_EQ(bitmap_pen(16, 300), 0x007 + offset);
		EXPECT_EQ(bitmap_pen(17, 300), 0x1c0 + offset);
		EXPECT_EQ(bitmap_pen(255, 86), 0x1c0 + offset);
		EXPECT_EQ(bitmap_pen(255, 597), 0x1c0 + offset);
		EXPECT_EQ(bitmap_pen(255, 85), 0x007 + offset);
		EXPECT_EQ(bitmap_pen(255, 598), 0x007 + offset);
		EXPECT_EQ(bitmap_pen(256, 300), 0x1c0 + offset);
		EXPECT_NE(bitmap_pen(257, 300), 0x1c0 + offset);
		if (grey)
			continue;
		while (pce_scanline != 250)
			run_line(m);
		vdc_port_r(0, 0);
		while (pce_scanline != 256)
			run_line(m);
		EXPECT_EQ(vdc[0].status & 0x20, 0);
		run_line(m);
		EXPECT_EQ(vdc[0].status & 0x20, 0x20);
	}
}

// Ten VRAM words, a DMA walking down, one of 65,536 words; the card checks
// the first through the read port, the test the second.
TEST(PceVdc, VramDma)
{
	std::vector<uint8_t> card;
	std::string words;
	for (int k = 0; k < 16; k++)
		words += "\tst1 #" + std::to_string(16 + k) + "\n\tst2 #$11\n";
	PCE_CARD_OR_SKIP(R"(
	vreg 0, $0010
	st0 #2
)" + words + R"(
	vreg 15, $000c
	vreg 16, $0013
	vreg 17, $0043
	vreg 18, $0003
	vreg 1, $0040
	st0 #2
	check a:$0002, $10
	check a:$0003, $11
	check a:$0002, $11
	check a:$0003, $11
	check a:$0002, $12
	check a:$0003, $11
	check a:$0002, $13
	check a:$0003, $11
	check a:$0002, $00
	vreg 15, $0000
	vreg 16, $0010
	vreg 17, $0020
	vreg 18, $ffff
)",
	                 card);
	sys_machine m("pce", card_setup(card));
	m.run_frames(2);
	ASSERT_EQ(peek(m, PCE_STATUS), 0);
	const vdc_chip &v = vdc[0];
	int wrong = 0;
	for (uint32_t w = 0; w < 0x8000 && wrong < 4; w++)
	{
		const uint16_t got = uint16_t(v.vram[2 * w] | (v.vram[2 * w + 1] << 8));
		const uint16_t want = uint16_t(0x1100 + 0x10 + (w & 15));
		if (got != want)
		{
			ADD_FAILURE() << "word " << std::hex << w << " is " << got << ", not " << want;
			wrong++;
		}
	}
	EXPECT_EQ(v.regs[VDC_SOUR], 0x0010);
	EXPECT_EQ(v.regs[VDC_DESR], 0x0020);
	EXPECT_EQ(v.regs[VDC_LENR], 0xffff);
	EXPECT_EQ(v.status & 0x10, 0x10);
	const std::string log = m.log();
	size_t dropped = 0;
	for (size_t at = log.find("VDC #0: Write to VRAM offset "); at != std::string::npos;
	     at = log.find("VDC #0: Write to VRAM offset ", at + 1))
		dropped++;
	EXPECT_EQ(dropped, 0x10000u) << "every byte of the 32,768 words at 8000h and up";
	EXPECT_NE(log.find("VDC #0: Write to VRAM offset 1FFFF\n"), std::string::npos);
}

// MAWR 8000h: both bytes dropped and logged, MAWR still advances.
TEST(PceVdc, WriteBeyondVram)
{
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(R"(
	vreg 0, $7fff
	vreg 2, $abcd
	vreg 2, $1234
)",
	                 card);
	sys_machine m("pce", card_setup(card));
	m.run_frames(2);
	ASSERT_EQ(peek(m, PCE_STATUS), 0);
	const std::string log = m.log();
	EXPECT_NE(log.find("VDC #0: Write to VRAM offset 10000\n"), std::string::npos);
	EXPECT_NE(log.find("VDC #0: Write to VRAM offset 10001\n"), std::string::npos);
	EXPECT_EQ(vdc[0].vram[0xfffe], 0xcd);
	EXPECT_EQ(vdc[0].vram[0xffff], 0xab);
	EXPECT_EQ(vdc[0].vram[0], 0) << "the dropped word wrapped round";
	EXPECT_EQ(vdc[0].vram[1], 0) << "the dropped word wrapped round";
	EXPECT_EQ(vdc[0].regs[0], 0x8001);
}

// A status read clears 01-08 and 20 but keeps the DMA's 10.
TEST(PceVdc, StatusRead)
{
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(R"(
	vreg 12, $0f02
	vreg 13, 239
	vreg 15, $0000
	vreg 18, $0000
	vreg 5, $0008
wait:
	lda a:$0000
	bit #$20
	beq wait
	sta $2010
	lda a:$0000
	sta $2011
)",
	                 card);
	sys_machine m("pce", card_setup(card));
	m.run_frames(3);
	ASSERT_EQ(peek(m, PCE_STATUS), 0);
	EXPECT_EQ(peek(m, PCE_RAM + 0x10), 0x30);
	EXPECT_EQ(peek(m, PCE_RAM + 0x11), 0x10);
}

// Sixteen sprites on a line: the seventeenth is dropped with status 02;
// a double-width sprite counts twice.
TEST(PceVdc, SpriteOverflow)
{
	struct row
	{
		const char *name;
		int sprites, wide, dropped_x;
	} rows[] = {
		{ "seventeen", 17, 0, 16 * 24 },
		{ "eight double-width and one", 9, 8, 8 * 40 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		std::string sat;
		for (int n = 0; n < r.sprites; n++)
		{
			const int x = n < r.wide ? n * 40 : r.wide * 40 + (n - r.wide) * 24;
			const int attr = n < r.wide ? 0x0180 : 0x0080;
			sat += "\tst1 #<(64 + 10)\n\tst2 #>(64 + 10)\n";
			sat += "\tst1 #<(" + std::to_string(x + 32) + ")\n\tst2 #>(" + std::to_string(x + 32) + ")\n";
			sat += "\tst1 #$40\n\tst2 #$00\n";
			sat += "\tst1 #<(" + std::to_string(attr) + ")\n\tst2 #>(" + std::to_string(attr) + ")\n";
		}
		std::vector<uint8_t> card;
		PCE_CARD_OR_SKIP(std::string(display_setup) + R"(
	vreg 5, $0040
	vreg 0, $0800
	st0 #2
	ldx #128
cell:
	st1 #$ff
	st2 #$ff
	dex
	bne cell
	vce_colour $10f, $0038
	vreg 0, $7f00
	st0 #2
)" + sat + R"(
	vreg 19, $7f00
)",
		                 card);
		sys_machine m("pce", card_setup(card));
		m.run_frames(3);
		ASSERT_EQ(peek(m, PCE_STATUS), 0);
		EXPECT_EQ(vdc[0].status & 0x02, 0x02);
		const int row_y = 17 + 12;
		EXPECT_EQ(bitmap_pen(row_y, VDC_LINE_X + r.dropped_x - 9), 0x038) << "the last sprite drawn";
		EXPECT_EQ(bitmap_pen(row_y, VDC_LINE_X + r.dropped_x), 0x007) << "the dropped sprite";
		EXPECT_EQ(bitmap_pen(row_y, VDC_LINE_X + r.dropped_x + 15), 0x007) << "the dropped sprite";
	}
}

/* ----- HuC6260 ----- */

// Entry 511 and one more wrap the address to 0; offset 5 reads FEh or FFh
// and advances the address too.
TEST(PceVce, ColourTableWraps)
{
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(R"(
	lda #$ff
	sta $0402
	lda #$01
	sta $0403
	lda #$34
	sta $0404
	lda #$01
	sta $0405
	lda #$56
	sta $0404
	stz $0405
	stz $0402
	stz $0403
	check $0404, $56
	check $0405, $fe
	lda #$ff
	sta $0402
	lda #$01
	sta $0403
	check $0404, $34
	check $0405, $ff
	check $0404, $56
	check $0400, $ff
)",
	                 card);
	temp_dir dir;
	ASSERT_TRUE(dir.write("card.pce", std::string(card.begin(), card.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pce -rompath . -cart card.pce -status 1f0000"));
}

/* ----- HuC6202 ----- */

TEST(PceVpc, WindowRegions)
{
	struct row
	{
		int window1, window2;
		std::vector<std::pair<int, int>> regions;   // from position, region
	} rows[] = {
		{ 100, 300, { { 0, 0 }, { 101, 1 }, { 301, 3 } } },
		{ 100, 0, { { 0, 2 }, { 101, 3 } } },
	};
	for (const row &r : rows)
	{
		std::vector<uint8_t> card;
		const std::string w1 = std::to_string(r.window1), w2 = std::to_string(r.window2);
		PCE_CARD_OR_SKIP("\tlda #<" + w1 + "\n\tsta a:$000a\n\tlda #>" + w1 + "\n\tsta a:$000b\n\tlda #<" + w2 +
		                     "\n\tsta a:$000c\n\tlda #>" + w2 + "\n\tsta a:$000d\n\tcheck a:$000a, <" + w1 +
		                     "\n\tcheck a:$000d, >" + w2 + "\n",
		                 card);
		sys_machine m("sgx", card_setup(card));
		m.run_frames(2);
		ASSERT_EQ(peek(m, PCE_STATUS), 0);
		for (size_t i = 0; i < r.regions.size(); i++)
		{
			const int end = i + 1 < r.regions.size() ? r.regions[i + 1].first : 512;
			for (int x = r.regions[i].first; x < end; x++)
				ASSERT_EQ(vpc.region_map[x], r.regions[i].second) << "position " << x;
		}
	}
}

// Mode 0 with both VDCs on: VDC 1 shows only where VDC 0 is transparent.
// VDC 0's map alternates an opaque and a transparent character; VDC 1's,
// written through the port space after VPC register 6 = 1, is all opaque.
TEST(PceVpc, VdcOneThroughTransparentPositions)
{
	const std::string character = R"(
	vreg 0, $1000
	st0 #2
	ldx #8
@plane:
	st1 #$ff
	st2 #$00
	dex
	bne @plane
	ldx #8
@upper:
	st1 #$00
	st2 #$00
	dex
	bne @upper
)";
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(std::string(display_setup) + character + R"(
	vreg 0, $0000
	st0 #2
	ldx #0
map0:
	st1 #$00
	st2 #$01
	st1 #$01
	st2 #$01
	dex
	bne map0
	lda #$01
	sta a:$000e
)" + character + R"(
	vreg 5, $0080
	vreg 11, $003f
	vreg 12, $0f02
	vreg 13, 239
	vreg 14, 4
	vreg 0, $0000
	st0 #2
	ldx #0
map1:
	st1 #$00
	st2 #$11
	st1 #$00
	st2 #$11
	dex
	bne map1
	lda #$33
	sta a:$0008
	sta a:$0009
	vce_colour $001, $0038
	vce_colour $011, $0007
	vce_colour $000, $0000
)",
	                 card);
	sys_machine m("sgx", card_setup(card));
	m.run_frames(3);
	ASSERT_EQ(peek(m, PCE_STATUS), 0);
	for (int x = 0; x < 512; x++)
		ASSERT_EQ(bitmap_pen(100, VDC_LINE_X + x), (x & 8) == 0 ? 0x038 : 0x007) << "position " << x;
	EXPECT_EQ(vdc[0].vram[2], 0x01) << "VDC 0's map";
	EXPECT_EQ(vdc[1].vram[2], 0x00) << "VDC 1's map, reached through the port space";
}

/* ----- a whole frame ----- */

// The picture a frame should show, computed from the VDC's video RAM and
// sprite table and the colour table: a 256-pixel display (each pixel on
// two of the 512 positions from column 86), background and sprites.
sys_picture expected_frame(sys_machine &m)
{
	const vdc_chip &v = vdc[0];
	auto word = [&](uint32_t w) { return uint16_t(v.vram[(2 * w) & 0xffff] | (v.vram[(2 * w + 1) & 0xffff] << 8)); };
	const rectangle &area = *video_screen_get_visible_area(m->primary_screen);
	const int width = area.max_x - area.min_x + 1, height = area.max_y - area.min_y + 1;
	std::vector<uint16_t> pens(size_t(684) * 262, 0);
	for (int y = 14; y <= 255; y++)
		for (int x = 0; x < 684; x++)
			pens[size_t(y) * 684 + size_t(x)] = vce.colour_table[0x100];
	const int vds = (v.regs[VDC_VPR] & 0x1f) + (v.regs[VDC_VPR] >> 8);
	for (int line = 0; line <= (v.regs[VDC_VDWR] & 0x1ff) && vds + line < 262; line++)
	{
		uint16_t *row = &pens[size_t(vds + line) * 684 + VDC_LINE_X];
		uint8_t opaque[256] = {}, taken[256] = {};
		const int by = (v.regs[VDC_BYR] + line) & 0xff;
		for (int x = 0; x < 256; x++)
		{
			const int bx = (x + v.regs[VDC_BXR]) & 0xff;
			const uint16_t entry = word(uint32_t((by >> 3) * 32 + (bx >> 3)));
			const uint32_t base = uint32_t(entry & 0xfff) * 16 + uint32_t(by & 7);
			const int bit = 7 - (bx & 7);
			const uint16_t lo = word(base), hi = word(base + 8);
			const int c = ((lo >> bit) & 1) | (((lo >> (bit + 8)) & 1) << 1) | (((hi >> bit) & 1) << 2) |
			              (((hi >> (bit + 8)) & 1) << 3);
			opaque[x] = c != 0;
			row[2 * x] = row[2 * x + 1] = vce.colour_table[c != 0 ? (entry >> 12) * 16 + c : 0];
		}
		for (int n = 0; n < 64; n++)
		{
			const uint16_t *s = &v.sprite_table[n * 4];
			const int sy = (s[0] & 0x3ff) - 64, sx = (s[1] & 0x3ff) - 32;
			if (sy == -64 || sx == -32 || line < sy || line >= sy + 16)
				continue;
			const bool xflip = (s[3] & 0x0800) != 0, front = (s[3] & 0x80) != 0;
			const uint32_t cell = s[2] & 0x7fe;
			for (int i = 0; i < 16; i++)
			{
				const int x = sx + i;
				const int bit = xflip ? i : 15 - i;
				int c = 0;
				for (int p = 0; p < 4; p++)
					c |= ((word(cell * 32 + uint32_t(p * 16 + line - sy)) >> bit) & 1) << p;
				if (c == 0 || x < 0 || x >= 256 || taken[x])
					continue;
				taken[x] = 1;
				if (front || !opaque[x])
					row[2 * x] = row[2 * x + 1] = vce.colour_table[0x100 + (s[3] & 15) * 16 + c];
			}
		}
	}
	palette_obj *palette = m->palette;
	return sys_computed_picture(width, height, [&](int x, int y) {
		return palette_get_entry_color(palette, pens[size_t(y + area.min_y) * 684 + size_t(x + area.min_x)]) &
		       0xffffff;
	});
}

TEST(PceVdc, FrameEqualsVideoMemory)
{
	// an opaque character and one with transparent columns, a map of both
	// in palettes 1-3 with scrolling; sprites in front, behind, flipped and
	// overlapping
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(R"(
	vreg 5, $00c0
	vreg 7, 5
	vreg 8, 3
	vreg 9, $0000
	vreg 11, $001f
	vreg 12, $0f02
	vreg 13, 239
	vreg 14, 4
	vreg 0, $1000
	st0 #2
	ldx #8
ch1:
	st1 #$f0
	st2 #$3c
	dex
	bne ch1
	ldx #8
ch1b:
	st1 #$0f
	st2 #$00
	dex
	bne ch1b
	ldx #8
ch2:
	st1 #$aa
	st2 #$00
	dex
	bne ch2
	ldx #8
ch2b:
	st1 #$00
	st2 #$00
	dex
	bne ch2b
	vreg 0, $0000
	st0 #2
	ldx #0
	ldy #4
map:
	txa
	and #$01
	sta a:$0002
	txa
	and #$30
	ora #$01
	sta a:$0003
	inx
	bne map
	dey
	bne map
	vreg 0, $0800
	st0 #2
	ldx #16
sp0:
	st1 #$ff
	st2 #$0f
	dex
	bne sp0
	ldx #16
sp1:
	st1 #$3c
	st2 #$c3
	dex
	bne sp1
	ldx #32
sp2:
	st1 #$00
	st2 #$ff
	dex
	bne sp2
	vreg 0, $7f00
	st0 #2
	vreg 2, 64 + 20
	vreg 2, 32 + 40
	vreg 2, $0040
	vreg 2, $0081
	vreg 2, 64 + 28
	vreg 2, 32 + 48
	vreg 2, $0040
	vreg 2, $0802
	vreg 2, 64 + 100
	vreg 2, 32 + 120
	vreg 2, $0040
	vreg 2, $0003
	vreg 2, 64 + 230
	vreg 2, 32 + 250
	vreg 2, $0040
	vreg 2, $0884
	vreg 19, $7f00
	cly
pal:
	sty $0402
	stz $0403
	tya
	asl a
	sta $0404
	tya
	lsr a
	lsr a
	sta $0405
	iny
	bne pal
	ldy #0
pal2:
	sty $0402
	lda #$01
	sta $0403
	tya
	eor #$5a
	sta $0404
	lda #$01
	sta $0405
	iny
	bne pal2
)",
	                 card);
	sys_machine m("pce", card_setup(card));
	m.run_frames(4);
	ASSERT_EQ(peek(m, PCE_STATUS), 0);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, expected_frame(m)), "");
}

/* ----- PSG ----- */

// A square wave on channel 0 of period 100h: 3,579,545 / (32 x 256) Hz on
// the left only.
TEST(PcePsg, ChannelPitchAndBalance)
{
	std::vector<uint8_t> card;
	PCE_CARD_OR_SKIP(R"(
	stz $0800
	lda #$ff
	sta $0801
	lda #$40
	sta $0804
	stz $0804
	ldx #16
high:
	lda #$1f
	sta $0806
	dex
	bne high
	ldx #16
low:
	stz $0806
	dex
	bne low
	stz $0802
	lda #$01
	sta $0803
	lda #$f0
	sta $0805
	lda #$9f
	sta $0804
)",
	                 card);
	sys_machine m("pce", card_setup(card, true));
	m.run_frames(40);
	ASSERT_EQ(peek(m, PCE_STATUS), 0);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0), right = sys_channel(m.samples(), 1);
	const double want = 3579545.0 / (32.0 * 256.0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 4), want, want / 100);
	EXPECT_GT(sys_tone_level(left, left.size() / 4), 1000);
	EXPECT_LT(sys_tone_level(right, right.size() / 4), 10);
}

/* ----- records ----- */

TEST(PceRecords, ConfigurationsAndFlags)
{
	struct row
	{
		const char *system;
		std::vector<std::string> present;
	} rows[] = {
		{ "pce", { "<description>PC Engine</description>", "<year>1987</year>", "Nippon Electronic Company",
		           "tag=\"maincpu\" name=\"HuC6280\" clock=\"7159090\"", "tag=\"c6280\" name=\"HuC6280\" clock=\"3579545\"",
		           "width=\"544\" height=\"242\" refresh=\"59.922743\"", "tag=\"cdrom\"", "<softwarelist name=\"pce\"",
		           "sound=\"imperfect\"", "interface=\"pce_cart\"" } },
		{ "tg16", { "cloneof=\"pce\"", "<year>1989</year>", "interface=\"tg16_cart\"", "<softwarelist name=\"tg16\"" } },
		{ "sgx", { "cloneof=\"pce\"", "<description>SuperGrafx</description>", "interface=\"pce_cart\"", "<softwarelist name=\"sgx\"" } },
		{ "pcfx", { "<year>1994</year>", "clock=\"21477270\"", "pcfxbios.bin", "status=\"preliminary\"" } },
	};
	for (const row &r : rows)
	{
		const std::string xml = sys_listxml(r.system);
		for (const std::string &text : r.present)
			EXPECT_NE(xml.find(text), std::string::npos) << r.system << ": " << text;
	}
}

} // namespace
