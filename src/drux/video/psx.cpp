// psx.cpp - the PlayStation GPU.
//
// The rasteriser works in 16.16 fixed point. Every per-pixel multiply,
// clamp and blend is a table lookup: modulation (texel component t x colour
// c >> 7, clamped), the three foreground weights, the components of a VRAM
// value already scaled as table indexes, and the clamped add and subtract.
// The span loops are templates over the colour source (flat, Gouraud,
// texture depth), the blend (opaque or one of the four modes) and the
// texture window, so the loops hold no branch on any of them.
//
// VRAM rows go through the row table; row numbers are reduced to the
// table's 1,024 entries and columns wrap at 1,024 wherever an address can
// run past the edge (texels, CLUTs, the display copy, VRAM-to-CPU reads).
#include "drux/video/psx.h"

#include "drux/machine/psx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Messages pass at a level up to this one, so 0 lets through just the unknown-command kind. For
// levels 1 and 2 the test in GPU_TRACE is constant and false, and their arguments are not
// evaluated.
constexpr int k_verbose = 0;
// Includes bit 23, which blanks the display until control command 0x03 clears it, and bit 26, the
// ready bit that psx_gpu_r masks out while a long fill or copy runs.
constexpr uint32_t k_status_reset = 0x14802000;
// Both sizes must stay powers of two, because wrapping is done with & (size - 1) throughout.
constexpr int k_rows = 1024;
constexpr int k_cols = 1024;

// The do/while wrapper makes a trace one statement, so it can stand as the unbraced body of an if
// or else, as the mask setting command uses it.
#define GPU_TRACE(machine, level, ...)                         \
	do {                                                       \
		if ((level) <= k_verbose)                              \
			psx_gpu_verboselog(machine, level, __VA_ARGS__);   \
	} while (0)

// The draw mode word split into fields by set_draw_mode. Sprites carry no mode of their own and
// use whatever the last 0xe1 command or textured polygon left here.
struct psx_gpu_mode
{
	uint32_t n_tx, n_ty, n_abr, n_tp, n_ix, n_iy, n_ti;
};

// Registers, packet buffer and VRAM pointers in one place. psx_gpu_start registers most of the
// fields for saved states; the screen size is left out and worked out again from the status word
// after a load.
struct psx_gpu_state
{
	running_machine *machine;
	uint16_t *m_p_vram;
	uint32_t m_n_vram_size;
	uint32_t m_n_vram_width;
	// Row pointers for row numbers 0 to 1023. With fewer real rows the pointers repeat: at a
	// height of 512, row 600 is the same memory as row 88.
	uint16_t *m_p_vram_lines[k_rows];
	// The longest command takes 12 words, so 16 entries leave room. A transfer keeps its position
	// and size in words 1 and 2 here for as long as it runs.
	uint32_t m_packet[16];
	// Where the next command word is stored. Zero means the next word starts a new command;
	// polylines and transfers hold it above zero until they finish.
	uint32_t m_n_gpu_buffer_offset;
	// Progress within the current transfer, relative to its origin. Both directions share this
	// pair, so whichever ends must set it back to zero for the next one.
	uint32_t m_n_vramx, m_n_vramy;
	// Bits used here: 0-10 draw mode, 11-12 mask setting, 16-22 display mode, 23 display off, 25
	// and 29-30 DMA direction, 26 ready, 27 VRAM read under way, 31 flipped at each vblank.
	uint32_t m_n_gpustatus;
	// The answer latched by the last info request; data_read returns it while no VRAM read is
	// under way.
	uint32_t m_n_gpuinfo;
	// Inclusive bounds in VRAM columns and rows, 0 to 1023. The drawing routines clip to them, and
	// the span loops rely on that for staying inside a row.
	uint32_t m_n_drawarea_x1, m_n_drawarea_y1, m_n_drawarea_x2, m_n_drawarea_y2;
	int32_t m_n_drawoffset_x, m_n_drawoffset_y;
	uint32_t m_n_displaystartx, m_n_displaystarty;
	uint32_t m_n_horiz_disstart, m_n_horiz_disend;
	uint32_t m_n_vert_disstart, m_n_vert_disend;
	uint32_t m_b_reverseflag;
	// The offsets twx and twy count texels and are added once in make_tex. The other two are AND
	// masks applied to u and v at each fetch, so 255 with a zero offset means no window.
	uint32_t m_n_twx, m_n_twy, m_n_tww, m_n_twh;
	psx_gpu_mode psxgpu;
	uint32_t m_n_lightgun_x, m_n_lightgun_y;
	// Derived from the status word by psx_gpu_update_screen, which has to run after any change to
	// the display mode bits.
	uint32_t m_n_screenwidth, m_n_screenheight;
	attotime m_busy_until;   // fills and copies charged so far run to here
};

// The single GPU instance. The helpers below reach it directly, so there is one GPU per process
// and psx_gpu_start must have filled it before any word is written.
psx_gpu_state gpu;

// Fills and copies take a clock of the GPU's 53.69 MHz a pixel written (a
// copy two: it reads too).
constexpr attoseconds_t k_gpu_clock = ATTOSECONDS_PER_SECOND / 53693175;

void charge_clocks(uint32_t clocks)
{
	const attotime now = timer_current_time(gpu.machine);
	// Starting from the later of the two times keeps an idle period from being counted as time
	// already worked off.
	gpu.m_busy_until = attotime_add(attotime_max(gpu.m_busy_until, now),
	                                attotime_multiply(attotime_make(0, k_gpu_clock), clocks));
}

// Pixel pipeline tables (index t * 256 + c for the 8,192-entry ones).
uint16_t mod_r[8192], mod_g[8192], mod_b[8192];
// Plain values of 0 to 31 rather than shifted fields, because they are added to a background index
// to form b * 32 + f.
uint16_t fg_full[8192], fg_half[8192], fg_quarter[8192];
// Components of a 16-bit value: x 256 (modulation index), x 32 (full
// background index), (>> 1) x 32 (half background index).
uint16_t comp_mod_r[65536], comp_mod_g[65536], comp_mod_b[65536];
uint16_t comp_bg_r[65536], comp_bg_g[65536], comp_bg_b[65536];
// The background is halved before it is scaled; halving the scaled index instead would disturb the
// low five bits where the foreground goes.
uint16_t comp_bgh_r[65536], comp_bgh_g[65536], comp_bgh_b[65536];
// Index b * 32 + f, the result already in its field.
uint16_t add_r[1024], add_g[1024], add_b[1024];
// Subtraction tables share the add tables' index layout, so the blend modes differ just in which
// tables they read.
uint16_t sub_r[1024], sub_g[1024], sub_b[1024];
// 24-bit display: two pixels from three halfwords h0 h1 h2 are
// d24_a[h0] | d24_b[h1] and d24_d[h1] | d24_c[h2].
uint16_t d24_a[65536], d24_b[65536], d24_c[65536], d24_d[65536];

// Must run before the first primitive or display update; until then the tables hold zeroes and
// everything drawn would come out black.
void build_tables()
{
	for (int t = 0; t < 32; t++)
		for (int c = 0; c < 256; c++)
		{
			const int i = t * 256 + c;
			// A colour of 128 leaves the texel as it is: 31 * 128 >> 7 is 31. Brighter colours
			// overshoot, as 31 * 255 >> 7 is 61, hence the clamp to five bits.
			int full = (t * c) >> 7;
			if (full > 31)
				full = 31;
			mod_r[i] = uint16_t(full);
			mod_g[i] = uint16_t(full << 5);
			mod_b[i] = uint16_t(full << 10);
			fg_full[i] = uint16_t(full);
			// No clamp is needed for the half and quarter weights: the largest product, 31 * 255 =
			// 7905, gives 30 and 15.
			fg_half[i] = uint16_t((t * c) >> 8);
			fg_quarter[i] = uint16_t((t * c) >> 9);
		}
	for (int h = 0; h < 65536; h++)
	{
		// Bit 15 is not part of any component, so it is dropped here and pixels built from these
		// tables are stored with it clear.
		const int r = h & 31, g = (h >> 5) & 31, b = (h >> 10) & 31;
		comp_mod_r[h] = uint16_t(r * 256);
		comp_mod_g[h] = uint16_t(g * 256);
		comp_mod_b[h] = uint16_t(b * 256);
		comp_bg_r[h] = uint16_t(r * 32);
		comp_bg_g[h] = uint16_t(g * 32);
		comp_bg_b[h] = uint16_t(b * 32);
		comp_bgh_r[h] = uint16_t((r >> 1) * 32);
		comp_bgh_g[h] = uint16_t((g >> 1) * 32);
		comp_bgh_b[h] = uint16_t((b >> 1) * 32);
		// The low byte of h0 is the first pixel's red and the high byte its green, each cut to the
		// top five bits. For h0 = 0x80ff that is red 31 and green 16, giving 0x021f.
		d24_a[h] = uint16_t(((h >> 11) & 31) << 5 | ((h >> 3) & 31));
		d24_b[h] = uint16_t(((h >> 3) & 31) << 10);
		d24_c[h] = uint16_t(((h >> 3) & 31) << 5 | ((h >> 11) & 31) << 10);
		// The middle halfword is split between pixels: its low byte is the first pixel's blue and
		// its high byte the second pixel's red.
		d24_d[h] = uint16_t((h >> 11) & 31);
	}
	for (int b = 0; b < 32; b++)
		for (int f = 0; f < 32; f++)
		{
			const int i = b * 32 + f;
			// Saturating here means the pixel code can merge the three results with OR, since no
			// component can carry into its neighbour.
			const int sum = b + f > 31 ? 31 : b + f;
			const int diff = b - f < 0 ? 0 : b - f;
			add_r[i] = uint16_t(sum);
			add_g[i] = uint16_t(sum << 5);
			add_b[i] = uint16_t(sum << 10);
			sub_r[i] = uint16_t(diff);
			sub_g[i] = uint16_t(diff << 5);
			sub_b[i] = uint16_t(diff << 10);
		}
}

// The mask also brings negative row numbers, cast to unsigned, back into the table: row -1 becomes
// row 1023.
inline uint16_t *vram_row(uint32_t row) { return gpu.m_p_vram_lines[row & (k_rows - 1)]; }

inline int32_t sext16(uint32_t v) { return int16_t(uint16_t(v)); }
// Moves bit 10 up to the sign bit and shifts it back down arithmetically: 0x3ff stays 1023, 0x400
// becomes -1024 and 0x7ff becomes -1.
inline int32_t sext11(uint32_t v) { return int32_t(v << 21) >> 21; }
inline uint16_t opaque_colour(uint32_t rgb)
{
	// Red is the low byte of a command's colour. 0xff8040 gives blue 31, green 16 and red 8,
	// packed as 0x7e08.
	return uint16_t(((rgb & 0xff) >> 3) | (((rgb >> 8) & 0xff) >> 3) << 5 | (((rgb >> 16) & 0xff) >> 3) << 10);
}
// Only the top nibble of each halfword is compared, so 0x55555555 ends a polyline and so does
// 0x5abc5def.
inline bool terminator(uint32_t w) { return (w & 0xf000f000) == 0x50005000; }
// (to - from) / n in 16.16 without intermediate overflow.
inline int32_t fixed_step(int32_t from, int32_t to, int32_t n) { return int32_t((int64_t(to) - from) / n); }

/* ----- pixel pipeline ----- */

// Blend kinds: opaque, then the four semi-transparency modes.
enum { BLEND_OPAQUE = 0, BLEND_HALF = 1, BLEND_ADD = 2, BLEND_SUB = 3, BLEND_QUARTER = 4 };
// Colour sources.
enum { SRC_FLAT = 0, SRC_TEX4 = 1, SRC_TEX8 = 2, SRC_TEX15 = 3 };

// Modulation indexes of the three components for texel (or untextured) t.
template<int BLEND>
inline uint16_t blend_pixel(uint16_t dst, uint32_t ir, uint32_t ig, uint32_t ib)
{
	// BLEND is a template constant, so the choice is settled at compile time. The indexes are t *
	// 256 + c with t up to 31 and c up to 255, at most 8191, which is the last table entry.
	switch (BLEND)
	{
	case BLEND_HALF:
		// A background of 20 and a foreground of 31 at colour 128 give 10 * 32 + 15 = 335, and
		// add_r[335] is 25.
		return add_r[comp_bgh_r[dst] + fg_half[ir]] | add_g[comp_bgh_g[dst] + fg_half[ig]] |
		       add_b[comp_bgh_b[dst] + fg_half[ib]];
	case BLEND_ADD:
		return add_r[comp_bg_r[dst] + fg_full[ir]] | add_g[comp_bg_g[dst] + fg_full[ig]] |
		       add_b[comp_bg_b[dst] + fg_full[ib]];
	case BLEND_SUB:
		// A foreground brighter than the background stops at 0 in that component instead of
		// borrowing from the next.
		return sub_r[comp_bg_r[dst] + fg_full[ir]] | sub_g[comp_bg_g[dst] + fg_full[ig]] |
		       sub_b[comp_bg_b[dst] + fg_full[ib]];
	case BLEND_QUARTER:
		return add_r[comp_bg_r[dst] + fg_quarter[ir]] | add_g[comp_bg_g[dst] + fg_quarter[ig]] |
		       add_b[comp_bg_b[dst] + fg_quarter[ib]];
	default:
		return mod_r[ir] | mod_g[ig] | mod_b[ib];
	}
}

// Texture addressing fixed for one primitive.
struct tex_ctx
{
	// Position of the texture page in VRAM, in rows and 16-bit columns, with the window offset
	// already added.
	uint32_t base_row, base_col;
	const uint16_t *clut_row;
	uint32_t clut_col;
	uint32_t tww, twh;
};

// Reads the current draw mode and window, so a polygon must apply its own mode word before calling
// this.
tex_ctx make_tex(uint32_t clut)
{
	tex_ctx t;
	const uint32_t tp = gpu.psxgpu.n_tp;
	// Turns the window offset from texels into 16-bit columns: four 4-bit texels or two 8-bit
	// texels share one. An offset of 64 is 16, 32 or 64 columns by depth.
	const uint32_t twx = tp == 0 ? gpu.m_n_twx / 4 : tp == 1 ? gpu.m_n_twx / 2 : gpu.m_n_twx;
	t.base_col = gpu.psxgpu.n_tx + twx;
	t.base_row = gpu.psxgpu.n_ty + gpu.m_n_twy;
	// The CLUT word holds the row above bit 5 and the column in units of 16 below it. 0x1234 means
	// row 72 and column 52 * 16 = 832.
	t.clut_row = vram_row(clut >> 6);
	t.clut_col = (clut & 0x3f) * 16;
	t.tww = gpu.m_n_tww;
	t.twh = gpu.m_n_twh;
	return t;
}

template<int SRC, bool WIN>
inline uint16_t fetch_texel(const tex_ctx &t, uint32_t u, uint32_t v)
{
	// u and v may arrive negative or above 255 from interpolation or flipped sprites; the mask
	// wraps them inside the 256-texel page or the window.
	u = WIN ? (u & t.tww) : (u & 0xff);
	v = WIN ? (v & t.twh) : (v & 0xff);
	const uint16_t *row = vram_row(t.base_row + v);
	switch (SRC)
	{
	case SRC_TEX4:
	{
		// Texels are packed low nibble first: u = 6 reads the column one past the base and shifts
		// right by 8.
		const uint32_t idx = (row[(t.base_col + (u >> 2)) & (k_cols - 1)] >> ((u & 3) * 4)) & 15;
		// A palette that starts near the right edge wraps to column 0 of the same row, not to the
		// next row.
		return t.clut_row[(t.clut_col + idx) & (k_cols - 1)];
	}
	case SRC_TEX8:
	{
		// Low byte first: u = 3 takes the high byte of the column one past the base.
		const uint32_t idx = (row[(t.base_col + (u >> 1)) & (k_cols - 1)] >> ((u & 1) * 8)) & 255;
		return t.clut_row[(t.clut_col + idx) & (k_cols - 1)];
	}
	default:
		return row[(t.base_col + u) & (k_cols - 1)];
	}
}

// One pixel of colour (cr, cg, cb); for textured sources the texel at
// (u, v). BLEND applies to untextured pixels always, to texels with bit 15.
template<int SRC, int BLEND, bool WIN>
inline void plot(uint16_t *p, const tex_ctx &t, uint32_t cr, uint32_t cg, uint32_t cb, uint32_t u, uint32_t v)
{
	// Index 4096 is t = 16, and 16 * c >> 7 equals c >> 3. An untextured pixel thus goes through
	// the texel tables and comes out as its plain colour cut to five bits.
	if (SRC == SRC_FLAT)
	{
		*p = blend_pixel<BLEND>(*p, 4096 + cr, 4096 + cg, 4096 + cb);
		return;
	}
	const uint16_t texel = fetch_texel<SRC, WIN>(t, u, v);
	// A value of 0 is transparent and leaves the pixel untouched. The whole value is tested, so
	// 0x8000 does draw, as black or as a blend with black.
	if (texel == 0)
		return;
	// Each sum is a modulation index t * 256 + c, so the colours passed in must not exceed 255 or
	// they would spill into the texel part.
	const uint32_t ir = comp_mod_r[texel] + cr, ig = comp_mod_g[texel] + cg, ib = comp_mod_b[texel] + cb;
	if (BLEND != BLEND_OPAQUE && (texel & 0x8000))
		*p = blend_pixel<BLEND>(*p, ir, ig, ib);
	else
		*p = blend_pixel<BLEND_OPAQUE>(*p, ir, ig, ib);
}

// Attributes a primitive steps: colour, texture coordinates (16.16).
struct attrs
{
	// Also used for the per-pixel and per-row steps, which can be negative; hence signed.
	int32_t r, g, b, u, v;
};

inline void attrs_add(attrs &a, const attrs &d)
{
	a.r += d.r;
	a.g += d.g;
	a.b += d.b;
	a.u += d.u;
	a.v += d.v;
}

// A span of width pixels from p: colours from a (Gouraud) or fixed.
template<int SRC, int BLEND, bool WIN, bool SHADE>
void draw_span(uint16_t *p, int32_t width, attrs a, const attrs &d, const tex_ctx &t, uint32_t fr, uint32_t fg,
               uint32_t fb)
{
	// Does no clipping: the caller must have limited p and width to the drawing area. The
	// attributes come in by value, so stepping them here does not disturb the polygon edge they
	// came from.
	for (int32_t i = 0; i < width; i++, p++)
	{
		// With SHADE the stepped colours are masked to eight bits, which keeps the table index in
		// range if interpolation drifts slightly outside 0 to 255.
		if (SHADE)
			plot<SRC, BLEND, WIN>(p, t, uint32_t(a.r >> 16) & 0xff, uint32_t(a.g >> 16) & 0xff,
			                      uint32_t(a.b >> 16) & 0xff, uint32_t(a.u >> 16), uint32_t(a.v >> 16));
		else
			plot<SRC, BLEND, WIN>(p, t, fr, fg, fb, uint32_t(a.u >> 16), uint32_t(a.v >> 16));
		attrs_add(a, d);
	}
}

typedef void (*span_func)(uint16_t *, int32_t, attrs, const attrs &, const tex_ctx &, uint32_t, uint32_t, uint32_t);

// The span routine of a source, blend and window.
template<int SRC, bool SHADE>
span_func pick_span(int blend, bool win)
{
	// The column order must match the BLEND_ constants and the row order the window flag, since
	// both are used directly as indexes.
	static const span_func table[2][5] = {
		{ draw_span<SRC, 0, false, SHADE>, draw_span<SRC, 1, false, SHADE>, draw_span<SRC, 2, false, SHADE>,
		  draw_span<SRC, 3, false, SHADE>, draw_span<SRC, 4, false, SHADE> },
		{ draw_span<SRC, 0, true, SHADE>, draw_span<SRC, 1, true, SHADE>, draw_span<SRC, 2, true, SHADE>,
		  draw_span<SRC, 3, true, SHADE>, draw_span<SRC, 4, true, SHADE> },
	};
	return table[win ? 1 : 0][blend];
}

span_func select_span(int src, bool shade, int blend, bool win)
{
	switch (src)
	{
	case SRC_TEX4: return shade ? pick_span<SRC_TEX4, true>(blend, win) : pick_span<SRC_TEX4, false>(blend, win);
	case SRC_TEX8: return shade ? pick_span<SRC_TEX8, true>(blend, win) : pick_span<SRC_TEX8, false>(blend, win);
	case SRC_TEX15: return shade ? pick_span<SRC_TEX15, true>(blend, win) : pick_span<SRC_TEX15, false>(blend, win);
	// Untextured spans fetch no texel, so the window flag is ignored and the windowed variants are
	// not asked for.
	default: return shade ? pick_span<SRC_FLAT, true>(blend, false) : pick_span<SRC_FLAT, false>(blend, false);
	}
}

// False in the state a GPU reset leaves. The windowed span would give the same texels then, so
// this just selects the loop with constant masks.
bool window_active() { return !(gpu.m_n_tww == 255 && gpu.m_n_twh == 255 && gpu.m_n_twx == 0 && gpu.m_n_twy == 0); }

// The blend of a primitive: opaque unless its command has bit 1 set.
int primitive_blend(uint32_t command)
{
	// Opaque for the whole primitive. When the bit is set, textured primitives still blend just
	// the texels that have bit 15.
	if (!(command & 2))
		return BLEND_OPAQUE;
	static const char *const modes[4] = { "Transparency Mode: 0.5*B + 0.5*F\n", "Transparency Mode: 1.0*B + 1.0*F\n",
		                                  "Transparency Mode: 1.0*B - 1.0*F\n", "Transparency Mode: 1.0*B + 0.25*F\n" };
	GPU_TRACE(gpu.machine, 2, "%s", modes[gpu.psxgpu.n_abr & 3]);
	// Mode 0 is BLEND_HALF and mode 3 is BLEND_QUARTER; the 1 added skips over BLEND_OPAQUE.
	return int(gpu.psxgpu.n_abr & 3) + 1;
}

// Gives -1 for depth 3, and the callers then draw nothing; that value must not reach select_span,
// whose default case would draw a flat shape.
int texture_source()
{
	switch (gpu.psxgpu.n_tp)
	{
	case 0: return SRC_TEX4;
	case 1: return SRC_TEX8;
	case 2: return SRC_TEX15;
	default: return -1;
	}
}

/* ----- draw mode ----- */

void set_draw_mode(uint32_t m)
{
	// Only the low 11 bits are visible in the status word. The flip bits and the upper page row
	// bit live just in the decoded fields.
	gpu.m_n_gpustatus = (gpu.m_n_gpustatus & ~0x7ffu) | (m & 0x7ff);
	gpu.psxgpu.n_tx = (m & 15) * 64;
	// Bit 4 selects the lower 256 rows and bit 11 a further 512. For m = 0x0815 the page starts at
	// column 320, row 768.
	gpu.psxgpu.n_ty = 512 * ((m >> 11) & 1) + 256 * ((m >> 4) & 1);
	gpu.psxgpu.n_abr = (m >> 5) & 3;
	gpu.psxgpu.n_tp = (m >> 7) & 3;
	gpu.psxgpu.n_ix = (m >> 12) & 1;
	gpu.psxgpu.n_iy = (m >> 13) & 1;
	gpu.psxgpu.n_ti = 0;
	if (m & 0xffc600)
		GPU_TRACE(gpu.machine, 1, "not handled: draw mode %08x\n", m & 0xffc600);
	if (gpu.psxgpu.n_tp == 3)
		GPU_TRACE(gpu.machine, 0, "not handled: tp == 3\n");
}

/* ----- polygons ----- */

struct vertex
{
	// Position after the drawing offset is added, in whole pixels; the attributes are already in
	// 16.16.
	int32_t x, y;
	attrs a;
};

// Scans the polygon of n vertices (3, or 4 as the cycle 0 1 3 2).
void draw_polygon(vertex *v, int n, span_func span, const tex_ctx &t, uint32_t flat)
{
	// The two tables walk the outline in opposite directions. Four-point polygons arrive in zigzag
	// order, so the rim is 0, 1, 3, 2 and following the plain order would cross it.
	static const int next3[3] = { 1, 2, 0 }, prev3[3] = { 2, 0, 1 };
	static const int next4[4] = { 1, 3, 0, 2 }, prev4[4] = { 2, 0, 3, 1 };
	const int *next = n == 3 ? next3 : next4;
	const int *prev = n == 3 ? prev3 : prev4;

	// Scanning starts at the highest vertex, the leftmost one if several share that row.
	int top = 0;
	for (int i = 1; i < n; i++)
		if (v[i].y < v[top].y || (v[i].y == v[top].y && v[i].x < v[top].x))
			top = i;

	// One side of the polygon at the current row: the vertex it runs to, its position and
	// attributes, and what to add per row.
	struct edge
	{
		int end;
		int32_t x, dx;
		attrs a, da;
	} e[2];
	// Marks both sides as finished at the top vertex, so the first pass of the loop below sets
	// both up by the ordinary path.
	e[0].end = e[1].end = top;
	int32_t y = v[top].y;
	const uint32_t fr = flat & 0xff, fg = (flat >> 8) & 0xff, fb = (flat >> 16) & 0xff;

	for (;;)
	{
		for (int k = 0; k < 2; k++)
		{
			edge &ed = e[k];
			// The side has not yet reached its lower vertex and carries on with the steps it has.
			if (y != v[ed.end].y)
				continue;
			const int *step = k == 0 ? prev : next;
			const int other = e[1 - k].end;
			int from = ed.end, cand;
			// Passes over vertices on the current row, since a horizontal edge has no height to
			// step over; the new edge then starts from the last of them.
			for (;;)
			{
				cand = step[from];
				if (v[cand].y != y)
					break;
				// The walk met the vertex where the other side stands. Starting from it and taking
				// the neighbour beyond ends the search, which could otherwise circle for ever when
				// all vertices share a row.
				if (cand == other)
				{
					from = cand;
					cand = step[cand];
					break;
				}
				from = cand;
			}
			const int32_t dy = v[cand].y - y;
			// No vertex lies below, so the polygon is finished; this also drops one of zero
			// height. It must precede the steps, which divide by dy. Returning here leaves the
			// bottom row undrawn, so polygons that share an edge there do not both paint it.
			if (dy <= 0)
				return;
			const vertex &f = v[from], &c = v[cand];
			// Shifting as unsigned avoids the undefined left shift of a negative value. It fits
			// because set_position keeps coordinates within 16 bits.
			ed.x = int32_t(uint32_t(f.x) << 16);
			// From x = 10 to x = 30 over 8 rows this is 2.5 pixels a row, 0x28000.
			ed.dx = fixed_step(ed.x, int32_t(uint32_t(c.x) << 16), dy);
			ed.a = f.a;
			ed.da.r = fixed_step(f.a.r, c.a.r, dy);
			ed.da.g = fixed_step(f.a.g, c.a.g, dy);
			ed.da.b = fixed_step(f.a.b, c.a.b, dy);
			ed.da.u = fixed_step(f.a.u, c.a.u, dy);
			ed.da.v = fixed_step(f.a.v, c.a.v, dy);
			ed.end = cand;
		}

		const int32_t xa = e[0].x >> 16, xb = e[1].x >> 16;
		// An equal left and right means an empty row and would also make the divisions by width
		// below fail. Rows outside the area skip drawing but still step the edges.
		if (xa != xb && y >= int32_t(gpu.m_n_drawarea_y1) && y <= int32_t(gpu.m_n_drawarea_y2))
		{
			// Decided again for each row, because the sides of a four-point polygon can cross.
			const edge &l = xa < xb ? e[0] : e[1];
			const edge &r = xa < xb ? e[1] : e[0];
			int32_t left = xa < xb ? xa : xb;
			int32_t width = xa < xb ? xb - xa : xa - xb;
			attrs a = l.a, d;
			d.r = fixed_step(l.a.r, r.a.r, width);
			d.g = fixed_step(l.a.g, r.a.g, width);
			d.b = fixed_step(l.a.b, r.a.b, width);
			d.u = fixed_step(l.a.u, r.a.u, width);
			d.v = fixed_step(l.a.v, r.a.v, width);
			const int32_t x1 = int32_t(gpu.m_n_drawarea_x1);
			// Clipping on the left has to move the attributes on by the same number of pixels, or
			// texture and shading would slide as a polygon leaves the area. The steps come from
			// the unclipped width for the same reason.
			if (left < x1)
			{
				const int32_t skip = x1 - left;
				width -= skip;
				a.r += int32_t(int64_t(d.r) * skip);
				a.g += int32_t(int64_t(d.g) * skip);
				a.b += int32_t(int64_t(d.b) * skip);
				a.u += int32_t(int64_t(d.u) * skip);
				a.v += int32_t(int64_t(d.v) * skip);
				left = x1;
			}
			// The right bound is inclusive, hence the 1. With left at 300 and the bound at 319, 20
			// pixels fit.
			const int32_t room = int32_t(gpu.m_n_drawarea_x2) + 1 - left;
			if (width > room)
				width = room;
			// Negative or zero when the span lies wholly to one side of the area, so this test
			// must precede the pointer arithmetic.
			if (width > 0)
				span(vram_row(uint32_t(y)) + left, width, a, d, t, fr, fg, fb);
		}

		for (int k = 0; k < 2; k++)
		{
			e[k].x += e[k].dx;
			attrs_add(e[k].a, e[k].da);
		}
		y++;
	}
}

inline attrs colour_attrs(uint32_t w)
{
	attrs a{};
	a.r = int32_t(w & 0xff) << 16;
	a.g = int32_t((w >> 8) & 0xff) << 16;
	a.b = int32_t((w >> 16) & 0xff) << 16;
	return a;
}

inline void set_position(vertex &v, uint32_t w)
{
	// The sum wraps to a signed 16-bit value, which the polygon scan depends on when it shifts x
	// up by 16.
	v.x = sext16(uint32_t(sext16(w) + gpu.m_n_drawoffset_x));
	v.y = sext16(uint32_t(sext16(w >> 16) + gpu.m_n_drawoffset_y));
}

inline void set_texcoord(vertex &v, uint32_t w)
{
	// Just the low half is coordinates; the upper half carries the CLUT or the draw mode,
	// depending on the vertex, and polygon_command reads it separately.
	v.a.u = int32_t(w & 0xff) << 16;
	v.a.v = int32_t((w >> 8) & 0xff) << 16;
}

// Word stride and offsets of colour, position and texture word per vertex.
void polygon_command(int n, bool shaded, bool textured)
{
	const uint32_t cmd = gpu.m_packet[0] >> 24;
	// Words per vertex. A Gouraud textured vertex takes 3, so the fourth sits in words 9 to 11 of
	// a 12-word packet.
	const int stride = (shaded ? 1 : 0) + (textured ? 1 : 0) + 1;
	vertex v[4];
	for (int i = 0; i < n; i++)
	{
		const int base = i * stride;
		v[i].a = shaded ? colour_attrs(gpu.m_packet[base]) : attrs{};
		// The extra 1 steps over the vertex colour when shaded. When not, it steps over the
		// command word, which comes once before the first vertex.
		set_position(v[i], gpu.m_packet[base + 1]);
		if (textured)
			set_texcoord(v[i], gpu.m_packet[base + 2]);
	}
	uint32_t flat = gpu.m_packet[0] & 0xffffff;
	tex_ctx t{};
	int src = SRC_FLAT;
	bool shade = shaded;
	if (textured)
	{
		// The second vertex's texture word has the draw mode in its upper half: word 5 when
		// shaded, word 4 when not. It replaces the global mode, and the depth, page and blend read
		// below depend on it being applied first.
		set_draw_mode(gpu.m_packet[shaded ? 5 : 4] >> 16);
		src = texture_source();
		if (src < 0)
			return;
		t = make_tex(gpu.m_packet[2] >> 16);
		if (cmd & 1)
		{
			// Bit 0 asks for the texture unmodified: a colour of 128 gives t * 128 >> 7 = t, and
			// vertex colours are ignored.
			flat = 0x808080;
			shade = false;
		}
	}
	const int blend = primitive_blend(cmd);
	draw_polygon(v, n, select_span(src, shade, blend, textured && window_active()), t, flat);
}

/* ----- sprites, rectangles, dots, lines ----- */

void draw_rectangle(uint32_t width, uint32_t height)
{
	const uint32_t cmd = gpu.m_packet[0] >> 24;
	// The position wraps to signed 16 bits after the offset is added, as for polygon vertices.
	const int32_t x0 = sext16(uint32_t(sext16(gpu.m_packet[1]) + gpu.m_n_drawoffset_x));
	const int32_t y0 = sext16(uint32_t(sext16(gpu.m_packet[1] >> 16) + gpu.m_n_drawoffset_y));
	const span_func span = select_span(SRC_FLAT, false, primitive_blend(cmd), false);
	const uint32_t c = gpu.m_packet[0];
	const attrs zero{};
	const tex_ctx t{};
	int32_t start = x0, count = int32_t(width);
	const int32_t x1 = int32_t(gpu.m_n_drawarea_x1);
	// A flat colour has nothing to step, so clipping on the left just shortens the span.
	if (start < x1)
	{
		count -= x1 - start;
		start = x1;
	}
	const int32_t room = int32_t(gpu.m_n_drawarea_x2) + 1 - start;
	if (count > room)
		count = room;
	if (count <= 0)
		return;
	for (uint32_t i = 0; i < height; i++)
	{
		const int32_t y = y0 + int32_t(i);
		// Passing this test puts y within 0 to 1023, so the row lookup below does not wrap. Rows
		// outside are skipped one by one, as the height can be up to 65,535.
		if (y < int32_t(gpu.m_n_drawarea_y1) || y > int32_t(gpu.m_n_drawarea_y2))
			continue;
		span(vram_row(uint32_t(y)) + start, count, zero, zero, t, c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
	}
}

void draw_sprite(int32_t width, uint32_t height)
{
	const uint32_t cmd = gpu.m_packet[0] >> 24;
	const int src = texture_source();
	// The width of a variable-size sprite is read as signed, so 0x8000 and above draws nothing
	// here.
	if (src < 0 || width <= 0)
		return;
	const int32_t x0 = sext16(uint32_t(sext16(gpu.m_packet[1]) + gpu.m_n_drawoffset_x));
	const int32_t y0 = sext16(uint32_t(sext16(gpu.m_packet[1] >> 16) + gpu.m_n_drawoffset_y));
	const uint32_t tw = gpu.m_packet[2];
	const tex_ctx t = make_tex(tw >> 16);
	const uint32_t c = (cmd & 1) ? 0x808080 : gpu.m_packet[0];
	const span_func span = select_span(src, false, primitive_blend(cmd), window_active());
	// The flip bits of the draw mode run the texture backwards from the sprite's starting u and v;
	// the rectangle on screen stays where it is.
	const int32_t du = gpu.psxgpu.n_ix ? -1 : 1, dv = gpu.psxgpu.n_iy ? -1 : 1;

	int32_t start = x0, count = width;
	uint32_t u = tw & 0xff;
	const int32_t x1 = int32_t(gpu.m_n_drawarea_x1);
	if (start < x1)
	{
		count -= x1 - start;
		// Skipped columns advance u by as many texels, wrapping at 256: a start of 250 with 10
		// columns cut off becomes 4.
		u = uint32_t(int32_t(u) + du * (x1 - start)) & 0xff;
		start = x1;
	}
	const int32_t room = int32_t(gpu.m_n_drawarea_x2) + 1 - start;
	if (count > room)
		count = room;
	if (count <= 0)
		return;
	// u and v step as 8-bit counters: 16.16 steps of +-1 with the integer
	// part masked by the texel fetch.
	attrs a{}, d{};
	a.u = int32_t(u << 16);
	d.u = du * 65536;
	for (uint32_t i = 0; i < height; i++)
	{
		const int32_t y = y0 + int32_t(i);
		if (y < int32_t(gpu.m_n_drawarea_y1) || y > int32_t(gpu.m_n_drawarea_y2))
			continue;
		// Computed afresh from the row number, so rows that were clipped away still count. v is
		// constant along a span because d.v is zero.
		a.v = int32_t((uint32_t(int32_t((tw >> 8) & 0xff) + int32_t(i) * dv) & 0xff) << 16);
		span(vram_row(uint32_t(y)) + start, count, a, d, t, c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
	}
}

void draw_dot()
{
	const int32_t x = sext16(uint32_t(sext16(gpu.m_packet[1]) + gpu.m_n_drawoffset_x));
	const int32_t y = sext16(uint32_t(sext16(gpu.m_packet[1] >> 16) + gpu.m_n_drawoffset_y));
	// Both bounds are inclusive, and the test also keeps the column index below within the row.
	if (x >= int32_t(gpu.m_n_drawarea_x1) && x <= int32_t(gpu.m_n_drawarea_x2) && y >= int32_t(gpu.m_n_drawarea_y1) &&
	    y <= int32_t(gpu.m_n_drawarea_y2))
		vram_row(uint32_t(y))[x] = opaque_colour(gpu.m_packet[0]);
}

// A line from start to end colour (equal for flat lines), never drawing
// its end point.
void draw_line(uint32_t p0, uint32_t c0, uint32_t p1, uint32_t c1)
{
	const int32_t xs = sext16(p0) + gpu.m_n_drawoffset_x, ys = sext16(p0 >> 16) + gpu.m_n_drawoffset_y;
	const int32_t xe = sext16(p1) + gpu.m_n_drawoffset_x, ye = sext16(p1 >> 16) + gpu.m_n_drawoffset_y;
	const int32_t adx = xe > xs ? xe - xs : xs - xe, ady = ye > ys ? ye - ys : ys - ye;
	// One pixel is plotted per step along the longer axis. From 0,0 to 4,2 there are 4 steps with
	// y moving by half: 0,0 then 1,0 then 2,1 then 3,1.
	int32_t n = adx > ady ? adx : ady;
	// Two equal points still plot one pixel, and the divisions by n below stay defined.
	if (n == 0)
		n = 1;
	int32_t X = int32_t(uint32_t(xs & 0xffff) << 16), Y = int32_t(uint32_t(ys & 0xffff) << 16);
	const int32_t sx = fixed_step(X, int32_t(uint32_t(xe) << 16), n), sy = fixed_step(Y, int32_t(uint32_t(ye) << 16), n);
	attrs a = colour_attrs(c0), e = colour_attrs(c1);
	const int32_t sr = fixed_step(a.r, e.r, n), sg = fixed_step(a.g, e.g, n), sb = fixed_step(a.b, e.b, n);
	const int32_t x1 = int32_t(gpu.m_n_drawarea_x1), x2 = int32_t(gpu.m_n_drawarea_x2);
	const int32_t y1 = int32_t(gpu.m_n_drawarea_y1), y2 = int32_t(gpu.m_n_drawarea_y2);
	for (int32_t i = 0; i < n; i++)
	{
		const int32_t px = int16_t(uint32_t(X) >> 16), py = int16_t(uint32_t(Y) >> 16);
		// Clipped pixel by pixel, so a line that leaves the area and returns keeps its slope and
		// shading. Index 4096 is the neutral texel of 16, as for flat spans.
		if (px >= x1 && px <= x2 && py >= y1 && py <= y2)
			vram_row(uint32_t(py))[px] = uint16_t(mod_r[4096 + ((a.r >> 16) & 0xff)] | mod_g[4096 + ((a.g >> 16) & 0xff)] |
			                                       mod_b[4096 + ((a.b >> 16) & 0xff)]);
		X += sx;
		Y += sy;
		a.r += sr;
		a.g += sg;
		a.b += sb;
	}
}

/* ----- fills, copies, transfers ----- */

void fill_rectangle()
{
	const uint16_t colour = opaque_colour(gpu.m_packet[0]);
	const int32_t x = sext16(gpu.m_packet[1]), y = sext16(gpu.m_packet[1] >> 16);
	// rows and columns wrap at 1,024: more of them writes the same again
	const uint32_t w = std::min<uint32_t>(gpu.m_packet[2] & 0xffff, k_cols);
	const uint32_t h = std::min<uint32_t>(gpu.m_packet[2] >> 16, k_rows);
	for (uint32_t i = 0; i < h; i++)
	{
		// Fills use raw VRAM coordinates: neither the drawing offset nor the drawing area applies,
		// and the edges wrap instead of clipping.
		uint16_t *row = vram_row(uint32_t(y + int32_t(i)) & 0x3ff);
		for (uint32_t j = 0; j < w; j++)
			row[uint32_t(x + int32_t(j)) & 0x3ff] = colour;
	}
	// At most 1024 * 1024 clocks, since both counts are limited above.
	charge_clocks(w * h);
}

void copy_rectangle()
{
	const int32_t sx = sext16(gpu.m_packet[1]), sy = sext16(gpu.m_packet[1] >> 16);
	const int32_t dx = sext16(gpu.m_packet[2]), dy = sext16(gpu.m_packet[2] >> 16);
	// the destination wraps at 1,024 rows and columns
	const int32_t w = std::min<int32_t>(sext16(gpu.m_packet[3]), k_cols);
	const int32_t h = std::min<int32_t>(sext16(gpu.m_packet[3] >> 16), k_rows);
	// Sizes are signed here, so zero or negative ones copy nothing, and must not be charged as a
	// huge unsigned count.
	if (w > 0 && h > 0)
		charge_clocks(uint32_t(2 * w * h));
	// Copies rows downwards and pixels left to right, straight within VRAM. When the areas
	// overlap, pixels already written can be read again as source, so a buffered or reversed copy
	// would give other results.
	for (int32_t i = 0; i < h; i++)
	{
		const uint16_t *src = vram_row(uint32_t(sy + i) & 0x3ff);
		uint16_t *dst = vram_row(uint32_t(dy + i) & 0x3ff);
		for (int32_t j = 0; j < w; j++)
			dst[uint32_t(dx + j) & 0x3ff] = src[uint32_t(sx + j) & 0x3ff];
	}
}

// One pixel of a CPU-to-VRAM transfer; true when the rectangle is done.
bool send_pixel(uint16_t pixel)
{
	// The header stays in the packet buffer during the transfer because image words are stored at
	// index 3.
	const uint32_t x = gpu.m_packet[1] & 0xffff, y = gpu.m_packet[1] >> 16;
	const uint32_t w = gpu.m_packet[2] & 0xffff, h = gpu.m_packet[2] >> 16;
	GPU_TRACE(gpu.machine, 2, "send image to framebuffer ( pixel %u,%u = %u )\n", x + gpu.m_n_vramx,
	          y + gpu.m_n_vramy, pixel);
	vram_row((y + gpu.m_n_vramy) & 0x3ff)[(x + gpu.m_n_vramx) & 0x3ff] = pixel;
	gpu.m_n_vramx++;
	// Tested after the increment, so a width of 0 still writes one column and a height of 0 one
	// row.
	if (gpu.m_n_vramx >= w)
	{
		gpu.m_n_vramx = 0;
		gpu.m_n_vramy++;
		if (gpu.m_n_vramy >= h)
		{
			GPU_TRACE(gpu.machine, 1, "%02x: send image to framebuffer %u,%u %u,%u\n", gpu.m_packet[0] >> 24, x, y, w,
			          h);
			// Returning the offset to zero is what lets the next word start a new command.
			gpu.m_n_gpu_buffer_offset = 0;
			gpu.m_n_vramx = 0;
			gpu.m_n_vramy = 0;
			return true;
		}
	}
	return false;
}

// One pixel of a VRAM-to-CPU transfer; true when the rectangle is done.
bool read_pixel(uint16_t &pixel)
{
	const uint32_t x = gpu.m_packet[1] & 0xffff, y = gpu.m_packet[1] >> 16;
	const uint32_t w = gpu.m_packet[2] & 0xffff, h = gpu.m_packet[2] >> 16;
	// Origin and progress wrap at the VRAM edges together, so a rectangle across the right edge
	// continues at column 0 of the same row.
	pixel = vram_row(y + gpu.m_n_vramy)[(x + gpu.m_n_vramx) & (k_cols - 1)];
	gpu.m_n_vramx++;
	if (gpu.m_n_vramx >= w)
	{
		gpu.m_n_vramx = 0;
		gpu.m_n_vramy++;
		if (gpu.m_n_vramy >= h)
			return true;
	}
	return false;
}

uint32_t data_read()
{
	// Bit 27 decides what the data port means: set by command 0xc0, it stays on until the last
	// pixel is read.
	if (!(gpu.m_n_gpustatus & (1u << 27)))
	{
		GPU_TRACE(gpu.machine, 2, "read GPU info (%08x)\n", gpu.m_n_gpuinfo);
		return gpu.m_n_gpuinfo;
	}
	GPU_TRACE(gpu.machine, 2, "copy image from frame buffer ( %d, %d )\n", gpu.m_n_vramx, gpu.m_n_vramy);
	// Two pixels go into a word, the first in the low half. A 3 by 1 rectangle takes two reads,
	// and the upper half of the second stays 0.
	uint16_t lo = 0, hi = 0;
	bool done = read_pixel(lo);
	if (!done)
		done = read_pixel(hi);
	if (done)
	{
		GPU_TRACE(gpu.machine, 1, "copy image from frame buffer end\n");
		gpu.m_n_gpustatus &= ~(1u << 27);
		// Command 0xc0 leaves the offset at 2 while pixels are read; clearing it here frees the
		// port for a new command.
		gpu.m_n_gpu_buffer_offset = 0;
		gpu.m_n_vramx = 0;
		gpu.m_n_vramy = 0;
	}
	return uint32_t(lo) | uint32_t(hi) << 16;
}

/* ----- command processor ----- */

// Words of the command, or 0 for commands not recognised.
constexpr int command_words(uint32_t c)
{
	// For polylines and the two transfers the count just has to be nonzero, as command_word tracks
	// their lengths itself.
	return c == 0x00 || c == 0x01 ? 1
	     : c == 0x02 ? 3
	     : c >= 0x20 && c <= 0x23 ? 4
	     : c >= 0x24 && c <= 0x27 ? 7
	     : c >= 0x28 && c <= 0x2b ? 5
	     : c >= 0x2c && c <= 0x2f ? 9
	     : c >= 0x30 && c <= 0x33 ? 6
	     : c >= 0x34 && c <= 0x37 ? 9
	     : c >= 0x38 && c <= 0x3b ? 8
	     : c >= 0x3c && c <= 0x3f ? 12
	     : c >= 0x40 && c <= 0x42 ? 3
	     : c == 0x48 || c == 0x4a || c == 0x4c || c == 0x4e ? 4
	     : c == 0x50 || c == 0x52 ? 4
	     : c == 0x58 || c == 0x5a || c == 0x5c || c == 0x5e ? 5
	     : c >= 0x60 && c <= 0x63 ? 3
	     : c >= 0x64 && c <= 0x67 ? 4
	     : c == 0x68 || c == 0x6a ? 2
	     : c == 0x70 || c == 0x71 ? 2
	     : c >= 0x74 && c <= 0x77 ? 3
	     : c == 0x78 || c == 0x79 ? 2
	     : c >= 0x7c && c <= 0x7f ? 3
	     : c == 0x80 ? 4
	     : c == 0xa0 || c == 0xc0 ? 3
	     : c >= 0xe1 && c <= 0xe6 ? 1
	     : 0;
}

// Pins the longest packet and some gaps in the command ranges at compile time, since a wrong
// length would put the whole stream after it out of step.
static_assert(command_words(0x3c) == 12 && command_words(0x43) == 0 && command_words(0xe0) == 0 &&
                  command_words(0xe7) == 0 && command_words(0x6b) == 0,
              "command lengths");

// Runs a command whose words have all arrived and are still in the packet buffer. Commands that
// stay open over several words are handled in command_word instead.
void run_command(uint32_t cmd, uint32_t word)
{
	running_machine *machine = gpu.machine;
	uint32_t *p = gpu.m_packet;
	if (cmd >= 0x20 && cmd <= 0x3f)
	{
		// bit 2 textured, bit 3 four vertices, bit 4 Gouraud
		static const char *const texts[8] = {
			"%02x: monochrome 3 point polygon\n", "%02x: textured 3 point polygon\n",
			"%02x: monochrome 4 point polygon\n", "%02x: textured 4 point polygon\n",
			"%02x: gouraud 3 point polygon\n",    "%02x: gouraud textured 3 point polygon\n",
			"%02x: gouraud 4 point polygon\n",    "%02x: gouraud textured 4 point polygon\n",
		};
		GPU_TRACE(machine, 1, texts[(cmd >> 2) & 7], cmd);
		// For 0x3c all three bits are set: four vertices, shaded and textured.
		polygon_command((cmd & 8) ? 4 : 3, (cmd & 0x10) != 0, (cmd & 4) != 0);
		return;
	}
	switch (cmd)
	{
	case 0x00: GPU_TRACE(machine, 1, "not handled: GPU Command 0x00: (%08x)\n", word); break;
	case 0x01: GPU_TRACE(machine, 1, "not handled: clear cache\n"); break;
	case 0x02:
		GPU_TRACE(machine, 1, "%02x: frame buffer rectangle %u,%u %u,%u\n", cmd, p[1] & 0xffff, p[1] >> 16,
		          p[2] & 0xffff, p[2] >> 16);
		fill_rectangle();
		break;
	case 0x40: case 0x41: case 0x42:
		GPU_TRACE(machine, 1, "%02x: monochrome line\n", cmd);
		// A flat line is a shaded one with the same colour word at both ends.
		draw_line(p[1], p[0], p[2], p[0]);
		break;
	case 0x50: case 0x52:
		GPU_TRACE(machine, 1, "%02x: gouraud line\n", cmd);
		// Shaded lines alternate colour and position: words 0 and 1 for the start, 2 and 3 for the
		// end.
		draw_line(p[1], p[0], p[3], p[2]);
		break;
	case 0x60: case 0x61: case 0x62: case 0x63:
		GPU_TRACE(machine, 1, "%02x: rectangle %d,%d %d,%d\n", cmd, sext16(p[1]), sext16(p[1] >> 16),
		          int(p[2] & 0xffff), int(p[2] >> 16));
		draw_rectangle(p[2] & 0xffff, p[2] >> 16);
		break;
	case 0x64: case 0x65: case 0x66: case 0x67:
		GPU_TRACE(machine, 1, "%02x: sprite %d,%d %u,%u %08x, %08x\n", cmd, sext16(p[1]), sext16(p[1] >> 16),
		          p[3] & 0xffff, p[3] >> 16, p[0], p[2]);
		draw_sprite(sext16(p[3]), p[3] >> 16);
		break;
	case 0x68: case 0x6a:
		GPU_TRACE(machine, 1, "%02x: dot %d,%d %08x\n", cmd, sext16(p[1]), sext16(p[1] >> 16), p[0] & 0xffffff);
		draw_dot();
		break;
	case 0x70: case 0x71: draw_rectangle(8, 8); break;
	case 0x74: case 0x75: case 0x76: case 0x77:
		GPU_TRACE(machine, 1, "%02x: 8x8 sprite %08x %08x %08x\n", cmd, p[0], p[1], p[2]);
		draw_sprite(8, 8);
		break;
	case 0x78: case 0x79:
		GPU_TRACE(machine, 1, "%02x: 16x16 rectangle %08x %08x\n", cmd, p[0], p[1]);
		draw_rectangle(16, 16);
		break;
	case 0x7c: case 0x7d: case 0x7e: case 0x7f:
		GPU_TRACE(machine, 1, "%02x: 16x16 sprite %08x %08x %08x\n", cmd, p[0], p[1], p[2]);
		draw_sprite(16, 16);
		break;
	case 0x80:
		GPU_TRACE(machine, 1, "move image in frame buffer %08x %08x %08x %08x\n", p[0], p[1], p[2], p[3]);
		copy_rectangle();
		break;
	case 0xe1:
		GPU_TRACE(machine, 1, "%02x: draw mode %06x\n", cmd, word & 0xffffff);
		set_draw_mode(word & 0xffffff);
		break;
	case 0xe2:
		// Each field counts 8 texels and names the address bits to clear. A field of 0x18 gives
		// 192, so the mask is 63 and the texture repeats every 64 texels.
		gpu.m_n_tww = ~((word & 0x1f) * 8) & 0xff;
		gpu.m_n_twh = ~(((word >> 5) & 0x1f) * 8) & 0xff;
		gpu.m_n_twx = ((word >> 10) & 0x1f) * 8;
		gpu.m_n_twy = ((word >> 15) & 0x1f) * 8;
		GPU_TRACE(machine, 1, "%02x: texture window %u,%u %u,%u\n", cmd, gpu.m_n_twx, gpu.m_n_twy, gpu.m_n_tww,
		          gpu.m_n_twh);
		break;
	case 0xe3:
		gpu.m_n_drawarea_x1 = word & 0x3ff;
		gpu.m_n_drawarea_y1 = (word >> 10) & 0x3ff;
		GPU_TRACE(machine, 1, "%02x: drawing area top left %d,%d\n", cmd, gpu.m_n_drawarea_x1, gpu.m_n_drawarea_y1);
		break;
	case 0xe4:
		gpu.m_n_drawarea_x2 = word & 0x3ff;
		gpu.m_n_drawarea_y2 = (word >> 10) & 0x3ff;
		GPU_TRACE(machine, 1, "%02x: drawing area bottom right %d,%d\n", cmd, gpu.m_n_drawarea_x2,
		          gpu.m_n_drawarea_y2);
		break;
	case 0xe5:
		// x is in bits 0 to 10 and y in bits 11 to 21, both signed, which gives -1024 to 1023.
		gpu.m_n_drawoffset_x = sext11(word);
		gpu.m_n_drawoffset_y = sext11(word >> 11);
		GPU_TRACE(machine, 1, "%02x: drawing offset %d,%d\n", cmd, gpu.m_n_drawoffset_x, gpu.m_n_drawoffset_y);
		break;
	case 0xe6:
		if ((word & 3) == 0)
			GPU_TRACE(machine, 1, "mask setting %d\n", word & 3);
		else
			GPU_TRACE(machine, 1, "not handled: mask setting %d\n", word & 3);
		gpu.m_n_gpustatus = (gpu.m_n_gpustatus & ~(3u << 11)) | (word & 3) << 11;
		break;
	}
}

// Counts a packet word in: true once the word at index last has arrived.
inline bool packet_complete(uint32_t &off, uint32_t last)
{
	// The index is left alone on the last word; the caller then sets it to 0 or to where the next
	// word should go.
	if (off >= last)
		return true;
	off++;
	return false;
}

// Takes one word from the CPU or DMA, stores it, and acts once the command is complete. The word
// itself is processed at once even when the CPU is made to wait.
void command_word(uint32_t word)
{
	running_machine *machine = gpu.machine;
	GPU_TRACE(machine, 2, "PSX Packet #%u %08x\n", gpu.m_n_gpu_buffer_offset, word);
	// a command while a fill or copy is still under way: the writer waits
	// for the GPU to take it
	if (gpu.m_n_gpu_buffer_offset == 0)
	{
		const attotime left = psx_gpu_busy_time(machine);
		running_device *cpu = machine->cpuexec_data->executing_cpu;
		// Outside CPU execution there is nobody to hold up, so the wait is skipped.
		if (cpu != nullptr && attotime_compare(left, attotime_zero) > 0)
			cpu_wait_for_time(cpu, left);
	}
	uint32_t *p = gpu.m_packet;
	uint32_t &off = gpu.m_n_gpu_buffer_offset;
	p[off] = word;
	const uint32_t cmd = p[0] >> 24;
	const int words = command_words(cmd);
	// The index is still 0 here, so an unknown word is dropped and the next one is taken as a new
	// command.
	if (words == 0)
	{
		GPU_TRACE(machine, 0, "unknown GPU packet %08x (%08x)\n", p[0], word);
		return;
	}
	switch (cmd)
	{
	case 0x48: case 0x4a: case 0x4c: case 0x4e:
		// Word 3 is read ahead of the segment it belongs to: each arrival draws the line from word
		// 1 to word 2 and then shows whether another follows.
		if (!packet_complete(off, 3))
			return;
		GPU_TRACE(machine, 1, "%02x: monochrome polyline\n", cmd);
		draw_line(p[1], p[0], p[2], p[0]);
		if (terminator(p[3]))
			off = 0;
		else
		{
			// Shifts the vertices down and leaves the index at 3, so each further word lands there
			// and draws one more segment.
			p[1] = p[2];
			p[2] = p[3];
		}
		return;
	case 0x58: case 0x5a: case 0x5c: case 0x5e:
		// word 4 ends the line or is the colour of a further vertex
		if (!packet_complete(off, off == 4 && terminator(p[4]) ? 4 : 5))
			return;
		// Reached either with a terminator in word 4 or with the next colour and position in words
		// 4 and 5.
		GPU_TRACE(machine, 1, "%02x: gouraud polyline\n", cmd);
		draw_line(p[1], p[0], p[3], p[2]);
		if (terminator(p[4]))
			off = 0;
		else
		{
			// The top byte must survive, because the command is decoded from word 0 again for each
			// word that follows; just the colour moves down.
			p[0] = (p[0] & 0xff000000) | (p[2] & 0x00ffffff);
			p[1] = p[3];
			p[2] = p[4];
			p[3] = p[5];
			// The next vertex again brings two words, so collection resumes at its colour.
			off = 4;
		}
		return;
	case 0xa0:
		// Words 0 to 2 are the header. The index then stays at 3, so each later word passes
		// straight through as two pixels.
		if (!packet_complete(off, 3))
			return;
		// If the low half completes the rectangle, the high half is padding. Sending it too would
		// write a stray pixel, as the position has just been cleared.
		if (!send_pixel(uint16_t(word)))
			send_pixel(uint16_t(word >> 16));
		return;
	case 0xc0:
		if (!packet_complete(off, 2))
			return;
		GPU_TRACE(machine, 1, "%02x: copy image from frame buffer\n", cmd);
		// Pixels are not fetched here; data_read takes them from VRAM as they are asked for.
		gpu.m_n_gpustatus |= 1u << 27;
		return;
	}
	if (!packet_complete(off, uint32_t(words - 1)))
		return;
	run_command(cmd, word);
	off = 0;
}

/* ----- control port ----- */

void info_request(uint32_t data)
{
	running_machine *machine = gpu.machine;
	switch (data & 0xff)
	{
	case 3:
		// Packed as in command 0xe3, with the row above a 10-bit column.
		gpu.m_n_gpuinfo = (gpu.m_n_drawarea_y1 << 10) | gpu.m_n_drawarea_x1;
		GPU_TRACE(machine, 1, "GPU Info - Draw area top left %08x\n", gpu.m_n_gpuinfo);
		break;
	case 4:
		gpu.m_n_gpuinfo = (gpu.m_n_drawarea_y2 << 10) | gpu.m_n_drawarea_x2;
		GPU_TRACE(machine, 1, "GPU Info - Draw area bottom right %08x\n", gpu.m_n_gpuinfo);
		break;
	case 5:
		// Masking cuts the signed offsets back to 11 bits, so -1 reads as 0x7ff and does not spill
		// into the other field.
		gpu.m_n_gpuinfo = ((uint32_t(gpu.m_n_drawoffset_y) & 0x7ff) << 11) | (uint32_t(gpu.m_n_drawoffset_x) & 0x7ff);
		GPU_TRACE(machine, 1, "GPU Info - Draw offset %08x\n", gpu.m_n_gpuinfo);
		break;
	case 7:
		gpu.m_n_gpuinfo = 2;
		GPU_TRACE(machine, 1, "GPU Info - GPU Type %08x\n", gpu.m_n_gpuinfo);
		break;
	case 8:
		gpu.m_n_gpuinfo = (gpu.m_n_lightgun_y << 16) | gpu.m_n_lightgun_x;
		GPU_TRACE(machine, 1, "GPU Info - lightgun coordinates %08x\n", gpu.m_n_gpuinfo);
		break;
	default:
		gpu.m_n_gpuinfo = 0;
		GPU_TRACE(machine, 0, "GPU Info - unknown request (%08x)\n", data);
		break;
	}
}

void control_write(uint32_t data)
{
	running_machine *machine = gpu.machine;
	switch (data >> 24)
	{
	case 0x00:
		GPU_TRACE(machine, 1, "reset gpu\n");
		gpu.m_n_gpu_buffer_offset = 0;
		gpu.m_n_gpustatus = k_status_reset;
		gpu.m_n_drawarea_x1 = gpu.m_n_drawarea_y1 = 0;
		gpu.m_n_drawarea_x2 = gpu.m_n_drawarea_y2 = 1023;
		gpu.m_n_drawoffset_x = gpu.m_n_drawoffset_y = 0;
		gpu.m_n_displaystartx = gpu.m_n_displaystarty = 0;
		gpu.m_n_horiz_disstart = 0x260;
		gpu.m_n_horiz_disend = 0xc60;
		gpu.m_n_vert_disstart = 0x010;
		gpu.m_n_vert_disend = 0x100;
		gpu.m_n_vramx = gpu.m_n_vramy = 0;
		gpu.m_n_twx = gpu.m_n_twy = 0;
		gpu.m_n_tww = gpu.m_n_twh = 255;
		// Must follow the assignment of the status word, from which the screen size is taken. VRAM
		// keeps its contents across this reset.
		psx_gpu_update_screen(machine);
		break;
	case 0x01:
		GPU_TRACE(machine, 1, "not handled: reset command buffer\n");
		gpu.m_n_gpu_buffer_offset = 0;
		break;
	case 0x02: GPU_TRACE(machine, 1, "not handled: reset irq\n"); break;
	case 0x03: gpu.m_n_gpustatus = (gpu.m_n_gpustatus & ~(1u << 23)) | (data & 1) << 23; break;
	case 0x04:
	{
		const uint32_t dir = data & 3;
		GPU_TRACE(machine, 1, "dma setup %d\n", dir);
		// The direction is kept in bits 29 and 30, and bit 25 is raised for directions 1 and 2.
		gpu.m_n_gpustatus = (gpu.m_n_gpustatus & ~(3u << 29 | 1u << 25)) | dir << 29 |
		                    ((dir == 1 || dir == 2) ? 1u << 25 : 0);
		break;
	}
	case 0x05:
		gpu.m_n_displaystartx = data & 0x3ff;
		gpu.m_n_displaystarty = (data >> 10) & 0x3ff;
		GPU_TRACE(machine, 1, "start of display area %d %d\n", gpu.m_n_displaystartx, gpu.m_n_displaystarty);
		break;
	case 0x06:
		gpu.m_n_horiz_disstart = data & 0xfff;
		gpu.m_n_horiz_disend = (data >> 12) & 0xfff;
		GPU_TRACE(machine, 1, "horizontal display range %d %d\n", gpu.m_n_horiz_disstart, gpu.m_n_horiz_disend);
		break;
	case 0x07:
		gpu.m_n_vert_disstart = data & 0x3ff;
		gpu.m_n_vert_disend = (data >> 10) & 0x7ff;
		GPU_TRACE(machine, 1, "vertical display range %d %d\n", gpu.m_n_vert_disstart, gpu.m_n_vert_disend);
		break;
	case 0x08:
		GPU_TRACE(machine, 1, "display mode %02x\n", data & 0xff);
		// Bits 0 to 5 go to 17 to 22 and bit 6 goes to 16. A mode of 0x01 sets bit 17 and selects
		// width 320; 0x40 sets bit 16 and selects 368.
		gpu.m_n_gpustatus = (gpu.m_n_gpustatus & ~(0x7fu << 16)) | (data & 0x3f) << 17 | ((data >> 6) & 1) << 16;
		psx_gpu_update_screen(machine);
		break;
	case 0x09: GPU_TRACE(machine, 1, "not handled: GPU Control 0x09: %08x\n", data); break;
	case 0x0d:
		GPU_TRACE(machine, 1, "reset lightgun coordinates %08x\n", data);
		gpu.m_n_lightgun_x = gpu.m_n_lightgun_y = 0;
		break;
	case 0x10: info_request(data); break;
	case 0x20: GPU_TRACE(machine, 1, "not handled: GPU Control 0x20: %08x\n", data); break;
	default: GPU_TRACE(machine, 0, "gpu_w( %08x ) unknown GPU command\n", data); break;
	}
}

// The screen size is not registered for saving, so it is rebuilt from the restored status word.
void gpu_postload(running_machine *machine, void *) { psx_gpu_update_screen(machine); }

} // namespace

/* ----- entry points ----- */

void psx_gpu_verboselog(running_machine *machine, int n_level, const char *s_fmt, ...)
{
	va_list v;
	va_start(v, s_fmt);
	psx_logv(machine, n_level, s_fmt, v);
	va_end(v);
}

uint32_t psx_gpu_r(address_space *, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
	// Reading has an effect: during a VRAM read each call moves two pixels on.
	case 0: return data_read();
	case 1:
		GPU_TRACE(gpu.machine, 1, "read GPU status (%08x)\n", gpu.m_n_gpustatus);
		// not ready for a command while a fill or copy runs
		if (attotime_compare(psx_gpu_busy_time(gpu.machine), attotime_zero) > 0)
			return gpu.m_n_gpustatus & ~(1u << 26);
		return gpu.m_n_gpustatus;
	default:
		GPU_TRACE(gpu.machine, 0, "gpu_r( %08x, %08x ) unknown register\n", offset, mem_mask);
		return 0;
	}
}

void psx_gpu_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	switch (offset)
	{
	case 0: command_word(data); break;
	case 1: control_write(data); break;
	default:
		GPU_TRACE(gpu.machine, 0, "gpu_w( %08x, %08x, %08x ) unknown register\n", offset, data, mem_mask);
		break;
	}
}

// Shared by the status read and command_word, so a program that polls and one that just writes see
// the same delay. A 16 by 16 fill takes about 4.8 microseconds and reports zero; a 256 by 240 fill
// reports about 1.14 ms.
attotime psx_gpu_busy_time(running_machine *machine)
{
	// work of less than a line's time is done before anyone can look
	const attotime line = attotime_make(0, ATTOSECONDS_PER_SECOND / 15734);
	const attotime now = timer_current_time(machine);
	const attotime rest =
	    attotime_compare(gpu.m_busy_until, now) > 0 ? attotime_subtract(gpu.m_busy_until, now) : attotime_zero;
	// The last line's worth, about 64 microseconds, is also reported as zero, so a wait ends
	// slightly early.
	return attotime_compare(rest, line) > 0 ? rest : attotime_zero;
}

void psx_gpu_dma_write(running_machine *, uint32_t *p_ram, int32_t n_size)
{
	// DMA words take the same path as CPU writes, so a list may stop in the middle of a command
	// and the next block continues it.
	for (int32_t i = 0; i < n_size; i++)
		command_word(p_ram[i]);
}

void psx_gpu_dma_read(running_machine *, uint32_t *p_ram, int32_t n_size)
{
	for (int32_t i = 0; i < n_size; i++)
		p_ram[i] = data_read();
}

void psx_gpu_reset(running_machine *machine)
{
	gpu.machine = machine;
	// Uses the control port's own reset, so both give the same state. The machine pointer must be
	// set first, as the reset reconfigures the screen.
	control_write(0x00000000);
}

void psx_gpu_vblank(running_device *cpu)
{
	// Toggled rather than set, so the bit tells alternate frames apart.
	gpu.m_n_gpustatus ^= 1u << 31;
	psx_irq_set(cpu->machine, 0x0001);
}

void psx_gpu_start_type2(running_machine *machine) { psx_gpu_start(machine); }

// Allocates VRAM, builds the tables and registers the state. It must come before psx_gpu_reset and
// any port access, since the drawing code does not check for missing VRAM.
void psx_gpu_start(running_machine *machine)
{
	gpu.machine = machine;
	const uint32_t width = uint32_t(video_screen_get_width(machine->primary_screen));
	const uint32_t height = uint32_t(video_screen_get_height(machine->primary_screen));
	// Columns wrap at 1,024, so a row is never shorter.
	gpu.m_n_vram_width = width < k_cols ? k_cols : width;
	gpu.m_n_vram_size = width * height;
	gpu.m_n_gpustatus = k_status_reset;
	gpu.m_busy_until = attotime_zero;
	gpu.m_n_gpuinfo = 0;
	gpu.m_n_gpu_buffer_offset = 0;
	gpu.m_n_lightgun_x = gpu.m_n_lightgun_y = 0;
	const uint32_t alloc = gpu.m_n_vram_width * height;
	gpu.m_p_vram = resource_pool_alloc_array_clear<uint16_t>(machine, alloc, __FILE__, __LINE__);
	// The modulo fills the whole table whatever the height, so a masked row number needs no
	// further check.
	for (uint32_t i = 0; i < uint32_t(k_rows); i++)
		gpu.m_p_vram_lines[i] = gpu.m_p_vram + (i % height) * gpu.m_n_vram_width;
	build_tables();

#define GPU_SAVE(name, field) \
	state_register_entry(machine, "globals", nullptr, 0, name, &gpu.field, sizeof(gpu.field), 1, __FILE__, __LINE__)
	// Registered as 64 single bytes, not as 16 words.
	state_register_entry(machine, "globals", nullptr, 0, "m_packet", gpu.m_packet, 1, sizeof(gpu.m_packet), __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "m_p_vram", gpu.m_p_vram, 2, gpu.m_n_vram_size, __FILE__,
	                     __LINE__);
	GPU_SAVE("m_n_gpu_buffer_offset", m_n_gpu_buffer_offset);
	// the next word's place in the 16-word packet
	state_require_index(machine, gpu.m_n_gpu_buffer_offset, 16, "the psx gpu's packet position");
	GPU_SAVE("m_busy_until.seconds", m_busy_until.seconds);
	GPU_SAVE("m_busy_until.attoseconds", m_busy_until.attoseconds);
	// now is subtracted from it
	timer_state_require_time(machine, gpu.m_busy_until, "the psx gpu's busy time");
	GPU_SAVE("m_n_vramx", m_n_vramx);
	GPU_SAVE("m_n_vramy", m_n_vramy);
	GPU_SAVE("m_n_twy", m_n_twy);
	GPU_SAVE("m_n_twx", m_n_twx);
	GPU_SAVE("m_n_tww", m_n_tww);
	GPU_SAVE("m_n_drawarea_x1", m_n_drawarea_x1);
	GPU_SAVE("m_n_drawarea_y1", m_n_drawarea_y1);
	GPU_SAVE("m_n_drawarea_x2", m_n_drawarea_x2);
	GPU_SAVE("m_n_drawarea_y2", m_n_drawarea_y2);
	// spans start and end inside the area: 10-bit columns and rows
	state_require_range(machine, gpu.m_n_drawarea_x1, 0, 1023, "the psx gpu's drawing area left");
	state_require_range(machine, gpu.m_n_drawarea_y1, 0, 1023, "the psx gpu's drawing area top");
	// With the right bound at 1023 or less and rows of at least 1,024 entries, a clipped span
	// cannot run past its row.
	state_require_range(machine, gpu.m_n_drawarea_x2, 0, 1023, "the psx gpu's drawing area right");
	state_require_range(machine, gpu.m_n_drawarea_y2, 0, 1023, "the psx gpu's drawing area bottom");
	GPU_SAVE("m_n_horiz_disstart", m_n_horiz_disstart);
	GPU_SAVE("m_n_horiz_disend", m_n_horiz_disend);
	GPU_SAVE("m_n_vert_disstart", m_n_vert_disstart);
	GPU_SAVE("m_n_vert_disend", m_n_vert_disend);
	// the picture's place: 12-bit dots, 10- and 11-bit lines, multiplied by
	// the screen's width and height when the display is on
	state_require_range(machine, gpu.m_n_horiz_disstart, 0, 0xfff, "the psx gpu's horizontal display range");
	state_require_range(machine, gpu.m_n_horiz_disend, 0, 0xfff, "the psx gpu's horizontal display range");
	state_require_range(machine, gpu.m_n_vert_disstart, 0, 0x3ff, "the psx gpu's vertical display range");
	state_require_range(machine, gpu.m_n_vert_disend, 0, 0x7ff, "the psx gpu's vertical display range");
	GPU_SAVE("m_b_reverseflag", m_b_reverseflag);
	GPU_SAVE("m_n_drawoffset_x", m_n_drawoffset_x);
	GPU_SAVE("m_n_drawoffset_y", m_n_drawoffset_y);
	// an 11-bit signed count, added to each vertex a primitive brings
	state_require_range(machine, gpu.m_n_drawoffset_x, -1024, 1023, "the psx gpu's drawing offset");
	state_require_range(machine, gpu.m_n_drawoffset_y, -1024, 1023, "the psx gpu's drawing offset");
	GPU_SAVE("m_n_displaystartx", m_n_displaystartx);
	GPU_SAVE("m_n_displaystarty", m_n_displaystarty);
	GPU_SAVE("m_n_gpustatus", m_n_gpustatus);
	GPU_SAVE("m_n_gpuinfo", m_n_gpuinfo);
	GPU_SAVE("m_n_lightgun_x", m_n_lightgun_x);
	GPU_SAVE("m_n_lightgun_y", m_n_lightgun_y);
	GPU_SAVE("psxgpu.n_tx", psxgpu.n_tx);
	GPU_SAVE("psxgpu.n_ty", psxgpu.n_ty);
	GPU_SAVE("psxgpu.n_abr", psxgpu.n_abr);
	GPU_SAVE("psxgpu.n_tp", psxgpu.n_tp);
	GPU_SAVE("psxgpu.n_ix", psxgpu.n_ix);
	GPU_SAVE("psxgpu.n_iy", psxgpu.n_iy);
	GPU_SAVE("psxgpu.n_ti", psxgpu.n_ti);
#undef GPU_SAVE
	// Runs after the fields are restored, which is when the status word can be used to size the
	// screen.
	state_register_postload_callback(machine, gpu_postload, nullptr);
}

void psx_gpu_palette_init(running_machine *machine, const uint8_t *)
{
	// Covers each 16-bit value so VRAM can be shown without masking; bit 15 is ignored, so the
	// upper half repeats the lower.
	for (uint32_t i = 0; i < 0x10000; i++)
	{
		const uint32_t r = i & 31, g = (i >> 5) & 31, b = (i >> 10) & 31;
		// Repeating the top bits at the bottom stretches 0-31 over 0-255: 31 becomes 255 and 16
		// becomes 132.
		const uint32_t r8 = (r << 3) | (r >> 2), g8 = (g << 3) | (g >> 2), b8 = (b << 3) | (b >> 2);
		palette_set_entry_color(machine->palette, i, rgb_t(0xff000000u | r8 << 16 | g8 << 8 | b8));
	}
}

void psx_gpu_update_screen(running_machine *machine)
{
	static const uint32_t widths[8] = { 256, 368, 320, 384, 512, 512, 640, 640 };
	const uint32_t st = gpu.m_n_gpustatus;
	const bool pal = (st >> 20) & 1;
	const uint32_t height = (pal ? 256 : 240) << ((st >> 19) & 1);
	// Bits 17 and 18 form the upper part of the index and bit 16 the lowest.
	const uint32_t width = widths[((st >> 17) & 3) << 1 | ((st >> 16) & 1)];
	gpu.m_n_screenwidth = width;
	gpu.m_n_screenheight = height;
	// Rectangle bounds are inclusive, hence the subtractions.
	rectangle visarea = { 0, int32_t(width) - 1, 0, int32_t(height) - 1 };
	// The frame period is in attoseconds, about 20 ms for PAL and 16.67 ms otherwise.
	video_screen_configure(machine->primary_screen, int32_t(width), int32_t(height), &visarea,
	                       pal ? 20000000545128448LL : 16666666763026432LL);
}

uint32_t psx_gpu_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint32_t st = gpu.m_n_gpustatus;
	if (st & (1u << 23))
	{
		bitmap_fill_rect(bitmap, cliprect, 0);
		return 0;
	}
	const bool pal = (st >> 20) & 1;
	const int32_t W = int32_t(gpu.m_n_screenwidth), H = int32_t(gpu.m_n_screenheight);
	const uint32_t sx = gpu.m_n_displaystartx;

	// Places the first line relative to the standard's top line. The reset range 0x010 to 0x100
	// gives top 0 and 240 rows on a non-PAL screen.
	int32_t top = int32_t(gpu.m_n_vert_disstart) - (pal ? 35 : 16);
	int32_t rows = int32_t(gpu.m_n_vert_disend) - int32_t(gpu.m_n_vert_disstart);
	int32_t skip = 0;
	if (top < 0)
	{
		// Lines above the screen are dropped from the source as well, so the picture moves up
		// instead of being squeezed.
		skip = -top;
		rows -= skip;
		top = 0;
	}
	if (st & (1u << 22))
		rows *= 2;
	if (rows > H - top)
		rows = H - top;
	if (rows <= 0)
		return 0;

	// The range counts 2,560 units across the full width. The reset values 0x260 and 0xc60 start
	// at 608 and span 2,560, so left is 0 and the picture fills the screen.
	int32_t left = (int32_t(gpu.m_n_horiz_disstart) - (pal ? 638 : 608)) * W / 2560;
	// The subtraction is unsigned: an end before the start wraps to a very large count, which the
	// limit below cuts to the room right of left.
	uint32_t ucols = (gpu.m_n_horiz_disend - gpu.m_n_horiz_disstart) * uint32_t(W) / 2560;
	int64_t cols = ucols;
	int32_t xskip = 0;
	if (left < 0)
	{
		xskip = -left;
		cols -= xskip;
		left = 0;
	}
	if (cols > W - left)
		cols = W - left;
	if (cols <= 0)
		return 0;

	// Rows of the clip rectangle only; the bitmap may be partly updated.
	int32_t r0 = 0, r1 = rows;
	if (cliprect != nullptr)
	{
		if (cliprect->min_y - top > r0)
			r0 = cliprect->min_y - top;
		// max_y is inclusive while r1 is one past the last row, hence the 1.
		if (cliprect->max_y - top + 1 < r1)
			r1 = cliprect->max_y - top + 1;
	}
	const bool rgb24 = (st >> 21) & 1;
	const uint32_t col0 = sx + uint32_t(xskip);
	// Large enough because the column count is limited to the screen width, 640 at most.
	uint16_t line[k_cols];
	for (int32_t r = r0; r < r1; r++)
	{
		const uint16_t *src = vram_row(gpu.m_n_displaystarty + uint32_t(skip) + uint32_t(r));
		if (!rgb24)
		{
			// A run that stays within the row is drawn straight from VRAM. Starting at column 1000
			// with 320 columns it would cross the edge after 24, so it is gathered in the line
			// buffer first.
			if ((col0 & (k_cols - 1)) + cols <= k_cols)
				bitmap_draw_scanline16(bitmap, left, top + r, int32_t(cols), src + (col0 & (k_cols - 1)), nullptr);
			else
			{
				for (int32_t i = 0; i < cols; i++)
					line[i] = src[(col0 + uint32_t(i)) & (k_cols - 1)];
				bitmap_draw_scanline16(bitmap, left, top + r, int32_t(cols), line, nullptr);
			}
			continue;
		}
		uint32_t c = col0;
		// Two 24-bit pixels fill three halfwords, so the source moves on by 3 for each 2 written.
		for (int32_t i = 0; i < cols; i += 2, c += 3)
		{
			const uint16_t h0 = src[c & (k_cols - 1)], h1 = src[(c + 1) & (k_cols - 1)];
			line[i] = uint16_t(d24_a[h0] | d24_b[h1]);
			// With an odd count the last pair has just one pixel, and the second must not be
			// written past the end of the line.
			if (i + 1 < cols)
				line[i + 1] = uint16_t(d24_d[h1] | d24_c[src[(c + 2) & (k_cols - 1)]]);
		}
		bitmap_draw_scanline16(bitmap, left, top + r, int32_t(cols), line, nullptr);
	}
	return 0;
}
