// abc802.cpp - the ABC 802 display: 40 or 80 columns of amber text (6845)
// from 2 KB of character RAM; the 8 KB character generator holds glyph rows
// and attribute cells (flash, forced row 14, the alternate set), and bit 7
// of a character inverts it.
#include "drux/drivers/abc80x.h"

#include "emu/emupal.h"
#include "emu/respool.h"
#include "emu/machine/z80dart.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

abc802_state *state_of(running_machine *machine) { return abc80x_get_state<abc802_state>(machine); }

void abc802_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	abc802_state *s = state_of(device->machine);
	const int row = y + 29;
	if (y >= 240 || row >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, row, 0);
	int flash = 0, forced = 0, alternate = 0;
	for (int k = 0; k < x_count;)
	{
		const uint8_t c = s->charram[(ma + k) & 0x7ff];
		int r = ra;
		if (k == cursor_x)
			r = 15;
		if ((flash && s->flshclk) || forced)
			r = 14;
		const uint8_t b = s->char_rom[(((c << 4) | (alternate ? 0x800 : 0)) + r) & 0x1fff];
		if (b & 0x80)
		{
			const int v = (b >> 6) & 1;
			switch (b & 3)
			{
				case 0: alternate = v; break;
				case 1: flash = v; break;
				case 2: forced = v; break;
				default: break;
			}
			k++;
			continue;
		}
		const int invert = c >> 7;
		const int x = 139 + 6 * k, width = s->mux80_40 ? 1 : 2;
		for (int j = 0; j < 6; j++)
		{
			const uint16_t pen = uint16_t(((b >> (5 - j)) & 1) ^ invert);
			for (int w = 0; w < width; w++)
			{
				const int px = x + j * width + w;
				if (px < bitmap->width)
					dst[px] = pen;
			}
		}
		k += s->mux80_40 ? 1 : 2;
	}
}

// The flash clock changes on every 33rd end of VSYNC; RI B follows VSYNC
// inverted.
void abc802_vsync_w(running_device *device, int state)
{
	abc802_state *s = state_of(device->machine);
	if (!state)
	{
		if (s->flshclk_ctr & 0x20)
		{
			s->flshclk_ctr = 0;
			s->flshclk = !s->flshclk;
		}
		else
			s->flshclk_ctr++;
	}
	z80dart_rib_w(s->dev.z80dart, !state);
}

} // anonymous namespace

const mc6845_interface abc802_crtc_intf = {
	"screen", 6, nullptr, abc802_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(abc802_vsync_w),
	nullptr
};

void abc802_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xfff7aa00u);
}

void abc802_video_start(running_machine *machine)
{
	abc802_state *s = state_of(machine);
	s->charram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	s->dev.crtc = machine_find_device(machine, "b12");
	s->char_rom = memory_region_base(machine, "chargen");
	ABC80X_SAVE_BLOCK(machine, s, "charram", s->charram, 0x800);
	ABC80X_SAVE(machine, s, flshclk_ctr);
	ABC80X_SAVE(machine, s, flshclk);
	ABC80X_SAVE(machine, s, mux80_40);
}

// The bitmap is not cleared: what no row draws keeps its last value.
uint32_t abc802_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	abc80x_set_visarea(screen);
	mc6845_update(state_of(screen->machine)->dev.crtc, bitmap, cliprect);
	return 0;
}
