// CDP1869: the output instructions through the CPU's R(X), page and
// character memory addressing, the text geometry, colours, PRD timing with
// its reload, the palette and the tone.
#include "emu/sound/cdp1869.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/video.h"
#include "lib/util/palette.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr uint32_t DOT_CLOCK = 5626000;

int pal = 1;
uint8_t pattern[2048][16];
uint8_t colour_bit[2048];
std::vector<std::pair<int, int>> prd_edges;
std::vector<uint32_t> page_reads, page_writes;
std::vector<std::pair<int, int>> char_reads;

int pal_r(running_device *) { return pal; }
uint8_t page_r(running_device *, uint32_t offset) { page_reads.push_back(offset); return uint8_t(offset); }
void page_w(running_device *, uint32_t offset, uint8_t) { page_writes.push_back(offset); }
uint8_t pcb_r(running_device *, uint16_t pma, uint8_t) { return colour_bit[pma & 0x7ff]; }
uint8_t char_r(running_device *, uint16_t pma, uint8_t cma)
{
	char_reads.emplace_back(pma, cma);
	return pattern[pma & 0x7ff][cma & 15];
}
void prd_w(running_device *device, int level)
{
	prd_edges.emplace_back(video_screen_get_vpos(machine_find_device(device->machine, "screen")), level);
}

const cdp1869_interface vis_interface = {
	"maincpu", "screen", 0, DEVCB_LINE(pal_r), DEVCB_HANDLER(page_r), DEVCB_HANDLER(page_w),
	pcb_r, char_r, nullptr, DEVCB_LINE(prd_w)
};

ADDRESS_MAP_START(cdp1869_cpu_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(cdp1869_test_config)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 1750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cdp1869_cpu_map)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(360, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 359, 0, 311)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_PALETTE_LENGTH(72)
	MCONFIG_PALETTE_INIT(cdp1869_palette_init)
	MCONFIG_SOUND_ADD("vis", SOUND_CDP1869, DOT_CLOCK)
	MCONFIG_SOUND_CONFIG(vis_interface)
MCONFIG_END

struct cdp1869_fixture : chip_test
{
	running_device *vis = nullptr, *cpu = nullptr;
	void SetUp() override
	{
		pal = 1;
		std::memset(pattern, 0, sizeof(pattern));
		std::memset(colour_bit, 0, sizeof(colour_bit));
		prd_edges.clear();
		page_reads.clear();
		page_writes.clear();
		char_reads.clear();
		start(cdp1869_test_config, nullptr, true);
		vis = device("vis");
		cpu = device("maincpu");
	}
	// An output instruction that takes R(X): X = 3, R3 = value.
	void out(void (*handler)(running_device *, uint32_t, uint8_t), uint16_t value)
	{
		cpu_write_register(cpu, CPUINFO_REGISTER + CDP1802_X, 3);
		cpu_write_register(cpu, CPUINFO_REGISTER + CDP1802_R3, value);
		handler(vis, 0, 0);
	}
	bitmap_t *draw()
	{
		screen = std::make_unique<bitmap_t>(360, 312, BITMAP_FORMAT_INDEXED16);
		const rectangle all = { 0, 359, 0, 311 };
		cdp1869_update(vis, screen.get(), &all);
		return screen.get();
	}
	uint16_t pixel(int y, int x) const { return *bitmap_addr16(screen.get(), y, x); }
	std::unique_ptr<bitmap_t> screen;
};

TEST_F(cdp1869_fixture, MemoryAddressing)
{
	// cmem clear: the CPU's address
	cdp1869_pageram_r(vis, 0x123);
	cdp1869_pageram_w(vis, 0x456, 0);
	cdp1869_charram_r(vis, 0x21b);
	EXPECT_EQ(page_reads, std::vector<uint32_t>{ 0x123 });
	EXPECT_EQ(page_writes, std::vector<uint32_t>{ 0x456 });
	EXPECT_EQ(char_reads, (std::vector<std::pair<int, int>>{ { 0x21b, 0x0b } }));
	// cmem set: pma, 10 bits on a single page, 11 on a double page (its line 0-7)
	out(cdp1869_out5_w, 0x0001);
	EXPECT_EQ(saved_value<uint16_t>(run->tm, "RCA CDP1869/vis/0/cdp1869->pma"), 0x0001);
	out(cdp1869_out6_w, 0x0755);
	cdp1869_pageram_r(vis, 0x123);
	cdp1869_charram_r(vis, 0x21b);
	out(cdp1869_out5_w, 0x0041);
	out(cdp1869_out6_w, 0x0755);
	cdp1869_pageram_r(vis, 0x123);
	cdp1869_charram_r(vis, 0x21b);
	EXPECT_EQ(page_reads, (std::vector<uint32_t>{ 0x123, 0x355, 0x755 }));
	EXPECT_EQ(char_reads, (std::vector<std::pair<int, int>>{ { 0x21b, 0x0b }, { 0x355, 0x0b }, { 0x755, 0x03 } }));
	// output 5 with cmem clear sets pma to 0
	out(cdp1869_out5_w, 0x0000);
	EXPECT_EQ(saved_value<uint16_t>(run->tm, "RCA CDP1869/vis/0/cdp1869->pma"), 0);
	// output 7 keeps bits 2-10 of the home address
	out(cdp1869_out7_w, 0xffff);
	EXPECT_EQ(saved_value<uint16_t>(run->tm, "RCA CDP1869/vis/0/cdp1869->hma"), 0x7fc);
}

TEST_F(cdp1869_fixture, PalNineLineCharactersGiveTwentyFourRows)
{
	for (auto &lines : pattern)
		lines[0] = 0x20;   // the leftmost pixel of each cell's first line
	out(cdp1869_out5_w, 0x0080);   // 9-line characters, full vertical resolution
	cdp1869_out3_w(cdp1869_fixture::vis, 0, 0x80 | 0x01);   // 40 columns, background 1
	draw();
	int rows = 0;
	for (int y = 44; y < 304; y++)
		rows += pixel(y, 54) != 1;
	EXPECT_EQ(rows, 24);
	EXPECT_EQ(pixel(44, 54), 0);   // colour 0 from a clear pattern colour
	EXPECT_EQ(pixel(44 + 9, 54 + 6), 0);
	EXPECT_EQ(pixel(10, 30), 1);   // the background rectangle
	EXPECT_EQ(pixel(9, 30), 0);    // outside it, untouched
	// NTSC: 192 lines of text from line 36
	pal = 0;
	draw();
	rows = 0;
	for (int y = 36; y < 252; y++)
		rows += pixel(y, 60) != 1;
	EXPECT_EQ(rows, 192 / 9);
}

TEST_F(cdp1869_fixture, ToneOnToneColour)
{
	pattern[0][0] = 0x40 | 0x20;   // c0 set, c1 clear, the leftmost pixel
	colour_bit[0] = 1;
	cdp1869_out3_w(vis, 0, 0x80 | 0x08 | 0x02);   // cfc, background 2, col 0
	out(cdp1869_out5_w, 0x0080);
	draw();
	EXPECT_EQ(pixel(44, 54), 29);   // colour 5 + 8 x 2 + 8
	EXPECT_EQ(pixel(44, 55), 2);
	// with col 2 the same bits give colour c1 + 2 c0 + 4 b = 6
	cdp1869_out3_w(vis, 0, 0x80 | 0x40 | 0x02);
	draw();
	EXPECT_EQ(pixel(44, 54), 6);
	// display off: background only
	cdp1869_out3_w(vis, 0, 0x10 | 0x03);
	draw();
	EXPECT_EQ(pixel(44, 54), 3);
}

TEST_F(cdp1869_fixture, PredisplayTiming)
{
	run->tm.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 25));
	const std::vector<std::pair<int, int>> frame = { { 43, 0 }, { 260, 1 } };
	ASSERT_GE(prd_edges.size(), 2u);
	for (size_t i = 0; i < prd_edges.size(); i++)
		EXPECT_EQ(prd_edges[i], frame[i % 2]) << i;
	// the display off holds it at 1, from the next edge on, whenever it
	// goes off (here between line 260 and line 43)
	run->tm.run_until(attotime_add(run->tm.now(), video_screen_get_time_until_pos(device("screen"), 280, 0)));
	prd_edges.clear();
	cdp1869_out3_w(vis, 0, 0x10);
	run->tm.run_until(attotime_add(run->tm.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 25)));
	for (const auto &e : prd_edges)
		EXPECT_EQ(e.second, 1);
	EXPECT_EQ(cdp1869_prd_r(vis), 1);
}

TEST_F(cdp1869_fixture, ReloadKeepsThePredisplayTiming)
{
	temp_dir scratch;
	opts.set("state_directory", scratch.path());
	run->tm.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));   // mid-frame
	out(cdp1869_out4_w, 0x0005);
	file_error err;
	ASSERT_EQ(state_save_file(run->tm, "state_directory", "vis.sta", &err), STATERR_NONE);
	out(cdp1869_out4_w, 0x0009);
	cdp1869_out3_w(vis, 0, 0x10);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "vis.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(run->tm, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(saved_value<uint8_t>(run->tm, "RCA CDP1869/vis/0/cdp1869->toneamp"), 5);
	prd_edges.clear();
	run->tm.run_until(attotime_add(run->tm.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 25)));
	ASSERT_GE(prd_edges.size(), 2u);
	for (const auto &e : prd_edges)
		EXPECT_TRUE(e == std::make_pair(43, 0) || e == std::make_pair(260, 1)) << e.first << " " << e.second;
}

TEST_F(cdp1869_fixture, PaletteAndTone)
{
	cdp1869_palette_init(run->tm, nullptr);
	const palette_obj *palette = run->tm->palette;
	EXPECT_EQ(palette_get_entry_color(palette, 5), 0xffffff00u);              // yellow
	EXPECT_EQ(palette_get_entry_color(palette, 8 + 8 * 7 + 1), 0xff969696u);  // white at 150
	EXPECT_EQ(palette_get_entry_color(palette, 8 + 8 * 4 + 6), 0xff680000u);  // red at 104
	EXPECT_EQ(palette_get_entry_color(palette, 8 + 8 * 2 + 0), 0xff000000u);
	run->take(vis);
	auto flips = [this](int count, int *peak) {
		const std::vector<int> s = run->run_samples(vis, count)[0];
		int n = 0;
		*peak = 0;
		for (size_t i = 0; i < s.size(); i++)
		{
			*peak = std::max(*peak, s[i]);
			n += i > 0 && (s[i] > 0) != (s[i - 1] > 0);
		}
		return n;
	};
	int peak = 0;
	EXPECT_EQ(flips(4800, &peak), 0);   // tone off at start
	out(cdp1869_out4_w, 0x000f);   // amplitude 15, range 0, divisor 0, on
	run->take(vis);
	EXPECT_EQ(flips(48000, &peak), 2 * int(DOT_CLOCK / 1024));
	EXPECT_EQ(peak, 15 * 0x888);
	out(cdp1869_out4_w, 0x0300 | 0x0020 | 0x0008);   // divisor 3, range 2, amplitude 8
	run->take(vis);
	EXPECT_EQ(flips(48000, &peak), 2 * int(DOT_CLOCK / 2 / 128 / 4));
	EXPECT_EQ(peak, 8 * 0x888);
	out(cdp1869_out4_w, 0x0080 | 0x000f);   // off
	run->take(vis);
	EXPECT_EQ(flips(4800, &peak), 0);
}

} // anonymous namespace
