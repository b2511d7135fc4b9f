// amiga.cpp - the OCS/ECS scanline renderer: the copper, sprite and bitplane
// DMA, playfields (1-6 planes, hires, dual playfield, half-brite, HAM),
// sprites with attach and priorities, and collisions.
//
// One call renders one scanline of 456 positions (low-resolution pixels,
// each written as two high-resolution pixels). The line is walked in spans
// between copper events, so the inner loop only shifts, looks up and stores:
// bitplane words become 16 pixel bytes once per fetch through a spread table,
// sprite words become a 2-bit-per-pixel shifter once per start, and the
// sprite test per position is one compare against the next start.
#include "drux/drivers/amiga.h"

#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/respool.h"
#include "emu/video.h"

#include <cstring>

namespace {

const int POSITIONS = 456;
const int NEVER = 0x7fffffff;

// bit 7-j of the index at bit 8 x j: one plane's eight pixels as bytes
struct spread_table
{
	uint64_t v[256];
	constexpr spread_table() : v()
	{
		for (int i = 0; i < 256; i++)
			for (int j = 0; j < 8; j++)
				if (i & (0x80 >> j))
					v[i] |= uint64_t(1) << (8 * j);
	}
};
constexpr spread_table spread8;
static_assert(spread8.v[0x80] == 1 && spread8.v[0x01] == uint64_t(1) << 56, "spread table");

// the index's bits at the even positions: a sprite word's half of a shifter
struct interleave_table
{
	uint16_t v[256];
	constexpr interleave_table() : v()
	{
		for (int i = 0; i < 256; i++)
			for (int b = 0; b < 8; b++)
				if (i & (1 << b))
					v[i] = uint16_t(v[i] | (1 << (2 * b)));
	}
};
constexpr interleave_table interleave8;
static_assert(interleave8.v[0xff] == 0x5555 && interleave8.v[0x80] == 0x4000, "interleave table");

inline uint32_t interleave16(uint16_t w)
{
	return uint32_t(interleave8.v[w >> 8]) << 16 | interleave8.v[w & 0xff];
}

// The line parameters latched at the start of a line and at copper events.
struct line_params
{
	int planes;
	bool ham, dual, hires;
	int fetch_start, fetch_stop;
	int left, right, top, bottom;
	int pf1pri, pf2pri;
	bool bitplane_line;    // DMA on, planes, inside the window vertically
	uint16_t clx_match, clx_odd, clx_even, clx_ensp;
	const uint8_t *dual_table;
};

} // namespace

struct amiga_video_state
{
	// copper
	uint32_t copper_pc;
	bool copper_waiting, copper_wait_blit;
	uint16_t copper_wait_value, copper_wait_mask;
	int copper_pending_reg;              // -1: none
	uint16_t copper_pending_data;

	// sprites, one bit each
	uint8_t sprite_dma_enabled, sprite_ctl_pending, sprite_armed;
	uint32_t sprite_shift[8];
	int sprite_remain[8];

	uint16_t ham_color;
	int genlock_color;                   // -1: none
	int last_scanline;

	// colour slots of the six plane bits: PF2PRI clear, set
	uint8_t dual_table[2][64];

	address_space *space;
	uint16_t scratch[POSITIONS * 2];     // the line of a frame not drawn
};

namespace {

inline amiga_video_state *video_of(running_machine *machine)
{
	return amiga_get_state(machine)->video;
}

inline uint16_t chip_word(const amiga_state *state, uint32_t address)
{
	address &= state->intf->chip_ram_mask;
	return address < state->chip_ram_size ? state->chip_ram[address >> 1] : 0xffff;
}

void latch_line(const amiga_state *state, const amiga_video_state *vs, int v, line_params &lp)
{
	const uint16_t con0 = CUSTOM_REG(REG_BPLCON0);
	const uint16_t ddfstrt = CUSTOM_REG(REG_DDFSTRT), ddfstop = CUSTOM_REG(REG_DDFSTOP);
	const uint16_t diwstrt = CUSTOM_REG(REG_DIWSTRT), diwstop = CUSTOM_REG(REG_DIWSTOP);
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);
	lp.planes = (con0 >> 12) & 7;
	lp.ham = (con0 & 0x0800) != 0;
	lp.dual = (con0 & 0x0400) != 0;
	lp.hires = (con0 & 0x8000) != 0;
	lp.fetch_start = (ddfstrt & 0xfc) * 2 + (lp.hires ? 9 : 17);
	lp.fetch_stop = (ddfstop & 0xfc) * 2 + (lp.hires ? 24 : 32) + (((ddfstrt ^ ddfstop) & 4) ? 8 : 0);
	lp.left = diwstrt & 0xff;
	lp.top = diwstrt >> 8;
	lp.right = (diwstop & 0xff) + 0x100;
	const int b = diwstop >> 8;
	lp.bottom = b | ((~b & 0x80) << 1);
	const uint16_t con2 = CUSTOM_REG(REG_BPLCON2);
	lp.pf1pri = con2 & 7;
	lp.pf2pri = (con2 >> 3) & 7;
	lp.dual_table = vs->dual_table[(con2 >> 6) & 1];
	const uint16_t clxcon = CUSTOM_REG(REG_CLXCON);
	const uint16_t enables = (clxcon >> 6) & 0x3f;
	lp.clx_match = clxcon & 0x3f;
	lp.clx_odd = enables & 0x15;
	lp.clx_even = enables & 0x2a;
	lp.clx_ensp = (clxcon >> 12) & 0x0f;
	lp.bitplane_line = (dmacon & DMACON_DMAEN) && (dmacon & DMACON_BPLEN) && lp.planes > 0 && v >= lp.top &&
	                   v < lp.bottom;
}

// One copper event at position x of line v; the position of the next, or NEVER.
int copper_event(amiga_state *state, amiga_video_state *vs, int v, int x)
{
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);
	if (!(dmacon & DMACON_DMAEN) || !(dmacon & DMACON_COPEN))
		return NEVER;

	if (vs->copper_pending_reg >= 0)
	{
		const int reg = vs->copper_pending_reg;
		vs->copper_pending_reg = -1;
		amiga_custom_w(vs->space, offs_t(reg), vs->copper_pending_data, 0xffff);
	}

	const bool blitter_busy = (CUSTOM_REG(REG_DMACON) & DMACON_BBUSY) != 0;
	if (!vs->copper_waiting)
	{
		const uint16_t word1 = chip_word(state, vs->copper_pc);
		const uint16_t word2 = chip_word(state, vs->copper_pc + 2);
		vs->copper_pc += 4;
		if (!(word1 & 1))
		{
			const int reg = (word1 >> 1) & 0xff;
			if (reg < ((CUSTOM_REG(REG_COPCON) & 2) ? 0x20 : 0x40))
			{
				// a protected register: nothing more this frame
				vs->copper_waiting = true;
				vs->copper_wait_blit = false;
				vs->copper_wait_value = vs->copper_wait_mask = 0xffff;
				return NEVER;
			}
			vs->copper_pending_reg = reg;
			vs->copper_pending_data = word2;
			return x + 8;
		}
		vs->copper_wait_value = word1 & 0xfffe;
		vs->copper_wait_mask = word2 | 0x8001;
		vs->copper_wait_blit = !(word2 & 0x8000);
		if (!(word2 & 1))
		{
			vs->copper_waiting = true;
			return x + 8;
		}
		// SKIP
		const uint32_t beam = uint32_t(v) << 8 | uint32_t((x + 8) >> 1);
		const uint32_t mask = vs->copper_wait_mask;
		if ((mask & vs->copper_wait_value) <= (mask & beam) && !(vs->copper_wait_blit && blitter_busy))
		{
			vs->copper_pc += 4;
			return x + 16;
		}
		return x + 8;
	}

	const uint32_t beam = uint32_t(v) << 8 | uint32_t(x >> 1);
	const uint32_t mask = vs->copper_wait_mask, target = vs->copper_wait_value & mask;
	if ((beam & mask) < target || (vs->copper_wait_blit && blitter_busy))
	{
		if (((beam | 0xff) & mask) < target)
			return NEVER;
		return x + 4;
	}
	vs->copper_waiting = false;
	return x + 16;
}

// The earliest start at or after x of an armed sprite not shifting.
int next_sprite_start(const amiga_state *state, const amiga_video_state *vs, int x)
{
	int best = NEVER;
	for (unsigned m = vs->sprite_armed; m != 0; m &= m - 1)
	{
		const int s = __builtin_ctz(m);
		if (vs->sprite_remain[s] != 0)
			continue;
		const int hstart = (CUSTOM_REG(REG_SPR0POS + 4 * s) & 0xff) << 1 | (CUSTOM_REG(REG_SPR0CTL + 4 * s) & 1);
		if (hstart >= x && hstart < best)
			best = hstart;
	}
	return best;
}

void sprite_dma(amiga_state *state, amiga_video_state *vs, int v)
{
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);
	if (!(dmacon & DMACON_DMAEN) || !(dmacon & DMACON_SPREN))
		return;
	int served = (int(CUSTOM_REG(REG_DDFSTRT)) - 0x14) / 4;
	if (served > 8)
		served = 8;
	for (int s = 0; s < served; s++)
	{
		const uint8_t bit = uint8_t(1 << s);
		const int ptr = REG_SPR0PTH + 2 * s;
		uint16_t &pos = CUSTOM_REG(REG_SPR0POS + 4 * s);
		uint16_t &ctl = CUSTOM_REG(REG_SPR0CTL + 4 * s);
		if ((vs->sprite_dma_enabled & bit) && (vs->sprite_ctl_pending & bit))
		{
			vs->sprite_ctl_pending &= uint8_t(~bit);
			vs->sprite_armed &= uint8_t(~bit);
			const uint32_t address = amiga_reg_long(state, ptr);
			pos = chip_word(state, address);
			ctl = chip_word(state, address + 2);
			amiga_set_reg_long(state, ptr, address + 4);
		}
		const int vstart = (ctl & 4) << 6 | pos >> 8;
		const int vstop = (ctl & 2) << 7 | ctl >> 8;
		if (v == vstart)
			vs->sprite_armed |= bit;
		if (v == vstop)
		{
			vs->sprite_ctl_pending |= bit;
			vs->sprite_armed &= uint8_t(~bit);
			CUSTOM_REG(REG_SPR0DATA + 4 * s) = 0;
			CUSTOM_REG(REG_SPR0DATB + 4 * s) = 0;
		}
		if ((vs->sprite_dma_enabled & bit) && (vs->sprite_armed & bit))
		{
			const uint32_t address = amiga_reg_long(state, ptr);
			CUSTOM_REG(REG_SPR0DATA + 4 * s) = chip_word(state, address);
			CUSTOM_REG(REG_SPR0DATB + 4 * s) = chip_word(state, address + 2);
			amiga_set_reg_long(state, ptr, address + 4);
		}
	}
}

// Planes first..first+2n-2 (step 2) at the group's pointers, as 16 pixels in
// two words of bytes; each plane's bit lands at its own pixel bit.
void fetch_group(amiga_state *state, int first, int count, uint64_t chunk[2])
{
	uint64_t hi = 0, lo = 0;
	for (int i = 0; i < count; i++)
	{
		const int plane = first + 2 * i;
		const int ptr = REG_BPL1PTH + 2 * plane;
		const uint32_t address = amiga_reg_long(state, ptr);
		const uint16_t data = chip_word(state, address);
		amiga_set_reg_long(state, ptr, address + 2);
		CUSTOM_REG(REG_BPL1DAT + plane) = data;
		hi |= spread8.v[data >> 8] << plane;
		lo |= spread8.v[data & 0xff] << plane;
	}
	chunk[0] = hi;
	chunk[1] = lo;
}

// One plane group's shifter: the counter counts the pixel's bit down from
// 15 (higher while a scroll delay runs), with a fetch each time it is 15.
struct plane_group
{
	int first, count;      // plane index of the group's first plane, planes
	int counter;
	int stop;              // last position that shifts
	uint64_t chunk[2];

	inline uint8_t next(amiga_state *state)
	{
		if (counter == 15)
			fetch_group(state, first, count, chunk);
		uint8_t pixel = 0;
		if (counter <= 15)
		{
			const int i = 15 - counter;
			pixel = uint8_t(chunk[i >> 3] >> ((i & 7) * 8));
		}
		counter = counter == 0 ? 15 : counter - 1;
		return pixel;
	}
};

inline int sprite_color(const amiga_state *state, uint16_t sprites, int &pair)
{
	pair = __builtin_ctz(sprites) >> 2;
	const int even = (sprites >> (4 * pair)) & 3, odd = (sprites >> (4 * pair + 2)) & 3;
	if (CUSTOM_REG(REG_SPR0CTL + 4 * (2 * pair + 1)) & 0x80)
		return 16 + (odd << 2 | even);
	return 16 + 4 * pair + (even != 0 ? even : odd);
}

// Groups present in a sprite word, for the collision bits.
inline unsigned sprite_groups(uint16_t sprites, unsigned ensp)
{
	unsigned groups = 0;
	for (int g = 0; g < 4; g++)
	{
		const unsigned pair = sprites >> (4 * g);
		if ((pair & 3) || ((pair & 0xc) && (ensp & (1u << g))))
			groups |= 1u << g;
	}
	return groups;
}

// Collision bits 9-14 of the present group pairs.
struct pair_table
{
	uint16_t v[16];
	constexpr pair_table() : v()
	{
		const int pairs[6][2] = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 1, 3 }, { 2, 3 } };
		for (int g = 0; g < 16; g++)
			for (int p = 0; p < 6; p++)
				if ((g >> pairs[p][0] & 1) && (g >> pairs[p][1] & 1))
					v[g] = uint16_t(v[g] | (0x200 << p));
	}
};
constexpr pair_table pair_bits;
static_assert(pair_bits.v[3] == 0x200 && pair_bits.v[15] == 0x7e00, "collision pairs");

inline uint16_t playfield_collisions(const line_params &lp, uint8_t pixel, unsigned groups)
{
	const bool odd = ((lp.clx_match ^ pixel) & lp.clx_odd) == 0;
	const bool even = ((lp.clx_match ^ pixel) & lp.clx_even) == 0;
	return uint16_t((odd ? groups << 1 : 0) | (even ? groups << 5 : 0) | (odd && even ? 1 : 0));
}

} // namespace

/* ----- start, palette, update ----- */

void amiga_ocs_video_start(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_video_state *vs = resource_pool_alloc_clear<amiga_video_state>(machine, __FILE__, __LINE__);
	state->video = vs;
	for (int i = 0; i < 64; i++)
	{
		const int p1 = (i & 1) | ((i >> 1) & 2) | ((i >> 2) & 4);
		const int p2 = ((i >> 1) & 1) | ((i >> 2) & 2) | ((i >> 3) & 4);
		vs->dual_table[0][i] = uint8_t(p1 == 0 && p2 != 0 ? p2 + 8 : p1);
		vs->dual_table[1][i] = uint8_t(p2 != 0 ? p2 + 8 : p1);
	}
	vs->genlock_color = -1;
	vs->copper_pending_reg = -1;
	vs->space = state->maincpu != nullptr ? device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM) : nullptr;
	if (vs->space == nullptr)
	{
		running_device *cpu = machine_find_device(machine, "maincpu");
		vs->space = cpu != nullptr ? device_get_space(cpu, ADDRESS_SPACE_PROGRAM) : nullptr;
	}
}

void amiga_ocs_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 4096; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000u | ((i >> 8) & 15) * 17 << 16 | ((i >> 4) & 15) * 17 << 8 | (i & 15) * 17);
}

uint32_t amiga_ocs_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
		amiga_render_scanline_ocs(screen->machine, bitmap, y);
	return 0;
}

uint32_t amiga_ocs_beam_position(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	const amiga_video_state *vs = state->video;
	const uint32_t hpos = state->screen != nullptr ? uint32_t(video_screen_get_hpos(state->screen)) : 0;
	const uint32_t beam = uint32_t(vs->last_scanline) << 8 | hpos >> 2;
	if (CUSTOM_REG(REG_BPLCON0) & 0x0008)
	{
		const uint32_t latch = input_port_read_by_tag_or_default(machine, "HVPOS", 0);
		if (latch != 0 && (beam >= latch || vs->last_scanline <= 19))
			return latch;
	}
	return beam;
}

void amiga_copper_jump(running_machine *machine, uint32_t address)
{
	amiga_video_state *vs = video_of(machine);
	vs->copper_pc = address;
	vs->copper_waiting = false;
}

void amiga_sprite_dma_restart(running_machine *machine, int sprite)
{
	amiga_video_state *vs = video_of(machine);
	vs->sprite_dma_enabled |= uint8_t(1 << sprite);
	vs->sprite_ctl_pending |= uint8_t(1 << sprite);
}

void amiga_sprite_arm(running_machine *machine, int sprite, bool on)
{
	amiga_video_state *vs = video_of(machine);
	if (on)
	{
		vs->sprite_armed |= uint8_t(1 << sprite);
		vs->sprite_dma_enabled &= uint8_t(~(1 << sprite));
	}
	else
		vs->sprite_armed &= uint8_t(~(1 << sprite));
}

void amiga_set_genlock_color(running_machine *machine, int color)
{
	video_of(machine)->genlock_color = color < 0 ? -1 : color & 0xfff;
}

/* ----- the scanline ----- */

void amiga_render_scanline_ocs(running_machine *machine, bitmap_t *bitmap, int scanline)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_video_state *vs = state->video;
	const int v = scanline;
	vs->last_scanline = v;
	if (v == 0)
	{
		vs->copper_pc = amiga_reg_long(state, REG_COP1LCH);
		vs->copper_waiting = false;
		vs->ham_color = CUSTOM_REG(REG_COLOR00);
	}

	sprite_dma(state, vs, v);

	uint16_t *const dst = bitmap != nullptr ? bitmap_addr16(bitmap, v, 0) : vs->scratch;
	const uint16_t *const colors = &CUSTOM_REG(REG_COLOR00);
	uint16_t &color00 = CUSTOM_REG(REG_COLOR00);
	const int genlock = vs->genlock_color;
	uint16_t saved00 = color00;
	if (genlock >= 0)
		color00 = uint16_t(genlock);

	line_params lp;
	latch_line(state, vs, v, lp);
	plane_group odd{ 0, (lp.planes + 1) >> 1, 15, 0, { 0, 0 } }, even{ 1, lp.planes >> 1, 15, 0, { 0, 0 } };
	bool fetching = false;
	uint16_t clx = 0;
	// a sprite started near the end of the last line shifts on
	uint8_t shifting = 0;
	for (int s = 0; s < 8; s++)
		if (vs->sprite_remain[s] != 0)
			shifting |= uint8_t(1 << s);
	int next_copper = 2;
	int next_sprite = next_sprite_start(state, vs, 0);

	int x = 0;
	while (x < POSITIONS)
	{
		if (x == next_copper)
		{
			if (genlock >= 0)
				color00 = saved00;
			next_copper = copper_event(state, vs, v, x);
			if (genlock >= 0)
			{
				saved00 = color00;
				color00 = uint16_t(genlock);
			}
			latch_line(state, vs, v, lp);
			odd.count = (lp.planes + 1) >> 1;
			even.count = lp.planes >> 1;
			next_sprite = next_sprite_start(state, vs, x);
		}
		const int end = next_copper < POSITIONS ? next_copper : POSITIONS;

		for (; x < end; x++)
		{
			if (x == lp.fetch_start)
			{
				const uint16_t con1 = CUSTOM_REG(REG_BPLCON1);
				int odd_delay = con1 & 15, even_delay = (con1 >> 4) & 15;
				if (!lp.hires && (CUSTOM_REG(REG_DDFSTRT) & 4))
				{
					odd_delay = (odd_delay + 8) & 15;
					even_delay = (even_delay + 8) & 15;
				}
				odd.counter = 15 + (lp.hires ? 2 * odd_delay : odd_delay);
				even.counter = 15 + (lp.hires ? 2 * even_delay : even_delay);
				odd.stop = lp.fetch_stop + odd_delay;
				even.stop = lp.fetch_stop + even_delay;
				odd.chunk[0] = odd.chunk[1] = even.chunk[0] = even.chunk[1] = 0;
				for (int p = 0; p < 6; p++)
					CUSTOM_REG(REG_BPL1DAT + p) = 0;
				fetching = true;
			}

			// sprites
			uint16_t sprites = 0;
			if (x == next_sprite)
			{
				for (unsigned m = vs->sprite_armed; m != 0; m &= m - 1)
				{
					const int s = __builtin_ctz(m);
					if (vs->sprite_remain[s] != 0)
						continue;
					const int hstart = (CUSTOM_REG(REG_SPR0POS + 4 * s) & 0xff) << 1 | (CUSTOM_REG(REG_SPR0CTL + 4 * s) & 1);
					if (hstart != x)
						continue;
					vs->sprite_shift[s] = interleave16(CUSTOM_REG(REG_SPR0DATB + 4 * s)) << 1 |
					                      interleave16(CUSTOM_REG(REG_SPR0DATA + 4 * s));
					vs->sprite_remain[s] = 16;
					shifting |= uint8_t(1 << s);
				}
				next_sprite = next_sprite_start(state, vs, x + 1);
			}
			if (shifting)
			{
				for (unsigned m = shifting; m != 0; m &= m - 1)
				{
					const int s = __builtin_ctz(m);
					sprites = uint16_t(sprites | (vs->sprite_shift[s] >> 30) << (2 * s));
					vs->sprite_shift[s] <<= 2;
					if (--vs->sprite_remain[s] == 0)
						shifting &= uint8_t(~(1 << s));
				}
				if (!shifting)
					next_sprite = next_sprite_start(state, vs, x + 1);
			}

			// bitplanes
			uint8_t p0 = 0, p1 = 0;
			if (fetching && lp.bitplane_line)
			{
				if (x <= odd.stop)
				{
					p0 = odd.next(state);
					p1 = lp.hires ? odd.next(state) : p0;
				}
				if (even.count != 0 && x <= even.stop)
				{
					const uint8_t e0 = even.next(state);
					p0 |= e0;
					p1 |= lp.hires ? even.next(state) : e0;
				}
			}

			// collisions
			unsigned groups = 0;
			if (sprites != 0)
			{
				groups = sprite_groups(sprites, lp.clx_ensp);
				clx |= pair_bits.v[groups];
			}
			if (lp.bitplane_line && (groups != 0 || !(clx & 1)))
				clx |= playfield_collisions(lp, p0, groups) | playfield_collisions(lp, p1, groups);

			// pixels
			uint16_t c0 = color00, c1 = color00;
			if (lp.bitplane_line && x >= lp.left && x < lp.right)
			{
				int pair = 8, spr = 0;
				if (sprites != 0)
					spr = sprite_color(state, sprites, pair);
				if (lp.ham)
				{
					uint16_t &hold = vs->ham_color;
					switch (p0 >> 4)
					{
						case 0: hold = colors[p0 & 15]; break;
						case 1: hold = uint16_t((hold & 0xff0) | (p0 & 15)); break;
						case 2: hold = uint16_t((hold & 0x0ff) | (p0 & 15) << 8); break;
						default: hold = uint16_t((hold & 0xf0f) | (p0 & 15) << 4); break;
					}
					c0 = c1 = pair < lp.pf1pri ? colors[spr] : hold;
				}
				else if (!lp.dual)
				{
					if (pair < lp.pf1pri)
						c0 = c1 = colors[spr];
					else
					{
						c0 = colors[p0];
						c1 = colors[p1];
					}
				}
				else
				{
					const auto dual = [&](uint8_t p) {
						if (pair < 8 && !((p & 0x15) && pair >= lp.pf1pri) && !((p & 0x2a) && pair >= lp.pf2pri))
							return colors[spr];
						return colors[lp.dual_table[p]];
					};
					c0 = dual(p0);
					c1 = dual(p1);
				}
			}
			dst[2 * x] = c0;
			dst[2 * x + 1] = c1;
		}
	}

	if (genlock >= 0)
		color00 = saved00;
	CUSTOM_REG(REG_CLXDAT) |= clx;

	if (lp.planes > 0 && v >= lp.top && v < lp.bottom)
	{
		const int planes = lp.planes;
		for (int p = 0; p < planes; p++)
		{
			const int ptr = REG_BPL1PTH + 2 * p;
			const int16_t mod = CUSTOM_REG_SIGNED((p & 1) ? REG_BPL2MOD : REG_BPL1MOD);
			amiga_set_reg_long(state, ptr, amiga_reg_long(state, ptr) + uint32_t(int32_t(mod)));
		}
	}
}
