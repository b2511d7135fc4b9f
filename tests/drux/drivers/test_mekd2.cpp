// The MEK6800D2 booted from the stand-in monitor of mekd2rom.h: the display
// latch and its digits on the screen, the keypad picture, and "d2"
// cartridge files, good and bad.
#include "mekd2rom.h"
#include "systest.h"

#include "drux/drivers/mekd2.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const uint32_t LIT = 0xf83800;          // colour 14
const uint32_t BACKGROUND = 0x1b0100;   // colour 1
const int WIDTH = 600;
const int DIGIT_X[6] = { WIDTH - 212, WIDTH - 182, WIDTH - 152, WIDTH - 122, WIDTH - 86, WIDTH - 56 };
const int DIGIT_Y = 408;

// One pixel inside each segment a-g of a digit, from its top left.
const struct { int x, y; } SEGMENT_PROBE[7] = { { 8, 0 }, { 16, 5 }, { 14, 15 }, { 6, 22 }, { 2, 15 }, { 4, 5 }, { 8, 11 } };

sys_setup mekd2_setup(const std::vector<uint8_t> &rom = mekd2_rom())
{
	sys_setup how;
	how.roms = { { "jbug.rom", rom } };
	return how;
}

sys_setup with_cart(const std::string &file)
{
	sys_setup how = mekd2_setup();
	how.media.push_back({ "cart", "cart.d2", file });
	return how;
}

// The segments lit on the screen at digit d, as a pattern (bit n segment n).
int lit_segments(const sys_picture &frame, int d)
{
	int segments = 0;
	for (int s = 0; s < 7; s++)
	{
		const uint32_t pixel = frame.at(DIGIT_X[d] + SEGMENT_PROBE[s].x, DIGIT_Y + SEGMENT_PROBE[s].y) & 0xffffff;
		if (pixel == LIT)
			segments |= 1 << s;
		else
			EXPECT_EQ(pixel, BACKGROUND) << "digit " << d << " segment " << s;
	}
	return segments;
}

TEST(Mekd2, RecordAndRomSet)
{
	sys_expect_record("mekd2", "0", GAME_NOT_WORKING, { "MEK6800D2", "Motorola", "1977", "jbug.rom", "d2" });
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("mekd2"));
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].region, "maincpu");
	EXPECT_EQ(files[0].name, "jbug.rom");
	EXPECT_EQ(files[0].length, 0x400u);
}

// The monitor writes 0x06 to the latch and 0x20 to 0x8022: digit 0 takes
// 0xf9 and draws image 0x79, an "E"; sysrun passes on its status byte.
TEST(Mekd2, MonitorLightsAnEOnTheFirstDigit)
{
	sys_machine m("mekd2", mekd2_setup());
	ASSERT_TRUE(sys_run_to_status(m, MEKD2_STATUS)) << "the stand-in never finished";
	m.run_frames(1);
	EXPECT_EQ(mekd2_led_state()[0].code, 0xf9);
	EXPECT_EQ(mekd2_led_state()[0].colour, 14);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, WIDTH);
	EXPECT_EQ(lit_segments(frame, 0), 0x79);
	for (int d = 1; d < 6; d++)
		EXPECT_EQ(lit_segments(frame, d), 0) << d;

	const std::vector<uint8_t> rom = mekd2_rom();
	temp_dir dir;
	ASSERT_TRUE(dir.write("mekd2/jbug.rom", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "mekd2 -rompath . -status 80"));
}

// 0x3f selects all six digits from the one latch byte; bits 6 and 7 select
// none, and writes to the other addresses only store.
TEST(Mekd2, SelectBitsLoadDigitsFromLatchZero)
{
	sys_machine m("mekd2", mekd2_setup());
	ASSERT_TRUE(sys_run_to_status(m, MEKD2_STATUS));
	sys_poke(m, 0x8020, 0x79);                    // image 0x06: a "1"
	sys_poke(m, 0x8022, 0x3f);
	m.run_frames(1);
	for (int d = 0; d < 6; d++)
		EXPECT_EQ(mekd2_led_state()[d].code, 0x86) << d;
	sys_poke(m, 0x8020, 0x00);
	for (offs_t a : { 0x8021, 0x8023 })
		sys_poke(m, a, 0x3f);
	sys_poke(m, 0x8022, 0xc0);
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	for (int d = 0; d < 6; d++)
	{
		EXPECT_EQ(mekd2_led_state()[d].code, 0x86) << d;
		// digit 0 keeps the segments of its "E": the update only draws over
		EXPECT_EQ(lit_segments(frame, d), d == 0 ? 0x7f : 0x06) << d;
	}
}

// A pattern shown for a single frame stays lit on every frame after it, not
// only on the screen bitmap it was drawn into.
TEST(Mekd2, SegmentsLitForOneFrameStayOnEveryLaterFrame)
{
	sys_machine m("mekd2", mekd2_setup());
	ASSERT_TRUE(sys_run_to_status(m, MEKD2_STATUS));
	m.run_frames(2);
	const int before = lit_segments(sys_frame(m), 3);
	sys_poke(m, 0x8020, 0xbf);   // segment g
	sys_poke(m, 0x8022, 0x04);   // digit 3
	m.run_frames(1);
	sys_poke(m, 0x8020, 0xfe);   // segment a
	sys_poke(m, 0x8022, 0x04);
	for (int frame = 0; frame < 3; frame++)
	{
		m.run_frames(1);
		EXPECT_EQ(lit_segments(sys_frame(m), 3), before | 0x41) << "frame " << frame;
	}
}

// Key 17 ("E (escape)", host key H) sits in the second row, second column,
// with the picture of key 14 ("E (hex)", third row, third column); held, its
// glyph turns from white to the pressed colour.
TEST(Mekd2, HeldKeyDrawsPressed)
{
	sys_machine m("mekd2", mekd2_setup());
	auto cell = [](const sys_picture &frame, int x0, int y0) {
		std::vector<uint32_t> pixels;
		for (int y = 0; y < 18; y++)
			for (int x = 0; x < 24; x++)
				pixels.push_back(frame.at(x0 + x, y0 + y) & 0xffffff);
		return pixels;
	};
	m.run_frames(2);
	const sys_picture released = sys_frame(m);
	const std::vector<uint32_t> key14 = cell(released, WIDTH - 108, 588);
	EXPECT_EQ(cell(released, WIDTH - 145, 552), key14);
	size_t glyph = 0;
	for (uint32_t p : key14)
	{
		EXPECT_TRUE(p == 0xffffff || p == 0x1e1e1e) << std::hex << p;
		glyph += p == 0xffffff;
	}
	EXPECT_GT(glyph, 40u);

	m.press(ITEM_ID_H);
	m.run_frames(2);
	const sys_picture pressed = sys_frame(m);
	std::vector<uint32_t> want = key14;
	for (uint32_t &p : want)
		if (p == 0xffffff)
			p = 0x174000;
	EXPECT_EQ(cell(pressed, WIDTH - 145, 552), want);
	EXPECT_EQ(cell(pressed, WIDTH - 108, 588), key14) << "key 14 is not held";
}

// A cartridge over the monitor's first bytes runs instead of it: digit 5
// shows a "1".
TEST(Mekd2, CartridgeOverTheMonitorRuns)
{
	std::vector<uint8_t> program = mekd2_rom("\tldaa #$f9\n\tstaa latch\n\tldaa #$01\n\tstaa latch+2\n");
	ASSERT_FALSE(program.empty());
	program.resize(0x40);
	sys_machine m("mekd2", with_cart(mekd2_d2_file(0xe000, uint16_t(program.size()), program)));
	ASSERT_TRUE(sys_run_to_status(m, MEKD2_STATUS));
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(lit_segments(frame, 5), 0x06);
	EXPECT_EQ(lit_segments(frame, 0), 0);
}

// Files that load: what they hold goes into the 64 KB region, the address
// wrapping at 16 bits; a count past the file's end stores what is there.
TEST(Mekd2, CartridgeFilesThatLoad)
{
	const struct
	{
		const char *what;
		uint16_t address, count;
		std::vector<uint8_t> data;
		std::vector<std::pair<uint32_t, int>> region;   // offset, byte (-1: untouched)
	} cases[] = {
		{ "count 0", 0xa000, 0, { 0x11, 0x22 }, { { 0xa000, -1 } } },
		{ "short data", 0x1000, 10, { 0x11, 0x22, 0x33 }, { { 0x1000, 0x11 }, { 0x1002, 0x33 }, { 0x1003, -1 } } },
		{ "wrap", 0xfffe, 4, { 0x11, 0x22, 0x33, 0x44 },
		  { { 0xfffe, 0x11 }, { 0xffff, 0x22 }, { 0x0000, 0x33 }, { 0x0001, 0x44 }, { 0x0002, -1 } } },
		{ "past the count", 0x2000, 2, { 0x11, 0x22, 0x33 }, { { 0x2001, 0x22 }, { 0x2002, -1 } } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		sys_machine m("mekd2", with_cart(mekd2_d2_file(c.address, c.count, c.data)));
		const uint8_t *region = memory_region_base(m, "maincpu");
		for (const auto &at : c.region)
			EXPECT_EQ(int(region[at.first]), at.second < 0 ? 0 : at.second) << std::hex << at.first;
		ASSERT_TRUE(sys_run_to_status(m, MEKD2_STATUS)) << "the monitor still runs";
	}
}

// Files that are refused: the start fails with a clear message and the log
// says why.
TEST(Mekd2, CartridgeFilesThatAreRefused)
{
	const std::string good = mekd2_d2_file(0xa000, 2, { 0x11, 0x22 });
	const struct
	{
		const char *what;
		std::string file, logged;
	} cases[] = {
		{ "last magic character", mekd2_d2_file(0xa000, 2, { 0x11, 0x22 }, "MEK6800D3"),
		  "mekd2_rom_load: magic 'MEK6800D2' not found" },
		{ "inside the magic", good.substr(0, 5), "mekd2_rom_load: magic 'MEK6800D2' not found" },
		{ "inside the count", good.substr(0, 12), "mekd2_rom_load: the file ends inside its header" },
		{ "without the ignored byte", good.substr(0, 13), "mekd2_rom_load: the file ends inside its header" },
	};
	const std::vector<uint8_t> rom = mekd2_rom();
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		ASSERT_TRUE(dir.write("mekd2/jbug.rom", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write("bad.d2", c.file));
		int status = 0;
		const std::string out =
			sys_drux(dir.path(), "mekd2 -rompath . -cart bad.d2 -log -video none -nothrottle -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("bad.d2"), std::string::npos) << out;
		std::ifstream log(dir.path() + "/error.log");
		std::stringstream text;
		text << log.rdbuf();
		EXPECT_NE(text.str().find(c.logged), std::string::npos) << text.str();
	}
}

} // namespace
