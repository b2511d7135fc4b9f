// The Sharp pocket computers and the PC-E220: their records, our stand-in
// programs (pocketcrom.h) scanning the keyboards and filling the LCDs, the
// pictures they show, the RAM sizes and banks, and the NVRAM images with
// files of every length.
#include "systest.h"
#include "pocketcrom.h"

#include "drux/drivers/pocketc.h"
#include "emu/machine/generic.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The record rows OR these into the exact flags value they expect, so a driver with any further
// flag set fails its row; both together make 0x208.
const uint32_t NOT_WORKING = 0x08, NO_SOUND = 0x200;

std::string read_file(const std::string &path)
{
	// Binary mode and the stream buffer iterators keep every byte, whitespace and line ends
	// included. A file that can't be opened gives an empty string, which the callers' size checks
	// then catch.
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

sys_setup program_setup(const char *system, std::vector<std::pair<std::string, std::string>> options = {})
{
	sys_setup how;
	std::string mismatch;
	// The call reports trouble through the string. It is checked with EXPECT because ASSERT can't
	// be used in a function that returns a value, so the setup still goes back to the test after a
	// mismatch.
	how.roms = pocketc_rom_files(system, &mismatch);
	EXPECT_EQ(mismatch, "");
	how.options = std::move(options);
	return how;
}

// A machine on zero-filled ROMs (the CPU runs LII 00 through them).
sys_setup blank_setup(std::map<std::string, std::vector<uint8_t>> roms = {})
{
	sys_setup how;
	how.roms = std::move(roms);
	// An empty map is replaced by one entry without bytes, so the machine is never handed an empty
	// ROM list.
	if (how.roms.empty())
		how.roms["-"] = {};
	return how;
}

uint8_t peek(sys_machine &m, uint32_t a) { return sys_peek(m, a); }

/* ----- the records ----- */

TEST(PocketRecords, TwelvePocketComputersAndThePcE220)
{
	// A parent of "0" marks a system that is no clone; the others name the system they derive
	// from. The files column is the number of entries sys_rom_set returns for the driver.
	struct { const char *name, *parent, *description, *year, *maker; uint32_t flags; size_t files; } rows[] = {
		{ "pc1245", "0", "Pocket Computer 1245", "1982", "Sharp", NOT_WORKING | NO_SOUND, 2 },
		{ "pc1250", "0", "Pocket Computer 1250", "1982", "Sharp", NO_SOUND, 2 },
		{ "pc1251", "pc1250", "Pocket Computer 1251", "1982", "Sharp", NO_SOUND, 2 },
		{ "pc1255", "pc1250", "Pocket Computer 1255", "1982", "Sharp", NO_SOUND, 2 },
		{ "trs80pc3", "pc1250", "TRS-80 Pocket Computer PC-3", "1983", "Tandy Radio Shack", NO_SOUND, 2 },
		{ "pc1260", "0", "Pocket Computer 1260", "1982", "Sharp", NOT_WORKING | NO_SOUND, 2 },
		{ "pc1261", "pc1260", "Pocket Computer 1261/1262", "1982", "Sharp", NOT_WORKING | NO_SOUND, 2 },
		{ "pc1350", "0", "Pocket Computer 1350", "1984", "Sharp", NO_SOUND, 2 },
		{ "pc1401", "0", "Pocket Computer 1401", "1983", "Sharp", NO_SOUND, 2 },
		{ "pc1402", "pc1401", "Pocket Computer 1402", "1984", "Sharp", NO_SOUND, 2 },
		{ "pc1403", "0", "Pocket Computer 1403", "1986", "Sharp", NOT_WORKING | NO_SOUND, 5 },
		{ "pc1403h", "pc1403", "Pocket Computer 1403H", "198?", "Sharp", NOT_WORKING | NO_SOUND, 5 },
		{ "pce220", "0", "PC-E220", "1991", "Sharp", NOT_WORKING | NO_SOUND, 11 },   // pages 5-7 of both BIOSes
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const game_driver *driver = driver_find_by_name(row.name);
		// ASSERT ends the whole test and not just this row, because the lines after it dereference
		// the driver.
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, row.parent);
		EXPECT_STREQ(driver->description, row.description);
		EXPECT_STREQ(driver->year, row.year);
		EXPECT_STREQ(driver->manufacturer, row.maker);
		EXPECT_EQ(driver->flags, row.flags);
		EXPECT_EQ(sys_rom_set(driver).size(), row.files);
	}
}

TEST(PocketRecords, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	// Standard error is merged into the output, so messages printed on either stream reach the
	// search below.
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	for (const char *system : { "pc1245", "pc1250", "pc1251", "pc1255", "trs80pc3", "pc1260", "pc1261", "pc1350",
	                            "pc1401", "pc1402", "pc1403", "pc1403h", "pce220" })
	{
		SCOPED_TRACE(system);
		// The colon keeps the names apart: a line starting "pc1403h:" does not match "pc1403:".
		EXPECT_EQ(out.find(std::string(system) + ":"), std::string::npos) << out;
		sys_listxml(system);
	}
	const std::string pce220 = sys_listxml("pce220");
	EXPECT_NE(pce220.find("\"v 0.2\""), std::string::npos);
	// 20480 is 20 * 1024, the 20K choice that the RAM tests pass as ramsize.
	EXPECT_NE(sys_listxml("pc1350").find("<ramoption>20480</ramoption>"), std::string::npos);
}

/* ----- PC-1251: the program's scans ----- */

TEST(Pc1251Program, ScansAtPowerUpAndAfterIt)
{
	sys_machine m("pc1251", program_setup("pc1251"));
	ASSERT_TRUE(sys_run_to_status(m, POCKETC_PC1251_STATUS, 1));
	const uint32_t r = POCKETC_PC1251_RESULTS;
	EXPECT_EQ(peek(m, r + 0), 0x00) << "outa = outb = 0 reads 0 even at power-up";
	EXPECT_EQ(peek(m, r + 1), 0x02) << "outb bit 0 in the first second: KEY0 | 0x02";
	EXPECT_EQ(peek(m, r + 2), 0x08) << "INB with outb 8, Mode On/RUN";
	EXPECT_EQ(peek(m, r + 3), 0x01) << "the scan starts from outa";
	m.press(ITEM_ID_7);   // KEY3 bit 1
	// One second does two jobs: it takes the machine past the power-up period and lets the program
	// scan again with the key held. The program goes on refreshing its result bytes after
	// reporting its status, so no restart is needed.
	m.run_seconds(1);
	EXPECT_EQ(peek(m, r + 1), 0x00) << "the power-up bit is gone after a second";
	EXPECT_EQ(peek(m, r + 3), 0x03);
	m.release_all();
	// The expected byte is outb's 8 with the Mode bits ORed in: Mode 2 gives 0x0a, Mode 4 gives
	// 0x0c and Mode 1 gives 0x09.
	struct { uint32_t mode; uint8_t inb; } rows[] = { { 2, 0x0a }, { 4, 0x0c }, { 1, 0x09 } };
	for (const auto &row : rows)
	{
		ASSERT_TRUE(sys_set_field(m, "MODE", 0x07, row.mode));
		m.run_frames(2);
		EXPECT_EQ(peek(m, r + 2), row.inb) << "Mode " << row.mode;
	}
	// Mode is read only while outb bit 3 is set
	EXPECT_EQ(pc1251_inb(m.cpu()) & 0x07, pc1251_latches().outb & 0x07);
}

TEST(Pc1251Program, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("pc1251"), program_setup("pc1251").roms));
	// The status address is given in hex without a prefix. It is the byte the NVRAM test finds at
	// 0x4000 in the saved block, which starts at 0x8000.
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pc1251 -rompath . -status c000"));
}

/* ----- the LCD pictures ----- */

// The indicator labels beside the LCD digits, written out again here so that a
// wrong bitmap in the video code shows: rows top to bottom, '1' a lit pixel,
// 'e' ends the label.
const std::map<std::string, std::vector<const char *>> labels = {
	{ "SHIFT", { ".11.1.1.1.111.111", "1...1.1.1.1....1.", ".1..111.1.11...1.", "..1.1.1.1.1....1.", "11..1.1.1.1....1.e" } },
	{ "DEF", { "11..111.111", "1.1.1...1..", "1.1.111.11.", "1.1.1...1..", "11..111.1..e" } },
	{ "DE", { "11..111", "1.1.1..", "1.1.111", "1.1.1..", "11..111e" } },
	{ "G", { ".11", "1..", "1.1", "1.1", ".11e" } },
	{ "RAD", { "11...1..11.", "1.1.1.1.1.1", "11..111.1.1", "1.1.1.1.1.1", "1.1.1.1.11.e" } },
	{ "PRO", { "11..11...1.", "1.1.1.1.1.1", "11..11..1.1", "1...1.1.1.1", "1...1.1..1.e" } },
	{ "RUN", { "11..1.1.1..1", "1.1.1.1.11.1", "11..1.1.1.11", "1.1.1.1.1..1", "1.1..1..1..1e" } },
	{ "RSV", { "11...11.1...1", "1.1.1...1...1", "11...1...1.1.", "1.1...1..1.1.", "1.1.11....1..e" } },
	{ "JAPAN", { "..1..1..11...1..1..1", "..1.1.1.1.1.1.1.11.1", "..1.111.11..111.1.11", "1.1.1.1.1...1.1.1..1",
	             ".1..1.1.1...1.1.1..1e" } },
	{ "SML", { ".11.1.1.1..", "1...111.1..", ".1..1.1.1..", "..1.1.1.1..", "11..1.1.111e" } },
};

// A picture in pens, turned into colours through the palette.
struct pen_picture
{
	int width, height;
	std::vector<int> pens;
	// Each pixel starts as pen 11, which the palette below turns into black: pair 5, second entry,
	// colour 5.
	pen_picture(int w, int h) : width(w), height(h), pens(size_t(w) * size_t(h), 11) {}
	// Pens are stored row by row with no range check, so callers must keep x and y inside the
	// picture; an x beyond the width would land in the next row.
	void set(int x, int y, int pen) { pens[size_t(y) * size_t(width) + size_t(x)] = pen; }
	int at(int x, int y) const { return pens[size_t(y) * size_t(width) + size_t(x)]; }
	void label(const std::string &name, int x, int y, int pen)
	{
		// at() throws for a name that isn't in the table, so a misspelt label fails the test
		// instead of drawing nothing. Only '1' pixels are written; the '.' pixels keep the pen
		// they had.
		const std::vector<const char *> &rows = labels.at(name);
		for (size_t i = 0; i < rows.size(); i++)
			for (size_t j = 0; rows[i][j] != 0 && rows[i][j] != 'e'; j++)
				if (rows[i][j] == '1')
					set(x + int(j), y + int(i), pen);
	}
	// A column character: bits 0-6 of the byte, three rows each, bit 0 on top.
	void column(uint8_t byte, int x, int y, int width_px, int contrast)
	{
		// Seven bits of three rows make the 21 rows, and bit 7 is not drawn. With 0x81 and
		// contrast 1, rows 0-2 see bit 0 set and get pen 3, while rows 3-20 get pen 2.
		for (int row = 0; row < 21; row++)
			for (int dx = 0; dx < width_px; dx++)
				set(x + dx, y + row, 2 * contrast + ((byte >> (row / 3)) & 1));
	}
	sys_picture colours() const
	{
		static const uint32_t colour[6] = { 0x636b63, 0x5e6f67, 0xffffff, 0xffffff, 0x3c423c, 0x000000 };
		// Pen p takes entry p % 2 of pair p / 2. Pen 8 is pair 4, first entry, colour 1
		// (0x5e6f67), used for a lit label; pen 7 is pair 3, second entry, colour 5 (black), used
		// for an unlit one.
		static const int pair[8][2] = { { 5, 4 }, { 5, 0 }, { 5, 2 }, { 4, 5 }, { 1, 4 }, { 0, 5 }, { 1, 5 }, { 3, 5 } };
		return sys_computed_picture(width, height, [this](int x, int y) {
			const int pen = at(x, y);
			return colour[pair[pen / 2][pen % 2]];
		});
	}
};

TEST(PocketLcd, Pc1251ColumnsAndLabelsAsTheProgramWroteThem)
{
	sys_machine m("pc1251", program_setup("pc1251"));
	ASSERT_TRUE(sys_run_to_status(m, POCKETC_PC1251_STATUS, 1));
	// The status only says that the program has written the LCD bytes; another frame lets the
	// screen be drawn from them.
	m.run_frames(1);
	const uint8_t *lcd = pc1251_lcd_ram();
	// The expected picture is built from this same memory, so a blank LCD would match a blank
	// picture. Checking a byte at each end first makes sure the program's pattern is there.
	ASSERT_EQ(lcd[0], 0x81);
	ASSERT_EQ(lcd[0x7b], 0xfc);
	pen_picture want(608, 300);
	// Characters 0-11 read upwards from 0x00 to 0x3b, and characters 12-23 read downwards from
	// 0x7b: n = 12, k = 0 is 0x7b and n = 23, k = 4 is 0x40. Five columns of 3 pixels fill 15 of
	// the 18 pixels per character, leaving a gap of 3.
	for (int n = 0; n < 24; n++)
		for (int k = 0; k < 5; k++)
			want.column(lcd[n < 12 ? 5 * n + k : 0x7b - 5 * (n - 12) - k], 68 + 18 * n + 3 * k, 62, 3, 1);
	// The indicator bytes 0x3c-0x3e lie between the two runs of column bytes, 0x00-0x3b and
	// 0x40-0x7b, so no character shows them as dots.
	const struct { const char *name; int x; int byte, bit; } spots[] = {
		{ "DE", 202, 0x3c, 3 }, { "G", 210, 0x3c, 2 }, { "RAD", 214, 0x3d, 2 }, { "DEF", 86, 0x3c, 0 },
		{ "SHIFT", 68, 0x3d, 1 }, { "PRO", 106, 0x3e, 0 }, { "RUN", 121, 0x3e, 1 }, { "RSV", 136, 0x3e, 2 },
	};
	for (const auto &s : spots)
		want.label(s.name, s.x, 52, (lcd[s.byte] >> s.bit) & 1 ? 8 : 7);
	const sys_picture got = sys_frame(m);
	// An empty string means that the pictures agree. The single points after it compare with
	// literal colours, so they hold even if pen_picture and the driver shared a mistake. The mask
	// leaves the top byte of the pixel out of the comparison.
	EXPECT_EQ(sys_picture_difference(got, want.colours()), "");
	// 0x81 is the top dot only; contrast 1 draws it as pen 3 (colour 0) on pen 11
	EXPECT_EQ(got.at(68, 62) & 0xffffff, 0x636b63u);
	// The last pixel of the 3 by 3 dot that starts at 68, 62; one row further down belongs to bit
	// 1, which is clear in 0x81.
	EXPECT_EQ(got.at(70, 64) & 0xffffff, 0x636b63u);
	EXPECT_EQ(got.at(68, 65) & 0xffffff, 0x000000u);
	EXPECT_EQ(got.at(10, 10) & 0xffffff, 0x000000u);
}

TEST(PocketLcd, Pc1251FinalPngOfTheProgram)
{
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("pc1251"), program_setup("pc1251").roms));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "pc1251 -rompath . -video none -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	// Character 1 starts at x 68 + 18 = 86 and its first byte is number 5, 0x81 + 5 = 0x86. Bits 1
	// and 2 are set there, so y 65-70 must be lit and the other rows black.
	const sys_picture png = sys_png_picture(dir.path() + "/snap/pc1251/final.png");
	ASSERT_EQ(png.width, 608);
	ASSERT_EQ(png.height, 300);
	// the column bytes 0x81 + n of the program: character 1 column 0 is 0x86
	for (int row = 0; row < 21; row++)
		EXPECT_EQ(png.at(86, 62 + row) & 0xffffff, ((0x86 >> (row / 3)) & 1) ? 0x636b63u : 0u) << row;
	EXPECT_EQ(png.at(68, 52) & 0xffffff, 0x000000u) << "SHIFT's first column is blank";
	// The program's pattern also runs through the indicator bytes: 0x81 + 0x3d = 0xbe, which has
	// bit 1 set.
	EXPECT_EQ(png.at(69, 52) & 0xffffff, 0x5e6f67u) << "SHIFT lit (0x3D = 0xBE, bit 1)";
}

TEST(PocketLcd, Pc1350DotMatrixAndLabels)
{
	sys_machine m("pc1350", program_setup("pc1350"));
	ASSERT_TRUE(sys_run_to_status(m, POCKETC_PC1350_STATUS, 1));
	m.run_frames(1);
	const uint8_t *lcd = pc1350_lcd_ram();
	ASSERT_EQ(lcd[0x000], 0x81);
	ASSERT_EQ(lcd[0x85d], 0xff);
	ASSERT_EQ(lcd[0x83c], 0xf3);
	const int pair7[2] = { 3, 5 };   // contrast 7: the pair's colours used as pens
	pen_picture want(640, 252);
	static const int start[4] = { 0x00, 0x40, 0x1e, 0x5e };
	// Four lines of 8 dots and five blocks of 30 columns give 150 by 32 dots. Each is drawn 2 by
	// 2, so the matrix covers x 76-375 and y 45-108.
	for (int l = 0; l < 4; l++)
		for (int b = 0; b < 5; b++)
			for (int k = 0; k < 30; k++)
				for (int bit = 0; bit < 8; bit++)
				{
					// For example l = 1, b = 4, k = 29 reads 0x40 + 0x800 + 0x1d = 0x85d and draws
					// at x 374-375, y 61-76, with bit 0 on top.
					const int pen = pair7[(lcd[start[l] + 0x200 * b + k] >> bit) & 1];
					const int x = 76 + 60 * b + 2 * k, y = 45 + 16 * l + 2 * bit;
					want.set(x, y, pen);
					want.set(x + 1, y, pen);
					want.set(x, y + 1, pen);
					want.set(x + 1, y + 1, pen);
				}
	// The labels hang on byte 0x83c, just past the last dot byte of its run, 0x83b. Its value 0xf3
	// has bits 0, 1, 4, 5, 6 and 7 set, so all six labels are expected lit.
	const struct { const char *name; int y, bit; } spots[] = {
		{ "SHIFT", 90, 0 }, { "DEF", 100, 1 }, { "RUN", 50, 4 }, { "PRO", 60, 5 }, { "JAPAN", 70, 6 }, { "SML", 80, 7 },
	};
	for (const auto &s : spots)
		want.label(s.name, 46, s.y, (lcd[0x83c] >> s.bit) & 1 ? 8 : 7);
	const sys_picture got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, want.colours()), "");
	// a lit dot is pen 5 (colour 2), an unlit one pen 3 (colour 0): byte 0x000
	// bit 0 at x 76-77, y 45-46
	for (int x : { 76, 77 })
		for (int y : { 45, 46 })
			EXPECT_EQ(got.at(x, y) & 0xffffff, 0xffffffu);
	EXPECT_EQ(got.at(78, 45) & 0xffffff, 0x636b63u) << "byte 0x001 = 0x82: bit 0 unlit";
	// 0xff sets all eight bits, so this last column of the second line is one unbroken stripe 16
	// pixels high.
	for (int y = 61; y <= 76; y++)
		EXPECT_EQ(got.at(375, y) & 0xffffff, 0xffffffu) << "byte 0x85D";
}

// The LCD bytes below go through the CPU's bus, the display latch through
// the family's outc routine.
TEST(PocketLcd, Pc1401LabelsWithTheDisplayOffAndTheMirror)
{
	sys_machine m("pc1401", blank_setup());
	// The write and both reads use different addresses, yet all of them reach byte 5 of the LCD
	// memory, which shows the mirroring in both directions.
	sys_poke(m, 0x7005, 0x5a);
	EXPECT_EQ(peek(m, 0x6005), 0x5a);
	EXPECT_EQ(peek(m, 0x6105), 0x5a);
	EXPECT_EQ(pc1401_lcd_ram()[5], 0x5a);
	sys_poke(m, 0x6000, 0x7f);   // a full column, not shown
	sys_poke(m, 0x603d, 0x05);   // BUSY, SHIFT
	sys_poke(m, 0x607c, 0x01);   // E
	// The latch routine is called directly because the zero-filled ROMs hold no program to set it.
	// A frame must run after each change before the picture is taken.
	pc1401_config.outc(m.cpu(), 0x00);
	m.run_frames(1);
	sys_picture got = sys_frame(m);
	EXPECT_EQ(got.at(114, 57) & 0xffffff, 0x000000u) << "no dots while outc bit 0 is clear";
	EXPECT_EQ(got.at(114, 47) & 0xffffff, 0x5e6f67u) << "BUSY lit";
	EXPECT_EQ(got.at(158, 47) & 0xffffff, 0x5e6f67u) << "SHIFT lit";
	EXPECT_EQ(got.at(132, 47) & 0xffffff, 0x000000u) << "DEF unlit (pen 7)";
	EXPECT_EQ(got.at(297, 47) & 0xffffff, 0x5e6f67u) << "E lit";
	pc1401_config.outc(m.cpu(), 0x01);
	m.run_frames(1);
	got = sys_frame(m);
	EXPECT_EQ(got.at(114, 57) & 0xffffff, 0x636b63u) << "the column shows with outc bit 0";
	// Bit 6 ends at y 57 + 20 = 77, and x 115 is the column's second pixel: columns are two pixels
	// wide here, so x 116 belongs to byte 1.
	EXPECT_EQ(got.at(115, 77) & 0xffffff, 0x636b63u);
	EXPECT_EQ(got.at(116, 57) & 0xffffff, 0x000000u) << "byte 1 is 0";
}

TEST(PocketLcd, Pc1403BusyAndTheTwoOrigins)
{
	for (const auto &row : std::vector<std::tuple<const char *, int, int>>{ { "pc1403", 152, 67 }, { "pc1403h", 155, 69 } })
	{
		const char *system = std::get<0>(row);
		const int x0 = std::get<1>(row), y0 = std::get<2>(row);
		SCOPED_TRACE(system);
		sys_machine m(system, blank_setup());
		// Both systems get the same LCD bytes and the same latch values, so only the origin of the
		// picture differs between the two rows.
		sys_poke(m, 0x3000, 0x01);   // character 0 column 0: the top dot
		sys_poke(m, 0x303d, 0x02);   // DEF
		pc1403_config.outc(m.cpu(), 0x00);
		m.run_frames(1);
		sys_picture got = sys_frame(m);
		EXPECT_EQ(got.at(x0, y0 - 13) & 0xffffff, 0x5e6f67u) << "outc 0: BUSY lit";
		EXPECT_EQ(got.at(x0 + 18, y0 - 13) & 0xffffff, 0x000000u) << "outc 0: DEF unlit";
		EXPECT_EQ(got.at(x0, y0) & 0xffffff, 0x000000u) << "no dots";
		// 0x09 sets bits 0 and 3 together. The dots appear, and both labels change state although
		// the LCD bytes stay as they were.
		pc1403_config.outc(m.cpu(), 0x09);
		m.run_frames(1);
		got = sys_frame(m);
		EXPECT_EQ(got.at(x0, y0 - 13) & 0xffffff, 0x000000u) << "outc 9: BUSY unlit";
		EXPECT_EQ(got.at(x0 + 18, y0 - 13) & 0xffffff, 0x5e6f67u) << "outc 9: DEF lit";
		EXPECT_EQ(got.at(x0, y0) & 0xffffff, 0x636b63u) << "the first column";
		EXPECT_EQ(got.at(x0 + 1, y0 + 2) & 0xffffff, 0x636b63u);
		// The black pixels just left of and above the first dot pin the origin exactly; a picture
		// shifted by one pixel would fail here or on the lit points.
		EXPECT_EQ(got.at(x0 - 1, y0) & 0xffffff, 0x000000u);
		EXPECT_EQ(got.at(x0, y0 - 1) & 0xffffff, 0x000000u);
	}
}

/* ----- keyboards and switches ----- */

TEST(PocketKeyboard, PowerSwitchesAndPortBInputs)
{
	{
		// The braces end each machine before the next one starts.
		sys_machine m("pc1401", blank_setup());
		pc1401_config.outb(m.cpu(), 0x40);
		EXPECT_EQ(pc1401_inb(m.cpu()), 0x40);
		ASSERT_TRUE(sys_set_field(m, "EXTRA", 0x04, 0x04));
		EXPECT_EQ(pc1401_inb(m.cpu()), 0x41) << "Power Off: outb | 1";
	}
	{
		sys_machine m("pc1403", blank_setup());
		EXPECT_EQ(input_port_read(m, "KEY13"), 0u);
		ASSERT_TRUE(sys_set_field(m, "KEY13", 0x80, 0x80));
		EXPECT_EQ(input_port_read(m, "KEY13"), 0x80u);
		pc1403_config.outa(m.cpu(), 0x40);   // selects KEY13
		// The value on port A is ORed with the selected key row: 0x40 | 0x80 = 0xc0.
		EXPECT_EQ(pc1403_ina(m.cpu()), 0xc0);
		EXPECT_EQ(pc1403_config.inb, nullptr) << "port B reads 0 and goes nowhere";
	}
	{
		sys_machine m("pc1350", program_setup("pc1350"));
		ASSERT_TRUE(sys_run_to_status(m, POCKETC_PC1350_STATUS, 1));
		const uint32_t r = POCKETC_PC1350_RESULTS;
		EXPECT_EQ(peek(m, r + 0), 0x80) << "outa 0x80, strobe 0: 0x80 | KEY11 (On)";
		EXPECT_EQ(peek(m, r + 1), 0x00);
		// 0x0c is 0x04 with the power-up bit 0x08 on top; the same byte is expected to be 0x04
		// once the first second is over.
		EXPECT_EQ(peek(m, r + 2), 0x0c) << "KEY8 carries 0x08 during the first second";
		EXPECT_EQ(peek(m, r + 3), 0x55);
		// The switch and the key are both changed before the single one-second run, so the
		// program's next scans pick up both along with the end of the power-up bit.
		ASSERT_TRUE(sys_set_field(m, "KEY11", 0xc0, 0xc0));
		m.press(ITEM_ID_CLOSEBRACE);   // KEY0 bit 0
		m.run_seconds(1);
		EXPECT_EQ(peek(m, r + 0), 0xc0) << "Power Off";
		EXPECT_EQ(peek(m, r + 1), 0x01) << "strobe bit 0 selects KEY0";
		EXPECT_EQ(peek(m, r + 2), 0x04) << "after the first second";
	}
}

// The scientific keys have no host key: with every host key held, rows
// made only of them read 0.
TEST(PocketKeyboard, KeysWithoutAHostKeyReadZero)
{
	const struct { const char *system, *port; uint32_t mask; } rows[] = {
		{ "pc1401", "KEY4", 0xff }, { "pc1403", "KEY6", 0x0f }, { "pc1403", "KEY5", 0x0f },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " " + row.port);
		sys_machine m(row.system, blank_setup());
		// Walks the item numbers from A to CANCEL as plain integers and presses each one; nothing
		// is released before the ports are read.
		for (int item = ITEM_ID_A; item <= ITEM_ID_CANCEL; item++)
			m.press(input_item_id(item));
		m.run_frames(2);
		EXPECT_EQ(input_port_read(m, row.port) & row.mask, 0u);
		// Without this check the zero above would also pass if no key press had reached the
		// machine at all. The field lookup after it rules out a port bit that simply isn't
		// defined.
		EXPECT_NE(input_port_read(m, "KEY2"), 0u) << "while keys with host keys read pressed";
		EXPECT_NE(input_field_by_tag_and_mask(m->portlist, row.port, 0x01), nullptr) << "the key exists";
	}
}

/* ----- banks ----- */

TEST(Pc1403Asic, BankRegisterStaysInsideTheFourPagesAndTheLogLines)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	const char *pages[4] = { "extrom08.bin", "extrom09.bin", "extrom0a.bin", "extrom0b.bin" };
	// Every page is filled with a value of its own, 0x10 to 0x13, so one byte read anywhere in the
	// window tells which page is mapped.
	for (int p = 0; p < 4; p++)
		roms[pages[p]] = std::vector<uint8_t>(0x4000, uint8_t(0x10 + p));
	sys_machine m("pc1403", blank_setup(roms));
	EXPECT_EQ(peek(m, 0x4000), 0x10) << "page 0 from the driver init";
	sys_poke(m, 0x3c00, 0x02);
	EXPECT_EQ(peek(m, 0x4000), 0x12) << "user1 + 0x8000";
	EXPECT_NE(m.log().find("asic write 0400 02"), std::string::npos) << m.log();
	// Only the low two bits choose the page, so 5 selects page 1 and reads 0x11. The writes go to
	// 0x3dff, which reaches the same register as 0x3c00, and the reads use the last byte of the
	// window.
	for (uint8_t value = 0; value < 8; value++)
	{
		sys_poke(m, 0x3dff, value);
		EXPECT_EQ(peek(m, 0x7fff), 0x10 + (value & 3)) << int(value);
	}
	// The bank writes above have left "asic" lines in the log. They must go first, and the search
	// must come before the read of 0x3800, which logs a line of its own.
	m.clear_log();
	sys_poke(m, 0x3e00, 0x7f);
	EXPECT_EQ(pc1403_latches().asic[3], 0x7f);
	EXPECT_EQ(peek(m, 0x3fff), 0x7f);
	EXPECT_EQ(m.log().find("asic"), std::string::npos) << "register 3 is not logged";
	EXPECT_EQ(peek(m, 0x3800), 0x00);
	EXPECT_NE(m.log().find("asic read 0000 00"), std::string::npos);
}

TEST(Pc1350Ram, TheSizesMapTheirBanks)
{
	struct { const char *size; bool at2000, at4000; } rows[] = { { "4K", false, false }, { "12K", false, true }, { "20K", true, true } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		sys_machine m("pc1350", program_setup("pc1350", { { "ramsize", row.size } }));
		// The device's memory starts with the bank at CPU address 0x6000: 0x4000 maps to RAM
		// 0x1000 and 0x2000 to RAM 0x3000, when the size reaches that far.
		uint8_t *ram = druxram_get_ptr(machine_find_device(m, "druxram"));
		const uint32_t size = druxram_get_size(machine_find_device(m, "druxram"));
		sys_poke(m, 0x6000, 0x11);
		EXPECT_EQ(ram[0], 0x11);
		sys_poke(m, 0x4000, 0x22);
		sys_poke(m, 0x2000, 0x33);
		// With 4K, offset 0x1000 is already past the end of the RAM, so it may only be looked at
		// when the bank exists. The same holds for 0x3000 and the 20K size.
		if (row.at4000)
		{
			EXPECT_EQ(ram[0x1000], 0x22);
		}
		if (row.at2000)
		{
			EXPECT_EQ(ram[0x3000], 0x33);
		}
		// Comparing the two truth values tests both cases at once: a mapped bank must give the
		// byte back, and an unmapped one must not.
		EXPECT_EQ(peek(m, 0x4000) == 0x22, row.at4000);
		EXPECT_EQ(peek(m, 0x2000) == 0x33, row.at2000);
		// Only the 4K row can fail here. It looks for the 0x22 written to 0x4000, which must not
		// turn up anywhere in the device when that bank is absent.
		for (uint32_t i = 0; i < size; i++)
			if (ram[i] == 0x22 && !row.at4000)
				ADD_FAILURE() << "a write outside the banks reached RAM + " << i;
	}
}

/* ----- NVRAM images ----- */

TEST(PocketNvram, Pc1251InternalRamAndBlockSurviveAnExit)
{
	// The image outlives the inner block, so the first machine is gone before the second one
	// starts and nothing but the file carries the values over.
	std::string nv;
	{
		sys_machine m("pc1251", program_setup("pc1251"));
		ASSERT_TRUE(sys_run_to_status(m, POCKETC_PC1251_STATUS, 1));
		sys_poke(m, 0xb800, 0x12);
		sys_poke(m, 0xc7ff, 0x34);
		// The CPU's internal bytes are set through their pointer; they take up the first 96 bytes
		// of the image, ahead of the RAM block.
		sc61860_internal_ram(m.cpu())[0x40] = 0x56;
		nvram_save(m);
		nv = read_file(m.path("pc1251.nv"));
	}
	ASSERT_EQ(nv.size(), 96u + 0x4800);
	EXPECT_EQ(uint8_t(nv[0x40]), 0x56);
	EXPECT_EQ(uint8_t(nv[3]), 0xfc) << "B: the fill subroutine's last value";
	// The block starts at CPU address 0x8000, so 0xb800 is found at 96 + 0x3800 and 0xc7ff at 96 +
	// 0x47ff, the last byte of the image.
	EXPECT_EQ(uint8_t(nv[96 + 0x3800]), 0x12);
	EXPECT_EQ(uint8_t(nv[96 + 0x47ff]), 0x34);
	EXPECT_EQ(uint8_t(nv[96 + 0x4000]), 0x00) << "the status byte at 0xC000: passed";

	sys_setup how = program_setup("pc1251");
	how.files = { { "pc1251.nv", nv } };
	// The image is loaded in this hook, and the values are checked without running the program
	// again, so they can only come from the file.
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m("pc1251", how);
	EXPECT_EQ(peek(m, 0xb800), 0x12);
	EXPECT_EQ(peek(m, 0xc7ff), 0x34);
	EXPECT_EQ(sc61860_internal_ram(m.cpu())[0x40], 0x56);
}

// The RAM device's bytes in the 20 KB layout of CPU addresses 0x2000-0x6FFF;
// before this, the image held the "maincpu" region and lost the RAM.
TEST(PocketNvram, Pc1350SavesTheRamDeviceInTheCpuLayout)
{
	struct { const char *size; bool at2000, at4000; } rows[] = { { "20K", true, true }, { "12K", false, true }, { "4K", false, false } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		std::string nv;
		{
			sys_machine m("pc1350", program_setup("pc1350", { { "ramsize", row.size } }));
			ASSERT_TRUE(sys_run_to_status(m, POCKETC_PC1350_STATUS, 1));
			sys_poke(m, 0x2000, 0x01);
			sys_poke(m, 0x5fff, 0x02);
			sys_poke(m, 0x6fff, 0x03);
			nvram_save(m);
			nv = read_file(m.path("pc1350.nv"));
		}
		// The image has the same length for every RAM size. A bank that isn't fitted keeps its
		// place and is saved as zeros.
		ASSERT_EQ(nv.size(), 96u + 0x5000);
		EXPECT_EQ(uint8_t(nv[96 + 0x0000]), row.at2000 ? 0x01 : 0x00);
		EXPECT_EQ(uint8_t(nv[96 + 0x3fff]), row.at4000 ? 0x02 : 0x00);
		EXPECT_EQ(uint8_t(nv[96 + 0x4fff]), 0x03);
		EXPECT_EQ(uint8_t(nv[96 + 0x4000]), 0x00) << "the status byte at 0x6000";
		EXPECT_EQ(uint8_t(nv[96 + 0x4001]), 0xde);

		sys_setup how = program_setup("pc1350", { { "ramsize", row.size } });
		how.files = { { "pc1350.nv", nv } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("pc1350", how);
		uint8_t *ram = druxram_get_ptr(machine_find_device(m, "druxram"));
		// The same byte has three positions: CPU address 0x6fff, image offset 96 + 0x4fff, and RAM
		// offset 0x0fff, because the image follows the CPU's order while the device begins with
		// the bank at 0x6000.
		EXPECT_EQ(ram[0x0fff], 0x03);
		EXPECT_EQ(peek(m, 0x6fff), 0x03);
		if (row.at4000)
		{
			EXPECT_EQ(peek(m, 0x5fff), 0x02);
		}
		if (row.at2000)
		{
			EXPECT_EQ(peek(m, 0x2000), 0x01);
		}
	}
}

// Short files fill what they hold and leave the rest 0; long ones load the
// image and nothing past it; each says so in the log.
TEST(PocketNvram, FilesOfTheWrongLength)
{
	// the block's size and start, and a RAM address in it
	const struct { const char *system; uint32_t block, base, from; } systems[] = {
		{ "pc1251", 0x4800, 0x8000, 0xb800 }, { "pc1401", 0x2800, 0x2000, 0x3800 },
		{ "pc1403", 0x8000, 0x8000, 0xe000 }, { "pc1350", 0x5000, 0x2000, 0x6000 },
	};
	for (const auto &sys : systems)
	{
		const size_t full = 96 + sys.block;
		// The cut block ends halfway to the address under test. For the pc1251 that is 96 + 0x1c00
		// bytes, filling 0x8000-0x9bff, so 0xb800 must still read 0.
		const struct { size_t size; uint8_t first_internal, at_from; } rows[] = {
			{ 0, 0x00, 0x00 },
			{ 40, 0x42, 0x00 },                        // inside the internal bytes
			{ 96 + (sys.from - sys.base) / 2, 0x42, 0x00 },   // the block cut short
			{ full + 1000, 0x42, 0x42 },
		};
		for (const auto &row : rows)
		{
			SCOPED_TRACE(std::string(sys.system) + " " + std::to_string(row.size));
			sys_setup how = blank_setup();
			how.files = { { std::string(sys.system) + ".nv", std::string(row.size, '\x42') } };
			how.before = [](test_machine &tm) { nvram_load(tm); };
			sys_machine m(sys.system, how);
			EXPECT_NE(m.log().find("holds " + std::to_string(row.size) + " bytes, not " + std::to_string(full)),
			          std::string::npos)
			    << m.log();
			EXPECT_EQ(sc61860_internal_ram(m.cpu())[0x10], row.first_internal);
			// 0x5f is the last of the 96 internal bytes. The 40-byte file fills only 0x00-0x27, so
			// 0x10 is loaded while 0x5f stays 0.
			EXPECT_EQ(sc61860_internal_ram(m.cpu())[0x5f], row.size >= 96 ? 0x42 : 0x00);
			EXPECT_EQ(peek(m, sys.from), row.at_from);
		}
	}
}

/* ----- PC-E220 ----- */

// Page 0 writes into its own window (ignored), reads it back, maps pages 5
// and 3 and goes on in page 3, which switches the RAM windows.
const char *const pce220_page0 = R"(
	org 0
	ld a,55h
	ld (1000h),a
	ld a,(1000h)
	ld (4000h),a
	ld a,53h
	out (19h),a
	jp 0c000h
)";
// The RAM switching runs from 0xC000 because it changes what 0x0000 and 0x4000 show, which would
// pull page 0's code from under the CPU. In the 53h written to port 19h, the high digit picks the
// page at 0x8000 and the low digit the one at 0xC000. The end marks are stored last, after port
// 1bh is back at 0.
const char *const pce220_page3 = R"(
	org 0c000h
	ld a,(8000h)
	ld (4001h),a
	ld a,(0c100h)
	ld (4002h),a
	ld a,04h
	out (1bh),a
	ld a,11h
	ld (0000h),a
	ld a,22h
	ld (4000h),a
	xor a
	out (1bh),a
	ld a,33h
	ld (0000h),a
	ld a,(4000h)
	ld (4003h),a
	ld a,0deh
	ld (4011h),a
	xor a
	ld (4010h),a
done:
	jr done
)";

TEST(Pce220, BankingAsThePagesSwitchIt)
{
	std::vector<uint8_t> page0 = sys_assemble(ASM_Z80, pce220_page0);
	std::vector<uint8_t> page3 = sys_assemble(ASM_Z80, pce220_page3, 0xc000);
	// These checks must come before the resize, which would turn an empty result into a full page
	// of zeros.
	ASSERT_FALSE(page0.empty());
	ASSERT_FALSE(page3.empty());
	page0.resize(0x4000);
	// The markers sit well past the code and differ from the values the program writes, so each
	// one can be traced to its page. Offset 0x100 of page 3 is what the program reads at 0xc100.
	page0[0x1000] = 0xa5;
	page3.resize(0x4000);
	page3[0x100] = 0x03;
	sys_setup how;
	how.roms = { { "bank0.bin", page0 }, { "bank3.bin", page3 }, { "bank5_0.1.bin", std::vector<uint8_t>(0x4000, 0x05) } };
	sys_machine m("pce220", how);
	EXPECT_EQ(peek(m, 0x1000), 0xa5) << "after reset: user1 page 0";
	m.run_frames(2);
	uint8_t *ram = druxram_get_ptr(machine_find_device(m, "druxram"));
	EXPECT_EQ(ram[0x4010], 0x00);
	// The 0xde is the real proof that the program finished, since a 0 at 0x4010 could be there
	// without any write.
	EXPECT_EQ(ram[0x4011], 0xde) << "the program ran to its end";
	EXPECT_EQ(ram[0x4000], 0xa5) << "the byte read from 0x1000, not the 0x55 written there";
	EXPECT_EQ(ram[0x4003], 0xa5) << "0x4000 shows RAM 0x4000 again after OUT 1B 00";
	EXPECT_NE(ram[0x1000], 0x55);
	EXPECT_EQ(ram[0x4001], 0x05) << "page 5 at 0x8000";
	EXPECT_EQ(ram[0x4002], 0x03) << "page 3 at 0xC000";
	EXPECT_EQ(ram[0x8000], 0x11) << "OUT 1B 04: 0x0000 is RAM 0x8000";
	EXPECT_EQ(ram[0xc000], 0x22) << "and 0x4000 RAM 0xC000";
	EXPECT_EQ(ram[0x0000], 0x33) << "OUT 1B 00: RAM 0x0000";
	// Together with the RAM check at 0x1000, this shows that the write of 0x55 changed neither the
	// ROM page nor the RAM at the same address.
	EXPECT_EQ(memory_region_base(m, "user1")[0x1000], 0xa5);
	EXPECT_EQ(sys_in(m, 0x1234), 0xff) << "unmapped ports read 0xFF";
}

} // namespace
