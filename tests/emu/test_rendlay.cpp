// Tests of layout files: the loader and its error messages, numbers and
// screen variables, the view geometry, element textures (rectangles, disks,
// text, images) and LED digits against golden images.
#include "emu/rendlay.h"

#include "emu/output.h"
#include "emu/rendutil.h"
#include "rendtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>


namespace {

// Feeds small XML texts to the layout loader and checks the tree of elements, views and items it
// returns, then draws elements and LED digits into bitmaps to check their pixels. The fixture
// starts a machine for each test; parse() loads a text against its screens, or against a
// configuration made by config(), and keeps the result for TearDown. From a parsed element, drawn
// calls the drawing function directly for one state and size. The LED tests at the end need no
// fixture: digit runs a draw function straight on a bitmap.
MCONFIG_START(screen_256x192)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

// A screen whose visible area has no width.
MCONFIG_START(screen_0x5)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(16, 16)
	MCONFIG_SCREEN_VISIBLE_AREA(0, -1, 0, 4)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

std::string doc(const std::string &body)
{
	return "<?xml version=\"1.0\"?>\n<voxalayout version=\"2\">" + body + "</voxalayout>";
}

struct layout_test : rendtest::fixture
{
	// Owned by the test: what parse() returned, plus files that tests loaded directly and pushed
	// themselves. It holds no null.
	std::vector<layout_file *>    files;
	std::vector<machine_config *> configs;

	void SetUp() override
	{
		rendtest::fixture::SetUp();
		start_machine();
	}
	void TearDown() override
	{
		// Files go before the configurations they were parsed against, and both before the base
		// fixture's own teardown.
		for (layout_file *file : files)
			layout_file_destroy(file);
		for (machine_config *config : configs)
			global_pool_free_object(config);
		rendtest::fixture::TearDown();
	}

	// The machine's two screens: 256 x 224 and 320 x 240.
	layout_file *parse(const std::string &text, const machine_config *config = nullptr)
	{
		// The argument that otherwise holds a file name is given the XML itself; the loader tells
		// the two apart. No directory is passed, so tests that need one call the loader
		// themselves.
		layout_file *file = layout_file_parse(config != nullptr ? config : machine->config, nullptr, text.c_str());
		if (file != nullptr)
			files.push_back(file);
		return file;
	}

	const machine_config *config(const machine_config_token *tokens)
	{
		configs.push_back(machine_config_build(tokens));
		return configs.back();
	}

	std::string log_text() const
	{
		// Joined without separators, so messages that lack a line break run together, as the image
		// test expects.
		std::string text;
		for (const std::string &line : rendtest::logged)
			text += line;
		return text;
	}
};

std::vector<std::string> view_names(const layout_file *file)
{
	std::vector<std::string> names;
	for (const layout_view *view = file->views; view != nullptr; view = view->next)
		names.push_back(view->name);
	return names;
}

void expect_bounds(const prim_bounds &b, float x0, float y0, float x1, float y1, const char *what)
{
	EXPECT_NEAR(b.x0, x0, 1e-5) << what;
	EXPECT_NEAR(b.y0, y0, 1e-5) << what;
	EXPECT_NEAR(b.x1, x1, 1e-5) << what;
	EXPECT_NEAR(b.y1, y1, 1e-5) << what;
}

// An element's texture of a state drawn at a size.
struct drawn
{
	// Owned by this object and released with it, so pass a drawn by reference and do not copy it.
	bitmap_t *bitmap;

	drawn(layout_element *element, int state, int width, int height)
		: bitmap(bitmap_create(width, height, BITMAP_FORMAT_ARGB32))
	{
		// This is the function the element's textures hold as their scaler, called here by hand
		// with no source bitmap or bounds. The state needs an entry: one past the element's
		// highest state has none to pass.
		layout_element_draw(bitmap, nullptr, nullptr, layout_element_state_entry(element, state));
	}
	~drawn() { bitmap_destroy(bitmap); }
	uint32_t at(int x, int y) const { return *bitmap_addr32(bitmap, y, x); }
	// The columns of a row whose pixels are not the given one.
	std::vector<int> columns_not(int y, uint32_t pixel) const
	{
		// A fresh bitmap reads 0, so asking for columns that are not 0 lists what was drawn, while
		// asking with a colour lists the exceptions to it.
		std::vector<int> columns;
		for (int x = 0; x < bitmap->width; x++)
			if (at(x, y) != pixel)
				columns.push_back(x);
		return columns;
	}
};

} // namespace

/* ----- the loader ----- */

TEST_F(layout_test, malformed_layouts_fail_with_a_message_naming_the_construct)
{
	// Component names are lowered before they are reported, so Circle appears as circle. A screen
	// without an index counts as index -1.
	const struct
	{
		const char *what;
		std::string text;
		// Compared whole, not searched for. Colours are printed as red, green, blue, alpha with 1
		// for what is absent; bounds as left-right and top-bottom, so y 1 with height -0.5 reads
		// 1.000000-0.500000.
		const char *message;
	// clang-format off
	} cases[] = {
		{ "no root", "<layout version=\"2\"/>", "Invalid XML file: missing voxalayout node" },
		{ "version 1", "<voxalayout version=\"1\"/>", "Invalid XML file: unsupported version" },
		{ "no version", "<voxalayout/>", "Invalid XML file: unsupported version" },
		{ "unknown component", doc("<element name=\"a\"><square/></element>"), "Unknown element component: square" },
		{ "component name in capitals", doc("<element name=\"a\"><Circle/></element>"),
		  "Unknown element component: circle" },
		{ "element inside an element", doc("<element name=\"a\"><element name=\"b\"/></element>"),
		  "Unknown element component: element" },
		{ "bounds with only right", doc("<element name=\"a\"><rect><bounds right=\"1\"/></rect></element>"),
		  "Illegal bounds value in XML" },
		{ "left beyond right", doc("<element name=\"a\"><rect><bounds left=\"2\" right=\"1\"/></rect></element>"),
		  "Illegal bounds value in XML: (2.000000-1.000000)-(0.000000-1.000000)" },
		{ "negative height",
		  doc("<view><screen index=\"0\"><bounds x=\"0\" y=\"1\" height=\"-0.5\"/></screen></view>"),
		  "Illegal bounds value in XML: (0.000000-1.000000)-(1.000000-0.500000)" },
		{ "colour above 1", doc("<element name=\"a\"><rect><color red=\"1.5\"/></rect></element>"),
		  "Illegal ARGB color value in XML: 1.500000,1.000000,1.000000,1.000000" },
		{ "negative alpha", doc("<element name=\"a\"><disk><color alpha=\"-0.1\"/></disk></element>"),
		  "Illegal ARGB color value in XML: 1.000000,1.000000,1.000000,-0.100000" },
		{ "unknown element", doc("<view><bezel element=\"nope\"/></view>"), "Unable to find layout element nope" },
		{ "rotation 45", doc("<view><screen index=\"0\"><orientation rotate=\"45\"/></screen></view>"),
		  "Invalid rotation in XML orientation node: 45" },
		{ "screen without index", doc("<view><screen/></view>"), "Layout references invalid screen index -1" },
		{ "negative screen index", doc("<view><screen index=\"-3\"/></view>"),
		  "Layout references invalid screen index -3" },
		{ "bezel without element", doc("<view><bezel/></view>"), "Layout item of type bezel require an element tag" },
		{ "backdrop without element", doc("<view><backdrop/></view>"),
		  "Layout item of type backdrop require an element tag" },
		{ "overlay without element", doc("<view><overlay/></view>"),
		  "Layout item of type overlay require an element tag" },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(fatal_text([&] { parse(c.text); }), c.message) << c.what;
	EXPECT_TRUE(files.empty());
}

TEST_F(layout_test, what_does_not_load_gives_null)
{
	// missing: silent; not well formed: a warning naming the file
	EXPECT_EQ(layout_file_parse(machine->config, nullptr, "nothere"), nullptr);
	EXPECT_EQ(warnings, "");
	// The view is not closed, which makes this malformed XML rather than a bad layout: the result
	// is null and a warning, not a fatal error.
	ASSERT_TRUE(write_file(dir.path() + "/sys/broken.lay", "<voxalayout version=\"2\"><view>"));
	EXPECT_EQ(layout_file_parse(machine->config, "sys", "broken"), nullptr);
	EXPECT_NE(warnings.find("Layout file sys/broken.lay is not valid XML"), std::string::npos) << warnings;
	EXPECT_NE(warnings.find("line 1"), std::string::npos) << warnings;
	warnings.clear();
	EXPECT_EQ(parse("<voxalayout version=\"2\"><view>"), nullptr);
	EXPECT_NE(warnings.find("Layout text is not valid XML"), std::string::npos) << warnings;

	// an element without a name drops the whole file
	EXPECT_EQ(parse(doc("<element><rect/></element><view name=\"v\"/>")), nullptr);
	// Unlike the malformed constructs above this is no fatal error: the message goes to the log,
	// and even the valid view is lost.
	EXPECT_EQ(log_text(), "All layout elements must have a name!\n");

	// a file on the artwork path in the directory given
	ASSERT_TRUE(write_file(dir.path() + "/sys/good.lay", doc("<view name=\"from file\"/>")));
	// Called directly because parse() passes no directory; the check for null comes before the
	// push so that TearDown finds only real files.
	layout_file *file = layout_file_parse(machine->config, "sys", "good");
	ASSERT_NE(file, nullptr);
	files.push_back(file);
	EXPECT_EQ(view_names(file), std::vector<std::string>{ "from file" });
}

TEST_F(layout_test, numbers_read_with_dollar_0x_and_hash_prefixes)
{
	// what is not a number takes the default without a message
	const struct
	{
		const char *text;
		// -1 is the default state of an element whose defstate cannot be read. A capital X is no
		// prefix, so 0X1F reads its 0 and stops there.
		int         value;
	// clang-format off
	} cases[] = {
		{ "$1F", 31 },   { "0x1f", 31 }, { "#12", 12 }, { "-5", -5 },
		{ "12abc", 12 }, { "0X1F", 0 },  { "abc", -1 }, { "", -1 },
		{ "$", -1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		rendtest::logged.clear();
		layout_file *file = parse(doc("<element name=\"e\" defstate=\"" + std::string(c.text) + "\"/>"));
		ASSERT_NE(file, nullptr) << c.text;
		EXPECT_EQ(file->elements->defstate, c.value) << c.text;
		EXPECT_EQ(log_text(), "") << c.text;
	}

	// floats: not-a-number and infinities take the default, trailing text is ignored
	rendtest::logged.clear();
	// A left of nan falls back to 0 and a right of inf to 1, the edges of the unit box; 0.25x
	// keeps its 0.25 and 2e0 reads as 2.
	layout_file *file = parse(doc("<view><screen index=\"0\"><bounds left=\"nan\" top=\"0.25x\" right=\"inf\" "
	                              "bottom=\"2e0\"/></screen><screen index=\"1\"><bounds x=\"x\"/></screen></view>"));
	ASSERT_NE(file, nullptr);
	expect_bounds(file->views->layer_items[ITEM_LAYER_SCREEN]->raw_bounds, 0.0f, 0.25f, 1.0f, 2.0f, "floats");
	expect_bounds(file->views->layer_items[ITEM_LAYER_SCREEN]->next->raw_bounds, 0.0f, 0.0f, 1.0f, 1.0f, "x");
	EXPECT_EQ(log_text(), "");
}

TEST_F(layout_test, screen_variables_are_substituted_from_the_configured_screens)
{
	const struct
	{
		const char *value;
		// 256 and 224 share the divisor 32, giving 8:7; 320 and 240 share 80, giving 4:3. Screen 5
		// does not exist, so its variable stays as written, and of doubled tildes only the inner
		// pair is used up.
		const char *expanded;
	} cases[] = {
		{ "~scr0width~x~scr0height~", "256x224" },
		{ "~scr0nativexaspect~:~scr0nativeyaspect~", "8:7" },
		{ "~scr1nativexaspect~:~scr1nativeyaspect~", "4:3" },
		{ "~scr5width~", "~scr5width~" },
		{ "~~scr1width~~", "~320~" },
		{ "plain", "plain" },
	};
	for (const auto &c : cases)
	{
		layout_file *file = parse(doc("<view name=\"" + std::string(c.value) + "\"/>"));
		ASSERT_NE(file, nullptr) << c.value;
		EXPECT_STREQ(file->views->name, c.expanded);
	}

	// a width of 0: its divisor is the height
	layout_file *file = parse(doc("<view name=\"~scr0nativexaspect~:~scr0nativeyaspect~\"/>"), config(screen_0x5));
	ASSERT_NE(file, nullptr);
	EXPECT_STREQ(file->views->name, "0:1");

	// a variable that stays as written is not a number: the default
	file = parse(doc("<view><screen index=\"0\"><bounds left=\"0\" right=\"~scr5width~\"/></screen></view>"));
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->views->layer_items[ITEM_LAYER_SCREEN]->raw_bounds.x1, 1.0f);
}

TEST_F(layout_test, built_in_layouts_give_their_views)
{
	// A single screen of 256 x 192, which reduces by 64 to the 4:3 in the view names; the vertical
	// layout turns it to 3:4.
	const machine_config *one = config(screen_256x192);
	layout_file *horizontal = parse(layout_horizont, one);
	ASSERT_NE(horizontal, nullptr);
	EXPECT_EQ(view_names(horizontal),
	          (std::vector<std::string>{ "Standard (4:3)", "Pixel Aspect (4:3)", "Cocktail" }));
	const layout_view *pixel = horizontal->views->next;
	expect_bounds(pixel->layer_items[ITEM_LAYER_SCREEN]->raw_bounds, 0, 0, 256, 192, "pixel aspect");
	const view_item *upside = pixel->next->layer_items[ITEM_LAYER_SCREEN];
	expect_bounds(upside->raw_bounds, 0, -3.03f, 4, -0.03f, "cocktail top");
	EXPECT_EQ(upside->orientation, ORIENT_180);
	EXPECT_EQ(upside->next->orientation, ORIENT_NONE);

	layout_file *vertical = parse(layout_vertical, one);
	ASSERT_NE(vertical, nullptr);
	EXPECT_EQ(view_names(vertical),
	          (std::vector<std::string>{ "Standard (3:4)", "Pixel Aspect (3:4)", "Cocktail", "Debug" }));
	const layout_view *debug = vertical->views->next->next->next;
	ASSERT_NE(debug->layer_items[ITEM_LAYER_BEZEL], nullptr);
	EXPECT_STREQ(debug->layer_items[ITEM_LAYER_BEZEL]->element->name, "dbgdis");
	EXPECT_EQ(debug->layer_items[ITEM_LAYER_BEZEL]->element->components, nullptr);

	layout_file *lcd = parse(layout_lcd_rot, one);
	ASSERT_NE(lcd, nullptr);
	EXPECT_EQ(view_names(lcd), std::vector<std::string>{ "LCD with square pixels" });
	expect_bounds(lcd->views->layer_items[ITEM_LAYER_SCREEN]->raw_bounds, 0, 0, 192, 256, "lcd turned");
}

TEST_F(layout_test, elements_count_their_states)
{
	const struct
	{
		const char *components;
		// A plain component only raises the highest state, while an LED component sets it to its
		// own highest pattern, so order counts: 70000 followed by led7seg ends at 255, but led7seg
		// followed by 2147483647 keeps the larger. A negative state leaves it at 0.
		int         max_state;
	} cases[] = {
		{ "", 0 },
		{ "<rect/><disk/>", 0 },
		{ "<rect state=\"2\"/><rect state=\"1\"/>", 2 },
		{ "<led16seg/><rect state=\"3\"/>", 65535 },
		{ "<rect state=\"70000\"/><led7seg/>", 255 },
		{ "<led14seg/>", 0x3fff },
		{ "<led14segsc/>", 0xffff },
		{ "<led16segsc/>", 0x3ffff },
		{ "<rect state=\"262143\"/>", 0x3ffff },
		{ "<rect state=\"300000\"/>", 300000 },
		{ "<led7seg/><rect state=\"2147483647\"/>", 2147483647 },
		{ "<rect state=\"-5\"/>", 0 },
	};
	for (const auto &c : cases)
	{
		layout_file *file = parse(doc("<element name=\"e\">" + std::string(c.components) + "</element>"));
		ASSERT_NE(file, nullptr) << c.components;
		const layout_element *element = file->elements;
		EXPECT_EQ(element->max_state, c.max_state) << c.components;
		EXPECT_EQ(element->defstate, -1);
		EXPECT_EQ(layout_element_state_entry(file->elements, element->max_state)->state, element->max_state);
		// The highest state may be the largest int, where adding 1 would overflow.
		if (element->max_state < INT32_MAX)
		{
			EXPECT_EQ(layout_element_state_entry(file->elements, element->max_state + 1), nullptr);
		}
	}

	// textures exist for the states there are from the parse on, drawn by the element
	layout_file *file = parse(doc("<element name=\"e\"><rect state=\"1\"/></element>"));
	ASSERT_NE(file, nullptr);
	for (int state = 0; state <= 1; state++)
	{
		// A reference, not a copy: the texture's param must be this entry's own address. The
		// entries therefore have to stay where they are once their textures exist.
		const element_texture &entry = *layout_element_state_entry(file->elements, state);
		ASSERT_NE(entry.texture, nullptr) << state;
		EXPECT_EQ(entry.texture->scaler, layout_element_draw);
		EXPECT_EQ(entry.texture->param, &entry);
	}
	render_texture *texture = layout_element_get_texture(file->elements, 1);
	EXPECT_NE(texture, nullptr);
	EXPECT_EQ(layout_element_get_texture(file->elements, 1), texture);
	EXPECT_EQ(layout_element_get_texture(file->elements, 2), nullptr);
	EXPECT_EQ(layout_element_get_texture(file->elements, -1), nullptr);
}

TEST_F(layout_test, items_find_their_elements_and_read_their_attributes)
{
	// The view comes before its elements, so names can be resolved only once the elements are
	// read. The two elements named lamp differ in defstate, which shows which one was taken.
	layout_file *file = parse(doc(
		"<view name=\"v\">"
		"<bezel element=\"lamp\" name=\"lamp0\" inputtag=\"IN0\" inputmask=\"0x10\"><bounds x=\"1\" width=\"2\"/>"
		"<color red=\"0.5\" alpha=\"0.25\"/><orientation rotate=\"90\" flipx=\"yes\"/></bezel>"
		"<bezel element=\"lamp\"><orientation swapxy=\"Yes\" flipy=\"true\"/></bezel>"
		"<bezel element=\"lamp\"><orientation FlipX=\"yes\" SWAPXY=\"yes\"/></bezel>"
		"<screen index=\"0\" element=\"lamp\"/><screen index=\"1\"/>"
		"</view>"
		"<element name=\"lamp\" defstate=\"7\"><rect/></element>"
		"<element name=\"lamp\" defstate=\"9\"><disk/></element>"));
	ASSERT_NE(file, nullptr);
	const layout_view *view = file->views;
	const view_item *item = view->layer_items[ITEM_LAYER_BEZEL];
	EXPECT_EQ(item->element, file->elements);   // the first of that name, defined after the view
	EXPECT_STREQ(item->output, "lamp0");
	EXPECT_STREQ(item->inputtag, "IN0");
	EXPECT_EQ(item->inputmask, 0x10u);
	expect_bounds(item->raw_bounds, 1, 0, 3, 1, "x and width");
	EXPECT_EQ(item->color.r, 0.5f);
	EXPECT_EQ(item->color.g, 1.0f);
	EXPECT_EQ(item->color.a, 0.25f);
	// Rotating by 90 is a swap plus a flip of x; flipx="yes" toggles the flip off again and leaves
	// the swap.
	EXPECT_EQ(item->orientation, ORIENT_SWAP_XY);   // 90 degrees flipped back
	// Only the exact value yes counts, so Yes and true set nothing; attribute names, in contrast,
	// match whatever their case, as the next item shows.
	EXPECT_EQ(item->next->orientation, ORIENT_NONE);
	EXPECT_EQ(item->next->next->orientation, ORIENT_SWAP_XY | ORIENT_FLIP_X);
	// The first lamp's defstate was written to the output named by the item during the parse.
	EXPECT_EQ(output_read_value("lamp0"), 7);

	// a screen item with an element is an element item
	EXPECT_EQ(view->screen_mask, 2u);
	EXPECT_NE(view->layer_items[ITEM_LAYER_SCREEN]->element, nullptr);
}

/* ----- view geometry ----- */

TEST_F(layout_test, zooming_to_the_screens_maps_the_screen_area_onto_the_unit_square)
{
	layout_file *file = parse(doc("<element name=\"frame\"><rect/></element>"
	                              "<view><bounds left=\"-1\" top=\"-1\" right=\"5\" bottom=\"4\"/>"
	                              "<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\"/></screen>"
	                              "<bezel element=\"frame\"><bounds left=\"-1\" top=\"-1\" right=\"5\" bottom=\"4\"/>"
	                              "</bezel></view>"));
	ASSERT_NE(file, nullptr);
	layout_view *view = file->views;
	const view_item *screen = view->layer_items[ITEM_LAYER_SCREEN];
	const view_item *frame = view->layer_items[ITEM_LAYER_BEZEL];

	// parsed with every layer and zoom
	expect_bounds(screen->bounds, 0, 0, 1, 1, "zoomed screen");
	// Measured in screens of 4 x 3: -1 / 4 = -0.25 and 5 / 4 = 1.25 across, -1 / 3 and 4 / 3 down.
	expect_bounds(frame->bounds, -0.25f, -1.0f / 3, 1.25f, 4.0f / 3, "zoomed view");
	EXPECT_NEAR(view->aspect, 6.0f / 5, 1e-6);
	EXPECT_NEAR(view->screen_aspect, 4.0f / 3, 1e-6);

	layout_view_update_bounds(view, LAYER_SHOW_BEZELS);
	// Now the 6 x 5 view is the unit square: the screen's left edge is (0 + 1) / 6 and its bottom
	// (3 + 1) / 5 = 0.8.
	expect_bounds(screen->bounds, 1.0f / 6, 0.2f, 5.0f / 6, 0.8f, "screen");
	expect_bounds(frame->bounds, 0, 0, 1, 1, "view");

	// without the bezel layer the explicit bounds still decide
	layout_view_update_bounds(view, 0);
	EXPECT_EQ(view->layer_enabled[ITEM_LAYER_BEZEL], 0);
	EXPECT_EQ(view->layer_enabled[ITEM_LAYER_SCREEN], 1);
	expect_bounds(screen->bounds, 1.0f / 6, 0.2f, 5.0f / 6, 0.8f, "explicit");
	EXPECT_EQ(view->screen_mask, 1u);
}

TEST_F(layout_test, views_without_extent_divide_by_nothing)
{
	// no items; one screen of zero size; a zero-size screen with zoom
	const char *views[] = {
		"<view/>",
		"<view><screen index=\"0\"><bounds left=\"2\" top=\"2\" right=\"2\" bottom=\"2\"/></screen></view>",
		"<view><screen index=\"0\"><bounds left=\"0\" top=\"1\" right=\"4\" bottom=\"1\"/></screen></view>",
	};
	for (const char *text : views)
	{
		layout_file *file = parse(doc(text));
		ASSERT_NE(file, nullptr) << text;
		layout_view *view = file->views;
		// Once normalising by the whole view and once by the screens, since either extent may be
		// the one that is zero.
		for (int config : { 0, int(LAYER_ZOOM_SCREENS) })
		{
			layout_view_update_bounds(view, config);
			// 4 / 0 would be infinite and 0 / 0 not a number; the aspect must be neither, and not
			// 0.
			EXPECT_TRUE(std::isfinite(view->aspect) && view->aspect > 0) << text;
			EXPECT_TRUE(std::isfinite(view->screen_aspect) && view->screen_aspect > 0) << text;
			for (const view_item *item = view->layer_items[ITEM_LAYER_SCREEN]; item != nullptr; item = item->next)
			{
				EXPECT_TRUE(std::isfinite(item->bounds.x0) && std::isfinite(item->bounds.x1)) << text;
				EXPECT_TRUE(std::isfinite(item->bounds.y0) && std::isfinite(item->bounds.y1)) << text;
			}
		}
	}
}

/* ----- element textures ----- */

TEST_F(layout_test, rectangles_blend_their_colour_over_what_is_below)
{
	layout_file *file = parse(doc(
		"<element name=\"e\">"
		"<rect state=\"0\"><color red=\"1\" green=\"0.5\" blue=\"0\"/></rect>"
		"<rect state=\"1\"><color red=\"1\" green=\"1\" blue=\"1\" alpha=\"0.5\"/></rect>"
		"<rect state=\"2\"><color red=\"0\" green=\"0\" blue=\"1\"/></rect>"
		"<rect state=\"2\"><color red=\"1\" green=\"0\" blue=\"0\" alpha=\"0.5\"/><bounds x=\"0\" width=\"0.5\"/></rect>"
		"<rect state=\"3\"><color red=\"0\" green=\"1\" blue=\"0\"/></rect>"
		"<rect state=\"3\"><color alpha=\"0\"/></rect>"
		"</element>"));
	ASSERT_NE(file, nullptr);
	layout_element *element = file->elements;
	const struct
	{
		int      state;
		int      x;
		// Blending adds colour x alpha, truncated, to the pixel below times the remaining alpha,
		// shifted right by 8. As 255 stands for 1 but the shift divides by 256, a full channel
		// below loses a little: 255 becomes 254 even under a rectangle of alpha 0.
		uint32_t pixel;
	// clang-format off
	} cases[] = {
		{ 0, 5, 0xffff7f00 },   // opaque: 0.5 x 255 truncated
		{ 1, 5, 0xff7f7f7f },   // half over untouched black
		{ 2, 1, 0xff7f007e },   // half red over blue: red 0 + 127, blue (255 x 127) >> 8
		{ 2, 9, 0xff0000ff },   // outside the half-width rectangle
		{ 3, 5, 0xff00fe00 },   // alpha 0: (255 x 255) >> 8
	};
	// clang-format on
	for (const auto &c : cases)
	{
		drawn texture(element, c.state, 10, 4);
		EXPECT_EQ(texture.at(c.x, 2), c.pixel) << "state " << c.state << " x " << c.x;
	}
}

TEST_F(layout_test, a_disk_covers_the_columns_of_its_ellipse)
{
	layout_file *file = parse(doc("<element name=\"e\"><disk/></element>"));
	ASSERT_NE(file, nullptr);
	drawn disk(file->elements, 0, 100, 100);
	// The centre of row 0 is 49.5 above the middle: the square root of 50 x 50 - 49.5 x 49.5 is
	// about 7.05, so 7 columns on each side of 50 are covered, 43 to 56.
	std::vector<int> row0 = disk.columns_not(0, 0);
	ASSERT_EQ(row0.size(), 14u);
	EXPECT_EQ(row0.front(), 43);
	EXPECT_EQ(row0.back(), 56);
	EXPECT_EQ(disk.columns_not(49, 0).size(), 100u);
	EXPECT_EQ(disk.columns_not(50, 0).size(), 100u);
	EXPECT_EQ(disk.columns_not(99, 0), row0);
	EXPECT_EQ(disk.at(50, 50), 0xffffffffu);
}

TEST_F(layout_test, components_appear_in_their_state_in_document_order_within_their_box)
{
	layout_file *file = parse(doc(
		"<element name=\"e\">"
		"<rect><color red=\"1\" green=\"0\" blue=\"0\"/></rect>"
		"<rect state=\"2\"><color red=\"0\" green=\"1\" blue=\"0\"/><bounds left=\"0.24\" right=\"0.25\"/></rect>"
		"</element>"
		"<element name=\"empty\"/>"));
	ASSERT_NE(file, nullptr);
	layout_element *element = file->elements;
	{
		drawn state0(element, 0, 10, 2);
		EXPECT_EQ(state0.columns_not(0, 0xffff0000), std::vector<int>{});
	}
	{
		// the box rounds 2.4 down to 2 and 2.5 up to 3
		drawn state2(element, 2, 10, 2);
		// The right edge is exclusive: from 2 up to 3 is the single column 2.
		EXPECT_EQ(state2.columns_not(0, 0xffff0000), std::vector<int>{ 2 });
		EXPECT_EQ(state2.at(2, 1), 0xff00ff00);
	}
	{
		drawn empty(file->elements->next, 0, 8, 8);
		for (int y = 0; y < 8; y++)
			EXPECT_EQ(empty.columns_not(y, 0), std::vector<int>{});
	}
}

// States far above the LED patterns cost an entry each, not one per state
// below them: each shows its own components, the states between share one.
TEST_F(layout_test, high_states_show_their_components)
{
	for (const char *state : { "300000", "2147483647" })
	{
		layout_file *file = parse(doc(std::string("<element name=\"e\">"
		                                          "<rect><color red=\"1\" green=\"0\" blue=\"0\"/></rect>"
		                                          "<rect state=\"") +
		                              state + "\"><color red=\"0\" green=\"1\" blue=\"0\"/></rect></element>"));
		ASSERT_NE(file, nullptr) << state;
		layout_element *element = file->elements;
		const int high = std::atoi(state);
		EXPECT_EQ(element->max_state, high);
		// One entry for the high state and one shared by the rest; an entry per state would take
		// 300,001 of them, or about two thousand million.
		EXPECT_LE(element->texture_count, 2) << state;
		EXPECT_EQ(drawn(element, high, 4, 4).at(1, 1), 0xff00ff00u) << state;
		for (int other : { 0, 7, high - 1 })
		{
			EXPECT_EQ(drawn(element, other, 4, 4).at(1, 1), 0xffff0000u) << state << " " << other;
			EXPECT_NE(layout_element_get_texture(element, other), layout_element_get_texture(element, high));
		}
	}

	// a digit below such a state: the states above its patterns show their
	// low bits
	layout_file *file = parse(doc("<element name=\"e\"><led7seg/><rect state=\"2147483647\"/></element>"));
	ASSERT_NE(file, nullptr);
	layout_element *element = file->elements;
	// 256 entries for the patterns, one for the high state and 256 for the states between, chosen
	// by the low 8 bits: 0x7fff0006 shows pattern 0x06.
	EXPECT_EQ(element->texture_count, 256 + 1 + 256);
	const drawn low(element, 0x06, 29, 40), high(element, 0x7fff0006, 29, 40), other(element, 0x07, 29, 40);
	const auto differing = [](const drawn &a, const drawn &b) {
		int count = 0;
		for (int y = 0; y < 40; y++)
			for (int x = 0; x < 29; x++)
				count += a.at(x, y) != b.at(x, y);
		return count;
	};
	EXPECT_EQ(differing(low, high), 0);
	// Shows that the comparison can tell patterns apart, so that the 0 above means something.
	EXPECT_GT(differing(low, other), 0);
}

TEST_F(layout_test, text_is_centred_and_narrowed_until_it_fits)
{
	layout_file *file = parse(doc(
		"<element name=\"e\">"
		"<text string=\"Hi\" state=\"0\"/>"
		"<text string=\"A rather long line of text\" state=\"1\"/>"
		"<text string=\"\" state=\"2\"/>"
		"<text string=\"zero\" state=\"3\"><bounds left=\"0.5\" right=\"0.5\"/></text>"
		"<rect state=\"3\"><bounds left=\"0\" right=\"0.01\"/></rect>"
		"</element>"));
	ASSERT_NE(file, nullptr);
	layout_element *element = file->elements;

	const auto inked = [](const drawn &texture) {
		// Starting values that no drawn pixel can give: an untouched texture returns its width and
		// -1.
		int left = texture.bitmap->width, right = -1;
		for (int y = 0; y < texture.bitmap->height; y++)
			for (int x : texture.columns_not(y, 0))
			{
				left = std::min(left, x);
				right = std::max(right, x);
				EXPECT_EQ(texture.at(x, y) >> 24, 0xffu);
			}
		return std::make_pair(left, right);
	};

	drawn hi(element, 0, 200, 20);
	const auto hispan = inked(hi);
	// Without this an empty texture would pass the next check: (200 - 1) / 2 = 99.5 is within 8 of
	// 100.
	ASSERT_GE(hispan.second, hispan.first);
	EXPECT_NEAR((hispan.first + hispan.second) / 2.0, 100.0, 8.0);

	// Too long for 60 columns at this height, so it must be narrowed: the edges show that both
	// ends fit and that little room is wasted.
	drawn longline(element, 1, 60, 20);
	const auto longspan = inked(longline);
	EXPECT_GE(longspan.first, 0);
	EXPECT_LE(longspan.second, 59);
	EXPECT_LT(longspan.first, 10);   // narrowed to nearly the whole width

	drawn empty(element, 2, 60, 20);
	EXPECT_EQ(inked(empty).second, -1);

	// only the rectangle beside it shows, in column 0
	drawn zero(element, 3, 100, 20);
	// The text's box has no width and draws nothing; the rectangle, from 0 to 0.01 x 100 = 1,
	// covers column 0.
	EXPECT_EQ(inked(zero), std::make_pair(0, 0));
}

TEST_F(layout_test, images_load_once_with_their_alpha_or_show_a_substitute)
{
	// a 2 x 2 red picture, and a grey one whose brightness becomes the alpha
	bitmap_t *red = rendtest::make_argb(2, 2, [](int, int) { return 0xffff0000u; });
	bitmap_t *grey = rendtest::make_argb(2, 2, [](int, int) { return 0xff808080u; });
	ASSERT_TRUE(rendtest::save_png(dir.path() + "/sys/red.png", red));
	ASSERT_TRUE(rendtest::save_png(dir.path() + "/sys/grey.png", grey));
	bitmap_destroy(red);
	bitmap_destroy(grey);

	const std::string text = doc("<element name=\"e\">"
	                             "<image state=\"0\" file=\"red.png\"/>"
	                             "<image state=\"1\" file=\"red.png\" alphafile=\"grey.png\"/>"
	                             "<image state=\"2\" file=\"missing.png\"/>"
	                             "<image state=\"3\" file=\"red.png\" alphafile=\"nothing.png\"/>"
	                             "</element>");
	layout_file *file = layout_file_parse(machine->config, "sys", text.c_str());
	ASSERT_NE(file, nullptr);
	files.push_back(file);
	layout_element *element = file->elements;

	drawn plain(element, 0, 4, 4);
	EXPECT_EQ(plain.at(1, 1), 0xffff0000u);
	drawn alpha(element, 1, 4, 4);
	EXPECT_EQ(alpha.at(1, 1), 0x80ff0000u);
	// The missing files are in this layout too, yet nothing is logged until their states are
	// drawn: images are loaded at the first drawing.
	EXPECT_EQ(log_text(), "");

	{
		drawn missing(element, 2, 100, 100);
		// The substitute is white diagonals 25 columns apart; (1, 0) lies between two of them and
		// stays transparent.
		for (int x = 0; x < 100; x++)
			for (int k : { 0, 25, 50, 75 })
				EXPECT_EQ(missing.at(x, (x + k) % 100), 0xffffffffu);
		EXPECT_EQ(missing.at(1, 0), 0u);
	}
	// Drawn a second time to show that the failure is reported once: the log below names the file
	// a single time.
	drawn again(element, 2, 100, 100);
	drawn noalpha(element, 3, 100, 100);
	// The picture red.png is there but its alpha file is not, and the whole image gives way to the
	// substitute: (10, 35) is on the diagonal 25 down.
	EXPECT_EQ(noalpha.at(10, 35), 0xffffffffu);
	EXPECT_EQ(log_text(), "Unable to load component bitmap 'missing.png'"
	                      "Unable to load component bitmap 'red.png'/'nothing.png'");
}

/* ----- LED digits ----- */

namespace {

const prim_color white = { 1.0f, 1.0f, 1.0f, 1.0f };

// A digit at the work size, where resampling copies it.
struct digit
{
	bitmap_t *bitmap;

	// 290 x 400 is the work size of kinds without a comma; those with one are drawn 440 high.
	digit(void (*draw)(bitmap_t *, const prim_color *, int), int pattern, int height = 400)
		: bitmap(bitmap_create(290, height, BITMAP_FORMAT_ARGB32))
	{
		draw(bitmap, &white, pattern);
	}
	~digit() { bitmap_destroy(bitmap); }
	uint32_t at(int x, int y) const { return *bitmap_addr32(bitmap, y, x); }
	bool same(const digit &other) const
	{
		// Row by row, since rows may be further apart in memory than their 290 pixels of 4 bytes.
		// Both digits must have the same height.
		for (int y = 0; y < bitmap->height; y++)
			if (std::memcmp(bitmap_addr32(bitmap, y, 0), bitmap_addr32(other.bitmap, y, 0), 290 * 4) != 0)
				return false;
		return true;
	}
};

const uint32_t ON = 0xffffffff, OFF = 0xff202020, BLACK = 0xff000000;

} // namespace

TEST(led_digits, segments_slant_and_light_by_their_pattern_bits)
{
	// pattern 0: every segment dark; the slant leaves the top left transparent
	digit dark(led7seg_draw, 0);
	// The slant moves row y right by 40 x (400 - y) / 400: 40 columns at the top, 20 at row 200,
	// none at the bottom, so columns 0 to 39 of row 0 are left untouched.
	EXPECT_EQ(dark.at(0, 0), 0u);
	EXPECT_EQ(dark.at(39, 0), 0u);
	EXPECT_EQ(dark.at(40, 0), BLACK);
	EXPECT_EQ(dark.at(0, 399), BLACK);
	EXPECT_EQ(dark.at(125 + 40 * 200 / 400, 200), OFF);   // middle bar, moved by 20

	// the dot stays upright in a seven-segment digit
	digit dot(led7seg_draw, 0x80);
	EXPECT_EQ(dot.at(270, 380), ON);
	EXPECT_EQ(dot.at(125 + 20, 200), OFF);
	// Half the dot's width by distance from its centre row, for a radius of 20: 10 rows away the
	// square root of 400 - 100 is 17.3, so 17. A row covers 270 - w up to 270 + w - 1.
	const int widths[] = { 20, 20, 20, 20, 20, 19, 19, 19, 18, 18, 17, 17, 16, 15, 14, 13, 12, 11, 9, 6, 0 };
	// Stops at 19, since 380 + 20 would be past the last row, 399.
	for (int d = 0; d <= 19; d++)
	{
		const int w = widths[d];
		EXPECT_EQ(dot.at(270 - w, 380 - d), ON) << d;
		EXPECT_EQ(dot.at(270 + w - 1, 380 + d), ON) << d;
		// At w = 20 the next column would be 290, just outside the bitmap.
		if (270 + w < 290)
		{
			EXPECT_NE(dot.at(270 + w, 380 - d), ON) << d;
		}
	}
	EXPECT_NE(dot.at(270, 360), ON);   // d = 20 has no width

	// in a sixteen-segment digit with comma the dot leans with the rest
	digit slanted(led16segsc_draw, 0x10000, 440);
	// 40 x 60 / 440 is 5 in whole numbers, so the dot's leftmost column moves from 250 to 255.
	const int offs = 40 * (440 - 380) / 440;
	EXPECT_EQ(slanted.at(270 - 20 + offs, 380), ON);
	EXPECT_NE(slanted.at(270 - 20 + offs - 1, 380), ON);

	// bits above a kind's highest change nothing
	digit all14(led14seg_draw, 0x3fff);
	digit more14(led14seg_draw, 0xffff);
	EXPECT_TRUE(all14.same(more14));
	EXPECT_EQ(all14.at(125 + 40 * (400 - 100) / 400, 100), ON);   // centre upper, slanted

	// the dark comma is painted over the lit dot where they overlap
	digit dotonly(led14segsc_draw, 0x4000, 440);
	EXPECT_EQ(dotonly.at(270, 370), ON);
	EXPECT_EQ(dotonly.at(265, 395), OFF);   // comma column 265: rows 430 - 40 .. 459 - 40
}

TEST(led_digits, digits_match_their_golden_images)
{
	// Three different colour channels, so that swapped ones would show.
	const prim_color red = { 1.0f, 1.0f, 0.2f, 0.1f };
	const struct
	{
		const char *name;
		void (*draw)(bitmap_t *, const prim_color *, int);
		int pattern;
		int height;
	// clang-format off
	} cases[] = {
		{ "led7seg_3f_80", led7seg_draw, 0x3f | 0x80, 80 },    // "0."
		{ "led14seg_2a77", led14seg_draw, 0x2a77, 80 },
		{ "led14segsc_c0f6", led14segsc_draw, 0xc0f6, 88 },
		{ "led16seg_aa55", led16seg_draw, 0xaa55, 80 },
		{ "led16segsc_3ffff", led16segsc_draw, 0x3ffff, 88 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// A fifth of the work size, 290 x 400 or 290 x 440, so the golden images cover the scaling
		// down too.
		bitmap_t *bitmap = bitmap_create(58, c.height, BITMAP_FORMAT_ARGB32);
		c.draw(bitmap, &red, c.pattern);
		rendtest::expect_golden(bitmap, c.name);
		bitmap_destroy(bitmap);
	}
}
