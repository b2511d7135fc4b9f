// Palette objects: adjusted colours, groups, gamma, normalising and clients.
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// 4 colours in 2 groups: adjusted indexes 0-7, black 8, white 9.
class PaletteTest : public ::testing::Test
{
protected:
	void SetUp() override { palette = palette_create(4, 2); ASSERT_NE(palette, nullptr); }
	void TearDown() override { palette_release(palette); }

	// indexes whose bit is set in a dirty list
	static std::vector<uint32_t> dirty_bits(const uint32_t *dirty, uint32_t count)
	{
		std::vector<uint32_t> bits;
		for (uint32_t i = 0; i < count; i++)
			if (dirty[i / 32] & (1u << (i % 32)))
				bits.push_back(i);
		return bits;
	}

	palette_obj *palette = nullptr;
};

TEST_F(PaletteTest, FreshPaletteLayout)
{
	EXPECT_EQ(palette_get_num_colors(palette), 4u);
	EXPECT_EQ(palette_get_num_groups(palette), 2u);
	EXPECT_EQ(palette_get_max_index(palette), 10u);
	EXPECT_EQ(palette_get_black_entry(palette), 8u);
	EXPECT_EQ(palette_get_white_entry(palette), 9u);

	const rgb_t *adjusted = palette_adjusted_colors(palette);
	const rgb15_t *rgb15 = palette_adjusted_colors_rgb15(palette);
	for (uint32_t i = 0; i < 8; i++)
	{
		EXPECT_EQ(adjusted[i], 0xff000000u);
		EXPECT_EQ(rgb15[i], 0);
	}
	EXPECT_EQ(adjusted[8], 0xff000000u);
	EXPECT_EQ(rgb15[8], 0x0000);
	EXPECT_EQ(adjusted[9], 0xffffffffu);
	EXPECT_EQ(rgb15[9], 0x7fff);

	// out-of-range reads give the defaults, out-of-range writes are ignored
	palette_set_entry_color(palette, 4, 0xff123456);
	palette_set_entry_contrast(palette, 4, 0.5f);
	palette_set_group_brightness(palette, 2, 2.0f);
	palette_update_adjusted_color(palette, 2, 0);
	EXPECT_EQ(palette_get_entry_color(palette, 4), 0xff000000u);
	EXPECT_EQ(palette_get_entry_contrast(palette, 4), 1.0f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 8), 0xff000000u);
	EXPECT_EQ(palette_get_adjusted_color(palette, 9), 0xff000000u);
	EXPECT_EQ(adjusted[9], 0xffffffffu);
}

TEST_F(PaletteTest, IdentityAdjustmentAndRgb15)
{
	palette_set_entry_color(palette, 1, 0xffff8000);
	palette_set_entry_color(palette, 2, 0x80123456);
	EXPECT_EQ(palette_get_entry_color(palette, 1), 0xffff8000u);
	EXPECT_EQ(palette_entry_list_raw(palette)[2], 0x80123456u);
	for (uint32_t group = 0; group < 2; group++)
	{
		EXPECT_EQ(palette_get_adjusted_color(palette, group * 4 + 1), 0xffff8000u);
		EXPECT_EQ(palette_adjusted_colors_rgb15(palette)[group * 4 + 1], 0x7e00);
		EXPECT_EQ(palette_get_adjusted_color(palette, group * 4 + 2), 0x80123456u);
		EXPECT_EQ(palette_adjusted_colors_rgb15(palette)[group * 4 + 2], (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | (0x56 >> 3));
	}
}

TEST_F(PaletteTest, BrightnessAndContrast)
{
	palette_set_entry_color(palette, 0, 0x40808080);
	palette_set_entry_color(palette, 1, 0xff102030);

	// group brightness 2.0 adds 256: that group turns white, alpha kept
	palette_set_group_brightness(palette, 1, 2.0f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 4), 0x40ffffffu);
	EXPECT_EQ(palette_get_adjusted_color(palette, 5), 0xffffffffu);
	EXPECT_EQ(palette_get_adjusted_color(palette, 0), 0x40808080u);
	palette_set_group_brightness(palette, 1, 0.0f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 4), 0x40000000u);
	EXPECT_EQ(palette_get_adjusted_color(palette, 5), 0xff000000u);
	palette_set_group_brightness(palette, 1, 1.0f);

	// contrast factors multiply; the result truncates toward zero
	palette_set_entry_contrast(palette, 0, 0.5f);
	EXPECT_EQ(palette_get_entry_contrast(palette, 0), 0.5f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 0), 0x40404040u);
	palette_set_group_contrast(palette, 0, 1.5f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 0), 0x40606060u);
	EXPECT_EQ(palette_get_adjusted_color(palette, 1), 0xff183048u);
	EXPECT_EQ(palette_get_adjusted_color(palette, 4), 0x40404040u);
	palette_set_contrast(palette, 3.0f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 1), 0xff4890d8u);

	// a global brightness below one pulls every component down, clamped at 0
	palette_set_contrast(palette, 1.0f);
	palette_set_brightness(palette, 0.75f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 5), 0xff000000u);
	EXPECT_EQ(palette_get_adjusted_color(palette, 0), 0x40202020u);
}

// A factor that is not a number (a contrast or brightness from a damaged
// state) gives black, keeping alpha, never a converted NaN.
TEST_F(PaletteTest, NanFactorsGiveBlack)
{
	palette_set_entry_color(palette, 1, 0x40102030);
	palette_set_entry_contrast(palette, 1, std::nanf(""));
	EXPECT_EQ(palette_get_adjusted_color(palette, 1), 0x40000000u);
	palette_set_entry_contrast(palette, 1, 1.0f);
	palette_set_group_brightness(palette, 0, std::nanf(""));
	EXPECT_EQ(palette_get_adjusted_color(palette, 1), 0x40000000u);
	palette_set_group_brightness(palette, 0, 1.0f);
	palette_set_gamma(palette, std::nanf(""));
	EXPECT_EQ(palette_get_adjusted_color(palette, 1), 0x40000000u);
}

TEST_F(PaletteTest, GammaMap)
{
	palette_set_entry_color(palette, 0, 0xff0080ff);
	palette_set_gamma(palette, 2.0f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 0), 0xff00b4ffu);
	palette_set_gamma(palette, 1.0f);
	EXPECT_EQ(palette_get_adjusted_color(palette, 0), 0xff0080ffu);
}

TEST_F(PaletteTest, ClientDirtyLists)
{
	palette_client *client = palette_client_create(palette);
	ASSERT_NE(client, nullptr);
	EXPECT_EQ(palette_client_get_palette(client), palette);

	uint32_t mindirty, maxdirty;
	const uint32_t *dirty = palette_client_get_dirty_list(client, &mindirty, &maxdirty);
	ASSERT_NE(dirty, nullptr);
	EXPECT_EQ(mindirty, 0u);
	EXPECT_EQ(maxdirty, 7u);
	EXPECT_EQ(dirty[0], 0xffu);                          // no bits past the last colour
	EXPECT_EQ(palette_client_get_dirty_list(client, nullptr, nullptr), nullptr);

	// one raw colour is one entry in each group
	palette_set_entry_color(palette, 2, 0xff112233);
	dirty = palette_client_get_dirty_list(client, &mindirty, &maxdirty);
	ASSERT_NE(dirty, nullptr);
	EXPECT_EQ(mindirty, 2u);
	EXPECT_EQ(maxdirty, 6u);
	EXPECT_EQ(dirty_bits(dirty, 8), (std::vector<uint32_t>{ 2, 6 }));

	// the same colour again, or a change that leaves the adjusted colour alone, marks nothing
	palette_set_entry_color(palette, 2, 0xff112233);
	palette_set_entry_color(palette, 3, 0xff000000);
	palette_update_adjusted_color(palette, 0, 2);
	EXPECT_EQ(palette_client_get_dirty_list(client, nullptr, nullptr), nullptr);

	// the recycled bitmap carries nothing over from its earlier rounds
	palette_set_group_contrast(palette, 0, 0.5f);
	dirty = palette_client_get_dirty_list(client, &mindirty, &maxdirty);
	ASSERT_NE(dirty, nullptr);
	EXPECT_EQ(dirty_bits(dirty, 8), (std::vector<uint32_t>{ 2 }));
	palette_set_entry_color(palette, 1, 0xffffffff);
	dirty = palette_client_get_dirty_list(client, &mindirty, &maxdirty);
	ASSERT_NE(dirty, nullptr);
	EXPECT_EQ(dirty_bits(dirty, 8), (std::vector<uint32_t>{ 1, 5 }));
	EXPECT_EQ(mindirty, 1u);
	EXPECT_EQ(maxdirty, 5u);

	palette_client_destroy(client);
}

TEST(Palette, ClientsKeepThePaletteAlive)
{
	palette_obj *palette = palette_create(40, 1);
	ASSERT_NE(palette, nullptr);
	palette_client *first = palette_client_create(palette);
	palette_client *second = palette_client_create(palette);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	palette_release(palette);

	// both clients still see changes; a bitmap over 40 colours uses two words
	uint32_t mindirty, maxdirty;
	const uint32_t *dirty = palette_client_get_dirty_list(first, &mindirty, &maxdirty);
	EXPECT_EQ(dirty[1], 0xffu);
	palette_set_entry_color(palette, 35, 0xff0000ff);
	dirty = palette_client_get_dirty_list(first, &mindirty, &maxdirty);
	ASSERT_NE(dirty, nullptr);
	EXPECT_EQ(dirty[0], 0u);
	EXPECT_EQ(dirty[1], 1u << 3);
	palette_client_destroy(first);
	dirty = palette_client_get_dirty_list(second, &mindirty, &maxdirty);
	EXPECT_EQ(mindirty, 0u);
	EXPECT_EQ(maxdirty, 39u);
	palette_client_destroy(second);                      // the last reference
}

TEST(Palette, NormalizeRange)
{
	palette_obj *palette = palette_create(6, 1);
	ASSERT_NE(palette, nullptr);
	const rgb_t start[6] = { 0x00000000, 0x80101010, 0xff808080, 0xff400000, 0xff202020, 0xff102030 };
	for (uint32_t i = 0; i < 6; i++)
		palette_set_entry_color(palette, i, start[i]);

	// luminances 0, 16000, 128000 and 19136 over entries 0-3, stretched to 0-255
	palette_normalize_range(palette, 0, 3, 0, 255);
	EXPECT_EQ(palette_get_entry_color(palette, 0), 0xff000000u);
	EXPECT_EQ(palette_get_entry_color(palette, 1), 0xff202020u);
	EXPECT_EQ(palette_get_entry_color(palette, 2), 0xffffffffu);
	EXPECT_EQ(palette_get_entry_color(palette, 3), 0xff7f0000u);
	EXPECT_EQ(palette_get_entry_color(palette, 4), 0xff202020u);  // outside the range

	// negative targets take the range's own bounds (29 and 64 here, the
	// brightest landing one above); the end is limited to the last colour
	palette_set_entry_color(palette, 4, 0xff404040);
	palette_normalize_range(palette, 4, 100, -1, -1);
	EXPECT_EQ(palette_get_entry_color(palette, 4), 0xff414141u);
	EXPECT_EQ(palette_get_entry_color(palette, 5), 0xff0f1f2fu);

	// one luminance throughout: everything goes to the lowest target
	palette_set_entry_color(palette, 4, 0xff404040);
	palette_set_entry_color(palette, 5, 0xff404040);
	palette_normalize_range(palette, 4, 5, 32, 200);
	EXPECT_EQ(palette_get_entry_color(palette, 4), 0xff202020u);
	EXPECT_EQ(palette_get_entry_color(palette, 5), 0xff202020u);
	palette_release(palette);
}

TEST(Palette, OversizedCreateFails)
{
	EXPECT_EQ(palette_create(0x10000, 0x10000), nullptr);
	palette_obj *empty = palette_create(0, 0);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(palette_get_black_entry(empty), 0u);
	EXPECT_EQ(palette_adjusted_colors(empty)[1], 0xffffffffu);
	palette_client *client = palette_client_create(empty);
	ASSERT_NE(client, nullptr);
	EXPECT_EQ(palette_client_get_dirty_list(client, nullptr, nullptr), nullptr);
	palette_client_destroy(client);
	palette_release(empty);
}

} // namespace
