// The machine palette: formats, default colours, pens, shadow and highlight
// tables, the size limit, save states; colour tables.
#include "emu/emupal.h"

#include "gfxmachine.h"

#include "emu/drawgfx.h"
#include "emu/tilemap.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

namespace {

// These bits are combined for the last macro argument. Each one set adds a further group of
// colours after the normal ones, so both together make three groups.
#define SHADOWS    0x10
#define HIGHLIGHTS 0x20

// Each line defines a driver called <name>_driver from format, colour count and attributes. The
// counts probe the limit of 65536 entries: full reaches it exactly with one group, while toomany
// needs 3 * 32768 = 98304.
GFXTEST_PALETTE_DRIVER(indexed, BITMAP_FORMAT_INDEXED16, 256, SHADOWS | HIGHLIGHTS)
GFXTEST_PALETTE_DRIVER(indexed_shadow, BITMAP_FORMAT_INDEXED16, 256, SHADOWS)
GFXTEST_PALETTE_DRIVER(rgb32, BITMAP_FORMAT_RGB32, 16, SHADOWS | HIGHLIGHTS)
GFXTEST_PALETTE_DRIVER(rgb15, BITMAP_FORMAT_RGB15, 16, SHADOWS)
GFXTEST_PALETTE_DRIVER(full, BITMAP_FORMAT_INDEXED16, 65536, 0)
GFXTEST_PALETTE_DRIVER(toomany, BITMAP_FORMAT_INDEXED16, 32768, SHADOWS | HIGHLIGHTS)
GFXTEST_PALETTE_DRIVER(badformat, BITMAP_FORMAT_YUY16, 16, 0)
GFXTEST_PALETTE_DRIVER(noformat, BITMAP_FORMAT_INVALID, 16, 0)
GFXTEST_PALETTE_DRIVER(nocolors, BITMAP_FORMAT_RGB32, 0, 0)
GFXTEST_PALETTE_DRIVER(small, BITMAP_FORMAT_INDEXED16, 10, 0)

const machine_config_token screenless_config[] = { MCONFIG_PALETTE_LENGTH(16) TOKEN_UINT32(MACHINE_TOKEN_END) };
// It has 16 colours but no screen, so the missing screen is what leaves it without a palette, not
// a colour count of zero as in nocolors.
const game_driver screenless_driver = gfxtest_driver("screenless", screenless_config);

TEST(Palette, DefaultColoursAndIndexedPens)
{
	gfxtest_machine machine(&indexed_driver);
	palette_init(machine);
	ASSERT_NE(machine->palette, nullptr);
	EXPECT_EQ(palette_get_num_groups(machine->palette), 3u);
	// Default colours follow the low three bits of the index: bit 0 red, bit 1 green, bit 2 blue.
	// So 6 (110) is green and blue, 9 (1001) is plain red, and 15 is white.
	EXPECT_EQ(palette_get_entry_color(machine->palette, 6), 0xff00ffffu);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 9), 0xffff0000u);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 15), 0xffffffffu);

	// identity pens, black and white after the groups
	EXPECT_EQ(machine->pens[700], 700u);
	// Three groups of 256 take entries 0 to 767, so black and white come next at 768 and 769.
	EXPECT_EQ(palette_get_black_pen(machine), 768u);
	EXPECT_EQ(palette_get_white_pen(machine), 769u);

	// shadows in group 1, highlights in group 2
	EXPECT_EQ(machine->shadow_table[5], 261u);
	EXPECT_EQ(machine->shadow_table[300], 300u);
	palette_select_shadow_table(machine, 1);
	EXPECT_EQ(machine->shadow_table[5], 517u);
	// the shadow group darkens by 0.6 until the factor is changed
	auto red_of_shadowed_white = [&] { return (palette_get_adjusted_color(machine->palette, 256 + 7) >> 16) & 0xff; };
	// Entry 263 is white (7) in the shadow group: 255 * 0.6 = 153, and after the change 255 * 0.5
	// = 127.5.
	EXPECT_NEAR(red_of_shadowed_white(), 153, 1);
	palette_set_shadow_factor(machine, 0.5);
	EXPECT_NEAR(red_of_shadowed_white(), 128, 1);
	// Entry 513 is red in the highlight group. It is already at the channel maximum, and the new
	// shadow factor doesn't reach this group.
	EXPECT_NEAR((palette_get_adjusted_color(machine->palette, 512 + 1) >> 16) & 0xff, 255, 1);

	gfxtest_machine shadowed(&indexed_shadow_driver);
	palette_init(shadowed);
	EXPECT_EQ(shadowed->shadow_table[5], 261u);
	palette_select_shadow_table(shadowed, 1);
	// Without a highlight group the second table doesn't exist, and selecting it sets the pointer
	// to null instead of keeping the previous table.
	EXPECT_EQ(shadowed->shadow_table, nullptr);
}

TEST(Palette, DirectColourPensAndShadows)
{
	gfxtest_machine machine(&rgb32_driver);
	palette_init(machine);
	// In direct colour formats a pen is the pixel value itself, not an index as in the indexed
	// case.
	EXPECT_EQ(machine->pens[6], 0xff00ffffu);
	EXPECT_EQ(palette_get_black_pen(machine), 0xff000000u);
	// Here the table is indexed by a 15-bit colour, five bits a channel, so 0x7fff is white. 0x98
	// is 152, white darkened by about 0.6.
	EXPECT_EQ(machine->shadow_table[0x7fff], 0xff989898u);
	palette_select_shadow_table(machine, 1);
	EXPECT_EQ(machine->shadow_table[0x7fff], 0xffffffffu);

	// the pens are the palette's own: a new colour is what is drawn next
	palette_set_entry_color(machine->palette, 3, 0xff123456);
	EXPECT_EQ(machine->pens[3], 0xff123456u);

	gfxtest_machine rgb15(&rgb15_driver);
	palette_init(rgb15);
	EXPECT_EQ(rgb15->pens[1], 0x7c00u);
	EXPECT_EQ(palette_get_white_pen(rgb15), 0x7fffu);
	// The same shadow in five bits a channel: 152 / 8 = 19 = 0x13.
	EXPECT_EQ(rgb15->shadow_table[0x7fff], (0x13u << 10) | (0x13u << 5) | 0x13u);
}

TEST(Palette, ShadowDeltas)
{
	gfxtest_machine machine(&rgb32_driver);
	palette_init(machine);
	// preset 2 starts empty and fills from the deltas
	palette_set_shadow_deltas(machine, 2, 16, 300, -300, 1);
	palette_select_shadow_table(machine, 2);
	// red 30 expands to 0xf7, + 16 wraps; green and blue are clamped to 255 and -255
	const uint32_t index = (30u << 10) | (31u << 5) | 31u;
	// With the last argument set, sums keep only their low eight bits: red 247 + 16 = 263 gives
	// 0x07, green 255 + 255 = 510 gives 0xfe, blue 255 - 255 gives 0.
	EXPECT_EQ(machine->shadow_table[index], 0xff07fe00u);
	// The deltas are the same and only the last argument differs, yet the table must be rebuilt.
	// Red and green now stop at 255. The preset is still selected, so the change shows without
	// selecting it again.
	palette_set_shadow_deltas(machine, 2, 16, 300, -300, 0);
	EXPECT_EQ(machine->shadow_table[index], 0xffffff00u);
	// a first call with zeros leaves the table as it is
	palette_set_shadow_deltas(machine, 0, 0, 0, 0, 0);
	palette_select_shadow_table(machine, 0);
	EXPECT_EQ(machine->shadow_table[0x7fff], 0xff989898u);
}

TEST(Palette, MachinesWithoutAPalette)
{
	for (const game_driver *driver : { &screenless_driver, &noformat_driver, &nocolors_driver })
	{
		gfxtest_machine machine(driver);
		palette_init(machine);
		// The palette's private data is allocated even when no palette is made; the public
		// pointers stay null, and code using them has to allow for that.
		EXPECT_NE(machine->palette_data, nullptr) << driver->name;
		EXPECT_EQ(machine->palette, nullptr) << driver->name;
		EXPECT_EQ(machine->pens, nullptr) << driver->name;
		EXPECT_EQ(machine->shadow_table, nullptr) << driver->name;
	}
}

TEST(Palette, SizeAndFormatLimits)
{
	gfxtest_machine full(&full_driver);
	palette_init(full);
	// The 65536 colours leave no entries for black and white behind them, so the two fall back to
	// the first and last pens.
	EXPECT_EQ(palette_get_black_pen(full), 0u);
	EXPECT_EQ(palette_get_white_pen(full), 0xffffu);

	gfxtest_machine toomany(&toomany_driver);
	const std::string text = fatal_text([&] { palette_init(toomany); });
	// The message ends in a source line number that moves with edits, so only its beginning is
	// compared.
	EXPECT_EQ(text.rfind("Fatal error: Error: palette has more than 65536 colors. (src/emu/emupal:", 0), 0u) << text;

	gfxtest_machine badformat(&badformat_driver);
	EXPECT_EQ(fatal_text([&] { palette_init(badformat); }), "Unsupported screen bitmap format!");
}

TEST(Palette, SurvivesSaveAndLoad)
{
	gfxtest_machine machine(&rgb32_driver);
	palette_init(machine);
	palette_set_entry_color(machine->palette, 2, 0xff102030);
	palette_set_entry_contrast(machine->palette, 2, 0.5f);
	// The lambda overwrites both values between saving and loading, so the checks below can pass
	// only if the load restored them.
	ASSERT_TRUE(gfxtest_save_change_load(machine, [&] {
		palette_set_entry_color(machine->palette, 2, 0xffffffff);
		palette_set_entry_contrast(machine->palette, 2, 1.0f);
	}));
	EXPECT_EQ(palette_get_entry_color(machine->palette, 2), 0xff102030u);
	EXPECT_FLOAT_EQ(palette_get_entry_contrast(machine->palette, 2), 0.5f);
	// The stored colour stays 0x102030, while the pen carries the contrast: each channel halved
	// gives 0x081018. Loading must therefore recompute the pens, not just restore the entries.
	EXPECT_EQ(machine->pens[2], 0xff081018u);
}

TEST(Colortable, MapsPensToItsColours)
{
	gfxtest_machine machine(&small_driver);
	palette_init(machine);
	colortable_t *ctable = colortable_alloc(machine, 4);
	EXPECT_EQ(colortable_palette_get_size(ctable), 4u);
	// Pens start out mapped to colours in turn, pen modulo 4, so pen 9 maps to 9 % 4 = 1.
	const uint16_t expect[10] = { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 };
	for (uint32_t pen = 0; pen < 10; pen++)
		EXPECT_EQ(colortable_entry_get_value(ctable, pen), expect[pen]);

	colortable_palette_set_color(ctable, 1, 0xff123456);
	// The alpha byte is dropped on the way in, and the palette entries receive the colour without
	// it too.
	EXPECT_EQ(colortable_palette_get_color(ctable, 1), 0x00123456u);
	for (uint32_t pen : { 1u, 5u, 9u })
		EXPECT_EQ(palette_get_entry_color(machine->palette, pen), 0x00123456u);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 2), 0xff00ff00u);    // the default, untouched

	// the same colour again changes nothing, even where a pen was set by hand
	palette_set_entry_color(machine->palette, 5, 0xff000000);
	// Without alpha this equals the colour already stored, so no pen is written and the black set
	// by hand on pen 5 survives.
	colortable_palette_set_color(ctable, 1, 0x00123456);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 5), 0xff000000u);

	// Remapping a pen copies the colour of its new value into the palette at once.
	colortable_entry_set_value(ctable, 2, 1);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 2), 0x00123456u);

	// one colour table per machine: the second registers the same state names
	EXPECT_NE(fatal_text([&] { colortable_alloc(machine, 4); }), "(no error)");
}

TEST(Colortable, TransparentPenMasksAndTilemapGroups)
{
	gfxtest_machine machine(&small_driver);
	palette_init(machine);
	colortable_t *ctable = colortable_alloc(machine, 4);
	gfx_layout gl{};
	gl.width = 8;
	gl.height = 8;
	gl.total = 1;
	gl.planes = 2;
	gl.charincrement = 128;
	const uint8_t data[16] = {};
	// Two planes give four pens per colour code. Three codes from base 2 reach pen 13, past the
	// ten pens of the table, which the last mask check relies on.
	gfx_element *gfx = gfx_element_alloc(machine, &gl, data, 3, 2);    // pens 2-5, 6-9, 10-13
	// colour code 1 covers pens 6-9, which map to 2, 3, 0, 1
	EXPECT_EQ(colortable_get_transpen_mask(ctable, gfx, 1, 0), 0x4u);
	// Bit n stands for the nth pen of the code. Codes wrap at three, so 4 means 1, whose pens map
	// to 2, 3, 0, 1: value 3 sits at position 1, giving 0x2, and value 0 at position 2, giving
	// 0x4.
	EXPECT_EQ(colortable_get_transpen_mask(ctable, gfx, 4, 3), 0x2u);    // colour 4 wraps to 1
	EXPECT_EQ(colortable_get_transpen_mask(ctable, gfx, 2, 0), 0x0u);    // pens past the table

	tilemap_t *tmap = tilemap_create(machine, nullptr, tilemap_scan_rows, 8, 8, 1, 1);
	colortable_configure_tilemap_groups(ctable, tmap, gfx, 0);
	// The flags are indexed by 256 * group + pen. In group 1, pen 2 maps to the transparent value
	// 0 and gets layer 1 alone, while an opaque pen such as 1 gets both layers.
	EXPECT_EQ(tmap->pen_to_flags[256 * 1 + 2], TILEMAP_PIXEL_LAYER1);
	EXPECT_EQ(tmap->pen_to_flags[256 * 1 + 1], TILEMAP_PIXEL_LAYER0 | TILEMAP_PIXEL_LAYER1);
}

} // namespace
