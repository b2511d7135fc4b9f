// vdc8563.cpp - the MOS 8563/8568 VDC: register file, RAM with change
// flags, block copy and fill, and the per-frame redraw of changed cells.
#include "emu/video/vdc8563.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Register numbers run from 0x00 to 0x24. The port handlers cut the index to 6 bits, so they must
// also turn away 0x25-0x3f before touching reg[].
constexpr int VDC_REGS = 0x25;

// Port writes change reg, the pointers and the RAM, and flag the addresses they touch; the frame
// update reads these back and clears the flags of the cells it draws. The token holds no drawing
// target, because the bitmap is passed in with each update.
struct vdc8563_state
{
	running_device *screen;
	int32_t  state;
	uint8_t  reg[VDC_REGS];
	uint8_t  index;
	// Running pointers for registers 0x12/0x13 and 0x20/0x21. They are kept at full 16 bits and
	// masked only when they address RAM; reg[] has no copy of them.
	uint16_t addr, src;
	// Derived from register pairs when the port is written, so code that changes reg[] in another
	// way must recompute them too.
	uint16_t videoram_start, colorram_start, fontram_start, videoram_size;
	int32_t  rastering;
	uint8_t *ram;      // 64 KB of video RAM, then `dirty`
	uint8_t *dirty;    // one change flag per RAM address
	uint8_t  fontdirty[512];
	// mask is 0x3fff or 0xffff, one less than a power of two, so an AND wraps any address into the
	// RAM in use.
	uint16_t mask, fontmask;
	// Machine time in seconds up to which blinking has been accounted for.
	double   cursor_time;
	int32_t  cursor_on;
	int32_t  changed;
};

vdc8563_state *get_safe_token(running_device *device)
{
	return static_cast<vdc8563_state *>(device->token);
}

inline uint16_t cursor_addr(const vdc8563_state *v)
{
	return uint16_t(((v->reg[0x0e] << 8) | v->reg[0x0f]) & v->mask);
}

// Stores b at a (already masked) and marks the cell only when it changes.
inline void mark_write(vdc8563_state *v, uint16_t a, uint8_t b)
{
	if (v->ram[a] == b)
		return;
	v->ram[a] = b;
	v->dirty[a] = 1;
	// The top address bits decide whether a lies in the character set. Glyphs take 16 bytes each,
	// so an 8 KB set fills the 512 flags exactly: a = 0x2345 gives flag 0x34.
	if ((a & v->fontmask) == (v->fontram_start & v->fontmask))
		v->fontdirty[(a & 0x1ff0) >> 4] = 1;
}

void vdc8563_start(running_device *device)
{
	vdc8563_state *v = get_safe_token(device);
	running_machine *machine = device->machine;
	const vdc8563_interface *intf = static_cast<const vdc8563_interface *>(device->baseconfig->static_config);
	v->screen = intf != nullptr && intf->screen != nullptr ? machine_find_device(machine, intf->screen) : nullptr;
	// One block holds RAM and flags, so the single "vdc8563->ram" entry below covers both halves
	// and the flags match the RAM after a restore.
	v->ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x20000, __FILE__, __LINE__);
	v->dirty = v->ram + 0x10000;
	bool small = intf != nullptr && intf->ram16konly != 0;
	v->mask = small ? 0x3fff : 0xffff;
	v->fontmask = small ? 0x2000 : 0xe000;

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The fields pass as untyped pointers, so size must equal the width of each field. mask,
	// fontmask and screen are left out because start derives them from the configuration.
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "vdc8563->ram", v->ram, 1, 0x20000 },
		{ "vdc8563->reg", v->reg, 1, VDC_REGS },
		{ "vdc8563->state", &v->state, 4, 1 },
		{ "vdc8563->index", &v->index, 1, 1 },
		{ "vdc8563->addr", &v->addr, 2, 1 },
		{ "vdc8563->src", &v->src, 2, 1 },
		{ "vdc8563->videoram_start", &v->videoram_start, 2, 1 },
		{ "vdc8563->colorram_start", &v->colorram_start, 2, 1 },
		{ "vdc8563->fontram_start", &v->fontram_start, 2, 1 },
		{ "vdc8563->videoram_size", &v->videoram_size, 2, 1 },
		{ "vdc8563->rastering", &v->rastering, 4, 1 },
		{ "vdc8563->fontdirty", v->fontdirty, 1, 512 },
		{ "vdc8563->cursor_time", &v->cursor_time, 8, 1 },
		{ "vdc8563->cursor_on", &v->cursor_on, 4, 1 },
		{ "vdc8563->changed", &v->changed, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
}

// Leaves RAM, its change flags and the values derived from the configuration as they are; only
// registers, pointers and cursor state go back to their starting values.
void vdc8563_reset(running_device *device)
{
	vdc8563_state *v = get_safe_token(device);
	std::memset(v->reg, 0, sizeof(v->reg));
	std::memset(v->fontdirty, 0, sizeof(v->fontdirty));
	v->index = 0;
	v->addr = v->src = 0;
	v->videoram_start = v->colorram_start = v->fontram_start = v->videoram_size = 0;
	v->cursor_on = 0;
	v->changed = 0;
	v->cursor_time = 0.0;
	v->state = 1;
	v->rastering = 1;
}

/* ----- drawing ----- */

struct vdc_canvas
{
	bitmap_t *bitmap;
	int       w, h;
};

// Draws eight pixels with bit 7 leftmost, so 0x81 sets x and x + 7. Clipping covers the top,
// bottom and right edges; x must not be negative, and the callers start at 8.
inline void draw_byte(const vdc_canvas &c, int x, int y, uint8_t bits, uint16_t fg, uint16_t bg)
{
	if (y < 0 || y >= c.h)
		return;
	uint16_t *p = bitmap_addr16(c.bitmap, y, 0);
	for (int i = 0; i < 8; i++, bits <<= 1)
		if (x + i < c.w)
			p[x + i] = (bits & 0x80) ? fg : bg;
}

// Both corners are inclusive, and a box whose end lies before its start draws nothing. That is how
// the side borders vanish when there are no rows.
void fill_box(const vdc_canvas &c, int x0, int y0, int x1, int y1, uint16_t color)
{
	if (x0 < 0) x0 = 0;
	if (y0 < 0) y0 = 0;
	if (x1 >= c.w) x1 = c.w - 1;
	if (y1 >= c.h) y1 = c.h - 1;
	for (int y = y0; y <= y1; y++)
	{
		uint16_t *p = bitmap_addr16(c.bitmap, y, 0);
		for (int x = x0; x <= x1; x++)
			p[x] = color;
	}
}

void cursor_blink(vdc8563_state *v, double now, int height)
{
	// Character clocks in a frame: scan lines times the line length. With height 8, reg 4 = 32,
	// reg 5 = 0 and reg 0 = 126 this is 256 * 127 = 32512, giving a period of about 0.26 s.
	int f = (height * v->reg[4] + (v->reg[5] & 0x1f)) * (v->reg[0] + 1);
	if ((v->reg[8] & 3) == 1 || (v->reg[8] & 3) == 3)
		f >>= 1;
	// With no frame timing set, as after a reset, the cursor keeps its present state and the mode
	// bits are not looked at.
	if (f == 0)
		return;
	double period = f * 16.0 / 2000000.0;
	if (v->reg[0x19] & 0x10)
		period *= 2;
	switch (v->reg[0x0a] & 0x60)
	{
		case 0x00: v->cursor_on = 1; return;
		case 0x20: v->cursor_on = 0; return;
		case 0x60: period *= 2; break;
		default:   break;
	}
	if (period < now - v->cursor_time)
	{
		// Adding the period instead of storing now keeps the remainder, so the blink rate does not
		// drift with the update rate.
		v->cursor_time += period;
		v->dirty[cursor_addr(v)] = 1;
		v->cursor_on ^= 1;
	}
}

void draw_cursor(vdc8563_state *v, const vdc_canvas &c, int x, int y, int height, uint16_t color)
{
	int s = v->reg[0x0a] & 0x1f, e = v->reg[0x0b] & 0x1f;
	// The end line is inclusive and limited to the cell. Height 8 with start 6 and end 7 gives 2
	// lines; a start beyond the end gives no cursor.
	int n = e < height ? e + 1 - s : height - s;
	if (n > 0)
		fill_box(c, x, y + s, x + 7, y + s + n - 1, color);
}

void draw_bitmap_mode(vdc8563_state *v, const vdc_canvas &c, int height, uint16_t fg, uint16_t bg)
{
	std::memset(v->dirty, 1, size_t(v->mask) + 1);
	uint16_t p = v->videoram_start & v->mask;
	for (int r = 0; r < v->reg[6]; r++)
	{
		for (int col = 0; col < v->reg[1]; col++)
		{
			for (int y = 0; y < height; y++)
			{
				uint16_t a = uint16_t((p * 16 + y) & v->mask);
				if (v->dirty[a])
				{
					draw_byte(c, 8 + 8 * col, height + r * height + y, v->ram[a], fg, bg);
					v->dirty[a] = 0;
				}
			}
			p = uint16_t((p + 1) & v->mask);
		}
		// Register 0x1b holds addresses skipped after each row, so rows lie reg 1 + reg 0x1b
		// apart.
		p = uint16_t((p + v->reg[0x1b]) & v->mask);
	}
}

// Covers the skipped addresses between rows as well, since videoram_size counts them: 25 rows of
// 80 + 0 give 2000 flags.
void mark_text_area(vdc8563_state *v)
{
	for (uint32_t i = 0; i < v->videoram_size; i++)
		v->dirty[(v->videoram_start + i) & v->mask] = 1;
}

void draw_text_mode(vdc8563_state *v, const vdc_canvas &c, int height, bool attributes, uint16_t fg_mono,
                    uint16_t bg_mono)
{
	mark_text_area(v);
	uint16_t cur = cursor_addr(v);
	uint16_t t = v->videoram_start & v->mask, a = v->colorram_start & v->mask;
	for (int r = 0; r < v->reg[6]; r++)
	{
		for (int col = 0; col < v->reg[1]; col++)
		{
			if (v->dirty[t] || (attributes && v->dirty[a]))
			{
				int x = 8 + 8 * col, y = height + r * height;
				uint16_t fg = fg_mono, bg = bg_mono, cursor_color = fg_mono;
				uint32_t glyph = uint32_t(v->ram[t]) * 16 + v->fontram_start;
				if (attributes)
				{
					uint8_t attr = v->ram[a];
					fg = uint16_t(0x10 + (attr & 0x0f));
					bg = uint16_t(0x10 + ((attr & 0x70) >> 4));
					cursor_color = fg;
					// Attribute bit 7 picks the second 256 glyphs. Attribute 0x9e with character
					// 0x41 and the font at 0x2000 gives glyph 0x141 at 0x3410, foreground 0x1e and
					// background 0x11.
					glyph = ((((attr << 1) & 0x100) | v->ram[t]) * 16u + v->fontram_start);
				}
				else
					cursor_color = uint16_t(v->reg[0x1a] & 0x0f);
				// Sixteen lines are drawn whatever the cell height. With height 8 the lower eight
				// spill into the next row, which paints over them, so rows must be drawn from top
				// to bottom.
				for (int line = 0; line < 16; line++)
					draw_byte(c, x, y + line, v->ram[(glyph + line) & v->mask], fg, bg);
				// The cursor is a solid box over the glyph, so it has to follow the glyph lines.
				if (v->cursor_on && t == cur)
					draw_cursor(v, c, x, y, height, cursor_color);
				v->dirty[t] = 0;
				if (attributes)
					v->dirty[a] = 0;
			}
			t = uint16_t((t + 1) & v->mask);
			a = uint16_t((a + 1) & v->mask);
		}
		t = uint16_t((t + v->reg[0x1b]) & v->mask);
		a = uint16_t((a + v->reg[0x1b]) & v->mask);
	}
}

} // namespace

void vdc8563_port_w(running_device *device, uint32_t offset, uint8_t data)
{
	vdc8563_state *v = get_safe_token(device);
	if (!(offset & 1))
	{
		v->index = data;
		return;
	}
	int n = v->index & 0x3f;
	if (n >= VDC_REGS)
		return;
	switch (n)
	{
		case 0x01: case 0x04: case 0x06: case 0x1b:
			v->reg[n] = data;
			v->changed = 1;
			v->videoram_size = uint16_t(v->reg[6] * (v->reg[1] + v->reg[0x1b]));
			break;
		case 0x0a: case 0x0b: case 0x0e: case 0x0f:
			// Flagged before the store, because cursor_addr reads these registers: the cell the
			// cursor is leaving must be redrawn without it.
			v->dirty[cursor_addr(v)] = 1;
			v->reg[n] = data;
			break;
		case 0x0c: case 0x0d:
			v->reg[n] = data;
			v->changed = 1;
			v->videoram_start = uint16_t((v->reg[0x0c] << 8) | v->reg[0x0d]);
			break;
		case 0x12: v->addr = uint16_t((v->addr & 0x00ff) | (data << 8)); break;
		case 0x13: v->addr = uint16_t((v->addr & 0xff00) | data); break;
		case 0x14: case 0x15:
			v->reg[n] = data;
			v->changed = 1;
			v->colorram_start = uint16_t((v->reg[0x14] << 8) | v->reg[0x15]);
			break;
		case 0x16: case 0x19: case 0x1a:
			v->reg[n] = data;
			v->changed = 1;
			break;
		case 0x1c:
			v->reg[n] = data;
			v->changed = 1;
			v->fontram_start = uint16_t((data & 0xe0) << 8);
			break;
		case 0x1e:
		{
			v->reg[n] = data;
			// A count of 0 means 256. The whole block is done within this one write, and both
			// pointers stay past the last byte, so a further count continues from there.
			int count = data != 0 ? data : 256;
			bool copy = (v->reg[0x18] & 0x80) != 0;
			for (int i = 0; i < count; i++)
			{
				uint8_t b = v->reg[0x1f];
				// Bit 7 of register 0x18 selects copy; otherwise the last byte written to register
				// 0x1f is repeated. Copying goes upwards byte by byte, so a destination one above
				// the source spreads the first byte through the block.
				if (copy)
					b = v->ram[v->src++ & v->mask];
				mark_write(v, v->addr & v->mask, b);
				v->addr++;
			}
			break;
		}
		case 0x1f:
			v->reg[n] = data;
			mark_write(v, v->addr & v->mask, data);
			v->addr++;
			break;
		case 0x20: v->src = uint16_t((v->src & 0x00ff) | (data << 8)); break;
		case 0x21: v->src = uint16_t((v->src & 0xff00) | data); break;
		default:
			v->reg[n] = data;
			break;
	}
}

uint8_t vdc8563_port_r(running_device *device, uint32_t offset)
{
	vdc8563_state *v = get_safe_token(device);
	if (!(offset & 1))
		return v->state ? uint8_t(v->index | 0x80) : v->index;
	int n = v->index & 0x3f;
	if (n >= VDC_REGS)
		return 0xff;
	switch (n)
	{
		case 0x12: return uint8_t(v->addr >> 8);
		case 0x13: return uint8_t(v->addr);
		case 0x1e: return 0;
		case 0x1f: return v->ram[v->addr & v->mask];
		case 0x20: return uint8_t(v->src >> 8);
		case 0x21: return uint8_t(v->src);
		// Registers 0x00-0x0b read as 0 although their values are stored and used for drawing.
		default:   return n <= 0x0b ? 0 : v->reg[n];
	}
}

void vdc8563_set_rastering(running_device *device, int on)
{
	vdc8563_state *v = get_safe_token(device);
	v->changed |= 1;
	v->rastering = on;
}

uint32_t vdc8563_video_update(running_device *device, bitmap_t *bitmap, const rectangle *)
{
	vdc8563_state *v = get_safe_token(device);
	// Returning here leaves the bitmap untouched and also holds the blinking, which is stepped
	// only further down.
	if (!v->rastering)
		return 0;
	vdc_canvas c { bitmap, bitmap->width, bitmap->height };
	int height = (v->reg[9] & 0x1f) + 1;
	int h = v->reg[1], rows = v->reg[6];
	// Must come before drawing, since it sets cursor_on and flags the cursor's cell for this
	// frame.
	cursor_blink(v, attotime_to_double(timer_current_time(device->machine)), height);

	uint16_t fg = uint16_t(0x10 + (v->reg[0x1a] >> 4)), bg = uint16_t(0x10 + (v->reg[0x1a] & 0x0f));
	if (v->reg[0x19] & 0x80)
		draw_bitmap_mode(v, c, height, fg, bg);
	else
	{
		std::memset(v->fontdirty, 0, sizeof(v->fontdirty));
		draw_text_mode(v, c, height, (v->reg[0x19] & 0x40) != 0, fg, bg);
	}

	// The border is one character wide and one row high on each side, and is drawn last to cover
	// glyph lines spilling below the final row. With 80 columns, right is 655.
	uint16_t border = uint16_t(v->reg[0x1a] & 0x0f);
	int right = 8 * (h + 2) - 1;
	fill_box(c, 0, 0, right, height - 1, border);
	fill_box(c, 0, height, 7, (rows + 1) * height - 1, border);
	fill_box(c, 8 * (h + 1), height, 8 * (h + 1) + 7, (rows + 1) * height - 1, border);
	fill_box(c, 0, (rows + 1) * height, right, (rows + 2) * height - 1, border);
	v->changed = 0;
	return 0;
}

// Start and reset are local to this source and reach the device core only through these pointers,
// cast to a generic type. A state not listed leaves info unchanged.
void vdc8563_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(vdc8563_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(vdc8563_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(vdc8563_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "8563 / 8568 VDC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "8563 / 8568 VDC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video/vdc8563"); break;
	}
}
