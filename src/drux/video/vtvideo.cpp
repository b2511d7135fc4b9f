// vtvideo.cpp - the VT100 family's video processor.
#include "drux/video/vtvideo.h"

#include "lib/util/palette.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

// The device's whole state, reached through device->token. Writes to columns, skip lines and basic
// attribute only store a value here; nothing is drawn until vt_video_draw reads them, so a change
// shows from the next draw on.
struct vt_video_state
{
	devcb_resolved_read8  ram_read_cb;
	devcb_resolved_write8 irq_clear_cb;
	running_device       *screen;
	const uint8_t        *char_rom;
	uint32_t              lba7;
	uint8_t               scroll_latch;
	uint8_t               blink_flip_flop;
	uint8_t               reverse_field;
	uint8_t               basic_attribute;   // 0 underline, 1 reverse video
	uint8_t               columns;
	uint8_t               height;
	uint8_t               skip_lines;
};

// The pixels of a glyph row: normal width (10) and double width (20).
struct vt_row_pixels
{
	uint16_t normal[256][10];
	uint16_t wide[256][20];

	vt_row_pixels()
	{
		for (int b = 0; b < 256; b++)
		{
			for (int p = 0; p < 8; p++)
				normal[b][p] = uint16_t((b >> (7 - p)) & 1);
			// A glyph row has 8 dots but a cell is 10 pixels wide, so the last dot, bit 0, is
			// repeated: 0x01 sets pixels 7, 8 and 9. A stroke that reaches the right edge
			// therefore joins the next cell.
			normal[b][8] = normal[b][9] = uint16_t(b & 1);
			for (int p = 0; p < 14; p++)
				wide[b][p] = uint16_t((b >> (7 - p / 2)) & 1);
			// Twice the normal row: bits 7-1 fill pixels 0-13 two at a time, and bit 0 with its
			// repeats fills the remaining six.
			for (int p = 14; p < 20; p++)
				wide[b][p] = uint16_t(b & 1);
		}
	}
};

const vt_row_pixels &row_pixels()
{
	static const vt_row_pixels table;
	return table;
}

vt_video_state *get_safe_token(running_device *device)
{
	return static_cast<vt_video_state *>(device->token);
}

TIMER_CALLBACK(lba7_change)
{
	vt_video_state *vt = static_cast<vt_video_state *>(ptr);
	vt->lba7 ^= 1;
}

void vt_video_start(running_device *device)
{
	vt_video_state *vt = get_safe_token(device);
	const vt_video_config *config = static_cast<const vt_video_config *>(device->baseconfig->static_config);
	devcb_resolve_read8(&vt->ram_read_cb, &config->ram_read_cb, device);
	devcb_resolve_write8(&vt->irq_clear_cb, &config->irq_clear_cb, device);
	vt->screen = config->screen_tag != nullptr ? machine_find_device(device->machine, config->screen_tag) : nullptr;
	vt->char_rom = config->char_rom_tag != nullptr ? memory_region_base(device->machine, config->char_rom_tag) : nullptr;
	// 31,778,000,000,000 attoseconds are 31.778 microseconds. vt goes along as the callback's ptr,
	// which lba7_change casts back.
	timer_alloc_armed(device->machine, attotime_make(0, 31778000000000), vt, 0, lba7_change, __FILE__, __LINE__,
	                  "lba7_change");
}

void vt_video_reset(running_device *device)
{
	vt_video_state *vt = get_safe_token(device);
	if (device->machine->palette != nullptr)
	{
		palette_set_entry_color(device->machine->palette, 0, 0xff000000u);
		palette_set_entry_color(device->machine->palette, 1, 0xffffffffu);
	}
	// Neither chip write changes height, so 25 lines follow the 2 or 5 that skip_lines drops.
	vt->height = 25;
	vt->lba7 = 0;
	vt->scroll_latch = 0;
	vt->blink_flip_flop = 0;
	vt->reverse_field = 0;
	vt->basic_attribute = 0;
	vt->columns = 80;
	vt->skip_lines = 2;
}

// Glyph row of pixel row i of a cell under each line attribute.
constexpr uint8_t glyph_rows[4][10] = {
	{ 4, 4, 5, 5, 6, 6, 7, 7, 8, 8 },          // double-height bottom half
	{ 15, 15, 0, 0, 1, 1, 2, 2, 3, 3 },        // double-height top half
	{ 15, 0, 1, 2, 3, 4, 5, 6, 7, 8 },         // double width
	{ 15, 0, 1, 2, 3, 4, 5, 6, 7, 8 },         // normal
};

void draw_cell(const vt_video_state *vt, bitmap_t *bitmap, uint8_t code, int column, int row, int attribute)
{
	const int width = attribute == 2 ? 20 : 10;
	const int left = column * width, top = row * 10;
	if (left >= bitmap->width || top >= bitmap->height || vt->char_rom == nullptr)
		return;
	// A cell crossing the right or bottom edge is cut, not dropped: at left 630 on a bitmap 636
	// wide, count is 6. The memcpy below relies on this to stay inside the row.
	const int count = std::min(width, bitmap->width - left);
	const int rows = std::min(10, bitmap->height - top);
	const uint8_t *glyph = vt->char_rom + (code & 0x7f) * 16;
	// Bit 7 of the code is not part of the glyph number; it asks for inversion, and only while the
	// basic attribute is 1. Inverting before the table lookup also inverts the repeated pixels at
	// the right of the cell.
	const uint8_t invert = vt->basic_attribute == 1 && (code & 0x80) ? 0xff : 0x00;
	const vt_row_pixels &pixels = row_pixels();
	for (int i = 0; i < rows; i++)
	{
		const uint8_t bits = uint8_t(glyph[glyph_rows[attribute][i]] ^ invert);
		const uint16_t *src = attribute == 2 ? pixels.wide[bits] : pixels.normal[bits];
		std::memcpy(bitmap_addr16(bitmap, top + i, left), src, size_t(count) * sizeof(uint16_t));
	}
}

} // anonymous namespace

void vt_video_dc012_w(running_device *device, uint32_t, uint8_t data)
{
	vt_video_state *vt = get_safe_token(device);
	const uint8_t value = data & 0x0f;
	switch (value)
	{
		case 0x0: case 0x1: case 0x2: case 0x3:
			// The 4-bit latch is loaded in two halves, each write keeping the other: from 0,
			// writing 0x2 gives 2, then 0x5 puts 1 in the upper half and gives 6.
			vt->scroll_latch = uint8_t((vt->scroll_latch & 0x0c) | (data & 0x03));
			break;
		case 0x4: case 0x5: case 0x6: case 0x7:
			vt->scroll_latch = uint8_t((vt->scroll_latch & 0x03) | ((data & 0x03) << 2));
			break;
		case 0x8: vt->blink_flip_flop ^= 1; break;
		case 0x9: devcb_call_write8(&vt->irq_clear_cb, 0, 0); break;
		case 0xa: vt->reverse_field = 1; break;
		case 0xb: vt->reverse_field = 0; break;
		case 0xc: vt->basic_attribute = 0; vt->blink_flip_flop = 0; break;
		case 0xd: vt->basic_attribute = 1; vt->blink_flip_flop = 0; break;
		default:  vt->blink_flip_flop = 0; break;
	}
}

void vt_video_dc011_w(running_device *device, uint32_t, uint8_t data)
{
	vt_video_state *vt = get_safe_token(device);
	// Bit 5 picks the setting and bit 4 its value, so one write never changes both: 0x10 gives 132
	// columns, 0x30 skips 5 lines.
	if ((data & 0x20) == 0)
		vt->columns = (data & 0x10) ? 132 : 80;
	else
		vt->skip_lines = (data & 0x10) ? 5 : 2;
}

void vt_video_brightness_w(running_device *, uint32_t, uint8_t) {}

uint8_t vt_video_get_lba7(running_device *device, uint32_t)
{
	return uint8_t(get_safe_token(device)->lba7);
}

void vt_video_draw(running_device *device, bitmap_t *bitmap, const rectangle *)
{
	const vt_video_state *vt = get_safe_token(device);
	if (vt->ram_read_cb.read == nullptr || devcb_call_read8(&vt->ram_read_cb, 0) != 0x7f)
		return;
	uint32_t address = 0;
	int x = 0, line = 0, row = 0, attribute = 3;
	const int columns = vt->columns, skip = vt->skip_lines, lines = vt->skip_lines + vt->height;
	// Each pass either advances x or finishes a line, so the walk ends even when the list links
	// back to itself.
	while (line < lines)
	{
		const uint8_t code = devcb_call_read8(&vt->ram_read_cb, (address + uint32_t(x)) & 0xffff);
		if (code != 0x7f)
		{
			if (line >= skip)
				draw_cell(vt, bitmap, code, x, row, attribute);
			if (++x > columns)
			{
				line++;
				x = 0;
			}
			continue;
		}
		// Nothing here clears the bitmap, so a line that ends early is padded to its full width,
		// or old pixels would remain. Double-width lines hold half as many cells.
		if (line >= skip)
		{
			const int end = attribute == 2 ? columns / 2 : columns;
			for (int c = x; c < end; c++)
				draw_cell(vt, bitmap, 0x7f, c, row, attribute);
		}
		// The two bytes after the terminator describe the next line: bits 13-14 its attribute,
		// bits 0-11 its address, with 0x2000 added when bit 12 is clear. 0x7023 gives attribute 3
		// at 0x0023, 0x6023 attribute 3 at 0x2023.
		const uint32_t link = uint32_t(devcb_call_read8(&vt->ram_read_cb, (address + uint32_t(x) + 1) & 0xffff)) << 8 |
		                      devcb_call_read8(&vt->ram_read_cb, (address + uint32_t(x) + 2) & 0xffff);
		attribute = int((link >> 13) & 3);
		address = (link & 0x1000) ? (link & 0x0fff) : ((link & 0x0fff) | 0x2000);
		// row counts drawn lines only, so the first line after the skipped ones lands at the top
		// of the bitmap.
		if (line >= skip)
			row++;
		line++;
		x = 0;
	}
}

void vt100_video(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// This size must stay that of the struct get_safe_token casts the token to.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(vt_video_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(vt_video_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(vt_video_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "VT100 Video"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "VTxxx Video"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/vtvideo"); break;
	}
}
