// The small display drivers: HD66421 (one per system), HD44102 and DL1416.
#include "drux/video/dl1416.h"
#include "drux/video/hd44102.h"
#include "drux/video/hd66421.h"

#include "emu/emupal.h"
#include "emu/mconfig.h"
#include "lib/util/palette.h"
#include "displaytest.h"
#include "goldenpens.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<std::pair<int, int>> dl_updates;
void dl_update(running_device *, int digit, int data) { dl_updates.emplace_back(digit, data); }

MCONFIG_START(small_config)
	DISPLAY_SCREEN(160, 100)
	MCONFIG_PALETTE_INIT(palette_init_hd66421)
	MCONFIG_VIDEO_START(video_start_hd66421)
	MCONFIG_HD44102_ADD("hd0", "screen", 0, 0)
	MCONFIG_HD44102_ADD("hd1", "screen", 50, 0)
	MCONFIG_DL1416_ADD("dlb", DL1416B, dl_update)
	MCONFIG_DL1416_ADD("dlt", DL1416T, dl_update)
MCONFIG_END

struct small_test : ::testing::Test
{
	void SetUp() override
	{
		dl_updates.clear();
		m = std::make_unique<display_machine>(small_config);
		// the video start step is not part of the chip fixture
		palette_init_hd66421(m->tm, nullptr);
		video_start_hd66421(m->tm);
	}
	std::unique_ptr<display_machine> m;
	std::unique_ptr<bitmap_t> bitmap;
};

TEST_F(small_test, Hd66421RowsFromTheBottomUp)
{
	address_space *space = nullptr;   // the handlers do not use it
	hd66421_index_w(space, 0, 3);
	hd66421_data_w(space, 0, 2);
	hd66421_index_w(space, 0, 4);
	for (uint8_t b : { 0x1b, 0xe4, 0xff, 0x00 })
		hd66421_data_w(space, 0, b);
	hd66421_index_w(space, 0, 0);
	hd66421_data_w(space, 0, 0x40);
	bitmap = m->blank(160, 100, 9);
	const rectangle all = { 0, 159, 0, 99 };
	video_update_hd66421(m->screen(), bitmap.get(), &all);
	std::vector<int> line;
	for (int x = 0; x < 16; x++)
		line.push_back(*bitmap_addr16(bitmap.get(), 97, x));
	EXPECT_EQ(line, (std::vector<int>{ 0, 1, 2, 3, 3, 2, 1, 0, 3, 3, 3, 3, 0, 0, 0, 0 }));
	EXPECT_EQ(hd66421_index_r(space, 0), 0);
	EXPECT_EQ(hd66421_data_r(space, 0), 0x40);
	// contrast from registers 16 and 12-15
	hd66421_index_w(space, 0, 16);
	hd66421_data_w(space, 0, 3);
	video_update_hd66421(m->screen(), bitmap.get(), &all);
	EXPECT_FLOAT_EQ(palette_get_entry_contrast(m->tm->palette, 0), 31.0f / 31.0f);
	// row select past the memory and indexes past the registers store nothing
	hd66421_index_w(space, 0, 3);
	hd66421_data_w(space, 0, 255);
	hd66421_index_w(space, 0, 4);
	hd66421_data_w(space, 0, 0xaa);
	hd66421_index_w(space, 0, 200);
	hd66421_data_w(space, 0, 0xaa);
	EXPECT_EQ(hd66421_data_r(space, 0), 0);
	// display off: white
	hd66421_index_w(space, 0, 0);
	hd66421_data_w(space, 0, 0);
	video_update_hd66421(m->screen(), bitmap.get(), &all);
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 50, 50), palette_get_white_pen(m->tm));
}

TEST_F(small_test, Hd66421GoldenFrame)
{
	address_space *space = nullptr;
	hd66421_index_w(space, 0, 3);
	hd66421_data_w(space, 0, 0);
	hd66421_index_w(space, 0, 4);
	for (int i = 0; i < 4000; i++)
		hd66421_data_w(space, 0, uint8_t(i * 37 + i / 40));
	hd66421_index_w(space, 0, 0);
	hd66421_data_w(space, 0, 0x40);
	bitmap = m->blank(160, 100);
	const rectangle all = { 0, 159, 0, 99 };
	video_update_hd66421(m->screen(), bitmap.get(), &all);
	expect_golden_pens(bitmap.get(), "hd66421");
}

TEST_F(small_test, Hd44102AddressingAndPages)
{
	running_device *hd = m->device("hd0");
	hd44102_w(hd, 0, 0x39);   // chip select low: ignored
	EXPECT_EQ(hd44102_r(hd, 0), 0);
	hd44102_cs2_w(hd, 1);
	EXPECT_EQ(hd44102_r(hd, 0), 0x60);   // after reset: count up, display off
	hd44102_w(hd, 0, 0x39);
	hd44102_w(hd, 0, 0x40 | 48);   // page 1, column 48
	hd44102_w(hd, 1, 0x11);
	hd44102_w(hd, 1, 0x22);
	hd44102_w(hd, 1, 0x33);   // wrapped to column 0
	// two reads after an address: the stale latch, then the data
	hd44102_w(hd, 0, 0x40 | 48);
	hd44102_r(hd, 1);
	EXPECT_EQ(hd44102_r(hd, 1), 0x11);
	EXPECT_EQ(hd44102_r(hd, 1), 0x22);
	EXPECT_EQ(hd44102_r(hd, 1), 0x33);
	// column 63 is an invalid address
	m->tm.clear_log();
	hd44102_w(hd, 0, 0x7f);
	EXPECT_EQ(m->tm.log_text(), "HD44102 'hd0' Invalid Address X 1 Y 63 (7f)!\n");
	// start page 3: display line 0 shows memory line 24
	hd44102_w(hd, 0, 0xc0 | 5);
	hd44102_w(hd, 1, 0x01);   // page 3, column 5, bit 0: memory line 24
	hd44102_w(hd, 0, 0xfe);
	bitmap = m->blank(160, 100);
	const rectangle all = { 0, 159, 0, 99 };
	hd44102_update(hd, bitmap.get(), &all);
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 0, 5), 1);
	EXPECT_EQ(*bitmap_addr16(bitmap.get(), 24, 5), 0);
}

TEST_F(small_test, Hd44102GoldenFrame)
{
	bitmap = m->blank(160, 100);
	const rectangle all = { 0, 159, 0, 99 };
	for (const char *tag : { "hd0", "hd1" })
	{
		running_device *hd = m->device(tag);
		hd44102_cs2_w(hd, 1);
		hd44102_w(hd, 0, 0x39);
		for (int page = 0; page < 4; page++)
		{
			hd44102_w(hd, 0, uint8_t(page << 6));
			for (int c = 0; c < 50; c++)
				hd44102_w(hd, 1, uint8_t((c * 11 + page * 5) ^ (tag[2] == '1' ? 0xff : 0)));
		}
		hd44102_update(hd, bitmap.get(), &all);
	}
	expect_golden_pens(bitmap.get(), "hd44102");
}

void dl_enable(running_device *dl, int cursor)
{
	dl1416_chip_enable_w(dl, 0);
	dl1416_write_enable_w(dl, 0);
	dl1416_cursor_enable_w(dl, cursor ? 0 : 1);
}

TEST_F(small_test, Dl1416CharactersAndCursors)
{
	running_device *b = m->device("dlb"), *t = m->device("dlt");
	// disabled: nothing
	dl1416_data_w(b, 0, 'A');
	EXPECT_TRUE(dl_updates.empty());
	dl_enable(b, 0);
	dl1416_data_w(b, 2, 'A');
	dl1416_data_w(b, 1, 0x61);   // no pattern: 0
	EXPECT_EQ(dl_updates, (std::vector<std::pair<int, int>>{ { 2, 0x03cf }, { 1, 0 } }));
	// type 0: the cursor line shows all segments on digit 2, 0x00 restores it
	dl_updates.clear();
	dl1416_cursor_enable_w(b, 0);
	dl1416_data_w(b, 2, 0x01);
	dl1416_data_w(b, 2, 0x00);
	EXPECT_EQ(dl_updates, (std::vector<std::pair<int, int>>{ { 2, 0xffff }, { 2, 0x03cf } }));
	// type 1: a cursor stored in the digit memory keeps its place
	dl_updates.clear();
	dl_enable(t, 0);
	dl1416_data_w(t, 0, 'B');
	dl1416_cursor_enable_w(t, 0);
	dl1416_data_w(t, 0, 0x01);   // digit 0 shows the cursor
	EXPECT_EQ(dl_updates, (std::vector<std::pair<int, int>>{ { 0, 0x0e3f }, { 0, 0xffff } }));
}

} // anonymous namespace
