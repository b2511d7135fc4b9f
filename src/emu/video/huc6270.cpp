// huc6270.cpp - the HuC6270 video display controller, line by line.
#include "emu/video/huc6270.h"

#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "emu/video/huc6202.h"
#include "emu/video/huc6260.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

// Emulates two VDC chips, one line at a time. Port writes fill a chip's registers and, for some of
// them, act at once on VRAM, scroll or width. A line tick draws the current line into pce_bitmap
// from the present registers, background first and sprites over it by way of a tag per position,
// then advances pce_scanline and steps the vertical segments, which raise interrupts and copy the
// sprite table. Both chips share the scanline counter and one interrupt line. pce_vh_start must
// run first, since it sets each chip's VRAM pointer.
vdc_chip vdc[2];
int pce_scanline;
bitmap_t *pce_bitmap;

namespace {

running_machine *vdc_machine;
uint8_t vdc_vram[2][0x10000];
int vdc_irq_state = CLEAR_LINE;   // the last state given to the line

// A plane byte's eight pixels, one a nibble, the leftmost (bit 7) in the
// low nibble: four planes shifted by 0-3 and ORed give eight colours.
constexpr uint32_t expand_plane(uint32_t b)
{
	uint32_t out = 0;
	for (int i = 0; i < 8; i++)
		out |= ((b >> (7 - i)) & 1u) << (4 * i);
	return out;
}

struct plane_table
{
	uint32_t v[256];
	constexpr plane_table() : v()
	{
		for (uint32_t b = 0; b < 256; b++)
			v[b] = expand_plane(b);
	}
};
constexpr plane_table planes;

// The tags of eight pixels from the OR of their plane bytes: byte i is 1
// where pixel i (bit 7 - i) is opaque.
struct tag_table
{
	uint8_t v[256][8];
	constexpr tag_table() : v()
	{
		for (uint32_t m = 0; m < 256; m++)
			for (int i = 0; i < 8; i++)
				v[m][i] = uint8_t((m >> (7 - i)) & 1);
	}
};
constexpr tag_table opaque_tags;
static_assert(planes.v[0x80] == 0x1 && planes.v[0x01] == 0x10000000, "the leftmost pixel in the low nibble");

constexpr uint8_t increments[4] = { 1, 32, 64, 128 };

inline uint16_t vram_word(const vdc_chip &v, uint32_t word)
{
	// Word addresses wrap at 8000h, so word 8001h reads word 1; writes through vram_store do not
	// wrap.
	const uint32_t byte = (word * 2) & 0xffff;
	return uint16_t(v.vram[byte] | (v.vram[(byte + 1) & 0xffff] << 8));
}

// A clear of a line already clear is not queued again (status polling).
void irq(int state)
{
	if (state == CLEAR_LINE && vdc_irq_state == CLEAR_LINE)
		return;
	vdc_irq_state = state;
	if (vdc_machine != nullptr && vdc_machine->firstcpu != nullptr)
		cpu_queue_input_line(vdc_machine->firstcpu, 0, state);
}

// A byte at 10000h or above is outside the 64 KB and is only logged.
inline void vram_store(int chip, uint32_t byte, uint8_t data)
{
	if (byte >= 0x10000)
		logerror("VDC #%d: Write to VRAM offset %05X\n", chip, unsigned(byte));
	else
		vdc[chip].vram[byte] = data;
}

void set_width(vdc_chip &v, int width)
{
	v.physical_width = width;
	// The entry at x = width is 512 and closes the last pixel. At width 336 the entries begin 0,
	// 1, 3, so pixel 0 fills one position and pixel 1 fills two.
	for (int x = 0; x <= width; x++)
		v.position[x] = uint16_t(x * VDC_LINE / width);
}

void vram_dma(int chip)
{
	vdc_chip &v = vdc[chip];
	const uint16_t dcr = v.regs[VDC_DCR];
	const uint16_t src_step = (dcr & 0x04) != 0 ? 0xffff : 1;
	const uint16_t dst_step = (dcr & 0x08) != 0 ? 0xffff : 1;
	uint16_t src = v.regs[VDC_SOUR], dst = v.regs[VDC_DESR];
	// LENR holds the length less one: 0 copies one word and FFFFh copies 65,536, which is why the
	// count is 32 bits wide.
	for (uint32_t n = uint32_t(v.regs[VDC_LENR]) + 1; n != 0; n--)
	{
		// Words move one by one, so in an overlapping copy the source can read words this loop has
		// already stored: SOUR 0 to DESR 1 going up repeats word 0.
		const uint16_t word = vram_word(v, src);
		vram_store(chip, uint32_t(dst) * 2, uint8_t(word));
		vram_store(chip, uint32_t(dst) * 2 + 1, uint8_t(word >> 8));
		src = uint16_t(src + src_step);
		dst = uint16_t(dst + dst_step);
	}
	v.regs[VDC_SOUR] = src;
	v.regs[VDC_DESR] = dst;
	v.regs[VDC_LENR] = 0xffff;
	v.status |= 0x10;
	if ((dcr & 0x02) != 0)
		irq(ASSERT_LINE);
}

void satb_check(vdc_chip &v)
{
	if ((v.regs[VDC_DCR] & 0x10) == 0 && v.satb_request == 0)
		return;
	// A written DVSSR is good for one copy; DCR bit 4 repeats it without a request. Sprites are
	// drawn from this copy, so later VRAM writes to the table stay unseen until the next one.
	v.satb_request = 0;
	for (uint32_t i = 0; i < 256; i++)
		v.sprite_table[i] = vram_word(v, uint32_t(v.regs[VDC_DVSSR]) + i);
	// vdc_line_step has already counted down for this line, so status 08 comes four steps later.
	if ((v.regs[VDC_DCR] & 0x01) != 0)
		v.satb_countdown = 4;
}

// status |= bit with an asserted line when the control bit allows it
inline void sprite_raise(vdc_chip &v, int bit, uint16_t enable)
{
	v.status |= bit;
	if ((v.regs[VDC_CR] & enable) != 0)
		irq(ASSERT_LINE);
}

} // namespace

/* ----- ports ----- */

void vdc_port_w(int chip, offs_t offset, uint8_t data)
{
	vdc_chip &v = vdc[chip];
	const int reg = v.register_index;
	switch (offset & 3)
	{
		case 0:
			v.register_index = data & 0x1f;
			break;
		case 1:
			break;
		case 2:
			v.regs[reg] = uint16_t((v.regs[reg] & 0xff00) | data);
			// The low byte of a VRAM word only waits in the latch; the high byte stores both, so
			// the low byte goes first. HDR acts on its low byte alone: 1Fh gives 31 * 8 + 8 = 256
			// pixels.
			if (reg == 2)
				v.write_latch = data;
			else if (reg == VDC_BYR)
				v.y_scroll = v.regs[VDC_BYR];
			else if (reg == VDC_HDR)
				set_width(v, (data & 0x3f) * 8 + 8);
			break;
		case 3:
			v.regs[reg] = uint16_t((v.regs[reg] & 0x00ff) | (data << 8));
			switch (reg)
			{
				case 2:
				{
					const uint32_t byte = uint32_t(v.regs[0]) * 2;
					vram_store(chip, byte, v.write_latch);
					vram_store(chip, byte + 1, data);
					v.regs[0] = uint16_t(v.regs[0] + v.increment);
					break;
				}
				case VDC_CR: v.increment = increments[(data >> 3) & 3]; break;
				// y_scroll changes at once, but vdc_advance_y_scroll still adds 1 before the next
				// line unless it is the first of the display.
				case VDC_BYR: v.y_scroll = v.regs[VDC_BYR]; break;
				// The copy runs to its end inside this write, so SOUR, DESR, DCR and LENR's low
				// byte must be set before.
				case VDC_LENR: vram_dma(chip); break;
				case VDC_DVSSR: v.satb_request = 1; break;
				default: break;
			}
			break;
	}
}

uint8_t vdc_port_r(int chip, offs_t offset)
{
	vdc_chip &v = vdc[chip];
	switch (offset & 3)
	{
		case 0:
		{
			const uint8_t status = uint8_t(v.status);
			v.status &= 0x10;
			// Both chips drive the same line, so a status read of either one clears it.
			irq(CLEAR_LINE);
			return status;
		}
		case 1:
			return 0;
		case 2:
			return v.vram[(uint32_t(v.regs[1]) * 2) & 0xffff];
		default:
		{
			const uint8_t data = v.vram[(uint32_t(v.regs[1]) * 2 + 1) & 0xffff];
			if (v.register_index == 2)
				v.regs[1] = uint16_t(v.regs[1] + v.increment);
			return data;
		}
	}
}

uint8_t vdc_0_r(address_space *, offs_t offset) { return vdc_port_r(0, offset); }
void vdc_0_w(address_space *, offs_t offset, uint8_t data) { vdc_port_w(0, offset, data); }
uint8_t vdc_1_r(address_space *, offs_t offset) { return vdc_port_r(1, offset); }
void vdc_1_w(address_space *, offs_t offset, uint8_t data) { vdc_port_w(1, offset, data); }

/* ----- the segment machine ----- */

void vdc_line_step(running_machine *, int chip)
{
	vdc_chip &v = vdc[chip];
	bool raised = false;
	auto raise = [&](int bit) {
		v.status |= bit;
		raised = true;
	};
	v.current_line++;
	v.segment_line++;
	v.raster_count++;
	if (v.satb_countdown != 0 && --v.satb_countdown == 0 && (v.regs[VDC_DCR] & 0x01) != 0)
		raise(0x08);
	// The tick has already moved pce_scanline, so the new frame forces VSW here whatever segment
	// was left.
	if (pce_scanline == 0)
	{
		v.segment = VDC_VSW;
		v.segment_line = 0;
		v.vblank_raised = 0;
		v.current_line = 0;
	}
	for (bool moved = true; moved;)
	{
		moved = false;
		switch (v.segment)
		{
			case VDC_VSW:
				if (v.segment_line >= (v.regs[VDC_VPR] & 0x1f))
					v.segment = VDC_VDS, moved = true;
				break;
			case VDC_VDS:
				if (v.segment_line >= (v.regs[VDC_VPR] >> 8))
					v.segment = VDC_VDW, v.raster_count = 64, moved = true;
				break;
			case VDC_VDW:
				if (v.segment_line > (v.regs[VDC_VDWR] & 0x1ff))
				{
					v.segment = VDC_VCR;
					moved = true;
					v.vblank_raised = 1;
					if ((v.regs[VDC_CR] & 0x08) != 0)
						raise(0x20);
					satb_check(v);
				}
				break;
			default:
				if (v.segment_line > 2 && v.segment_line >= (v.regs[VDC_VCRR] & 0xff))
					v.segment = VDC_VSW, v.current_line = 0, moved = true;
				break;
		}
		if (moved)
			v.segment_line = 0;
	}
	if (v.raster_count == v.regs[VDC_RCR] && (v.regs[VDC_CR] & 0x04) != 0)
		raise(0x04);
	// A display window too long for the frame never reaches VCR, as with VDWR 1FFh; VBLANK and the
	// sprite-table copy then happen on the last line.
	if (v.current_line == 261 && v.vblank_raised == 0)
	{
		v.vblank_raised = 1;
		if ((v.regs[VDC_CR] & 0x08) != 0)
			raise(0x20);
		satb_check(v);
	}
	if (raised)
		irq(HOLD_LINE);
}

void vdc_advance_y_scroll(int chip)
{
	vdc_chip &v = vdc[chip];
	v.y_scroll = v.segment_line == 0 ? v.regs[VDC_BYR] : v.y_scroll + 1;
}

/* ----- renderers ----- */

void vdc_draw_bg_line(int chip, bool opaque_only, uint8_t *tags, uint16_t *pixels)
{
	vdc_chip &v = vdc[chip];
	// Nothing is written on this path, so callers must have cleared the tags.
	if ((v.regs[VDC_CR] & 0x80) == 0 || v.physical_width <= 0)
		return;
	static constexpr int widths[4] = { 32, 64, 128, 128 };
	const int width = v.physical_width;
	const uint32_t map_width = uint32_t(widths[(v.regs[VDC_MWR] >> 4) & 3]);
	const int height_mask = (v.regs[VDC_MWR] & 0x40) != 0 ? 0x1ff : 0xff;
	const int y = v.y_scroll & 0x1ff & height_mask;
	const uint32_t map_row = uint32_t(y >> 3) * map_width;
	const uint32_t first_column = (v.regs[VDC_BXR] & 0x3ff) >> 3;
	const uint16_t *pens = vce.pens;
	const uint16_t *position = v.position;
	const uint8_t *vram = v.vram;
	// The fine scroll starts the first character left of the line: BXR 13 gives column 1 and x =
	// -5, so that character shows only pixels 5-7. One more character than fits is therefore
	// fetched.
	int x = -(v.regs[VDC_BXR] & 7);
	for (int i = 0; i <= width / 8; i++, x += 8)
	{
		const uint16_t entry = vram_word(v, map_row + ((first_column + uint32_t(i)) & (map_width - 1)));
		const uint32_t address = (uint32_t(entry & 0xfff) * 32 + uint32_t(y & 7) * 2) & 0xffff;
		const uint8_t b0 = vram[address], b1 = vram[(address + 1) & 0xffff];
		const uint8_t b2 = vram[(address + 16) & 0xffff], b3 = vram[(address + 17) & 0xffff];
		const uint32_t colours = planes.v[b0] | (planes.v[b1] << 1) | (planes.v[b2] << 2) | (planes.v[b3] << 3);
		const uint32_t palette = uint32_t(entry >> 12) << 4;
		// The short path needs one position a pixel, no clipping, and pen 0 written under
		// transparent pixels, which opaque_only forbids.
		if (width == VDC_LINE && x >= 0 && x + 8 <= VDC_LINE && !opaque_only)
		{
			// a whole character at one position a pixel
			std::memcpy(tags + x, opaque_tags.v[b0 | b1 | b2 | b3], 8);
			uint16_t out[8];
			for (int n = 0; n < 8; n++)
			{
				const uint32_t colour = (colours >> (4 * n)) & 15;
				out[n] = pens[(palette | colour) & (colour != 0 ? 0x1ffu : 0u)];
			}
			std::memcpy(pixels + x, out, sizeof(out));
			continue;
		}
		const int first = x < 0 ? -x : 0, last = x + 8 > width ? width - x : 8;
		for (int n = first; n < last; n++)
		{
			const uint32_t colour = (colours >> (4 * n)) & 15;
			const uint8_t tag = colour != 0 ? 1 : 0;
			const bool write = !(opaque_only && colour == 0);
			const uint16_t pen = pens[colour != 0 ? palette | colour : 0];
			for (int p = position[x + n]; p < position[x + n + 1]; p++)
			{
				tags[p] = tag;
				if (write)
					pixels[p] = pen;
			}
		}
	}
}

void vdc_sprite_row(int chip, int cell, int row, bool xflip, bool, uint8_t out[16])
{
	const vdc_chip &v = vdc[chip];
	// A plane is 16 words, so cell 2, row 3 reads words 67, 83, 99 and 115. Vertical flip is
	// already in the row the caller passes.
	const uint32_t word = uint32_t(cell) * 32 + uint32_t(row);
	const uint16_t plane0 = vram_word(v, word), plane1 = vram_word(v, word + 16);
	const uint16_t plane2 = vram_word(v, word + 32), plane3 = vram_word(v, word + 48);
	for (int i = 0; i < 16; i++)
	{
		const int bit = xflip ? i : 15 - i;
		out[i] = uint8_t(((plane0 >> bit) & 1) | (((plane1 >> bit) & 1) << 1) | (((plane2 >> bit) & 1) << 2) |
		                 (((plane3 >> bit) & 1) << 3));
	}
}

namespace {

// 16 decoded pixels of sprite n from x on.
void draw_sprite_pixels(vdc_chip &v, int n, const uint8_t row[16], int x, uint32_t palette, bool front,
                        uint8_t *tags, uint16_t *pixels)
{
	const int width = v.physical_width;
	// Tag 2 is sprite 0, so a later opaque pixel that meets it is the collision.
	const uint8_t own = uint8_t(2 + n);
	for (int i = 0; i < 16; i++, x++)
	{
		const uint32_t c = row[i];
		if (c == 0 || x < 0 || x >= width)
			continue;
		const int first = v.position[x];
		const uint8_t t = tags[first];
		// Sprites come in table order, so the first opaque one owns the pixel. Behind an opaque
		// background it draws nothing but still takes the tag, which hides later sprites there.
		if (t <= 1)
		{
			if (front || t == 0)
			{
				const uint16_t pen = vce.pens[0x100 + palette + c];
				for (int p = first; p < v.position[x + 1]; p++)
				{
					pixels[p] = pen;
					tags[p] = own;
				}
			}
			tags[first] = own;
		}
		else if (t == 2)
			sprite_raise(v, 0x01, 0x01);
	}
}

} // namespace

void vdc_draw_sprite_line(running_machine *, int chip, int line, uint8_t *tags, uint16_t *pixels)
{
	vdc_chip &v = vdc[chip];
	static constexpr int heights[4] = { 16, 32, 64, 64 };
	int count = 0;
	uint8_t row[16];
	for (int n = 0; n < 64; n++)
	{
		const uint16_t *s = &v.sprite_table[n * 4];
		const int y = (s[0] & 0x3ff) - 64;
		const int x = (s[1] & 0x3ff) - 32;
		const uint16_t attr = s[3];
		const int height = heights[(attr >> 12) & 3];
		// Raw coordinates of 0 hide a sprite. Sprites skipped here do not count toward the limit,
		// but one partly or wholly off the left edge does.
		if (y > line || y == -64 || x == -32 || x >= v.physical_width || line >= y + height)
			continue;
		// The limit is 16 cells a line, and a wide sprite uses two; if its second is the 17th,
		// only its left half is drawn.
		if (++count > 16)
		{
			sprite_raise(v, 0x02, 0x02);
			continue;
		}
		const bool wide = (attr & 0x0100) != 0;
		const bool xflip = (attr & 0x0800) != 0, yflip = (attr & 0x8000) != 0;
		int cell = s[2] & (wide ? 0x7fc : 0x7fe);
		if (height == 32)
			cell &= ~4;
		else if (height == 64)
			cell &= ~0xc;
		const int r = line - y;
		// For a flipped sprite of height 32, r = 5 gives cell row 1 and pixel row 10, which is row
		// 26 = 31 - 5.
		const int cell_row = yflip ? ((height - 1) >> 4) - (r >> 4) : r >> 4;
		const int first = cell + cell_row * 4;
		const int pixel_row = yflip ? 15 - (r & 15) : r & 15;
		const uint32_t palette = uint32_t(attr & 0x0f) << 4;
		const bool front = (attr & 0x80) != 0;
		// A flipped wide sprite swaps its two cells as well as mirroring each.
		vdc_sprite_row(chip, wide && xflip ? first + 2 : first, pixel_row, xflip, yflip, row);
		draw_sprite_pixels(v, n, row, x, palette, front, tags, pixels);
		if (!wide)
			continue;
		if (++count == 17)
		{
			sprite_raise(v, 0x02, 0x02);
			continue;
		}
		vdc_sprite_row(chip, xflip ? first : first + 2, pixel_row, xflip, yflip, row);
		draw_sprite_pixels(v, n, row, x + 16, palette, front, tags, pixels);
	}
}

/* ----- the PC Engine's video ----- */

void pce_vh_start(running_machine *machine)
{
	logerror("*** pce_vh_start\n");
	vdc_machine = machine;
	vdc_irq_state = CLEAR_LINE;
	std::memset(vdc, 0, sizeof(vdc));
	std::memset(vdc_vram, 0, sizeof(vdc_vram));
	vce_reset();
	for (int chip = 0; chip < 2; chip++)
	{
		// These follow the clear, which leaves a null VRAM pointer; step 1 and width 8 match
		// registers of 0.
		vdc[chip].vram = vdc_vram[chip];
		vdc[chip].increment = 1;
		set_width(vdc[chip], 8);
	}
	vpc_reset();
	pce_scanline = 0;
	running_device *screen = machine->primary_screen;
	const screen_config *config = static_cast<const screen_config *>(screen->baseconfig->inline_config);
	// The ticks write rows 0-261 and columns up to 597, so the screen must be at least 262 high
	// and 598 wide.
	pce_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(screen),
	                                           video_screen_get_height(screen), bitmap_format(config->format));
}

uint32_t pce_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_copy_flip_scroll(bitmap, pce_bitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

void pce_line_tick(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	const int line = pce_scanline;
	uint16_t *row = bitmap_addr16(pce_bitmap, line, 0);
	const uint16_t border =
		line >= 14 && line <= 255 ? vce_pen(0x100) : uint16_t(palette_get_black_pen(machine));
	vdc_chip &v = vdc[0];
	if (v.segment != VDC_VDW)
	{
		std::fill_n(row, pce_bitmap->width, border);
	}
	else
	{
		// the background writes every tag and position of the line
		uint8_t tags[VDC_LINE];
		const bool background = (v.regs[VDC_CR] & 0x80) != 0 && v.physical_width > 0;
		if (background)
		{
			std::fill_n(row, VDC_LINE_X, border);
			std::fill(row + VDC_LINE_X + VDC_LINE, row + pce_bitmap->width, border);
		}
		else
		{
			std::fill_n(row, pce_bitmap->width, border);
			std::memset(tags, 0, sizeof(tags));
		}
		vdc_advance_y_scroll(0);
		vdc_draw_bg_line(0, false, tags, row + VDC_LINE_X);
		if ((v.regs[VDC_CR] & 0x40) != 0)
			vdc_draw_sprite_line(machine, 0, v.segment_line, tags, row + VDC_LINE_X);
	}
	pce_scanline = (line + 1) % 262;
	vdc_line_step(machine, 0);
}
