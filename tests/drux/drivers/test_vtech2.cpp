// test_vtech2.cpp - the Laser 350, 500 and 700 on their records, through ROMs
// of our own assembled with pasmo: the windows and pages, the I/O page's
// keyboard and latch, the text and graphics screens against pictures the
// test computes, a "cas" tape read back by our ROM, the floppy tracks and
// the cartridge sizes.
#include "systest.h"
#include "tempdir.h"
#include "vtechtape.h"
#include "vtech2rom.h"

#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms = vtech2_rom_files(system, sys_assemble(ASM_Z80, vtech2_rom_source(system, body), 0));
	return how;
}

size_t count_of(const std::string &text, const std::string &what)
{
	size_t n = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		n++;
	return n;
}

TEST(Vtech2Records, ParentsAndRoms)
{
	sys_expect_record("laser350", "0", 0, { "Laser 350", "laserv3.rom", "laser.fnt" });
	sys_expect_record("laser500", "laser350", 0, { "Laser 500", "27-0401-00-00.u6", "27-393-00.u10" });
	sys_expect_record("laser700", "laser350", 0, { "Laser 700" });
	EXPECT_NE(sys_listxml("laser500").find("baddump"), std::string::npos);
	EXPECT_NE(sys_listxml("laser700").find("floppydisk2"), std::string::npos);
	EXPECT_EQ(sys_listxml("laser350").find("floppydisk2"), std::string::npos);
}

/* ----- windows and pages ----- */

// Page 5 in window 1, 55h written to 4000h and read back into B000h.
const char *const masked_body = R"(
	ld a,5
	out (41h),a
	ld a,055h
	ld (04000h),a
	ld a,(04000h)
	ld (0b000h),a
)";

TEST(Vtech2Banking, PagesOutsideTheMaskReadFFAndDropWrites)
{
	const struct { const char *system; bool masked; } rows[] = { { "laser350", true }, { "laser700", false } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, rom_setup(r.system, masked_body));
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, VTECH2_STATUS), 0);
		const uint8_t *region = memory_region_base(m, "maincpu");
		EXPECT_EQ(sys_peek(m, 0xb000), r.masked ? 0xff : 0x55);
		EXPECT_EQ(region[5 * 0x4000], r.masked ? 0x00 : 0x55);
		EXPECT_EQ(m.log().find("select bank #2 MASKED!") != std::string::npos, r.masked) << m.log();
	}
}

// From RAM: page 2 in window 0, row 0 read at 00FEh into B000h, the latch
// written twice with 01h, page 0 back.
const char *const io_window0_body = R"(
	ld bc,10000
settle	dec bc
	ld a,b
	or c
	jr nz,settle
	ld hl,routine
	ld de,0b100h
	ld bc,routine_end-routine
	ldir
	call 0b100h
	jr done
routine	ld a,2
	out (40h),a
	ld a,(000feh)
	ld (0b000h),a
	ld a,1
	ld (00000h),a
	ld (00000h),a
	xor a
	out (40h),a
	ret
routine_end
done
)";

TEST(Vtech2Banking, IoPageInWindowZeroShowsKeyboardAndLatch)
{
	sys_machine m("laser500", rom_setup("laser500", io_window0_body));
	m.press(ITEM_ID_N);   // row 0 bit 0
	m.run_frames(5);
	ASSERT_EQ(sys_peek(m, VTECH2_STATUS), 0);
	EXPECT_EQ(sys_peek(m, 0xb000), 0xfe);
	// the same byte twice acts once
	EXPECT_EQ(count_of(m.log(), "write to I/O"), 1u) << m.log();
	EXPECT_NE(m.log().find("bank #1 write to I/O [$08000] $01"), std::string::npos);
	EXPECT_NE(m.log().find("select bank #1 $02 [$08000] MM I/O"), std::string::npos);
}

/* ----- keyboard ----- */

// Page 2 in window 1; rows read at 40FEh (row 0), 4000h (all), the extra
// row A at 43FFh twice and row D at 40FFh, into B000h-B004h.
const char *const keyboard_body = R"(
	ld bc,10000
settle	dec bc
	ld a,b
	or c
	jr nz,settle
	ld a,2
	out (41h),a
	ld a,(040feh)
	ld (0b000h),a
	ld a,(04000h)
	ld (0b001h),a
	ld a,(043ffh)
	ld (0b002h),a
	ld a,(043ffh)
	ld (0b003h),a
	ld a,(040ffh)
	ld (0b004h),a
)";

TEST(Vtech2Keyboard, RowsByAddressAndExtraRowsOnceAfterAChange)
{
	const struct { const char *name; std::vector<input_item_id> keys; uint8_t row0, all, extra1, extra2, row_d; } rows[] = {
		{ "nothing", {}, 0xff, 0xff, 0xff, 0xff, 0xff },
		{ "Z, row 0 bit 5", { ITEM_ID_Z }, 0xdf, 0xdf, 0xff, 0xff, 0xff },
		{ "A, row 1 bit 5", { ITEM_ID_A }, 0xff, 0xdf, 0xff, 0xff, 0xff },
		{ "F1 held: its row, then nothing new", { ITEM_ID_F1 }, 0xff, 0xff, 0xdf, 0xff, 0xff },
		{ "Ins, row D bit 0", { ITEM_ID_INSERT }, 0xff, 0xff, 0xff, 0xff, 0xfe },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("laser500", rom_setup("laser500", keyboard_body));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(5);
		ASSERT_EQ(sys_peek(m, VTECH2_STATUS), 0);
		EXPECT_EQ(sys_peek(m, 0xb000), r.row0);
		EXPECT_EQ(sys_peek(m, 0xb001), r.all);
		EXPECT_EQ(sys_peek(m, 0xb002), r.extra1);
		EXPECT_EQ(sys_peek(m, 0xb003), r.extra2);
		EXPECT_EQ(sys_peek(m, 0xb004), r.row_d);
	}
}

/* ----- speaker ----- */

TEST(Vtech2Sound, LatchBitZeroDrivesTheSpeaker)
{
	// the latch toggled between two values through page 2 in window 1
	const struct { uint8_t a, b; bool tone; } rows[] = { { 0x00, 0x01, true }, { 0x00, 0x08, false } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.b));
		char body[400];
		std::snprintf(body, sizeof(body), R"(
	ld a,2
	out (41h),a
	xor a
	ld (status),a
tone	ld a,0%02xh
	ld (04000h),a
	call delay
	ld a,0%02xh
	ld (04000h),a
	call delay
	jr tone
delay	ld b,0
wait	djnz wait
	ret
)",
		              r.a, r.b);
		sys_setup how = rom_setup("laser500", body);
		how.record = true;
		sys_machine m("laser500", how);
		m.run_frames(25);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		ASSERT_GT(left.size(), 10000u);
		const double level = sys_tone_level(left, 4800);
		if (r.tone)
		{
			EXPECT_GT(level, 1000.0);
			// two 256-turn delays of 13 cycles a turn at 3.69 MHz
			EXPECT_NEAR(sys_tone_frequency(left, int(m.sample_rate()), 4800), 540.0, 60.0);
		}
		else
			EXPECT_LT(level, 50.0);
	}
}

/* ----- the pictures ----- */

const uint32_t palette[16] = { 0x000000, 0x00007f, 0x007f00, 0x007f7f, 0x7f0000, 0x7f007f, 0x7f7f00, 0xa0a0a0,
	                           0x7f7f7f, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff };

uint32_t argb(int colour) { return 0xff000000u | palette[colour & 15]; }

// Every byte the screen shows of the video page at C000h is L xor H; then port 44h, port
// 45h and the latch (through page 2 in window 1).
std::string picture_body(int video_page, uint8_t mode, uint8_t colours, uint8_t latch)
{
	char text[600];
	std::snprintf(text, sizeof(text), R"(
	ld a,%d
	out (43h),a
	ld hl,0c000h
fill	ld a,l
	xor h
	ld (hl),a
	inc hl
	ld a,h
	cp 0ffh
	jr nz,fill
	ld a,l
	cp 0f0h
	jr nz,fill
	ld a,0%02xh
	out (44h),a
	ld a,0%02xh
	out (45h),a
	ld a,2
	out (41h),a
	ld a,0%02xh
	ld (04000h),a
)",
	              video_page, mode, colours, latch);
	return text;
}

// (the fill stops short of the page's last 16 bytes, where the Laser 350
// keeps the status)
uint8_t video_byte(int offset) { return offset < 0x3ff0 ? uint8_t((offset & 0xff) ^ ((offset + 0xc000) >> 8)) : 0; }

// The picture of that video page for port 44h, port 45h and the latch.
uint32_t laser_pixel(uint8_t mode, uint8_t colours, uint8_t latch, int x, int y)
{
	static const std::vector<uint8_t> font = vtech2_font();
	if (x < 32 || x >= 672 || y < 16 || y >= 208)
		return argb(mode >> 4);
	const int X = x - 32, i = y - 16;
	const int two0 = colours & 15, two1 = colours >> 4;
	if (!(latch & 0x08))
	{
		const int r = i / 8, base = 0x3800 + (r / 8) * 0x50 + (r % 8) * 0x100;
		if (mode & 1)
		{
			const uint8_t bits = font[size_t(video_byte(base + X / 8) * 8 + i % 8)];
			return argb((bits >> (7 - X % 8)) & 1 ? two1 : two0);
		}
		const int cell = base + 2 * (X / 16);
		const uint8_t bits = font[size_t(video_byte(cell) * 8 + i % 8)], c = video_byte(cell + 1);
		return argb((bits >> (7 - (X % 16) / 2)) & 1 ? c >> 4 : c);
	}
	const int a = (i % 8) * 0x800 + ((i / 8) % 8) * 0x100 + (i / 64) * 0x50;
	const int line = i / 2, b = 0x2000 + (line % 4) * 0x800 + ((line / 4) % 8) * 0x100 + (line / 32) * 0x50;
	const int c = 0x2000 + (i % 2) * 0x80 + ((i / 2) % 4) * 0x800 + ((i / 8) % 8) * 0x100 + (i / 64) * 0x28;
	switch (mode & 7)
	{
		case 0:
		case 1: return argb((video_byte(a + X / 8) >> (X % 8)) & 1 ? two1 : two0);
		case 2:
		{
			const uint8_t colour = video_byte(a + 2 * (X / 16) + 1);
			return argb((video_byte(a + 2 * (X / 16)) >> ((X % 16) / 2)) & 1 ? colour >> 4 : colour);
		}
		case 3: return argb(X % 8 < 4 ? video_byte(a + X / 8) : video_byte(a + X / 8) >> 4);
		case 4:
		case 5: return argb(X % 8 < 4 ? video_byte(b + X / 8) : video_byte(b + X / 8) >> 4);
		case 6: return argb((video_byte(c + X / 16) >> ((X % 16) / 2)) & 1 ? two1 : two0);
		default:
		{
			const uint8_t colour = video_byte(c + 2 * (X / 32) + 1);
			return argb((video_byte(c + 2 * (X / 32)) >> ((X % 32) / 4)) & 1 ? colour >> 4 : colour);
		}
	}
}

struct picture_row
{
	const char *name, *system;
	uint8_t mode, colours, latch;
};

const picture_row picture_rows[] = {
	{ "40-column text, a colour byte each", "laser500", 0x30, 0x1e, 0x00 },
	{ "80-column text in port 45h's colours", "laser500", 0x41, 0x9c, 0x00 },
	{ "mode 0, 640 x 192 in two colours", "laser500", 0x50, 0xe1, 0x08 },
	{ "mode 1, as mode 0", "laser700", 0x61, 0x2d, 0x08 },
	{ "mode 2, 320 x 192, a colour byte each", "laser500", 0x72, 0x00, 0x08 },
	{ "mode 3, two 4-pixel runs a byte", "laser500", 0x83, 0x00, 0x08 },
	{ "mode 4, 96 double-height lines", "laser500", 0x94, 0x00, 0x08 },
	{ "mode 5, as mode 4", "laser500", 0xa5, 0x00, 0x08 },
	{ "mode 6, 320 x 192 in two colours", "laser500", 0xb6, 0x4b, 0x08 },
	{ "mode 7, 160 x 192, a colour byte each", "laser500", 0xc7, 0x00, 0x08 },
	{ "the Laser 350's video page 3", "laser350", 0xd3, 0x00, 0x08 },
};

sys_setup picture_setup(const picture_row &r)
{
	const int video_page = std::string(r.system) == "laser350" ? 3 : 7;
	return rom_setup(r.system, picture_body(video_page, r.mode, r.colours, r.latch));
}

TEST(Vtech2Video, EveryModeIsTheComputedPicture)
{
	for (const picture_row &r : picture_rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m(r.system, picture_setup(r));
		m.run_frames(12);
		ASSERT_EQ(sys_peek(m, VTECH2_STATUS), 0);
		const sys_picture got = sys_frame(m);
		ASSERT_EQ(got.width, 704);
		ASSERT_EQ(got.height, 224);
		const sys_picture want = sys_computed_picture(
			got.width, got.height, [&](int x, int y) { return laser_pixel(r.mode, r.colours, r.latch, x, y); });
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

TEST(Vtech2Video, FinalPngOfTheRunner)
{
	// 40-column text on the 500, mode 3 on the 350
	for (const picture_row &r : { picture_rows[0], picture_rows[10] })
	{
		SCOPED_TRACE(r.name);
		temp_dir dir;
		sys_write_rom_set(dir, r.system, picture_setup(r).roms);
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), std::string(r.system) + " -rompath . -frames 30 -status bff0 -png f.png"));
		const sys_picture got = sys_png_picture(dir.path() + "/f.png");
		ASSERT_EQ(got.width, 704);
		const sys_picture want = sys_computed_picture(
			got.width, got.height, [&](int x, int y) { return laser_pixel(r.mode, r.colours, r.latch, x, y); });
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

/* ----- cassette ----- */

TEST(Vtech2Cassette, OurRomReadsACasFileBack)
{
	// bit 7 of the I/O page is 0 while the tape is high; a bit starts with
	// three high samples and three low, then a 1 has three high and a 0 six
	const std::string bytes = std::string("\x5a\x00\xc3\x00\xff\x81", 6);
	const std::string body = "\tld a,2\n\tout (41h),a\n" + vtech_tape_reader(6, 0xb000, 0x4000, 0x80, false, 42);
	sys_setup how = rom_setup("laser700", body);
	how.media.push_back({ "cassette", "t.cas", bytes });
	sys_machine m("laser700", how);
	m.run_frames(100);
	ASSERT_EQ(sys_peek(m, VTECH2_STATUS), 0);
	for (size_t i = 0; i < bytes.size(); i++)
		EXPECT_EQ(sys_peek(m, offs_t(0xb000 + i)), uint8_t(bytes[i])) << i;
}

/* ----- floppy ----- */

TEST(Vtech2Floppy, TracksOf2464BytesWithTheirTrace)
{
	std::string image(40 * 2464, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(i / 2464 * 7 + i % 251);
	sys_setup how = rom_setup("laser350", "");
	how.media.push_back({ "flop", "d.dsk", image });
	sys_machine m("laser350", how);
	m.run_frames(1);
	sys_out(m, 0x10, 0x50 | 1);   // drive 0, phase 0
	EXPECT_EQ(sys_in(m, 0x13), 0x80);   // always read-only
	// out from 80 to 10 (track 5), one phase back at a time
	int phase = 0;
	for (int position = 80; position > 10; position--)
	{
		phase = (phase + 3) & 3;
		sys_out(m, 0x10, uint8_t(0x50 | (1 << phase)));
	}
	auto next_byte = [&] {
		sys_in(m, 0x12);
		uint8_t b = 0;
		for (int i = 0; i < 8; i++)
			b = sys_in(m, 0x11);
		return b;
	};
	next_byte();
	EXPECT_EQ(next_byte(), uint8_t(image[5 * 2464]));
	EXPECT_EQ(next_byte(), uint8_t(image[5 * 2464 + 1]));
	const std::string log = m.log();
	EXPECT_NE(log.find("get track @$03020 $09a0 bytes"), std::string::npos) << log;
	EXPECT_NE(log.find("drive 0: stepout track # 5.0"), std::string::npos);
	EXPECT_NE(log.find("laser_fdc_r 3 : write_protect $80"), std::string::npos);
	m.run_frames(1);
	EXPECT_NE(std::string(ui_popup_text()).find("#0 get track 05"), std::string::npos) << ui_popup_text();

	// two bytes written from buffer offset 3 (three bytes read) reach the image when the gate
	// closes: a clock transition each bit, and a data transition for a 1
	uint8_t level = 0;
	sys_out(m, 0x10, uint8_t(0x10 | (1 << phase)));
	for (uint8_t b : { 0xa5, 0x3c })
		for (int bit = 7; bit >= 0; bit--)
		{
			level ^= 0x20;
			sys_out(m, 0x10, uint8_t(0x10 | level | (1 << phase)));
			if ((b >> bit) & 1)
				level ^= 0x20;
			sys_out(m, 0x10, uint8_t(0x10 | level | (1 << phase)));
		}
	sys_out(m, 0x10, uint8_t(0x50 | level | (1 << phase)));
	std::ifstream in(m.path("d.dsk"), std::ios::binary);
	const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_EQ(back.size(), image.size());
	EXPECT_EQ(uint8_t(back[5 * 2464 + 3]), 0xa5);
	EXPECT_EQ(uint8_t(back[5 * 2464 + 4]), 0x3c);
	EXPECT_EQ(back.substr(0, 5 * 2464 + 3), image.substr(0, 5 * 2464 + 3));
	EXPECT_EQ(back.substr(5 * 2464 + 5), image.substr(5 * 2464 + 5));
	EXPECT_NE(m.log().find("put track @$03020+$3 $0002/$0002 bytes"), std::string::npos) << m.log();
	m.run_frames(1);
	EXPECT_NE(std::string(ui_popup_text()).find("#0 put track 05"), std::string::npos) << ui_popup_text();
}

// Opening the write gate again and again without a whole byte shifts one
// bit each time: the register stays within its 16 bits (it overflowed the
// host's int after 31), and a byte written after still arrives whole.
TEST(Vtech2Floppy, AGateOpenedAgainAndAgainKeepsItsShiftRegister)
{
	std::string image(40 * 2464, '\0');
	sys_setup how = rom_setup("laser350", "");
	how.media.push_back({ "flop", "d.dsk", image });
	sys_machine m("laser350", how);
	m.run_frames(1);
	for (int i = 0; i < 100; i++)
	{
		sys_out(m, 0x10, 0x50);
		sys_out(m, 0x10, 0x10);
	}
	uint8_t level = 0;
	for (int bit = 7; bit >= 0; bit--)
	{
		level ^= 0x20;
		sys_out(m, 0x10, uint8_t(0x10 | level));
		if ((0x96 >> bit) & 1)
			level ^= 0x20;
		sys_out(m, 0x10, uint8_t(0x10 | level));
	}
	sys_out(m, 0x10, uint8_t(0x50 | level));
	EXPECT_NE(m.log().find("<- $96"), std::string::npos) << m.log();
}

/* ----- bad input ----- */

TEST(Vtech2BadInput, CartridgeSizes)
{
	// each loaded on the running machine: pages 12 up to the size are shown,
	// the rest masked until the next reset
	const struct { size_t size; const char *refusal; int pages; } rows[] = {
		{ 0, "The file is empty", 0 },
		{ 0x7ff, "The file is 2047 bytes long; the smallest image is 2048 bytes", 0 },
		{ 0x800, nullptr, 1 },
		{ 0x4001, nullptr, 2 },
		{ 0xc000, nullptr, 3 },
		{ 0x10001, nullptr, 4 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.size);
		std::string cart(r.size, '\0');
		for (size_t i = 0; i < r.size; i++)
			cart[i] = char(i * 13 + 1 + i / 0x4000);
		sys_machine m("laser350", rom_setup("laser350", ""));
		m.run_frames(1);
		std::ofstream(m.path("c.rom"), std::ios::binary) << cart;
		running_device *image = machine_find_device(m, "cart");
		ASSERT_NE(image, nullptr);
		const int failed = image_load_existing(image, m.path("c.rom").c_str());
		if (r.refusal != nullptr)
		{
			EXPECT_NE(failed, 0);
			EXPECT_NE(std::string(image_error(image)).find(r.refusal), std::string::npos) << image_error(image);
			continue;
		}
		ASSERT_EQ(failed, 0) << image_error(image);
		for (int page = 0; page < 4; page++)
		{
			sys_out(m, 0x41, uint8_t(12 + page));
			const size_t first = size_t(page) * 0x4000;
			EXPECT_EQ(sys_peek(m, 0x4000), page < r.pages ? uint8_t(cart[first]) : 0xff) << page;
		}
		sys_out(m, 0x41, 15);
		if (r.size > 0x10000)
		{
			EXPECT_EQ(sys_peek(m, 0x7fff), uint8_t(cart[0xffff]));
		}
		image_unload(image);
		sys_out(m, 0x41, 3);
		sys_out(m, 0x41, 12);
		EXPECT_EQ(sys_peek(m, 0x4000), 0xff);
		EXPECT_EQ(memory_region_base(m, "maincpu")[0x30000], 0xff);
	}
}

} // namespace
