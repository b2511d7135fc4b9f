// Saturn VDP2 rotation plane: parameter table, picture cache and sampling.
//
// The plane is drawn unrotated by the ordinary renderer into a cache of
// 4096x4096 dots per parameter set and redrawn only when its record or the
// VRAM it read changes; each frame then costs one cache read per screen
// dot. A map whose sixteen planes are the same is drawn as one plane and
// wrapped by the sampling masks.
#include "drux/video/saturn_vdp2_update.h"

#include "emu/drawgfx.h"

#include <algorithm>

stv_vdp2_update_state stv_vdp2_update;

namespace {

constexpr uint32_t TVMODE = 0x000, RAMCTL = 0x00E, PLSZ = 0x03A, MPOFR = 0x03E;
constexpr uint32_t MPABRA = 0x050, MPABRB = 0x060, KTCTL = 0x0B4, KTAOF = 0x0B6, RPTA = 0x0BC, CCCTL = 0x0EC;
constexpr uint32_t CRAM_BYTES = STV_VDP2_CRAM_WORDS * 4;
constexpr int32_t CACHE_MASK = STV_VDP2_ROTATION_CACHE_SIZE - 1;

// Bits hi..lo of w, sign-extended from hi.
constexpr int32_t field(uint32_t w, int hi, int lo)
{
	const uint32_t keep = (hi == 31 ? 0xFFFFFFFFu : (2u << hi) - 1) & ~((1u << lo) - 1);
	uint32_t v = w & keep;
	if (hi < 31 && (w >> hi & 1))
		v |= ~((2u << hi) - 1);
	return int32_t(v);
}

static_assert(field(0x10000000, 29, 16) == 0x10000000, "a viewpoint of 0x1000 is +4096");
static_assert(field(0x20000000, 29, 16) == int32_t(0xE0000000), "bit 29 is the sign");
static_assert(field(0xFFFFFFFF, 18, 6) == -64, "kept bits only");

// 16.16 product.
inline int64_t mul(int64_t a, int64_t b)
{
	return (a * b) >> 16;
}

// Map size in dots by mode: cell mode by plane size, bitmap mode by bitmap size.
const int32_t cell_map_width[4] = { 2048, 4096, 0, 4096 };
const int32_t cell_map_height[4] = { 2048, 2048, 0, 4096 };
const int32_t bitmap_map_width[4] = { 512, 512, 1024, 1024 };
const int32_t bitmap_map_height[4] = { 256, 512, 256, 512 };

// A coefficient of the set's table: transparent, or its 16.16 value.
struct coefficient
{
	bool transparent;
	int32_t value;
};

coefficient read_coefficient(const stv_vdp2_state *s, int set, uint32_t number)
{
	const uint16_t ctl = uint16_t(stv_vdp2_reg(s, KTCTL) >> (set * 8));
	const uint32_t offset = (stv_vdp2_reg(s, KTAOF) >> (set * 8)) & 7;
	const bool in_cram = stv_vdp2_reg(s, RAMCTL) & 0x8000;
	const std::vector<uint32_t> &mem = in_cram ? s->cram : s->vram;
	const uint32_t bytes = in_cram ? CRAM_BYTES : STV_VDP2_VRAM_BYTES;

	// numbers come from 32-bit sums: the address wraps inside its memory
	if (ctl & 2)
	{
		const uint32_t byte = (offset * 0x20000 + number * 2) & (bytes - 1);
		const uint32_t w = mem[byte >> 2];
		const uint16_t h = uint16_t((byte & 2) ? w : (w >> 16));
		return { (h & 0x8000) != 0, field(h, 14, 0) * 64 };
	}
	const uint32_t byte = ((offset & 3) * 0x40000 + number * 4) & (bytes - 1);
	const uint32_t w = mem[byte >> 2];
	return { (w & 0x80000000u) != 0, field(w, 23, 0) };
}

}  // namespace

void stv_vdp2_update_state_reset(stv_vdp2_update_state *u)
{
	*u = stv_vdp2_update_state{};
}

void stv_vdp2_read_rotation_params(const stv_vdp2_state *s, int set, stv_vdp2_rotation_params *p)
{
	uint32_t addr = ((uint32_t(stv_vdp2_reg(s, RPTA)) << 16 | stv_vdp2_reg(s, RPTA + 2)) & 0x7FFFE) * 2;
	addr = set ? (addr | 0x80) : (addr & ~0x80u);
	uint32_t w[24];
	for (uint32_t i = 0; i < 24; i++)
		w[i] = s->vram[(addr / 4 + i) & (STV_VDP2_VRAM_WORDS - 1)];

	p->xst = field(w[0], 28, 6);
	p->yst = field(w[1], 28, 6);
	p->zst = field(w[2], 28, 6);
	p->dxst = field(w[3], 18, 6);
	p->dyst = field(w[4], 18, 6);
	p->dx = field(w[5], 18, 6);
	p->dy = field(w[6], 18, 6);
	p->A = field(w[7], 19, 6);
	p->B = field(w[8], 19, 6);
	p->C = field(w[9], 19, 6);
	p->D = field(w[10], 19, 6);
	p->E = field(w[11], 19, 6);
	p->F = field(w[12], 19, 6);
	p->px = field(w[13], 29, 16);
	p->py = field(w[13] << 16, 29, 16);
	p->pz = field(w[14], 29, 16);
	p->cx = field(w[15], 29, 16);
	p->cy = field(w[15] << 16, 29, 16);
	p->cz = field(w[16], 29, 16);
	p->mx = field(w[17], 29, 6);
	p->my = field(w[18], 29, 6);
	p->kx = field(w[19], 23, 0);
	p->ky = field(w[20], 23, 0);
	p->kast = w[21] & 0xFFFFFFC0u;
	p->dkast = field(w[22], 25, 6);
	p->dkax = field(w[23], 25, 6);
}

void stv_vdp2_draw_rotation(stv_vdp2_state *s, stv_vdp2_plane_state *ps, stv_vdp2_update_state *u, bitmap_t *bitmap,
                            const rectangle *cliprect, int set)
{
	stv_vdp2_plane &plane = ps->plane;
	const int n = set == 2 ? 1 : 0;

	// 1. the set's map of sixteen planes
	const uint32_t map_offset = (stv_vdp2_reg(s, MPOFR) >> (n * 4)) & 7;
	plane.bitmap_map = uint8_t(map_offset);
	for (uint32_t k = 0; k < 16; k++)
	{
		const uint16_t r = stv_vdp2_reg(s, (n ? MPABRB : MPABRA) + (k / 2) * 2);
		const uint32_t number = (k & 1) ? (r >> 8) & 0x3F : r & 0x3F;
		plane.map[k] = uint16_t(map_offset << 6 | number);
	}
	plane.map_count = 16;

	// 2. parameters, plane size and screen-over
	stv_vdp2_rotation_params p;
	stv_vdp2_read_rotation_params(s, n, &p);
	const uint16_t plsz = stv_vdp2_reg(s, PLSZ);
	plane.plane_size = uint8_t((plsz >> (n ? 12 : 8)) & 3);
	const int over = (plsz >> (n ? 14 : 10)) & 3;

	// 3. map size
	const int32_t c = plane.bitmap ? bitmap_map_width[plane.bitmap_size & 3] : cell_map_width[plane.plane_size];
	const int32_t d = plane.bitmap ? bitmap_map_height[plane.bitmap_size & 3] : cell_map_height[plane.plane_size];

	// 4. a plain table draws the plane as an ordinary one, where no
	// screen-over mode limits it
	if (over < 2 && p.A == 0x10000 && p.B == 0 && p.C == 0 && p.D == 0 && p.E == 0x10000 && p.F == 0 && p.dxst == 0 &&
	    p.dyst == 0x10000 && p.dx == 0x10000 && p.dy == 0)
	{
		plane.scroll_x = int16_t(p.mx >> 16);
		plane.scroll_y = int16_t(p.my >> 16);
		stv_vdp2_draw_plane(s, ps, bitmap, cliprect);
		return;
	}

	// 5. the cache and its rectangle
	stv_vdp2_rotation_cache &cache = s->rotation[n];
	if (!cache.bitmap)
		cache.bitmap = bitmap_create(STV_VDP2_ROTATION_CACHE_SIZE, STV_VDP2_ROTATION_CACHE_SIZE, BITMAP_FORMAT_RGB15);
	bool same_planes = true;
	for (int k = 0; k < 16; k++)
		same_planes = same_planes && plane.map[k] == plane.map[1];
	int32_t cw, ch;
	if (over == 3)
		cw = ch = 512;
	else if (!same_planes || plane.bitmap)
		cw = c, ch = d;
	else
		cw = c / 4, ch = d / 4;
	// an empty map (plane size 2 in cell mode) has nothing to sample
	if (cw <= 0 || ch <= 0)
		return;
	const int32_t mask_x = (cw - 1) & CACHE_MASK, mask_y = (ch - 1) & CACHE_MASK;
	const rectangle cache_rect = { 0, std::min(cw, STV_VDP2_ROTATION_CACHE_SIZE) - 1, 0,
		                           std::min(ch, STV_VDP2_ROTATION_CACHE_SIZE) - 1 };

	// 6. the cache holds the plane without window, colour calculation or offset
	const uint8_t window_control = plane.window_control, calc = plane.colour_calculation,
	              colour_offset = plane.colour_offset;
	plane.window_control = plane.colour_calculation = plane.colour_offset = 0;

	// 7. redraw on a stale cache or a changed record
	const uint8_t bit = uint8_t(1 << n);
	if ((s->rotation_stale & bit) || !(plane == u->cached[n]))
	{
		bitmap_fill_rect(cache.bitmap, &cache_rect, 0);
		stv_vdp2_draw_plane(s, ps, cache.bitmap, &cache_rect);
		s->rotation_in_use |= bit;
		s->rotation_stale &= uint8_t(~bit);
		u->cached[n] = plane;
		if (plane.bitmap)
		{
			// the bitmap's own words, so that a write to it redraws the cache
			static const uint32_t dot_bits[8] = { 4, 8, 16, 16, 32, 0, 0, 0 };
			cache.map_start = plane.bitmap_map * 0x20000u / 4;
			cache.map_end = cache.map_start + uint32_t(c) * uint32_t(d) * dot_bits[plane.colour_depth & 7] / 32;
			cache.chr_start = cache.chr_end = 0;
		}
		else
		{
			cache.map_start = ps->ranges.map_start;
			cache.map_end = ps->ranges.map_end;
			cache.chr_start = ps->ranges.chr_start;
			cache.chr_end = ps->ranges.chr_end;
		}
	}

	// 8. colour calculation, window shortcut and offset apply to the sampling
	plane.colour_calculation = calc;
	if (calc)
		plane.transparency = (stv_vdp2_reg(s, CCCTL) & 0x100) ? 2 : 3;
	plane.window_control = window_control;
	rectangle clip = *cliprect;
	stv_vdp2_window_clip(s, window_control, clip);
	plane.colour_offset = colour_offset;
	clip.min_x = std::max(clip.min_x, 0);
	clip.min_y = std::max(clip.min_y, 0);
	clip.max_x = std::min(clip.max_x, bitmap->width - 1);
	clip.max_y = std::min(clip.max_y, bitmap->height - 1);
	if (clip.min_x > clip.max_x || clip.min_y > clip.max_y)
		return;

	// 9. sampling
	const uint16_t tvmode = stv_vdp2_reg(s, TVMODE);
	const int h = (tvmode & 2) ? 1 : 0;
	const bool double_density = ((tvmode >> 6) & 3) == 3;
	const uint16_t ktctl = uint16_t(stv_vdp2_reg(s, KTCTL) >> (n * 8));
	const bool coefficients = ktctl & 1;
	const int coefficient_mode = (ktctl >> 2) & 3;
	const bool offset_on = plane.colour_offset & 1;
	const int offset_select = (plane.colour_offset >> 1) & 1;
	const int transparency = plane.transparency;
	const uint8_t alpha = plane.alpha;

	const int64_t dxp = mul(p.A, p.dx) + mul(p.B, p.dy);
	const int64_t dyp = mul(p.D, p.dx) + mul(p.E, p.dy);
	int64_t xp = mul(p.A, p.px - p.cx) + mul(p.B, p.py - p.cy) + mul(p.C, p.pz - p.cz) + p.cx + p.mx;
	const int64_t yp = mul(p.D, p.px - p.cx) + mul(p.E, p.py - p.cy) + mul(p.F, p.pz - p.cz) + p.cy + p.my;
	int64_t kx = p.kx, ky = p.ky;

	auto apply = [&](const coefficient &k) {
		switch (coefficient_mode)
		{
			case 0: kx = ky = k.value; break;
			case 1: kx = k.value; break;
			case 2: ky = k.value; break;
			default: xp = k.value; break;
		}
	};

	const bitmap_t *src = cache.bitmap;
	auto put = [&](int32_t x, int32_t y, int64_t sx, int64_t sy) {
		const int32_t ix = int32_t(sx >> 16), iy = int32_t(sy >> 16);
		if (over == 2 && ((ix & ~(c - 1)) || (iy & ~(d - 1))))
			return;
		if (over == 3 && (ix < 0 || ix > 511 || iy < 0 || iy > 511))
			return;
		uint16_t pix = *bitmap_addr16(src, iy & mask_y, ix & mask_x);
		if (offset_on)
			stv_vdp2_offset_pixel(s, pix, offset_select);
		uint16_t *dest = bitmap_addr16(bitmap, y, x);
		if (transparency == 0)
			*dest = pix;
		else if (pix == 0)
			return;
		else if (transparency == 1)
			*dest = pix;
		else if (transparency == 2)
			*dest = stv_vdp2_add_pixel(*dest, pix);
		else
			*dest = stv_vdp2_blend_pixel(*dest, pix, alpha);
	};

	for (int32_t y = clip.min_y; y <= clip.max_y; y++)
	{
		const int64_t v = double_density ? int64_t(y) * 0x8000 : int64_t(y) * 0x10000;
		const int64_t xs = p.xst + mul(p.dxst, v) - p.px;
		const int64_t ys = p.yst + mul(p.dyst, v) - p.py;
		const int64_t xsp = mul(p.A, xs) + mul(p.B, ys) + mul(p.C, p.zst - p.pz);
		const int64_t ysp = mul(p.D, xs) + mul(p.E, ys) + mul(p.F, p.zst - p.pz);
		const uint32_t l = uint32_t(double_density ? y >> 1 : y);
		const uint32_t line_number = p.kast + uint32_t(p.dkast) * l;

		if (!coefficients || p.dkax == 0)
		{
			if (coefficients)
			{
				const coefficient k = read_coefficient(s, n, line_number >> 16);
				if (k.transparent)
					continue;
				apply(k);
			}
			int64_t sx = xp + mul(kx, xsp), sy = yp + mul(ky, ysp);
			const int64_t step_x = mul(kx, dxp >> h), step_y = mul(ky, dyp >> h);
			for (int32_t x = clip.min_x; x <= clip.max_x; x++, sx += step_x, sy += step_y)
				put(x, y, sx, sy);
			continue;
		}

		for (int32_t x = clip.min_x; x <= clip.max_x; x++)
		{
			const coefficient k = read_coefficient(s, n, (line_number + uint32_t(p.dkax) * uint32_t(x)) >> 16);
			if (k.transparent)
				continue;
			apply(k);
			const int64_t dots = x >> h;
			put(x, y, xp + mul(kx, xsp + dxp * dots), yp + mul(ky, ysp + dyp * dots));
		}
	}
}

void stv_vdp2_rotate_plane(running_machine *, bitmap_t *bitmap, const rectangle *cliprect, int set)
{
	stv_vdp2_draw_rotation(&stv_vdp2, &stv_vdp2_planes, &stv_vdp2_update, bitmap, cliprect, set);
}
