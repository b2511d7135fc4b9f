// The PC-8801 display on our ROM (tests/support/pc88vrom.h): the plane
// selection and ALU results the ROM stores, the CRTC and light-pen
// sequences, and the last frame of text over the three planes against the
// picture built from the same memory and glyphs, in 200- and 400-line
// models, 80 and 40 columns, 20 and 25 rows.
#include "systest.h"
#include "pc88vrom.h"

#include "drux/drivers/pc8801.h"
#include "emu/emupal.h"
#include "emu/memdebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using rom_files = std::map<std::string, std::vector<uint8_t>>;

// The base model reads its glyphs from "font.rom"; the later ones from
// 0x1000 of "kanji1.rom".
rom_files pc88_roms(const std::string &system, const pc88vrom::options &o)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, pc88vrom::source(o), 0);
	if (rom.empty())
		return {};
	if (system == "pc8801")
		return { { "n80.rom", rom }, { "n88.rom", rom }, { "font.rom", pc88vrom::glyphs() } };
	std::vector<uint8_t> kanji(0x1000);
	const std::vector<uint8_t> g = pc88vrom::glyphs();
	kanji.insert(kanji.end(), g.begin(), g.end());
	return { { "mk2sr_n80.rom", rom }, { "mk2sr_n88.rom", rom }, { "kanji1.rom", kanji } };
}

#define BOOT_PC88(m, system, opts)                    \
	rom_files roms_ = pc88_roms(system, opts);        \
	if (roms_.empty())                                \
		FAIL() << "our Z80 program did not assemble"; \
	sys_setup how_;                                   \
	how_.roms = roms_;                                \
	sys_machine m(system, how_)

pc88_state *state(sys_machine &m) { return static_cast<pc88_state *>(m.get()->driver_data); }

const uint32_t kBlack = 0x000000, kWhite = 0xffffff;

// Graphics values 0-7 through pens 0-7: pen 2c black, pen 2c + 1 colour 8 + c.
uint32_t graphics_colour(int value)
{
	static const uint32_t colours[8] = { kBlack, kBlack, kBlack, 0x0000ff, kBlack, 0xff0000, kBlack, 0xff00ff };
	return colours[value];
}

struct screen_shape
{
	bool sr;        // 400 lines: each glyph line doubled, odd graphics lines the gap pen
	bool width80;
	int rows;
	bool text_shown;
	bool colour = false;   // colour attributes: red semigraphics throughout
	int graphics = 1;      // 1 colour, 2 one colour, 3 one colour 400 lines
	bool reverse_screen = false;
	int cursor_row = -1, cursor_column = -1;   // an underline cursor (mode 0)
};

// Text over colour graphics: columns 0-39 over- and underlined, 40-79
// reversed, 20 rows draw code 0
// in each row's fifth quarter; with the text hidden every cell shows code 0.
sys_picture expected_picture(sys_machine &m, const screen_shape &s)
{
	const pc88_state *st = state(m);
	const uint8_t *text = st->high_speed ? st->hiram : st->ram;
	const int mask = st->high_speed ? 0xfff : 0xffff;
	const std::vector<uint8_t> glyphs = pc88vrom::glyphs();
	const int H = s.sr ? 4 : 2, per_row = 100 / s.rows;
	return sys_computed_picture(640, 100 * H, [&](int x, int y) {
		const int g = y / H, i = y % H, E = x / 8, j = x % 8;
		const int row = g / per_row, q = g % per_row;
		const int column = s.width80 ? E : (E & ~1);
		// one-colour graphics light in the cell's colour; unlit and gap pens are black
		const uint32_t fg = (s.colour && s.text_shown) ? 0xff0000u : kWhite;
		uint32_t below = kBlack;
		if (s.graphics == 3)
		{
			const int plane = g < 50 ? 0 : 1, line = 4 * (g % 50) + i;
			if ((st->video.gvram[0x4000 * plane + line * 80 + E] >> (7 - j)) & 1)
				below = fg;
		}
		else if (s.graphics == 2)
		{
			if (!s.sr || (i & 1) == 0)
			{
				const int line = s.sr ? 2 * g + i / 2 : 2 * g + i;
				for (int p = 0; p < 3; p++)
					if ((st->video.gvram[0x4000 * p + line * 80 + E] >> (7 - j)) & 1)
						below = fg;
			}
		}
		else if (!s.sr || (i & 1) == 0)
		{
			const int line = s.sr ? 2 * g + i / 2 : 2 * g + i;
			int value = 0;
			for (int p = 0; p < 3; p++)
				value |= ((st->video.gvram[0x4000 * p + line * 80 + E] >> (7 - j)) & 1) << p;
			below = graphics_colour(value);
		}
		int code = 0;
		if (s.text_shown && q <= 3)
			code = text[(pc88vrom::kText + pc88vrom::kRowBytes * row + column) & mask] * 4 + q;
		const bool reverse = s.text_shown && ((column >= 40) != s.reverse_screen);
		if (s.colour && s.text_shown)
		{
			// blocks from bits 2 and 6 of code >> (code AND 3), inverted when reversed
			int v = code >> (code & 3);
			if (reverse)
				v = ~v;
			const int block = s.width80 ? (j < 4 ? 2 : 6) : ((E & 1) ? 6 : 2);
			return ((v >> block) & 1) ? 0xff0000u : below;
		}
		const uint8_t glyph = glyphs[size_t((code >> 2) * 8 + 2 * (code & 3) + (s.sr ? i / 2 : i))];
		const int bit = s.width80 ? 7 - j : (E & 1) ? 3 - j / 2 : 7 - j / 2;
		const bool lit = (glyph >> bit) & 1;
		// the lines of the first 40 columns and the cursor: over the first
		// quarter, under the fourth; in pen 0 (the graphics) when reversed
		const bool under = q == 3 && i == H - 1;
		const bool cursor = row == s.cursor_row && column == s.cursor_column;
		const bool ruled = s.text_shown && ((column < 40 && ((q == 0 && i == 0) || under)) || (cursor && under));
		if (ruled)
			return reverse ? below : kWhite;
		return lit != reverse ? kWhite : below;
	});
}

/* ----- the ROM's results ----- */

TEST(Pc8801Video, PlaneSelectionAndAluResultsOfOurRom)
{
	BOOT_PC88(m, "pc8801mk2sr", pc88vrom::options());
	ASSERT_TRUE(sys_run_to_status(m, pc88vrom::kStatus, 5));
	const struct { offs_t at; uint8_t want; const char *what; } cases[] = {
		{ 0, 0xf9, "0x5C read after 0x5C" },
		{ 1, 0xfa, "after 0x5D" },
		{ 2, 0xfc, "after 0x5E" },
		{ 3, 0xf8, "after 0x5F" },
		{ 4, 0xff, "ALU compare 0 over empty planes" },
		{ 5, 0x89, "ALU compare 0 over 12 34 56" },
		{ 0x10, 0x12, "latch 0 written back" },
		{ 0x12, 0x34, "latch 1 written back" },
		{ 0x14, 0x56, "latch 2 written back" },
		{ 0x11, 0xaf, "plane 0 low nibble set" },
		{ 0x13, 0x3a, "plane 1 low nibble inverted" },
		{ 0x15, 0xf0, "plane 2 low nibble cleared" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(sys_peek(m, offs_t(pc88vrom::kResults + c.at)), c.want) << c.what;
	// ALU access with control 2 bit 7 clear leaves main memory in the window
	sys_out(m, 0x32, 0xd0);
	sys_out(m, 0x35, 0x00);
	sys_poke(m, 0xc100, 0x5a);
	EXPECT_EQ(sys_peek(m, 0xc100), 0x5a);
	EXPECT_EQ(state(m)->ram[0xc100], 0x5a);
}

// The ALU window's handlers carry the compare colour (read) and the write
// mode (write) in their names, in both windows.
TEST(Pc8801Video, AluHandlersAreNamedByCompareColourAndWriteMode)
{
	BOOT_PC88(m, "pc8801mk2sr", pc88vrom::options());
	ASSERT_TRUE(sys_run_to_status(m, pc88vrom::kStatus, 5));
	const struct { uint8_t control2; const char *read5, *read6, *write5, *write6; } cases[] = {
		{ 0x80, "read_gvram_alu0_bank5", "read_gvram_alu0_bank6", "write_gvram_alu0_bank5", "write_gvram_alu0_bank6" },
		{ 0x97, "read_gvram_alu7_bank5", "read_gvram_alu7_bank6", "write_gvram_alu1_bank5", "write_gvram_alu1_bank6" },
		{ 0xa5, "read_gvram_alu5_bank5", "read_gvram_alu5_bank6", "write_gvram_alu2_bank5", "write_gvram_alu2_bank6" },
		{ 0xb2, "read_gvram_alu2_bank5", "read_gvram_alu2_bank6", "write_gvram_alu3_bank5", "write_gvram_alu3_bank6" },
	};
	sys_out(m, 0x32, 0xd0);   // ALU access
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.control2));
		sys_out(m, 0x35, c.control2);
		EXPECT_STREQ(memory_get_handler_string(m.program(), MEMORY_READ, 0xc000), c.read5);
		EXPECT_STREQ(memory_get_handler_string(m.program(), MEMORY_READ, 0xf000), c.read6);
		EXPECT_STREQ(memory_get_handler_string(m.program(), MEMORY_WRITE, 0xefff), c.write5);
		EXPECT_STREQ(memory_get_handler_string(m.program(), MEMORY_WRITE, 0xffff), c.write6);
	}
	// the routines act on their colour and mode: compare 7 is the AND of
	// the planes; mode 2 gives plane 0 the latch of plane 1 (0xF000 window)
	uint8_t *gv = state(m)->video.gvram;
	gv[0x3010] = 0xf0, gv[0x7010] = 0x3c, gv[0xb010] = 0x99;
	sys_out(m, 0x35, 0xa7);
	EXPECT_EQ(sys_peek(m, 0xf010), 0xf0 & 0x3c & 0x99);
	sys_poke(m, 0xf010, 0x00);
	EXPECT_EQ(gv[0x3010], 0x3c);
	EXPECT_EQ(gv[0x7010], 0x3c);
	EXPECT_EQ(gv[0xb010], 0x99);
}

/* ----- CRTC and light pen ----- */

struct port_step
{
	bool write;
	offs_t port;
	uint8_t data;   // written, or expected on a read
};

TEST(Pc8801Video, CrtcAndLightPenSequences)
{
	const char *const pen_log = "pc8801:illegal light pen read\n";
	// clang-format off
	const struct {
		const char *what; std::vector<port_step> steps; int state, blink, rows; const char *log;
	} cases[] = {
		{ "five reset parameters end in state 9",
		  { { true, 0x51, 0x00 }, { true, 0x50, 0xce }, { true, 0x50, 0x98 }, { true, 0x50, 0x0f },
		    { true, 0x50, 0x58 }, { true, 0x50, 0x53 } }, 9, 24, 25, "" },
		{ "a sixth parameter only logs",
		  { { true, 0x51, 0x00 }, { true, 0x50, 0xce }, { true, 0x50, 0x13 }, { true, 0x50, 0x13 },
		    { true, 0x50, 0x38 }, { true, 0x50, 0x13 }, { true, 0x50, 0x77 } }, 9, 8, 20,
		  "pc8801: illegal crtc parameter 0x77.\n" },
		{ "parameter 1 of 0x10 keeps the rows, takes the blink rate",
		  { { true, 0x51, 0x00 }, { true, 0x50, 0xce }, { true, 0x50, 0xd0 } }, 2, 32, 20,
		  "pc8801: illegal crtc parameter1 0xd0.\n" },
		{ "two light-pen reads end in state 9",
		  { { true, 0x51, 0x60 }, { false, 0x50, 0xff }, { false, 0x50, 0xff } }, 9, 24, 20, "" },
		{ "a third light-pen read logs",
		  { { true, 0x51, 0x60 }, { false, 0x50, 0xff }, { false, 0x50, 0xff }, { false, 0x50, 0xff } }, 9, 24, 20,
		  pen_log },
		{ "a bad command logs and changes nothing",
		  { { true, 0x51, 0xa5 } }, 0, 24, 20, "pc8801: illegal crtc command 0xa5.\n" },
		{ "status reads 0x10 while the display is on",
		  { { true, 0x51, 0x21 }, { false, 0x51, 0x10 }, { true, 0x51, 0x00 }, { false, 0x51, 0x00 } }, 0, 24, 20, "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		rom_files roms = pc88_roms("pc8801mk2sr", pc88vrom::options());
		ASSERT_FALSE(roms.empty());
		sys_setup how;
		how.roms = roms;
		sys_machine m("pc8801mk2sr", how);
		pc88_video_state &v = state(m)->video;
		// from the data model's values, not the ROM's
		v.crtc_state = 0;
		v.blink_rate = 24;
		v.text_rows = 20;
		m.clear_log();
		for (const port_step &s : c.steps)
		{
			if (s.write)
				sys_out(m, s.port, s.data);
			else
				EXPECT_EQ(sys_in(m, s.port), s.data) << "port " << s.port;
		}
		EXPECT_EQ(v.crtc_state, c.state);
		EXPECT_EQ(v.blink_rate, c.blink);
		EXPECT_EQ(v.text_rows, c.rows);
		const std::string log = m.log();
		if (*c.log)
			EXPECT_NE(log.find(c.log), std::string::npos) << log;
		else
			EXPECT_EQ(log.find("pc8801:"), std::string::npos) << log;
	}
}

/* ----- palette ----- */

TEST(Pc8801Video, PaletteDigitalAndAnalogWrites)
{
	BOOT_PC88(m, "pc8801mk2sr", pc88vrom::options());
	ASSERT_TRUE(sys_run_to_status(m, pc88vrom::kStatus, 5));
	colortable_t *table = static_cast<colortable_t *>(m.get()->colortable);
	const struct { std::vector<std::pair<offs_t, uint8_t>> writes; int colour; uint32_t want; const char *what; } cases[] = {
		{ { { 0x32, 0x80 }, { 0x54, 0x05 } }, 0, 0x00ffff, "digital: bit 0 blue, bit 2 green" },
		{ { { 0x32, 0x80 }, { 0x52, 0x02 } }, 16, 0xff0000, "port 0x52 sets colour 16" },
		{ { { 0x32, 0xa0 }, { 0x5b, 0x3a } }, 7, 0xff0049, "analog: blue and red, green kept" },
		{ { { 0x32, 0xa0 }, { 0x55, 0x00 }, { 0x55, 0x42 } }, 1, 0x004900, "analog: bit 6 sets green" },
	};
	for (const auto &c : cases)
	{
		for (const auto &w : c.writes)
			sys_out(m, w.first, w.second);
		EXPECT_EQ(colortable_palette_get_color(table, c.colour) & 0xffffff, c.want) << c.what;
	}
	// colour 0 is what graphics value 0 shows
	sys_out(m, 0x32, 0x80);
	sys_out(m, 0x54, 0x02);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.height, 400);
	EXPECT_EQ(frame.at(8, 1) & 0xffffff, 0xff0000u) << "the gap line of SR mode, below no text";
}

/* ----- the frame ----- */

TEST(Pc8801Video, LastFrameIsTextOverThreePlanes)
{
	// port 0x31: 0x18 colour graphics, 0x09 one colour, 0x08 one colour at 400 lines on the SR
	const struct { const char *system; uint8_t port30; int rows; bool sr, colour; uint8_t port31; int graphics; } cases[] = {
		{ "pc8801mk2sr", 0x01, 20, true, false, 0x18, 1 },
		{ "pc8801mk2sr", 0x00, 20, true, false, 0x18, 1 },
		{ "pc8801mk2sr", 0x01, 25, true, false, 0x18, 1 },
		{ "pc8801", 0x01, 20, false, false, 0x18, 1 },
		{ "pc8801", 0x00, 25, false, false, 0x18, 1 },
		{ "pc8801mk2sr", 0x01, 20, true, true, 0x18, 1 },
		{ "pc8801", 0x00, 25, false, true, 0x18, 1 },
		{ "pc8801mk2sr", 0x01, 20, true, false, 0x09, 2 },
		{ "pc8801mk2sr", 0x01, 25, true, true, 0x08, 3 },
		{ "pc8801", 0x01, 20, false, true, 0x08, 2 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + (c.port30 ? " 80" : " 40") + " columns, " + std::to_string(c.rows) +
		             " rows" + (c.colour ? ", colour attributes" : "") + ", graphics mode " +
		             std::to_string(c.graphics));
		pc88vrom::options o;
		o.port30 = c.port30;
		o.rows = c.rows;
		o.colour = c.colour;
		o.port31 = c.port31;
		BOOT_PC88(m, c.system, o);
		ASSERT_TRUE(sys_run_to_status(m, pc88vrom::kStatus, 5));
		m.run_frames(2);
		const screen_shape shape = { c.sr, c.port30 == 0x01, c.rows, true, c.colour, c.graphics };
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, shape)), "");
		// text hidden by port 0x53 bit 0: code 0 in white everywhere, graphics still show
		sys_out(m, 0x53, 0x01);
		m.run_frames(2);
		screen_shape hidden = shape;
		hidden.text_shown = false;
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, hidden)), "") << "text hidden";
	}
}

// Reversed cells draw their underline and overline in pen 0: with the
// screen reversed the ruled columns show the graphics on those lines, and
// an underline cursor on a reversed cell shows the same way.
TEST(Pc8801Video, RuledLinesOfReversedCellsShowTheGraphics)
{
	BOOT_PC88(m, "pc8801mk2sr", pc88vrom::options());
	ASSERT_TRUE(sys_run_to_status(m, pc88vrom::kStatus, 5));
	sys_out(m, 0x51, 0x81);
	sys_out(m, 0x50, 45);
	sys_out(m, 0x50, 1);
	state(m)->video.cursor_mode = 0;
	m.run_frames(2);
	screen_shape shape = { true, true, 20, true };
	shape.cursor_row = 1;
	shape.cursor_column = 45;
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, shape)), "") << "cursor on a reversed cell";
	sys_out(m, 0x51, 0x21);
	m.run_frames(2);
	shape.reverse_screen = true;   // the cursor's cell reads normal now: a white underline
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, shape)), "") << "reverse screen";
}

TEST(Pc8801Video, SysrunPassesOnOurRomAndSavesTheFrame)
{
	temp_dir dir;
	sys_write_rom_set(dir, "pc8801mk2sr", pc88_roms("pc8801mk2sr", pc88vrom::options()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pc8801mk2sr -rompath . -status B000 -frames 80 -png last.png"));
	const sys_picture frame = sys_png_picture(dir.path() + "/last.png");
	EXPECT_EQ(frame.width, 640);
	EXPECT_EQ(frame.height, 400);
}

TEST(Pc8801Video, CursorBeyondTheCellsIsIgnored)
{
	BOOT_PC88(m, "pc8801mk2sr", pc88vrom::options());
	ASSERT_TRUE(sys_run_to_status(m, pc88vrom::kStatus, 5));
	// cursor index 240 x 80 + 255, far past the 2,000 cells: nothing marked,
	// and nothing beyond them (the planes sit behind them) touched
	const std::vector<uint8_t> planes(state(m)->video.gvram, state(m)->video.gvram + 0xc000);
	sys_out(m, 0x51, 0x81);
	sys_out(m, 0x50, 0xff);
	sys_out(m, 0x50, 0xf0);
	m.run_frames(2);
	EXPECT_TRUE(std::equal(planes.begin(), planes.end(), state(m)->video.gvram));
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(m, { true, true, 20, true })), "");
	// a cursor inside the cells shows: reverse block at column 3 of row 1
	sys_out(m, 0x51, 0x81);
	sys_out(m, 0x50, 3);
	sys_out(m, 0x50, 1);
	state(m)->video.cursor_mode = 2;
	m.run_frames(2);
	EXPECT_NE(sys_picture_difference(sys_frame(m), expected_picture(m, { true, true, 20, true })), "");
}

} // namespace
