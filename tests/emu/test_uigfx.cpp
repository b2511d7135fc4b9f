// The graphics viewer: which view it shows, how the UI keys move through the
// palette and the tilemaps, and the machine's pause on the way in and out.
// The UI keys are the test's, through the UI's pressed-test hook.
#include "emu/uigfx.h"

#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/rendersw.h"
#include "emu/tilemap.h"
#include "emu/ui.h"
#include "fakekeys.h"
#include "framemachine.h"
#include "lib/util/palette.h"
#include "osd/osdsync.h"
#include "rendtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace {

#define VIEWER_SCREEN(format) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_FORMAT(format) \
	MCONFIG_SCREEN_SIZE(64, 64) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 47) \
	MCONFIG_SCREEN_REFRESH_RATE(50)

MCONFIG_START(palette_config) VIEWER_SCREEN(BITMAP_FORMAT_INDEXED16) MCONFIG_PALETTE_LENGTH(100) MCONFIG_END
MCONFIG_START(empty_config) VIEWER_SCREEN(BITMAP_FORMAT_RGB32) MCONFIG_END

const game_driver palette_driver = make_test_driver("gfxpal", palette_config);
const game_driver empty_driver = make_test_driver("gfxnone", empty_config);

// A 32 x 24 map of 8 x 8 tiles, each of one pen.
const uint8_t tile_pens[64] = {};
void tile_info(running_machine *, tile_data *tileinfo, uint32_t, void *)
{
	tileinfo->pen_data = tile_pens;
	tileinfo->pen_mask = 0xff;
	tileinfo->gfxnum = 0xff;
}

// 256 characters of 8 x 8 one-bit pixels: row r of character c is c
// rotated by r, so that every character and its orientation show.
uint8_t char_rows[256 * 8];
const gfx_layout char_layout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                             { 0, 8, 16, 24, 32, 40, 48, 56 }, 64, nullptr, nullptr };

void add_graphics_sets(running_machine *machine)
{
	for (int c = 0; c < 256; c++)
		for (int r = 0; r < 8; r++)
			char_rows[c * 8 + r] = uint8_t((c << r) | (c >> (8 - r)));
	machine->gfx[0] = gfx_element_alloc(machine, &char_layout, char_rows, 4, 0);
	machine->gfx[1] = gfx_element_alloc(machine, &char_layout, char_rows, 2, 8);
}

struct uigfx_test : ::testing::Test
{
	std::unique_ptr<frame_machine> m;

	void start(const game_driver *driver, bool tilemap, bool graphics = false, seam_use keys = seam_use::called)
	{
		m = std::make_unique<frame_machine>(driver, frame_machine::option_list{},
		                                    [tilemap, graphics](running_machine *machine) {
			                                    if (graphics)
				                                    add_graphics_sets(machine);
			                                    tilemap_init(machine);
			                                    if (tilemap)
				                                    tilemap_create(machine, tile_info, tilemap_scan_rows, 8, 8, 4, 3);
			                                    ui_init(machine);
		                                    });
		ui_keys.emplace(keys);
	}
	void TearDown() override
	{
		ui_keys.reset();
		fakekeys::down.clear();
	}
	std::optional<fakekeys::pressing> ui_keys;

	// One frame of the viewer with these keys down.
	int32_t frame(int32_t state, std::set<int> keys = {})
	{
		fakekeys::down = keys;
		render_container *container = render_container_get_ui();
		render_container_empty(container);
		const int32_t result = ui_gfx_ui_handler(m->get(), container, state);
		fakekeys::down.clear();
		return result;
	}
	const ui_gfx_state &view() const { return *ui_gfx_get_state(); }
};

TEST_F(uigfx_test, PauseOnTheWayInAndOut)
{
	start(&palette_driver, false);
	running_machine *machine = m->get();

	// entered on a running machine: the UI paused it, cancelling runs it again
	machine_set_pause(machine, 1);
	EXPECT_EQ(0, frame(0));
	EXPECT_EQ(-1, frame(0, { IPT_UI_CANCEL }));
	EXPECT_FALSE(machine_is_paused(machine));

	// entered paused: paused on the way out, even after UI_PAUSE inside
	machine_set_pause(machine, 1);
	EXPECT_EQ(1, frame(1, { IPT_UI_PAUSE }));
	EXPECT_FALSE(machine_is_paused(machine));
	EXPECT_EQ(-1, frame(1, { IPT_UI_SHOW_GFX }));
	EXPECT_TRUE(machine_is_paused(machine));
}

TEST_F(uigfx_test, PaletteCountAndOffsetStayInRange)
{
	start(&palette_driver, false);
	EXPECT_EQ(0, view().mode);
	EXPECT_EQ(16, view().palette.count);
	for (int i = 0; i < 5; i++)
		frame(0, { IPT_UI_ZOOM_IN });
	EXPECT_EQ(64, view().palette.count);
	for (int i = 0; i < 7; i++)
		frame(0, { IPT_UI_ZOOM_OUT });
	EXPECT_EQ(4, view().palette.count);
	frame(0, { IPT_UI_ZOOM_IN });
	frame(0, { IPT_UI_ZOOM_IN });
	EXPECT_EQ(16, view().palette.count);

	// 100 entries in rows of 16: the end is 112, a page 256, so the offset stays 0
	frame(0, { IPT_UI_END });
	EXPECT_EQ(0, view().palette.offset);
	frame(0, { IPT_UI_ZOOM_OUT });
	frame(0, { IPT_UI_ZOOM_OUT });
	frame(0, { IPT_UI_END });
	EXPECT_EQ(100 - 16, view().palette.offset);   // rows of 4: the last page
	frame(0, { IPT_UI_UP });
	EXPECT_EQ(100 - 20, view().palette.offset);
	frame(0, { IPT_UI_PAGE_DOWN });
	EXPECT_EQ(100 - 16, view().palette.offset);
	frame(0, { IPT_UI_HOME });
	EXPECT_EQ(0, view().palette.offset);

	// no colour table: the colour-table view is not reachable
	frame(0, { IPT_UI_NEXT_GROUP });
	EXPECT_EQ(0, view().palette.which);
	frame(0, { IPT_UI_PREV_GROUP });
	EXPECT_EQ(0, view().palette.which);
}

TEST_F(uigfx_test, TilemapsWithoutGraphicsSets)
{
	start(&palette_driver, true);
	frame(0, { IPT_UI_SELECT });
	EXPECT_EQ(1, view().mode);
	frame(0);
	EXPECT_EQ(2, view().mode);   // no graphics set: straight on to the tilemap

	frame(0, { IPT_UI_LEFT });
	EXPECT_EQ(32 - 8, view().tilemap.xoffs);   // wraps into the map
	frame(0, { IPT_UI_DOWN });
	EXPECT_EQ(8, view().tilemap.yoffs);
	frame(0, { IPT_UI_DOWN });
	frame(0, { IPT_UI_DOWN });
	EXPECT_EQ(0, view().tilemap.yoffs);   // 24 lines

	frame(0, { IPT_UI_ZOOM_IN });
	EXPECT_EQ(1, view().tilemap.zoom);
	EXPECT_STREQ("Zoom = 1", ui_popup_text());
	frame(0, { IPT_UI_ZOOM_OUT });
	EXPECT_EQ(0, view().tilemap.zoom);
	EXPECT_STREQ("Zoom Auto", ui_popup_text());
	frame(0, { IPT_UI_ZOOM_OUT });
	EXPECT_EQ(0, view().tilemap.zoom);

	frame(0, { IPT_UI_ROTATE });
	EXPECT_EQ(ORIENT_SWAP_XY | ORIENT_FLIP_X, view().tilemap.rotate);
	frame(0, { IPT_UI_ROTATE });
	EXPECT_EQ(ORIENT_FLIP_X | ORIENT_FLIP_Y, view().tilemap.rotate);

	frame(0, { IPT_UI_NEXT_GROUP });
	EXPECT_EQ(0, view().tilemap.which);   // one tilemap
	frame(0, { IPT_UI_SELECT });
	EXPECT_EQ(0, view().mode);            // round to the palette
}

// The UI of a 320 x 240 target after the viewer's frames, rasterised and
// compared with tests/emu/data/<name>.png; the palette is a 100-entry
// gradient with every odd entry light, so that one-bit characters show.
void expect_view_image(running_machine *machine, const std::function<void()> &frames, const char *name)
{
	for (uint32_t i = 0; i < 100; i++)
		palette_set_entry_color(machine->palette, i,
		                        (i & 1) ? 0xffffe0a0 : 0xff000000 | (i * 2u << 16) | ((99 - i) * 2u << 8) | 0x40);
	render_target *target = render_target_alloc(machine, nullptr, 0);
	ASSERT_EQ(target, render_get_ui_target());
	render_target_set_bounds(target, 320, 240, 1.0f);
	render_target_set_layer_config(target, 0);
	frames();

	bitmap_t *image = bitmap_create(320, 240, BITMAP_FORMAT_ARGB32);
	bitmap_fill_rect(image, nullptr, 0);
	primitive_list *list = render_target_get_primitives(target);
	osd_lock_enter(list->lock);
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(list->head, image->base, 320, 240, image->rowpixels);
	osd_lock_leave(list->lock);
	for (int y = 0; y < 240; y++)
		for (int x = 0; x < 320; x++)
			*bitmap_addr32(image, y, x) |= 0xff000000;
	rendtest::expect_golden(image, name);
	bitmap_destroy(image);
	render_target_free(target);
}

TEST_F(uigfx_test, ViewImages)
{
	start(&palette_driver, false, true);
	expect_view_image(m->get(), [this] {
		frame(0, { IPT_UI_ZOOM_OUT });   // 8 x 8 cells
		frame(0);
	}, "uigfx_palette");
	expect_view_image(m->get(), [this] {
		frame(0, { IPT_UI_SELECT });     // the first graphics set
		frame(0, { IPT_UI_RIGHT });      // colour code 1
		frame(0, { IPT_UI_ROTATE });     // a quarter turn
		frame(0);
	}, "uigfx_graphics");
}

// The size in target pixels of the tilemap's quad in a 1280 x 960 UI target
// after one frame of the tilemap view, or 0 x 0 when none is drawn.
std::pair<float, float> tilemap_quad_size(uigfx_test &t)
{
	render_target *target = render_target_alloc(t.m->get(), nullptr, 0);
	render_target_set_bounds(target, 1280, 960, 1.0f);
	render_target_set_layer_config(target, 0);
	t.frame(0);
	std::pair<float, float> size{ 0.0f, 0.0f };
	primitive_list *list = render_target_get_primitives(target);
	osd_lock_enter(list->lock);
	for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
		if (prim->type == PRIM_TYPE_QUAD && prim->texture.base != nullptr)
			size = { prim->bounds.x1 - prim->bounds.x0, prim->bounds.y1 - prim->bounds.y0 };
	osd_lock_leave(list->lock);
	render_target_free(target);
	return size;
}

TEST_F(uigfx_test, AutomaticZoomIsTheLargestThatFits)
{
	start(&palette_driver, true);
	frame(0, { IPT_UI_SELECT });
	frame(0);
	ASSERT_EQ(2, view().mode);

	// the 32 x 24 map under a title in a box that leaves 1244 x 844.5 pixels:
	// 35 times (36 would take 864 lines)
	const std::pair<float, float> automatic = tilemap_quad_size(*this);
	EXPECT_FLOAT_EQ(32.0f * 35, automatic.first);
	EXPECT_FLOAT_EQ(24.0f * 35, automatic.second);

	// the keys reach 8 at the most
	for (int i = 0; i < 10; i++)
		frame(0, { IPT_UI_ZOOM_IN });
	EXPECT_EQ(8, view().tilemap.zoom);
	const std::pair<float, float> manual = tilemap_quad_size(*this);
	EXPECT_FLOAT_EQ(32.0f * 8, manual.first);
	EXPECT_FLOAT_EQ(24.0f * 8, manual.second);
}

TEST_F(uigfx_test, GraphicsSetsUnderTheKeys)
{
	start(&palette_driver, false, true);
	frame(0, { IPT_UI_SELECT });
	frame(0);
	EXPECT_EQ(1, view().mode);

	for (int i = 0; i < 20; i++)
		frame(0, { IPT_UI_ZOOM_IN });
	EXPECT_EQ(2, view().gfxset.count[0]);
	for (int i = 0; i < 40; i++)
		frame(0, { IPT_UI_ZOOM_OUT });
	EXPECT_EQ(32, view().gfxset.count[0]);
	for (int i = 0; i < 5; i++)
		frame(0, { IPT_UI_RIGHT });
	EXPECT_EQ(3, view().gfxset.color[0]);   // four colour codes
	for (int i = 0; i < 5; i++)
		frame(0, { IPT_UI_LEFT });
	EXPECT_EQ(0, view().gfxset.color[0]);
	frame(0, { IPT_UI_ROTATE });
	EXPECT_EQ(ORIENT_SWAP_XY | ORIENT_FLIP_X, view().gfxset.rotate[0]);
	frame(0, { IPT_UI_ROTATE });
	EXPECT_EQ(ORIENT_FLIP_X | ORIENT_FLIP_Y, view().gfxset.rotate[0]);

	// the end: the last page ends with the last row; further down stays there
	for (int i = 0; i < 40; i++)
		frame(0, { IPT_UI_ZOOM_IN });
	frame(0, { IPT_UI_END });
	const int32_t end = view().gfxset.offset[0];
	EXPECT_GT(end, 0);
	EXPECT_EQ(0, end % 2);
	frame(0, { IPT_UI_DOWN });
	EXPECT_EQ(end, view().gfxset.offset[0]);
	frame(0, { IPT_UI_UP });
	EXPECT_EQ(end - 2, view().gfxset.offset[0]);

	// each set keeps its own settings
	frame(0, { IPT_UI_NEXT_GROUP });
	EXPECT_EQ(1, view().gfxset.set);
	EXPECT_EQ(16, view().gfxset.count[1]);
	frame(0, { IPT_UI_NEXT_GROUP });
	EXPECT_EQ(1, view().gfxset.set);
	frame(0, { IPT_UI_PREV_GROUP });
	EXPECT_EQ(0, view().gfxset.set);
	EXPECT_EQ(2, view().gfxset.count[0]);
}

TEST_F(uigfx_test, NothingToShowEndsAtOnce)
{
	start(&empty_driver, false, false, seam_use::never_called);   // no key is read
	machine_set_pause(m->get(), 1);
	EXPECT_EQ(-1, frame(0));
	EXPECT_FALSE(machine_is_paused(m->get()));
}

} // namespace
