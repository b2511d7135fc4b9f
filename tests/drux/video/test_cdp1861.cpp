// CDP1861: the display-on and display-off inputs, the frame's INT, EFx and
// DMA-out timing, DMA bytes at the beam, and a golden frame.
#include "drux/video/cdp1861.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/mconfig.h"
#include "displaytest.h"
#include "goldenpens.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int, int>> edges;
edges int_edges, dma_edges, efx_edges;

void record(edges &to, running_device *device, int level)
{
	to.emplace_back(video_screen_get_vpos(machine_find_device(device->machine, "screen")), level);
}
void int_w(running_device *d, int level) { record(int_edges, d, level); }
void dma_w(running_device *d, int level) { record(dma_edges, d, level); }
void efx_w(running_device *d, int level) { record(efx_edges, d, level); }

const cdp1861_interface vdc_intf = { "maincpu", "screen", DEVCB_LINE(int_w), DEVCB_LINE(dma_w), DEVCB_LINE(efx_w) };

ADDRESS_MAP_START(cdp1861_cpu_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(cdp1861_config)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1760000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cdp1861_cpu_map)
	DISPLAY_SCREEN(256, 262)
	MCONFIG_DEVICE_ADD("vdc", CDP1861, 0)
	MCONFIG_DEVICE_CONFIG(vdc_intf)
MCONFIG_END

const attoseconds_t FRAME = ATTOSECONDS_PER_SECOND / 50;

struct cdp1861_test : ::testing::Test
{
	void SetUp() override
	{
		m = std::make_unique<display_machine>(cdp1861_config);
		vdc = m->device("vdc");
		int_edges.clear();
		dma_edges.clear();
		efx_edges.clear();
	}
	bool shown()
	{
		auto bitmap = m->blank(256, 262, 7);
		const rectangle all = { 0, 255, 0, 261 };
		cdp1861_update(vdc, bitmap.get(), &all);
		return *bitmap_addr16(bitmap.get(), 0, 0) != palette_get_black_pen(m->tm);
	}
	std::unique_ptr<display_machine> m;
	running_device *vdc = nullptr;
};

TEST_F(cdp1861_test, DisplayInputs)
{
	EXPECT_FALSE(shown());
	cdp1861_dispon_w(vdc, 1);
	EXPECT_TRUE(shown());
	// a display-off edge while display-on is high leaves it on, but drops INT and DMA-out
	cdp1861_display_off_w(vdc, 1);
	EXPECT_TRUE(shown());
	ASSERT_EQ(int_edges.size(), 1u);
	EXPECT_EQ(int_edges[0].second, 0);
	ASSERT_EQ(dma_edges.size(), 1u);
	EXPECT_EQ(dma_edges[0].second, 0);
	cdp1861_display_off_w(vdc, 0);
	cdp1861_dispon_w(vdc, 0);
	cdp1861_display_off_w(vdc, 1);
	EXPECT_FALSE(shown());
	// the display-on input held high does not turn it on again; a new edge does
	cdp1861_display_off_w(vdc, 0);
	cdp1861_dispon_w(vdc, 0);
	cdp1861_dispon_w(vdc, 1);
	EXPECT_TRUE(shown());
	cdp1861_display_off_w(vdc, 1);   // display-on still high: stays on
	cdp1861_dispon_w(vdc, 0);
	cdp1861_display_off_w(vdc, 0);
	cdp1861_display_off_w(vdc, 1);
	EXPECT_FALSE(shown());
	cdp1861_dispon_w(vdc, 0);
	EXPECT_FALSE(shown());
}

TEST_F(cdp1861_test, FrameTiming)
{
	// display off: EFx toggles, INT and DMA-out stay low
	m->run_for(2 * FRAME);
	EXPECT_TRUE(int_edges.empty());
	EXPECT_TRUE(dma_edges.empty());
	ASSERT_GE(efx_edges.size(), 8u);
	const edges efx = { { 76, 1 }, { 80, 0 }, { 204, 1 }, { 208, 0 } };
	for (size_t i = 0; i < efx_edges.size(); i++)
		EXPECT_EQ(efx_edges[i], efx[i % 4]) << i;
	// display on: INT on lines 78-79, DMA-out only on lines 80-207
	cdp1861_dispon_w(vdc, 1);
	m->run_for(2 * FRAME);
	ASSERT_GE(int_edges.size(), 4u);
	for (size_t i = 0; i < int_edges.size(); i++)
	{
		const std::pair<int, int> want = (i % 2 == 0) ? std::make_pair(78, 1) : std::make_pair(80, 0);
		EXPECT_EQ(int_edges[i], want) << i;
	}
	ASSERT_GT(dma_edges.size(), 200u);
	for (const auto &e : dma_edges)
		EXPECT_TRUE(e.first >= 80 && e.first <= 207) << e.first;
}

TEST_F(cdp1861_test, DmaBytesAndGoldenFrame)
{
	cdp1861_dispon_w(vdc, 1);
	m->run_to_beam(100, 40);
	cdp1861_dma_w(vdc, 0, 0x81);
	auto bitmap = m->blank(256, 262);
	const rectangle all = { 0, 255, 0, 261 };
	cdp1861_update(vdc, bitmap.get(), &all);
	std::vector<int> row;
	for (int x = 44; x < 52; x++)
		row.push_back(*bitmap_addr16(bitmap.get(), 100, x));
	EXPECT_EQ(row, (std::vector<int>{ 1, 0, 0, 0, 0, 0, 0, 1 }));
	// a picture: a checker of bytes over 32 lines
	for (int line = 110; line < 142; line++)
		for (int col = 0; col < 8; col++)
		{
			m->run_to_beam(line, 16 + col * 8);
			cdp1861_dma_w(vdc, 0, uint8_t(((line + col) & 1) ? 0xf0 : 0x3c));
		}
	cdp1861_update(vdc, bitmap.get(), &all);
	expect_golden_pens(bitmap.get(), "cdp1861");
}

} // anonymous namespace
