// amiga.cpp - the scanline renderers: the copper, sprite and bitplane DMA,
// playfields (1-6 planes, hires, dual playfield, half-brite, HAM), sprites
// with attach and priorities, and collisions. One template serves both chip
// sets: OCS/ECS draws 16-bit pens of the 4,096-colour palette; AGA draws
// 32-bit RGB from its 256-entry palette and adds 8 planes, HAM8, 32- and
// 64-bit bitplane and sprite fetches and the DIWHIGH window bits.
//
// One call renders one scanline of 456 positions (low-resolution pixels,
// each written as two high-resolution pixels). The line is walked in spans
// between copper events, inside which the registers hold still: bitplane
// words are spread into 16 pixel values a fetch through a table (as one
// group of all planes while the odd and even delays agree), each sprite is
// drawn into the line's sprite words once, at its start, then the window is
// coloured by plain table loops and the sprites are laid over where they
// win; collisions look only at sprite pixels once bit 0 is set.
//
// Measured on 4 lores planes, 8 sprites over 256 lines and a copper move a
// line: about 42 instructions and 3 ns a position, 0.45 ms a PAL frame. The
// first form, every position walking a shifter per plane group and per
// sprite, took 13 ns a position.
#include "drux/drivers/amiga.h"

#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/respool.h"
#include "emu/video.h"

#include <cstring>

namespace {

const int POSITIONS = 456;
const int NEVER = 0x7fffffff;

const int MAX_FETCH = 64;   // pixels of one plane's widest fetch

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
	int fetch_width;       // pixels per plane per fetch: 16, 32 or 64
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

	// colour slots of the plane bits: PF2PRI clear, set
	uint8_t dual_table[2][256];

	// AGA
	uint32_t palette[256];               // ARGB
	uint32_t ham_rgb;
	bool diwhigh_written;
	uint8_t sprite_cpu_wrote;            // SPRxCTL written by the CPU: no control fetch
	uint8_t sprite_words[8];             // DATA/DATB pairs fetched this line
	uint16_t sprite_data[8][2][4];       // the pairs: DATA, DATB

	address_space *space;

	// the line being drawn: playfield values per pixel, sprite word per position
	uint8_t playfield[POSITIONS * 2];
	uint16_t sprites[POSITIONS + 16];
	uint16_t scratch[POSITIONS * 2];     // the line of a frame not drawn
	uint32_t scratch32[POSITIONS * 2];
};

namespace {

inline amiga_video_state *video_of(running_machine *machine)
{
	return amiga_get_state(machine)->video;
}

inline uint16_t chip_word(const amiga_state *state, uint32_t address)
{
	address &= state->intf->chip_ram_mask;
	return address < state->chip_ram_size ? state->chip_ram[(address >> 1) ^ state->chip_ram_word_xor] : 0xffff;
}

template<bool Aga> struct pixel_of { using type = uint16_t; };
template<> struct pixel_of<true> { using type = uint32_t; };
template<bool Aga> using pixel_t = typename pixel_of<Aga>::type;

// The colours pixels index: the COLORxx pens, or the AGA palette.
template<bool Aga>
inline pixel_t<Aga> *colors_of(amiga_state *state, amiga_video_state *vs)
{
	if constexpr (Aga)
		return vs->palette;
	else
		return &CUSTOM_REG(REG_COLOR00);
}

template<bool Aga>
void latch_line(const amiga_state *state, const amiga_video_state *vs, int v, line_params &lp)
{
	const uint16_t con0 = CUSTOM_REG(REG_BPLCON0);
	const uint16_t ddfstrt = CUSTOM_REG(REG_DDFSTRT), ddfstop = CUSTOM_REG(REG_DDFSTOP);
	const uint16_t diwstrt = CUSTOM_REG(REG_DIWSTRT), diwstop = CUSTOM_REG(REG_DIWSTOP);
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);
	lp.planes = (con0 >> 12) & 7;
	if (lp.planes > 6)
		lp.planes = 6;   // BPLCON0 writes turn 7 into 6; the tables hold six planes
	lp.ham = (con0 & 0x0800) != 0;
	lp.dual = (con0 & 0x0400) != 0;
	lp.hires = (con0 & 0x8000) != 0;
	lp.fetch_start = (ddfstrt & 0xfc) * 2 + (lp.hires ? 9 : 17);
	const int odd_stop = ((ddfstrt ^ ddfstop) & 4) ? 8 : 0;
	if constexpr (Aga)
	{
		if (con0 & 0x0010)
			lp.planes += 8;
		if (lp.planes > 8)
			lp.planes = 8;   // up to eight planes; the registers past BPL8 are not pointers
		static constexpr int widths[4] = { 16, 32, 32, 64 };
		lp.fetch_width = widths[CUSTOM_REG(REG_FMODE) & 3];
		// a wide hires fetch ends 16 pixels sooner
		lp.fetch_stop = (ddfstop & 0xfc) * 2 + (lp.fetch_width - 1) +
		                (lp.hires ? 9 - (lp.fetch_width > 16 ? 16 : 0) : 17) + odd_stop;
		if (vs->diwhigh_written)
		{
			const uint16_t diwhigh = CUSTOM_REG(REG_DIWHIGH);
			lp.left = ((diwhigh >> 5) & 1) << 8 | (diwstrt & 0xff);
			lp.right = ((diwhigh >> 13) & 1) << 8 | (diwstop & 0xff);
			if (lp.right < lp.left)
			{
				lp.left = 0;
				lp.right = 511;
			}
			lp.top = (diwhigh & 7) << 8 | diwstrt >> 8;
			lp.bottom = (diwhigh & 0x700) | diwstop >> 8;
		}
		else
		{
			lp.left = diwstrt & 0xff;
			lp.right = (diwstop & 0xff) + 0x100;
			lp.top = diwstrt >> 8;
			lp.bottom = (diwstop >> 8) + 0x100;
		}
	}
	else
	{
		lp.fetch_width = 16;
		lp.fetch_stop = (ddfstop & 0xfc) * 2 + (lp.hires ? 24 : 32) + odd_stop;
		lp.left = diwstrt & 0xff;
		lp.top = diwstrt >> 8;
		lp.right = (diwstop & 0xff) + 0x100;
		const int b = diwstop >> 8;
		lp.bottom = b | ((~b & 0x80) << 1);
	}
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

// One copper event at position x of line v; the position of the next, or
// NEVER. moved: whether it wrote a register.
int copper_event(amiga_state *state, amiga_video_state *vs, int v, int x, bool &moved)
{
	moved = false;
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);
	if (!(dmacon & DMACON_DMAEN) || !(dmacon & DMACON_COPEN))
		return NEVER;

	if (vs->copper_pending_reg >= 0)
	{
		const int reg = vs->copper_pending_reg;
		vs->copper_pending_reg = -1;
		amiga_custom_w(vs->space, offs_t(reg), vs->copper_pending_data, 0xffff);
		moved = true;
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

template<bool Aga>
void sprite_dma(amiga_state *state, amiga_video_state *vs, int v)
{
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);
	if (!(dmacon & DMACON_DMAEN) || !(dmacon & DMACON_SPREN))
		return;
	int served = (int(CUSTOM_REG(REG_DDFSTRT)) - 0x14) / 4;
	if (served > 8)
		served = 8;
	// AGA: pairs per line from FMODE bits 2-3; a control word takes a whole fetch
	static constexpr int pair_counts[4] = { 1, 2, 2, 4 };
	const int words = Aga ? pair_counts[(CUSTOM_REG(REG_FMODE) >> 2) & 3] : 1;
	for (int s = 0; s < served; s++)
	{
		const uint8_t bit = uint8_t(1 << s);
		const int ptr = REG_SPR0PTH + 2 * s;
		uint16_t &pos = CUSTOM_REG(REG_SPR0POS + 4 * s);
		uint16_t &ctl = CUSTOM_REG(REG_SPR0CTL + 4 * s);
		if ((vs->sprite_dma_enabled & bit) && (vs->sprite_ctl_pending & bit) && !(Aga && (vs->sprite_cpu_wrote & bit)))
		{
			vs->sprite_ctl_pending &= uint8_t(~bit);
			vs->sprite_armed &= uint8_t(~bit);
			const uint32_t address = amiga_reg_long(state, ptr);
			pos = chip_word(state, address);
			ctl = chip_word(state, address + 2 * words);
			amiga_set_reg_long(state, ptr, address + 4 * words);
		}
		const int vstart = (ctl & 4) << 6 | pos >> 8;
		const int vstop = (ctl & 2) << 7 | ctl >> 8;
		if (v == vstart)
			vs->sprite_armed |= bit;
		if (v == vstop)
		{
			vs->sprite_ctl_pending |= bit;
			vs->sprite_armed &= uint8_t(~bit);
			vs->sprite_cpu_wrote &= uint8_t(~bit);
			CUSTOM_REG(REG_SPR0DATA + 4 * s) = 0;
			CUSTOM_REG(REG_SPR0DATB + 4 * s) = 0;
		}
		if ((vs->sprite_dma_enabled & bit) && (vs->sprite_armed & bit))
		{
			const uint32_t address = amiga_reg_long(state, ptr);
			CUSTOM_REG(REG_SPR0DATA + 4 * s) = chip_word(state, address);
			CUSTOM_REG(REG_SPR0DATB + 4 * s) = chip_word(state, address + 2 * words);
			if constexpr (Aga)
			{
				vs->sprite_words[s] = uint8_t(words);
				for (int k = 1; k < words; k++)
				{
					vs->sprite_data[s][0][k] = chip_word(state, address + 2 * k);
					vs->sprite_data[s][1][k] = chip_word(state, address + 2 * (words + k));
				}
			}
			amiga_set_reg_long(state, ptr, address + 4 * words);
		}
	}
}

// One plane group (the odd planes 1, 3, 5, 7 or the even 2, 4, 6, 8): its
// counter counts the pixel's bit down from the fetch width's top bit (15,
// 31 or 63), higher while a scroll delay runs; each time it is the top the
// group's words are fetched and spread into pixel values, each plane's bit
// at its own place. With equal delays the two groups shift in step and run
// as one group of all the planes.
struct plane_group
{
	int first, step, count;   // the group's planes: first, first + step, ...
	int counter;
	int stop;                 // last position that shifts
	int top;                  // fetch width - 1
	uint8_t pixels[MAX_FETCH];   // the fetched words, pixel 0 first

	void fetch(amiga_state *state)
	{
		const int words = (top + 1) >> 4;
		for (int w = 0; w < words; w++)
		{
			uint64_t hi = 0, lo = 0;
			for (int i = 0; i < count; i++)
			{
				const int plane = first + step * i;
				const int ptr = REG_BPL1PTH + 2 * plane;
				const uint32_t address = amiga_reg_long(state, ptr);
				const uint16_t data = chip_word(state, address);
				amiga_set_reg_long(state, ptr, address + 2);
				CUSTOM_REG(REG_BPL1DAT + plane) = data;
				hi |= spread8.v[data >> 8] << plane;
				lo |= spread8.v[data & 0xff] << plane;
			}
			uint8_t *out = pixels + 16 * w;
			if constexpr (memory_detail::host_little_endian)
			{
				std::memcpy(out, &hi, 8);
				std::memcpy(out + 8, &lo, 8);
			}
			else
				for (int i = 0; i < 8; i++)
				{
					out[i] = uint8_t(hi >> (8 * i));
					out[8 + i] = uint8_t(lo >> (8 * i));
				}
		}
	}

	// Positions a..b-1 ORed into the line's pixel values, two per position.
	template<bool Hires>
	void run(amiga_state *state, uint8_t *out, int a, int b)
	{
		if (b > stop + 1)
			b = stop + 1;
		// pixels, not positions, from here on
		int x = Hires ? 2 * a : a;
		const int end = Hires ? 2 * b : b;
		while (x < end)
		{
			if (counter > top)
			{
				// a delay: blank pixels until the first fetch
				int n = counter - top;
				if (n > end - x)
					n = end - x;
				counter -= n;
				x += n;
				continue;
			}
			if (counter == top)
				fetch(state);
			int n = counter + 1;
			if (n > end - x)
				n = end - x;
			const uint8_t *src = pixels + (top - counter);
			if (Hires)
				for (int i = 0; i < n; i++)
					out[x + i] |= src[i];
			else
				for (int i = 0; i < n; i++)
				{
					uint16_t pair;
					std::memcpy(&pair, out + 2 * (x + i), 2);
					pair = uint16_t(pair | src[i] * 0x0101);
					std::memcpy(out + 2 * (x + i), &pair, 2);
				}
			counter -= n;
			if (counter < 0)
				counter = top;
			x += n;
		}
	}
};

struct bitplanes
{
	plane_group odd{ 0, 2, 0, 15, 0, 15, {} }, even{ 1, 2, 0, 15, 0, 15, {} };
	bool fetching = false;   // the fetch start has been passed

	void set_planes(int planes)
	{
		const bool merged = odd.step == 1;
		odd.count = merged ? planes : (planes + 1) >> 1;
		even.count = merged ? 0 : planes >> 1;
	}

	// the fetch start: delays from BPLCON1, counters set, data cleared
	void start(amiga_state *state, const line_params &lp)
	{
		const uint16_t con1 = CUSTOM_REG(REG_BPLCON1);
		int odd_delay = con1 & 15, even_delay = (con1 >> 4) & 15;
		if (!lp.hires && (CUSTOM_REG(REG_DDFSTRT) & 4))
		{
			odd_delay = (odd_delay + 8) & 15;
			even_delay = (even_delay + 8) & 15;
		}
		odd.step = odd_delay == even_delay ? 1 : 2;
		set_planes(lp.planes);
		odd.top = even.top = lp.fetch_width - 1;
		odd.counter = odd.top + (lp.hires ? 2 * odd_delay : odd_delay);
		even.counter = even.top + (lp.hires ? 2 * even_delay : even_delay);
		odd.stop = lp.fetch_stop + odd_delay;
		even.stop = lp.fetch_stop + even_delay;
		std::memset(odd.pixels, 0, sizeof(odd.pixels));
		std::memset(even.pixels, 0, sizeof(even.pixels));
		for (int p = 0; p < 8; p++)
			CUSTOM_REG(REG_BPL1DAT + p) = 0;
		fetching = true;
	}

	template<bool Hires>
	void run(amiga_state *state, uint8_t *out, int a, int b)
	{
		odd.run<Hires>(state, out, a, b);
		if (even.count != 0)
			even.run<Hires>(state, out, a, b);
	}
};

// Collision groups (bit g: sprite 2g, or sprite 2g+1 with its ENSP bit) of
// one byte of a sprite word, for the two ENSP bits of its pairs.
struct group_table
{
	uint8_t v[4][256];
	constexpr group_table() : v()
	{
		for (int ensp = 0; ensp < 4; ensp++)
			for (int b = 0; b < 256; b++)
				for (int g = 0; g < 2; g++)
				{
					const int pair = b >> (4 * g);
					if ((pair & 3) || ((pair & 0xc) && (ensp >> g & 1)))
						v[ensp][b] = uint8_t(v[ensp][b] | (1 << g));
				}
	}
};
constexpr group_table group_bits;

inline unsigned sprite_groups(uint16_t sprites, unsigned ensp)
{
	return group_bits.v[ensp & 3][sprites & 0xff] | unsigned(group_bits.v[ensp >> 2][sprites >> 8]) << 2;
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

// The colour slot of a non-zero sprite word and the pair that gives it:
// the lowest pair with a pixel, attached or not.
inline int sprite_color(const amiga_state *state, uint16_t sprites, int &pair)
{
	pair = __builtin_ctz(sprites) >> 2;
	const int even = (sprites >> (4 * pair)) & 3, odd = (sprites >> (4 * pair + 2)) & 3;
	if (CUSTOM_REG(REG_SPR0CTL + 4 * (2 * pair + 1)) & 0x80)
		return 16 + (odd << 2 | even);
	return 16 + 4 * pair + (even != 0 ? even : odd);
}

// The AGA palette index of a non-zero sprite word: the banks of BPLCON4
// (even sprites bits 4-7, odd and attached sprites bits 0-3).
inline int sprite_color_aga(const amiga_state *state, uint16_t sprites, int &pair)
{
	pair = __builtin_ctz(sprites) >> 2;
	const int even = (sprites >> (4 * pair)) & 3, odd = (sprites >> (4 * pair + 2)) & 3;
	const int con4 = CUSTOM_REG(REG_BPLCON4);
	if (CUSTOM_REG(REG_SPR0CTL + 4 * (2 * pair + 1)) & 0x80)
		return ((con4 & 0x0f) << 4) + (odd << 2 | even);
	if (even != 0)
		return (con4 & 0xf0) + 4 * pair + even;
	return ((con4 & 0x0f) << 4) + 4 * pair + odd;
}

} // namespace

/* ----- start, palette, update ----- */

void amiga_ocs_video_start(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_video_state *vs = resource_pool_alloc_clear<amiga_video_state>(machine, __FILE__, __LINE__);
	state->video = vs;
	for (int i = 0; i < 256; i++)
	{
		const int p1 = (i & 1) | ((i >> 1) & 2) | ((i >> 2) & 4) | ((i >> 3) & 8);
		const int p2 = ((i >> 1) & 1) | ((i >> 2) & 2) | ((i >> 3) & 4) | ((i >> 4) & 8);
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
		vs->sprite_words[sprite] = 1;   // the CPU's DATA and DATB
	}
	else
	{
		vs->sprite_armed &= uint8_t(~(1 << sprite));
		if (amiga_is_aga(amiga_get_state(machine)))
			vs->sprite_cpu_wrote |= uint8_t(1 << sprite);
	}
}

void amiga_set_genlock_color(running_machine *machine, int color)
{
	video_of(machine)->genlock_color = color < 0 ? -1 : color & 0xfff;
}

/* ----- the scanline ----- */

namespace {

// Sprite s's shifter drawn into the line's sprite words from position x on;
// what passes the line's end stays in the shifter for the next line.
void draw_sprite(amiga_video_state *vs, int s, int x, uint32_t shift, int count, int &lo, int &hi)
{
	int n = count;
	if (x + n > POSITIONS)
		n = POSITIONS - x;
	const int bit = 2 * s;
	for (int i = 0; i < n; i++)
	{
		vs->sprites[x + i] = uint16_t(vs->sprites[x + i] | (shift >> 30) << bit);
		shift <<= 2;
	}
	vs->sprite_shift[s] = shift;
	vs->sprite_remain[s] = count - n;
	if (x < lo)
		lo = x;
	if (x + n > hi)
		hi = x + n;
}

// The sprite starts in positions a..b-1; busy: the first position each
// sprite is free again.
// AGA sprites fetched wide shift their pairs one after another.
template<bool Aga>
void sprite_starts(amiga_state *state, amiga_video_state *vs, int a, int b, int busy[8], int &lo, int &hi)
{
	for (unsigned m = vs->sprite_armed; m != 0; m &= m - 1)
	{
		const int s = __builtin_ctz(m);
		const int hstart = (CUSTOM_REG(REG_SPR0POS + 4 * s) & 0xff) << 1 | (CUSTOM_REG(REG_SPR0CTL + 4 * s) & 1);
		if (hstart < a || hstart >= b || hstart < busy[s])
			continue;
		const uint32_t shift = interleave16(CUSTOM_REG(REG_SPR0DATB + 4 * s)) << 1 |
		                       interleave16(CUSTOM_REG(REG_SPR0DATA + 4 * s));
		draw_sprite(vs, s, hstart, shift, 16, lo, hi);
		busy[s] = hstart + 16;
		if constexpr (Aga)
			for (int k = 1; k < vs->sprite_words[s] && hstart + 16 * k < POSITIONS; k++)
			{
				const uint32_t next = interleave16(vs->sprite_data[s][1][k]) << 1 | interleave16(vs->sprite_data[s][0][k]);
				draw_sprite(vs, s, hstart + 16 * k, next, 16, lo, hi);
				busy[s] = hstart + 16 * (k + 1);
			}
	}
}

// f(x, sprite word) for the positions of a..b-1 inside the drawn sprite range
// lo..hi-1 that have a sprite pixel.
template<class F>
inline void each_sprite(const amiga_video_state *vs, int a, int b, int lo, int hi, F f)
{
	for (int x = lo > a ? lo : a, end = hi < b ? hi : b; x < end; x++)
		if (vs->sprites[x] != 0)
			f(x, vs->sprites[x]);
}

// Collisions of positions a..b-1: the sprite pairs where sprites are, and on
// bitplane lines the playfield matches, which without sprites only set bit
// 0 (looked for until it is set).
uint16_t collisions(const amiga_video_state *vs, const line_params &lp, int a, int b, int lo, int hi, uint16_t clx)
{
	const uint8_t *const pf = vs->playfield;
	if (lp.bitplane_line && !(clx & 1))
		for (int x = a; x < b && !(clx & 1); x++)
			clx |= playfield_collisions(lp, pf[2 * x], 0) | playfield_collisions(lp, pf[2 * x + 1], 0);
	each_sprite(vs, a, b, lo, hi, [&](int x, uint16_t spr) {
		const unsigned groups = sprite_groups(spr, lp.clx_ensp);
		// nothing to look at once every bit this pixel could set is set
		const uint16_t possible = uint16_t(pair_bits.v[groups] | (lp.bitplane_line ? groups << 1 | groups << 5 | 1 : 0));
		if ((clx & possible) == possible)
			return;
		clx |= pair_bits.v[groups];
		if (lp.bitplane_line)
			clx |= playfield_collisions(lp, pf[2 * x], groups) | playfield_collisions(lp, pf[2 * x + 1], groups);
	});
	return clx;
}

struct identity_table
{
	uint8_t v[256];
	constexpr identity_table() : v()
	{
		for (int i = 0; i < 256; i++)
			v[i] = uint8_t(i);
	}
};
constexpr identity_table identity;

// Window positions a..b-1 of a bitplane line: the playfields, then the
// sprites over them where they win.
template<bool Aga>
void draw_window(amiga_state *state, amiga_video_state *vs, const line_params &lp, pixel_t<Aga> *dst, int a, int b,
                 int lo, int hi)
{
	const pixel_t<Aga> *const colors = colors_of<Aga>(state, vs);
	const uint8_t *const pf = vs->playfield;
	if (lp.ham)
	{
		if constexpr (Aga)
		{
			// the low two bits control, the upper six are the value
			uint32_t hold = vs->ham_rgb;
			for (int x = a; x < b; x++)
			{
				const int p = pf[2 * x];
				const uint32_t value = uint32_t(p >> 2) << 2;
				switch (p & 3)
				{
					case 0: hold = colors[p >> 2]; break;
					case 1: hold = (hold & ~0x0000fcu) | value; break;
					case 2: hold = (hold & ~0xfc0000u) | value << 16; break;
					default: hold = (hold & ~0x00fc00u) | value << 8; break;
				}
				dst[2 * x] = dst[2 * x + 1] = pixel_t<Aga>(hold);
			}
			vs->ham_rgb = hold;
		}
		else
		{
			uint16_t hold = vs->ham_color;
			for (int x = a; x < b; x++)
			{
				const int p = pf[2 * x];
				switch (p >> 4)
				{
					case 0: hold = colors[p & 15]; break;
					case 1: hold = uint16_t((hold & 0xff0) | (p & 15)); break;
					case 2: hold = uint16_t((hold & 0x0ff) | (p & 15) << 8); break;
					default: hold = uint16_t((hold & 0xf0f) | (p & 15) << 4); break;
				}
				dst[2 * x] = dst[2 * x + 1] = pixel_t<Aga>(hold);
			}
			vs->ham_color = hold;
		}
	}
	else if (!lp.hires)
	{
		// both pixels of a position are the same value
		const uint8_t *const table = lp.dual ? lp.dual_table : identity.v;
		for (int x = a; x < b; x++)
			dst[2 * x] = dst[2 * x + 1] = colors[table[pf[2 * x]]];
	}
	else if (!lp.dual)
		for (int x = 2 * a; x < 2 * b; x++)
			dst[x] = colors[pf[x]];
	else
	{
		const uint8_t *const table = lp.dual_table;
		for (int x = 2 * a; x < 2 * b; x++)
			dst[x] = colors[table[pf[x]]];
	}

	each_sprite(vs, a, b, lo, hi, [&](int x, uint16_t spr) {
		int pair;
		const pixel_t<Aga> color = colors[Aga ? sprite_color_aga(state, spr, pair) : sprite_color(state, spr, pair)];
		if (lp.ham || !lp.dual)
		{
			// a sprite that loses to the playfield is not shown, even over colour 0
			if (pair < lp.pf1pri)
				dst[2 * x] = dst[2 * x + 1] = color;
			return;
		}
		for (int h = 0; h < 2; h++)
		{
			const int p = pf[2 * x + h];
			if (!((p & 0x15) && pair >= lp.pf1pri) && !((p & 0x2a) && pair >= lp.pf2pri))
				dst[2 * x + h] = color;
		}
	});
}

// Both pixels of positions a..b-1 in one colour.
template<class Pixel>
inline void fill(Pixel *dst, int a, int b, Pixel color)
{
	for (int x = 2 * a; x < 2 * b; x++)
		dst[x] = color;
}

template<bool Aga>
void render_scanline(running_machine *machine, bitmap_t *bitmap, int scanline)
{
	using pixel = pixel_t<Aga>;
	amiga_state *state = amiga_get_state(machine);
	amiga_video_state *vs = state->video;
	const int v = scanline;
	vs->last_scanline = v;
	if (v == 0)
	{
		vs->copper_pc = amiga_reg_long(state, REG_COP1LCH);
		vs->copper_waiting = false;
		vs->ham_color = CUSTOM_REG(REG_COLOR00);
		vs->ham_rgb = vs->palette[0];
	}

	sprite_dma<Aga>(state, vs, v);

	pixel *dst;
	if constexpr (Aga)
		dst = bitmap != nullptr ? bitmap_addr32(bitmap, v, 0) : vs->scratch32;
	else
		dst = bitmap != nullptr ? bitmap_addr16(bitmap, v, 0) : vs->scratch;
	pixel &color00 = colors_of<Aga>(state, vs)[0];
	int genlock = vs->genlock_color;
	if (Aga && genlock >= 0)
		genlock = int(0xff000000u | ((genlock >> 8) & 15) * 17 << 16 | ((genlock >> 4) & 15) * 17 << 8 | (genlock & 15) * 17);
	const bool genlocked = vs->genlock_color >= 0;
	pixel saved00 = color00;
	if (genlocked)
		color00 = pixel(genlock);

	line_params lp;
	latch_line<Aga>(state, vs, v, lp);
	bitplanes planes;
	planes.set_planes(lp.planes);
	uint16_t clx = 0;
	std::memset(vs->playfield, 0, sizeof(vs->playfield));

	// sprite words, cleared on first use; lo..hi-1 holds what was drawn
	int lo = POSITIONS, hi = 0;
	bool sprites_cleared = false;
	const auto clear_sprites = [&] {
		if (!sprites_cleared)
			std::memset(vs->sprites, 0, sizeof(vs->sprites));
		sprites_cleared = true;
	};
	int busy[8];
	for (int s = 0; s < 8; s++)
	{
		busy[s] = 0;
		if (vs->sprite_remain[s] != 0)
		{
			// a sprite started near the end of the last line shifts on
			clear_sprites();
			busy[s] = vs->sprite_remain[s];
			draw_sprite(vs, s, 0, vs->sprite_shift[s], vs->sprite_remain[s], lo, hi);
		}
	}

	int next_copper = 2;
	int x = 0;
	while (x < POSITIONS)
	{
		if (x == next_copper)
		{
			if (genlocked)
				color00 = saved00;
			bool moved;
			next_copper = copper_event(state, vs, v, x, moved);
			if (genlocked)
			{
				saved00 = color00;
				color00 = pixel(genlock);
			}
			if (moved)
			{
				latch_line<Aga>(state, vs, v, lp);
				planes.set_planes(lp.planes);
			}
		}
		const int end = next_copper < POSITIONS ? next_copper : POSITIONS;

		if (vs->sprite_armed)
		{
			clear_sprites();
			sprite_starts<Aga>(state, vs, x, end, busy, lo, hi);
		}

		// bitplanes, with the fetch start inside the span first
		int from = x;
		while (from < end)
		{
			int to = end;
			if (lp.fetch_start >= from && lp.fetch_start < end)
			{
				if (lp.fetch_start > from)
					to = lp.fetch_start;
				else
					planes.start(state, lp);
			}
			if (planes.fetching && lp.bitplane_line)
			{
				if (lp.hires)
					planes.run<true>(state, vs->playfield, from, to);
				else
					planes.run<false>(state, vs->playfield, from, to);
			}
			from = to;
		}

		// collisions and pixels
		if ((lo < end && hi > x) || (lp.bitplane_line && !(clx & 1)))
			clx = collisions(vs, lp, x, end, lo, hi, clx);
		if (lp.bitplane_line)
		{
			const int a = lp.left > x ? (lp.left < end ? lp.left : end) : x;
			const int b = lp.right < end ? (lp.right > a ? lp.right : a) : end;
			fill(dst, x, a, color00);
			draw_window<Aga>(state, vs, lp, dst, a, b, lo, hi);
			fill(dst, b, end, color00);
		}
		else
			fill(dst, x, end, color00);
		x = end;
	}

	if (genlocked)
		color00 = saved00;
	CUSTOM_REG(REG_CLXDAT) |= clx;

	if (lp.planes > 0 && v >= lp.top && v < lp.bottom)
	{
		for (int p = 0; p < lp.planes; p++)
		{
			const int ptr = REG_BPL1PTH + 2 * p;
			const int16_t mod = CUSTOM_REG_SIGNED((p & 1) ? REG_BPL2MOD : REG_BPL1MOD);
			amiga_set_reg_long(state, ptr, amiga_reg_long(state, ptr) + uint32_t(int32_t(mod)));
		}
	}
}

} // namespace

void amiga_render_scanline_ocs(running_machine *machine, bitmap_t *bitmap, int scanline)
{
	render_scanline<false>(machine, bitmap, scanline);
}

/* ----- AGA ----- */

void amiga_render_scanline_aga(running_machine *machine, bitmap_t *bitmap, int scanline)
{
	render_scanline<true>(machine, bitmap, scanline);
}

void amiga_aga_video_start(running_machine *machine)
{
	amiga_ocs_video_start(machine);
	amiga_video_state *vs = video_of(machine);
	vs->sprite_cpu_wrote = 0;
	vs->diwhigh_written = false;
	for (uint32_t &entry : vs->palette)
		entry = 0xff000000u;
}

uint32_t amiga_aga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
		amiga_render_scanline_aga(screen->machine, bitmap, y);
	return 0;
}

void amiga_aga_palette_w(running_machine *machine, int reg, uint16_t data)
{
	amiga_state *state = amiga_get_state(machine);
	const uint16_t con3 = CUSTOM_REG(REG_BPLCON3);
	uint32_t &entry = video_of(machine)->palette[(con3 >> 13) * 32 + (reg & 31)];
	const uint32_t r = (data >> 8) & 15, g = (data >> 4) & 15, b = data & 15;
	if (con3 & 0x0200)
		entry = (entry & 0xfff0f0f0u) | r << 16 | g << 8 | b;   // LOCT: the low nibbles
	else
		entry = 0xff000000u | r * 17 << 16 | g * 17 << 8 | b * 17;
}

void amiga_aga_diwhigh_written(running_machine *machine, bool written)
{
	video_of(machine)->diwhigh_written = written;
}

const uint32_t *amiga_aga_palette(running_machine *machine)
{
	return video_of(machine)->palette;
}
