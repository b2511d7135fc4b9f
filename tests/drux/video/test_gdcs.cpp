// The graphics display controllers uPD7220, CRT9007 and TMS3556: their
// command and register protocols, log transcripts, display walks, and
// random traffic that must stay inside the bitmap (the sanitizers check).
#include "drux/video/crt9007.h"
#include "drux/video/tms3556.h"
#include "drux/video/upd7220.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "displaytest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct word_call
{
	int y, x;
	uint32_t address;
	uint16_t data;
	bool operator==(const word_call &o) const { return y == o.y && x == o.x && address == o.address && data == o.data; }
};
std::vector<word_call> words;
void upd_display(running_device *, bitmap_t *, int y, int x, uint32_t address, uint16_t data)
{
	words.push_back({ y, x, address, data });
}

struct line_call
{
	uint16_t va;
	int sl, y, x, count, cursor;
};
std::vector<line_call> lines;
void crt_display(running_device *, bitmap_t *, const rectangle *, uint16_t va, uint8_t sl, int, int y, int x,
                 int count, int cursor)
{
	lines.push_back({ va, sl, y, x, count, cursor });
}

const upd7220_interface gdc_intf = { "screen", upd_display, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const crt9007_interface vpac_intf = { "screen", 10, crt_display, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL };

ADDRESS_MAP_START(gdc_cpu_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(gdc_config)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gdc_cpu_map)
	DISPLAY_SCREEN(640, 400)
	MCONFIG_DEVICE_ADD("gdc", UPD7220, 2500000)
	MCONFIG_DEVICE_CONFIG(gdc_intf)
	MCONFIG_DEVICE_ADD("vpac", CRT9007, 14000000)
	MCONFIG_DEVICE_CONFIG(vpac_intf)
MCONFIG_END

struct gdc_test : ::testing::Test
{
	void SetUp() override
	{
		words.clear();
		lines.clear();
		m = std::make_unique<display_machine>(gdc_config);
		gdc = m->device("gdc");
		vpac = m->device("vpac");
		m->tm.clear_log();
	}
	void command(uint8_t c, std::initializer_list<uint8_t> params = {})
	{
		upd7220_w(gdc, 1, c);
		for (uint8_t p : params)
			upd7220_w(gdc, 0, p);
	}
	std::unique_ptr<display_machine> m;
	running_device *gdc = nullptr, *vpac = nullptr;
};

TEST_F(gdc_test, Upd7220FifoDirectionAndCursorRead)
{
	EXPECT_EQ(upd7220_r(gdc, 0), 0x04);
	command(0x49, { 0x34, 0x12, 0x53 });   // CURS: EAD 0x31234, DAD 5
	EXPECT_EQ(m->tm.log_text(), "uPD7220 'gdc' EAD: 031234\nuPD7220 'gdc' DAD: 5\n");
	command(0xe0);                         // CURD
	EXPECT_EQ(upd7220_r(gdc, 0) & 0x05, 0x01);
	std::vector<int> got;
	for (int i = 0; i < 5; i++)
		got.push_back(upd7220_r(gdc, 1));
	EXPECT_EQ(got, (std::vector<int>{ 0x34, 0x12, 0x03, 0x05, 0x00 }));
	EXPECT_EQ(upd7220_r(gdc, 0) & 0x05, 0x04);   // data ready clear, empty set
	// a command write switches to writing and clears the results a read left
	command(0xe0);
	upd7220_r(gdc, 1);
	command(0x4a, { 0xcd, 0xab });
	EXPECT_NE(m->tm.log_text().find("uPD7220 'gdc' MASK: abcd\n"), std::string::npos);
	// a parameter written while CURD results wait is queued behind them; the
	// oldest result is then taken as a parameter of CURD, which queues again
	command(0xe0);
	upd7220_w(gdc, 0, 0x99);
	std::vector<int> queued;
	while (!(upd7220_r(gdc, 0) & 0x04))
		queued.push_back(upd7220_r(gdc, 1));
	EXPECT_EQ(queued, (std::vector<int>{ 0x12, 0x03, 0x05, 0x00, 0x99, 0x34, 0x12, 0x03, 0x05, 0x00 }));
}

// Each unserved command says its line once, whatever its parameters.
TEST_F(gdc_test, Upd7220UnimplementedCommandsAreLoggedOnce)
{
	for (int i = 0; i < 3; i++)
	{
		command(0x20, { 0x11, 0x22, 0x33 });   // WDAT
		command(0x6c, { 0x44 });               // FIGD
		command(0xa4);                         // DMAR
		command(0x05);                         // no command
	}
	EXPECT_EQ(m->tm.log_text(), "uPD7220 'gdc' Unimplemented command WDAT\n"
	                            "uPD7220 'gdc' Unimplemented command FIGD\n"
	                            "uPD7220 'gdc' Unimplemented command DMAR\n"
	                            "uPD7220 'gdc' Invalid Command Byte 05\n");
}

TEST_F(gdc_test, Upd7220SyncTranscriptAndDisplayWalk)
{
	command(0x0f, { 0x02, 0x26, 0x44, 0x04, 0x03, 0x04, 0x90, 0x01 });   // graphics, 40 words, 400 lines
	EXPECT_EQ(m->tm.log_text(),
	          "uPD7220 'gdc' Mode: 02\nuPD7220 'gdc' AW: 40\nuPD7220 'gdc' HS: 5\nuPD7220 'gdc' VS: 2\n"
	          "uPD7220 'gdc' HFP: 2\nuPD7220 'gdc' HBP: 4\nuPD7220 'gdc' VFP: 4\nuPD7220 'gdc' AL: 400\n"
	          "uPD7220 'gdc' VBP: 0\nuPD7220 'gdc' PITCH: 40\n"
	          "uPD7220 'gdc' Screen: 816 x 406 @ 60.368975 Hz\nuPD7220 'gdc' Visible Area: (144, 2) - (783, 401)\n");
	m->tm.clear_log();
	command(0x70, { 0x10, 0x00, 0x20, 0x40 });   // partition 0: SAD 0x10, LEN 2, image
	EXPECT_EQ(m->tm.log_text(), "uPD7220 'gdc' RA0: 10\nuPD7220 'gdc' RA1: 00\nuPD7220 'gdc' RA2: 20\nuPD7220 'gdc' RA3: 40\n");
	address_space *space = device_get_space(m->device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_write_byte_8le(space, 0x10, 0x34);
	memory_write_byte_8le(space, 0x11, 0x12);
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	upd7220_update(gdc, bitmap.get(), &all);
	EXPECT_TRUE(words.empty());   // display not enabled
	command(0x6b);
	upd7220_update(gdc, bitmap.get(), &all);
	ASSERT_EQ(words.size(), 80u);
	EXPECT_EQ(words[0], (word_call{ 0, 0, 0x10, 0x1234 }));
	EXPECT_EQ(words[1].x, 16);
	EXPECT_EQ(words[40], (word_call{ 1, 0, 0x10 + 40, words[40].data }));
	// characters mode draws nothing; bits 5 and 1 both set are invalid
	words.clear();
	command(0x0f, { 0x22, 0x26, 0x44, 0x04, 0x03, 0x04, 0x90, 0x01 });
	m->tm.clear_log();
	upd7220_update(gdc, bitmap.get(), &all);
	upd7220_update(gdc, bitmap.get(), &all);   // said once, not every frame
	EXPECT_TRUE(words.empty());
	EXPECT_EQ(m->tm.log_text(), "uPD7220 'gdc' Invalid Display Mode!\n");
}

TEST_F(gdc_test, Upd7220PramLimitsAndZeroTiming)
{
	std::vector<uint8_t> twenty(20);
	for (int i = 0; i < 20; i++)
		twenty[i] = uint8_t(i);
	upd7220_w(gdc, 1, 0x70);
	for (uint8_t b : twenty)
		upd7220_w(gdc, 0, b);
	const std::string log = m->tm.log_text();
	EXPECT_NE(log.find("RA15: 0f\n"), std::string::npos);
	EXPECT_EQ(log.find("RA16"), std::string::npos);
	// VSYNC master before any SYNC: no timing, nothing configured or divided
	m->tm.clear_log();
	command(0x6f);
	EXPECT_NE(m->tm.log_text().find("uPD7220 'gdc' M: 1\n"), std::string::npos);
	m->run_for(ATTOSECONDS_PER_SECOND / 50);
	// a partition longer than the bitmap is cut at its last line
	command(0x0f, { 0x02, 0x26, 0x44, 0x04, 0x03, 0x04, 0x90, 0x01 });
	command(0x70, { 0x00, 0x00, 0xf0, 0x7f });   // LEN 1023
	command(0x6b);
	words.clear();
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	upd7220_update(gdc, bitmap.get(), &all);
	EXPECT_EQ(words.size(), 400u * 40u);
	// parameters beyond sixteen are dropped
	upd7220_w(gdc, 1, 0x4b);
	for (int i = 0; i < 40; i++)
		upd7220_w(gdc, 0, uint8_t(i));
	SUCCEED();
}

TEST_F(gdc_test, Upd7220RandomTraffic)
{
	std::mt19937 rng(7220);
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	for (int i = 0; i < 5000; i++)
	{
		upd7220_w(gdc, rng() & 1, uint8_t(rng()));
		if (rng() % 4 == 0)
			upd7220_r(gdc, rng() & 1);
		if (i % 100 == 0)
		{
			upd7220_update(gdc, bitmap.get(), &all);
			m->run_for(ATTOSECONDS_PER_SECOND / 1000);
		}
	}
	SUCCEED();
}

void vpac_setup(running_device *vpac)
{
	// 80 characters of 10 pixels a period, 64 shown; 25 rows of 10 lines
	const uint8_t regs[10] = { 80, 63, 10, 8, 3, 10, 0, 24, 0x29, 0x06 };
	for (uint32_t r = 0; r < 10; r++)
		crt9007_w(vpac, r, regs[r]);
}

TEST_F(gdc_test, Crt9007ConfiguresWhenTheLastTimingRegisterIsSet)
{
	crt9007_w(vpac, 0x00, 80);
	crt9007_w(vpac, 0x01, 63);
	crt9007_w(vpac, 0x07, 24);
	crt9007_w(vpac, 0x08, 0x29);
	EXPECT_EQ(m->tm.log_text().find("Screen:"), std::string::npos);
	m->tm.clear_log();
	crt9007_w(vpac, 0x09, 0x06);
	EXPECT_EQ(m->tm.log_text(),
	          "CRT9007 'vpac' Screen: 800 x 262 @ 66.793893 Hz\n"
	          "CRT9007 'vpac' Visible Area: (0, 0) - (799, 261)\n"
	          "CRT9007 'vpac' Scan Lines per Frame: 262\n");
	EXPECT_EQ(video_screen_get_width(m->screen()), 800);
}

TEST_F(gdc_test, Crt9007StartAndScanLines)
{
	vpac_setup(vpac);
	crt9007_w(vpac, 0x0c, 0x00);
	crt9007_w(vpac, 0x0d, 0x10);   // table start 0x1000
	crt9007_w(vpac, 0x18, 2);
	crt9007_w(vpac, 0x19, 7);
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	crt9007_update(vpac, bitmap.get(), &all);
	EXPECT_TRUE(lines.empty());   // not started: black
	m->tm.clear_log();
	EXPECT_EQ(crt9007_r(vpac, 0x15), 0);   // a read starts it too
	EXPECT_EQ(m->tm.log_text(), "CRT9007 'vpac' Start\n");
	crt9007_w(vpac, 0x08, 0x09);   // 10 lines a row (and a short frame)
	crt9007_update(vpac, bitmap.get(), &all);
	ASSERT_EQ(lines.size(), 250u);
	EXPECT_EQ(lines[0].va, 0x1000);
	EXPECT_EQ(lines[0].y, 10 - 1 - 3);
	EXPECT_EQ(lines[0].x, (10 - 8) * 10);
	EXPECT_EQ(lines[25].va, 0x1000 + 2 * 64);
	EXPECT_EQ(lines[25].sl, 5);
	EXPECT_EQ(lines[25].cursor, 7);
	EXPECT_EQ(lines[35].cursor, -1);
	EXPECT_EQ(lines[0].count, 64);
	m->tm.clear_log();
	EXPECT_EQ(crt9007_r(vpac, 0x20), 0);
	crt9007_w(vpac, 0x50, 1);
	EXPECT_EQ(m->tm.log_text(), "CRT9007 'vpac' Read from Invalid Register: 20!\nCRT9007 'vpac' Write to Invalid Register: 50!\n");
	// said once each way, however often a program pokes them
	m->tm.clear_log();
	EXPECT_EQ(crt9007_r(vpac, 0x21), 0);
	EXPECT_EQ(crt9007_r(vpac, 0x20), 0);
	crt9007_w(vpac, 0x50, 2);
	crt9007_w(vpac, 0x1b, 2);
	EXPECT_EQ(m->tm.log_text(), "");
}

// A program that clears the frame's line count while the chip runs leaves
// the horizontal sync on the screen's last frame; the run goes on.
TEST_F(gdc_test, Crt9007AFrameOfNoLinesKeepsTheSyncRunning)
{
	vpac_setup(vpac);
	crt9007_w(vpac, 0x15, 0);
	m->run_for(ATTOSECONDS_PER_SECOND / 100);
	crt9007_w(vpac, 0x08, 0x09);   // high bits of the line count clear: 6 lines
	crt9007_w(vpac, 0x09, 0x00);   // and the low ones: 0 lines a frame
	m->run_for(ATTOSECONDS_PER_SECOND / 100);
	EXPECT_EQ(video_screen_get_height(m->screen()), 6);   // the last whole setting
}

TEST_F(gdc_test, Crt9007RowsPastTheBitmapNeverReachTheCallback)
{
	vpac_setup(vpac);
	crt9007_w(vpac, 0x07, 0xff);   // 256 rows of 10 lines
	crt9007_w(vpac, 0x15, 0);
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	crt9007_update(vpac, bitmap.get(), &all);
	for (const line_call &l : lines)
		EXPECT_TRUE(l.y >= 0 && l.y < 400) << l.y;
	EXPECT_EQ(lines.size(), 400u - 6u);
}

TEST(tms3556, RegisterPortAndPointers)
{
	display_machine m(gdc_config);
	tms3556_init(m.tm, 0x10000);
	tms3556_reset();
	address_space *space = nullptr;
	auto reg = [&](uint8_t r, uint8_t v) { tms3556_reg_w(space, 0, r); tms3556_reg_w(space, 0, v); };
	reg(1, 0x34);
	reg(2, 0x12);
	// register 8 (AR0): the protocol's bytes carry no value, CR1/CR2 do
	tms3556_reg_w(space, 0, 0x08);
	tms3556_reg_w(space, 0, 0xaa);
	tms3556_reg_w(space, 0, 0xbb);
	EXPECT_EQ(tms3556_address_register(0), 0x1235);
	tms3556_reg_w(space, 0, 0x00);
	// register 11 (AR3): +2
	tms3556_reg_w(space, 0, 0x0b);
	tms3556_reg_w(space, 0, 0xaa);
	tms3556_reg_w(space, 0, 0xbb);
	EXPECT_EQ(tms3556_address_register(3), 0x1236);
	// register 9: the read pointer, back to phase 0
	tms3556_reg_w(space, 0, 0x01);   // a non-zero byte in phase 3 selects register 1
	tms3556_reg_w(space, 0, 0x00);
	reg(1, 0x00);
	reg(2, 0x20);
	tms3556_vram_w(space, 0, 0x5a);   // after a CR2 write: at CR1/CR2 = 0x2000
	tms3556_reg_w(space, 0, 0x09);
	tms3556_reg_w(space, 0, 0xff);
	EXPECT_EQ(tms3556_address_register(1), 0x2001);   // (CR1 | CR2 << 8) + 1, phase 0 again
	EXPECT_EQ(tms3556_vram_r(space, 0), 0x00);
	reg(1, 0xff);
	reg(2, 0x1f);
	tms3556_reg_w(space, 0, 0x09);
	tms3556_reg_w(space, 0, 0x00);
	EXPECT_EQ(tms3556_vram_r(space, 0), 0x5a);   // (0x1fff) + 1
	tms3556_reg_w(space, 0, 0x01);
	EXPECT_EQ(tms3556_reg_r(space, 0), 0xff);
}

// A TMS3556 drawing into a bitmap of the screen's size while it lives.
struct tms3556_screen
{
	display_machine m{ gdc_config };
	bitmap_t        picture{ 672, 504, BITMAP_FORMAT_INDEXED16 };

	tms3556_screen()
	{
		tms3556_init(m.tm, 0x10000);
		tms3556_reset();
		m.tm->generic.tmpbitmap = &picture;
	}
	~tms3556_screen() { m.tm->generic.tmpbitmap = nullptr; }
	void reg(uint8_t r, uint8_t v)
	{
		tms3556_reg_w(nullptr, 0, r);
		tms3556_reg_w(nullptr, 0, v);
	}
	void frame()
	{
		for (int i = 0; i < 313; i++)
			tms3556_interrupt(m.tm);
	}
};

// The scan lines: the border in mode 0 and bitmap lines of three planes.
TEST(tms3556, ScanLines)
{
	tms3556_screen screen;
	bitmap_t &picture = screen.picture;
	address_space *space = nullptr;
	auto reg = [&](uint8_t r, uint8_t v) { screen.reg(r, v); };
	auto frame = [&] { screen.frame(); };
	auto poke = [&](uint16_t a, uint8_t v) {
		reg(1, uint8_t(a));
		reg(2, uint8_t(a >> 8));
		tms3556_vram_w(space, 0, v);
	};
	reg(7, 0x60);   // background 3, taken at the frame start (line 310)
	frame();
	frame();
	EXPECT_EQ(*bitmap_addr16(&picture, 5, 100), 3);   // border in mode 0
	// a drawn row moves one pixel right within itself: the border's pixels
	// 0-336 end at 337, and 338 keeps the bitmap's earlier contents
	EXPECT_EQ(*bitmap_addr16(&picture, 5, 0), 3);
	EXPECT_EQ(*bitmap_addr16(&picture, 5, 337), 3);
	EXPECT_EQ(*bitmap_addr16(&picture, 5, 338), 0);
	// bitmap mode: name table at 0x1000; the first group's planes give colour 5, 2, ...
	reg(1, 0x00);
	reg(2, 0x10);
	tms3556_reg_w(space, 0, 0x0a);   // AR2 = 0x1000 + 1 (registers 8-10 add 1)
	tms3556_reg_w(space, 0, 0);
	tms3556_reg_w(space, 0, 0);
	tms3556_reg_w(space, 0, 0);
	poke(0x1001, 0x80);
	poke(0x1002, 0x40);
	poke(0x1003, 0x80);
	reg(6, 0x80);
	frame();
	// drawn at 9-10 and 11-12, then moved one pixel right
	EXPECT_EQ(*bitmap_addr16(&picture, 1, 9), 3);    // the left border, 0-8 drawn
	EXPECT_EQ(*bitmap_addr16(&picture, 1, 10), 5);   // b0 and b2 bit 7
	EXPECT_EQ(*bitmap_addr16(&picture, 1, 11), 5);
	EXPECT_EQ(*bitmap_addr16(&picture, 1, 12), 2);   // b1 bit 6
	EXPECT_EQ(*bitmap_addr16(&picture, 1, 3), 3);
}

// Text rows: the cell attributes (colours, swap, the four tables, table 3
// as a text table), double width in pairs, double height over two rows, the
// second row from the next 80 name bytes, and the blink: 60 frames on, then
// off.
TEST(tms3556, TextRows)
{
	tms3556_screen screen;
	bitmap_t &picture = screen.picture;
	address_space *space = nullptr;
	auto reg = [&](uint8_t r, uint8_t v) { screen.reg(r, v); };
	auto frame = [&] { screen.frame(); };
	auto at = [&](uint16_t a) { reg(1, uint8_t(a)); reg(2, uint8_t(a >> 8)); };
	// AR2-AR6 (registers 10-14) take CR1/CR2 plus 1 for AR2, plus 2 for the tables
	auto address_register = [&](int n, uint16_t value) {
		at(uint16_t(value - (n == 2 ? 1 : 2)));
		tms3556_reg_w(space, 0, uint8_t(8 + n));
		tms3556_reg_w(space, 0, 0);
		tms3556_reg_w(space, 0, 0);
	};
	auto pattern = [](int table, int c, int line) { return uint8_t(0x5a ^ (c * 37) ^ (line * 0x11) ^ (table * 0x6b)); };
	for (int t = 0; t < 4; t++)
	{
		address_register(3 + t, uint16_t(0x2000 + t * 0x1000));
		at(uint16_t(0x2000 + t * 0x1000));
		for (int i = 0; i < 128 * 10; i++)
			tms3556_vram_w(space, 0, pattern(t, i % 128, i / 128));
	}
	address_register(2, 0x1000);
	// (attribute, character) of the first columns; the rest (0, 0)
	const uint8_t cells[][2] = {
		{ 6 << 5, 0x01 },                 // 0: foreground 6 on the background
		{ 5 << 5 | 0x04, 0x02 },          // 1: swapped
		{ 4 << 5 | 0x10, 0x03 },          // 2: table 1
		{ 2 << 5 | 0x08 | 0x03, 0x04 },   // 3: table 2: background 3, no double size
		{ 7 << 5 | 0x02, 0x05 },          // 4, 5: a double-width pair
		{ 7 << 5 | 0x02, 0x06 },
		{ 3 << 5 | 0x01, 0x07 },          // 6: double height
		{ 6 << 5, 0x88 },                 // 7: blinking
		{ 5 << 5 | 0x18, 0x09 },          // 8: table 3 as a text table (CR7 bit 3 clear)
	};
	at(0x1000);
	for (int r = 0; r < 2; r++)
		for (int col = 0; col < 40; col++)
		{
			const bool set = col < 9;
			tms3556_vram_w(space, 0, set ? cells[col][0] : 0);
			tms3556_vram_w(space, 0, r == 1 && col == 0 ? 0x0a : set ? cells[col][1] : 0);
		}
	const int BG = 1;
	reg(7, BG << 5);
	reg(6, 0x40);   // text
	// the 16 pixels of a column on a line as digits; drawn rows sit one pixel right
	auto shown = [&](int line, int col) {
		std::string s;
		for (int x = 0; x < 16; x++)
			s += char('0' + *bitmap_addr16(&picture, line, 9 + 16 * col + x + 1));
		return s;
	};
	auto dots = [](uint8_t p, int fg, int bg, int width) {
		std::string s;
		for (int b = 0; b < 16 / width; b++)
			s += std::string(size_t(width), char('0' + (((p << b) & 0x80) ? fg : bg)));
		return s;
	};
	frame();
	frame();   // drawn after the first frame start, which turns the blink on
	for (int r = 0; r < 2; r++)
		for (int k = 9; k >= 0; k--)
		{
			const int line = 1 + r * 10 + (9 - k);
			SCOPED_TRACE("row " + std::to_string(r) + ", pattern line " + std::to_string(k));
			EXPECT_EQ(shown(line, 0), dots(pattern(0, r ? 0x0a : 0x01, k), 6, BG, 2));
			EXPECT_EQ(shown(line, 1), dots(pattern(0, 0x02, k), BG, 5, 2));
			EXPECT_EQ(shown(line, 2), dots(pattern(1, 0x03, k), 4, BG, 2));
			EXPECT_EQ(shown(line, 3), dots(pattern(2, 0x04, k), 2, 3, 2));
			EXPECT_EQ(shown(line, 4), dots(pattern(0, 0x05, k), 7, BG, 4));
			EXPECT_EQ(shown(line, 5), dots(uint8_t(pattern(0, 0x06, k) << 4), 7, BG, 4));
			// the top half shows pattern lines 9, 9, 8, 8 ... 5, 5, the bottom 4, 4 ... 0, 0
			EXPECT_EQ(shown(line, 6), dots(pattern(0, 0x07, (k >> 1) + (r ? 0 : 5)), 3, BG, 2));
			EXPECT_EQ(shown(line, 7), std::string(16, char('0' + BG))) << "blinking: all background";
			EXPECT_EQ(shown(line, 8), dots(pattern(3, 0x09, k), 5, BG, 2));
			EXPECT_EQ(shown(line, 9), dots(pattern(0, 0x00, k), 0, BG, 2));
			EXPECT_EQ(*bitmap_addr16(&picture, line, 9), BG) << "the left border";
			EXPECT_EQ(*bitmap_addr16(&picture, line, 658), BG) << "the right border";
		}
	const std::string blinking = dots(pattern(0, 0x08, 9), 6, BG, 2);
	ASSERT_NE(blinking, std::string(16, char('0' + BG)));
	for (int f = 3; f <= 61; f++)
		frame();
	EXPECT_EQ(shown(1, 7), std::string(16, char('0' + BG))) << "the 60th frame of the blink";
	frame();
	EXPECT_EQ(shown(1, 7), blinking) << "off after 60 frames";
}

// Random traffic on both ports draws only inside the bitmap, a narrow and
// short one and one of the screen's width: the guard around it keeps its
// value and every pixel inside is a palette index or untouched.
TEST(tms3556, RandomTrafficStaysInsideTheBitmap)
{
	const uint16_t GUARD = 0xbeef;
	const struct { int width, height; } sizes[] = { { 600, 200 }, { 672, 260 } };
	for (const auto &size : sizes)
	{
		SCOPED_TRACE(size.width);
		display_machine m(gdc_config);
		tms3556_init(m.tm, 0x10000);
		tms3556_reset();
		const int pitch = size.width + 32, rows = size.height + 16;
		std::vector<uint16_t> memory(size_t(pitch * rows), GUARD);
		bitmap_t picture(memory.data(), size.width, size.height, pitch, BITMAP_FORMAT_INDEXED16);
		m.tm->generic.tmpbitmap = &picture;
		address_space *space = nullptr;
		std::mt19937 rng(3556);
		for (int i = 0; i < 60000; i++)
		{
			if (rng() % 3 == 0)
				tms3556_reg_w(space, 0, uint8_t(rng()));
			else if (rng() % 2)
				tms3556_vram_w(space, 0, uint8_t(rng()));
			else
				tms3556_interrupt(m.tm);
		}
		m.tm->generic.tmpbitmap = nullptr;
		int drawn = 0;
		for (int y = 0; y < rows; y++)
			for (int x = 0; x < pitch; x++)
			{
				const uint16_t v = memory[size_t(y * pitch + x)];
				if (x >= size.width || y >= size.height)
					ASSERT_EQ(v, GUARD) << "x " << x << ", y " << y;
				else if (v != GUARD)
				{
					ASSERT_LT(v, 8) << "x " << x << ", y " << y;
					drawn++;
				}
			}
		EXPECT_GT(drawn, size.width * 100) << "the traffic drew lines";
	}
}

TEST_F(gdc_test, Crt9007RandomRegisters)
{
	std::mt19937 rng(9007);
	auto bitmap = m->blank(640, 400);
	const rectangle all = { 0, 639, 0, 399 };
	for (int i = 0; i < 5000; i++)
	{
		crt9007_w(vpac, rng() % 0x40, uint8_t(rng()));
		if (rng() % 8 == 0)
			crt9007_r(vpac, rng() % 0x40);
		if (i % 200 == 0)
		{
			crt9007_w(vpac, 0x15, 0);
			crt9007_update(vpac, bitmap.get(), &all);
			m->run_for(ATTOSECONDS_PER_SECOND / 500);
		}
	}
	for (const line_call &l : lines)
		ASSERT_TRUE(l.y >= 0 && l.y < 400);
}

} // anonymous namespace
