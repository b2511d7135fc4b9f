// The PlayStation GPU on a machine of the test's own: its ports on a halted
// PSX CPU's bus, the screen and palette as the records have them. Commands
// go in through the command port and DMA channel 2; VRAM comes back through
// 0xC0 transfers and pictures from the video update.
#include "drux/video/psx.h"

#include "drux/machine/psx.h"

#include "emu/cpu/mips/psx.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "sysmachine.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(psxgpu_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x1f801810, 0x1f801817) AM_READWRITE(psx_gpu_r, psx_gpu_w)
ADDRESS_MAP_END
// clang-format on

// The machine core's record, for its interrupt controller only.
void *psxgpu_core_alloc(running_machine *machine)
{
	return driver_state_alloc<psx_core_state>(machine, __FILE__, __LINE__);
}
void psxgpu_start(running_machine *machine) { psx_core(machine)->maincpu = machine->firstcpu; }
void psxgpu_reset(running_machine *machine) { psx_gpu_reset(machine); }

MCONFIG_START(psxgpu_config)
	MCONFIG_DRIVER_DATA(psxgpu_core_alloc)
	MCONFIG_CPU_ADD("maincpu", psx_get_info, 33868800 * 2)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, psxgpu_map)
	MCONFIG_MACHINE_START(psxgpu_start)
	MCONFIG_MACHINE_RESET(psxgpu_reset)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1024, 512)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_PALETTE_INIT(psx_gpu_palette_init)
	MCONFIG_VIDEO_START(psx_gpu_start_type2)
	MCONFIG_VIDEO_UPDATE(psx_gpu_video_update)
MCONFIG_END

const game_driver psxgpu_driver = { "src/drux/drivers/testsys", "0", "psxgpu", "PlayStation GPU test", "1994",
	                                "Test", psxgpu_config, nullptr, nullptr, nullptr, nullptr, GAME_NO_SOUND };

struct gpu_machine
{
	sys_machine m{ &psxgpu_driver, sys_setup{} };
	gpu_machine() { cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_HALT, 1); }

	void gp0(std::initializer_list<uint32_t> words)
	{
		std::vector<uint32_t> w(words);
		psx_gpu_dma_write(m, w.data(), int32_t(w.size()));
	}
	void gp0_port(uint32_t word) { psx_gpu_w(m.program(), 0, word, 0xffffffff); }
	void gp1(uint32_t data) { psx_gpu_w(m.program(), 1, data, 0xffffffff); }
	uint32_t data() { return psx_gpu_r(m.program(), 0, 0xffffffff); }
	uint32_t status() { return psx_gpu_r(m.program(), 1, 0xffffffff); }

	// A w x h rectangle read back through 0xC0, row by row.
	std::vector<uint16_t> read(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
	{
		gp0({ 0xc0000000, y << 16 | x, h << 16 | w });
		std::vector<uint16_t> px;
		while (px.size() < w * h)
		{
			const uint32_t word = data();
			px.push_back(uint16_t(word));
			px.push_back(uint16_t(word >> 16));
		}
		px.resize(w * h);
		return px;
	}
	uint16_t pixel(uint32_t x, uint32_t y) { return read(x, y, 1, 1)[0]; }
	// Pixels written through 0xA0.
	void write(uint32_t x, uint32_t y, uint32_t w, uint32_t h, const std::vector<uint16_t> &px)
	{
		gp0({ 0xa0000000, y << 16 | x, h << 16 | w });
		for (size_t i = 0; i < px.size(); i += 2)
			gp0({ uint32_t(px[i]) | (i + 1 < px.size() ? uint32_t(px[i + 1]) << 16 : 0) });
	}
	void fill(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t rgb)
	{
		gp0({ 0x02000000 | rgb, y << 16 | x, h << 16 | w });
	}
	// Columns drawn (not `background`) in each of the first rows of a
	// rectangle, as one string per row.
	std::vector<std::string> coverage(uint32_t w, uint32_t h, uint16_t background = 0)
	{
		std::vector<uint16_t> px = read(0, 0, w, h);
		std::vector<std::string> rows;
		for (uint32_t y = 0; y < h; y++)
		{
			std::string row;
			for (uint32_t x = 0; x < w; x++)
				row += px[y * w + x] != background ? '#' : '.';
			rows.push_back(row);
		}
		return rows;
	}
};

uint32_t xy(int x, int y) { return uint32_t(uint16_t(int16_t(y))) << 16 | uint16_t(int16_t(x)); }
uint16_t red(uint16_t p) { return p & 31; }

std::vector<std::string> spans(int h, int w, const std::vector<std::pair<int, int>> &from_to)
{
	std::vector<std::string> rows;
	for (int y = 0; y < h; y++)
	{
		std::string row(size_t(w), '.');
		if (y < int(from_to.size()))
			for (int x = from_to[size_t(y)].first; x <= from_to[size_t(y)].second; x++)
				row[size_t(x)] = '#';
		rows.push_back(row);
	}
	return rows;
}

/* ----- core: status, information, control ----- */

TEST(PsxGpu, ResetStatusInformationAndControl)
{
	gpu_machine g;
	EXPECT_EQ(0x14802000u, g.status());

	g.gp1(0x10000007);
	EXPECT_EQ(2u, g.data());
	EXPECT_EQ(2u, g.data()) << "the answer stays until the next request";
	g.m.clear_log();
	g.gp1(0x10000006);
	EXPECT_EQ(0u, g.data());
	EXPECT_NE(std::string::npos, g.m.log().find(": GPU Info - unknown request (10000006)\n")) << g.m.log();

	g.gp0({ 0xe3000000 | 5 << 10 | 7, 0xe4000000 | 300 << 10 | 200, 0xe5000000 | uint32_t(-3 & 0x7ff) << 11 | 9 });
	const struct
	{
		uint32_t request, answer;
	} info[] = { { 3, 5 << 10 | 7 }, { 4, 300 << 10 | 200 }, { 5, 0x7fd << 11 | 9 }, { 8, 0 }, { 0, 0 } };
	for (const auto &c : info)
	{
		g.gp1(0x10000000 | c.request);
		EXPECT_EQ(c.answer, g.data()) << "request " << c.request;
	}

	// Control writes above 0x20 change nothing.
	g.gp1(0x10000007);
	const uint32_t before = g.status();
	g.m.clear_log();
	for (uint32_t data : { 0x21000001u, 0x28000000u, 0x40000003u, 0x88000037u, 0xff000001u, 0x30ffffffu })
		g.gp1(data);
	EXPECT_EQ(before, g.status());
	EXPECT_EQ(2u, g.data());
	EXPECT_NE(std::string::npos, g.m.log().find("gpu_w( ff000001 ) unknown GPU command\n")) << g.m.log();

	// Display control bits.
	g.gp1(0x03000000);
	g.gp1(0x04000002);
	g.gp1(0x08000000 | 0x40 | 0x08);
	EXPECT_EQ(0x14802000u - (1u << 23) + (1u << 25) + (2u << 29) + (1u << 16) + (1u << 20), g.status());
	EXPECT_EQ(368, video_screen_get_width(g.m.get()->primary_screen));
	EXPECT_EQ(256, video_screen_get_height(g.m.get()->primary_screen));
	g.gp1(0x00000000);
	EXPECT_EQ(0x14802000u, g.status());
	EXPECT_EQ(256, video_screen_get_width(g.m.get()->primary_screen));
	EXPECT_EQ(240, video_screen_get_height(g.m.get()->primary_screen));

	// Vblank flips the field flag and raises IRQ 0x0001.
	psx_core(g.m)->m_n_irqdata = 0;
	psx_gpu_vblank(g.m.cpu());
	EXPECT_EQ(0x94802000u, g.status());
	EXPECT_EQ(1u, psx_core(g.m)->m_n_irqdata);
	psx_gpu_vblank(g.m.cpu());
	EXPECT_EQ(0x14802000u, g.status());
}

TEST(PsxGpu, UnknownPacketsAreDroppedAndPacketsSurviveSplitting)
{
	gpu_machine g;
	g.m.clear_log();
	g.gp0_port(0x43000000);
	g.gp0_port(0xe7001234);
	EXPECT_NE(std::string::npos, g.m.log().find("unknown GPU packet 43000000 (43000000)\n")) << g.m.log();
	EXPECT_NE(std::string::npos, g.m.log().find("unknown GPU packet e7001234 (e7001234)\n"));
	// A fill word by word through the port, then a reset command buffer
	// abandoning a second one.
	for (uint32_t w : { 0x020000f8u, xy(4, 2), xy(2, 1) })
		g.gp0_port(w);
	g.gp0_port(0x02007c00);
	g.gp1(0x01000000);
	g.gp0({ 0xe1000000 });
	EXPECT_EQ((std::vector<uint16_t>{ 0, 0x1f, 0x1f, 0 }), g.read(3, 2, 4, 1));
	EXPECT_EQ(0x14802000u, g.status());
}

/* ----- polygons and the pixel pipeline ----- */

TEST(PsxGpu, PolygonCoverage)
{
	const struct
	{
		const char *name;
		uint32_t offset;   // drawing offset command
		std::vector<uint32_t> packet;
		std::vector<std::pair<int, int>> rows;
	} cases[] = {
		{ "triangle", 0xe5000000,
		  { 0x20ffffff, xy(0, 0), xy(10, 0), xy(0, 10) },
		  { { 0, 9 }, { 0, 8 }, { 0, 7 }, { 0, 6 }, { 0, 5 }, { 0, 4 }, { 0, 3 }, { 0, 2 }, { 0, 1 }, { 0, 0 } } },
		{ "square", 0xe5000000,
		  { 0x28ffffff, xy(0, 0), xy(10, 0), xy(0, 10), xy(10, 10) },
		  std::vector<std::pair<int, int>>(10, { 0, 9 }) },
		{ "hourglass", 0xe5000000,
		  { 0x28ffffff, xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10) },
		  { { 0, 9 }, { 1, 8 }, { 2, 7 }, { 3, 6 }, { 4, 5 }, { 1, 0 }, { 4, 5 }, { 3, 6 }, { 2, 7 }, { 1, 8 } } },
		{ "clipped at the top left", 0xe5000000,
		  { 0x20ffffff, xy(-2, -2), xy(8, -2), xy(-2, 8) },
		  { { 0, 5 }, { 0, 4 }, { 0, 3 }, { 0, 2 }, { 0, 1 }, { 0, 0 } } },
		{ "drawing offset (3, 1)", 0xe5000000 | 1 << 11 | 3,
		  { 0x20ffffff, xy(0, 0), xy(4, 0), xy(0, 4) },
		  { { 1, 0 }, { 3, 6 }, { 3, 5 }, { 3, 4 }, { 3, 3 } } },
		{ "vertices on one line", 0xe5000000, { 0x20ffffff, xy(0, 3), xy(5, 3), xy(9, 3) }, {} },
	};
	for (const auto &c : cases)
	{
		gpu_machine g;
		g.gp0({ c.offset });
		std::vector<uint32_t> p = c.packet;
		psx_gpu_dma_write(g.m, p.data(), int32_t(p.size()));
		EXPECT_EQ(spans(12, 12, c.rows), g.coverage(12, 12)) << c.name;
	}
}

TEST(PsxGpu, GouraudSpanAndSemiTransparentFlat)
{
	gpu_machine g;
	// One line of a Gouraud quad: red 0 at the left edge, 255 at the right.
	g.gp0({ 0x38000000, xy(0, 0), 0x000000ff, xy(4, 0), 0x00000000, xy(0, 1), 0x000000ff, xy(4, 1) });
	std::vector<uint16_t> row = g.read(0, 0, 5, 1);
	EXPECT_EQ((std::vector<uint16_t>{ 0, 7, 15, 23, 0 }), (std::vector<uint16_t>{ red(row[0]), red(row[1]),
	                                                                                red(row[2]), red(row[3]), row[4] }));

	// Mode 0 red over white.
	g.fill(0, 8, 16, 8, 0xffffff);
	g.gp0({ 0xe1000000 | 0 << 5, 0x220000ff, xy(0, 8), xy(8, 8), xy(0, 16) });
	EXPECT_EQ(0x3dfe, g.pixel(0, 8));
	EXPECT_EQ(0x7fff, g.pixel(9, 8));
}

// A 4-bit texture page at VRAM (640, 0) with its CLUT at (0, 480).
struct textured : gpu_machine
{
	static constexpr uint32_t page = 10;   // x 640
	static constexpr uint32_t clut = (480 << 6) | 0;
	textured()
	{
		write(0, 480, 4, 1, { 0x0000, 0x8000, 0x001f, 0x83e0 });
		// texels 0 1 2 3 repeated along row 0, 0 1 ... on row 1
		write(640, 0, 4, 1, { 0x3210, 0x3210, 0x3210, 0x3210 });
		write(640, 1, 4, 1, { 0x2222, 0x2222, 0x2222, 0x2222 });
	}
};

TEST(PsxGpu, ClutTransparencyAndBlending)
{
	textured g;
	g.fill(0, 16, 32, 8, 0x00ff00);
	const uint16_t green = 0x03e0;
	// Raw 4-bit sprite over green: 0x0000 leaves it, 0x8000 is drawn black.
	g.gp0({ 0xe1000000 | textured::page, 0x65000000, xy(0, 16), textured::clut << 16, xy(4, 1) });
	EXPECT_EQ((std::vector<uint16_t>{ green, 0x0000, 0x001f, 0x03e0 }), g.read(0, 16, 4, 1));
	// Semi-transparent (mode 1): only texels with bit 15 blend.
	g.gp0({ 0xe1000000 | textured::page | 1 << 5, 0x67000000, xy(0, 17), textured::clut << 16, xy(4, 1) });
	EXPECT_EQ((std::vector<uint16_t>{ green, green, 0x001f, green }), g.read(0, 17, 4, 1));
	// Modulated by colour (255, 128, 64): 31 * 255 >> 7 clamps at 31.
	g.gp0({ 0xe1000000 | textured::page, 0x644080ff, xy(0, 18), (textured::clut << 16) | 2, xy(1, 1) });
	EXPECT_EQ(0x001f, g.pixel(0, 18));
	g.gp0({ 0xe1000000 | textured::page, 0x64404040, xy(0, 18), (textured::clut << 16) | 2, xy(1, 1) });
	EXPECT_EQ(0x000f, g.pixel(0, 18));
}

TEST(PsxGpu, TextureWindowDepthAndPageWord)
{
	gpu_machine g;
	// A 15-bit page at x 128: texel n of row 0 holds n + 1 with bit 15 set.
	std::vector<uint16_t> ramp;
	for (uint16_t n = 0; n < 64; n++)
		ramp.push_back(uint16_t(0x8000 | (n + 1)));
	g.write(128, 0, 64, 1, ramp);
	// Textured triangle setting the page (x 128, 15-bit) from its page word;
	// the window 0x801 folds u = 45 onto column 16 + 37.
	g.gp0({ 0xe2000801 });
	g.gp0({ 0x25000000, xy(0, 0), 45, xy(2, 0), (2 | 2 << 7) << 16 | 45, xy(0, 2), 45 });
	EXPECT_EQ(16 + 37 + 1, g.pixel(0, 0)) << "bit 15 of the texel is never written";
	EXPECT_EQ(2u | 2u << 7, g.status() & 0x7ff);
	// Depth 3 draws nothing and still takes the mode.
	g.gp0({ 0x25000000, xy(0, 4), 45, xy(2, 4), (2 | 3 << 7) << 16 | 45, xy(0, 6), 45 });
	EXPECT_EQ(0, g.pixel(0, 4));
	EXPECT_EQ(2u | 3u << 7, g.status() & 0x7ff);

	// Texels past column 1,023 and row 511 wrap: page x 960, y 256, 15-bit,
	// window offset y 248, u 100 and v 10 read column 36 of row 2.
	g.gp0({ 0xe2000000 | 31 << 15 });
	g.write(36, 2, 1, 1, { 0x1234 });
	g.gp0({ 0xe1000000 | 15 | 1 << 4 | 2 << 7, 0x65000000, xy(0, 8), 10 << 8 | 100, xy(1, 1) });
	EXPECT_EQ(0x1234, g.pixel(0, 8));
	// An 8-bit CLUT at column 1,008: entry 18 wraps to column 2 of its row.
	g.gp0({ 0xe2000000 });
	g.write(64, 20, 1, 1, { 0x0012 });
	g.write(0, 300, 4, 1, { 0, 0, 0x0003, 0 });
	g.write(0, 301, 4, 1, { 0, 0, 0x0bad, 0 });
	g.gp0({ 0xe1000000 | 1 | 1 << 7, 0x65000000, xy(0, 9), (300u << 6 | 63) << 16 | 20 << 8, xy(1, 1) });
	EXPECT_EQ(0x0003, g.pixel(0, 9));
}

TEST(PsxGpu, DrawingAreaBoundsEveryPrimitive)
{
	gpu_machine g;
	g.fill(0, 0, 32, 32, 0x0000f8);   // red 31 with bit 15 clear
	g.gp0({ 0xe3000000 | 10 << 10 | 10, 0xe4000000 | 20 << 10 | 20, 0xe1000000 | 1 << 5 });
	const std::vector<std::vector<uint32_t>> prims = {
		{ 0x22ffffff, xy(-100, -100), xy(200, -100), xy(-100, 200) },
		{ 0x3affffff, xy(0, 0), 0xffffff, xy(31, 0), 0xffffff, xy(0, 31), 0xffffff, xy(31, 31) },
		{ 0x62ffffff, xy(0, 0), xy(32, 32) },
		{ 0x78ffffff, xy(8, 8) },
		{ 0x40ffffff, xy(0, 15), xy(31, 15) },
		{ 0x68ffffff, xy(9, 9) },
		{ 0x68ffffff, xy(21, 15) },
	};
	for (const auto &p : prims)
	{
		std::vector<uint32_t> w = p;
		psx_gpu_dma_write(g.m, w.data(), int32_t(w.size()));
	}
	std::vector<uint16_t> px = g.read(0, 0, 32, 32);
	for (int y = 0; y < 32; y++)
		for (int x = 0; x < 32; x++)
		{
			const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
			EXPECT_EQ(inside ? 0x7fff : 0x001f, px[size_t(y * 32 + x)]) << x << "," << y;
		}
}

/* ----- sprites, rectangles, lines and dots ----- */

TEST(PsxGpu, Lines)
{
	gpu_machine g;
	g.gp0({ 0x40ffffff, xy(0, 0), xy(3, 1) });
	EXPECT_EQ(spans(3, 5, { { 0, 2 } }), g.coverage(5, 3));

	// Polyline: a segment per vertex until the terminator word; the packet
	// port reads the following words as vertices meanwhile.
	g.fill(0, 0, 32, 32, 0);
	g.gp0({ 0x48ffffff, xy(0, 0), xy(4, 0), xy(4, 3), 0x55555555 });
	EXPECT_EQ((std::vector<std::string>{ "#####.", "....#.", "....#.", "......" }), g.coverage(6, 4));
	// A terminator as the third word is a vertex; the fourth ends the line.
	g.gp0({ 0x48ffffff, xy(0, 5), 0x55555555, 0x55555555, 0x60ff0000, xy(5, 3), xy(1, 1) });
	EXPECT_EQ(0x7fff, g.pixel(0, 5));
	EXPECT_EQ(0x7fff, g.pixel(2, 6));
	EXPECT_EQ(0x7c00, g.pixel(5, 3)) << "the polyline ended";

	// Gouraud polyline, red 0 -> 248 over 8 pixels, then back.
	g.fill(0, 0, 32, 32, 0);
	g.gp0({ 0x58000000, xy(0, 0), 0x0000f8, xy(8, 0), 0x000000, xy(8, 8), 0x50005000 });
	std::vector<uint16_t> row = g.read(0, 0, 9, 1);
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(uint16_t(31 * x / 8), row[size_t(x)]) << x;
	EXPECT_EQ(31, g.pixel(8, 0));
	EXPECT_EQ(27, g.pixel(8, 1));
	EXPECT_EQ(0, g.pixel(8, 8));
}

TEST(PsxGpu, SpritesClipAndFlip)
{
	gpu_machine g;
	// A 15-bit page at x 0, row v holds texels 0x100 * (v & 0x1f) + u + 1
	// (rows 0 and 241..255 only).
	auto texrow = [&](uint32_t v) {
		std::vector<uint16_t> r;
		for (uint32_t u = 0; u < 32; u++)
			r.push_back(uint16_t(((v & 0x1f) << 8 | u) + 1));
		g.write(0, v, 32, 1, r);
	};
	texrow(0);
	for (uint32_t v = 241; v < 256; v++)
		texrow(v);
	g.gp0({ 0xe1000000 | 2 << 7 });
	g.gp0({ 0x65000000, xy(-4, 300), 8, xy(16, 1) });
	std::vector<uint16_t> row = g.read(0, 300, 13, 1);
	for (int x = 0; x < 12; x++)
		EXPECT_EQ(uint16_t(12 + x + 1), row[size_t(x)]) << x;
	EXPECT_EQ(0, row[12]);

	// Flipped u: from u - 4, backwards.
	g.gp0({ 0xe1000000 | 2 << 7 | 1 << 12 });
	g.gp0({ 0x65000000, xy(-4, 301), 20, xy(16, 1) });
	row = g.read(0, 301, 12, 1);
	for (int x = 0; x < 12; x++)
		EXPECT_EQ(uint16_t(16 - x + 1), row[size_t(x)]) << x;

	// Flipped v: rows 0, 255, 254, ... 241.
	g.gp0({ 0xe1000000 | 2 << 7 | 1 << 13 });
	g.gp0({ 0x7d000000, xy(100, 100), 0 });
	std::vector<uint16_t> col = g.read(100, 100, 1, 16);
	EXPECT_EQ(1, col[0]);
	for (uint32_t i = 1; i < 16; i++)
		EXPECT_EQ(uint16_t((((256 - i) & 0x1f) << 8) + 1), col[i]) << i;
}

TEST(PsxGpu, RectanglesAndDots)
{
	gpu_machine g;
	g.gp0({ 0x780000f8, xy(1020, 0) });
	for (uint32_t y = 0; y < 16; y++)
	{
		EXPECT_EQ((std::vector<uint16_t>{ 0, 0x1f, 0x1f, 0x1f, 0x1f }), g.read(1019, y, 5, 1)) << y;
		EXPECT_EQ(0, g.pixel(0, y));
	}
	EXPECT_EQ(0, g.pixel(1020, 16));

	const struct
	{
		uint32_t abr, colour;
		uint16_t result;
	} modes[] = { { 1, 0x808080, 0x7fff }, { 2, 0xffffff, 0x0000 }, { 3, 0xffffff, 0x7fff }, { 0, 0x000000, 0x3def } };
	for (const auto &m : modes)
	{
		g.fill(0, 40, 4, 4, 0xffffff);
		g.gp0({ 0xe1000000 | m.abr << 5, 0x62000000 | m.colour, xy(0, 40), xy(2, 2) });
		EXPECT_EQ(m.result, g.pixel(1, 41)) << "mode " << m.abr;
		EXPECT_EQ(0x7fff, g.pixel(2, 41));
	}
	g.gp0({ 0x70ff0000, xy(50, 50), 0x6a00ff00, xy(60, 60) });
	EXPECT_EQ(0x7c00, g.pixel(57, 57));
	EXPECT_EQ(0, g.pixel(58, 57));
	EXPECT_EQ(0x03e0, g.pixel(60, 60));
	g.gp0({ 0xe3000000 | 100 << 10 | 100, 0x6800ff00, xy(61, 61) });
	EXPECT_EQ(0, g.pixel(61, 61));
}

/* ----- fills, copies and transfers ----- */

TEST(PsxGpu, FillsCopiesAndTransfersWrap)
{
	gpu_machine g;
	g.fill(1020, 5, 8, 1, 0x0000ff);
	EXPECT_EQ((std::vector<uint16_t>{ 0x1f, 0x1f, 0x1f, 0x1f }), g.read(1020, 5, 4, 1));
	EXPECT_EQ((std::vector<uint16_t>{ 0x1f, 0x1f, 0x1f, 0x1f, 0 }), g.read(0, 5, 5, 1));
	EXPECT_EQ(0, g.pixel(0, 6));

	// A copy one pixel right repeats the first source pixel.
	g.write(0, 10, 5, 1, { 1, 2, 3, 4, 5 });
	g.gp0({ 0x80000000, xy(0, 10), xy(1, 10), xy(4, 1) });
	EXPECT_EQ((std::vector<uint16_t>{ 1, 1, 1, 1, 1 }), g.read(0, 10, 5, 1));
	// Bit 15 copies unchanged; rows wrap at 512 (row 522 is row 10).
	g.write(0, 522, 2, 1, { 0x8001, 0x8002 });
	EXPECT_EQ((std::vector<uint16_t>{ 0x8001, 0x8002, 1 }), g.read(0, 10, 3, 1));

	// 0xC0 of 3 x 1: pixels 0-1, pixel 2 with a high half of 0, then info.
	g.gp1(0x10000007);
	g.write(0, 20, 3, 1, { 0x1111, 0x2222, 0x3333 });
	g.gp0({ 0xc0000000, xy(0, 20), xy(3, 1) });
	EXPECT_TRUE(g.status() & 1u << 27);
	EXPECT_EQ(0x22221111u, g.data());
	EXPECT_EQ(0x00003333u, g.data());
	EXPECT_FALSE(g.status() & 1u << 27);
	EXPECT_EQ(2u, g.data());
	// The same through DMA, running past the transfer's end.
	g.gp0({ 0xc0000000, xy(0, 20), xy(3, 1) });
	uint32_t block[3] = {};
	psx_gpu_dma_read(g.m, block, 3);
	EXPECT_EQ(0x22221111u, block[0]);
	EXPECT_EQ(0x00003333u, block[1]);
	EXPECT_EQ(2u, block[2]);

	// 0xA0 of width 0 acts as width 1: every pixel ends a row.
	g.gp0({ 0xa0000000, xy(7, 30), xy(0, 3), 0x00020001, 0x00000003 });
	EXPECT_EQ((std::vector<uint16_t>{ 1, 2, 3 }), g.read(7, 30, 1, 3));
	EXPECT_EQ(0, g.pixel(8, 30));
	// The high half of a last word with one pixel is dropped; the port is
	// free again.
	g.gp0({ 0xa0000000, xy(0, 40), xy(3, 1), 0x00020001, 0x00040003, 0xe1000005 });
	EXPECT_EQ((std::vector<uint16_t>{ 1, 2, 3, 0 }), g.read(0, 40, 4, 1));
	EXPECT_EQ(5u, g.status() & 0x7ff);

	// Reads past column 1,023 wrap to column 0 of the same row; rows from
	// 1,024 wrap as well.
	g.write(1022, 50, 4, 1, { 7, 8, 9, 10 });
	EXPECT_EQ((std::vector<uint16_t>{ 9, 10 }), g.read(0, 50, 2, 1));
	EXPECT_EQ((std::vector<uint16_t>{ 7, 8, 9, 10 }), g.read(1022, 50, 4, 1));
	EXPECT_EQ((std::vector<uint16_t>{ 7, 8, 9, 10 }), g.read(1022, 1024 + 512 + 50, 4, 1));
}

/* ----- display ----- */

struct frame
{
	std::unique_ptr<bitmap_t> bitmap;
	explicit frame(gpu_machine &g)
	{
		running_device *screen = g.m.get()->primary_screen;
		const int w = video_screen_get_width(screen), h = video_screen_get_height(screen);
		bitmap = std::make_unique<bitmap_t>(w, h, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(bitmap.get(), nullptr, 0xffff);
		rectangle clip = { 0, w - 1, 0, h - 1 };
		psx_gpu_video_update(screen, bitmap.get(), &clip);
	}
	uint16_t at(int x, int y) const { return *bitmap_addr16(bitmap.get(), y, x); }
};

// VRAM of a pattern whose pixel (x, y) is unique over 1,024 x 512.
uint16_t pattern(uint32_t x, uint32_t y) { return uint16_t((x * 7 + y * 131) & 0x7fff); }

void fill_pattern(gpu_machine &g)
{
	std::vector<uint16_t> px;
	for (uint32_t y = 0; y < 512; y++)
		for (uint32_t x = 0; x < 1024; x++)
			px.push_back(pattern(x, y));
	g.write(0, 0, 1024, 512, px);
}

TEST(PsxGpu, DisplayFrames)
{
	gpu_machine g;
	fill_pattern(g);
	EXPECT_EQ(0, frame(g).at(0, 0)) << "the display is off after a reset";
	g.gp1(0x03000000);
	g.gp1(0x05000000 | 8 << 10 | 16);
	g.gp1(0x08000001);   // 320 x 240, 15-bit
	{
		frame f(g);
		ASSERT_EQ(320, f.bitmap->width);
		ASSERT_EQ(240, f.bitmap->height);
		for (int y = 0; y < 240; y++)
			for (int x = 0; x < 320; x++)
				ASSERT_EQ(pattern(16 + x, 8 + y), f.at(x, y)) << x << "," << y;
	}

	// 24-bit: 480 halfwords a row, three halfwords per two pixels.
	g.gp1(0x08000001 | 0x10);
	{
		frame f(g);
		for (int y = 0; y < 240; y++)
			for (int x = 0; x < 320; x++)
			{
				const uint32_t h = 16 + uint32_t(x) / 2 * 3;
				const uint8_t bytes[6] = { uint8_t(pattern(h, 8 + y)),         uint8_t(pattern(h, 8 + y) >> 8),
					                       uint8_t(pattern(h + 1, 8 + y)),     uint8_t(pattern(h + 1, 8 + y) >> 8),
					                       uint8_t(pattern(h + 2, 8 + y)),     uint8_t(pattern(h + 2, 8 + y) >> 8) };
				const uint8_t *b = bytes + (x & 1) * 3;
				ASSERT_EQ(uint16_t(b[0] >> 3 | (b[1] >> 3) << 5 | (b[2] >> 3) << 10), f.at(x, y)) << x << "," << y;
			}
	}

	// 50 Hz, range 16-256: 19 rows skipped, 221 drawn.
	g.gp1(0x08000001 | 0x08);
	g.gp1(0x05000000 | 8 << 10);
	{
		frame f(g);
		ASSERT_EQ(256, f.bitmap->height);
		for (int y = 0; y < 221; y++)
			ASSERT_EQ(pattern(3, 8 + 19 + y), f.at(0, y)) << y;   // left -3.75: 3 columns skipped
		EXPECT_EQ(0xffff, f.at(0, 221));
	}

	// Display start near the right and bottom edges wraps.
	g.gp1(0x08000001);
	g.gp1(0x05000000 | 500 << 10 | 1000);
	{
		frame f(g);
		EXPECT_EQ(pattern(1000, 500), f.at(0, 0));
		EXPECT_EQ(pattern(0, 500), f.at(24, 0));
		EXPECT_EQ(pattern(1023, 0), f.at(23, 12));
	}

	// Blanked.
	g.gp1(0x03000001);
	EXPECT_EQ(0, frame(g).at(100, 100));
}

/* ----- save state ----- */

TEST(PsxGpu, StateKeepsVramRegistersAndScreen)
{
	gpu_machine g;
	g.fill(100, 200, 4, 4, 0x0000f8);
	g.gp0({ 0xe1000000 | 0x1a5, 0xe3000000 | 3 << 10 | 2, 0xe5000000 | 5 << 11 | 7 });
	g.gp1(0x08000000 | 0x24 | 0x03);   // 640 x 480 interlaced
	ASSERT_TRUE(save_state(g.m, "gpu.sta"));

	g.fill(100, 200, 4, 4, 0);
	g.gp0({ 0xe1000000, 0xe3000000, 0xe5000000 });
	g.gp1(0x00000000);
	ASSERT_TRUE(load_state(g.m, "gpu.sta"));
	EXPECT_EQ(0x001f, g.pixel(103, 203));
	EXPECT_EQ(0x1a5u, g.status() & 0x7ff);
	g.gp1(0x10000003);
	EXPECT_EQ(3u << 10 | 2, g.data());
	g.gp1(0x10000005);
	EXPECT_EQ(5u << 11 | 7, g.data());
	EXPECT_EQ(640, video_screen_get_width(g.m.get()->primary_screen));
	EXPECT_EQ(480, video_screen_get_height(g.m.get()->primary_screen));
}

} // namespace
