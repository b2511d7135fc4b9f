// CDP1862: background steps, colour-off and the colour inputs, the weighted
// palette, the per-frame clear, and a golden frame.
#include "drux/video/cdp1862.h"

#include "emu/mconfig.h"
#include "lib/util/palette.h"
#include "displaytest.h"
#include "goldenpens.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int colour_bits = 0;
int green_r(running_device *) { return colour_bits & 1; }
int blue_r(running_device *) { return (colour_bits >> 1) & 1; }

// red has no callback: it reads 0
const cdp1862_interface cgc_intf = { "screen", DEVCB_LINE(green_r), DEVCB_LINE(blue_r), DEVCB_NULL,
	                                 0, 0, 0, 0, 1000.0, 1000.0, 1000.0, 1000.0 };

MCONFIG_START(cdp1862_config)
	DISPLAY_SCREEN(256, 262)
	MCONFIG_DEVICE_ADD("cgc", CDP1862, 0)
	MCONFIG_DEVICE_CONFIG(cgc_intf)
MCONFIG_END

struct cdp1862_test : ::testing::Test
{
	void SetUp() override
	{
		colour_bits = 0;
		m = std::make_unique<display_machine>(cdp1862_config);
		cgc = m->device("cgc");
	}
	std::vector<int> update_row(int y)
	{
		bitmap = m->blank(256, 262);
		const rectangle all = { 0, 255, 0, 261 };
		cdp1862_update(cgc, bitmap.get(), &all);
		const uint16_t *row = bitmap_addr16(bitmap.get(), y, 0);
		return std::vector<int>(row, row + 256);
	}
	std::unique_ptr<display_machine> m;
	std::unique_ptr<bitmap_t> bitmap;
	running_device *cgc = nullptr;
};

TEST_F(cdp1862_test, PaletteWithEqualChromaResistances)
{
	const palette_obj *p = m->tm->palette;
	EXPECT_EQ(palette_get_entry_color(p, 7), 0xffffffffu);
	EXPECT_EQ(palette_get_entry_color(p, 15), 0xffbfbfbfu);
	EXPECT_EQ(palette_get_entry_color(p, 4), 0xff7f0000u);
	EXPECT_EQ(palette_get_entry_color(p, 12), 0xff3f0000u);
	EXPECT_EQ(palette_get_entry_color(p, 0), 0xff000000u);
	EXPECT_EQ(palette_get_entry_color(p, 8), 0xff000000u);
}

TEST_F(cdp1862_test, BackgroundStepsAndColours)
{
	update_row(0);
	EXPECT_EQ(update_row(0)[0], 10);   // blue after reset
	for (int pen : { 8, 9, 12, 10 })
	{
		cdp1862_bkg_w(cgc, pen & 1);   // the level does not matter
		update_row(0);
		EXPECT_EQ(update_row(0)[0], pen);
	}
	// colour-off set: lit pixels are 7 whatever the inputs
	colour_bits = 3;
	m->run_to_beam(50, 20);
	cdp1862_dma_w(cgc, 0, 0xc0);
	std::vector<int> row = update_row(50);
	EXPECT_EQ(row[24], 7);
	EXPECT_EQ(row[26], 10);
	// colour-off cleared: green and blue, red without a callback reads 0
	cdp1862_con_w(cgc, 1);
	cdp1862_con_w(cgc, 0);
	m->run_to_beam(60, 20);
	cdp1862_dma_w(cgc, 0, 0x80);
	EXPECT_EQ(update_row(60)[24], 3);
	// the update cleared the frame to the background
	EXPECT_EQ(update_row(60)[24], 10);
}

TEST_F(cdp1862_test, GoldenFrame)
{
	cdp1862_con_w(cgc, 0);
	for (int line = 40; line < 72; line++)
		for (int col = 0; col < 8; col++)
		{
			colour_bits = (line / 4 + col) & 3;
			m->run_to_beam(line, 16 + col * 8);
			cdp1862_dma_w(cgc, 0, uint8_t(0xff >> (line & 7)));
		}
	update_row(0);
	expect_golden_pens(bitmap.get(), "cdp1862");
}

} // anonymous namespace
