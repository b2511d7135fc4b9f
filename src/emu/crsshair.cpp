// crsshair.cpp - crosshairs: pictures, automatic hiding, drawing and the
// "crosshairs" configuration section.
#include "emu/crsshair.h"

#include "emu/machine.h"
#include "emu/config.h"
#include "emu/inptport.h"
#include "emu/render.h"
#include "emu/rendutil.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/xmlfile.h"

#include <cstdio>
#include <cstring>

/* ----- the built-in picture ----- */

// A ring crossed by two diagonals that flare into arrowheads at the corners,
// 100 x 100, symmetric top to bottom: the top 50 rows, one bit per pixel,
// most significant first. Computed in half-pixel units from the centre, so
// that every pixel centre has odd coordinates.
namespace {

// Keeps one crosshair per player in a single global state and draws it as a textured quad.
// crosshair_init scans the input fields, marks the players that need one, builds their pictures
// and registers the callbacks. From then on crosshair_vblank_update refreshes positions, the pulse
// and automatic hiding once per frame, and crosshair_draw_screen only reads the result.
// Configuration loading and the settings calls change the same state and rebuild pictures through
// crosshair_make_bitmap, so crosshair_init, which clears everything, has to come first.
constexpr int CROSSHAIR_RAW_SIZE = 100;
// Rounded up to whole bytes: (100 + 7) / 8 is 13, so the last 4 bits of each row stay unused.
constexpr int CROSSHAIR_RAW_ROWBYTES = (CROSSHAIR_RAW_SIZE + 7) / 8;

constexpr bool crosshair_pixel(int x, int y)
{
	// Maps 0 to 99 onto the odd numbers -99 to 99, so no pixel lies on an axis and mirrored pixels
	// give equal ax and ay.
	const int dx = 2 * x - 99, dy = 2 * y - 99;
	const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
	const int r2 = dx * dx + dy * dy;
	// Comparing squares avoids a root; 48 to 62 half pixels is a ring between 24 and 31 pixels
	// from the centre.
	const bool ring = r2 >= 48 * 48 && r2 <= 62 * 62;
	const int off = ax > ay ? ax - ay : ay - ax;   // distance from a diagonal, scaled by sqrt 2
	const int along = ax + ay;
	const bool shaft = along >= 24 && off <= 6;
	// The arrowhead widens along the diagonal: at along 140 off may reach 6, the same as the
	// shaft, and at the corner pixel, where along is 198, (60 + 58 * 7) / 10 allows 46.
	const bool arrow = along >= 140 && off * 10 <= 60 + (along - 140) * 7;
	return ring || shaft || arrow;
}

struct crosshair_picture
{
	uint8_t bits[CROSSHAIR_RAW_SIZE / 2][CROSSHAIR_RAW_ROWBYTES];
};

constexpr crosshair_picture make_crosshair_picture()
{
	crosshair_picture picture{};
	for (int y = 0; y < CROSSHAIR_RAW_SIZE / 2; y++)
		for (int x = 0; x < CROSSHAIR_RAW_SIZE; x++)
			if (crosshair_pixel(x, y))
				picture.bits[y][x / 8] |= uint8_t(0x80 >> (x % 8));
	return picture;
}

constexpr crosshair_picture crosshair_raw = make_crosshair_picture();

static_assert(sizeof(crosshair_raw.bits) == 650, "50 rows of 13 bytes");
static_assert((crosshair_raw.bits[49][49 / 8] & (0x80 >> (49 % 8))) == 0, "the centre stays open");
static_assert((crosshair_raw.bits[0][0] & 0x80) != 0, "the arrowheads reach the corners");

// Players 1 to 8: blue, red, green, yellow, magenta, cyan, white, black.
const uint32_t crosshair_colors[MAX_PLAYERS] = { 0xff4040ff, 0xffff4040, 0xff40ff40, 0xffffff40,
	                                             0xffff40ff, 0xff40ffff, 0xffffffff, 0x00000000 };

/* ----- state ----- */

struct crosshair_global
{
	uint8_t          usage;
	uint8_t          used[MAX_PLAYERS];
	uint8_t          mode[MAX_PLAYERS];
	uint8_t          visible[MAX_PLAYERS];
	bitmap_t *       bitmap[MAX_PLAYERS];
	render_texture * texture[MAX_PLAYERS];
	running_device * screen[MAX_PLAYERS];
	float            x[MAX_PLAYERS], y[MAX_PLAYERS];
	float            last_x[MAX_PLAYERS], last_y[MAX_PLAYERS];
	uint8_t          fade;
	uint8_t          animation_counter;
	uint16_t         auto_time;
	uint16_t         time[MAX_PLAYERS];
	char             name[MAX_PLAYERS][CROSSHAIR_PIC_NAME_LENGTH + 1];
};

// Cleared with memset at start and exit, so the members have to stay plain data for which zero
// bits mean idle.
crosshair_global global;

// The texture goes first because it was given the bitmap and must not outlive it. Both pointers
// are nulled, so a second call for the same player does nothing.
void free_picture(int player)
{
	if (global.texture[player] != nullptr)
		render_texture_free(global.texture[player]);
	global.texture[player] = nullptr;
	if (global.bitmap[player] != nullptr)
		bitmap_destroy(global.bitmap[player]);
	global.bitmap[player] = nullptr;
}

// Replaces the player's picture. A name chosen by the user is tried alone; the numbered file is
// tried only without one. If nothing loads, the built-in ring is drawn, so the player has a bitmap
// afterwards unless its allocation throws.
void crosshair_make_bitmap(running_machine *machine, int player)
{
	free_picture(player);

	char filename[CROSSHAIR_PIC_NAME_LENGTH + 16];
	bitmap_t *bitmap = nullptr;
	if (global.name[player][0] != 0)
	{
		std::snprintf(filename, sizeof(filename), "%s.png", global.name[player]);
		bitmap = render_load_png("crosshairpath", nullptr, filename, nullptr, nullptr);
	}
	else
	{
		std::snprintf(filename, sizeof(filename), "cross%d.png", player + 1);
		bitmap = render_load_png("crosshairpath", machine->basename, filename, nullptr, nullptr);
		if (bitmap == nullptr)
			bitmap = render_load_png("crosshairpath", nullptr, filename, nullptr, nullptr);
	}

	if (bitmap == nullptr)
	{
		bitmap = bitmap_create(CROSSHAIR_RAW_SIZE, CROSSHAIR_RAW_SIZE, BITMAP_FORMAT_ARGB32);
		if (bitmap == nullptr)
			throw std::bad_alloc();
		bitmap_fill_rect(bitmap, nullptr, 0x00ffffff);
		// The OR forces full alpha: the eighth colour, 0x00000000, becomes solid black,
		// 0xff000000.
		const uint32_t color = 0xff000000 | crosshair_colors[player];
		for (int y = 0; y < CROSSHAIR_RAW_SIZE / 2; y++)
		{
			uint32_t *top = bitmap_addr32(bitmap, y, 0);
			// Row y is mirrored to row 99 - y, so 0 pairs with 99 and 49 with 50.
			uint32_t *bottom = bitmap_addr32(bitmap, CROSSHAIR_RAW_SIZE - 1 - y, 0);
			for (int x = 0; x < CROSSHAIR_RAW_SIZE; x++)
				if (crosshair_raw.bits[y][x / 8] & (0x80 >> (x % 8)))
					top[x] = bottom[x] = color;
		}
	}

	global.bitmap[player] = bitmap;
	global.texture[player] = render_texture_alloc(render_texture_hq_scale, nullptr);
	render_texture_set_bitmap(global.texture[player], bitmap, nullptr, TEXTURE_ARGB32, nullptr);
}

void set_name(int player, const char *name)
{
	// Cuts longer names to 12 characters and keeps the terminator.
	std::snprintf(global.name[player], sizeof(global.name[player]), "%s", name);
}

void crosshair_exit(running_machine *)
{
	for (int player = 0; player < MAX_PLAYERS; player++)
		free_picture(player);
	std::memset(&global, 0, sizeof(global));
}

void crosshair_vblank_update(running_device *screen, void *, int vblank_state)
{
	// Acts on one of the two blanking states only; otherwise the pulse and the hiding delay would
	// run at double speed.
	if (!vblank_state)
		return;

	// a triangle wave from 160 to 255 and back over 32 frames
	global.animation_counter = uint8_t(global.animation_counter + 8);
	// The counter wraps after 32 steps of 8. At 0x78 t is 120 on the way up, at 0x80 it peaks at
	// 127, and at 0x88 it is back to 119.
	const int t = (global.animation_counter & 0x80) ? (~global.animation_counter & 0x7f)
	                                                : (global.animation_counter & 0x7f);
	// A t of 127 gives 160 + 95 = 255, so the sum fits the byte.
	global.fade = uint8_t(160 + (3 * t) / 4);

	for (int player = 0; player < MAX_PLAYERS; player++)
	{
		if (global.used[player])
			input_port_crosshair_position(screen->machine, player, &global.x[player], &global.y[player]);
		if (global.mode[player] != CROSSHAIR_VISIBILITY_AUTO)
			continue;
		if (global.x[player] != global.last_x[player] || global.y[player] != global.last_y[player])
		{
			global.last_x[player] = global.x[player];
			global.last_y[player] = global.y[player];
			global.visible[player] = 1;
			global.time[player] = 0;
		}
		else if (global.time[player] > global.auto_time * 12 + 2)
			global.visible[player] = 0;
		// Counted after the test, so the first still frame compares 1. With auto_time 15 the limit
		// is 182 and the crosshair vanishes on the 183rd still frame. The cap keeps a long pause
		// from wrapping back to 0.
		if (global.time[player] < UINT16_MAX)
			global.time[player]++;
	}
}

void crosshair_config_load(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_PASS_SYSTEM || parentnode == nullptr)
		return;

	for (xml_data_node *node = xml_find_sibling(parentnode->child, "crosshair"); node != nullptr;
	     node = xml_find_sibling(node->next, "crosshair"))
	{
		const int player = xml_attribute_int(node, "player", -1);
		// A missing player number reads as -1 and is skipped, as are players without a crosshair
		// in this machine.
		if (player < 0 || player >= MAX_PLAYERS || !global.used[player])
			continue;
		const int mode = xml_attribute_int(node, "mode", CROSSHAIR_VISIBILITY_AUTO);
		if (mode >= CROSSHAIR_VISIBILITY_OFF && mode <= CROSSHAIR_VISIBILITY_AUTO)
		{
			global.mode[player] = uint8_t(mode);
			// Automatic mode starts hidden here and appears with the next movement seen by
			// crosshair_vblank_update.
			global.visible[player] = (mode == CROSSHAIR_VISIBILITY_ON);
		}
		// A missing pic attribute empties the name, which brings back the default picture.
		set_name(player, xml_attribute_string(node, "pic", ""));
		crosshair_make_bitmap(machine, player);
	}

	xml_data_node *autonode = xml_find_sibling(parentnode->child, "autotime");
	if (autonode != nullptr)
	{
		const int autotime = xml_attribute_int(autonode, "val", CROSSHAIR_VISIBILITY_AUTOTIME_DEFAULT);
		if (autotime >= CROSSHAIR_VISIBILITY_AUTOTIME_MIN && autotime <= CROSSHAIR_VISIBILITY_AUTOTIME_MAX)
			global.auto_time = uint16_t(autotime);
	}
}

void crosshair_config_save(running_machine *, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_PASS_SYSTEM || parentnode == nullptr)
		return;

	for (int player = 0; player < MAX_PLAYERS; player++)
	{
		if (!global.used[player])
			continue;
		xml_data_node *node = xml_add_child(parentnode, "crosshair", nullptr);
		if (node == nullptr)
			continue;
		xml_set_attribute_int(node, "player", player);
		bool changed = false;
		if (global.mode[player] != CROSSHAIR_VISIBILITY_AUTO)
		{
			xml_set_attribute_int(node, "mode", global.mode[player]);
			changed = true;
		}
		if (global.name[player][0] != 0)
		{
			xml_set_attribute(node, "pic", global.name[player]);
			changed = true;
		}
		// A node with nothing but the player number would only restate defaults, so it is removed
		// again.
		if (!changed)
			xml_delete_node(node);
	}

	if (global.auto_time != CROSSHAIR_VISIBILITY_AUTOTIME_DEFAULT)
	{
		xml_data_node *node = xml_add_child(parentnode, "autotime", nullptr);
		if (node != nullptr)
			xml_set_attribute_int(node, "val", global.auto_time);
	}
}

bool valid_player(int player)
{
	return player >= 0 && player < MAX_PLAYERS;
}

} // namespace

/* ----- interface ----- */

void crosshair_init(running_machine *machine)
{
	add_exit_callback(machine, crosshair_exit);
	// Has to precede the memset, which would wipe the last pointers to pictures still held.
	for (int player = 0; player < MAX_PLAYERS; player++)
		free_picture(player);
	std::memset(&global, 0, sizeof(global));
	global.auto_time = CROSSHAIR_VISIBILITY_AUTOTIME_DEFAULT;

	for (const input_port_config *port = machine->portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (field->crossaxis == 0 || !valid_player(field->player))
				continue;
			const int player = field->player;
			global.usage = 1;
			global.used[player] = 1;
			global.mode[player] = CROSSHAIR_VISIBILITY_AUTO;
			global.visible[player] = 1;
			global.screen[player] = machine->primary_screen;
			// A player with several such fields gets here once for each; every pass frees the
			// picture of the one before.
			crosshair_make_bitmap(machine, player);
		}

	if (global.usage)
		config_register_section(machine, "crosshairs", crosshair_config_load, crosshair_config_save);
	if (machine->primary_screen != nullptr)
		video_screen_register_vblank_callback(machine->primary_screen, crosshair_vblank_update, nullptr);
}

int crosshair_get_usage()
{
	return global.usage;
}

void crosshair_set_screen(running_machine *, int player, running_device *screen)
{
	if (valid_player(player))
		global.screen[player] = screen;
}

void crosshair_get_settings(running_machine *, int player, crosshair_settings *settings)
{
	if (!valid_player(player))
		return;
	settings->used = global.used[player];
	settings->mode = global.mode[player];
	// The value fits a byte: it is the default, a configuration value of at most 50, or a byte
	// from crosshair_set_settings.
	settings->auto_time = uint8_t(global.auto_time);
	std::memcpy(settings->name, global.name[player], sizeof(settings->name));
}

void crosshair_set_settings(running_machine *machine, int player, const crosshair_settings *settings)
{
	if (!valid_player(player))
		return;
	global.auto_time = settings->auto_time;
	global.used[player] = settings->used;
	global.mode[player] = settings->mode;
	global.visible[player] = (settings->mode == CROSSHAIR_VISIBILITY_ON);

	char name[CROSSHAIR_PIC_NAME_LENGTH + 1];
	// The precision bounds the read as well as the copy, so a name filling its array without a
	// terminator is cut to 12 characters.
	std::snprintf(name, sizeof(name), "%.*s", CROSSHAIR_PIC_NAME_LENGTH, settings->name);
	// Building a picture may search and load files, so it is done only for a changed name.
	if (std::strcmp(name, global.name[player]) != 0)
	{
		std::memcpy(global.name[player], name, sizeof(name));
		crosshair_make_bitmap(machine, player);
	}
}

void crosshair_draw_screen(running_device *screen)
{
	// a screen no view shows keeps its container from frame to frame: its
	// crosshairs would pile up there
	if (!global.usage || !render_is_live_screen(screen))
		return;
	render_container *container = nullptr;
	for (int player = 0; player < MAX_PLAYERS; player++)
	{
		// A player can be visible without a texture, because crosshair_set_settings builds a
		// picture only when the name changes.
		if (!global.visible[player] || global.texture[player] == nullptr ||
		    (global.screen[player] != screen && global.screen[player] != CROSSHAIR_SCREEN_ALL))
			continue;
		if (container == nullptr)
			container = render_container_get_screen(screen);
		if (container == nullptr)
			return;
		const uint32_t fade = global.fade;
		// The quad spans 0.06 by 0.08 of the container, which is square on a 4:3 screen: 4 * 0.06
		// equals 3 * 0.08. Alpha 0xc0 is about 75 percent, and the grey level carries the pulse.
		render_container_add_quad(container, global.x[player] - 0.03f, global.y[player] - 0.04f,
		                          global.x[player] + 0.03f, global.y[player] + 0.04f,
		                          (0xc0u << 24) | (fade << 16) | (fade << 8) | fade, global.texture[player],
		                          prim_flag_blend(BLEND_ALPHA));
	}
}
