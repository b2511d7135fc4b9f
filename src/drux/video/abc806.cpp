// abc806.cpp - the ABC 806 display: eight-colour text (6845) with an
// attribute byte per character, over a 512 x 240 HR picture from one 32 KB
// page of video memory translated through a 16-entry colour table with a
// priority bit per pixel; VSYNC reaches the DART delayed by `sync` lines.
#include "drux/drivers/abc80x.h"

#include "emu/emupal.h"
#include "emu/machine/z80dart.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Draws the text and the bit-mapped picture of a frame and hands a delayed vertical sync to the
// DART. The update clears the clip area, lets the 6845 call the row renderer unless txoff is set,
// and then has draw_hr merge in the picture according to the pens the text left. The 6845 also
// calls the two sync handlers: one stores the VSYNC level, the other samples it once a line. Both
// layers move down by the same sync value that sets the VSYNC delay. The start routine must run
// before drawing, as it sets the 6845, ROM and text RAM pointers.
abc806_state *state_of(running_machine *machine) { return abc80x_get_state<abc806_state>(machine); }

void abc806_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	abc806_state *s = state_of(device->machine);
	const int row = y + 27 + s->sync;
	if (y >= 240 || row >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, row, 0);
	// Colours and width carry over from cell to cell, so a cell with equal colour fields and top
	// bits 00 or 01 keeps the current ones; each raster line starts again at pen 7 on pen 0.
	int fg = 7, bg = 0, wa = s->_40 != 0, wb = wa;
	for (int k = 0; k < x_count;)
	{
		const uint8_t a = s->colorram[(ma + k) & 0x7ff];
		const uint8_t c = s->charram[(ma + k) & 0x7ff];
		// Unequal fields are a plain colour pair: 0x07 gives pen 7 on pen 0. Equal fields make the
		// byte a command: 0x80 blanks the text, 0xc9 selects double width.
		if ((a & 7) != ((a >> 3) & 7))
		{
			fg = a & 7;
			bg = (a >> 3) & 7;
			wa = wb = s->_40 != 0;
		}
		else if ((a >> 6) == 2)
			fg = bg = 0;
		else if ((a >> 6) == 3)
		{
			wb = a & 1;
			wa = (a >> 1) & 1;
			// A double-width character advances k by two and so skips the next cell, whose colours
			// must be picked up here; zero keeps the current pair.
			const uint8_t next = s->colorram[(ma + k + 1) & 0x7ff];
			if (next != 0)
			{
				fg = next & 7;
				bg = (next >> 3) & 7;
			}
		}
		const int r = k == cursor_x ? 15 : ra;
		const uint8_t pattern = s->char_rom[((c << 4) | r) & 0xfff];
		const int width = (wa || wb) ? 2 : 1, x = 133 + 6 * k;
		for (int j = 0; j < 6; j++)
		{
			const uint16_t pen = uint16_t(((pattern >> (5 - j)) & 1) ? fg : bg);
			for (int w = 0; w < width; w++)
			{
				const int px = x + j * width + w;
				if (px < bitmap->width)
					dst[px] = pen;
			}
		}
		k += width;
	}
}

void abc806_hsync_w(running_device *device, int state)
{
	if (state)
		return;
	abc806_state *s = state_of(device->machine);
	s->v50_addr++;
	// Bit n is the level of n lines ago, so with sync at 10 the bit tested below is VSYNC ten
	// lines late.
	s->vsync_shift = (s->vsync_shift << 1) | s->vsync;
	const uint32_t b = (s->vsync_shift >> (s->sync & 0x1f)) & 1;
	if (b && !s->d_vsync)
		s->v50_addr = 0;
	if (!b && s->d_vsync)
	{
		// The counter runs from 0 to 32, so flshclk flips on every 33rd end of the delayed VSYNC.
		if (s->flshclk_ctr & 0x20)
		{
			s->flshclk_ctr = 0;
			s->flshclk = !s->flshclk;
		}
		else
			s->flshclk_ctr++;
	}
	if (b != s->d_vsync)
		z80dart_rib_w(s->dev.z80dart, !b);
	// Stored last, because the edge tests above compare against the previous line's level.
	s->d_vsync = b;
}

void abc806_vsync_w(running_device *device, int state) { state_of(device->machine)->vsync = state != 0; }

// The HR picture under the text: pixel pairs through `hrc`, each written
// where it has priority or the text left pen 0. The page wraps within the
// installed video memory.
void draw_hr(abc806_state *s, bitmap_t *bitmap, const rectangle *clip)
{
	// The mask wraps correctly only for a power-of-two size: with 0x20000 bytes, page 5 at 0x28000
	// lands on page 1 at 0x08000.
	const uint32_t vmask = s->videoram_size - 1;
	const uint32_t page = uint32_t(s->hrs & 0x0f) * 0x8000;
	const int top = s->sync + 27;
	const int limit = top + 238 < clip->max_y ? top + 240 : clip->max_y + 1;
	for (int y = top, l = 0; y < limit; y++, l++)
	{
		if (y >= bitmap->height)
			break;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const uint32_t base = page + 128 * uint32_t(l);
		for (int m = 0; m < 128; m++)
		{
			const uint8_t data = s->videoram[(base + uint32_t(m)) & vmask];
			// An entry holds two pixels, the left one in the high half. With 0x94 the left is pen
			// 1 over any text, the right pen 4 only where the text left pen 0.
			const uint8_t h = s->hrc[data >> 4], g = s->hrc[data & 0x0f];
			const uint8_t colour[4] = { uint8_t((h >> 4) & 7), uint8_t(h & 7), uint8_t((g >> 4) & 7), uint8_t(g & 7) };
			const bool priority[4] = { (h & 0x80) != 0, (h & 0x08) != 0, (g & 0x80) != 0, (g & 0x08) != 0 };
			for (int p = 0; p < 4; p++)
			{
				const int x = 117 + 4 * m + p;
				if (x < bitmap->width && (priority[p] || dst[x] == 0))
					dst[x] = colour[p];
			}
		}
	}
}

} // anonymous namespace

const mc6845_interface abc806_crtc_intf = {
	"screen", 6, nullptr, abc806_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(abc806_hsync_w),
	DEVCB_LINE(abc806_vsync_w), nullptr
};

void abc806_hrs_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->hrs = data; }

void abc806_hrc_w(address_space *space, offs_t offset, uint8_t data)
{
	// Address bits 8 to 11 pick the entry, so offsets 0x0300 and 0x03ff both set entry 3.
	state_of(space->machine)->hrc[(offset >> 8) & 0x0f] = data;
}

void abc806_palette_init(running_machine *machine, const uint8_t *)
{
	// 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
	for (int i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | ((i & 1) ? 0xff0000u : 0) |
		                                                           ((i & 2) ? 0x00ff00u : 0) | ((i & 4) ? 0x0000ffu : 0));
}

void abc806_video_start(running_machine *machine)
{
	abc806_state *s = state_of(machine);
	for (uint8_t &e : s->hrc)
		e = 0;
	s->sync = 10;
	s->d_vsync = 1;
	s->vsync = 1;
	s->_40 = 1;
	s->dev.crtc = machine_find_device(machine, "b12");
	s->char_rom = memory_region_base(machine, "chargen");
	s->rad_prom = memory_region_base(machine, "rad");
	s->hru2_prom = memory_region_base(machine, "hru2");
	s->charram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	s->colorram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	ABC80X_SAVE_BLOCK(machine, s, "charram", s->charram, 0x800);
	ABC80X_SAVE_BLOCK(machine, s, "colorram", s->colorram, 0x800);
	// Not allocated here: videoram must already point to at least 0x20000 bytes.
	ABC80X_SAVE_BLOCK(machine, s, "videoram", s->videoram, 0x20000);
	ABC80X_SAVE(machine, s, txoff);
	ABC80X_SAVE(machine, s, _40);
	ABC80X_SAVE(machine, s, flshclk_ctr);
	ABC80X_SAVE(machine, s, flshclk);
	ABC80X_SAVE(machine, s, attr_data);
	ABC80X_SAVE(machine, s, hrs);
	state_register_entry(machine, "globals", nullptr, 0, "state->hrc", s->hrc, 1, 16, __FILE__, __LINE__);
	ABC80X_SAVE(machine, s, sync);
	ABC80X_SAVE(machine, s, v50_addr);
	ABC80X_SAVE(machine, s, hru2_a8);
	ABC80X_SAVE(machine, s, vsync_shift);
	ABC80X_SAVE(machine, s, vsync);
	ABC80X_SAVE(machine, s, d_vsync);
}

uint32_t abc806_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	abc806_state *s = state_of(screen->machine);
	abc80x_set_visarea(screen);
	// Pens left from the last frame would otherwise hide picture pixels without priority, and
	// txoff would not remove old text.
	bitmap_fill_rect(bitmap, cliprect, 0);
	if (!s->txoff)
		mc6845_update(s->dev.crtc, bitmap, cliprect);
	draw_hr(s, bitmap, cliprect);
	return 0;
}
