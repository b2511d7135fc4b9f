// ppu2c0x.cpp - the 2C0x picture processing unit.
//
// A scanline is drawn whole from the scanline timer. Every pattern, name
// table and attribute byte is read through the chip's own address space,
// so that the cartridge board's banking (installed there by the machine)
// applies; the line's priority buffer keeps, per column, whether a sprite
// owns it (1) and whether the background is opaque there (2).
#include "emu/video/ppu2c0x.h"

#include "emu/addrmap.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "lib/util/palette.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Three one-shot timers drive the chip. The scanline callback calls the board's hook, draws the
// current line into an indexed bitmap, advances the line counter, and re-arms itself and, where
// needed, the hblank and NMI timers. CPU register writes change a scroll latch, pattern pages and
// control bits, which the line drawing reads when its line comes up. Palette writes arrive through
// the chip's own address space and keep palette memory and the colour tables in step. The start
// routine must run first: it clears the shared chip structure that the other routines here work
// on.
ppu_latch_func ppu_latch_hook = nullptr;

namespace {

// These bits are ORed into the status register while lines are drawn and counted. A status read
// clears only the vblank bit; the two sprite bits stay until the last line of the frame.
enum
{
	PPU_STATUS_OVERFLOW = 0x20,
	PPU_STATUS_SPRITE0_HIT = 0x40,
	PPU_STATUS_VBLANK = 0x80
};

const int VISIBLE_LINES = 240;
// Counted in CPU cycles, like the NMI delay below; arm_cycles converts both using the CPU found at
// start.
const int HBLANK_CYCLES = 86;
const int NMI_DELAY_CYCLES = 4;

inline ppu2c0x_chip *token(running_device *device) { return ppu2c0x_get_chip(device); }

inline uint8_t vread(ppu2c0x_chip *chip, offs_t address) { return memory_read_byte_8le(chip->space, address); }

// A fetch from a region whose single handler is known: the handler itself,
// without the table walk.
inline uint8_t fetch(ppu2c0x_chip *chip, int region, offs_t address)
{
	// The fast path depends on what resolve_fetch stored for this region. A null handler means the
	// range could not be proved uniform, and the read takes the full table walk at the end.
	const ppu2c0x_chip::fetch_region &r = chip->fetch[region];
	if (__builtin_expect(r.handler != nullptr, 1))
	{
		// Offsets wrap by the handler's own mask. With a start of 0x2000 and a mask of 0xfff,
		// address 0x2c05 becomes offset 0xc05, which is byte 5 of page 3. A null page falls
		// through to the handler.
		const offs_t offset = (address - r.start) & r.mask;
		if (__builtin_expect(r.pages != nullptr, 1))
		{
			const uint8_t *page = r.pages[(offset >> 10) & r.page_mask];
			if (__builtin_expect(page != nullptr, 1))
				return page[offset & 0x3ff];
		}
		return r.handler(r.object, offset);
	}
	return vread(chip, address);
}

// Finds whether every address of start..end reads through one space
// handler of the space's own.
void resolve_fetch(ppu2c0x_chip *chip, int region, offs_t start, offs_t end)
{
	using namespace memory_detail;
	ppu2c0x_chip::fetch_region &r = chip->fetch[region];
	// Cleared before any test, so that each early return below leaves the region on the slow but
	// general path.
	r.handler = nullptr;
	r.pages = nullptr;
	address_space *space = chip->space;
	// If the space currently reads through a lookup table other than its own, the shortcut would
	// bypass that table, so it is not taken.
	if (space == nullptr || space->readlookup != space->read.table)
		return;
	const resolved first = resolve(space, space->readlookup, space->read, start);
	// Banks and directly based memory are not handler calls, so there is no function to keep for
	// them.
	if (first.entry <= LOOKUP_BANK_LAST || first.fastbase != 0)
		return;
	const handler_data *h = &space->read.records[first.entry];
	// The handler must take the space itself as its object, since fetch passes r.object as the
	// first argument, and it must cover the whole range without a gap.
	if (h->kind != HANDLER_SPACE || h->object != space || h->bytestart > start || h->byteend < end)
		return;
	// the space's 14 bits lie in one level-1 slot: its level-2 entries
	const size_t top = space->readlookup[start >> LEVEL2_BITS];
	// A smaller value means that the whole level-1 slot shares one entry, the one already
	// resolved, so there is nothing more to compare.
	if (top >= LOOKUP_SUBTABLE_FIRST)
	{
		const uint8_t *sub = space->readlookup + LEVEL1_SIZE + ((top - LOOKUP_SUBTABLE_FIRST) << LEVEL2_BITS);
		// eight entries a step: the range is a whole number of 8-aligned runs
		const uint64_t same = uint64_t(uint8_t(first.entry)) * 0x0101010101010101ull;
		// Differences are collected over the whole range and tested once. XOR with the repeated
		// entry number leaves a non-zero byte wherever another handler is installed, for example
		// over a few addresses in the middle.
		uint64_t differ = 0;
		for (offs_t a = start; a <= end; a += 8)
		{
			uint64_t word;
			std::memcpy(&word, sub + (a & LEVEL2_MASK), 8);
			differ |= word ^ same;
		}
		if (differ != 0)
			return;
	}
	r.object = space;
	r.start = h->bytestart;
	r.mask = h->bytemask;
	r.handler = reinterpret_cast<space_read8_handler>(h->handler);
	const ppu2c0x_chip::direct_pages &d = chip->direct[region];
	// The board's page table is used only while the handler it was registered for is the one
	// actually installed. If another handler has been mapped over the range, reads go through that
	// one instead.
	if (d.handler != nullptr && d.handler == r.handler)
	{
		r.pages = d.pages;
		// Works as a wrap mask only when the count is a power of two: 4 pages give mask 3, so page
		// 5 reads page 1.
		r.page_mask = offs_t(d.count - 1);
	}
}

// The three emphasis bits select one of eight blocks of 64 pens: 0x20 gives 0x40 and 0xe0 gives
// 0x1c0, so with a six-bit colour the highest pen is 0x1ff above the colour base.
inline int emphasis_base(const ppu2c0x_chip *chip) { return (chip->regs[PPU_CONTROL1] & 0xe0) * 2; }

// True when either the background bit (0x08) or the sprite bit (0x10) is set; the line counts as
// blanked only with both off.
inline bool rendering(const ppu2c0x_chip *chip) { return (chip->regs[PPU_CONTROL1] & 0x18) != 0; }

inline int vblank_now(const ppu2c0x_chip *chip)
{
	return chip->scanline >= VISIBLE_LINES && chip->scanline < chip->scanlines_per_frame - 1;
}

void arm_cycles(ppu2c0x_chip *chip, emu_timer *timer, int cycles)
{
	timer_arm_once(timer, cpu_cycles_to_attotime(chip->cpu, uint64_t(cycles)), 0);
}

/* ----- rendering ----- */

// Byte k of spread[b] is bit 7 - k of b: a pattern byte as 8 pixels.
struct spread_table
{
	// The leftmost pixel is in the lowest byte, so on a little-endian host a plain 8-byte copy
	// puts the pixels into ascending columns. Byte 0x81 gives 1 in byte 0 and 1 in byte 7.
	uint64_t bits[256];
	constexpr spread_table() : bits()
	{
		for (int b = 0; b < 256; b++)
			for (int k = 0; k < 8; k++)
				bits[b] |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
	}
};
constexpr spread_table spread;
static_assert(spread.bits[0x80] == 1 && spread.bits[0x01] == (uint64_t(1) << 56), "pixel 0 is bit 7");

// A byte's bits in the opposite order (a sprite flipped across).
struct reverse_table
{
	uint8_t bits[256];
	constexpr reverse_table() : bits()
	{
		for (int b = 0; b < 256; b++)
			for (int k = 0; k < 8; k++)
				bits[b] = uint8_t(bits[b] | (((b >> k) & 1) << (7 - k)));
	}
};
constexpr reverse_table reversed;
static_assert(reversed.bits[0x01] == 0x80 && reversed.bits[0x06] == 0x60, "bit k to 7 - k");

// Fills the 16 line pens (the low 16 bits of each colour-table entry, the
// backdrop where the value is 0); whether they equal 'key'.
inline bool line_pens_unchanged(const int32_t *table, uint16_t back_pen, const uint16_t *key, uint16_t *pens)
{
#ifdef __SSE2__
	const __m128i back = _mm_set1_epi16(int16_t(back_pen));
	// Lanes 0 and 4 of each half are zero, so entries 0, 4, 8 and 12 take the backdrop instead of
	// their table value.
	const __m128i values = _mm_set_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
	int same = 0xffff;
	for (int h = 0; h < 2; h++)
	{
		// the low halves, sign-extended so that the pack keeps them as they are
		const __m128i *t = reinterpret_cast<const __m128i *>(table + h * 8);
		// The pack saturates signed values: a pen of 0x8001 left zero-extended would come out as
		// 0x7fff.
		const __m128i lo = _mm_srai_epi32(_mm_slli_epi32(_mm_loadu_si128(t), 16), 16);
		const __m128i hi = _mm_srai_epi32(_mm_slli_epi32(_mm_loadu_si128(t + 1), 16), 16);
		const __m128i p = _mm_or_si128(_mm_and_si128(_mm_packs_epi32(lo, hi), values), _mm_andnot_si128(values, back));
		_mm_store_si128(reinterpret_cast<__m128i *>(pens + h * 8), p);
		same &= _mm_movemask_epi8(_mm_cmpeq_epi16(p, _mm_loadu_si128(reinterpret_cast<const __m128i *>(key + h * 8))));
	}
	return same == 0xffff;
#else
	for (int i = 0; i < 16; i++)
		pens[i] = (i & 3) ? uint16_t(table[i]) : back_pen;
	return std::memcmp(pens, key, 16 * sizeof(pens[0])) == 0;
#endif
}

void build_quad_pens(ppu2c0x_chip *chip, const uint16_t *line_pens)
{
	// The key must describe exactly the pens the table is built from, because draw_background
	// skips this rebuild for as long as the key matches.
	std::memcpy(chip->quad_key, line_pens, sizeof(chip->quad_key));
	for (int palette = 0; palette < 4; palette++)
		for (int planes = 0; planes < 256; planes++)
			for (int k = 0; k < 4; k++)
			{
				// The index holds four bits of plane 0 in its low nibble and four of plane 1 in
				// its high nibble, leftmost pixel in the top bit of each. For planes 0x18, pixel 0
				// has value 1 (plane 0 only) and pixel 3 has value 2 (plane 1 only).
				const int bit = 3 - k;
				const int value = ((planes >> bit) & 1) | (((planes >> (bit + 4)) & 1) << 1);
				chip->quad_pens[palette][planes][k] = line_pens[palette * 4 + value];
			}
}

// The 1 KB pages of a region from 'start' that the fetches read directly,
// when every one of them is: the region's handler served through its page
// table, with its pages aligned to the region.
bool direct_region(const ppu2c0x_chip *chip, int region, offs_t start, int count, const uint8_t **pages)
{
	const ppu2c0x_chip::fetch_region &r = chip->fetch[region];
	// A page that did not start and wrap on a 1 KB boundary would need two pointers for one tile,
	// so such regions are left to the fetch routine.
	if (r.handler == nullptr || r.pages == nullptr || (r.start & 0x3ff) != 0 || (r.mask & 0x3ff) != 0x3ff)
		return false;
	for (int k = 0; k < count; k++)
	{
		// The mask applies here too, so mirrored name tables simply give the same page pointer
		// more than once.
		const offs_t offset = (start + offs_t(k) * 0x400 - r.start) & r.mask;
		pages[k] = r.pages[(offset >> 10) & r.page_mask];
		if (pages[k] == nullptr)
			return false;
	}
	return true;
}

// The tiles of a line from its name table pages and the pattern pages of
// its table: flat, the four lie in a row from pages[0] (the tile's bytes at
// pages[0] + tile x 16 + the fine Y); otherwise eight pages, read by the
// tile's full address.
template <bool flat>
void draw_tiles(const ppu2c0x_chip *chip, const uint8_t *const *nt, const uint8_t *const *pt, uint16_t *row,
                uint8_t *priority)
{
	// The scroll address packs coarse X in bits 0-4, coarse Y in 5-9, the name table in 10-11 and
	// fine Y in 12-14. For 0x2c41 that is column 1, row 2, table 3 and pixel row 2.
	const int refresh = chip->refresh_data;
	int coarse_x = refresh & 0x1f;
	const int coarse_y = (refresh >> 5) & 0x1f;
	int table = (refresh >> 10) & 3;
	const int fine_y = (refresh >> 12) & 7;
	const int pattern = (chip->tile_page ? 0x1000 : 0) + fine_y;
	const uint8_t *const row_bytes = pt[0] + fine_y;
	const int name_row = coarse_y << 5;
	const int attr_row = 0x3c0 + ((coarse_y >> 2) << 3);
	// An attribute byte covers 4 x 4 tiles with two bits for each 2 x 2 block. This is 4 for the
	// lower pair of rows, and cx & 2 adds the right-hand pair: column 6, row 3 uses shift 6 of
	// byte 1 in its attribute row.
	const int attr_shift = (coarse_y & 2) << 1;
	// one tile's eight pens and opaque flags (2 where the value is not 0)
	auto draw_tile = [&](uint8_t t, const uint16_t(*quads)[4], uint16_t *pens, uint8_t *flags) {
		const uint8_t *bytes;
		if (flat)
			bytes = row_bytes + t * 16;
		else
		{
			const int address = t * 16 + pattern;
			bytes = pt[address >> 10] + (address & 0x3ff);
		}
		const uint8_t plane0 = bytes[0];
		const uint8_t plane1 = bytes[8];
		// Eight bytes are four 16-bit pens, so two table lookups draw a whole tile without
		// touching single pixels.
		std::memcpy(pens, quads[(plane0 >> 4) | (plane1 & 0xf0)], 8);
		std::memcpy(pens + 4, quads[(plane0 & 0x0f) | ((plane1 & 0x0f) << 4)], 8);
		// Each spread byte is 0 or 1, so the shift makes it 0 or 2 and cannot carry into its
		// neighbour.
		const uint64_t opaque = spread.bits[plane0 | plane1] << 1;
		std::memcpy(flags, &opaque, 8);
	};
	// 'count' tiles from the current one, eight columns apart from 'pens'
	// and 'flags': in runs up to the end of a name table, an attribute
	// byte's palette read once for each pair of tiles it covers
	auto draw_tiles_from = [&](int count, uint16_t *pens, uint8_t *flags) {
		while (count > 0)
		{
			// A run stops at column 32. Starting at column 30 with 32 tiles to draw, the first run
			// takes 2 tiles, then the column returns to 0, the table number flips between left and
			// right neighbour (0 and 1, or 2 and 3), and 30 tiles remain.
			const int end = std::min(32, coarse_x + count);
			const uint8_t *page = nt[table];
			const uint8_t *names = page + name_row;
			const uint8_t *attrs = page + attr_row;
			auto quads_of = [&](int cx) { return chip->quad_pens[(attrs[cx >> 2] >> (attr_shift + (cx & 2))) & 3]; };
			int cx = coarse_x;
			auto one = [&](const uint16_t(*quads)[4]) {
				draw_tile(names[cx++], quads, pens, flags);
				pens += 8;
				flags += 8;
			};
			// An odd first column is the second half of a palette pair. Drawing it alone makes the
			// loop below start on an even column, where one palette holds for two tiles.
			if (cx & 1)
				one(quads_of(cx));
			while (cx + 2 <= end)
			{
				const uint16_t(*quads)[4] = quads_of(cx);
				one(quads);
				one(quads);
			}
			if (cx < end)
				one(quads_of(cx));
			count -= end - coarse_x;
			coarse_x = end & 31;
			if (coarse_x == 0)
				table ^= 1;
		}
	};
	const int fine = chip->x_fine;
	if (fine == 0)
	{
		draw_tiles_from(32, row, priority);
		return;
	}
	// The first tile's last 8 - fine pixels and the 33rd's first fine go
	// through a buffer, eight columns at a time: columns 0-7 before the
	// second tile covers 8 - fine on, columns 248-255 after the 32nd.
	uint16_t edge_pens[16] = {};
	uint8_t edge_flags[16] = {};
	draw_tiles_from(1, edge_pens, edge_flags);
	// With a fine scroll of 3, pixels 3-7 of the first tile land in columns 0-4. Columns 5-7 get
	// filler from the buffer's zeroed half, which the second tile overwrites in the next call.
	std::memcpy(row, edge_pens + fine, 8 * sizeof(row[0]));
	std::memcpy(priority, edge_flags + fine, 8);
	draw_tiles_from(31, row + 8 - fine, priority + 8 - fine);
	// Continuing with a fine scroll of 3, the 32nd tile ends at column 252. Columns 245-252 are
	// copied back to the buffer and the 33rd tile is put after them, so that the final copy from
	// offset 3 fills columns 248-255 and nothing is written beyond the row.
	std::memcpy(edge_pens, row + 248 - fine, 8 * sizeof(row[0]));
	std::memcpy(edge_flags, priority + 248 - fine, 8);
	draw_tiles_from(1, edge_pens + 8, edge_flags + 8);
	std::memcpy(row + 248, edge_pens + fine, 8 * sizeof(row[0]));
	std::memcpy(priority + 248, edge_flags + fine, 8);
}

// The background of a line whose name and pattern tables are all directly
// readable pages and whose board watches no fetch: the whole tiles straight
// into the row, the two the fine scroll cuts through a buffer. Out of line,
// as is the sprite pass: inlined into the scanline routine both lost
// registers to it (about 2% more instructions a frame).
__attribute__((noinline)) bool draw_background_direct(ppu2c0x_chip *chip, uint16_t *row, uint8_t *priority)
{
	const uint8_t *nt[4];
	const uint8_t *pt[8];
	// Nothing has been written to the row when this returns false, so the caller can start the
	// line again with the tile-by-tile routine.
	if (ppu_latch_hook != nullptr || !direct_region(chip, 1, 0x2000, 4, nt) || !direct_region(chip, 0, 0x0000, 8, pt))
		return false;
	// The tile page is 0 or 4, which here is also the index of the first 1 KB page of the chosen
	// pattern table. The non-flat variant gets all eight pages instead, since its addresses
	// already include the 0x1000.
	const uint8_t *const *half = pt + (chip->tile_page ? 4 : 0);
	// Compared as integers because the pages may belong to different arrays, where pointer
	// arithmetic across them would be undefined.
	const uintptr_t first = reinterpret_cast<uintptr_t>(half[0]);
	bool flat = true;
	for (int k = 1; k < 4; k++)
		flat = flat && reinterpret_cast<uintptr_t>(half[k]) == first + uintptr_t(k) * 0x400;
	if (flat)
		draw_tiles<true>(chip, nt, half, row, priority);
	else
		draw_tiles<false>(chip, nt, pt, row, priority);
	return true;
}

// The background through the fetch routine, tile by tile: 34 name fetches
// (the board may watch each), the patterns of the tiles on the line.
void draw_background_tiles(ppu2c0x_chip *chip, uint16_t *row, uint8_t *priority, const uint16_t *line_pens)
{
	const int refresh = chip->refresh_data;
	// Up to seven columns of the first tile lie left of the screen, so the start can be negative
	// and the tiles at both edges are clipped pixel by pixel below.
	int start_x = -chip->x_fine;
	int coarse_x = refresh & 0x1f;
	int row_base = 0x2000 + (refresh & 0xc00) + (refresh & 0x3e0);
	const int fine_y = (refresh >> 12) & 7;
	const int pattern_base = chip->tile_page ? 0x1000 : 0;
	// the attribute byte is read again only when its address changes
	int attr_addr_seen = -1;
	uint8_t attribute = 0;
	for (int tile = 0; tile < 34; tile++)
	{
		const int a = row_base + coarse_x;
		// Keeps the name table bits and maps tile row and column to blocks of four. Name address
		// 0x2486 is row 4, column 6 of the second table, so its attribute byte is at 0x27c9:
		// 0x23c0 + 0x400 + 8 + 1.
		const int attr_addr = 0x2000 + ((0x3c0 + (a & 0xc00) + (((a & 0x1f) >> 2) | ((a & 0x380) >> 4))) & 0xfff);
		if (attr_addr != attr_addr_seen)
		{
			attribute = fetch(chip, 1, offs_t(attr_addr));
			attr_addr_seen = attr_addr;
		}
		const uint8_t t = fetch(chip, 1, offs_t(a));
		// The hook runs after the name fetch and before the pattern fetches, so a bank that it
		// switches already applies to this tile. It receives the tile's base address without the
		// row: tile 0xfd of the upper table gives 0x1fd0.
		if (ppu_latch_hook != nullptr)
			ppu_latch_hook(chip->device, offs_t((t << 4) | (chip->tile_page << 10)));
		// The last tile starts at column 257 or later and is never visible; with no fine scroll
		// the one before it starts at 256. Their names are still fetched and reported to the hook,
		// but no pattern is read.
		if (start_x > 255)
			continue;
		const int shift = ((a & 0x40) >> 4) + (a & 2);
		const int palette = ((attribute >> shift) & 3) * 4;
		const int address = t * 16 + fine_y + pattern_base;
		const uint8_t plane0 = fetch(chip, 0, offs_t(address & 0x1fff));
		const uint8_t plane1 = fetch(chip, 0, offs_t((address + 8) & 0x1fff));
		if (start_x >= 0 && start_x <= 248)
		{
			const uint16_t(*quads)[4] = chip->quad_pens[palette >> 2];
			std::memcpy(row + start_x, quads[(plane0 >> 4) | (plane1 & 0xf0)], 8);
			std::memcpy(row + start_x + 4, quads[(plane0 & 0x0f) | ((plane1 & 0x0f) << 4)], 8);
			// opaque flags: 2 in each byte whose value is not 0
			const uint64_t opaque = spread.bits[plane0 | plane1] << 1;
			std::memcpy(priority + start_x, &opaque, 8);
		}
		else
		{
			const uint16_t *pens = line_pens + palette;
			const uint64_t values = spread.bits[plane0] | (spread.bits[plane1] << 1);
			for (int k = 0; k < 8; k++)
			{
				const int x = start_x + k;
				if (x < 0 || x > 255)
					continue;
				const unsigned v = unsigned(values >> (8 * k)) & 3;
				row[x] = pens[v];
				priority[x] = uint8_t(v != 0 ? 2 : 0);
			}
		}
		coarse_x++;
		start_x += 8;
		// Past the last column the line continues in the horizontally adjacent name table at the
		// same row.
		if (coarse_x == 32)
		{
			coarse_x = 0;
			row_base ^= 0x400;
		}
	}
}

// Draws every column of the line and sets its priority entry.
void draw_background(ppu2c0x_chip *chip, uint16_t *row, uint8_t *priority)
{
	const int mono = chip->regs[PPU_CONTROL1] & 0x01;
	const int32_t *table = mono ? chip->colortable_mono : chip->colortable;
	const uint16_t back_pen = uint16_t(chip->color_base + (chip->back_color & (mono ? 0xf0 : 0xff)));
	// the line's pens by palette x 4 + value, the backdrop for value 0
	alignas(16) uint16_t line_pens[16];
	// Both drawing routines below take their pens from the quad table, so it has to be brought up
	// to date before either runs. The comparison avoids rebuilding 4096 entries on lines whose
	// palette has not changed.
	if (!line_pens_unchanged(table, back_pen, chip->quad_key, line_pens))
		build_quad_pens(chip, line_pens);

	if (!draw_background_direct(chip, row, priority))
		draw_background_tiles(chip, row, priority, line_pens);

	// With the left-edge bit off, the first eight columns show the backdrop. Their opaque flag is
	// cleared as well, so sprites behind the background can show there and sprite 0 registers no
	// hit.
	if (!(chip->regs[PPU_CONTROL1] & 0x02))
		for (int x = 0; x < 8; x++)
		{
			row[x] = back_pen;
			priority[x] &= uint8_t(~2);
		}
}

// Bit i: sprite i's rows, from its Y + 1, hold the line.
uint64_t sprites_on_line(const uint8_t *ram, int line, int size)
{
	uint64_t mask = 0;
#ifdef __SSE2__
	// Y is the low byte of each sprite's 32 bits; four groups of 16 sprites
	const __m128i low = _mm_set1_epi32(0xff);
	const __m128i before = _mm_set1_epi16(int16_t(line - 1));
	const __m128i rows = _mm_set1_epi16(int16_t(size));
	const __m128i minus_one = _mm_set1_epi16(-1);
	for (int g = 0; g < 4; g++)
	{
		const __m128i *group = reinterpret_cast<const __m128i *>(ram + g * 64);
		__m128i in[2];
		for (int h = 0; h < 2; h++)
		{
			const __m128i y = _mm_packs_epi32(_mm_and_si128(_mm_loadu_si128(group + 2 * h), low),
			                                  _mm_and_si128(_mm_loadu_si128(group + 2 * h + 1), low));
			const __m128i d = _mm_sub_epi16(before, y);
			in[h] = _mm_and_si128(_mm_cmpgt_epi16(d, minus_one), _mm_cmplt_epi16(d, rows));
		}
		// The second pack leaves one byte per sprite in sprite order, so the 16 movemask bits are
		// the sprites of the group and only need shifting to their place.
		mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(in[0], in[1])))) << (16 * g);
	}
#else
	// The unsigned comparison covers both limits at once: a line above the sprite gives a negative
	// difference, which becomes a huge number.
	for (int i = 0; i < 64; i++)
		if (unsigned(line - (ram[i * 4] + 1)) < unsigned(size))
			mask |= uint64_t(1) << i;
#endif
	return mask;
}

#ifdef __SSE2__
// One sprite's eight columns at once, the first at row[0] and priority[0]:
// byte k of 'values' is column k's value; the columns before 'hidden' are
// not shown; 'pens' holds the palette's four entries. Returns 2 in the
// bytes of the shown opaque columns over an opaque background.
inline uint64_t blend_sprite(uint16_t *row, uint8_t *priority, uint64_t values, int hidden, bool behind, const int32_t *pens)
{
	constexpr uint64_t ones = 0x0101010101010101ull;
	// 0xff in each opaque byte (the values are 0-3)
	uint64_t opaque = ((values | (values >> 1)) & ones) * 0xff;
	// With the left edge hidden and a sprite at X = 5, three columns are masked off. Eight or more
	// is handled apart because a shift by 64 bits is undefined; zero or less hides nothing.
	if (hidden > 0)
		opaque = hidden >= 8 ? 0 : opaque & (~uint64_t(0) << (8 * hidden));
	uint64_t pri;
	std::memcpy(&pri, priority, 8);
	// A front sprite is stopped only by an earlier sprite's mark (1); one behind the background is
	// also stopped by an opaque background (2).
	const uint64_t owned = behind ? ((pri | (pri >> 1)) & ones) * 0xff : (pri & ones) * 0xff;
	const uint64_t draw = opaque & ~owned;
	// An opaque column is marked as owned even where the sprite itself was not drawn. A sprite
	// hidden behind the background therefore still keeps later sprites out of that column.
	const uint64_t marked = pri | (opaque & ones);
	std::memcpy(priority, &marked, 8);

	const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(values)), _mm_setzero_si128());
	const __m128i d8 = _mm_cvtsi64_si128(int64_t(draw));
	const __m128i d = _mm_unpacklo_epi8(d8, d8);
	// Value 0 needs no pen, since its columns are transparent and masked out by 'draw'.
	__m128i pen = _mm_and_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(1)), _mm_set1_epi16(int16_t(pens[1])));
	pen = _mm_or_si128(pen, _mm_and_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(2)), _mm_set1_epi16(int16_t(pens[2]))));
	pen = _mm_or_si128(pen, _mm_and_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(3)), _mm_set1_epi16(int16_t(pens[3]))));
	__m128i *out = reinterpret_cast<__m128i *>(row);
	_mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(d, pen), _mm_andnot_si128(d, _mm_loadu_si128(out))));
	// Uses the flags as they were read, before this sprite's marks, and needs no regard to who
	// owns the pixel: an overlap of opaque pixels counts even if nothing was drawn.
	return opaque & pri & (ones * 2);
}
#endif

__attribute__((noinline)) void draw_sprites(ppu2c0x_chip *chip, uint16_t *row, uint8_t *priority)
{
	const int size = (chip->regs[PPU_CONTROL0] & 0x20) ? 16 : 8;
	const int left = (chip->regs[PPU_CONTROL1] & 0x04) ? 0 : 8;
	const bool show = (chip->regs[PPU_CONTROL1] & 0x10) != 0;
	const int line = chip->scanline;
	int count = 0;

	// sprite 0 at X = 254 counts one line higher and tests column 254 first
	const uint8_t *ram = chip->spriteram;
	const bool zero_at_254 = ram[3] == 254;
	if (zero_at_254 && (priority[254] & 2))
		chip->regs[PPU_STATUS] |= PPU_STATUS_SPRITE0_HIT;

	// the first nine sprites on the line, in order (the ninth overflows)
	int found[9];
	int on_line = 0;
	if (unsigned(line - (ram[0] + (zero_at_254 ? 0 : 1))) < unsigned(size))
		found[on_line++] = 0;
	// Sprite 0 is masked out because it was tested above by its own rule. Clearing the lowest bit
	// each time yields ascending numbers, and that order decides both priority and which sprite is
	// the ninth.
	for (uint64_t rest = sprites_on_line(ram, line, size) & ~uint64_t(1); rest != 0 && on_line < 9; rest &= rest - 1)
		found[on_line++] = __builtin_ctzll(rest);

	for (int f = 0; f < on_line; f++)
	{
		const int i = found[f];
		const uint8_t *entry = &ram[i * 4];
		const int y = entry[0] + ((i == 0 && zero_at_254) ? 0 : 1);
		const int sx = entry[3];

		const int attr = entry[2];
		int n = entry[1];
		// Tall sprites take their pattern table from the tile number's low bit, not from the
		// sprite page. Tile 0x41 at row 10 becomes 0x140, then 0x141 with row 2, so its planes are
		// read at 0x1412 and 0x141a.
		if (size == 16 && (n & 1))
			n = (n & 0xfe) + 0x100;
		if (ppu_latch_hook != nullptr)
			ppu_latch_hook(chip->device, offs_t(((n & 0xff) << 4) | (chip->sprite_page << 10)));

		int r = line - y;
		// The flip is over the full height, so in a tall sprite the two tiles change places as
		// well; it has to come before the split at row 8.
		if (attr & 0x80)
			r = size - 1 - r;
		if (size == 16 && r >= 8)
		{
			n++;
			r -= 8;
		}
		int address = n * 16 + r;
		if (size == 8 && chip->sprite_page)
			address += 0x1000;
		const uint8_t plane0 = fetch(chip, 0, offs_t(address & 0x1fff));
		const uint8_t plane1 = fetch(chip, 0, offs_t((address + 8) & 0x1fff));

		// The ninth sprite gets this far only to raise the overflow flag. Its hook call and
		// pattern fetches have already happened, but it is never drawn.
		if (count == 8)
		{
			chip->regs[PPU_STATUS] |= PPU_STATUS_OVERFLOW;
			break;
		}
		count++;
		// Sprites are counted even when they are not shown, so overflow can still be raised with
		// only the background enabled.
		if (!show)
			continue;

		// Sprite palettes are the upper 16 entries of the colour table, four entries for each
		// palette.
		const int colour = 16 + 4 * (attr & 3);
		const bool flip = (attr & 0x40) != 0;
		const bool behind = (attr & 0x20) != 0;
#ifdef __SSE2__
		// Up to X = 248 all eight columns are on the line and can be written at once; sprites
		// further right are clipped by the loop below.
		if (sx <= 248)
		{
			const uint8_t p0 = flip ? reversed.bits[plane0] : plane0;
			const uint8_t p1 = flip ? reversed.bits[plane1] : plane1;
			const uint64_t hits = blend_sprite(row + sx, priority + sx, spread.bits[p0] | (spread.bits[p1] << 1),
			                                   left - sx, behind, chip->colortable + colour);
			// the test stops at column 254
			if (i == 0 && (hits & (sx < 248 ? ~uint64_t(0) : ~uint64_t(0) >> 8)) != 0)
				chip->regs[PPU_STATUS] |= PPU_STATUS_SPRITE0_HIT;
			continue;
		}
#endif
		// the opaque pixels only, bit b being pixel 7 - b (b when flipped)
		for (unsigned opaque = plane0 | plane1; opaque != 0; opaque &= opaque - 1)
		{
			const int bit = __builtin_ctz(opaque);
			const int c = sx + (flip ? bit : 7 - bit);
			if (c < left)
				continue;
			const int value = ((plane0 >> bit) & 1) | (((plane1 >> bit) & 1) << 1);
			// The limit of 254 comes first and also keeps the priority lookup inside its 256
			// entries, as the column can still be beyond the line here.
			if (i == 0 && c <= 254 && (priority[c] & 2))
				chip->regs[PPU_STATUS] |= PPU_STATUS_SPRITE0_HIT;
			if (c > 255)
				continue;
			if (!behind)
			{
				if (!(priority[c] & 1))
				{
					row[c] = uint16_t(chip->colortable[colour + value]);
					priority[c] |= 1;
				}
			}
			else
			{
				// The mark is set whether or not the pixel was drawn, as in the SSE2 path, so the
				// two paths agree on overlapping sprites.
				if (priority[c] == 0)
					row[c] = uint16_t(chip->colortable[colour + value]);
				priority[c] |= 1;
			}
		}
	}
}

void update_scanline(ppu2c0x_chip *chip)
{
	if (chip->scanline > VISIBLE_LINES - 1)
		return;
	if (chip->scanline == 0)
	{
		resolve_fetch(chip, 0, 0x0000, 0x1fff);
		resolve_fetch(chip, 1, 0x2000, 0x2fff);
	}
	uint16_t *row = &chip->pixels[chip->scanline * 256];
	const int mono_mask = (chip->regs[PPU_CONTROL1] & 0x01) ? 0xf0 : 0xff;

	if (!rendering(chip))
	{
		uint16_t pen;
		const int address = chip->videomem_addr & 0x3fff;
		// With rendering off and the VRAM address inside the palette, the line shows the entry
		// addressed: 0x3f11 shows entry 0x11, while 0x3f10, like other multiples of 4, shows entry
		// 0. Any other address shows the backdrop.
		if (address >= 0x3f00)
			pen = uint16_t(chip->color_base + chip->palette_ram[(address & 3) == 0 ? 0 : (address & 0x1f)]);
		else
			pen = uint16_t(chip->color_base + (chip->back_color & mono_mask));
		for (int x = 0; x < 256; x++)
			row[x] = pen;
	}
	else
	{
		uint8_t priority[256];
		// Only coarse X and the horizontal name table bit (0x041f) are reloaded from the latch for
		// each line. A horizontal scroll written mid-frame thus applies from the next drawn line,
		// while the vertical position runs on.
		chip->refresh_data = (chip->refresh_data & ~0x041f) | (chip->refresh_latch & 0x041f);
		if (chip->regs[PPU_CONTROL1] & 0x08)
			draw_background(chip, row, priority);
		else
		{
			// The array is uninitialised. draw_background sets all its entries, so without it they
			// must be zeroed here or the sprites would meet random ownership flags.
			std::memset(priority, 0, sizeof(priority));
			const uint16_t pen = uint16_t(chip->color_base + (chip->back_color & mono_mask));
			for (int x = 0; x < 256; x++)
				row[x] = pen;
		}
		draw_sprites(chip, row, priority);
	}

	// the vertical position moves on
	chip->refresh_data += 0x1000;
	// Bit 15 is the carry out of fine Y, so the tile row moves on only after pixel row 7.
	if (chip->refresh_data & 0x8000)
	{
		const int t = (chip->refresh_data & 0x3e0) + 0x20;
		chip->refresh_data &= 0x7c1f;
		// Row 29 is followed by row 0 of the vertically adjacent name table: 0x73a0 becomes
		// 0x83a0, then 0x0800. Row 31, which a program can set directly, gives 0x400, whose masked
		// row is 0, and stays in the same table.
		if (t == 0x3c0)
			chip->refresh_data ^= 0x0800;
		else
			chip->refresh_data |= t & 0x3e0;
	}
}

/* ----- timers ----- */

void hblank_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	ppu2c0x_chip *chip = token(device);
	// The scanline callback has already advanced the counter when it arms this timer, so the hook
	// is told the new line number, unlike the scanline hook, which gets the line about to be
	// drawn.
	if (chip->hblank_hook != nullptr)
		chip->hblank_hook(device, chip->scanline, vblank_now(chip), !rendering(chip));
	timer_set_enabled(chip->hblank_timer, 0);
}

void nmi_callback(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	ppu2c0x_chip *chip = token(device);
	if (chip->nmi_hook != nullptr)
		chip->nmi_hook(device, chip->regs);
	timer_set_enabled(chip->nmi_timer, 0);
}

void scanline_callback(running_machine *machine, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	ppu2c0x_chip *chip = token(device);
	// Sampled before the board hook and the drawing; the scroll reload at the end of the frame
	// uses this earlier value.
	const int blanked = !rendering(chip);
	if (chip->scanline_hook != nullptr)
		chip->scanline_hook(device, chip->scanline, vblank_now(chip), blanked);

	update_scanline(chip);
	chip->scanline++;

	if (chip->scanline == 241)
	{
		chip->regs[PPU_STATUS] |= PPU_STATUS_VBLANK;
		if (chip->regs[PPU_CONTROL0] & 0x80)
			arm_cycles(chip, chip->nmi_timer, NMI_DELAY_CYCLES);
	}
	// With 262 lines the three flags are cleared when the counter reaches 261. One step later it
	// wraps to 0 and, if rendering was on, the whole scroll address, vertical part included, is
	// reloaded for the new frame.
	if (chip->scanline == chip->scanlines_per_frame - 1)
		chip->regs[PPU_STATUS] &= ~(PPU_STATUS_VBLANK | PPU_STATUS_SPRITE0_HIT | PPU_STATUS_OVERFLOW);
	else if (chip->scanline >= chip->scanlines_per_frame)
	{
		if (!blanked)
			chip->refresh_data = chip->refresh_latch;
		chip->scanline = 0;
	}

	int next = chip->scanline + 1;
	if (next >= chip->scanlines_per_frame)
		next = 0;
	// without a board hook the hblank point has nothing to do
	if (chip->hblank_hook != nullptr)
		arm_cycles(chip, chip->hblank_timer, HBLANK_CYCLES);
	timer_arm_once(chip->scanline_timer,
	               video_screen_get_time_until_pos(machine->primary_screen, next * chip->scan_scale, 0), 0);
}

/* ----- device life cycle ----- */

// clang-format off
ADDRESS_MAP_START(ppu2c0x_map, 0, 8)
	AM_RANGE(0x3f00, 0x3fff) AM_READWRITE(ppu2c0x_palette_read, ppu2c0x_palette_write)
ADDRESS_MAP_END
// clang-format on

void reset_tables(ppu2c0x_chip *chip)
{
	for (int i = 0; i < 32; i++)
	{
		// Value 0 of each palette shares the base pen until a backdrop colour is written.
		chip->colortable[i] = chip->color_base + ((i & 3) == 0 ? 0 : i);
		chip->colortable_mono[i] = chip->color_base + (i & 3);
	}
}

int type_lines(running_device *device)
{
	return int(device_config_get_info_int(device->baseconfig, DEVICE_INFO_DEVICE_SPECIFIC));
}

const char *type_name(running_device *device)
{
	return device_config_get_info_string(device->baseconfig, DEVICE_INFO_NAME);
}

void ppu2c0x_start(running_device *device)
{
	ppu2c0x_chip *chip = token(device);
	running_machine *machine = device->machine;
	// Hooks and direct pages set before this point are lost, so a board has to register them after
	// the device has started.
	std::memset(static_cast<void *>(chip), 0, sizeof(*chip));
	chip->device = device;
	chip->space = device_get_space(device, 0);
	chip->cpu = machine_find_device(machine, "maincpu");
	// The cycle delays are measured on this CPU. Without a "maincpu" the machine's first CPU takes
	// its place.
	if (chip->cpu == nullptr)
		chip->cpu = machine->firstcpu;
	chip->scanlines_per_frame = type_lines(device);
	chip->scan_scale = 1;

	chip->scanline_timer = timer_alloc(machine, scanline_callback, device, __FILE__, __LINE__, "scanline_callback");
	chip->hblank_timer = timer_alloc(machine, hblank_callback, device, __FILE__, __LINE__, "hblank_callback");
	chip->nmi_timer = timer_alloc(machine, nmi_callback, device, __FILE__, __LINE__, "nmi_callback");
	if (machine->primary_screen != nullptr)
		timer_arm_once(chip->scanline_timer, video_screen_get_time_until_pos(machine->primary_screen, 1, 0), 0);
	arm_cycles(chip, chip->hblank_timer, HBLANK_CYCLES);

	const ppu2c0x_config *config = static_cast<const ppu2c0x_config *>(device->baseconfig->static_config);
	if (config != nullptr)
	{
		chip->nmi_hook = config->nmi_cb;
		chip->color_base = config->color_base;
	}
	// The bitmap is only a view of the chip's own pixel array: what update_scanline writes there
	// is what ppu2c0x_copy_bitmap shows, and a stop destroys just the wrapper.
	chip->bitmap = bitmap_create_wrapped(chip->pixels, 256, VISIBLE_LINES, 256, BITMAP_FORMAT_INDEXED16);
	reset_tables(chip);

	const char *module = type_name(device);
	const char *tag = dynstr_text(&device->tag);
// The element size is the field's size divided by the count, so the count must match the array.
// The entry's name is made from the field's name, so renaming a field also renames its saved
// entry.
#define PPU_SAVE(field, count) \
	state_register_entry(machine, module, tag, 0, "ppu2c0x->" #field, &chip->field, sizeof(chip->field) / (count), \
	                     count, __FILE__, __LINE__)
	PPU_SAVE(scanline, 1);
	PPU_SAVE(refresh_data, 1);
	PPU_SAVE(refresh_latch, 1);
	PPU_SAVE(x_fine, 1);
	PPU_SAVE(toggle, 1);
	PPU_SAVE(add, 1);
	PPU_SAVE(videomem_addr, 1);
	PPU_SAVE(addr_latch, 1);
	PPU_SAVE(data_latch, 1);
	PPU_SAVE(buffered_data, 1);
	PPU_SAVE(tile_page, 1);
	PPU_SAVE(sprite_page, 1);
	PPU_SAVE(back_color, 1);
	PPU_SAVE(scan_scale, 1);
	PPU_SAVE(scanlines_per_frame, 1);
	PPU_SAVE(regs, 8);
	PPU_SAVE(palette_ram, 32);
	PPU_SAVE(spriteram, 256);
	PPU_SAVE(colortable, 32);
	PPU_SAVE(colortable_mono, 32);
#undef PPU_SAVE
	state_register_bitmap(machine, module, tag, 0, "ppu2c0x->bitmap", chip->bitmap, __FILE__, __LINE__);

	// What a loaded state may hold: the line within the frame, the fine
	// scroll within a tile, the addresses in their 15 bits and the registers
	// in their 8, the pens within the chip's 512.
	state_require_match(machine, chip->scanlines_per_frame, "the ppu2c0x's lines per frame");
	state_require_match(machine, chip->scan_scale, "the ppu2c0x's scan scale");
	state_require_range(machine, chip->scanline, 0, chip->scanlines_per_frame, "the ppu2c0x's scanline");
	// The edge copies in draw_tiles read eight entries from this offset in a 16-entry buffer, so 7
	// is a hard limit.
	state_require_range(machine, chip->x_fine, 0, 7, "the ppu2c0x's fine scroll");
	state_require_range(machine, chip->refresh_data, 0, 0x7fff, "the ppu2c0x's scroll address");
	state_require_range(machine, chip->refresh_latch, 0, 0x7fff, "the ppu2c0x's scroll address");
	state_require_range(machine, chip->videomem_addr, 0, 0x7fff, "the ppu2c0x's VRAM address");
	state_require_range(machine, chip->regs, 0, 0xff, "the ppu2c0x's registers");
	state_require_bool(machine, chip->toggle, "the ppu2c0x's address toggle");
	state_require_range(machine, chip->add, 1, 32, "the ppu2c0x's address step");
	state_require_range(machine, chip->tile_page, 0, 4, "the ppu2c0x's tile page");
	state_require_range(machine, chip->sprite_page, 0, 4, "the ppu2c0x's sprite page");
	state_require_range(machine, chip->palette_ram, 0, 0x3f, "the ppu2c0x's palette");
	state_require_range(machine, chip->colortable, chip->color_base, chip->color_base + 0x1ff,
	                    "the ppu2c0x's colour table");
	state_require_range(machine, chip->colortable_mono, chip->color_base, chip->color_base + 0x1ff,
	                    "the ppu2c0x's colour table");
}

void ppu2c0x_stop(running_device *device)
{
	ppu2c0x_chip *chip = token(device);
	if (chip->bitmap != nullptr)
		bitmap_destroy(chip->bitmap);
	chip->bitmap = nullptr;
}

void ppu2c0x_reset(running_device *device)
{
	ppu2c0x_chip *chip = token(device);
	chip->scanline = 0;
	chip->scan_scale = 1;
	// The scanline and VRAM hooks have to be set again after each reset. The hblank and NMI hooks,
	// the direct pages and sprite memory are left as they are.
	chip->scanline_hook = nullptr;
	chip->vram_hook = nullptr;
	std::memset(chip->regs, 0, sizeof(chip->regs));
	std::memset(chip->palette_ram, 0, sizeof(chip->palette_ram));
	chip->refresh_data = chip->refresh_latch = chip->x_fine = chip->toggle = 0;
	chip->videomem_addr = chip->addr_latch = chip->data_latch = chip->buffered_data = 0;
	chip->tile_page = chip->sprite_page = chip->back_color = 0;
	chip->add = 1;
	reset_tables(chip);
}

void common_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ppu2c0x_chip); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_DATABUS_WIDTH_0:     info->i = 8; break;
		// Fourteen bits match the 0x3fff mask that the data register puts on its address.
		case DEVICE_INFO_ADDRBUS_WIDTH_0:     info->i = 14; break;
		case DEVICE_INFO_ADDRBUS_SHIFT_0:     info->i = 0; break;
		case DEVICE_INFO_DEVICE_SPECIFIC:     info->i = 262; break;
		case DEVICE_INFO_DEFAULT_MAP_0:       info->p = const_cast<addrmap_token *>(ppu2c0x_map); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ppu2c0x_start); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(ppu2c0x_stop); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(ppu2c0x_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "2C02 PPU"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "2C0X PPU"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video/ppu2c0x.cpp"); break;
	}
}

void member_get_info(const char *name, int lines, const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME:            std::strcpy(info->s, name); break;
		case DEVICE_INFO_DEVICE_SPECIFIC: info->i = lines; break;
		// Only the name and the line count differ between the chip types; all other queries share
		// the common answers, whose own name and count serve as defaults.
		default:                          common_get_info(device, state, info); break;
	}
}

} // anonymous namespace

void ppu2c02_get_info(const device_config *d, uint32_t s, deviceinfo *i) { member_get_info("2C02 PPU", 262, d, s, i); }
void ppu2c07_get_info(const device_config *d, uint32_t s, deviceinfo *i) { member_get_info("2C07 PPU", 312, d, s, i); }
void ppu2c04_get_info(const device_config *d, uint32_t s, deviceinfo *i) { member_get_info("2C04 PPU", 262, d, s, i); }
void ppu2c05_get_info(const device_config *d, uint32_t s, deviceinfo *i) { member_get_info("2C05 PPU", 262, d, s, i); }
void ppu2c02b_get_info(const device_config *d, uint32_t s, deviceinfo *i) { member_get_info("2C02B PPU", 262, d, s, i); }

/* ----- palette ----- */

uint8_t ppu2c0x_palette_read(address_space *space, offs_t offset)
{
	ppu2c0x_chip *chip = token(space->device);
	// The 32 entries repeat through the whole 0x3f00-0x3fff range. In monochrome mode only the two
	// brightness bits are returned, so 0x16 reads as 0x10.
	uint8_t value = chip->palette_ram[offset & 0x1f];
	if (chip->regs[PPU_CONTROL1] & 0x01)
		value &= 0x30;
	return value;
}

void ppu2c0x_palette_write(address_space *space, offs_t offset, uint8_t data)
{
	ppu2c0x_chip *chip = token(space->device);
	const int v = data & 0x3f;
	const int n = int(offset);
	const int base = chip->color_base + emphasis_base(chip);
	if ((n & 3) == 0)
	{
		// Offsets 0x00 and 0x10 both set the backdrop, which then stands in every fourth entry of
		// both colour tables, the entries for value 0.
		if ((n & 0xf) == 0)
		{
			chip->back_color = v;
			for (int i = 0; i < 32; i += 4)
			{
				chip->colortable[i] = base + v;
				chip->colortable_mono[i] = base + (v & 0xf0);
			}
		}
		// Entries at multiples of 4 are shared between the background and sprite halves: a write
		// to offset 0x14 stores into 0x04 and 0x14. Except for the backdrop this changes only what
		// is read back, not the colour tables.
		chip->palette_ram[n & 0xf] = uint8_t(v);
		chip->palette_ram[(n & 0xf) + 0x10] = uint8_t(v);
	}
	else
	{
		chip->palette_ram[n & 0x1f] = uint8_t(v);
		chip->colortable[n & 0x1f] = base + v;
		chip->colortable_mono[n & 0x1f] = base + (v & 0xf0);
	}
}

/* ----- CPU registers ----- */

void ppu2c0x_w(running_device *device, offs_t offset, uint8_t data)
{
	ppu2c0x_chip *chip = token(device);
	if (offset > 7)
	{
		logerror("PPU: Attempting to write past the chip\n");
		offset &= 7;
	}
	switch (offset)
	{
		case PPU_CONTROL0:
			// The two low bits become the name table bits 10-11 of the latch, leaving the rest
			// alone. The pages become 0 or 4, so that shifting them left by 10 gives the pattern
			// table's base, 0 or 0x1000.
			chip->refresh_latch = ((data & 3) << 10) | (chip->refresh_latch & 0x73ff);
			chip->tile_page = (data & 0x10) >> 2;
			chip->sprite_page = (data & 0x08) >> 1;
			chip->add = (data & 0x04) ? 32 : 1;
			chip->regs[PPU_CONTROL0] = data;
			break;
		case PPU_CONTROL1:
			// Existing pens carry the old emphasis offset, so a change of these bits recomputes
			// the table; turning on 0x20 moves each entry to a pen 0x40 higher.
			if ((data ^ chip->regs[PPU_CONTROL1]) & 0xe0)
				for (int i = 0; i < 32; i++)
					chip->colortable[i] = chip->color_base + (data & 0xe0) * 2 + chip->palette_ram[i];
			chip->regs[PPU_CONTROL1] = data;
			break;
		case PPU_STATUS:
			break;
		case PPU_SPRITE_ADDRESS:
			chip->regs[PPU_SPRITE_ADDRESS] = data;
			break;
		case PPU_SPRITE_DATA:
			// rendering lines overwrite sprite memory only while rendering is on
			chip->spriteram[chip->regs[PPU_SPRITE_ADDRESS] & 0xff] =
			    (chip->scanline > VISIBLE_LINES - 1 || !rendering(chip)) ? data : 0xff;
			// Wraps after 256 writes, so a full page copy fills each byte once from any starting
			// address and leaves the address where it was.
			chip->regs[PPU_SPRITE_ADDRESS] = (chip->regs[PPU_SPRITE_ADDRESS] + 1) & 0xff;
			break;
		case PPU_SCROLL:
			// The first write is horizontal and the second vertical. Writing 0x5d first gives a
			// fine scroll of 5, effective at once, and coarse column 11 in the latch; written
			// second it gives row 11 and fine Y 5, which is 0x5160.
			if (chip->toggle == 0)
			{
				chip->x_fine = data & 7;
				chip->refresh_latch = (data >> 3) | (chip->refresh_latch & 0x7fe0);
			}
			else
				chip->refresh_latch = ((data & 0xf8) << 2) | ((data & 7) << 12) | (chip->refresh_latch & 0x0c1f);
			// The toggle is shared with the address register, so one write to each also makes a
			// pair. A status read returns it to the first write.
			chip->toggle ^= 1;
			break;
		case PPU_ADDRESS:
			if (chip->toggle == 0)
				chip->refresh_latch = ((data & 0x3f) << 8) | (chip->refresh_latch & 0xff);
			else
			{
				chip->refresh_latch = data | (chip->refresh_latch & 0x7f00);
				// Only the second byte moves the working addresses: 0x21 then 0x08 gives 0x2108.
				// It also replaces the position the next line is drawn from, which lets a program
				// change the vertical scroll in mid-frame.
				chip->refresh_data = chip->videomem_addr = chip->refresh_latch;
			}
			chip->toggle ^= 1;
			break;
		case PPU_DATA:
		{
			const int a = chip->videomem_addr & 0x3fff;
			if (ppu_latch_hook != nullptr)
				ppu_latch_hook(device, offs_t(a));
			// The VRAM hook may replace the byte before it is stored, and it sees the address
			// before the step is added.
			int value = data;
			if (chip->vram_hook != nullptr)
				value = chip->vram_hook(device, a, value);
			memory_write_byte_8le(chip->space, offs_t(a), uint8_t(value));
			// the address is 15 bits wide
			chip->videomem_addr = (chip->videomem_addr + chip->add) & 0x7fff;
			break;
		}
	}
}

uint8_t ppu2c0x_r(running_device *device, offs_t offset)
{
	ppu2c0x_chip *chip = token(device);
	if (offset > 7)
	{
		logerror("PPU %s(r): Attempting to read past the chip\n", dynstr_text(&device->tag));
		offset &= 7;
	}
	switch (offset)
	{
		case PPU_STATUS:
			// The top three bits are the status; the low five keep what the last register read
			// left in the latch.
			chip->data_latch = chip->regs[PPU_STATUS] | (chip->data_latch & 0x1f);
			chip->toggle = 0;
			// Cleared after the latch took its copy, so the read that sees the vblank flag also
			// ends it, while the sprite bits survive.
			if (chip->data_latch & PPU_STATUS_VBLANK)
				chip->regs[PPU_STATUS] &= 0x60;
			break;
		case PPU_SPRITE_DATA:
			chip->data_latch = chip->spriteram[chip->regs[PPU_SPRITE_ADDRESS] & 0xff];
			break;
		case PPU_DATA:
		{
			const int a = chip->videomem_addr & 0x3fff;
			if (ppu_latch_hook != nullptr)
				ppu_latch_hook(device, offs_t(a));
			int refill;
			// decided by the low 14 bits, which the space sees
			if (a < 0x3f00)
			{
				// Reads below the palette lag by one: after setting the address to 0x2000 the
				// first read returns the old buffer and the second the byte at 0x2000.
				chip->data_latch = chip->buffered_data;
				refill = a;
			}
			else
			{
				// Palette bytes come back at once, but the buffer is still refilled, with the name
				// table byte beneath them: a read at 0x3f05 buffers 0x2f05.
				chip->data_latch = vread(chip, offs_t(a));
				refill = a & 0x2fff;
			}
			chip->buffered_data = vread(chip, offs_t(refill));
			chip->videomem_addr = (chip->videomem_addr + chip->add) & 0x7fff;
			break;
		}
		// The remaining registers return whatever the last status, sprite or data read left in the
		// latch.
		default:
			break;
	}
	return uint8_t(chip->data_latch);
}

/* ----- operations ----- */

void ppu2c0x_spriteram_copy(address_space *space, running_device *device, offs_t page)
{
	(void)device;
	// Page 2 copies 0x0200-0x02ff. Each byte is written to 0x2004 in the given space, so the PPU's
	// registers must be mapped there for the copy to reach sprite memory.
	const offs_t source = (page & 0xff) * 0x100;
	for (offs_t i = 0; i < 0x100; i++)
		memory_write_byte_8le(space, 0x2004, memory_read_byte_8le(space, source + i));
	// The 513 cycles can only be taken from a CPU that is in the middle of its time slice.
	if (space->device != nullptr && cpu_is_executing(space->device))
		cpu_adjust_remaining_cycles(space->device, -513);
}

void ppu2c0x_copy_bitmap(running_device *device, bitmap_t *bitmap, int flipx, int flipy, int sx, int sy)
{
	bitmap_copy_flip_scroll(bitmap, token(device)->bitmap, flipx, flipy, sx, sy, nullptr);
}

int ppu2c0x_pixel_at(running_device *device, int x, int y)
{
	ppu2c0x_chip *chip = token(device);
	// Coordinates outside the picture give the nearest edge pixel. The result is a pen that
	// includes the colour base, not an RGB value.
	if (x > 255)
		x = 255;
	if (y > 239)
		y = 239;
	if (x < 0)
		x = 0;
	if (y < 0)
		y = 0;
	return chip->pixels[y * 256 + x];
}

int ppu2c0x_pen_base(running_device *device) { return token(device)->color_base; }
int ppu2c0x_current_line(running_device *device) { return token(device)->scanline; }
void ppu2c0x_set_scanline_hook(running_device *device, ppu2c0x_scanline_cb hook) { token(device)->scanline_hook = hook; }
// The hblank timer is armed by the scanline callback only while a hook is set, so a new hook first
// fires after the next line.
void ppu2c0x_set_hblank_hook(running_device *device, ppu2c0x_scanline_cb hook) { token(device)->hblank_hook = hook; }
void ppu2c0x_set_vram_hook(running_device *device, ppu2c0x_vram_cb hook) { token(device)->vram_hook = hook; }
void ppu2c0x_set_line_count(running_device *device, int lines) { token(device)->scanlines_per_frame = lines; }

void ppu2c0x_set_direct_pages(running_device *device, int region, space_read8_handler handler, uint8_t *const *pages,
                              int count)
{
	ppu2c0x_chip::direct_pages &d = token(device)->direct[region & 1];
	d.handler = handler;
	d.pages = pages;
	d.count = count;
}

uint32_t ppu2c0x_composite_rgb(int value)
{
	static const double bright_y[4] = { 0.50, 0.75, 1.0, 1.0 };
	static const double dark_y[4] = { 0.0, 0.24, 0.47, 0.77 };
	static const double colour_y[4] = { 0.29, 0.45, 0.73, 0.9 };
	const double pi = 3.14159265358979323846;
	// The upper two bits are the brightness level, the lower four the hue. Hues 0, 13, 14 and 15
	// have no saturation and give greys or black: 0x30 is 0xffffff and 0x1d is 0x3d3d3d.
	const int l = (value >> 4) & 3, c = value & 15;
	double y, s = 0, r = 0;
	if (c == 0)
		y = bright_y[l];
	else if (c == 13)
		y = dark_y[l];
	else if (c == 14 || c == 15)
		y = 0;
	else
	{
		y = colour_y[l];
		s = 0.22;
		// Hues are 30 degrees apart, beginning with 317 degrees for hue 1; the angle turns the
		// fixed saturation into the two colour-difference components.
		r = pi * (30.0 * c + 287.0) / 180.0;
	}
	const double u = s * std::cos(r), v = s * std::sin(r);
	const double rgb[3] = { (y + 1.14 * v) * 255.0, (y - (0.2323205 * u + 0.340746 * v) / 0.5866) * 255.0,
		                    (y + 2.029 * u) * 255.0 };
	uint32_t out = 0;
	for (double x : rgb)
	{
		// Strong colours can leave the 0-255 range, so each component is clamped before it is
		// rounded and packed, red first.
		const uint32_t k = x < 0 ? 0 : x > 255 ? 255 : uint32_t(std::floor(x + 0.5));
		out = (out << 8) | k;
	}
	return out;
}

void ppu2c0x_build_composite_palette(running_machine *machine, int first)
{
	// Pens include the emphasis offset, so all eight blocks of 64 have to be filled; here each
	// block gets the same colours.
	for (int g = 0; g < 8; g++)
		for (int v = 0; v < 64; v++)
			palette_set_entry_color(machine->palette, uint32_t(first + g * 64 + v), 0xff000000u | ppu2c0x_composite_rgb(v));
}

void ppu2c0x_build_rgb_palette(running_machine *machine, int first)
{
	const uint8_t *data = memory_region_base(machine, "palette");
	// The region must hold 64 colours of three bytes. If it is absent or shorter, the palette
	// entries are left untouched.
	if (data == nullptr || memory_region_size(machine, "palette") < 192)
		return;
	for (int g = 0; g < 8; g++)
		for (int e = 0; e < 64; e++)
		{
			uint32_t c[3];
			for (int k = 0; k < 3; k++)
			{
				const uint32_t b = data[e * 3 + k] & 7;
				// Repeats the three bits to fill eight, so that 0 stays 0 and 7 becomes 255: 5
				// gives 160 + 20 + 2 = 182.
				c[k] = (b << 5) | (b << 2) | (b >> 1);
				// In this palette each emphasis bit forces its component to full: bit 0 red, bit 1
				// green, bit 2 blue, so block 7 is entirely white.
				if (g & (1 << k))
					c[k] = 255;
			}
			palette_set_entry_color(machine->palette, uint32_t(first + g * 64 + e),
			                        0xff000000u | (c[0] << 16) | (c[1] << 8) | c[2]);
		}
}
