// What the graphics and palette viewers find in the records that draw
// through their own routines: the graphics elements with their character
// and colour-code counts, the palette and colour table, the tilemaps; and
// that the machine palette and the character RAM follow what the system
// writes.
#include "sweep.h"

#include "drux/video/saturn_vdp2.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/tilemap.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct element_count
{
	uint32_t chars;        // 0: the region's length over bytes
	uint32_t bytes;        // a character's bytes, where chars is 0
	uint32_t codes, pens;  // colour codes and pens a code
};

std::unique_ptr<sys_machine> boot(const char *name, temp_dir &media)
{
	const game_driver *driver = driver_find_by_name(name);
	if (driver == nullptr)
		return nullptr;
	sweep_running run = sweep_boot_running(driver, sweep_slots(driver), media, 1);
	EXPECT_NE(run.machine, nullptr) << run.ended;
	return std::move(run.machine);
}

TEST(GraphicsViewers, DecodesPalettesAndTilemaps)
{
	const element_count one_bit_256 = { 256, 0, 256, 2 };
	const struct
	{
		const char *record;
		const char *region;   // of the elements counted by length
		std::vector<element_count> elements;
		uint32_t palette, table_colours, tilemaps;
	} cases[] = {
		{ "aprif1", nullptr, { { 256, 0, 1, 2 } }, 16, 0, 0 },
		{ "aprifp", nullptr, { { 256, 0, 1, 2 } }, 16, 0, 0 },
		{ "apexc", nullptr, { { 128, 0, 2, 2 } }, 4, 0, 0 },
		{ "pv1000", nullptr, { { 512, 0, 8, 8 }, { 32, 0, 8, 8 } }, 8, 0, 0 },
		{ "sfzch", "gfx", { { 0, 64, 256, 16 }, { 0, 64, 256, 16 }, { 0, 128, 256, 16 }, { 0, 512, 256, 16 } }, 3072, 0, 3 },
		{ "abc80", nullptr, { { 128, 0, 2, 2 }, { 128, 0, 2, 2 } }, 4, 0, 1 },
		{ "iq151", nullptr, { { 512, 0, 1, 2 } }, 2, 0, 0 },
		{ "unior", nullptr, { { 512, 0, 1, 2 } }, 2, 0, 0 },
		{ "unistar", nullptr, { { 256, 0, 1, 2 } }, 2, 0, 0 },
		{ "laser350", nullptr,
		  { one_bit_256, one_bit_256, one_bit_256, one_bit_256, one_bit_256, { 256, 0, 1, 16 }, { 256, 0, 1, 16 } }, 528, 16, 0 },
		{ "laser700", nullptr,
		  { one_bit_256, one_bit_256, one_bit_256, one_bit_256, one_bit_256, { 256, 0, 1, 16 }, { 256, 0, 1, 16 } }, 528, 16, 0 },
		{ "saturn", nullptr, {}, 6144, 0, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.record);
		temp_dir media("viewers");
		std::unique_ptr<sys_machine> m = boot(c.record, media);
		ASSERT_NE(m, nullptr);
		running_machine *machine = *m;
		size_t n = 0;
		for (; n < c.elements.size(); n++)
		{
			const gfx_element *gfx = machine->gfx[n];
			ASSERT_NE(gfx, nullptr) << "element " << n;
			const element_count &e = c.elements[n];
			const uint32_t chars = e.chars != 0 ? e.chars : memory_region_size(machine, c.region) / e.bytes;
			EXPECT_EQ(gfx->char_count, chars) << "element " << n;
			EXPECT_EQ(gfx->color_count, e.codes) << "element " << n;
			EXPECT_EQ(gfx->color_depth, e.pens) << "element " << n;
		}
		if (std::string(c.record) != "saturn")   // its elements are the VDP2's own
		{
			EXPECT_EQ(machine->gfx[n], nullptr);
		}
		EXPECT_EQ(machine->config->total_colors, c.palette);
		if (c.table_colours != 0)
		{
			ASSERT_NE(machine->colortable, nullptr);
			colortable_t *table = static_cast<colortable_t *>(machine->colortable);
			EXPECT_EQ(colortable_palette_get_size(table), c.table_colours);
			// a one-bit code shows its low nibble on pen 0 and its high one on pen 1
			EXPECT_EQ(colortable_entry_get_value(table, 2 * 0x5a), 0x0a);
			EXPECT_EQ(colortable_entry_get_value(table, 2 * 0x5a + 1), 0x05);
			EXPECT_EQ(colortable_entry_get_value(table, 512 + 9), 9);
		}
		EXPECT_EQ(tilemap_count(machine), int(c.tilemaps));
	}
}

// The VDP2's colours reach the machine palette: the base entries at a
// colour-RAM write, the offset banks at the next frame.
TEST(GraphicsViewers, SaturnColourRamFillsTheMachinePalette)
{
	temp_dir media("viewers");
	std::unique_ptr<sys_machine> m = boot("saturn", media);
	ASSERT_NE(m, nullptr);
	running_machine *machine = *m;
	stv_vdp2_write_cram(&stv_vdp2, 0x10, 0x7fff001f, 0xffffffff);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 0x20), 0xffffffffu);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 0x21), 0xffff0000u);
	m->run_frames(2);
	EXPECT_EQ(palette_get_entry_color(machine->palette, 2048 + 0x21), 0xffff0000u) << "offset A of 0";
	EXPECT_EQ(palette_get_entry_color(machine->palette, 4096 + 0x20), 0xffffffffu) << "offset B of 0";
}

// A write to the PV-1000's character RAM is decoded again.
TEST(GraphicsViewers, Pv1000CharacterRamIsDecodedAgain)
{
	temp_dir media("viewers");
	std::unique_ptr<sys_machine> m = boot("pv1000", media);
	ASSERT_NE(m, nullptr);
	running_machine *machine = *m;
	gfx_element *ram_chars = machine->gfx[1];
	ASSERT_NE(ram_chars, nullptr);
	EXPECT_EQ(gfx_element_get_data(ram_chars, 1)[0], 0);
	memory_write_byte_8le(m->program(), 0xbc00 + 32 + 8, 0x80);   // character 1, plane 0, row 0, pixel 0
	EXPECT_EQ(gfx_element_get_data(ram_chars, 1)[0], 4);
}

} // namespace
