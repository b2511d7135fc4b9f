// The Newport board on a small machine of the test's own: a big-endian
// R5000 with RAM, the REX3 at 0x1F0F0000 and the board's screen. Register
// stores, the four drawing commands, the display control bus to the VC2,
// CMAP0 and the XMAPs, pixels and indexes out of range, and a program of
// ours drawing through the REX3 into the frame, against a computed picture.
#include "drux/video/newport.h"

#include "displaytest.h"
#include "newportprog.h"
#include "systest.h"

#include "emu/addrmap.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpuintrf.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(newport_test_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(0x1f0f0000, 0x1f0f1fff) AM_READWRITE(newport_rex3_r, newport_rex3_w)
	AM_RANGE(0x1fc00000, 0x1fc0ffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

const mips3_config newport_test_cpu = { 32768, 32768, 0 };

MCONFIG_START(newport_test_config)
	MCONFIG_CPU_ADD("maincpu", r5000be_get_info, 150000000)
	MCONFIG_DEVICE_CONFIG(newport_test_cpu)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, newport_test_map)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(1344, 1088)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 1279, 0, 1023)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_VIDEO_START(video_start_newport)
	MCONFIG_VIDEO_UPDATE(video_update_newport)
MCONFIG_END

// Draw Mode 0 values of the four commands.
constexpr uint32_t DM0_HOST = 0x0006;      // Draw To FB, Block
constexpr uint32_t DM0_PATTERN = 0x8106;   // + Stop On X, Limit Draw To 32px
constexpr uint32_t DM0_FILL = 0x0326;      // + Iterator Setup, Stop On X and Y
constexpr uint32_t DM0_COPY = 0x0327;      // Copy FB To FB, as the fill

constexpr uint32_t GO = 0x800;   // the alias that runs the command

struct newport_test : ::testing::Test
{
	void SetUp() override
	{
		m.reset();
		m = std::make_unique<display_machine>(newport_test_config);
		video_start_newport(m->tm);
		n = newport_get_state();
		space = device_get_space(m->device("maincpu"), ADDRESS_SPACE_PROGRAM);
		m->tm.clear_log();
	}

	void w(uint32_t reg, uint32_t data, uint32_t mask = 0xFFFFFFFF) { newport_rex3_w(space, reg / 4, data, mask); }
	uint32_t r(uint32_t reg, uint32_t mask = 0xFFFFFFFF) { return newport_rex3_r(space, reg / 4, mask); }
	static uint32_t xy(uint32_t x, uint32_t y) { return x << 16 | y; }

	// A DCB transfer: width 1-4 bytes, register select, slave.
	void dcb_mode(int width, int select, int slave) { w(0x0238, uint32_t(width & 3) | uint32_t(select) << 4 | uint32_t(slave) << 7); }
	void dcb(int width, int select, int slave, uint32_t data)
	{
		dcb_mode(width, select, slave);
		w(0x0240, data);
	}
	uint32_t dcb_read(int width, int select, int slave)
	{
		dcb_mode(width, select, slave);
		return r(0x0240);
	}
	void cmap(uint16_t index, uint32_t rgb)
	{
		dcb(4, 0, 1, index);
		dcb(4, 2, 1, rgb << 8);
	}
	void fill(uint32_t sx, uint32_t sy, uint32_t ex, uint32_t ey, uint32_t index)
	{
		w(0x0004, DM0_FILL);
		w(0x0224, index);
		w(0x0150, xy(sx, sy));
		w(GO + 0x0154, xy(ex, ey));
	}
	uint32_t &pixel(uint32_t x, uint32_t y) { return n->base[y * NEWPORT_FB_WIDTH + x]; }
	// The (x, y) of every pixel not 0, row by row.
	std::vector<std::pair<int, int>> drawn() const
	{
		std::vector<std::pair<int, int>> out;
		for (int i = 0; i < NEWPORT_FB_WIDTH * NEWPORT_FB_HEIGHT; i++)
			if (n->base[i] != 0)
				out.emplace_back(i % NEWPORT_FB_WIDTH, i / NEWPORT_FB_WIDTH);
		return out;
	}
	void clear() { std::fill(std::begin(n->base), std::end(n->base), 0u); }
	bool logged(const std::string &text) const { return m->tm.log_text().find(text) != std::string::npos; }

	std::unique_ptr<display_machine> m;
	newport_state *n = nullptr;
	address_space *space = nullptr;
};

TEST_F(newport_test, StartValuesAndRegisterStores)
{
	EXPECT_EQ(r(0x0000), 0x3002F001u);
	EXPECT_EQ(r(0x0238), 0x780u);
	EXPECT_EQ(n->rex3.dcb_width, 4);
	EXPECT_EQ(n->rex3.dcb_slave_address, 15);

	const struct { uint32_t reg, data, read_at, value; } cases[] = {
		{ 0x0008, 0xFFFFFFFF, 0x0008, 0x0FFFFFFF },   // Line Stipple Mode
		{ 0x0020, 0x12345678, 0x0020, 0x78 },         // AFUNCTION Reference Alpha
		{ 0x0100, 0xFFFFFFFF, 0x0100, 0x07FFFF80 },   // XStart
		{ 0x0118, 0xFFFFFFFF, 0x0118, 0x07FFFFFF },   // Bresenham D
		{ 0x0124, 0xFFFFFFFF, 0x0124, 0xFF1FFFFF },
		{ 0x0138, 0xFFFFFFFF, 0x0138, 0x007FFF80 },   // GL XStart
		{ 0x014C, 0xFFFFFFFF, 0x0140, 0x007FFF80 },   // GL XEnd through its copy
		{ 0x0110, 0x12345678, 0x0148, 0x5678 },       // XSave sets XStart (integer)
		{ 0x0148, 0x00010005, 0x0100, 5u << 11 },     // XStart (integer) sets XStart
		{ 0x0150, 0x000A0005, 0x0104, 5u << 11 },     // XYStart (integer) sets YStart
		{ 0x0150, 0x000A0005, 0x0110, 10 },           // ... and XSave
		{ 0x0200, 0xFFFFFFFF, 0x0200, 0xFFFFFF },
		{ 0x0204, 0xFFFFFFFF, 0x0204, 0xFFFFF },
		{ 0x0210, 0x80000001, 0x0210, 0xFFFFFF },     // Red/CI slope: -1 in 24 bits
		{ 0x0210, 0x80000000, 0x0210, 0x800000 },
		{ 0x0210, 0x7FFFFFFF, 0x0210, 0x7FFFFF },
		{ 0x0214, 0x80000001, 0x0214, 0xFFFFF },      // Alpha: -1 in 20 bits
		{ 0x0218, 0x80000003, 0x0218, 0xFFFFD },
		{ 0x022C, 0x80000001, 0x0210, 0x80000001 },   // the copy stores the data as it is
		{ 0x0A24, 0x1234, 0x0224, 0x1234 },           // through the alias
		{ 0x0224, 0x4321, 0x0A24, 0x4321 },
		{ 0x1304, 0x55, 0x1304, 0x55 },               // Screenmask 1 Y
		{ 0x131C, 0x66, 0x131C, 0x66 },               // Screenmask 4 Y
		{ 0x1320, 0xFFFF, 0x1320, 0x3FF },
		{ 0x1328, 0xFFFFFFFF, 0x1328, 0x1FFF },
		{ 0x1330, 0xFFFFFFFF, 0x1330, 0x1FFFFF },
		{ 0x1338, 0x99, 0x1338, 1 },                  // Status: not stored, reads 1
		{ 0x0024, 0x99, 0x0024, 0 },                  // unmapped reads
		{ 0x0A48, 0x99, 0x0A48, 0 },
	};
	for (const auto &c : cases)
	{
		w(c.reg, c.data, 0x000000FF);   // the mask does not matter
		EXPECT_EQ(r(c.read_at), c.value) << std::hex << c.reg << " " << c.data;
	}
	// XStartEnd (integer) splits into the X of XYStart and XYEnd
	w(0x0150, xy(1, 2));
	w(0x0154, xy(3, 4));
	w(0x0158, xy(0x20, 0x30));
	EXPECT_EQ(r(0x0150), xy(0x20, 2));
	EXPECT_EQ(r(0x0154), xy(0x30, 4));
	EXPECT_EQ(r(0x0108), 0x30u << 11);
	// the stipple pattern copies
	w(0x000C, 0xAAAA);
	w(0x003C, 0);
	w(0x000C, 0x5555);
	w(0x0038, 0);
	EXPECT_EQ(r(0x000C), 0xAAAAu);
}

TEST_F(newport_test, HostDataPortDrawsOnlyThroughTheAlias)
{
	n->cmap0[0x42] = 0x00123456;
	w(0x0004, DM0_HOST);
	w(0x0150, xy(10, 5));
	w(0x0154, xy(11, 6));
	w(0x0230, 0x42000000);
	EXPECT_EQ(r(0x0230), 0x42000000u);
	EXPECT_TRUE(drawn().empty());
	EXPECT_EQ(r(0x0150), xy(10, 5));

	// (10,5), (11,5), then back to XSave on the next row
	const std::pair<int, int> walk[] = { { 10, 5 }, { 11, 5 }, { 10, 6 }, { 11, 6 } };
	std::vector<std::pair<int, int>> seen;
	for (const auto &p : walk)
	{
		w(0x0120, 0x12345);
		clear();
		w(GO + 0x0230, 0x42000000);
		ASSERT_EQ(drawn().size(), 1u);
		seen.push_back(drawn()[0]);
		EXPECT_EQ(pixel(p.first, p.second), 0x00123456u);
		EXPECT_EQ(r(0x0120), 0u);   // Octant & Incr1 cleared
	}
	const std::vector<std::pair<int, int>> order(std::begin(walk), std::end(walk));
	EXPECT_EQ(seen, order);
	EXPECT_EQ(r(0x0150), xy(10, 7));
	EXPECT_EQ(r(0x0148), 10u);
	EXPECT_EQ(r(0x0104), 7u << 11);

	// Draw Mode 0 written through the alias starts nothing
	clear();
	w(GO + 0x0004, DM0_HOST);
	EXPECT_TRUE(drawn().empty());
}

TEST_F(newport_test, PatternLinesDrawTheSetBitsOfAtMost32Pixels)
{
	const struct { uint32_t pattern, sx, ex, octant; std::vector<int> xs; uint32_t next_y; } cases[] = {
		{ 0x80000001, 0, 100, 0, { 0, 31 }, 21 },
		{ 0xFFFFFFFF, 0, 100, 0, {}, 21 },   // every x from 0 to 31
		{ 0xF0000000, 40, 41, 0, { 40, 41 }, 21 },
		{ 0x00000000, 0, 100, 0x01000000, {}, 19 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.pattern));
		clear();
		n->cmap0[7] = 0x00FFFFFF;
		w(0x0004, DM0_PATTERN);
		w(0x0224, 7);
		w(0x0120, c.octant);
		w(0x0150, xy(c.sx, 20));
		w(0x0154, xy(c.ex, 20));
		w(GO + 0x0014, c.pattern);
		std::vector<std::pair<int, int>> want;
		if (c.pattern == 0xFFFFFFFF)
			for (int x = 0; x < 32; x++)
				want.emplace_back(x, 20);
		for (int x : c.xs)
			want.emplace_back(x, 20);
		EXPECT_EQ(drawn(), want);
		EXPECT_EQ(r(0x0150), xy(c.sx, c.next_y));
		EXPECT_EQ(r(0x0104), c.next_y << 11);
	}
}

TEST_F(newport_test, BlockFillsDrawTheirRectangleOrNothing)
{
	const struct { uint32_t sx, sy, ex, ey; size_t count; } cases[] = {
		{ 5, 6, 9, 8, 15 },
		{ 7, 7, 7, 7, 1 },
		{ 5, 9, 9, 8, 0 },   // sy > ey
		{ 9, 6, 5, 8, 0 },   // sx > ex
	};
	n->cmap0[3] = 0x00808080;
	for (const auto &c : cases)
	{
		clear();
		fill(c.sx, c.sy, c.ex, c.ey, 3);
		const auto got = drawn();
		EXPECT_EQ(got.size(), c.count) << c.sx << "," << c.sy << " " << c.ex << "," << c.ey;
		for (const auto &p : got)
		{
			EXPECT_TRUE(uint32_t(p.first) >= c.sx && uint32_t(p.first) <= c.ex && uint32_t(p.second) >= c.sy &&
			            uint32_t(p.second) <= c.ey);
			EXPECT_EQ(pixel(p.first, p.second), 0x00808080u);
		}
		EXPECT_EQ(r(0x0150), xy(c.sx, c.sy));   // no register changes
	}
}

TEST_F(newport_test, CopyMovesByXYMove)
{
	pixel(20, 10) = 1;
	pixel(21, 10) = 2;
	pixel(20, 11) = 3;
	w(0x0004, DM0_COPY);
	w(0x0150, xy(20, 10));
	w(0x0154, xy(21, 11));
	w(GO + 0x0114, 0x0001FFFF);   // one right, one up
	EXPECT_EQ(pixel(21, 9), 1u);
	EXPECT_EQ(pixel(22, 9), 2u);
	EXPECT_EQ(pixel(21, 10), 3u);
	EXPECT_EQ(pixel(22, 10), 0u);   // from (21, 11)
	EXPECT_EQ(pixel(20, 10), 1u);   // the source stays
	EXPECT_EQ(drawn().size(), 5u);
}

TEST_F(newport_test, DisplayControlBusReachesVc2CmapAndXmaps)
{
	// VC2 register setup, then a read of the current register
	dcb(3, 0, 0, 0x06ABCD00);
	EXPECT_EQ(n->vc2.vc2_register[6], 0xABCDu);
	dcb(1, 0, 0, 6);
	EXPECT_EQ(dcb_read(4, 1, 0), 0xABCDu);
	// RAM writes from address 0x7FFE: 0x8001 words wrap after 0x7FFF
	dcb(3, 0, 0, 0x07000000 | 0x7FFE << 8);
	dcb_mode(2, 3, 0);
	for (uint32_t i = 0; i < 0x8001; i++)
		w(0x0240, i + 1);
	EXPECT_EQ(n->vc2.ram[0x7FFF], 2u);
	EXPECT_EQ(n->vc2.ram[0], 3u);
	EXPECT_EQ(n->vc2.ram[0x7FFD], 0x8000u);
	EXPECT_EQ(n->vc2.ram[0x7FFE], 0x8001u);   // the 0x8001st word lands back on the first
	EXPECT_EQ(n->vc2.vc2_register[7], 0x7FFFu);
	EXPECT_EQ(dcb_read(2, 3, 0), 2u);
	EXPECT_EQ(n->vc2.vc2_register[7], 0u);

	// CMAP0 entry, index not advancing; the status side
	cmap(0x1234, 0x00A0B0C0);
	EXPECT_EQ(n->cmap0[0x1234], 0x00A0B0C0u);
	EXPECT_EQ(n->cmap0_palette_index, 0x1234);
	EXPECT_EQ(dcb_read(4, 4, 2), 8u);
	EXPECT_EQ(dcb_read(4, 6, 3), 0xA1u);

	// XMAP mode table: both through slave 4, read by Mode Table Address
	dcb(4, 5, 4, 0x02112233);
	dcb(4, 7, 5, 2 << 2 | 1);
	EXPECT_EQ(dcb_read(4, 5, 5), 0x22u);
	dcb(4, 7, 6, 2 << 2 | 0);
	EXPECT_EQ(dcb_read(4, 5, 6), 0x11u);
	dcb(4, 7, 6, 2 << 2 | 3);
	EXPECT_EQ(dcb_read(4, 5, 6), 0u);
	dcb(4, 7, 5, 3);   // entry 0, byte 3
	EXPECT_EQ(dcb_read(4, 5, 5), 0u);
	dcb(4, 0, 5, 0x1FF);
	EXPECT_EQ(n->xmap0.config, 0xFF);
	EXPECT_EQ(n->xmap1.config, 0);
	EXPECT_EQ(dcb_read(4, 2, 6), 2u);
}

// Pixels and indexes out of range are dropped or wrapped with a log line
// that carries the program counter; nothing outside the arrays is touched.
TEST_F(newport_test, OutOfRangePixelsAndIndexesAreDroppedWithoutALogLine)
{
	struct { const char *name; std::function<void(newport_test &)> act; size_t drawn; } cases[] = {
		{ "host pixel past the right edge", [](newport_test &t) {
			  t.w(0x0004, DM0_HOST);
			  t.w(0x0150, xy(NEWPORT_FB_WIDTH, 0));
			  t.w(GO + 0x0230, 0x01000000);
		  }, 0 },
		{ "pattern line below the bottom", [](newport_test &t) {
			  t.w(0x0004, DM0_PATTERN);
			  t.w(0x0224, 1);
			  t.w(0x0150, xy(0, 0xFFFF));
			  t.w(0x0154, xy(40, 0));
			  t.w(GO + 0x0014, 0xFFFFFFFF);
		  }, 0 },
		{ "fill across the corner", [](newport_test &t) { t.fill(1340, 1086, 1400, 1100, 1); }, 8 },
		{ "fill of the whole 16-bit plane", [](newport_test &t) { t.fill(0, 0, 0xFFFF, 0xFFFF, 1); }, size_t(NEWPORT_FB_WIDTH) * NEWPORT_FB_HEIGHT },
		{ "copy to the left of x 0", [](newport_test &t) {
			  t.pixel(0, 0) = 1;
			  t.w(0x0004, DM0_COPY);
			  t.w(0x0150, xy(0, 0));
			  t.w(0x0154, xy(0, 0));
			  t.w(GO + 0x0114, xy(0xFFFF, 0));
		  }, 1 },
		{ "colour index past CMAP0", [](newport_test &t) { t.fill(0, 0, 0, 0, 0x10001); }, 1 },
		{ "VC2 register setup of index 40", [](newport_test &t) { t.dcb(3, 0, 0, 0x28123400); }, 0 },
		{ "VC2 register read of index 40", [](newport_test &t) {
			  t.dcb(1, 0, 0, 40);
			  EXPECT_EQ(t.dcb_read(4, 1, 0), 0u);
		  }, 0 },
		{ "VC2 RAM address 0x9000", [](newport_test &t) {
			  t.dcb(3, 0, 0, 0x07900000);
			  t.dcb(2, 3, 0, 0x5A5A);
			  EXPECT_EQ(t.n->vc2.ram[0x1000], 0x5A5Au);
			  EXPECT_EQ(t.n->vc2.vc2_register[7], 0x1001u);
		  }, 0 },
		{ "XMAP0 mode entry 32", [](newport_test &t) { t.dcb(4, 5, 5, 0x20ABCDEF); }, 0 },
		{ "XMAP1 mode entry 255", [](newport_test &t) { t.dcb(4, 5, 6, 0xFF000001); }, 0 },
	};
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		SetUp();
		n->cmap0[1] = 0x00010203;
		c.act(*this);
		// the drops are debugging messages, not written by default
		EXPECT_EQ(m->tm.log_text(), "");
		size_t count = 0;
		for (uint32_t p : n->base)
			count += p != 0;
		EXPECT_EQ(count, c.drawn);
	}
	// the mode tables and VC2 registers are untouched by the dropped writes
	for (uint32_t e : n->xmap0.mode_table)
		EXPECT_EQ(e, 0u);
}

/* ----- a program of ours drawing through the REX3 ----- */

// The frame buffer through the screen update, as a picture of the visible area.
sys_picture screen_picture(running_device *screen)
{
	bitmap_t bitmap(NEWPORT_FB_WIDTH, NEWPORT_FB_HEIGHT, BITMAP_FORMAT_RGB15);
	const rectangle visible = { 0, 1279, 0, 1023 };
	EXPECT_EQ(video_update_newport(screen, &bitmap, &visible), 0u);
	return sys_computed_picture(1280, 1024, [&](int x, int y) {
		const uint16_t p = *bitmap_addr16(&bitmap, y, x);
		return uint32_t((p >> 10) & 0x1F) << 19 | uint32_t((p >> 5) & 0x1F) << 11 | uint32_t(p & 0x1F) << 3;
	});
}

const std::string drawing_program = std::string(newport_drawing_source) + R"(
	# done: the row the line stepped to, in RAM
	lw    $9, 0x150($8)
	lui   $13, 0xa000
	sw    $9, 0x100($13)
2:	b     2b
	nop
)";

TEST(NewportProgram, DrawsThroughTheRex3IntoTheFrame)
{
	display_machine m(newport_test_config);
	video_start_newport(m.tm);
	address_space *space = device_get_space(m.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	const std::vector<uint8_t> code = sys_assemble(ASM_MIPS3, drawing_program, 0xBFC00000);
	ASSERT_FALSE(code.empty());
	for (size_t i = 0; i < code.size(); i++)
		memory_write_byte_32be(space, offs_t(0x1FC00000 + i), code[i]);
	m.run_for(ATTOSECONDS_PER_SECOND / 100);
	EXPECT_EQ(memory_read_dword_32be(space, 0x100), 302u);

	const sys_picture want = sys_computed_picture(1280, 1024, newport_drawing_pixel);
	EXPECT_EQ(sys_picture_difference(screen_picture(m.screen()), want), "");
}

TEST(NewportProgram, ScreenUpdateKeepsTheTopFiveBitsAndBlacksTheRest)
{
	display_machine m(newport_test_config);
	video_start_newport(m.tm);
	newport_state *n = newport_get_state();
	const struct { uint32_t rgb; uint16_t rgb15; } cases[] = {
		{ 0x00FFFFFF, 0x7FFF }, { 0x00070707, 0x0000 }, { 0x00080808, 0x0421 }, { 0x00F80000, 0x7C00 },
		{ 0x0000F800, 0x03E0 }, { 0x000000F8, 0x001F }, { 0xFF000000, 0x0000 },
	};
	bitmap_t bitmap(NEWPORT_FB_WIDTH, NEWPORT_FB_HEIGHT, BITMAP_FORMAT_RGB15);
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
		n->base[i] = cases[i].rgb;
	n->base[NEWPORT_FB_WIDTH * 3 + 5] = 0x00FFFFFF;   // outside the clip below
	bitmap_fill_rect(&bitmap, nullptr, 0x1234);
	const rectangle clip = { 0, 9, 0, 1 };
	video_update_newport(m.screen(), &bitmap, &clip);
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
		EXPECT_EQ(*bitmap_addr16(&bitmap, 0, int(i)), cases[i].rgb15) << std::hex << cases[i].rgb;
	EXPECT_EQ(*bitmap_addr16(&bitmap, 1, 9), 0u);
	EXPECT_EQ(*bitmap_addr16(&bitmap, 3, 5), 0x1234u);   // outside the clip: untouched
}

// A machine built after another starts from a cleared board.
TEST(NewportProgram, EachMachineStartsFromAClearedBoard)
{
	{
		display_machine m(newport_test_config);
		video_start_newport(m.tm);
		newport_get_state()->base[0] = 1;
		newport_get_state()->cmap0[1] = 1;
		newport_get_state()->vc2.ram[1] = 1;
	}
	display_machine m(newport_test_config);
	video_start_newport(m.tm);
	const newport_state *n = newport_get_state();
	EXPECT_EQ(n->base[0], 0u);
	EXPECT_EQ(n->cmap0[1], 0u);
	EXPECT_EQ(n->vc2.ram[1], 0u);
	EXPECT_EQ(n->rex3.draw_mode1, 0x3002F001u);
}

} // namespace
