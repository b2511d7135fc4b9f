// Tests of crosshairs: which players get one, their pictures, visibility
// modes and automatic hiding frame by frame, the pulsing fade, the settings
// of the crosshair menu and the "crosshairs" configuration section.
#include "emu/crsshair.h"

#include "emu/inptport.h"
#include "emu/render.h"
#include "lib/util/xmlfile.h"
#include "rendtest.h"
#include "runmachine.h"
#include "sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

MCONFIG_START(lightgun_system)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(100, 100)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 99, 0, 89)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

const attoseconds_t FRAME = ATTOSECONDS_PER_SECOND / 60;

// Where each player (0-7) aims, X then Y; the guns' crosshair mapper reports it.
float aim[8][2];

float aimed(const input_field_config *field, float)
{
	return aim[field->player][field->crossaxis == CROSSHAIR_AXIS_X ? 0 : 1];
}

// One port per player: a lightgun X and Y field, each with its crosshair.
#define GUN_PORT(tag, n) \
	PORT_START(tag) \
	PORT_BIT(0x00ff, 0x0080, LIGHTGUN_X) PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_CROSSHAIR_MAPPER(aimed) PORT_PLAYER(n) \
	PORT_BIT(0xff00, 0x8000, LIGHTGUN_Y) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) PORT_CROSSHAIR_MAPPER(aimed) PORT_PLAYER(n)

const std::vector<generic_token> gun_ports[8] = {
	{ GUN_PORT("GUN1", 1) }, { GUN_PORT("GUN2", 2) }, { GUN_PORT("GUN3", 3) }, { GUN_PORT("GUN4", 4) },
	{ GUN_PORT("GUN5", 5) }, { GUN_PORT("GUN6", 6) }, { GUN_PORT("GUN7", 7) }, { GUN_PORT("GUN8", 8) },
};

// A running system whose ports have crosshair fields for the given players
// (0-7), with its crosshairs started.
struct crosshair_system
{
	sections::recording sections_seen;
	temp_dir            dir;
	run_machine         run;

	explicit crosshair_system(std::vector<int> players, bool write_picture = false)
		: run(lightgun_system, { { "crosshairpath", prepare(dir, write_picture) } })
	{
		std::vector<generic_token> tokens;
		for (int player : players)
			tokens.insert(tokens.end(), gun_ports[player].begin(), gun_ports[player].end());
		tokens.push_back(IPT_WORD(INPUT_TOKEN_END));
		for (auto &position : aim)
			position[0] = position[1] = 0.0f;
		run.machine->voxa_data->phase = MACHINE_PHASE_INIT;
		input_port_init(run.machine, tokens.data());

		sections::clear();
		crosshair_init(run.machine);
		run.machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	}
	~crosshair_system()
	{
		run.end();
		run.machine = nullptr;
	}

	// "cross1.png" in the system's own folder, a green 2 x 2 picture.
	static const char *prepare(temp_dir &dir, bool write_picture)
	{
		if (write_picture)
		{
			bitmap_t *green = rendtest::make_argb(2, 2, [](int, int) { return 0xff00ff00u; });
			rendtest::save_png(dir.path() + "/runsys/cross1.png", green);
			bitmap_destroy(green);
		}
		static std::string path;
		path = dir.path();
		return path.c_str();
	}

	// Runs through the next VBLANK, which updates and draws the crosshairs.
	void frame()
	{
		const uint64_t next = video_screen_get_frame_number(run.machine->primary_screen) + 1;
		while (video_screen_get_frame_number(run.machine->primary_screen) < next)
			run.run_until(attotime_add(run.now(), attotime_make(0, FRAME / 16)));
	}

	// The crosshair quads drawn on the screen this frame.
	std::vector<const container_item *> drawn() const
	{
		std::vector<const container_item *> items;
		render_container *container = render_container_get_screen(run.machine->primary_screen);
		for (const container_item *item = container->items; item != nullptr; item = item->next)
			if (std::fabs(item->color.a - float(0xc0) / 255.0f) < 1e-6f)
				items.push_back(item);
		return items;
	}

	void set_mode(int player, int mode, int autotime = CROSSHAIR_VISIBILITY_AUTOTIME_DEFAULT)
	{
		crosshair_settings settings;
		crosshair_get_settings(run.machine, player, &settings);
		settings.mode = uint8_t(mode);
		settings.auto_time = uint8_t(autotime);
		crosshair_set_settings(run.machine, player, &settings);
	}
};

void expect_pixel(const container_item *item, int x, int y, uint32_t pixel)
{
	ASSERT_NE(item->texture, nullptr);
	ASSERT_NE(item->texture->bitmap, nullptr);
	EXPECT_EQ(*bitmap_addr32(item->texture->bitmap, y, x), pixel) << x << ", " << y;
}

} // namespace

TEST(crosshair, a_system_without_crosshair_fields_has_none)
{
	crosshair_system system({});
	EXPECT_FALSE(crosshair_get_usage());
	EXPECT_EQ(sections::find("crosshairs"), nullptr);
	system.frame();
	EXPECT_TRUE(system.drawn().empty());
}

TEST(crosshair, a_still_pointer_hides_after_the_automatic_time)
{
	crosshair_system system({ 0 });
	EXPECT_TRUE(crosshair_get_usage());
	ASSERT_NE(sections::find("crosshairs"), nullptr);

	// a quad around the position, on the primary screen
	system.frame();
	ASSERT_EQ(system.drawn().size(), 1u);
	const container_item *quad = system.drawn()[0];
	EXPECT_FLOAT_EQ(quad->bounds.x0, -0.03f);
	EXPECT_FLOAT_EQ(quad->bounds.y1, 0.04f);
	EXPECT_EQ(prim_get_blend(quad->flags), BLEND_ALPHA);

	// auto time 15: shown on the first 183 VBLANKs, hidden on the 184th
	for (int n = 2; n <= 183; n++)
	{
		system.frame();
		ASSERT_EQ(system.drawn().size(), 1u) << "VBLANK " << n;
	}
	system.frame();
	EXPECT_TRUE(system.drawn().empty());
}

TEST(crosshair, movement_shows_a_hidden_crosshair_again_and_restarts_its_time)
{
	crosshair_system system({ 0, 1 });
	system.set_mode(1, CROSSHAIR_VISIBILITY_OFF);
	for (int n = 1; n <= 184; n++)
		system.frame();
	ASSERT_TRUE(system.drawn().empty());

	// a move of either axis alone shows it at once, where it now is
	const float moves[][2] = { { 0.25f, 0.0f }, { 0.25f, 0.5f } };
	for (const auto &move : moves)
	{
		aim[0][0] = move[0];
		aim[0][1] = move[1];
		aim[1][0] = 0.75f;   // the crosshair that is off still follows its gun
		system.frame();
		ASSERT_EQ(system.drawn().size(), 1u) << move[0] << ", " << move[1];
		EXPECT_FLOAT_EQ(system.drawn()[0]->bounds.x0, move[0] - 0.03f);
		EXPECT_FLOAT_EQ(system.drawn()[0]->bounds.y0, move[1] - 0.04f);
		// still again: the automatic time counts from the move
		for (int n = 2; n <= 183; n++)
		{
			system.frame();
			ASSERT_EQ(system.drawn().size(), 1u) << "VBLANK " << n << " after the move";
		}
		system.frame();
		EXPECT_TRUE(system.drawn().empty());
	}

	system.set_mode(1, CROSSHAIR_VISIBILITY_ON);
	system.frame();
	ASSERT_EQ(system.drawn().size(), 1u);
	EXPECT_FLOAT_EQ(system.drawn()[0]->bounds.x0, 0.75f - 0.03f);
}

TEST(crosshair, automatic_time_zero_hides_on_the_fourth_vblank)
{
	crosshair_system system({ 2 });
	xml_data_node *root = xml_string_read("<crosshairs><autotime val=\"0\"/></crosshairs>", nullptr);
	sections::find("crosshairs")->load(system.run.machine, CONFIG_PASS_SYSTEM, root->child);
	xml_file_free(root);
	for (int n = 1; n <= 3; n++)
	{
		system.frame();
		EXPECT_EQ(system.drawn().size(), 1u) << n;
	}
	system.frame();
	EXPECT_TRUE(system.drawn().empty());
}

TEST(crosshair, on_stays_off_never_draws_and_the_fade_pulses)
{
	crosshair_system system({ 0, 1 });
	system.set_mode(0, CROSSHAIR_VISIBILITY_ON);
	system.set_mode(1, CROSSHAIR_VISIBILITY_OFF);
	std::vector<int> fades;
	for (int n = 1; n <= 400; n++)
	{
		system.frame();
		std::vector<const container_item *> quads = system.drawn();
		ASSERT_EQ(quads.size(), 1u) << n;
		if (n <= 33)
			fades.push_back(int(std::lround(quads[0]->color.r * 255.0f)));
	}
	std::vector<int> expected;
	for (int n = 1; n <= 33; n++)
	{
		const int counter = (8 * n) & 0xff;
		const int t = (counter & 0x80) ? (~counter & 0x7f) : (counter & 0x7f);
		expected.push_back(160 + 3 * t / 4);
	}
	EXPECT_EQ(fades, expected);
	EXPECT_EQ(fades[0], 166);
	EXPECT_EQ(fades[14], 250);
	EXPECT_EQ(fades[15], 255);
	EXPECT_EQ(fades[31], 160);
}

TEST(crosshair, pictures_come_from_files_or_in_the_players_colour)
{
	crosshair_system system({ 0, 7 }, true);
	system.set_mode(0, CROSSHAIR_VISIBILITY_ON);
	system.set_mode(7, CROSSHAIR_VISIBILITY_ON);
	system.frame();
	std::vector<const container_item *> quads = system.drawn();
	ASSERT_EQ(quads.size(), 2u);
	expect_pixel(quads[0], 1, 1, 0xff00ff00);   // cross1.png from the system's folder

	// player 8's built-in picture is black, on transparent white
	expect_pixel(quads[1], 0, 0, 0xff000000);
	expect_pixel(quads[1], 99, 99, 0xff000000);
	expect_pixel(quads[1], 49, 49, 0x00ffffff);
	EXPECT_EQ(quads[1]->texture->bitmap->width, 100);

	// a name that has no file falls back to the built-in picture: blue for player 1
	crosshair_settings settings;
	crosshair_get_settings(system.run.machine, 0, &settings);
	std::snprintf(settings.name, sizeof(settings.name), "nosuchpic");
	crosshair_set_settings(system.run.machine, 0, &settings);
	system.frame();
	quads = system.drawn();
	ASSERT_EQ(quads.size(), 2u);
	expect_pixel(quads[0], 0, 0, 0xff4040ff);
}

TEST(crosshair, the_configuration_keeps_modes_pictures_and_the_automatic_time)
{
	crosshair_system system({ 0, 3 });
	const sections::section *section = sections::find("crosshairs");
	ASSERT_NE(section, nullptr);

	const auto save = [&]() {
		xml_data_node *root = xml_file_create();
		xml_data_node *node = xml_add_child(root, "crosshairs", nullptr);
		section->save(system.run.machine, CONFIG_PASS_SYSTEM, node);
		const std::string text = rendtest::children_text(node);
		xml_file_free(root);
		return text;
	};
	const auto load = [&](const char *text, int type = CONFIG_PASS_SYSTEM) {
		xml_data_node *root = xml_string_read(text, nullptr);
		section->load(system.run.machine, type, root->child);
		xml_file_free(root);
	};

	EXPECT_EQ(save(), "");

	load("<crosshairs><crosshair player=\"3\" mode=\"1\" pic=\"abcdefghijklmnopqrst\"/>"
	     "<crosshair player=\"0\" mode=\"7\"/><crosshair player=\"5\" mode=\"0\"/><crosshair player=\"9\" mode=\"0\"/>"
	     "<autotime val=\"40\"/><autotime val=\"3\"/></crosshairs>");
	crosshair_settings settings;
	crosshair_get_settings(system.run.machine, 3, &settings);
	EXPECT_EQ(settings.mode, CROSSHAIR_VISIBILITY_ON);
	EXPECT_STREQ(settings.name, "abcdefghijkl");
	EXPECT_EQ(settings.auto_time, 40);
	crosshair_get_settings(system.run.machine, 0, &settings);
	EXPECT_EQ(settings.mode, CROSSHAIR_VISIBILITY_AUTO);
	crosshair_get_settings(system.run.machine, 5, &settings);
	EXPECT_EQ(settings.used, 0);
	EXPECT_EQ(settings.mode, CROSSHAIR_VISIBILITY_OFF);
	EXPECT_EQ(save(), "crosshair player=3 mode=1 pic=abcdefghijkl;autotime val=40;");

	// out of range values are ignored one by one; other files do not count
	load("<crosshairs><autotime val=\"51\"/><crosshair player=\"3\" mode=\"2\"/></crosshairs>");
	load("<crosshairs><crosshair player=\"0\" mode=\"0\"/></crosshairs>", CONFIG_PASS_DEFAULT);
	EXPECT_EQ(save(), "autotime val=40;");
}
