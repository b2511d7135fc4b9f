// test_p2000t.cpp - the P2000T and P2000M on their records, through ROMs of
// our own assembled with pasmo and a character set of our own: the keyboard
// ports, a teletext page decoded from final.png, the P2000M's cells with
// their attributes, and the speaker on port 50 recorded with -wavwrite.
#include "spcroms.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace spcroms;

TEST(P2000tRecords, ParentsFlagsAndRomSets)
{
	sys_expect_record("p2000t", "0", 0, { "Philips P2000T", "p2000.rom", "basic.rom", "p2000.chr" });
	sys_expect_record("p2000m", "p2000t", 0, { "Philips P2000M", "p2000.chr" });
}

// Character k: rows 0 and 1 its number, rows 2-8 a pattern, row 9 full.
std::vector<uint8_t> charset()
{
	std::vector<uint8_t> region(0xa00);
	for (unsigned k = 0; k < 256; k++)
		for (unsigned r = 0; r < 10; r++)
			region[k * 10 + r] = uint8_t(r == 0 ? k & 0x3f : r == 1 ? k >> 6 : r == 9 ? 0x3f : (k * 7 + r * 11) & 0x3f);
	return region;
}

std::map<std::string, std::vector<uint8_t>> p2000_roms(const std::string &body)
{
	std::map<std::string, std::vector<uint8_t>> roms =
	    files(sys_assemble(ASM_Z80, program(P2000, body)), { { "p2000.rom", 0 }, { "basic.rom", 0x1000 } }, 0x5000);
	const std::vector<uint8_t> region = charset();
	roms["p2000.chr"] = std::vector<uint8_t>(region.begin() + 0x140, region.end());
	return roms;
}

// Copies the bytes to 5000 and stays.
std::string screen_body(const std::vector<uint8_t> &bytes)
{
	return "\tld hl,screen\n\tld de,05000h\n\tld bc," + hex(unsigned(bytes.size())) + "\n\tldir\n\tjp done\n" +
	       data("screen", bytes) + "done\n";
}

TEST(P2000tSystem, SysrunStopsOnTheStatusByte)
{
	for (const char *system : { "p2000t", "p2000m" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, p2000_roms(""));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -frames 60 -status 9000"));
	}
}

/* ----- keyboard ----- */

TEST(P2000tKeyboard, RowsOrTheAndOfAllRows)
{
	// after about 0.6 s, latch 10 set and ports 00-0F read into 9010-901F
	struct row { const char *name; uint8_t latch; bool a_pressed; uint8_t port4, others; };
	const row rows[] = {
		{ "bit 6 set, a A held", 0x40, true, 0xfb, 0xfb },
		{ "bit 6 set, nothing held", 0x40, false, 0xff, 0xff },
		{ "bit 6 clear, a A held", 0x00, true, 0xfb, 0xff },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how;
		how.roms = p2000_roms("\tld hl,0\nwait\tdec hl\n\tld a,h\n\tor l\n\tjr nz,wait\n\tld a," + hex(r.latch) +
		                      "\n\tout (010h),a\n\tld hl,09010h\n\tld c,0\nkb\tin a,(c)\n\tld (hl),a\n\tinc hl\n"
		                      "\tinc c\n\tld a,c\n\tcp 16\n\tjr nz,kb\n");
		sys_machine m("p2000t", how);
		if (r.a_pressed)
			m.press(ITEM_ID_A);
		ASSERT_TRUE(sys_run_to_status(m, P2000_STATUS));
		for (offs_t port = 0; port < 16; port++)
			EXPECT_EQ(sys_peek(m, 0x9010 + port), port == 4 ? r.port4 : r.others) << "port " << port;
	}
}

/* ----- the teletext page ----- */

constexpr uint32_t TELETEXT[8] = { 0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff };

struct cell
{
	int glyph, fg, bg;
	bool operator==(const cell &o) const { return glyph == o.glyph && fg == o.fg && bg == o.bg; }
};

// A cell's glyph and colours read back from the picture: the character of
// our set whose set pixels are all one colour and clear pixels another.
cell decode_cell(const sys_picture &p, const std::vector<uint8_t> &region, int column, int row)
{
	auto colour = [&](int x, int y) {
		const uint32_t rgb = p.at(column * 6 + x, row * 10 + y) & 0xffffff;
		for (int c = 0; c < 8; c++)
			if (TELETEXT[c] == rgb)
				return c;
		return -1;
	};
	for (int k = 0; k < 256; k++)
	{
		int fg = -2, bg = -2;
		bool fits = true;
		for (int y = 0; y < 10 && fits; y++)
			for (int x = 0; x < 6 && fits; x++)
			{
				int &want = (region[size_t(k * 10 + y)] >> (5 - x)) & 1 ? fg : bg;
				const int got = colour(x, y);
				if (want == -2)
					want = got;
				fits = got >= 0 && got == want;
			}
		if (fits)
			return { k, fg, bg < 0 ? 0 : bg };
	}
	return { -1, -1, -1 };
}

TEST(P2000tVideo, TeletextPageDecodesFromFinalPng)
{
	// 24 rows 80 bytes apart: text in colours, a new background and mosaics
	const std::vector<std::string> lines = {
		"\x01P2000T teletext",
		"\x02green \x07white \x06" "cyan",
		"\x03\x1d\x04" "blue on yellow\x1c" "black again",
		"\x11\x21\x2a\x3f\x60\x7f\x05" "abc",
	};
	std::vector<uint8_t> page(24 * 80, 0x20);
	for (size_t r = 0; r < lines.size(); r++)
		std::copy(lines[r].begin(), lines[r].end(), page.begin() + long(r * 80));

	const sys_picture got = final_png("p2000t", p2000_roms(screen_body(page)));
	ASSERT_EQ(got.width, 240);
	ASSERT_EQ(got.height, 240);
	const std::vector<uint8_t> region = charset();
	for (int r = 0; r < 24; r++)
	{
		// what each cell shows: a control code as a space, mosaics (a space
		// among them) from 0x80 up
		int fg = 7, bg = 0;
		bool mosaic = false;
		for (int column = 0; column < 40; column++)
		{
			const uint8_t c = page[size_t(r * 80 + column)];
			int glyph = c;
			if (c < 32)
			{
				if (c >= 1 && c <= 7)
					fg = c, mosaic = false;
				else if (c >= 17 && c <= 23)
					fg = c & 7, mosaic = true;
				else if (c == 28)
					bg = 0;
				else if (c == 29)
					bg = fg;
				glyph = 32;
			}
			if (mosaic && (glyph & 0x20))
				glyph += (glyph & 0x40) ? 64 : 96;
			if (fg == bg)   // nothing to read but the colour
			{
				const uint32_t first = got.at(column * 6, r * 10);
				EXPECT_EQ(first & 0xffffff, TELETEXT[fg]) << "row " << r << " column " << column;
				for (int y = 0; y < 10; y++)
					for (int x = 0; x < 6; x++)
						ASSERT_EQ(got.at(column * 6 + x, r * 10 + y), first) << "row " << r << " column " << column;
				continue;
			}
			const cell want{ glyph, fg, bg };
			EXPECT_TRUE(decode_cell(got, region, column, r) == want) << "row " << r << " column " << column;
		}
	}
}

/* ----- the P2000M screen ----- */

TEST(P2000mVideo, CellsWithAttributesInFinalPng)
{
	// cells of row 0 with their attributes; what each must show
	struct row { uint8_t ch, attr; int glyph; bool inverse, underline; };
	const row cells[] = {
		{ 0x61, 0x01, 0xa1, false, false },   // a graphics character
		{ 0x61, 0x00, 0x61, false, false },
		{ 0x85, 0x00, 0x20, false, true },    // below 0x20: a space, underlined
		{ 0x3f, 0x01, 0x9f, false, false },
		{ 0x41, 0x01, 0x41, false, false },   // bit 5 clear: no graphics
		{ 0x41, 0x08, 0x41, true, false },
		{ 0xe1, 0x09, 0xa1, true, true },
		{ 0x7f, 0x00, 0x7f, false, false },
	};
	std::vector<uint8_t> vram(0x1000, 0);
	std::fill(vram.begin(), vram.begin() + 0x800, 0x20);
	for (size_t i = 0; i < sizeof(cells) / sizeof(cells[0]); i++)
	{
		vram[i] = cells[i].ch;
		vram[0x800 + i] = cells[i].attr;
	}
	const sys_picture got = final_png("p2000m", p2000_roms(screen_body(vram)));
	ASSERT_EQ(got.width, 480);
	const std::vector<uint8_t> region = charset();
	const sys_picture want = sys_computed_picture(480, 240, [&](int x, int y) {
		const size_t i = size_t(y / 10 * 80 + x / 6);
		const row c = i < sizeof(cells) / sizeof(cells[0]) ? cells[i] : row{ 0x20, 0, 0x20, false, false };
		if (c.underline && y % 10 == 9)
			return 0xffffffu;
		const bool ink = (region[size_t(c.glyph * 10 + y % 10)] >> (5 - x % 6)) & 1;
		return ink != c.inverse ? 0xffffffu : 0x000000u;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

/* ----- sound ----- */

TEST(P2000tSound, Port50DrivesTheSpeaker)
{
	// bit 0 of port 50 toggled every 32 + 13 x 100 cycles of the 2.5 MHz Z80
	const std::vector<int16_t> samples =
	    recorded_sound("p2000t", p2000_roms("\txor a\ntone\tout (050h),a\n\txor 1\n\tld b,100\ndl\tdjnz dl\n\tjr tone\n"));
	expect_pitch(samples, 2500000.0 / (2.0 * (32 + 13 * 100)));
	EXPECT_GT(sys_tone_level(samples, 4800), 1000.0);
}

} // namespace
