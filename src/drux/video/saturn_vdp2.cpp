// Saturn VDP2 bus side, beam status, TV-mode geometry and colour RAM.
#include "drux/video/saturn_vdp2.h"
#include "drux/video/saturn_vdp2_plane.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

// The bus handlers, the beam test and the cache release work on this one object, while the
// functions that take a state pointer work on whichever state they are given. Writes land in regs,
// vram or cram, and the byte copy and the palette are derived from those arrays.
stv_vdp2_state stv_vdp2;

#define S4(b, n) (b), (b) + (n), (b) + 2 * (n), (b) + 3 * (n)
#define S8(b, n) S4(b, n), S4((b) + 4 * (n), n)
// 16x16 cells are four 8x8 cells: the second half of a row or column `half` bits on
#define S16(b, n, half) S8(b, n), S8((b) + (half), n)

// Codes step by 32 bytes for 8x8 cells and by 128 for 16x16 in both depths. An 8-bit cell holds
// twice its step, so code 1 starts halfway through code 0 and neighbouring codes share bytes.
const gfx_layout stv_vdp2_gfx_layouts[4] = {
	{ 8, 8, 0x8000, 4, { 0, 1, 2, 3 }, { S8(0, 4) }, { S8(0, 32) }, 32 * 8, nullptr, nullptr },
	{ 16, 16, 0x2000, 4, { 0, 1, 2, 3 }, { S16(0, 4, 32 * 8) }, { S16(0, 32, 64 * 8) }, 128 * 8, nullptr, nullptr },
	{ 8, 8, 0x8000, 8, { 0, 1, 2, 3, 4, 5, 6, 7 }, { S8(0, 8) }, { S8(0, 64) }, 32 * 8, nullptr, nullptr },
	{ 16, 16, 0x2000, 8, { 0, 1, 2, 3, 4, 5, 6, 7 }, { S16(0, 8, 64 * 8) }, { S16(0, 64, 128 * 8) }, 128 * 8, nullptr,
	  nullptr },
};

#undef S16
#undef S8
#undef S4

// Each element spans 6144 palette entries, 0x180 codes of 16 or 0x18 codes of 256. That is three
// banks of 2048: the plain colours, then the two offset banks. The null layout ends the list.
const gfx_decode_entry stv_vdp2_gfxdecode[5] = {
	{ nullptr, 0, &stv_vdp2_gfx_layouts[0], 0, 0x180, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[1], 0, 0x180, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[2], 0, 0x18, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[3], 0, 0x18, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 },
};

namespace {

// These are byte offsets, unlike the word offsets of the bus functions, so the three components of
// an offset set lie 2 apart: 0x114, 0x116, 0x118.
constexpr uint32_t TVMODE = 0x000, RAMCTL = 0x00E;
constexpr uint32_t OFFSET_A = 0x114, OFFSET_B = 0x11A;

// Bits set in mask come from data and the rest keep the old value: a mask of 0xFFFF0000 replaces
// only the halfword at the lower address.
inline uint32_t merge(uint32_t old, uint32_t data, uint32_t mask)
{
	return (old & ~mask) | (data & mask);
}

// The byte copy of VRAM word i, most significant byte first.
inline void copy_vram_word(stv_vdp2_state *s, uint32_t i)
{
	const uint32_t w = s->vram[i];
	uint8_t *b = &s->vram_bytes[i * 4];
	b[0] = uint8_t(w >> 24);
	b[1] = uint8_t(w >> 16);
	b[2] = uint8_t(w >> 8);
	b[3] = uint8_t(w);
}

inline int cram_mode(const stv_vdp2_state *s)
{
	return (stv_vdp2_reg(s, RAMCTL) >> 12) & 3;
}

inline uint8_t pal5bit(uint32_t v)
{
	// The mask lets callers pass a shifted word with higher fields still in it. Repeating the top
	// bits at the bottom stretches the range fully: 0x10 gives 0x84 and 0x1F gives 0xFF.
	v &= 0x1F;
	return uint8_t((v << 3) | (v >> 2));
}

inline rgb_t colour16(uint32_t w)
{
	// Red sits in the low five bits and blue in bits 14-10, so 0x7C00 becomes 0xFF0000FF; bit 15
	// is ignored.
	return 0xFF000000u | uint32_t(pal5bit(w)) << 16 | uint32_t(pal5bit(w >> 5)) << 8 | pal5bit(w >> 10);
}

inline rgb_t colour32(uint32_t w)
{
	// Red and blue trade places: 0x00112233 becomes 0xFF332211.
	return 0xFF000000u | (w & 0xFF) << 16 | (w & 0xFF00) | ((w >> 16) & 0xFF);
}

// The drawing reads the private copy; the machine palette (the palette
// viewer's) follows it.
inline void set_entry(stv_vdp2_state *s, uint32_t entry, rgb_t c)
{
	if (entry >= STV_VDP2_PALETTE_ENTRIES)
		return;
	s->palette[entry] = c;
	// The machine palette is touched only when the colour differs, so a full refresh costs little
	// there when nothing changed.
	if (s->machine != nullptr && s->machine->palette != nullptr && palette_get_entry_color(s->machine->palette, entry) != c)
		palette_set_entry_color(s->machine->palette, entry, c);
}

// The entries that colour-RAM word i feeds in the current mode.
void update_palette_word(stv_vdp2_state *s, uint32_t i, int mode)
{
	// Modes 2 and 3 hold one colour per word. Below that a word holds two, the upper halfword
	// first: word 5 feeds entries 10 and 11.
	if (mode >= 2)
	{
		set_entry(s, i, colour32(s->cram[i]));
		return;
	}
	const uint32_t w = s->cram[i];
	set_entry(s, 2 * i, colour16(w >> 16));
	set_entry(s, 2 * i + 1, colour16(w & 0xFFFF));
}

void clear_rotation_bookkeeping(stv_vdp2_state *s)
{
	// Equal start and end make both ranges empty, so no VRAM write can match them, and setting
	// both stale bits marks both sets for rebuilding.
	for (auto &c : s->rotation)
		c.map_start = c.map_end = c.chr_start = c.chr_end = 0;
	s->rotation_in_use = 0;
	s->rotation_stale = 3;
}

void schedule_res_change(stv_vdp2_state *s)
{
	s->res_change_requests++;
	// The change waits for the beam to reach the top left. The callback reads last_tvmode only
	// then, so of several mode writes in one frame the last one decides.
	if (s->res_timer && s->screen)
		timer_arm_once(s->res_timer, video_screen_get_time_until_pos(s->screen, 0, 0), 0);
}

void free_caches_cb(running_machine *machine)
{
	stv_vdp2_free_caches(machine);
}

}  // namespace

void stv_vdp2_state_reset(stv_vdp2_state *s)
{
	s->regs.assign(STV_VDP2_REG_WORDS, 0);
	s->vram.assign(STV_VDP2_VRAM_WORDS, 0);
	s->cram.assign(STV_VDP2_CRAM_WORDS, 0);
	s->vram_bytes.assign(STV_VDP2_VRAM_BYTES, 0);
	s->palette.assign(STV_VDP2_PALETTE_ENTRIES, 0);
	// This matches the zeroed registers, so writing 0 to the TV mode after a reset counts as no
	// change and leaves the geometry below in place.
	s->last_tvmode = 0;
	s->last_cram_mode = 0;
	// the machine configuration's geometry until the first TV-mode change
	s->width = 704;
	s->height = 512;
	s->visible_right = 703;
	s->visible_bottom = 511;
	s->hblank = s->vblank = 0;
	s->message_flags = 3;
	s->res_change_requests = 0;
	// The pointers are dropped without deleting the bitmaps, so a state that owns any must have
	// them freed before this call.
	for (auto &c : s->rotation)
		c.bitmap = nullptr;
	clear_rotation_bookkeeping(s);
	for (auto &g : s->gfx)
		g = nullptr;
	s->machine = nullptr;
	s->screen = nullptr;
	s->res_timer = nullptr;
}

/* ----- VRAM ----- */

void stv_vdp2_write_vram(stv_vdp2_state *s, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	offset &= STV_VDP2_VRAM_WORDS - 1;
	s->vram[offset] = merge(s->vram[offset], data, mem_mask);
	copy_vram_word(s, offset);

	// one 32-byte unit per 4-bit cell; an 8-bit cell spans this unit and the one before
	const uint32_t unit = offset / 8;
	for (int e = 0; e < 4; e++)
		if (s->gfx[e])
		{
			gfx_element_mark_dirty(s->gfx[e], unit);
			// Unit 0 has no unit before it, and unit - 1 would wrap around there. Word 20 lies in
			// unit 2 and marks 2 and 1.
			if (e >= 2 && offset >= 8)
				gfx_element_mark_dirty(s->gfx[e], unit - 1);
		}

	for (int set = 0; set < 2; set++)
	{
		const uint8_t bit = uint8_t(1 << set);
		// A set already marked stale has its in-use bit cleared, so later writes skip the range
		// test until that bit is set again. The ranges are in words, with the end excluded.
		if (!(s->rotation_in_use & bit))
			continue;
		const stv_vdp2_rotation_cache &c = s->rotation[set];
		if ((offset >= c.map_start && offset < c.map_end) || (offset >= c.chr_start && offset < c.chr_end))
		{
			s->rotation_stale |= bit;
			s->rotation_in_use &= uint8_t(~bit);
		}
	}
}

uint32_t stv_vdp2_vram_r(address_space *, offs_t offset, uint32_t)
{
	return stv_vdp2.vram[offset & (STV_VDP2_VRAM_WORDS - 1)];
}

void stv_vdp2_vram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	stv_vdp2_write_vram(&stv_vdp2, offset, data, mem_mask);
}

/* ----- colour RAM ----- */

void stv_vdp2_write_cram(stv_vdp2_state *s, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	offset &= STV_VDP2_CRAM_WORDS - 1;
	s->cram[offset] = merge(s->cram[offset], data, mem_mask);
	const int mode = cram_mode(s);
	if (mode == 0)
		update_palette_word(s, offset & 0x3FF, mode);
	else if (mode == 1)
		update_palette_word(s, offset & 0x7FF, mode);
	else
		update_palette_word(s, offset, mode);
}

uint32_t stv_vdp2_cram_r(address_space *, offs_t offset, uint32_t)
{
	return stv_vdp2.cram[offset & (STV_VDP2_CRAM_WORDS - 1)];
}

void stv_vdp2_cram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	stv_vdp2_write_cram(&stv_vdp2, offset, data, mem_mask);
}

void stv_vdp2_refresh_palette(stv_vdp2_state *s)
{
	// In modes 0 and 1 the loop reaches entry 4095 and so overwrites the first offset bank; the
	// banks hold only if they are rebuilt afterwards.
	const int mode = cram_mode(s);
	for (uint32_t i = 0; i < 2048; i++)
		update_palette_word(s, i, mode);
}

int stv_vdp2_apply_offset(int c, uint16_t o, int select)
{
	// The offset is nine bits with bit 8 as its sign, and select changes the negative bias by one.
	// For c = 100 and o = 0x1F0, select 0 adds -16 and gives 84, while select 1 adds -15 and gives
	// 85.
	int v = o & 0xFF;
	if (o & 0x100)
		v -= select ? 255 : 256;
	return std::clamp(c + v, 0, 255);
}

void stv_vdp2_rebuild_offset_banks(stv_vdp2_state *s)
{
	uint16_t off[2][3];
	for (int set = 0; set < 2; set++)
		for (int k = 0; k < 3; k++)
			off[set][k] = stv_vdp2_reg(s, (set ? OFFSET_B : OFFSET_A) + 2 * k);
	// Only entries 0-2047 are read and only higher ones written, so no colour is offset twice.
	// Entry 5 goes to 2053 with set A and to 4101 with set B.
	for (uint32_t i = 0; i < 2048; i++)
	{
		const rgb_t c = s->palette[i];
		const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
		for (int set = 0; set < 2; set++)
			set_entry(s, 2048 * (set + 1) + i,
			          0xFF000000u | uint32_t(stv_vdp2_apply_offset(r, off[set][0], set)) << 16 |
			              uint32_t(stv_vdp2_apply_offset(g, off[set][1], set)) << 8 |
			              uint32_t(stv_vdp2_apply_offset(b, off[set][2], set)));
	}
}

void stv_vdp2_offset_rgb(const stv_vdp2_state *s, int &red, int &green, int &blue, int select)
{
	const uint32_t base = select ? OFFSET_B : OFFSET_A;
	// Five-bit components are scaled to eight bits for the offset and then cut back, so small
	// positive offsets vanish: 10 with +7 becomes 87 >> 3 = 10, while +32 gives 112 >> 3 = 14.
	red = stv_vdp2_apply_offset(red * 8, stv_vdp2_reg(s, base), select) >> 3;
	green = stv_vdp2_apply_offset(green * 8, stv_vdp2_reg(s, base + 2), select) >> 3;
	blue = stv_vdp2_apply_offset(blue * 8, stv_vdp2_reg(s, base + 4), select) >> 3;
}

void stv_vdp2_offset_pixel(const stv_vdp2_state *s, uint16_t &pixel, int select)
{
	// Red is in the high field here, the reverse of colour RAM, and bit 15 comes back as 0.
	int r = (pixel >> 10) & 0x1F, g = (pixel >> 5) & 0x1F, b = pixel & 0x1F;
	stv_vdp2_offset_rgb(s, r, g, b, select);
	pixel = uint16_t(r << 10 | g << 5 | b);
}

/* ----- registers and timing ----- */

stv_vdp2_geometry stv_vdp2_tv_geometry(uint16_t tvmode)
{
	static const int32_t heights[4] = { 224, 240, 256, 256 };
	static const int32_t widths[4] = { 320, 352, 640, 704 };
	static const int32_t hblanks[4] = { 80, 104, 160, 208 };
	static const int32_t vblanks[4] = { 40, 24, 8, 8 };
	const int hres = tvmode & 7, vres = (tvmode >> 4) & 3;

	stv_vdp2_geometry g;
	g.height = heights[vres];
	if (((tvmode >> 6) & 3) == 3)
		g.height *= 2;
	g.width = widths[hres & 3];
	// This comes after the doubling because it overrides it: with bit 2 set the height is 480
	// whatever the other fields say. Mode 0xD2 gives 640 x 480 in a total of 800 x 504, and mode 4
	// gives 320 x 480 in 400 x 525.
	if (hres & 4)
		g.height = 480;
	g.total_width = g.width + hblanks[hres & 3];
	g.total_height = g.height + ((hres & 4) ? ((hres & 1) ? 82 : 45) : vblanks[vres]);
	return g;
}

void stv_vdp2_write_regs(stv_vdp2_state *s, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	offset &= STV_VDP2_REG_WORDS - 1;
	s->regs[offset] = merge(s->regs[offset], data, mem_mask);

	// Both checks read the merged registers, so a partial write or one to another register
	// triggers nothing unless the value really changes.
	const int mode = cram_mode(s);
	if (mode != s->last_cram_mode)
	{
		s->last_cram_mode = uint8_t(mode);
		stv_vdp2_refresh_palette(s);
	}
	const uint16_t tvmode = stv_vdp2_reg(s, TVMODE);
	if (tvmode != s->last_tvmode)
	{
		s->last_tvmode = tvmode;
		const stv_vdp2_geometry g = stv_vdp2_tv_geometry(tvmode);
		// Width and height change at once, but visible_right and visible_bottom follow only in
		// dyn_res_change, so the blanking tests use the old screen until then.
		s->width = g.width;
		s->height = g.height;
		schedule_res_change(s);
	}
}

uint32_t stv_vdp2_read_regs(stv_vdp2_state *s, offs_t offset, int32_t line, int32_t column)
{
	offset &= STV_VDP2_REG_WORDS - 1;
	const uint16_t tvmode = stv_vdp2_reg(s, TVMODE);
	if (offset == 1)
	{
		s->vblank = line > s->visible_bottom ? 1 : 0;
		s->hblank = column > s->visible_right ? 1 : 0;
		const uint32_t odd = (tvmode & 4) ? 1 : uint32_t(line & 1);
		s->regs[1] = s->hblank << 18 | s->vblank << 19 | odd << 17;
	}
	else if (offset == 2)
	{
		const uint32_t vmask = ((tvmode >> 6) & 3) == 3 ? 0x7FF : 0x3FF;
		s->regs[2] = (uint32_t(column) & 0x3FF) << 16 | (uint32_t(line) & vmask);
	}
	return s->regs[offset];
}

uint32_t stv_vdp2_regs_r(address_space *, offs_t offset, uint32_t)
{
	// Without a screen the beam counts as standing at the top left.
	int32_t line = 0, column = 0;
	if (stv_vdp2.screen)
	{
		line = video_screen_get_vpos(stv_vdp2.screen);
		column = video_screen_get_hpos(stv_vdp2.screen);
	}
	return stv_vdp2_read_regs(&stv_vdp2, offset, line, column);
}

void stv_vdp2_regs_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	stv_vdp2_write_regs(&stv_vdp2, offset, data, mem_mask);
}

int stv_vdp2_beam_below_screen(running_machine *)
{
	return stv_vdp2.screen && video_screen_get_vpos(stv_vdp2.screen) > stv_vdp2.visible_bottom;
}

void dyn_res_change(running_machine *, void *ptr, int32_t)
{
	stv_vdp2_state *s = static_cast<stv_vdp2_state *>(ptr);
	const stv_vdp2_geometry g = stv_vdp2_tv_geometry(s->last_tvmode);
	s->visible_right = g.width - 1;
	s->visible_bottom = g.height - 1;
	if (s->screen)
	{
		const rectangle vis = { 0, g.width - 1, 0, g.height - 1 };
		// The frame period is carried over, so a new line total changes the time per line and not
		// the frame rate.
		const attotime period = video_screen_get_frame_period(s->screen);
		video_screen_configure(s->screen, g.total_width, g.total_height, &vis, period.attoseconds);
	}
}

/* ----- start, state and exit ----- */

void stv_vdp2_rebuild(stv_vdp2_state *s)
{
	// The byte copy is not among the saved items, so it must be remade from the loaded words.
	for (uint32_t i = 0; i < STV_VDP2_VRAM_WORDS; i++)
		copy_vram_word(s, i);
	clear_rotation_bookkeeping(s);
	for (auto *g : s->gfx)
		if (g && g->dirty)
		{
			std::memset(g->dirty, 1, g->char_count);
			g->dirty_serial++;
		}
	// The colour mode comes from the registers, so these must already hold their loaded values.
	stv_vdp2_refresh_palette(s);
}

void stv_vdp2_postload(running_machine *, void *param)
{
	stv_vdp2_rebuild(static_cast<stv_vdp2_state *>(param));
}

void stv_vdp2_free_caches(running_machine *)
{
	for (auto &c : stv_vdp2.rotation)
	{
		delete c.bitmap;
		// Clearing the pointer makes a repeated call harmless; this runs both at video start and
		// at exit.
		c.bitmap = nullptr;
	}
}

void stv_vdp2_video_init(running_machine *machine)
{
	stv_vdp2_state *s = &stv_vdp2;
	// This must precede the reset, which nulls the bitmap pointers and would leak what they own.
	stv_vdp2_free_caches(machine);
	stv_vdp2_state_reset(s);
	stv_vdp2_plane_state_reset(&stv_vdp2_planes);
	add_exit_callback(machine, free_caches_cb);
	s->machine = machine;
	s->screen = machine->primary_screen;
	s->res_timer = timer_alloc(machine, dyn_res_change, s, __FILE__, __LINE__, "dyn_res_change");

	// The save system is given raw pointers into the vectors, so they must not be reallocated
	// after this point. Only registers, VRAM and colour RAM are registered; the post-load callback
	// derives the byte copy and palette from them.
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp2_regs", s->regs.data(), 4, STV_VDP2_REG_WORDS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp2_vram", s->vram.data(), 4, STV_VDP2_VRAM_WORDS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp2_cram", s->cram.data(), 4, STV_VDP2_CRAM_WORDS,
	                     __FILE__, __LINE__);
	state_register_postload_callback(machine, stv_vdp2_postload, s);

	for (int e = 0; e < 4; e++)
	{
		gfx_element *g = machine->gfx[e];
		s->gfx[e] = g;
		if (g)
		{
			// The element reads the byte copy in place, which also relies on that vector staying
			// where it is. Marking every cell dirty keeps anything decoded earlier from being
			// used.
			g->source = s->vram_bytes.data();
			if (g->dirty)
				std::memset(g->dirty, 1, g->char_count);
			g->dirty_serial++;
		}
	}
}
