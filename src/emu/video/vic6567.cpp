// vic6567.cpp - the MOS 6567/6569 VIC-II: one state-machine step per CPU
// cycle, drawing 8 pixels a step into the chip's bitmap.
#include "emu/video/vic6567.h"
#include "emu/video/vicregs.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Everything one chip needs between steps. vic2_start registers the registers, counters, buffers
// and bitmap for saved states; the host pointers, the callbacks and the two expansion tables are
// not registered but set up again at start.
struct vic2_state
{
	int                type;
	running_device *   screen;
	running_device *   cpu;
	const cpu_class_data *cpu_clock;   // the CPU's cycle length, read at each step
	vic2_interface     intf;
	emu_timer *        step_timer;
	bool               pal;

	uint8_t  reg[0x80];
	int32_t  on;
	bitmap_t *bitmap;
	// Derived from register 0x18 on each write: 0x15 gives videoaddr 0x400, chargenaddr 0x1000 and
	// bitmapaddr 0.
	uint16_t chargenaddr, videoaddr, bitmapaddr;
	uint16_t colors[4];
	// Indexed by a multicolour sprite's bit pair, so entries 1 and 3 take registers 0x25 and 0x26;
	// pair 2 uses the sprite's own colour instead.
	uint16_t spritemulti[4];
	int32_t  rasterline;
	uint64_t cycles_counter;
	uint8_t  cycle;
	uint16_t raster_x;
	// Left pixel of the 8-pixel cell being drawn. It is zeroed at cycle 2 and moved by bx, so cell
	// 0 falls on cycle 13 and the first graphics column on cycle 17 at x 32.
	uint16_t graphic_x;
	uint16_t expandx[256];
	uint16_t expandx_multi[256];
	uint16_t dy_start, dy_stop;
	uint8_t  draw_this_line, is_bad_line, bad_lines_enabled, display_state, vblanking;
	uint8_t  char_data, gfx_data, color_data, last_char_data;
	uint8_t  matrix_line[40], color_line[40];
	uint16_t ml_index;
	uint8_t  rc;
	uint16_t vc, vc_base;
	uint8_t  ref_cnt;
	// One entry per pixel of the line: the bit of the first sprite to cover it, and a nonzero
	// value where the graphics are foreground.
	uint8_t  spr_coll_buf[0x400], fore_coll_buf[0x400];
	// A set bit in spr_exp_y lets that sprite's mc_base advance on this line; Y expansion flips
	// the bit at cycle 55 so that each row is shown twice.
	uint8_t  spr_exp_y, spr_dma_on, spr_draw, spr_disp_on;
	uint16_t spr_ptr[8];
	// mc_base is the offset of the sprite's current row, mc the running fetch offset reloaded from
	// it at cycle 58.
	uint16_t mc_base[8], mc[8];
	uint8_t  spr_data[8][4], spr_draw_data[8][4];
	uint8_t  border_on, ud_border_on;
	// Border state caught at cycles 1, 17, 18, 56 and 57, each covering one horizontal stretch in
	// draw_borders.
	uint8_t  border_on_sample[5];
	uint8_t  border_color_sample[128];
	uint64_t first_ba_cycle;
	uint8_t  cpu_suspended;
};

vic2_state *get_safe_token(running_device *device)
{
	return static_cast<vic2_state *>(device->token);
}

// Bitmap row of the current raster line, or -1 when it is not drawn.
inline int line_row(const vic2_state *v)
{
	int line = v->rasterline;
	int row;
	if (v->pal)
		row = line - 16;
	else
		row = line <= 40 ? line + 222 : line - 41;
	int last = v->pal ? 283 : 234;
	return (row >= 0 && row <= last && row < v->bitmap->height) ? row : -1;
}

inline int last_line(const vic2_state *v)
{
	return v->pal ? 0x137 : 0x106;
}

/* ----- interrupts ----- */

// The interrupt output to the host, when it has a routine.
struct vic2_irq_out
{
	vic2_state *v;
	void operator()(int level) const
	{
		if (v->intf.irq != nullptr)
			v->intf.irq(v->screen->machine, level);
	}
};

void vic2_set_interrupt(vic2_state *v, int mask) { vic_raise_interrupt(v->reg, mask, vic2_irq_out{ v }); }
void vic2_clear_interrupt(vic2_state *v, int mask) { vic_clear_interrupt(v->reg, mask, vic2_irq_out{ v }); }

// The light pen latch, run from a zero-delay timer that line_start sets on the last line while the
// button is down. X is stored at half resolution: a callback value of 100 gives (100 + 38) >> 1 =
// 69, and a Y of 100 gives 94.
void vic2_timer_timeout(running_machine *machine, void *ptr, int32_t param)
{
	vic2_state *v = static_cast<vic2_state *>(ptr);
	if (param != 1)
		return;
	int x = v->intf.x_cb != nullptr ? v->intf.x_cb(machine) : 0;
	int y = v->intf.y_cb != nullptr ? v->intf.y_cb(machine) : 0;
	v->reg[0x13] = uint8_t(((x & 0xff) + 0x26) >> 1);
	v->reg[0x14] = uint8_t((y & 0xff) - 6);
	vic2_set_interrupt(v, 8);
}

/* ----- bus accesses ----- */

inline uint8_t dma(vic2_state *v, int offset)
{
	return uint8_t(v->intf.dma_read(v->screen->machine, offset & 0x3fff));
}

// The byte is dropped, but the host's read routine still sees the access.
inline void idle_access(vic2_state *v)
{
	dma(v, 0x3fff);
}

// The eight pointers are the last bytes of the 1 KB video matrix. A pointer of 0x0D selects the
// 64-byte block at 0x340.
inline void spr_ptr_access(vic2_state *v, int n)
{
	v->spr_ptr[n] = uint16_t(dma(v, v->videoaddr | 0x3f8 | n) << 6);
}

// Fetches byte k of sprite n's row and moves mc on, so the three calls for a row must come in the
// order 0, 1, 2. Without DMA the old data stays, and just the middle access reaches the bus, as an
// idle one.
inline void spr_data_access(vic2_state *v, int n, int k)
{
	if (v->spr_dma_on & (1 << n))
	{
		v->spr_data[n][k] = dma(v, v->spr_ptr[n] | (v->mc[n] & 0x3f));
		v->mc[n]++;
	}
	else if (k == 1)
		idle_access(v);
}

inline void refresh_access(vic2_state *v)
{
	dma(v, 0x3f00 | v->ref_cnt);
	v->ref_cnt--;
}

// Runs on cycles 15-54 and fetches solely while BA is low, which during those cycles means a bad
// line. On other lines matrix_line and color_line keep the row read earlier, which is how one
// fetch serves eight raster lines. cpu_suspended is set even if the host declined to stop the CPU,
// so the fetch does not depend on that choice.
inline void matrix_access(vic2_state *v)
{
	if (!v->cpu_suspended || v->ml_index >= 40)
		return;
	v->matrix_line[v->ml_index] = dma(v, ((v->reg[0x18] & 0xf0) << 6) | (v->vc & 0x3ff));
	v->color_line[v->ml_index] = uint8_t(v->intf.dma_read_color(v->screen->machine, v->vc & 0x3ff));
}

// Reads the pixels of column ml_index and steps both ml_index and vc. The result is drawn by the
// next step's draw_graphics, so a column fetched at cycle 16 appears at cycle 17.
inline void graphics_access(vic2_state *v)
{
	if (v->display_state)
	{
		int idx = v->ml_index < 40 ? v->ml_index : 39;
		int adr;
		if (v->reg[0x11] & 0x20)
			adr = v->bitmapaddr | ((v->vc & 0x3ff) << 3) | v->rc;
		else
			adr = v->chargenaddr | (v->matrix_line[idx] << 3) | v->rc;
		// Extended colour mode forces address bits 9 and 10 low, leaving 64 glyphs: code 0xC1
		// gives offset 0x608, which becomes 0x008, glyph 1. The code's top two bits then choose
		// the background.
		if (v->reg[0x11] & 0x40)
			adr &= 0xf9ff;
		v->gfx_data = dma(v, adr);
		v->char_data = v->matrix_line[idx];
		v->color_data = v->color_line[idx];
		v->ml_index++;
		v->vc++;
	}
	else
	{
		// In the idle state neither counter moves, and a zero character code stands in for the
		// matrix.
		v->gfx_data = dma(v, (v->reg[0x11] & 0x40) ? 0x39ff : 0x3fff);
		v->char_data = 0;
	}
}

/* ----- BA ----- */

void suspend_cpu(vic2_state *v)
{
	if (v->cpu_suspended)
		return;
	v->first_ba_cycle = v->cycles_counter;
	// The host may refuse the hold; cpu_suspended is set regardless, because it stands for BA
	// being low.
	if (v->intf.rdy_cb != nullptr && v->intf.rdy_cb(v->screen->machine))
		cpu_add_suspend_reasons(v->cpu, SUSPEND_BY_DRIVER, 0);
	v->cpu_suspended = 1;
}

// The hold is released whatever the rdy callback says now: a setting
// switched off while BA was low would leave the CPU held for good.
void resume_cpu(vic2_state *v)
{
	if (!v->cpu_suspended)
		return;
	cpu_clear_suspend_reasons(v->cpu, SUSPEND_BY_DRIVER);
	v->cpu_suspended = 0;
}

// Called at each sprite's pointer fetch with that sprite's bit: BA goes low if the sprite has DMA
// and is released if not. After sprite 7, cycle 11 does the release.
inline void ba(vic2_state *v, int mask)
{
	if (v->spr_dma_on & mask)
		suspend_cpu(v);
	else
		resume_cpu(v);
}

void check_sprite_dma(vic2_state *v)
{
	for (int n = 0; n < 8; n++)
	{
		int bit = 1 << n;
		if ((v->reg[0x15] & bit) && v->reg[2 * n + 1] == (v->rasterline & 0xff))
		{
			v->spr_dma_on |= bit;
			v->mc_base[n] = 0;
			if (v->reg[0x17] & bit)
				v->spr_exp_y &= ~bit;
		}
	}
}

/* ----- drawing ----- */

inline int gfx_mode(const vic2_state *v)
{
	return ((v->reg[0x11] >> 4) & 6) | ((v->reg[0x16] >> 4) & 1);
}

// Colour for cells that carry no graphics. In modes 2 and 4 it depends on a character code, taken
// from last_char_data.
inline uint16_t background_color(const vic2_state *v)
{
	switch (gfx_mode(v))
	{
		case 0: case 1: case 3: return v->colors[0];
		case 2: return v->last_char_data & 0x0f;
		case 4: return v->colors[(v->last_char_data >> 6) & 3];
		default: return 0;
	}
}

inline void fill_cell(vic2_state *v, int x, int row, uint16_t color)
{
	uint16_t *p = bitmap_addr16(v->bitmap, row, x);
	for (int i = 0; i < 8; i++)
		p[i] = color;
}

inline void draw_background(vic2_state *v)
{
	if (!v->draw_this_line)
		return;
	int row = line_row(v);
	if (row >= 0)
		fill_cell(v, v->graphic_x, row, background_color(v));
}

inline void draw_std(vic2_state *v, uint16_t *p, int x, uint16_t c0, uint16_t c1)
{
	uint8_t d = v->gfx_data;
	for (int i = 0; i < 8; i++)
	{
		int bit = (d >> (7 - i)) & 1;
		p[x + i] = bit ? c1 : c0;
		v->fore_coll_buf[x + i] = uint8_t(bit);
	}
}

// Each bit pair paints two pixels. Pairs 2 and 3 count as foreground for collisions and sprite
// priority, pairs 0 and 1 as background, hence the test of the upper bit.
inline void draw_multi(vic2_state *v, uint16_t *p, int x, uint16_t c0, uint16_t c1, uint16_t c2, uint16_t c3)
{
	const uint16_t c[4] = { c0, c1, c2, c3 };
	uint8_t d = v->gfx_data;
	for (int j = 0; j < 4; j++)
	{
		int pat = (d >> (6 - 2 * j)) & 3;
		p[x + 2 * j] = p[x + 2 * j + 1] = c[pat];
		v->fore_coll_buf[x + 2 * j] = v->fore_coll_buf[x + 2 * j + 1] = uint8_t(pat & 2);
	}
}

// Draws the column fetched one step earlier, shifted right by the X scroll. It fills fore_coll_buf
// on every path, even for an undrawn line, so that draw_sprites does not meet foreground left from
// an earlier line.
void draw_graphics(vic2_state *v)
{
	int x = v->graphic_x + (v->reg[0x16] & 7);
	int row = v->draw_this_line ? line_row(v) : -1;
	if (row < 0)
	{
		std::memset(&v->fore_coll_buf[x], 0, 8);
		return;
	}
	uint16_t *p = bitmap_addr16(v->bitmap, row, 0);
	// Inside the vertical border the cell shows plain background and leaves no foreground, so
	// sprites there cannot hit the graphics.
	if (v->ud_border_on)
	{
		std::memset(&v->fore_coll_buf[x], 0, 8);
		fill_cell(v, v->graphic_x, row, background_color(v));
		return;
	}
	uint8_t cd = v->color_data, ch = v->char_data;
	switch (gfx_mode(v))
	{
		case 0:
			draw_std(v, p, x, v->colors[0], cd & 0x0f);
			break;
		case 1:
			// Colour bit 3 chooses per cell: 0x0A draws multicolour with colour 2 for pair 3,
			// while 0x05 draws a plain cell in colour 5.
			if (cd & 8)
				draw_multi(v, p, x, v->colors[0], v->colors[1], v->colors[2], cd & 7);
			else
				draw_std(v, p, x, v->colors[0], cd & 0x0f);
			break;
		case 2:
			draw_std(v, p, x, ch & 0x0f, ch >> 4);
			break;
		case 3:
			draw_multi(v, p, x, v->colors[0], ch >> 4, ch & 0x0f, cd & 0x0f);
			break;
		case 4:
			draw_std(v, p, x, v->colors[(ch >> 6) & 3], cd & 0x0f);
			break;
		default:
			for (int i = 0; i < 8; i++)
				p[x + i] = 0;
			std::memset(&v->fore_coll_buf[x], 0, 8);
			break;
	}
}

// Draws all sprites of a line at once, at cycle 60, over the finished graphics and from the copies
// in spr_draw_data. Sprites go from 0 to 7 and the first to cover a pixel keeps it, so lower
// numbers are in front.
void draw_sprites(vic2_state *v, uint16_t *p)
{
	std::memset(v->spr_coll_buf, 0, sizeof(v->spr_coll_buf));
	uint8_t scoll = 0, bcoll = 0;
	for (int n = 0; n < 8; n++)
	{
		int bit = 1 << n;
		if (!(v->spr_draw & bit))
			continue;
		int x = v->reg[2 * n] + ((v->reg[0x10] & bit) ? 256 : 0);
		bool expand = (v->reg[0x1d] & bit) != 0;
		// Both limits keep the last pixel at 383 or less: 352 + 8 + 23 for a plain sprite, 328 + 8
		// + 47 for an expanded one. A skipped sprite takes no part in collisions either.
		if (x >= 0x161 || (expand && x >= 0x149))
			continue;
		// Sprite X 24 lands on x 32, the first pixel of the graphics area.
		int start = x + 8;
		uint16_t color = v->reg[0x27 + n] & 0x0f;
		bool multi = (v->reg[0x1c] & bit) != 0;
		bool behind = (v->reg[0x1b] & bit) != 0;
		uint64_t data;
		int width;
		const uint8_t *d = v->spr_draw_data[n];
		if (expand)
		{
			const uint16_t *t = multi ? v->expandx_multi : v->expandx;
			data = (uint64_t(t[d[0]]) << 32) | (uint64_t(t[d[1]]) << 16) | t[d[2]];
			width = 48;
		}
		else
		{
			data = (uint64_t(d[0]) << 16) | (uint64_t(d[1]) << 8) | d[2];
			width = 24;
		}
		for (int i = 0; i < width; i++)
		{
			uint16_t pc;
			if (multi)
			{
				// Clearing bit 0 of i gives both pixels of a pair the same two bits: with width
				// 24, pixels 0 and 1 both shift by 22. In an expanded sprite the table has already
				// doubled each pair, so it spans four pixels.
				int pat = int(data >> (width - 2 - (i & ~1))) & 3;
				if (pat == 0)
					continue;
				pc = pat == 1 ? v->spritemulti[1] : pat == 2 ? color : v->spritemulti[3];
			}
			else
			{
				if (!((data >> (width - 1 - i)) & 1))
					continue;
				pc = color;
			}
			int c = start + i;
			// Tested before priority, so a sprite pixel hidden behind the graphics still collides.
			if (v->fore_coll_buf[c])
				bcoll |= bit;
			if (v->spr_coll_buf[c] == 0)
			{
				// A sprite behind foreground paints nothing but still claims the pixel below, so a
				// higher-numbered sprite does not show through in its place.
				if (!(behind && v->fore_coll_buf[c]))
					p[c] = pc;
				v->spr_coll_buf[c] = uint8_t(bit);
			}
			else
				scoll |= bit | v->spr_coll_buf[c];
		}
	}
	// The interrupt comes with the first collision after the register was zero; further bits are
	// added without raising it again. Register 0x1F works the same way.
	if (v->reg[0x1e] == 0)
	{
		v->reg[0x1e] = scoll;
		if (scoll)
			vic2_set_interrupt(v, 4);
	}
	else
		v->reg[0x1e] |= scoll;
	if (v->reg[0x1f] == 0)
	{
		v->reg[0x1f] = bcoll;
		if (bcoll)
			vic2_set_interrupt(v, 2);
	}
	else
		v->reg[0x1f] |= bcoll;
}

// Painted after the sprites so that the border covers them. Cell i was passed at cycle 13 + i, and
// its colour is the sample with the same index, so a colour change in mid-line shows at the right
// cell.
void draw_borders(vic2_state *v, int row)
{
	const uint8_t *s = v->border_color_sample;
	if (v->border_on_sample[0])
		for (int i = 0; i < 4; i++)
			fill_cell(v, i * 8, row, s[i]);
	if (v->border_on_sample[1])
		fill_cell(v, 32, row, s[4]);
	if (v->border_on_sample[2])
		for (int i = 5; i <= 42; i++)
			fill_cell(v, i * 8, row, s[i]);
	if (v->border_on_sample[3])
		fill_cell(v, 344, row, s[43]);
	if (v->border_on_sample[4])
	{
		for (int i = 44; i <= 46; i++)
			fill_cell(v, i * 8, row, s[i]);
		int end = v->pal ? 400 : 416;
		// From x 376 on, every cell repeats sample 47, up to the line's end or the bitmap's width.
		for (int x = 376; x <= end && x < v->bitmap->width; x += 8)
			fill_cell(v, x, row, s[47]);
	}
}

/* ----- the step ----- */

inline bool is_raster_compare(const vic2_state *v)
{
	return v->rasterline == (((v->reg[0x11] & 0x80) << 1) | v->reg[0x12]);
}

inline void bl(vic2_state *v)
{
	if (v->is_bad_line)
		v->display_state = 1;
}

// Ends a cell: it samples the border colour and moves graphic_x on, so it must follow the drawing
// calls of the same step.
inline void bx(vic2_state *v)
{
	if (!v->draw_this_line)
		return;
	if (v->border_on)
		v->border_color_sample[(v->cycle - 13) & 0x7f] = v->reg[0x20] & 0x0f;
	v->graphic_x += 8;
}

// Opens the side border at cycle 17 with 40 columns or 18 with 38. On the stop line, or while the
// vertical border is on, border_on keeps the 1 it got at the previous line's end, and this closes
// the top and bottom borders.
void border_check_dy(vic2_state *v)
{
	if (v->rasterline == v->dy_stop)
		v->ud_border_on = 1;
	else if ((v->reg[0x11] & 0x10) && v->rasterline == v->dy_start)
	{
		v->ud_border_on = 0;
		v->border_on = 0;
	}
	else if (!v->ud_border_on)
		v->border_on = 0;
}

void line_start(vic2_state *v)
{
	if (v->rasterline == last_line(v))
	{
		v->vblanking = 1;
		if (v->intf.button_cb != nullptr && v->intf.button_cb(v->screen->machine))
			timer_call_once(v->screen->machine, attotime_zero, v, 1, vic2_timer_timeout, __FILE__, __LINE__,
			                "vic2_timer_timeout");
		return;
	}
	v->rasterline++;
	if (is_raster_compare(v))
		vic2_set_interrupt(v, 1);
	// The display enable bit is looked at here once a frame; setting it later in the frame brings
	// no bad lines until the next one.
	if (v->rasterline == 0x30)
		v->bad_lines_enabled = (v->reg[0x11] & 0x10) ? 1 : 0;
	// One line in eight matches the Y scroll: with a scroll of 3 the bad lines are 0x33, 0x3B and
	// so on to 0xF3, giving 25 text rows.
	v->is_bad_line = (v->rasterline >= 0x30 && v->rasterline <= 0xf7 && (v->rasterline & 7) == (v->reg[0x11] & 7) &&
	                  v->bad_lines_enabled)
	                     ? 1
	                     : 0;
	v->draw_this_line = line_row(v) >= 0 ? 1 : 0;
}

// Cycle c in PAL numbering, 0 for the two extra NTSC cycles.
inline int pal_cycle(const vic2_state *v, int c)
{
	// NTSC cycles 58 and 59 become 0, cycle 60 becomes 58 and cycle 65 becomes 63, so one switch
	// serves both chips.
	return v->pal ? c : (c <= 57 ? c : c <= 59 ? 0 : c - 2);
}

// One step; pc is the cycle in PAL numbering.
void step(vic2_state *v)
{
	v->cycles_counter++;
	int c = v->cycle;
	int pc = pal_cycle(v, c);
	bool csel = (v->reg[0x16] & 8) != 0;
	int last_cycle = v->pal ? 63 : 65;
	switch (pc)
	{
		case 0:
			draw_background(v); bx(v); idle_access(v); bl(v);
			break;
		case 1:
			line_start(v);
			v->border_on_sample[0] = v->border_on;
			spr_ptr_access(v, 3); spr_data_access(v, 3, 0); bl(v); ba(v, 0x08);
			break;
		case 2:
			if (v->vblanking)
			{
				v->vc_base = 0;
				v->rasterline = 0;
				v->ref_cnt = 0xff;
				v->vblanking = 0;
				if (is_raster_compare(v))
					vic2_set_interrupt(v, 1);
			}
			v->graphic_x = 0;
			spr_data_access(v, 3, 1); spr_data_access(v, 3, 2); bl(v);
			break;
		// Pointer and first byte of sprites 4-7: cycle 3 gives n = 4 and cycle 9 gives n = 7. The
		// following even cycle fetches the other two bytes.
		case 3: case 5: case 7: case 9:
		{
			int n = (pc + 5) / 2;
			spr_ptr_access(v, n); spr_data_access(v, n, 0); bl(v); ba(v, 1 << n);
			break;
		}
		case 4: case 6: case 8: case 10:
		{
			int n = (pc + 4) / 2;
			spr_data_access(v, n, 1); spr_data_access(v, n, 2); bl(v);
			break;
		}
		case 11:
			refresh_access(v); bl(v); resume_cpu(v);
			break;
		case 12:
			refresh_access(v); bl(v);
			break;
		case 13:
			draw_background(v); bx(v); refresh_access(v); bl(v);
			break;
		case 14:
			draw_background(v); bx(v); refresh_access(v);
			// A bad line begins a text row at pixel row 0. vc goes back to vc_base on every line,
			// so all eight lines of a row read the same 40 columns.
			if (v->is_bad_line)
			{
				v->display_state = 1;
				v->rc = 0;
			}
			v->vc = v->vc_base;
			break;
		case 15:
			draw_background(v); bx(v); refresh_access(v); bl(v);
			// Together with the single step at cycle 16 this advances a sprite by its 3 bytes a
			// row. After 21 rows mc_base is 63, and cycle 16 ends the DMA.
			for (int n = 0; n < 8; n++)
				if (v->spr_exp_y & (1 << n))
					v->mc_base[n] += 2;
			// BA must be low before matrix_access below, which fetches nothing otherwise.
			if (v->is_bad_line)
				suspend_cpu(v);
			v->ml_index = 0;
			matrix_access(v);
			break;
		case 16:
			draw_background(v); bx(v); graphics_access(v); bl(v);
			for (int n = 0; n < 8; n++)
			{
				if (v->spr_exp_y & (1 << n))
					v->mc_base[n]++;
				if ((v->mc_base[n] & 0x3f) == 0x3f)
					v->spr_dma_on &= ~(1 << n);
			}
			matrix_access(v);
			break;
		case 17:
			if (csel)
				border_check_dy(v);
			v->border_on_sample[1] = v->border_on;
			// The background goes first to fill the gap an X scroll leaves at the left of column
			// 0. draw_graphics must precede graphics_access, which replaces the pixels it draws.
			draw_background(v); draw_graphics(v); bx(v); graphics_access(v); bl(v); matrix_access(v);
			break;
		case 18:
			if (!csel)
				border_check_dy(v);
			v->border_on_sample[2] = v->border_on;
			// fall through
		default: // 19-54
			draw_graphics(v); bx(v); graphics_access(v); bl(v); matrix_access(v);
			v->last_char_data = v->char_data;
			break;
		case 55:
			draw_graphics(v); bx(v); graphics_access(v); bl(v);
			// The flip comes before check_sprite_dma; done after it, it would undo the cleared bit
			// and the first row of an expanded sprite would not be doubled.
			v->spr_exp_y ^= v->reg[0x17];
			check_sprite_dma(v);
			resume_cpu(v);
			break;
		case 56:
			if (!csel)
				v->border_on = 1;
			v->border_on_sample[3] = v->border_on;
			draw_graphics(v); bx(v); idle_access(v); bl(v);
			check_sprite_dma(v);
			break;
		case 57:
			if (csel)
				v->border_on = 1;
			v->border_on_sample[4] = v->border_on;
			// Taken before spr_disp_on loses the sprites whose DMA ended at cycle 16, so their
			// last row is still drawn on this line. The data is copied now because cycle 58 starts
			// fetching the next row into spr_data.
			v->spr_draw = v->spr_disp_on;
			if (v->spr_draw)
				std::memcpy(v->spr_draw_data, v->spr_data, sizeof(v->spr_data));
			v->spr_disp_on &= v->spr_dma_on;
			draw_background(v); bx(v); idle_access(v); bl(v);
			break;
		case 58:
			draw_background(v); bx(v);
			for (int n = 0; n < 8; n++)
			{
				// Fetching restarts from the row's base, so a row held back by Y expansion is read
				// again.
				v->mc[n] = v->mc_base[n];
				if ((v->spr_dma_on & (1 << n)) && v->reg[2 * n + 1] == (v->rasterline & 0xff))
					v->spr_disp_on |= 1 << n;
			}
			spr_ptr_access(v, 0); spr_data_access(v, 0, 0);
			// After the eighth pixel row the display goes idle and vc_base moves on to the next 40
			// columns. Until then vc_base stays put and rc counts up.
			if (v->rc == 7)
			{
				v->display_state = 0;
				v->vc_base = v->vc;
			}
			if (v->is_bad_line || v->display_state)
			{
				v->display_state = 1;
				v->rc = (v->rc + 1) & 7;
			}
			ba(v, 0x01);
			break;
		case 59:
			draw_background(v); bx(v); spr_data_access(v, 0, 1); spr_data_access(v, 0, 2); bl(v);
			break;
		case 60:
			draw_background(v); bx(v);
			// All graphics cells are complete by now; the sprites need their foreground marks, and
			// the borders must cover both.
			if (v->draw_this_line)
			{
				int row = line_row(v);
				if (row >= 0)
				{
					draw_sprites(v, bitmap_addr16(v->bitmap, row, 0));
					draw_borders(v, row);
				}
			}
			spr_ptr_access(v, 1); spr_data_access(v, 1, 0); bl(v); ba(v, 0x02);
			break;
		case 61:
			spr_data_access(v, 1, 1); spr_data_access(v, 1, 2); bl(v);
			break;
		case 62:
			spr_ptr_access(v, 2); spr_data_access(v, 2, 0); bl(v); ba(v, 0x04);
			break;
		case 63:
			spr_data_access(v, 2, 1); spr_data_access(v, 2, 2); bl(v);
			// The vertical border is tested here too, whatever the column setting, but border_on
			// is left for cycle 17 or 18 to open.
			if (v->rasterline == v->dy_stop)
				v->ud_border_on = 1;
			else if ((v->reg[0x11] & 0x10) && v->rasterline == v->dy_start)
				v->ud_border_on = 0;
			break;
	}
	if (c >= last_cycle)
	{
		v->cycle = 1;
		v->raster_x += 8;
	}
	else
	{
		v->cycle = uint8_t(c + 1);
		v->raster_x = (pc == 13) ? 4 : uint16_t(v->raster_x + 8);
	}
}

// The next step comes one CPU cycle after this one at the CPU's clock of
// the moment, so the chip keeps in step with a CPU whose clock is changed
// (the overclock slider). The timer repeats at one cycle and is armed anew
// only when a cycle's length is no longer its period: a compare a step,
// where arming it at every step cost the C64 some 7 %.
void vic2_step_callback(running_machine *, void *ptr, int32_t)
{
	vic2_state *v = static_cast<vic2_state *>(ptr);
	step(v);
	const attotime period = v->step_timer->period;
	if (period.attoseconds != v->cpu_clock->attoseconds_per_cycle || period.seconds != 0)
	{
		const attotime cycle = cpu_cycles_to_attotime(v->cpu, 1);
		timer_arm(v->step_timer, cycle, 0, cycle);
	}
}

/* ----- device ----- */

// A loaded state: the cell position moves 8 pixels at each of the line's
// cell cycles after cycle 2, so it may not be past the cells already drawn.
void vic2_check(running_machine *machine, void *param)
{
	const vic2_state *v = static_cast<const vic2_state *>(param);
	const int last_cycle = v->pal ? 63 : 65;
	int cells = 0, left = 0;
	for (int c = 3; c <= last_cycle; c++)
	{
		const int pc = pal_cycle(v, c);
		if (pc == 0 || (pc >= 13 && pc <= 60))
		{
			cells++;
			left += c >= v->cycle ? 1 : 0;
		}
	}
	// graphic_x indexes the bitmap row and the collision buffer unchecked. On PAL at cycle 30,
	// cells 13-29 have been passed, so at most 8 x 17 = 136 is accepted. Before cycle 3 it may
	// still hold the previous line's end, 384 on PAL and 400 on NTSC.
	if (v->graphic_x > 8 * (cells - (v->cycle >= 3 ? left : 0)))
		state_refuse(machine, "the vic2's graphics position");
}

void vic2_start(running_device *device)
{
	vic2_state *v = get_safe_token(device);
	running_machine *machine = device->machine;
	const vic2_interface *intf = static_cast<const vic2_interface *>(device->baseconfig->static_config);
	v->intf = *intf;
	v->type = intf->type;
	v->pal = (v->type == VIC6569 || v->type == VIC8566);
	v->screen = machine_find_device(machine, intf->screen);
	v->cpu = machine_find_device(machine, intf->cpu);
	if (v->screen == nullptr || v->cpu == nullptr)
		throw_fatalerror("VIC-II: unable to locate its screen or CPU\n");
	// the slop takes the right border cells and scrolled graphics past the screen's width
	v->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(v->screen),
	                                          video_screen_get_height(v->screen), BITMAP_FORMAT_INDEXED16, 64, 0);
	// expandx doubles each bit, so 0x05 becomes 0x0033; expandx_multi doubles each bit pair, so
	// 0x1B becomes 0x05AF.
	for (int b = 0; b < 256; b++)
	{
		uint16_t e = 0, m = 0;
		for (int i = 0; i < 8; i++)
			if (b & (1 << i))
				e |= uint16_t(3 << (2 * i));
		for (int i = 0; i < 4; i++)
		{
			int pair = (b >> (2 * i)) & 3;
			m |= uint16_t((pair | (pair << 2)) << (4 * i));
		}
		v->expandx[b] = e;
		v->expandx_multi[b] = m;
	}
	v->step_timer = timer_alloc(machine, vic2_step_callback, v, __FILE__, __LINE__,
	                            v->pal ? "pal_timer_callback" : "ntsc_timer_callback");
	v->cpu_clock = cpu_get_class_data(v->cpu);
	timer_arm(v->step_timer, attotime_zero, 0, cpu_cycles_to_attotime(v->cpu, 1));

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "vic2->reg", v->reg, 1, 0x80 },
		{ "vic2->on", &v->on, 4, 1 },
		{ "vic2->chargenaddr", &v->chargenaddr, 2, 1 },
		{ "vic2->videoaddr", &v->videoaddr, 2, 1 },
		{ "vic2->bitmapaddr", &v->bitmapaddr, 2, 1 },
		{ "vic2->colors", v->colors, 2, 4 },
		{ "vic2->spritemulti", v->spritemulti, 2, 4 },
		{ "vic2->rasterline", &v->rasterline, 4, 1 },
		{ "vic2->cycles_counter", &v->cycles_counter, 8, 1 },
		{ "vic2->cycle", &v->cycle, 1, 1 },
		{ "vic2->raster_x", &v->raster_x, 2, 1 },
		{ "vic2->graphic_x", &v->graphic_x, 2, 1 },
		{ "vic2->dy_start", &v->dy_start, 2, 1 },
		{ "vic2->dy_stop", &v->dy_stop, 2, 1 },
		{ "vic2->draw_this_line", &v->draw_this_line, 1, 1 },
		{ "vic2->is_bad_line", &v->is_bad_line, 1, 1 },
		{ "vic2->bad_lines_enabled", &v->bad_lines_enabled, 1, 1 },
		{ "vic2->display_state", &v->display_state, 1, 1 },
		{ "vic2->vblanking", &v->vblanking, 1, 1 },
		{ "vic2->char_data", &v->char_data, 1, 1 },
		{ "vic2->gfx_data", &v->gfx_data, 1, 1 },
		{ "vic2->color_data", &v->color_data, 1, 1 },
		{ "vic2->last_char_data", &v->last_char_data, 1, 1 },
		{ "vic2->matrix_line", v->matrix_line, 1, 40 },
		{ "vic2->color_line", v->color_line, 1, 40 },
		{ "vic2->ml_index", &v->ml_index, 2, 1 },
		{ "vic2->rc", &v->rc, 1, 1 },
		{ "vic2->vc", &v->vc, 2, 1 },
		{ "vic2->vc_base", &v->vc_base, 2, 1 },
		{ "vic2->ref_cnt", &v->ref_cnt, 1, 1 },
		{ "vic2->spr_coll_buf", v->spr_coll_buf, 1, 0x400 },
		{ "vic2->fore_coll_buf", v->fore_coll_buf, 1, 0x400 },
		{ "vic2->spr_exp_y", &v->spr_exp_y, 1, 1 },
		{ "vic2->spr_dma_on", &v->spr_dma_on, 1, 1 },
		{ "vic2->spr_draw", &v->spr_draw, 1, 1 },
		{ "vic2->spr_disp_on", &v->spr_disp_on, 1, 1 },
		{ "vic2->spr_ptr", v->spr_ptr, 2, 8 },
		{ "vic2->mc_base", v->mc_base, 2, 8 },
		{ "vic2->mc", v->mc, 2, 8 },
		{ "vic2->spr_data", v->spr_data, 1, 32 },
		{ "vic2->spr_draw_data", v->spr_draw_data, 1, 32 },
		{ "vic2->border_on", &v->border_on, 1, 1 },
		{ "vic2->ud_border_on", &v->ud_border_on, 1, 1 },
		{ "vic2->border_on_sample", v->border_on_sample, 1, 5 },
		{ "vic2->border_color_sample", v->border_color_sample, 1, 128 },
		{ "vic2->first_ba_cycle", &v->first_ba_cycle, 8, 1 },
		{ "vic2->cpu_suspended", &v->cpu_suspended, 1, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	state_register_bitmap(machine, module, tag, 0, "vic2->bitmap", v->bitmap, __FILE__, __LINE__);
	// pens of the 16 colours; the line's cycle and the raster line
	state_require_range(machine, v->colors, 0, 15, "the vic2's colours");
	state_require_range(machine, v->spritemulti, 0, 15, "the vic2's sprite colours");
	state_require_range(machine, v->border_color_sample, 0, 15, "the vic2's border colours");
	state_require_range(machine, v->rc, 0, 7, "the vic2's row counter");
	state_require_range(machine, v->cycle, 1, v->pal ? 63 : 65, "the vic2's cycle");
	state_require_range(machine, v->rasterline, 0, last_line(v), "the vic2's raster line");
	state_register_check_callback(machine, vic2_check, v);
}

void vic2_reset(running_device *device)
{
	vic2_state *v = get_safe_token(device);
	std::memset(v->reg, 0, sizeof(v->reg));
	v->chargenaddr = v->videoaddr = v->bitmapaddr = 0;
	std::memset(v->colors, 0, sizeof(v->colors));
	std::memset(v->spritemulti, 0, sizeof(v->spritemulti));
	v->rasterline = 0;
	v->cycles_counter = 0;
	// On PAL this is a line's last cycle, so the second step begins a line; on NTSC two more
	// cycles come first.
	v->cycle = 63;
	v->raster_x = 0;
	v->graphic_x = 0;
	v->on = 1;
	// The border lines for a clear bit 3 in register 0x11, matching the zeroed registers.
	v->dy_start = 0x37;
	v->dy_stop = 0xf7;
	v->draw_this_line = v->is_bad_line = v->bad_lines_enabled = v->display_state = v->vblanking = 0;
	v->char_data = v->gfx_data = v->color_data = v->last_char_data = 0;
	std::memset(v->matrix_line, 0, sizeof(v->matrix_line));
	std::memset(v->color_line, 0, sizeof(v->color_line));
	v->ml_index = 0;
	v->rc = 0;
	v->vc = v->vc_base = 0;
	v->ref_cnt = 0;
	std::memset(v->spr_coll_buf, 0, sizeof(v->spr_coll_buf));
	std::memset(v->fore_coll_buf, 0, sizeof(v->fore_coll_buf));
	v->spr_exp_y = v->spr_dma_on = v->spr_draw = v->spr_disp_on = 0;
	std::memset(v->spr_ptr, 0, sizeof(v->spr_ptr));
	std::memset(v->mc_base, 0, sizeof(v->mc_base));
	std::memset(v->mc, 0, sizeof(v->mc));
	std::memset(v->spr_data, 0, sizeof(v->spr_data));
	std::memset(v->spr_draw_data, 0, sizeof(v->spr_draw_data));
	v->border_on = v->ud_border_on = 0;
	std::memset(v->border_on_sample, 0, sizeof(v->border_on_sample));
	std::memset(v->border_color_sample, 0, sizeof(v->border_color_sample));
	v->first_ba_cycle = 0;
	v->cpu_suspended = 0;
}

} // anonymous namespace

// Registers repeat every 64 bytes. vic_read_common gets the first chance to answer; 0x2F and 0x30
// exist just on the 8564 and 8566, and addresses above them read 0xFF.
uint8_t vic2_port_r(running_device *device, uint32_t offset)
{
	vic2_state *v = get_safe_token(device);
	offset &= 0x3f;
	uint8_t value;
	if (vic_read_common(v->reg, offset, v->rasterline, &value, vic2_irq_out{ v }))
		return value;
	switch (offset)
	{
		case 0x2f: case 0x30:
			return (v->type == VIC8564 || v->type == VIC8566) ? v->reg[offset] : 0xff;
		default:
			return offset >= 0x31 ? 0xff : v->reg[offset];
	}
}

void vic2_port_w(running_device *device, uint32_t offset, uint8_t data)
{
	vic2_state *v = get_safe_token(device);
	offset &= 0x3f;
	switch (offset)
	{
		case 0x11:
			v->reg[0x11] = data;
			if (data & 8)
			{
				v->dy_start = 0x33;
				v->dy_stop = 0xfb;
			}
			else
			{
				v->dy_start = 0x37;
				v->dy_stop = 0xf7;
			}
			break;
		case 0x17:
			v->reg[0x17] = data;
			// Switching Y expansion off sets the sprite's bit, so it advances a row on every line
			// again.
			v->spr_exp_y |= uint8_t(~data);
			break;
		case 0x18:
			v->reg[0x18] = data;
			v->videoaddr = uint16_t((data & 0xf0) << 6);
			v->chargenaddr = uint16_t((data & 0x0e) << 10);
			v->bitmapaddr = uint16_t((data & 0x08) << 10);
			break;
		case 0x19:
			// Ones written in the low four bits name the interrupt flags to clear.
			vic2_clear_interrupt(v, data & 0x0f);
			break;
		case 0x1a:
			vic_write_enables(v->reg, data, vic2_irq_out{ v });
			break;
		case 0x21: case 0x22: case 0x23: case 0x24:
			v->reg[offset] = data;
			v->colors[offset - 0x21] = data & 0x0f;
			break;
		case 0x25: case 0x26:
			v->reg[offset] = data;
			v->spritemulti[(offset - 0x25) * 2 + 1] = data & 0x0f;
			break;
		case 0x2f: case 0x30:
			if (v->type == VIC8564 || v->type == VIC8566)
				v->reg[offset] = data;
			break;
		default:
			v->reg[offset] = data;
			break;
	}
}

// Does nothing: the pen position comes from the x_cb and y_cb callbacks.
void vic2_lightpen_write(running_device *, int)
{
}

// Affects the copy in vic2_video_update alone; the chip goes on stepping, drawing and raising
// interrupts.
void vic2_set_rastering(running_device *device, int onoff)
{
	get_safe_token(device)->on = onoff;
}

// These return the bit in its own place, so a set bit reads as 1, 2 or 4. On chips without
// register 0x2F the stored value stays 0.
int vic2e_k0_r(running_device *device) { return get_safe_token(device)->reg[0x2f] & 0x01; }
int vic2e_k1_r(running_device *device) { return get_safe_token(device)->reg[0x2f] & 0x02; }
int vic2e_k2_r(running_device *device) { return get_safe_token(device)->reg[0x2f] & 0x04; }

uint32_t vic2_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	vic2_state *v = get_safe_token(device);
	if (!v->on)
		return 0;
	int y0 = cliprect->min_y, y1 = cliprect->max_y < v->bitmap->height ? cliprect->max_y : v->bitmap->height - 1;
	int x0 = cliprect->min_x, x1 = cliprect->max_x < v->bitmap->width ? cliprect->max_x : v->bitmap->width - 1;
	// An empty width must leave here, since the byte count below would wrap to a huge unsigned
	// value.
	if (x1 < x0)
		return 0;
	for (int y = y0; y <= y1; y++)
		std::memcpy(bitmap_addr16(bitmap, y, x0), bitmap_addr16(v->bitmap, y, x0), size_t(x1 - x0 + 1) * 2);
	return 0;
}

void vic2_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(vic2_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(vic2_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(vic2_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "6567 / 6569 VIC II"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6567 / 6569 VIC II"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video/vic6567"); break;
	}
}
