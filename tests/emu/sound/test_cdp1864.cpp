// CDP1864: the frame's INT, EFx and DMA-out timing, DMA bytes drawn at the
// beam, the background steps, colour-on, the palette and the tone.
#include "emu/sound/cdp1864.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "lib/util/palette.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t CPU_CLOCK = 1750000;

struct edge
{
	int line, level;
	attotime when;
};
std::vector<edge> int_edges, dma_edges, efx_edges;
int colour_bits = 0;
running_device *screen_device = nullptr;

void record(std::vector<edge> &to, running_device *device, int level)
{
	running_device *screen = machine_find_device(device->machine, "screen");
	to.push_back({ video_screen_get_vpos(screen), level, timer_current_time(device->machine) });
}
void int_w(running_device *d, int level) { record(int_edges, d, level); }
void dma_w(running_device *d, int level) { record(dma_edges, d, level); }
void efx_w(running_device *d, int level) { record(efx_edges, d, level); }
int colour0(running_device *) { return colour_bits & 1; }
int colour1(running_device *) { return (colour_bits >> 1) & 1; }
int colour2(running_device *) { return (colour_bits >> 2) & 1; }

const cdp1864_interface vdc_interface = {
	"maincpu", "screen", 0,
	{ DEVCB_LINE(colour0), DEVCB_LINE(colour1), DEVCB_LINE(colour2) },
	DEVCB_LINE(int_w), DEVCB_LINE(dma_w), DEVCB_LINE(efx_w),
	510.0, 360.0, 180.0, 1000.0   // red, green, blue, background (ohms)
};

ADDRESS_MAP_START(cdp1864_cpu_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(cdp1864_test_config)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cdp1864_cpu_map)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 311)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_DEVICE_ADD("vdc", CDP1864, 0)
	MCONFIG_DEVICE_CONFIG(vdc_interface)
MCONFIG_END

const attoseconds_t FRAME = ATTOSECONDS_PER_SECOND / 50;

struct cdp1864_fixture : chip_test
{
	running_device *vdc = nullptr, *cpu = nullptr;
	void SetUp() override
	{
		int_edges.clear();
		dma_edges.clear();
		efx_edges.clear();
		colour_bits = 0;
		start(cdp1864_test_config, nullptr, true);
		vdc = device("vdc");
		cpu = device("maincpu");
		screen_device = device("screen");
		int_edges.clear();
		dma_edges.clear();
		efx_edges.clear();
	}
	void run_frames(int frames)
	{
		run->tm.run_until(attotime_add(run->tm.now(), attotime_make(0, FRAME * frames)));
	}
	// Runs to the given line and pixel of the next frame.
	void run_to_beam(int line, int pixel)
	{
		run->tm.run_until(attotime_add(run->tm.now(), video_screen_get_time_until_pos(screen_device, line, pixel)));
	}
	// One screen update: row y of what it shows.
	std::vector<uint16_t> shown(int y)
	{
		bitmap_t screen(256, 312, BITMAP_FORMAT_INDEXED16);
		const rectangle all = { 0, 255, 0, 311 };
		cdp1864_update(vdc, &screen, &all);
		const uint16_t *row = bitmap_addr16(&screen, y, 0);
		return std::vector<uint16_t>(row, row + 256);
	}
};

TEST_F(cdp1864_fixture, InterruptAndFrameFlagTiming)
{
	// display off: EFx runs, INT stays low
	run_frames(2);
	EXPECT_TRUE(int_edges.empty());
	std::vector<std::pair<int, int>> efx;
	for (const edge &e : efx_edges)
		efx.emplace_back(e.line, e.level);
	ASSERT_GE(efx.size(), 4u);
	typedef std::vector<std::pair<int, int>> line_levels;
	const line_levels want = { { 56, 1 }, { 60, 0 }, { 248, 1 }, { 252, 0 } };
	EXPECT_EQ(line_levels(efx.begin(), efx.begin() + 4), want);
	// display on: INT is high on lines 58 and 59 only
	cdp1864_dispon_r(vdc, 0);
	run_frames(2);
	ASSERT_GE(int_edges.size(), 4u);
	for (size_t i = 0; i < int_edges.size(); i++)
	{
		const std::pair<int, int> want = (i % 2 == 0) ? std::make_pair(58, 1) : std::make_pair(60, 0);
		EXPECT_EQ(std::make_pair(int_edges[i].line, int_edges[i].level), want) << i;
	}
	// display off drops INT and DMA out at once
	int_edges.clear();
	dma_edges.clear();
	cdp1864_dispoff_r(vdc, 0);
	ASSERT_EQ(int_edges.size(), 1u);
	EXPECT_EQ(int_edges[0].level, 0);
	ASSERT_EQ(dma_edges.size(), 1u);
	EXPECT_EQ(dma_edges[0].level, 0);
}

TEST_F(cdp1864_fixture, DmaOutAlternatesOnDisplayLines)
{
	cdp1864_dispon_r(vdc, 0);
	run_frames(2);
	dma_edges.clear();
	run_frames(1);
	ASSERT_GT(dma_edges.size(), 100u);
	const attotime cycle = cpu_cycles_to_attotime(cpu, 1);
	for (size_t i = 0; i < dma_edges.size(); i++)
	{
		const edge &e = dma_edges[i];
		EXPECT_TRUE(e.line >= 60 && e.line <= 251) << e.line;
		if (i == 0 || dma_edges[i - 1].level == e.level)
			continue;
		const attotime gap = attotime_subtract(e.when, dma_edges[i - 1].when);
		const int64_t cycles = int64_t(attotime_to_double(gap) / attotime_to_double(cycle) + 0.5);
		EXPECT_EQ(cycles, e.level ? 48 : 64) << i;
	}
}

TEST_F(cdp1864_fixture, DmaBytesDrawAtTheBeam)
{
	cdp1864_dispon_r(vdc, 0);
	run_to_beam(100, 40);
	cdp1864_dma_byte_w(vdc, 0, 0x81);
	const int x = 44;   // the beam + 4
	std::vector<uint16_t> row = shown(100);
	EXPECT_EQ(row[x], 7);   // colour-on: white
	for (int i = 1; i < 7; i++)
		EXPECT_EQ(row[x + i], 10) << i;   // background: blue, without its weight
	EXPECT_EQ(row[x + 7], 7);
	EXPECT_EQ(row[x + 8], 10);
	// the update cleared the frame
	EXPECT_EQ(shown(100)[x], 10);
	// colour off: the pixels take the three inputs
	cdp1864_con_w(vdc, 1);
	cdp1864_con_w(vdc, 0);
	colour_bits = 5;
	run_to_beam(120, 16);
	cdp1864_dma_byte_w(vdc, 0, 0x80);
	EXPECT_EQ(shown(120)[20], 5);
	// display off: the screen is black
	cdp1864_dispoff_r(vdc, 0);
	EXPECT_EQ(shown(120)[20], palette_get_black_pen(run->tm));
}

TEST_F(cdp1864_fixture, BackgroundStepsAndPalette)
{
	const int pens[] = { 8, 9, 12, 10 };   // black, green, red, back to blue
	for (int pen : pens)
	{
		// stepping turns the display on; the frame after the next update
		// is cleared to the new background
		cdp1864_step_bgcolor_w(vdc, 0, 0);
		shown(0);
		EXPECT_EQ(shown(0)[0], pen);
	}
	// weights: 2050 ohms in all: red 24, green 17, blue 8, background 48
	const palette_obj *palette = run->tm->palette;
	EXPECT_EQ(palette_get_entry_color(palette, 0), 0xff000000u);
	EXPECT_EQ(palette_get_entry_color(palette, 8), 0xff000000u);
	EXPECT_EQ(palette_get_entry_color(palette, 7), 0xff000000u | 247u * 0x010101u);   // 97 %
	EXPECT_EQ(palette_get_entry_color(palette, 4), 0xff000000u | (183u << 16));       // 72 %
	EXPECT_EQ(palette_get_entry_color(palette, 12), 0xff000000u | (61u << 16));       // 24 %
	EXPECT_EQ(palette_get_entry_color(palette, 9), 0xff000000u | (43u << 8));         // 17 %
}

TEST_F(cdp1864_fixture, ToneFromTheCpuClockAndTheLatch)
{
	auto flips = [this](int count) {
		const std::vector<int> s = run->run_samples(vdc, count)[0];
		int n = 0;
		for (size_t i = 1; i < s.size(); i++)
			n += (s[i] > 0) != (s[i - 1] > 0);
		return n;
	};
	run->take(vdc);
	EXPECT_EQ(flips(4800), 0);   // off after reset
	cdp1864_aoe_w(vdc, 1);
	run->take(vdc);
	EXPECT_EQ(flips(48000), 2 * int(CPU_CLOCK / 64 / 54));
	cdp1864_tone_latch_w(vdc, 0, 99);
	run->take(vdc);
	EXPECT_EQ(flips(48000), 2 * int(CPU_CLOCK / 64 / 100));
	// disabling restores the default latch
	cdp1864_aoe_w(vdc, 0);
	cdp1864_aoe_w(vdc, 1);
	run->take(vdc);
	EXPECT_EQ(flips(48000), 2 * int(CPU_CLOCK / 64 / 54));
}

} // anonymous namespace
