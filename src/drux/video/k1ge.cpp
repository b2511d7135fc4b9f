// k1ge.cpp - the SNK K1GE and K2GE LCD controllers.
//
// One line is drawn at the start of the next line-time, so line L shows the
// registers as they were when line L + 1 began. The monochrome chip draws
// shades 0-7, the colour chip the 12-bit colour words themselves; either is
// a pen of the system's palette.
#include "drux/video/k1ge.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

constexpr int LINES = 199;          // 152 shown, then vertical blanking
constexpr int VISIBLE_LINES = 152;
constexpr int WIDTH = 160;
// In the units of video_screen_get_hpos; register 0x008 reads 480 / 4 = 120 when this position is
// reached.
constexpr int HBLANK_OFF_HPOS = 480;

struct k1ge_state;
typedef void (*line_renderer)(k1ge_state *chip, int line);

// The line timer, the register handlers and the renderers work on this one state. It is filled in
// by the start function, and the reset function then arms the line timer, which keeps re-arming
// itself.
struct k1ge_state
{
	const k1ge_interface *     intf;
	running_device *           screen;
	devcb_resolved_write8      vblank_pin_w;
	devcb_resolved_write8      hblank_pin_w;
	// Points into a memory region owned by the machine. Registers, palettes, sprite table, plane
	// maps and character data all live in it at fixed offsets, so the renderers need no other
	// source.
	uint8_t *                  vram;
	uint8_t                    wba_h, wba_v, wsi_h, wsi_v;   // window latched at line 0
	// The only difference between the two chips once they are running; set at start.
	line_renderer              draw;
	emu_timer *                timer;
	emu_timer *                hblank_on_timer;
	bitmap_t *                 bitmap;
};

k1ge_state *get_safe_token(running_device *device) { return static_cast<k1ge_state *>(device->token); }

// Low byte first: bytes 0x34, 0x12 give 0x1234.
uint16_t word_at(const uint8_t *vram, unsigned offset) { return uint16_t(vram[offset] | (vram[offset + 1] << 8)); }

// Shades or colour words of one layer's pixels, by the tile's palette
// select bit, colour palette and 2-bit pixel value.
struct layer_pens
{
	unsigned mono_base;     // 0x100 sprites, 0x108 plane 1, 0x110 plane 2
	unsigned colour_base;   // 0x200, 0x280, 0x300
	unsigned compat_base;   // 0x380, 0x3A0, 0x3C0
};

constexpr layer_pens SPRITE_PENS = { 0x100, 0x200, 0x380 };
constexpr layer_pens PLANE1_PENS = { 0x108, 0x280, 0x3a0 };
constexpr layer_pens PLANE2_PENS = { 0x110, 0x300, 0x3c0 };

enum class pen_mode { mono, colour, compat };

// Callers skip value 0, which is transparent, so it is never looked up here. In colour mode, plane
// 2 with colour 3 and value 1 reads the word at 0x300 + 24 + 2 = 0x31a. In compat mode the
// monochrome shade becomes an index: plane 1 with select 1 and value 2 reads the shade at 0x10e,
// and a shade of 5 then picks the word at 0x3a0 + 16 + 10 = 0x3ba.
uint16_t layer_pen(const uint8_t *vram, pen_mode mode, const layer_pens &pens, unsigned select, unsigned colour,
                   unsigned value)
{
	switch (mode)
	{
		case pen_mode::mono: return vram[pens.mono_base + 4 * select + value];
		case pen_mode::colour: return word_at(vram, pens.colour_base + 8 * colour + 2 * value);
		case pen_mode::compat:
		default: return word_at(vram, pens.compat_base + 16 * select + 2 * (vram[pens.mono_base + 4 * select + value] & 7));
	}
}

// The 2-bit pixel k (0 leftmost) of a character's row.
unsigned char_pixel(const uint8_t *vram, unsigned character, unsigned row, unsigned k, bool hflip)
{
	// A character is 16 bytes, one word per row. Character 511, row 7 reads 0x3ffe and 0x3fff,
	// which is why the start function insists on a region of 0x4000 bytes.
	const uint16_t bits = word_at(vram, 0x2000 + 16 * character + 2 * row);
	// The leftmost pixel sits in bits 15-14, so k = 0 shifts by 14; flipped, k = 0 takes bits 1-0
	// instead.
	return hflip ? (bits >> (2 * k)) & 3 : (bits >> (14 - 2 * k)) & 3;
}

// The map is 32 by 32 word entries, 256 pixels each way, and scrolling wraps round it. Pixels of
// value 0 leave the row as it was, so the layers drawn earlier show through.
void draw_plane(const uint8_t *vram, uint16_t *row, int line, unsigned map, unsigned sx, unsigned sy,
                const layer_pens &pens, pen_mode mode)
{
	const unsigned r = (unsigned(line) + sy) & 0xff;
	const unsigned map_row = map + 64 * (r / 8);
	for (int x = 0; x < WIDTH; x++)
	{
		const unsigned px = (unsigned(x) + sx) & 0xff;
		// Entry bits: 0-8 character, 9-12 colour, 13 palette select, 14 vertical flip, 15
		// horizontal flip.
		const uint16_t entry = word_at(vram, map_row + 2 * (px / 8));
		const unsigned char_row = (entry & 0x4000) ? 7 - (r & 7) : (r & 7);
		const unsigned v = char_pixel(vram, entry & 0x1ff, char_row, px & 7, (entry & 0x8000) != 0);
		if (v != 0)
			row[x] = layer_pen(vram, mode, pens, (entry >> 13) & 1, (entry >> 9) & 0x0f, v);
	}
}

// Draws the sprites of one priority that touch this line, in two passes: the first walks the table
// forwards to work out positions, the second paints backwards. The arrays have room for all 64
// entries, so kept cannot run past them.
void draw_sprites(const uint8_t *vram, uint16_t *row, int line, unsigned priority, pen_mode mode)
{
	uint8_t keep_x[64], keep_y[64], keep_n[64];
	int kept = 0;
	uint8_t x = 0, y = 0;
	for (unsigned n = 0; n < 64; n++)
	{
		const uint8_t *entry = vram + 0x800 + 4 * n;
		// A chained sprite adds its offset to the previous entry's final position, which already
		// includes the scroll; an unchained one starts from the scroll registers. This must come
		// before the priority test, since an entry may be chained to one of another priority. The
		// sums wrap at 256.
		x = uint8_t(((entry[1] & 0x04) ? x : vram[0x020]) + entry[2]);
		y = uint8_t(((entry[1] & 0x02) ? y : vram[0x021]) + entry[3]);
		if (unsigned((entry[1] >> 3) & 3) != priority)
			continue;
		if ((line >= y || y > 248) && line < ((y + 8) & 0xff))
		{
			keep_x[kept] = x;
			keep_y[kept] = y;
			keep_n[kept] = uint8_t(n);
			kept++;
		}
	}
	// from the last to the first: the lower entry ends up in front
	for (int i = kept - 1; i >= 0; i--)
	{
		const unsigned n = keep_n[i];
		const uint8_t *entry = vram + 0x800 + 4 * n;
		const uint8_t attr = entry[1];
		const unsigned character = entry[0] | ((attr & 1) << 8);
		const unsigned char_row = (attr & 0x40) ? unsigned(keep_y[i] - line - 1) & 7 : unsigned(line - keep_y[i]) & 7;
		const unsigned select = (attr >> 5) & 1;
		// The colour palette comes from a separate table with one byte per sprite, not from the
		// four-byte entry.
		const unsigned colour = vram[0xc00 + n] & 0x0f;
		for (unsigned k = 0; k < 8; k++)
		{
			// Wrapping lets a sprite slide in from the left: with x = 252, pixels 0-3 fall off
			// screen and pixel 4 lands in column 0.
			const unsigned column = (keep_x[i] + k) & 0xff;
			if (column >= unsigned(WIDTH))
				continue;
			const unsigned v = char_pixel(vram, character, char_row, k, (attr & 0x80) != 0);
			if (v != 0)
				row[column] = layer_pen(vram, mode, SPRITE_PENS, select, colour, v);
		}
	}
}

// The end is exclusive, and nothing is drawn when from is not below to.
void fill(uint16_t *row, int from, int to, uint16_t pen)
{
	for (int x = from; x < to; x++)
		row[x] = pen;
}

// Window, background, then the layers back to front, then the window's sides.
void render_line(k1ge_state *chip, int line, pen_mode mode, uint16_t outside, uint16_t background)
{
	const uint8_t *vram = chip->vram;
	uint16_t *row = bitmap_addr16(chip->bitmap, line, 0);
	// The sum is an int and does not wrap at 256, so a window starting at 100 with height 255
	// simply runs to the bottom. Lines outside it skip the layers altogether.
	if (line < chip->wba_v || line >= chip->wba_v + chip->wsi_v)
	{
		fill(row, 0, WIDTH, outside);
		return;
	}
	fill(row, 0, WIDTH, background);
	// This bit swaps the depth of the two planes. Map, scroll pair and pens have to move together,
	// or a plane would be drawn with the other one's settings.
	const bool plane2_front = (vram[0x030] & 0x80) != 0;
	const unsigned back_map = plane2_front ? 0x1000 : 0x1800;
	const unsigned front_map = plane2_front ? 0x1800 : 0x1000;
	const unsigned back_scroll = plane2_front ? 0x032 : 0x034;
	const unsigned front_scroll = plane2_front ? 0x034 : 0x032;
	const layer_pens &back_pens = plane2_front ? PLANE1_PENS : PLANE2_PENS;
	const layer_pens &front_pens = plane2_front ? PLANE2_PENS : PLANE1_PENS;
	// Priority 1 lies behind both planes, 2 between them and 3 in front. Priority 0 is never
	// requested, so those sprites stay hidden, though they still serve as a base for chained ones.
	draw_sprites(vram, row, line, 1, mode);
	draw_plane(vram, row, line, back_map, vram[back_scroll], vram[back_scroll + 1], back_pens, mode);
	draw_sprites(vram, row, line, 2, mode);
	draw_plane(vram, row, line, front_map, vram[front_scroll], vram[front_scroll + 1], front_pens, mode);
	draw_sprites(vram, row, line, 3, mode);
	// The sides go last because planes and sprites are drawn across the full width and must be
	// covered. With wba_h = 20 and wsi_h = 100, columns 0-19 and 120-159 get the outside pen.
	fill(row, 0, chip->wba_h < WIDTH ? chip->wba_h : WIDTH, outside);
	if (chip->wba_h + chip->wsi_h < WIDTH)
		fill(row, chip->wba_h + chip->wsi_h, WIDTH, outside);
}

// The top two bits must be exactly 10; with any other pattern the callers use background entry 0.
bool background_on(const uint8_t *vram) { return (vram[0x118] & 0xc0) == 0x80; }

void k1ge_render_line(k1ge_state *chip, int line)
{
	const uint8_t *vram = chip->vram;
	render_line(chip, line, pen_mode::mono, vram[0x012] & 7, background_on(vram) ? vram[0x118] & 7 : 0);
}

void k2ge_render_line(k1ge_state *chip, int line)
{
	const uint8_t *vram = chip->vram;
	// Here the register values are indices into two tables of eight colour words, outside at 0x3f0
	// and background at 0x3e0, rather than shades.
	const uint16_t outside = word_at(vram, 0x3f0 + 2 * (vram[0x012] & 7));
	const uint16_t background = word_at(vram, 0x3e0 + (background_on(vram) ? 2 * (vram[0x118] & 7) : 0));
	render_line(chip, line, (vram[0x7e2] & 0x80) ? pen_mode::compat : pen_mode::colour, outside, background);
}

void k1ge_device_start(running_device *device)
{
	k1ge_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	chip->intf = static_cast<const k1ge_interface *>(device->baseconfig->static_config);
	if (chip->intf == nullptr)
		throw_fatalerror("%s: no configuration", dynstr_text(&device->tag));
	devcb_resolve_write8(&chip->vblank_pin_w, &chip->intf->vblank_pin_w, device);
	devcb_resolve_write8(&chip->hblank_pin_w, &chip->intf->hblank_pin_w, device);
	chip->timer = timer_alloc(machine, k1ge_timer_callback, device, __FILE__, __LINE__, "k1ge_timer_callback");
	chip->hblank_on_timer = timer_alloc(machine, k1ge_hblank_on_timer_callback, device, __FILE__, __LINE__,
	                                    "k1ge_hblank_on_timer_callback");
	chip->screen = machine_find_device(machine, chip->intf->screen_tag);
	chip->vram = memory_region_base(machine, chip->intf->vram_tag);
	if (chip->screen == nullptr)
		throw_fatalerror("%s: no screen '%s'", dynstr_text(&device->tag), chip->intf->screen_tag);
	if (chip->vram == nullptr || memory_region_size(machine, chip->intf->vram_tag) < 0x4000)
		throw_fatalerror("%s: no 16 KB region '%s'", dynstr_text(&device->tag), chip->intf->vram_tag);
	// The private bitmap takes the screen's size and format, so that k1ge_update can copy it
	// across without offsets. The screen must have passed the null check before this point.
	const screen_config *config = static_cast<const screen_config *>(chip->screen->baseconfig->inline_config);
	chip->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(chip->screen),
	                                             video_screen_get_height(chip->screen), bitmap_format(config->format));
	chip->draw = k1ge_render_line;
}

void k2ge_device_start(running_device *device)
{
	// The shared start function sets the monochrome renderer, so the replacement has to follow it.
	k1ge_device_start(device);
	get_safe_token(device)->draw = k2ge_render_line;
}

void k1ge_device_reset(running_device *device)
{
	k1ge_state *chip = get_safe_token(device);
	uint8_t *vram = chip->vram;
	// These stores bypass k1ge_w, so they call no pin handler and 0x7e2 is cleared whatever 0x7f0
	// holds.
	vram[0x000] = 0;
	vram[0x002] = 0;
	vram[0x003] = 0;
	// Together with the zero origin, a size of 255 by 255 opens the window over the whole 160 by
	// 152 picture.
	vram[0x004] = 0xff;
	vram[0x005] = 0xff;
	vram[0x007] = 0xc6;
	vram[0x012] = 0;
	vram[0x020] = 0;
	vram[0x021] = 0;
	vram[0x030] = 0;
	std::memset(vram + 0x032, 0, 4);
	// Six palettes of four bytes; the first byte of each belongs to the transparent value and is
	// left alone.
	for (unsigned palette = 0x100; palette < 0x118; palette += 4)
		std::memset(vram + palette + 1, 7, 3);
	vram[0x118] = 7;
	vram[0x400] = 0xff;
	vram[0x402] = 0x80;
	vram[0x7e0] = 0x52;
	vram[0x7e2] = 0;
	timer_arm_once(chip->timer,
	               video_screen_get_time_until_pos(chip->screen, (video_screen_get_vpos(chip->screen) + 1) % LINES, 0),
	               0);
}

// Both pins are optional, and each call to a handler is guarded by this test.
bool pin_bound(const devcb_resolved_write8 &pin) { return pin.write != nullptr; }

} // anonymous namespace

// Runs at the start of each line and arms itself for the next, going from 198 back to 0.
void k1ge_timer_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	k1ge_state *chip = get_safe_token(device);
	uint8_t *vram = chip->vram;
	const int y = video_screen_get_vpos(chip->screen);
	if (y >= VISIBLE_LINES)
	{
		vram[0x010] |= 0x40;
		if ((vram[0x000] & 0x80) && pin_bound(chip->vblank_pin_w))
			devcb_call_write8(&chip->vblank_pin_w, 0, 1);
	}
	if (y == 0)
	{
		chip->wba_h = vram[0x002];
		chip->wba_v = vram[0x003];
		chip->wsi_h = vram[0x004];
		chip->wsi_v = vram[0x005];
		vram[0x010] &= ~0x40;
		if ((vram[0x000] & 0x80) && pin_bound(chip->vblank_pin_w))
			devcb_call_write8(&chip->vblank_pin_w, 0, 0);
	}
	if ((y <= VISIBLE_LINES - 2 || y == LINES - 1) && pin_bound(chip->hblank_pin_w))
	{
		if (vram[0x000] & 0x40)
			devcb_call_write8(&chip->hblank_pin_w, 0, 1);
		timer_arm_once(chip->hblank_on_timer, video_screen_get_time_until_pos(chip->screen, y, HBLANK_OFF_HPOS), 0);
	}
	if (y >= 1 && y <= VISIBLE_LINES)
		chip->draw(chip, y - 1);
	timer_arm_once(chip->timer, video_screen_get_time_until_pos(chip->screen, (y + 1) % LINES, 0), 0);
}

void k1ge_hblank_on_timer_callback(running_machine *, void *ptr, int32_t)
{
	k1ge_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	if (pin_bound(chip->hblank_pin_w))
		devcb_call_write8(&chip->hblank_pin_w, 0, 0);
}

// Offsets repeat every 0x800 bytes, so the sprite table, maps and characters are out of reach
// here. The two beam positions are computed on each read and not taken from vram.
uint8_t k1ge_r(running_device *device, offs_t offset)
{
	k1ge_state *chip = get_safe_token(device);
	switch (offset & 0x7ff)
	{
		case 0x008: return uint8_t(video_screen_get_hpos(chip->screen) / 4);
		case 0x009: return uint8_t(video_screen_get_vpos(chip->screen));
		default: return chip->vram[offset & 0x7ff];
	}
}

void k1ge_w(running_device *device, offs_t offset, uint8_t data)
{
	k1ge_state *chip = get_safe_token(device);
	uint8_t *vram = chip->vram;
	offset &= 0x7ff;
	switch (offset)
	{
		// The pin follows the enable bit at once: setting bit 7 during blanking raises it without
		// waiting for the next line, and clearing the bit drops it.
		case 0x000:
			if (pin_bound(chip->vblank_pin_w))
				devcb_call_write8(&chip->vblank_pin_w, 0, (data & 0x80) ? (vram[0x010] >> 6) & 1 : 0);
			break;
		case 0x030: data &= 0x80; break;
		case 0x101: case 0x102: case 0x103: case 0x105: case 0x106: case 0x107:
		case 0x109: case 0x10a: case 0x10b: case 0x10d: case 0x10e: case 0x10f:
		case 0x111: case 0x112: case 0x113: case 0x115: case 0x116: case 0x117:
			data &= 0x07;
			break;
		// The mode register is locked: unless 0x7f0 holds 0xaa the write is dropped and the old
		// value stays.
		case 0x7e2:
			if (vram[0x7f0] != 0xaa)
				return;
			data &= 0x80;
			break;
		default:
			// Odd offsets are the high bytes of colour words. Keeping four bits limits a word to
			// 0xfff, inside the 4096 pens that k2ge_palette_init sets up.
			if (offset >= 0x200 && offset <= 0x3ff && (offset & 1))
				data &= 0x0f;
			break;
	}
	vram[offset] = data;
}

// No drawing happens here; the line timer has already filled the bitmap, which is copied within
// cliprect.
void k1ge_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_copy_flip_scroll(bitmap, get_safe_token(device)->bitmap, 0, 0, 0, 0, cliprect);
}

void k1ge_palette_init(running_machine *machine, const uint8_t *)
{
	// Shade 0 is white and shade 7 black.
	static const uint8_t grey[8] = { 0xff, 0xdb, 0xb6, 0x92, 0x6d, 0x49, 0x24, 0x00 };
	for (int shade = 0; shade < 8; shade++)
		palette_set_entry_color(machine->palette, shade, rgb_t(0xff000000u | grey[shade] * 0x010101u));
}

// The pen number is the colour word itself, with red in the low four bits. Multiplying by 0x11
// stretches 0-15 to 0-255: word 0xf80 becomes red 0x00, green 0x88, blue 0xff.
void k2ge_palette_init(running_machine *machine, const uint8_t *)
{
	for (int b = 0; b < 16; b++)
		for (int g = 0; g < 16; g++)
			for (int r = 0; r < 16; r++)
				palette_set_entry_color(machine->palette, b * 256 + g * 16 + r,
				                        rgb_t(0xff000000u | (r * 0x11u) << 16 | (g * 0x11u) << 8 | b * 0x11u));
}

namespace {

// States not listed leave info untouched. DEVICE_INFO_START is answered by the two callers, since
// it is where the chips differ.
void kxge_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(k1ge_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(k1ge_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SNK K1GE"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "KxGE"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/k1ge"); break;
	}
}

} // anonymous namespace

void k1ge_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_START)
		info->f = reinterpret_cast<genf>(k1ge_device_start);
	else
		kxge_common_info(state, info);
}

void k2ge_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_START)
		info->f = reinterpret_cast<genf>(k2ge_device_start);
	else
		kxge_common_info(state, info);
}
