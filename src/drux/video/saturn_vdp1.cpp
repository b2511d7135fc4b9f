// Saturn VDP1 memory, framebuffers, registers, command list and pixels.
//
// Drawing: the list walk picks one pixel routine per command, and the quad
// and sprite fills are instantiated once per routine, so the dot loops call
// nothing through a pointer and allocate nothing. Edges carry x and their
// interpolated values in 64-bit 16.16 (coordinates plus the local origin
// need more than 16 integer bits); the dot loops use 32 bits.
#include "drux/video/saturn_vdp1.h"

#include "drux/video/saturn_vdp2.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "lib/util/byteord.h"

#include <algorithm>
#include <cstring>

// The one instance that the bus handlers, the running_machine overloads and vdp1_start work on.
// Routines that take a state pointer use whatever instance they are handed.
stv_vdp1_state stv_vdp1;

namespace {

// Byte offsets of 16-bit registers, packed two to a 32-bit word of regs with the lower offset in
// the upper half: TVMR is the top and FBCR the bottom of word 0.
constexpr uint32_t TVMR = 0x00, FBCR = 0x02, PTMR = 0x04, EDSR = 0x10;
constexpr uint32_t EDSR_CEF = 0x0002;

// Takes the bits set in mask from data and keeps the rest: old 0x11223344, data 0xAABBCCDD and
// mask 0x0000FF00 give 0x1122CC44.
inline uint32_t merge(uint32_t old, uint32_t data, uint32_t mask)
{
	return (old & ~mask) | (data & mask);
}

// Replaces one half of a word and leaves its neighbour alone. Offset 0x10 has bit 1 clear, so EDSR
// goes into the upper half of word 4.
inline void set_reg(stv_vdp1_state *s, uint32_t off, uint16_t value)
{
	uint32_t &w = s->regs[off >> 2];
	w = (off & 2) ? (w & 0xFFFF0000u) | value : (w & 0x0000FFFFu) | uint32_t(value) << 16;
}

// vram_bytes is a big-endian byte copy of vram that texel and command fetches read, so they need
// no host byte-order handling. A change to a vram word has to be followed by this call or drawing
// sees the old data.
inline void copy_vram_word(stv_vdp1_state *s, uint32_t i)
{
	put_be32(&s->vram_bytes[i * 4], s->vram[i]);
}

// Caches a pointer to the start of each row so that the dot loops need no multiplication. It must
// run again after a change of width, height or framebuffer index. Rows at or beyond the height
// point at row 0, which keeps every entry a valid pointer.
void rebuild_lines(stv_vdp1_state *s)
{
	uint16_t *draw = s->framebuffer[s->current_draw_framebuffer].data();
	uint16_t *display = s->framebuffer[s->current_display_framebuffer].data();
	for (int32_t y = 0; y < STV_VDP1_LINES; y++)
	{
		const size_t row = y < s->height ? size_t(y) * size_t(s->width) : 0;
		s->vdp1_draw_lines[y] = draw + row;
		s->vdp1_display_lines[y] = display + row;
	}
}

// Both indices flip together, so they stay different once they start as 0 and 1. The cached row
// pointers still name the old buffers until they are rebuilt.
void swap_framebuffers(stv_vdp1_state *s)
{
	s->current_display_framebuffer ^= 1;
	s->current_draw_framebuffer ^= 1;
	rebuild_lines(s);
}

/* ----- texels ----- */

inline uint8_t tex_byte(const stv_vdp1_state *s, uint32_t addr)
{
	// The mask wraps an address past the mapped VRAM back to its start, so a texture running off
	// the end reads from address 0. It relies on the mapped size being a power of two.
	return s->vram_bytes[addr & (STV_VDP1_VRAM_MAPPED - 1)];
}

inline uint16_t tex_word(const stv_vdp1_state *s, uint32_t addr)
{
	// Each byte is masked separately, so a word at the last mapped byte takes its low half from
	// address 0.
	return uint16_t(tex_byte(s, addr) << 8 | tex_byte(s, addr + 1));
}

// Two texels share a byte, the even one in the high nibble: in a byte 0xA5, texel 0 is 0xA and
// texel 1 is 5.
inline uint32_t tex_nibble(const stv_vdp1_state *s, uint32_t texaddr, uint32_t texel)
{
	const uint8_t b = tex_byte(s, texaddr + texel / 2);
	return (texel & 1) ? (b & 0x0F) : (b >> 4);
}

/* ----- pixel routines ----- */

inline uint16_t half_luminance(uint32_t c)
{
	// One shift halves all three 5-bit components, and the mask drops the bit each one pushes into
	// the top of the component below it. 0x7FFF becomes 0x3FFF, then 0x3DEF, that is 15 for each
	// 31; bit 15 is then set to keep the dot an RGB one.
	return uint16_t(((c >> 1) & 0x3DEF) | 0x8000);
}

// Averages each component on its own, rounding down, so that no carry crosses into the next one:
// 31 and 0 give 15.
inline uint16_t half_transparent(uint32_t a, uint32_t b)
{
	const uint32_t r = ((a & 0x1F) + (b & 0x1F)) >> 1;
	const uint32_t g = (((a >> 5) & 0x1F) + ((b >> 5) & 0x1F)) >> 1;
	const uint32_t bl = (((a >> 10) & 0x1F) + ((b >> 10) & 0x1F)) >> 1;
	return uint16_t(0x8000 | bl << 10 | g << 5 | r);
}

// Adds the row's shading, biased by 16, to each component and advances the shading by one column.
// A shading value of 16 leaves the colour alone, 0 takes 16 off and 31 adds 15; red 20 with
// shading 31 would be 35 and is clamped to 31. Bit 15 of the colour passes through.
inline uint16_t gouraud_dot(vdp1_shading_row &row, uint32_t c)
{
	const int32_t r = std::clamp(int32_t(c & 0x1F) + ((row.r[0] >> 16) & 31) - 16, 0, 31);
	const int32_t g = std::clamp(int32_t((c >> 5) & 0x1F) + ((row.g[0] >> 16) & 31) - 16, 0, 31);
	const int32_t b = std::clamp(int32_t((c >> 10) & 0x1F) + ((row.b[0] >> 16) & 31) - 16, 0, 31);
	// in place, wrapping: a line may reuse a row many times
	row.x[0] = int32_t(uint32_t(row.x[0]) + 0x10000u);
	row.r[0] = int32_t(uint32_t(row.r[0]) + uint32_t(row.dr));
	row.g[0] = int32_t(uint32_t(row.g[0]) + uint32_t(row.dg));
	row.b[0] = int32_t(uint32_t(row.b[0]) + uint32_t(row.db));
	return uint16_t((c & 0x8000) | uint32_t(b) << 10 | uint32_t(g) << 5 | uint32_t(r));
}

// The generic routine's path for a textured RGB dot, Gouraud-shaded, no mesh.
inline void rgb_gouraud_dot(uint16_t &dot, vdp1_shading_row &row, uint32_t value, uint32_t pmod)
{
	// With bit 7 of pmod clear, a texel of 0xFFFF is an end code: the dot is left as it is, and
	// the row's shading does not advance.
	if (!(pmod & 0x80) && value == 0xFFFF)
		return;  // end code
	// A zero colour is transparent unless bit 6 of pmod asks for zero dots as well. The test comes
	// after bit 15 of pmod has been merged in.
	const uint32_t c = value | (pmod & 0x8000);
	if (c || (pmod & 0x40))
		dot = gouraud_dot(row, c);
}

uint16_t random_code(stv_vdp1_state *s)
{
	// A state without a machine, as after stv_vdp1_state_reset, has no random source and gets 0.
	return uint16_t(s->machine ? random_next(s->machine) : 0);
}

// The dot (x, y), both inside the framebuffer.
template <vdp1_pixel_kind K>
inline void put_pixel(stv_vdp1_state *s, int32_t x, int32_t y, uint32_t texaddr, uint32_t texel)
{
	// There is no bounds check here: command_clip keeps x and y inside the framebuffer before any
	// fill reaches this point.
	uint16_t &dot = s->vdp1_draw_lines[y][x];
	const uint32_t colr = s->colour_bank;

	// K is fixed at compile time, so each instantiation keeps just one of these branches. The
	// kinds before the last else skip the mode tests because choose_pixel has already made them.
	if constexpr (K == VDP1_PIXEL_POLYGON)
		dot = uint16_t(colr);
	else if constexpr (K == VDP1_PIXEL_8BIT_TRANSPARENT)
	{
		// Texel 0 is transparent; other values replace the low byte of the colour bank, so bank
		// 0x1200 with texel 0x34 stores 0x1234.
		const uint32_t t = tex_byte(s, texaddr + texel);
		if (t)
			dot = uint16_t((colr & 0xFF00) | t);
	}
	else if constexpr (K == VDP1_PIXEL_4BIT_OPAQUE)
		dot = uint16_t((colr & 0xFFF0) | tex_nibble(s, texaddr, texel));
	else if constexpr (K == VDP1_PIXEL_4BIT_TRANSPARENT)
	{
		// The nibble is tested before the bank is merged in, since a nonzero bank would otherwise
		// hide a transparent texel.
		const uint32_t n = tex_nibble(s, texaddr, texel);
		if (n)
			dot = uint16_t((colr & 0xFFF0) | n);
	}
	else if constexpr (K == VDP1_PIXEL_RGB_GOURAUD)
		rgb_gouraud_dot(dot, s->stv_vdp1_poly_scanline_data.row[y], tex_word(s, texaddr + 2 * texel), s->cmd.pmod);
	else
	{
		const uint32_t pmod = s->cmd.pmod;
		// Mesh: dots where x and y are both even or both odd are skipped, giving a checkerboard.
		// (0,0) is left alone and (1,0) is drawn.
		if ((pmod & 0x100) && !((x ^ y) & 1))
			return;
		const bool opaque = pmod & 0x40;
		// value is the dot's word and mask the part of it that decides the end code and
		// transparency. colour marks an RGB word, which goes through the colour calculation below;
		// a palette code is stored as it is.
		uint32_t value, mask;
		bool colour, drawn_anyway = false, lut = false;
		if (s->untextured)
		{
			value = colr;
			mask = 0xFFFF;
			colour = colr & 0x8000;
		}
		else
			switch ((pmod >> 3) & 7)
			{
			// The low nibble comes from the texel and the rest from the colour bank: colr 0x1230
			// with nibble 5 gives 0x1235.
			case 0:
				value = tex_nibble(s, texaddr, texel) | (colr & 0xFFF0);
				mask = 0x0F;
				colour = false;
				break;
			// The nibble picks one of 16 words from a table in VRAM at colr * 8. With colr 0x0100
			// and nibble 3 the word at 0x0806 is read.
			case 1: {
				const uint32_t n = tex_nibble(s, texaddr, texel);
				value = tex_word(s, colr * 8 + 2 * n);
				mask = 0xFFFF;
				colour = true;
				lut = true;
				drawn_anyway = n != 0;
				break;
			}
			case 2:
				value = tex_byte(s, texaddr + texel) + (colr & 0xFFC0);
				mask = 0x3F;
				colour = false;
				break;
			case 3:
				value = tex_byte(s, texaddr + texel) + (colr & 0xFF80);
				mask = 0x7F;
				colour = false;
				break;
			case 4:
				value = (colr & 0xFF00) | tex_byte(s, texaddr + texel);
				mask = 0xFF;
				colour = false;
				break;
			case 5:
				value = tex_word(s, texaddr + 2 * texel);
				mask = 0xFFFF;
				colour = true;
				break;
			default:
				value = random_code(s);
				mask = 0xFF;
				colour = false;
				break;
			}
		// An end code skips its own dot and nothing more; the span goes on with the next one.
		// Untextured dots have no end code, so a polygon of colour 0xFFFF is still drawn.
		if (!s->untextured && !(pmod & 0x80) && (value & mask) == mask)
			return;  // end code
		const uint32_t c = (value | (pmod & 0x8000)) & 0xFFFF;
		// Palette codes leave here, because the calculations below work on 5-bit components and
		// would turn a code into a different palette entry.
		if (!colour)
		{
			if ((c & mask) || opaque)
				dot = uint16_t(c);
			return;
		}
		// a lookup-table dot is drawn by its nibble alone
		if (lut ? !(drawn_anyway || opaque) : !((c & mask) || opaque))
			return;
		// Colour calculation. Mode 1 ignores the source colour and darkens the dot already there;
		// modes 1 and 3 treat the old dot as RGB only when its bit 15 is set. In mode 3 an old dot
		// without that bit is simply replaced.
		switch (pmod & 7)
		{
		case 1:
			if (dot & 0x8000)
				dot = half_luminance(dot);
			break;
		case 2: dot = half_luminance(c); break;
		case 3: dot = (dot & 0x8000) ? half_transparent(c, dot) : uint16_t(c); break;
		case 4: dot = gouraud_dot(s->stv_vdp1_poly_scanline_data.row[y], c); break;
		default: dot = uint16_t(c); break;
		}
	}
}

/* ----- edge walking ----- */

// A quad vertex for the walker: x, y and up to three values in 16.16.
struct walk_vertex
{
	int32_t x, y;
	int64_t a[3];
};

struct walk_edge
{
	int from, to;
	int64_t x, a[3];      // at the current row
	int64_t dx, da[3];    // per row
};

// Starts the segment from vertex e.from (at or above row y) toward the next
// vertex below row y in direction dir, with x and the values at row y.
template <int N>
void edge_start(walk_edge &e, const walk_vertex *v, int dir, int32_t y)
{
	for (int guard = 0; guard < 4; guard++)
	{
		// The mask keeps the index in 0-3 in both directions, -1 becoming 3. Vertices not below y
		// are passed over, so with a flat top the side begins at the last vertex of that top edge.
		const int j = (e.from + dir) & 3;
		if (v[j].y > y)
		{
			e.to = j;
			const walk_vertex &p = v[e.from], &q = v[j];
			// Never zero: the target is below y and the start is not.
			const int64_t rows = q.y - p.y;
			e.dx = (int64_t(q.x - p.x) * 65536) / rows;
			// The start may lie above y after a vertex was passed over, hence the y - p.y term.
			// From (10, 0) to (20, 4) dx is 2.5, so at row 2 x is 15.
			e.x = int64_t(p.x) * 65536 + e.dx * (y - p.y);
			for (int k = 0; k < N; k++)
			{
				e.da[k] = (q.a[k] - p.a[k]) / rows;
				e.a[k] = p.a[k] + e.da[k] * (y - p.y);
			}
			return;
		}
		e.from = j;
	}
	// Reached only when no vertex lies below y. The edge's x and values are then left untouched,
	// which is why walk_quad starts an edge only while y is above the bottom.
	e.to = e.from;
}

// Advances by several rows in one multiplication, which lets the walk jump over the rows above the
// clip.
template <int N>
inline void edge_step(walk_edge &e, int64_t rows)
{
	e.x += e.dx * rows;
	for (int k = 0; k < N; k++)
		e.a[k] += e.da[k] * rows;
}

// Puts the edge exactly on a vertex. The per-row steps are truncated divisions, so their error
// would otherwise carry on into the next segment or the bottom row.
template <int N>
inline void edge_snap(walk_edge &e, const walk_vertex &p)
{
	e.x = int64_t(p.x) * 65536;
	for (int k = 0; k < N; k++)
		e.a[k] = p.a[k];
}

// Walks a quad whose rows are not all equal from its top vertex down both
// sides of the vertex cycle, rows lo to hi only. row(y, back, forward,
// first_of_stretch) for each row above the bottom one; last(y, back,
// forward) for the bottom row when the walk reaches it inside lo-hi.
template <int N, typename Row, typename Last>
void walk_quad(const walk_vertex *v, int32_t lo, int32_t hi, Row row, Last last)
{
	// On a tie the first vertex in A-D order is the top; the other vertices of a flat top are
	// passed over by edge_start.
	int top = 0;
	int32_t bottom_y = v[0].y;
	for (int i = 1; i < 4; i++)
	{
		if (v[i].y < v[top].y)
			top = i;
		bottom_y = std::max(bottom_y, v[i].y);
	}
	int32_t y = v[top].y;
	walk_edge back{}, fwd{};
	back.from = fwd.from = top;
	edge_start<N>(back, v, -1, y);
	edge_start<N>(fwd, v, 1, y);
	while (y < bottom_y)
	{
		if (y > hi)
			return;
		// A stretch runs to the nearer of the two target vertices, so both sides are straight
		// within it. Each target is below y, so every pass of the loop moves down and the walk
		// ends.
		const int32_t end = std::min(v[back.to].y, v[fwd.to].y);
		int32_t first = y;
		if (first < lo)
		{
			// Bounded by end, because the steps hold only as far as this stretch; if all of it is
			// above lo, no row is emitted and the next stretch skips the remainder.
			first = std::min(end, lo);
			edge_step<N>(back, first - y);
			edge_step<N>(fwd, first - y);
		}
		for (int32_t r = first; r < end; r++)
		{
			if (r > hi)
				return;
			row(r, back, fwd, r == first);
			edge_step<N>(back, 1);
			edge_step<N>(fwd, 1);
		}
		y = end;
		// A side that has reached its target snaps to it and starts its next segment. Both sides
		// can arrive in the same row. At the bottom they only snap, so last gets the two ends of a
		// flat bottom edge.
		if (y == v[back.to].y)
		{
			back.from = back.to;
			edge_snap<N>(back, v[back.from]);
			if (y < bottom_y)
				edge_start<N>(back, v, -1, y);
		}
		if (y == v[fwd.to].y)
		{
			fwd.from = fwd.to;
			edge_snap<N>(fwd, v[fwd.from]);
			if (y < bottom_y)
				edge_start<N>(fwd, v, 1, y);
		}
	}
	// A square from row 0 to row 10 gets rows 0-9 through row and row 10 here, so the bottom
	// vertices are included.
	if (y >= lo && y <= hi)
		last(y, back, fwd);
}

// The ends of a quad lying on one row: its leftmost and rightmost vertex,
// the first in A-D order on ties.
template <int N>
void row_ends(const walk_vertex *v, walk_edge &l, walk_edge &r)
{
	int lo = 0, hi = 0;
	for (int i = 1; i < 4; i++)
	{
		if (v[i].x < v[lo].x)
			lo = i;
		if (v[i].x > v[hi].x)
			hi = i;
	}
	edge_snap<N>(l, v[lo]);
	edge_snap<N>(r, v[hi]);
}

/* ----- filling ----- */

// Dots x0..x1 of row y with u and v from (u0, v0) stepping by (du, dv),
// cut to the clip's columns.
template <vdp1_pixel_kind K>
inline void span_row(stv_vdp1_state *s, const vdp1_clip &clip, uint32_t texaddr, int32_t texwidth, int32_t y,
                     int32_t x0, int32_t x1, int64_t u, int64_t v, int64_t du, int64_t dv)
{
	// Columns cut off at the left still move the texture: with x0 = -3 and min_x = 0, u and v
	// advance by three steps before the first dot.
	if (x0 < clip.min_x)
	{
		u += du * (clip.min_x - x0);
		v += dv * (clip.min_x - x0);
		x0 = clip.min_x;
	}
	x1 = std::min(x1, clip.max_x);
	// Counts dots inside the clip whether or not they turn out transparent. list_command's dot
	// limit and the clocks charged by list_step both rest on this count.
	if (x1 >= x0)
		s->list_dots += uint32_t(x1 - x0 + 1);
	// For the textures of draw_command u stays below 504 and v below 255, so 16.16 fits in 32 bits
	// once the clipped start has been worked out.
	int32_t uu = int32_t(u), vv = int32_t(v);
	const int32_t su = int32_t(du), sv = int32_t(dv);
	if constexpr (K == VDP1_PIXEL_RGB_GOURAUD)
	{
		// the row's shading and the command's mode in registers over the span
		vdp1_shading_row &row = s->stv_vdp1_poly_scanline_data.row[y];
		// The shading advances in a local copy, written back after the loop so that another span
		// on this row continues from where this one stopped.
		vdp1_shading_row shade = row;
		const uint32_t pmod = s->cmd.pmod;
		const uint8_t *vram = s->vram_bytes.data();
		uint16_t *line = s->vdp1_draw_lines[y];
		for (int32_t x = x0; x <= x1; x++)
		{
			// This is tex_word written out over a local pointer, with the same separate wrap for
			// each byte.
			const uint32_t a = (texaddr + 2 * uint32_t(texwidth * (vv >> 16) + (uu >> 16))) & (STV_VDP1_VRAM_MAPPED - 1);
			rgb_gouraud_dot(line[x], shade, uint32_t(vram[a] << 8 | vram[(a + 1) & (STV_VDP1_VRAM_MAPPED - 1)]), pmod);
			uu += su;
			vv += sv;
		}
		row = shade;
		return;
	}
	for (int32_t x = x0; x <= x1; x++)
	{
		put_pixel<K>(s, x, y, texaddr, uint32_t(texwidth * (vv >> 16) + (uu >> 16)));
		uu += su;
		vv += sv;
	}
}

// One row between two ends (x, u, v in 16.16).
template <vdp1_pixel_kind K>
inline void span_between(stv_vdp1_state *s, const vdp1_clip &clip, uint32_t texaddr, int32_t texwidth, int32_t y,
                         const walk_edge &l, const walk_edge &r)
{
	// Both ends are drawn, so the steps divide by the column distance and not by the number of
	// dots. From x 10 to 14 with u 0 to 7 the step is 1.75, and the texels are 0, 1, 3, 5 and 7.
	const int32_t x0 = int32_t(l.x >> 16), x1 = int32_t(r.x >> 16);
	if (x1 < x0)
		return;
	const int32_t cols = x1 - x0;
	const int64_t du = cols ? (r.a[0] - l.a[0]) / cols : 0;
	const int64_t dv = cols ? (r.a[1] - l.a[1]) / cols : 0;
	span_row<K>(s, clip, texaddr, texwidth, y, x0, x1, l.a[0], l.a[1], du, dv);
}

// Walks the quad's two sides with u and v as the interpolated values and draws one span a row. It
// reads the state's pixel settings, and the shading rows for Gouraud dots, so those must be set up
// first.
template <vdp1_pixel_kind K>
void quad_fill(stv_vdp1_state *s, const vdp1_clip &clip, uint32_t texaddr, int32_t texwidth, const vdp1_quad &q)
{
	walk_vertex v[4];
	for (int i = 0; i < 4; i++)
		v[i] = { q.p[i].x, q.p[i].y, { int64_t(q.p[i].u) * 65536, int64_t(q.p[i].v) * 65536, 0 } };

	// A quad on a single row has no vertex below its top, so walk_quad would never give its edges
	// an x. Its span runs between the outermost vertices instead.
	if (v[0].y == v[1].y && v[0].y == v[2].y && v[0].y == v[3].y)
	{
		const int32_t y = v[0].y;
		if (y < clip.min_y || y > clip.max_y)
			return;
		walk_edge l{}, r{};
		row_ends<2>(v, l, r);
		span_between<K>(s, clip, texaddr, texwidth, y, l, r);
		return;
	}

	const walk_edge *left = nullptr, *right = nullptr;
	walk_quad<2>(
	    v, clip.min_y, clip.max_y,
	    [&](int32_t y, const walk_edge &b, const walk_edge &f, bool first) {
		    if (first)
		    {
			    // The sides are told apart once a stretch: by x, or by slope where they meet, as
			    // at a pointed top. The pointers name the walker's own edges, which it steps in
			    // place, so the choice holds for the following rows.
			    const bool f_right = f.x > b.x || (f.x == b.x && f.dx > b.dx);
			    left = f_right ? &b : &f;
			    right = f_right ? &f : &b;
		    }
		    span_between<K>(s, clip, texaddr, texwidth, y, *left, *right);
	    },
	    [&](int32_t y, const walk_edge &b, const walk_edge &f) { span_between<K>(s, clip, texaddr, texwidth, y, b, f); });
}

// An unscaled sprite needs no edge walk: each dot takes the next texel, and a flip starts at the
// far end and steps backwards. A width or height of 0 draws nothing.
template <vdp1_pixel_kind K>
void normal_sprite(stv_vdp1_state *s, const vdp1_clip &clip, uint32_t texaddr, int32_t w, int32_t h, int32_t x,
                   int32_t y, bool hflip, bool vflip)
{
	// The row step is in texels. A 16 x 8 sprite flipped vertically starts at texel 112 and steps
	// by -16; with two rows cut off at the top it starts at 80, which is texture row 5.
	const int32_t xstep = hflip ? -1 : 1, ystep = vflip ? -w : w;
	int32_t xstart = hflip ? w - 1 : 0, ystart = vflip ? (h - 1) * w : 0;
	const int32_t last_y = std::min(y + h - 1, clip.max_y), last_x = std::min(x + w - 1, clip.max_x);
	int32_t first_y = y, first_x = x;
	if (first_y < clip.min_y)
	{
		ystart += (clip.min_y - first_y) * ystep;
		first_y = clip.min_y;
	}
	if (first_x < clip.min_x)
	{
		xstart += (clip.min_x - first_x) * xstep;
		first_x = clip.min_x;
	}
	if (last_y >= first_y && last_x >= first_x)
		s->list_dots += uint32_t(last_y - first_y + 1) * uint32_t(last_x - first_x + 1);
	int32_t rowtexel = ystart;
	for (int32_t yy = first_y; yy <= last_y; yy++, rowtexel += ystep)
	{
		int32_t texel = rowtexel + xstart;
		for (int32_t xx = first_x; xx <= last_x; xx++, texel += xstep)
			put_pixel<K>(s, xx, yy, texaddr, uint32_t(texel));
	}
}

/* ----- commands ----- */

inline uint16_t cmd_word(const stv_vdp1_state *s, uint32_t addr, int word)
{
	// Commands are 32-byte aligned and words two-byte aligned, so the masked address always has
	// its second byte inside the mapped VRAM.
	const uint8_t *b = &s->vram_bytes[(addr + 2 * uint32_t(word)) & (STV_VDP1_VRAM_MAPPED - 1)];
	return uint16_t(b[0] << 8 | b[1]);
}

// Decodes a 32-byte table entry into cmd, which the later stages read instead of VRAM. Vertex
// words are sign-extended here; the clip commands turn theirs back into unsigned values.
void read_command(stv_vdp1_state *s, uint32_t index)
{
	const uint32_t addr = (index * 32) & (STV_VDP1_VRAM_MAPPED - 1);
	vdp1_command &c = s->cmd;
	c.ctrl = cmd_word(s, addr, 0);
	c.link = cmd_word(s, addr, 1);
	c.pmod = cmd_word(s, addr, 2);
	c.colr = cmd_word(s, addr, 3);
	c.srca = cmd_word(s, addr, 4);
	c.size = cmd_word(s, addr, 5);
	c.xa = int16_t(cmd_word(s, addr, 6));
	c.ya = int16_t(cmd_word(s, addr, 7));
	c.xb = int16_t(cmd_word(s, addr, 8));
	c.yb = int16_t(cmd_word(s, addr, 9));
	c.xc = int16_t(cmd_word(s, addr, 10));
	c.yc = int16_t(cmd_word(s, addr, 11));
	c.xd = int16_t(cmd_word(s, addr, 12));
	c.yd = int16_t(cmd_word(s, addr, 13));
	c.grda = cmd_word(s, addr, 14);
}

// Picks the narrowest routine that fits pmod and leaves the rest to the generic one. It reads
// untextured as well as cmd, so execute_command sets that first.
vdp1_pixel_kind choose_pixel(const stv_vdp1_state *s)
{
	const uint32_t pmod = s->cmd.pmod;
	// Tested ahead of the end-code condition below because rgb_gouraud_dot deals with end codes
	// and zero texels itself.
	if (!s->untextured && !(pmod & 0x100) && ((pmod >> 3) & 7) == 5 && (pmod & 7) == 4)
		return VDP1_PIXEL_RGB_GOURAUD;
	// The remaining fast routines know no end codes, mesh or colour calculation, so pmod must have
	// bit 7 set and bit 8 and the low three bits clear. 0x00A0 then gives the 8-bit transparent
	// kind and 0x00C0 the 4-bit opaque one.
	if (!(pmod & 0x80) || (pmod & 0x100) || (pmod & 7))
		return VDP1_PIXEL_GENERIC;
	if (s->untextured)
		return VDP1_PIXEL_POLYGON;
	const uint32_t mode = (pmod >> 3) & 7;
	if (pmod & 0x40)
		return mode == 0 ? VDP1_PIXEL_4BIT_OPAQUE : VDP1_PIXEL_GENERIC;
	if (mode == 4)
		return VDP1_PIXEL_8BIT_TRANSPARENT;
	return mode == 0 ? VDP1_PIXEL_4BIT_TRANSPARENT : VDP1_PIXEL_GENERIC;
}

// The command's clip rectangle bounded to the configured framebuffer.
vdp1_clip command_clip(const stv_vdp1_state *s)
{
	// Bit 10 of pmod selects the user rectangle in place of the system one. The bounds after it
	// are what make the unchecked dot writes valid; with no framebuffer configured width is 0,
	// max_x becomes -1 and nothing is drawn.
	vdp1_clip c = (s->cmd.pmod & 0x400) ? s->user_clip : s->system_clip;
	c.min_x = std::max(c.min_x, 0);
	c.min_y = std::max(c.min_y, 0);
	c.max_x = std::min(c.max_x, s->width - 1);
	c.max_y = std::min(c.max_y, s->height - 1);
	return c;
}

// Corners run clockwise from the upper left and carry inclusive texel positions, so the last
// column is w - 1. A flip swaps the two values of an axis and leaves the vertices where they are.
void texture_corners(vdp1_quad &q, int32_t w, int32_t h, bool hflip, bool vflip)
{
	const int32_t u0 = hflip ? w - 1 : 0, u1 = hflip ? 0 : w - 1;
	const int32_t v0 = vflip ? h - 1 : 0, v1 = vflip ? 0 : h - 1;
	q.p[0].u = q.p[3].u = u0;
	q.p[1].u = q.p[2].u = u1;
	q.p[0].v = q.p[1].v = v0;
	q.p[2].v = q.p[3].v = v1;
}

inline vdp1_vertex vertex(int32_t x, int32_t y)
{
	return { x, y, 0, 0 };
}

// Turns the command into screen vertices, adds the local origin, prepares the shading and fills.
// vdp1_shading_setup has to come before the fill, since the dots read and advance the rows it
// stores.
template <vdp1_pixel_kind K>
void draw_command(stv_vdp1_state *s, const vdp1_clip &clip)
{
	const vdp1_command &c = s->cmd;
	const int32_t lx = s->local_x, ly = s->local_y;
	// The width is stored in units of 8 texels and the height in single rows: size 0x0210 is 16 x
	// 16.
	const int32_t w = ((c.size >> 8) & 0x3F) * 8, h = c.size & 0xFF;
	const uint32_t texaddr = uint32_t(c.srca) * 8;
	bool hflip = c.ctrl & 0x10, vflip = c.ctrl & 0x20;
	vdp1_quad q;
	switch (c.ctrl & 0xF)
	{
	case 0: {
		const int32_t x = c.xa + lx, y = c.ya + ly;
		if (x > clip.max_x || y > clip.max_y)
			return;
		// The quad serves only the shading here, as the fill works from the rectangle itself.
		if ((c.pmod & 7) == 4)
		{
			q.p[0] = vertex(x, y);
			q.p[1] = vertex(x + w, y);
			q.p[2] = vertex(x + w, y + h);
			q.p[3] = vertex(x, y + h);
			vdp1_shading_setup(s, q, clip);
		}
		normal_sprite<K>(s, clip, texaddr, w, h, x, y, hflip, vflip);
		return;
	}
	case 1: {
		// Zero means that vertices A and C are opposite corners. Other values make A an anchor
		// point, with B holding the width and height.
		const int zp = (c.ctrl >> 8) & 0xF;
		if (zp == 0)
		{
			const int32_t xa = c.xa + lx, ya = c.ya + ly, xc = c.xc + lx, yc = c.yc + ly;
			q.p[0] = vertex(xa, ya);
			q.p[1] = vertex(xc, ya);
			q.p[2] = vertex(xc, yc);
			q.p[3] = vertex(xa, yc);
		}
		else
		{
			int32_t x = c.xa + lx, y = c.ya + ly, dw = c.xb, dh = c.yb;
			if (dw < 0)
			{
				hflip = true;
				dw = -dw;
			}
			if (dh < 0)
			{
				vflip = true;
				dh = -dh;
				y += dh;
			}
			// Moves from the anchor to the upper left corner. For zp 10 with a size of 40 x 20 the
			// anchor is the centre, so x drops by 20 and y by 10; values not listed keep the point
			// as that corner.
			switch (zp)
			{
			case 6: x -= dw / 2; break;
			case 7: x -= dw; break;
			case 9: y -= dh / 2; break;
			case 10: x -= dw / 2; y -= dh / 2; break;
			case 11: x -= dw; y -= dh / 2; break;
			case 13: y -= dh; break;
			case 14: x -= dw / 2; y -= dh; break;
			case 15: x -= dw; y -= dh; break;
			default: break;
			}
			q.p[0] = vertex(x, y);
			q.p[1] = vertex(x + dw, y);
			q.p[2] = vertex(x + dw, y + dh);
			q.p[3] = vertex(x, y + dh);
		}
		texture_corners(q, w, h, hflip, vflip);
		vdp1_shading_setup(s, q, clip);
		quad_fill<K>(s, clip, texaddr, w, q);
		return;
	}
	case 2:
	case 4: {
		q.p[0] = vertex(c.xa + lx, c.ya + ly);
		q.p[1] = vertex(c.xb + lx, c.yb + ly);
		q.p[2] = vertex(c.xc + lx, c.yc + ly);
		q.p[3] = vertex(c.xd + lx, c.yd + ly);
		if ((c.ctrl & 0xF) == 2)
		{
			if (!w || !h)
				return;
			texture_corners(q, w, h, hflip, vflip);
			vdp1_shading_setup(s, q, clip);
			quad_fill<K>(s, clip, texaddr, w, q);
		}
		else
		{
			vdp1_shading_setup(s, q, clip);
			// Texture address 0 and width 1 are placeholders: the untextured routines never fetch
			// a texel.
			quad_fill<K>(s, clip, 0, 1, q);
		}
		return;
	}
	case 5:
	case 6: {
		// Type 5 draws four joined lines, the last closing from D back to A, and type 6 draws only
		// A to B.
		const vdp1_vertex p[4] = { vertex(c.xa + lx, c.ya + ly), vertex(c.xb + lx, c.yb + ly),
			                       vertex(c.xc + lx, c.yc + ly), vertex(c.xd + lx, c.yd + ly) };
		const int edges = (c.ctrl & 0xF) == 5 ? 4 : 1;
		for (int e = 0; e < edges; e++)
		{
			const vdp1_vertex &a = p[e], &b = p[(e + 1) & 3];
			// A line is a quad with corners a, b, a, b, so both sides of the walk run from its
			// upper to its lower end; a horizontal one is filled by the single-row case.
			q.p[0] = q.p[2] = a;
			q.p[1] = q.p[3] = b;
			if (e == 3)
				vdp1_shading_setup(s, q, clip);
			quad_fill<K>(s, clip, 0, 1, q);
		}
		return;
	}
	default: return;
	}
}

template <vdp1_pixel_kind K>
void draw_with(stv_vdp1_state *s)
{
	draw_command<K>(s, command_clip(s));
}

// Either updates the clips or origin for later commands, or sets the pixel state and draws.
// Unlisted types do nothing.
void execute_command(stv_vdp1_state *s)
{
	const vdp1_command &c = s->cmd;
	const int type = c.ctrl & 0xF;
	switch (type)
	{
	case 8:
		// Clip words are unsigned, so 0xFFFF means 65535 and not -1; command_clip brings it down
		// to the framebuffer. The local origin is not added to clip rectangles.
		s->user_clip = { int32_t(uint16_t(c.xa)), int32_t(uint16_t(c.xc)), int32_t(uint16_t(c.ya)),
			             int32_t(uint16_t(c.yc)) };
		return;
	case 9: s->system_clip = { 0, int32_t(uint16_t(c.xc)), 0, int32_t(uint16_t(c.yc)) }; return;
	case 10:
		s->local_x = c.xa;
		s->local_y = c.ya;
		return;
	case 0:
	case 1:
	case 2:
	case 4:
	case 5:
	case 6: break;
	default: return;
	}
	// These three are set in this order because choose_pixel reads untextured; vdp1_quad_fill also
	// relies on pixel matching the current command.
	s->untextured = type >= 4;
	s->colour_bank = c.colr;
	s->pixel = choose_pixel(s);
	switch (s->pixel)
	{
	case VDP1_PIXEL_POLYGON: draw_with<VDP1_PIXEL_POLYGON>(s); break;
	case VDP1_PIXEL_8BIT_TRANSPARENT: draw_with<VDP1_PIXEL_8BIT_TRANSPARENT>(s); break;
	case VDP1_PIXEL_4BIT_OPAQUE: draw_with<VDP1_PIXEL_4BIT_OPAQUE>(s); break;
	case VDP1_PIXEL_4BIT_TRANSPARENT: draw_with<VDP1_PIXEL_4BIT_TRANSPARENT>(s); break;
	case VDP1_PIXEL_RGB_GOURAUD: draw_with<VDP1_PIXEL_RGB_GOURAUD>(s); break;
	default: draw_with<VDP1_PIXEL_GENERIC>(s); break;
	}
}

}  // namespace

/* ----- state ----- */

void stv_vdp1_state_reset(stv_vdp1_state *s)
{
	s->regs.assign(STV_VDP1_REG_WORDS, 0);
	s->vram.assign(STV_VDP1_VRAM_WORDS, 0);
	s->vram_bytes.assign(STV_VDP1_VRAM_BYTES, 0);
	for (auto &fb : s->framebuffer)
		fb.assign(STV_VDP1_FB_DOTS, 0);
	s->width = s->height = 0;
	// -1 matches no TVM or DIL value, so the next vdp1_framebuffer_config always takes effect.
	s->tvmode = s->dil = -1;
	s->fbcr_accessed = 0;
	s->said = log_once{};
	s->current_display_framebuffer = 0;
	s->current_draw_framebuffer = 1;
	s->clear_framebuffer_on_next_frame = 0;
	s->local_x = s->local_y = 0;
	s->system_clip = s->user_clip = { 0, 0, 0, 0 };
	s->cmd = {};
	s->pixel = VDP1_PIXEL_GENERIC;
	s->colour_bank = 0;
	s->untextured = 0;
	std::memset(s->gouraud, 0, sizeof(s->gouraud));
	std::memset(&s->stv_vdp1_poly_scanline_data, 0, sizeof(s->stv_vdp1_poly_scanline_data));
	s->commands_run = 0;
	s->list_dots = 0;
	s->dots_logged = 0;
	s->list_current = 0;
	s->list_return = -1;
	s->list_debt = 0;
	s->list_walked = 0;
	s->list_job = {};
	s->machine = nullptr;
	for (auto &g : s->gfx)
		g = nullptr;
	// Comes after the buffers have been assigned and the indices set, because it stores pointers
	// into them.
	rebuild_lines(s);
}

/* ----- bus ----- */

void stv_vdp1_write_vram(stv_vdp1_state *s, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	offset &= STV_VDP1_VRAM_WORDS - 1;
	s->vram[offset] = merge(s->vram[offset], data, mem_mask);
	copy_vram_word(s, offset);
	// every character of elements 4-7 that holds one of the four bytes
	for (gfx_element *g : s->gfx)
		if (g)
		{
			// Characters can overlap when step is smaller than size, so one word may belong to
			// several codes. With a step of 32 and a size of 128 bytes, a write at byte 252 marks
			// codes 4 to 7. The test in first keeps the unsigned subtraction from wrapping near
			// the start.
			const uint32_t step = g->layout.charincrement / 8;
			const uint32_t size = uint32_t(g->layout.width) * g->layout.height * g->layout.planes / 8;
			if (!step)
				continue;
			const uint32_t byte = offset * 4;
			const uint32_t first = byte + 4 > size ? (byte + 4 - size) / step : 0;
			for (uint32_t code = first; code <= (byte + 3) / step; code++)
				gfx_element_mark_dirty(g, code);
		}
}

uint32_t stv_vdp1_read_framebuffer(const stv_vdp1_state *s, offs_t offset)
{
	const uint16_t *fb = s->framebuffer[s->current_draw_framebuffer].data();
	// The offset counts 32-bit words of two dots, the left one in the upper half. dot is even and
	// masked, so dot + 1 stays inside the buffer. The bus sees the draw framebuffer, never the
	// displayed one.
	const uint32_t dot = (offset * 2) & (STV_VDP1_FB_DOTS - 1);
	return uint32_t(fb[dot]) << 16 | fb[dot + 1];
}

void stv_vdp1_write_framebuffer(stv_vdp1_state *s, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	uint16_t *fb = s->framebuffer[s->current_draw_framebuffer].data();
	const uint32_t dot = (offset * 2) & (STV_VDP1_FB_DOTS - 1);
	if (mem_mask & 0xFFFF0000u)
		fb[dot] = uint16_t(merge(fb[dot], data >> 16, mem_mask >> 16));
	if (mem_mask & 0x0000FFFFu)
		fb[dot + 1] = uint16_t(merge(fb[dot + 1], data, mem_mask));
}

void stv_vdp1_write_regs(stv_vdp1_state *s, offs_t offset, uint32_t data, uint32_t mem_mask, bool below_screen)
{
	offset &= STV_VDP1_REG_WORDS - 1;
	s->regs[offset] = merge(s->regs[offset], data, mem_mask);
	// Word 0 holds TVMR and FBCR. Any write to the FBCR half is remembered until the next
	// vdp1_frame_step, even if the value is unchanged; a write to TVMR alone with bit 3 set below
	// the screen asks for a clear instead.
	if (offset == 0)
	{
		vdp1_framebuffer_config(s);
		if (mem_mask & 0x0000FFFFu)
			s->fbcr_accessed = 1;
		else if ((stv_vdp1_reg(s, TVMR) & 8) && below_screen)
			s->clear_framebuffer_on_next_frame = 1;
	}
	else if (offset == 1 && (mem_mask & 0xFFFF0000u) && (stv_vdp1_reg(s, PTMR) & 3) == 1)
		vdp1_start_list(s);
}

uint32_t stv_vdp1_vram_r(address_space *, offs_t offset, uint32_t)
{
	return stv_vdp1.vram[offset & (STV_VDP1_VRAM_WORDS - 1)];
}

void stv_vdp1_vram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	stv_vdp1_write_vram(&stv_vdp1, offset, data, mem_mask);
}

uint32_t stv_vdp1_framebuffer0_r(address_space *, offs_t offset, uint32_t)
{
	return stv_vdp1_read_framebuffer(&stv_vdp1, offset);
}

void stv_vdp1_framebuffer0_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	stv_vdp1_write_framebuffer(&stv_vdp1, offset, data, mem_mask);
}

uint32_t stv_vdp1_regs_r(address_space *space, offs_t offset, uint32_t)
{
	const char *tag = "?";
	uint32_t pc = 0;
	// The tag and PC are only for the log, so a read without an address space or device still
	// works.
	if (space && space->device)
	{
		tag = dynstr_text(&space->device->tag);
		pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
	}
	offset &= STV_VDP1_REG_WORDS - 1;
	logerror("cpu %s (PC=%08X) VDP1: Read from Registers, Offset %04x\n", tag, pc, unsigned(offset));
	return stv_vdp1.regs[offset];
}

void stv_vdp1_regs_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// the beam is asked only for a write of TVMR alone
	const bool tvmr_only = (offset & (STV_VDP1_REG_WORDS - 1)) == 0 && !(mem_mask & 0xFFFF);
	const bool below = tvmr_only && stv_vdp2_beam_below_screen(space ? space->machine : stv_vdp1.machine);
	stv_vdp1_write_regs(&stv_vdp1, offset, data, mem_mask, below);
}

/* ----- framebuffers and the frame step ----- */

void vdp1_framebuffer_config(stv_vdp1_state *s)
{
	const int32_t tvm = stv_vdp1_reg(s, TVMR) & 7;
	const int32_t dil = (stv_vdp1_reg(s, FBCR) >> 3) & 1;
	// The set-up below puts the framebuffer indices back to 0 and 1, so writing the same mode
	// again must not reach it and undo a swap.
	if (tvm == s->tvmode && dil == s->dil)
		return;
	s->tvmode = tvm;
	s->dil = dil;
	switch (tvm)
	{
	case 1: s->width = 1024; s->height = 256; break;
	case 3: s->width = 512; s->height = 512; break;
	case 0:
	case 2:
	case 4: s->width = 512; s->height = 256; break;
	default:
		logerror("Invalid framebuffer config %x\n", unsigned(tvm));
		s->width = 512;
		s->height = 256;
		break;
	}
	// Double density doubles the rows, but the line table and the shading rows have STV_VDP1_LINES
	// entries, so the height stops there.
	if (dil)
		s->height = std::min(s->height * 2, STV_VDP1_LINES);
	s->current_draw_framebuffer = 0;
	s->current_display_framebuffer = 1;
	rebuild_lines(s);
}

void vdp1_framebuffer_clear(stv_vdp1_state *s, int index)
{
	std::fill(s->framebuffer[index & 1].begin(), s->framebuffer[index & 1].end(), 0);
}

void vdp1_frame_step(stv_vdp1_state *s)
{
	const uint32_t mode = stv_vdp1_reg(s, FBCR) & 3;
	// Clears the displayed buffer before the swap below, so that the swap hands over a clean
	// buffer to draw on. After FBCR 2 set the flag in one frame, an FBCR write of 3 triggers the
	// clear in a later one.
	if (s->clear_framebuffer_on_next_frame && mode == 3 && s->fbcr_accessed)
	{
		vdp1_framebuffer_clear(s, int(s->current_display_framebuffer));
		s->clear_framebuffer_on_next_frame = 0;
	}
	bool draw = false;
	switch (mode)
	{
	// Mode 0 swaps in every frame, mode 1 leaves the buffers alone, mode 2 requests a clear for
	// later, and mode 3 swaps only after an FBCR write since the last step.
	case 0:
		swap_framebuffers(s);
		vdp1_framebuffer_clear(s, int(s->current_draw_framebuffer));
		draw = true;
		break;
	case 1: break;
	case 2:
		if (s->fbcr_accessed)
			s->clear_framebuffer_on_next_frame = 1;
		break;
	case 3:
		if (s->fbcr_accessed)
		{
			swap_framebuffers(s);
			if (stv_vdp1_reg(s, TVMR) & 8)
				vdp1_framebuffer_clear(s, int(s->current_draw_framebuffer));
			draw = true;
		}
		break;
	}
	// One FBCR write counts for a single frame step, so in mode 3 the same picture stays up until
	// the next write.
	s->fbcr_accessed = 0;
	const uint32_t ptm = stv_vdp1_reg(s, PTMR) & 3;
	if (ptm == 2 && draw)
		vdp1_run_list(s);
	else if (ptm == 3)
		logerror_once(s->said, 0, "Warning: Invalid PTM mode set for VDP1!\n");
}

void vdp1_frame_step(running_machine *)
{
	vdp1_frame_step(&stv_vdp1);
}

/* ----- list walk ----- */

namespace {

// Puts the walk back at command 0 with no pending return and drops the end flag. The clips and
// local origin are kept from the list before.
void list_begin(stv_vdp1_state *s)
{
	set_reg(s, EDSR, stv_vdp1_reg(s, EDSR) & ~EDSR_CEF);
	std::memset(s->gouraud, 0, sizeof(s->gouraud));
	s->list_current = 0;
	s->list_return = -1;
	s->commands_run = 0;
	s->list_dots = 0;
	s->list_debt = 0;
	s->list_walked = 0;
}

void list_end(stv_vdp1_state *s)
{
	s->list_walked = 1;
	set_reg(s, EDSR, stv_vdp1_reg(s, EDSR) | EDSR_CEF);
}

// Walks one command; true when the list has ended.
bool list_command(stv_vdp1_state *s)
{
	const uint32_t current = s->list_current;
	read_command(s, current);
	const vdp1_command &c = s->cmd;
	if (c.ctrl == 0x8000)
		return true;
	// Bits 12 and 13 choose where to go next; bit 14 makes the walk follow that choice without
	// executing the command.
	const uint32_t mode = (c.ctrl >> 12) & 7;
	uint32_t next = current + 1;
	switch (mode & 3)
	{
	// link counts 8-byte units and a command takes 32 bytes, so link 0x10 leads to command 4.
	case 1: next = c.link / 4u; break;
	case 2:
		// There is one return slot and no stack. A call made while it is occupied falls through to
		// the next command, and a return with the slot empty ends the list.
		if (s->list_return < 0)
		{
			s->list_return = int32_t(current + 1);
			next = c.link / 4u;
		}
		break;
	case 3:
		if (s->list_return < 0)
			return true;
		next = uint32_t(s->list_return);
		s->list_return = -1;
		break;
	default: break;
	}
	if (mode < 4)
		execute_command(s);
	// Skipped commands count too, so a list that jumps in a circle still comes to an end.
	if (++s->commands_run >= uint32_t(STV_VDP1_LIST_LIMIT))
		return true;
	// Bounds the work of a list of few but huge commands. The command that crosses the limit is
	// drawn in full, and the message appears once until the state is reset.
	if (s->list_dots >= STV_VDP1_LIST_DOTS)
	{
		if (!s->dots_logged)
			logerror("VDP1: list cut after %u commands, %u dots\n", s->commands_run, s->list_dots);
		s->dots_logged = 1;
		return true;
	}
	s->list_current = next & (STV_VDP1_VRAM_MAPPED / 32 - 1);
	return false;
}

// A slice of PTMR 1's walk: commands until the slice's clocks are spent;
// a command that overruns them is paid for by the slices after it.
bool list_step(running_machine *, void *ptr, uint32_t *units)
{
	stv_vdp1_state *s = static_cast<stv_vdp1_state *>(ptr);
	const uint32_t budget = *units;
	// With a budget of 1000 and a command costing 2500 clocks, this slice reports 1000 and leaves
	// a debt of 1500; the next pays 1000 of it without walking, and the one after pays 500 and
	// then goes on with the list.
	uint64_t used = s->list_debt;
	s->list_debt = 0;
	while (!s->list_walked && used < budget)
	{
		const uint32_t dots = s->list_dots;
		const bool ended = list_command(s);
		used += STV_VDP1_COMMAND_CLOCKS + (s->list_dots - dots);
		if (ended)
			list_end(s);
	}
	if (used > budget)
	{
		s->list_debt = uint32_t(std::min<uint64_t>(used - budget, UINT32_MAX));
		used = budget;
	}
	*units = uint32_t(used);
	// The job is finished only when the list has ended and the last command's clocks are paid.
	return s->list_walked && s->list_debt == 0;
}

}  // namespace

void vdp1_run_list(stv_vdp1_state *s)
{
	// A sliced walk shares the list fields with this one, so it is cancelled before they are
	// reset. The timer test comes first because a state without a started job has none to ask
	// about.
	if (s->list_job.timer != nullptr && devjob_busy(&s->list_job))
		devjob_cancel(&s->list_job);
	list_begin(s);
	while (!list_command(s))
	{
	}
	list_end(s);
}

void vdp1_start_list(stv_vdp1_state *s)
{
	// Without a job timer there is nothing to spread the list over, so it runs to the end at once.
	if (s->list_job.timer == nullptr)
	{
		vdp1_run_list(s);
		return;
	}
	list_begin(s);
	devjob_start(&s->list_job);
}

void vdp1_run_list(running_machine *)
{
	vdp1_run_list(&stv_vdp1);
}

void vdp1_quad_fill(stv_vdp1_state *s, const vdp1_clip &clip, uint32_t texaddr, int32_t texwidth,
                    const vdp1_quad &q)
{
	// Uses the kind chosen by the last drawing command, so the caller must have pixel, colour_bank
	// and cmd in agreement.
	switch (s->pixel)
	{
	case VDP1_PIXEL_POLYGON: quad_fill<VDP1_PIXEL_POLYGON>(s, clip, texaddr, texwidth, q); break;
	case VDP1_PIXEL_8BIT_TRANSPARENT: quad_fill<VDP1_PIXEL_8BIT_TRANSPARENT>(s, clip, texaddr, texwidth, q); break;
	case VDP1_PIXEL_4BIT_OPAQUE: quad_fill<VDP1_PIXEL_4BIT_OPAQUE>(s, clip, texaddr, texwidth, q); break;
	case VDP1_PIXEL_4BIT_TRANSPARENT: quad_fill<VDP1_PIXEL_4BIT_TRANSPARENT>(s, clip, texaddr, texwidth, q); break;
	case VDP1_PIXEL_RGB_GOURAUD: quad_fill<VDP1_PIXEL_RGB_GOURAUD>(s, clip, texaddr, texwidth, q); break;
	default: quad_fill<VDP1_PIXEL_GENERIC>(s, clip, texaddr, texwidth, q); break;
	}
}

/* ----- Gouraud set-up ----- */

namespace {

void store_shading_row(stv_vdp1_state *s, int32_t y, const walk_edge &a, const walk_edge &b)
{
	// walk_quad already keeps to these rows, but a quad lying on one row arrives with its own y,
	// which can be negative or too large.
	if (y < 0 || y >= STV_VDP1_LINES)
		return;
	vdp1_shading_row &row = s->stv_vdp1_poly_scanline_data.row[y];
	// Compares whole columns, as the spans do, and puts the left end at index 0, where gouraud_dot
	// starts.
	const bool a_left = (a.x >> 16) <= (b.x >> 16);
	const walk_edge &l = a_left ? a : b, &r = a_left ? b : a;
	row.x[0] = int32_t(l.x);
	row.x[1] = int32_t(r.x);
	row.r[0] = int32_t(l.a[0]);
	row.g[0] = int32_t(l.a[1]);
	row.b[0] = int32_t(l.a[2]);
	row.r[1] = int32_t(r.a[0]);
	row.g[1] = int32_t(r.a[1]);
	row.b[1] = int32_t(r.a[2]);
	const int64_t cols = (r.x >> 16) - (l.x >> 16);
	// The change per column, 0 when both ends share a column. Red going from 0 to 31 over 62
	// columns gives 32768, half a level.
	row.dr = cols ? int32_t((r.a[0] - l.a[0]) / cols) : 0;
	row.dg = cols ? int32_t((r.a[1] - l.a[1]) / cols) : 0;
	row.db = cols ? int32_t((r.a[2] - l.a[2]) / cols) : 0;
}

}  // namespace

void vdp1_shading_setup(stv_vdp1_state *s, const vdp1_quad &q, const vdp1_clip &)
{
	if ((s->cmd.pmod & 7) != 4)
		return;
	const uint32_t base = uint32_t(s->cmd.grda) * 8;
	walk_vertex v[4];
	for (int i = 0; i < 4; i++)
	{
		// The table at grda * 8 holds one 5:5:5 colour per vertex, in the same A-D order as the
		// quad, so the corners must not be reordered before this call.
		const uint16_t c = tex_word(s, base + 2 * uint32_t(i));
		s->gouraud[i] = c;
		v[i] = { q.p[i].x, q.p[i].y,
			     { int64_t(c & 0x1F) << 16, int64_t((c >> 5) & 0x1F) << 16, int64_t((c >> 10) & 0x1F) << 16 } };
	}
	vdp1_scanline_data &d = s->stv_vdp1_poly_scanline_data;
	d.top = std::min({ v[0].y, v[1].y, v[2].y, v[3].y });
	d.bottom = std::max({ v[0].y, v[1].y, v[2].y, v[3].y });
	if (d.top == d.bottom)
	{
		walk_edge l{}, r{};
		row_ends<3>(v, l, r);
		store_shading_row(s, d.top, l, r);
		return;
	}
	walk_quad<3>(
	    v, 0, STV_VDP1_LINES - 1,
	    [&](int32_t y, const walk_edge &b, const walk_edge &f, bool) { store_shading_row(s, y, b, f); },
	    [&](int32_t y, const walk_edge &b, const walk_edge &f) { store_shading_row(s, y, b, f); });
}

/* ----- start and state ----- */

namespace {

void mark_all_dirty(gfx_element *g)
{
	if (!g)
		return;
	// The array may be absent, but the serial is raised either way so that a change can still be
	// noticed.
	if (g->dirty)
		std::memset(g->dirty, 1, g->char_count);
	g->dirty_serial++;
}

}  // namespace

void vdp1_rebuild(stv_vdp1_state *s)
{
	// Forces vdp1_framebuffer_config past its comparison, so the size and row pointers are worked
	// out again from the registers.
	s->tvmode = s->dil = -1;
	vdp1_framebuffer_config(s);
	// Only the words are registered for the state, so the byte copy has to be made again after a
	// load. The mapped part is enough, as texel and command addresses are masked to it.
	for (uint32_t i = 0; i < STV_VDP1_VRAM_MAPPED / 4; i++)
		copy_vram_word(s, i);
	for (gfx_element *g : s->gfx)
		mark_all_dirty(g);
}

void vdp1_postload(running_machine *, void *param)
{
	vdp1_rebuild(static_cast<stv_vdp1_state *>(param));
}

// Elements 4-7 repeat the layouts of 0-3 with other colour counts. Sources are null here because
// the data is RAM; vdp1_start points 4-7 at vram_bytes.
const gfx_decode_entry stv_vdp1_vdp2_gfxdecode[9] = {
	{ nullptr, 0, &stv_vdp2_gfx_layouts[0], 0, 0x180, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[1], 0, 0x180, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[2], 0, 0x18, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[3], 0, 0x18, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[0], 0, 0x100, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[1], 0, 0x100, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[2], 0, 0x20, 0, 0 },
	{ nullptr, 0, &stv_vdp2_gfx_layouts[3], 0, 0x20, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 },
};

void vdp1_start(running_machine *machine)
{
	stv_vdp1_state *s = &stv_vdp1;
	// The reset comes first: it sizes the vectors whose data pointers are registered below, and it
	// clears machine, which is therefore set afterwards.
	stv_vdp1_state_reset(s);
	s->machine = machine;

	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp1_regs", s->regs.data(), 4, STV_VDP1_REG_WORDS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp1_vram", s->vram.data(), 4, STV_VDP1_VRAM_WORDS,
	                     __FILE__, __LINE__);
	struct item
	{
		const char *name;
		void *data;
	};
	// Each item is registered as a single 4-byte value, so a field listed here must stay 32 bits
	// wide.
	const item items[] = {
		{ "stv_vdp1_fbcr_accessed", &s->fbcr_accessed },
		{ "stv_vdp1_current_display_framebuffer", &s->current_display_framebuffer },
		{ "stv_vdp1_current_draw_framebuffer", &s->current_draw_framebuffer },
		{ "stv_vdp1_clear_framebuffer_on_next_frame", &s->clear_framebuffer_on_next_frame },
		{ "stvvdp1_local_x", &s->local_x },
		{ "stvvdp1_local_y", &s->local_y },
		// the walk of a list under way
		{ "stv_vdp1_list_current", &s->list_current },
		{ "stv_vdp1_list_return", &s->list_return },
		{ "stv_vdp1_list_debt", &s->list_debt },
		{ "stv_vdp1_list_walked", &s->list_walked },
		{ "stv_vdp1_list_dots", &s->list_dots },
		{ "stv_vdp1_commands_run", &s->commands_run },
	};
	for (const item &i : items)
		state_register_entry(machine, "globals", nullptr, 0, i.name, i.data, 4, 1, __FILE__, __LINE__);
	// the framebuffers are two; the local origin is a command's signed 16-bit vertex
	state_require_index(machine, s->current_display_framebuffer, 2, "the vdp1's display framebuffer");
	state_require_index(machine, s->current_draw_framebuffer, 2, "the vdp1's draw framebuffer");
	state_require_range(machine, s->local_x, -32768, 32767, "the vdp1's local x");
	state_require_range(machine, s->local_y, -32768, 32767, "the vdp1's local y");
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp1_gouraud", s->gouraud, 2, 4, __FILE__, __LINE__);
	// Registered as four 4-byte values, which ties the clip structure to exactly its four 32-bit
	// limits.
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp1_system_clip", &s->system_clip, 4, 4, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "stv_vdp1_user_clip", &s->user_clip, 4, 4, __FILE__, __LINE__);
	// One unit of the job is one VDP1 clock, the same unit in which list_step counts its budget.
	devjob_init(machine, &s->list_job, "stv_vdp1_list", list_step, nullptr, s,
	            ATTOSECONDS_PER_SECOND / STV_VDP1_CLOCK, STV_VDP1_SLICE_CLOCKS);
	state_register_postload_callback(machine, vdp1_postload, s);

	for (int e = 0; e < 4; e++)
	{
		// An element may be missing; the null is kept in gfx, and the loops over it skip such
		// entries.
		gfx_element *g = machine->gfx[4 + e];
		s->gfx[e] = g;
		if (g)
			g->source = s->vram_bytes.data();
		mark_all_dirty(g);
	}
}
