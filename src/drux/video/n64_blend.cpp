// n64_blend.cpp - the RDP blender and pixel write: alpha compare, the blend
// equations, dithering and the colour and coverage store of 16-bit
// (RGBA5551 plus two hidden bits) and 32-bit (RGBA8888) colour images.
#include "drux/video/n64.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

void Processor::SET_BLENDER_INPUT(int cycle, int which, uint32_t color_code, uint32_t alpha_code)
{
	ColorInputs &in = m_color_inputs;
	cycle &= 1;
	Color *c;
	switch (color_code & 3)
	{
		case 0: c = cycle ? &m_blended_pixel_color : &m_pixel_color; break;
		case 1: c = &m_memory_color; break;
		case 2: c = &m_blend_color; break;
		default: c = &m_fog_color; break;
	}
	Color *a;
	if (!which)
	{
		in.blender1a_r[cycle] = &c->i.r;
		in.blender1a_g[cycle] = &c->i.g;
		in.blender1a_b[cycle] = &c->i.b;
		switch (alpha_code & 3)
		{
			case 0: a = &m_pixel_color; break;
			case 1: a = &m_fog_color; break;
			case 2: a = &m_shade_color; break;
			default: a = &m_zero_color; break;
		}
		in.blender1b_a[cycle] = &a->i.a;
	}
	else
	{
		in.blender2a_r[cycle] = &c->i.r;
		in.blender2a_g[cycle] = &c->i.g;
		in.blender2a_b[cycle] = &c->i.b;
		switch (alpha_code & 3)
		{
			case 0: a = &m_inv_pixel_color; break;
			case 1: a = &m_memory_color; break;
			case 2: a = &m_one_color; break;
			default: a = &m_zero_color; break;
		}
		in.blender2b_a[cycle] = &a->i.a;
	}
}

// Rewires both cycles from the decoded Set_Other_Modes fields.
void Processor::SetBlenderInputs()
{
	SET_BLENDER_INPUT(0, 0, m_other_modes.blend_m1a_0, m_other_modes.blend_m1b_0);
	SET_BLENDER_INPUT(0, 1, m_other_modes.blend_m2a_0, m_other_modes.blend_m2b_0);
	SET_BLENDER_INPUT(1, 0, m_other_modes.blend_m1a_1, m_other_modes.blend_m1b_1);
	SET_BLENDER_INPUT(1, 1, m_other_modes.blend_m2a_1, m_other_modes.blend_m2b_1);
	m_misc_state.m_special_bsel0 = m_other_modes.blend_m2b_0 == 1 ? 2 : 0;
	m_misc_state.m_special_bsel1 = m_other_modes.blend_m2b_1 == 1 ? 2 : 0;
}

bool Processor::AlphaCompare(uint32_t alpha)
{
	if (!m_other_modes.alpha_compare_en)
		return true;
	if (m_other_modes.dither_alpha_en)
	{
		m_misc_state.m_dither_seed = (m_misc_state.m_dither_seed + 19) & 0xFF;
		return alpha > m_misc_state.m_dither_seed;
	}
	return alpha > m_blend_color.i.a;
}

// Reads a cycle's inputs: the 1b alpha (its complement goes to the 2b code 0
// source first), then the 2b alpha; returns K.
inline uint32_t Processor::blend_inputs(int cycle, uint32_t &a1, uint32_t &a2)
{
	a1 = *m_color_inputs.blender1b_a[cycle];
	m_inv_pixel_color.i.a = uint8_t(~a1);
	a2 = *m_color_inputs.blender2b_a[cycle];
	if (cycle ? m_misc_state.m_special_bsel1 : m_misc_state.m_special_bsel0)
	{
		a1 &= 0xE0;
		return 32;
	}
	return 8;
}

void Processor::BlendEquationNormal(int cycle, uint32_t *rgb)
{
	uint32_t a1, a2;
	const uint32_t k = blend_inputs(cycle, a1, a2);
	const ColorInputs &in = m_color_inputs;
	rgb[0] = blend_normal(*in.blender1a_r[cycle], a1, *in.blender2a_r[cycle], a2, k);
	rgb[1] = blend_normal(*in.blender1a_g[cycle], a1, *in.blender2a_g[cycle], a2, k);
	rgb[2] = blend_normal(*in.blender1a_b[cycle], a1, *in.blender2a_b[cycle], a2, k);
}

void Processor::BlendEquationDivide(int cycle, uint32_t *rgb)
{
	uint32_t a1, a2;
	const uint32_t k = blend_inputs(cycle, a1, a2);
	const ColorInputs &in = m_color_inputs;
	rgb[0] = blend_divide(*in.blender1a_r[cycle], a1, *in.blender2a_r[cycle], a2, k);
	rgb[1] = blend_divide(*in.blender1a_g[cycle], a1, *in.blender2a_g[cycle], a2, k);
	rgb[2] = blend_divide(*in.blender1a_b[cycle], a1, *in.blender2a_b[cycle], a2, k);
}

void Processor::Dither(uint32_t *rgb, uint32_t dither)
{
	for (int c = 0; c < 3; c++)
		rgb[c] = dither_channel(rgb[c], dither);
}

// The colour of both blender cycles; false when the alpha compare or a
// coverage of 0 drops the pixel.
bool Processor::blend_color(uint32_t color, uint32_t memory_rgb, uint32_t memcvg, uint32_t *rgb)
{
	if (!AlphaCompare(color & 0xFF))
		return false;
	if (m_misc_state.m_curpixel_cvg == 0)
		return false;
	m_pixel_color.c = color;
	if (!m_other_modes.z_compare_en)
		m_misc_state.m_curpixel_overlap = 0;
	m_memory_color.c = (memory_rgb & ~0xFFu) | ((memcvg << 5) & 0xFF);

	const uint32_t cycle = m_other_modes.cycle_type;
	if (cycle == 1)
	{
		if (m_other_modes.force_blend)
			BlendEquationNormal(0, rgb);
		else
			BlendEquationDivide(0, rgb);
		const uint32_t c = rgb[0] << 24 | rgb[1] << 16 | rgb[2] << 8;
		m_blended_pixel_color.c = (m_blended_pixel_color.c & 0xFF) | c;
		m_pixel_color.c = (m_pixel_color.c & 0xFF) | c;
	}
	const int n = cycle == 1 ? 1 : 0;
	if (m_other_modes.force_blend)
		BlendEquationNormal(n, rgb);
	else if (m_misc_state.m_curpixel_overlap)
		BlendEquationDivide(n, rgb);
	else
	{
		rgb[0] = *m_color_inputs.blender1a_r[n];
		rgb[1] = *m_color_inputs.blender1a_g[n];
		rgb[2] = *m_color_inputs.blender1a_b[n];
	}
	return true;
}

bool Processor::Blend16Bit(uint16_t &pixel, uint8_t &hidden, uint32_t c1, uint32_t c2, uint32_t dither)
{
	const uint32_t cycle = m_other_modes.cycle_type;
	if (cycle > 1)
		throw emu_fatalerror("Unsupported cycle type for Blend16Bit: %d\n", cycle);
	const uint32_t memcvg = m_other_modes.image_read_en ? ((pixel & 1) << 2) | (hidden & 3) : 7;
	uint32_t rgb[3];
	if (!blend_color(cycle ? c2 : c1, m_rgba16_table[pixel], memcvg, rgb))
		return false;
	if (m_other_modes.rgb_dither_sel < 2 &&
	    ((rgb[0] ^ m_memory_color.i.r) & 0xF8 || (rgb[1] ^ m_memory_color.i.g) & 0xF8 ||
	     (rgb[2] ^ m_memory_color.i.b) & 0xF8))
		Dither(rgb, dither);
	return WritePixel16(pixel, hidden, rgb[0], rgb[1], rgb[2]);
}

bool Processor::Blend32Bit(uint32_t &pixel, uint32_t c1, uint32_t c2)
{
	const uint32_t cycle = m_other_modes.cycle_type;
	if (cycle > 1)
		throw emu_fatalerror("Unsupported cycle type for Blend16Bit: %d\n", cycle);
	const uint32_t memcvg = m_other_modes.image_read_en ? (pixel >> 5) & 7 : 7;
	uint32_t rgb[3];
	if (!blend_color(cycle ? c2 : c1, pixel, memcvg, rgb))
		return false;
	return WritePixel32(pixel, rgb[0], rgb[1], rgb[2]);
}

bool Processor::Blend(const PixelRef &px, uint32_t c1, uint32_t c2, uint32_t dither)
{
	switch (m_misc_state.m_fb_size)
	{
		case 2: return Blend16Bit(*px.half, *px.hidden, c1, c2, dither);
		case 3: return Blend32Bit(*px.word, c1, c2);
		default: throw emu_fatalerror("Unsupported bit depth: %d\n", m_misc_state.m_fb_size);
	}
}

// The coverage a pixel write stores; false when color_on_cvg keeps the
// colour (then only the coverage in wrap is stored).
inline bool Processor::write_coverage(uint32_t memcvg, uint32_t &v)
{
	if (!m_other_modes.z_compare_en)
		m_misc_state.m_curpixel_overlap = 0;
	const uint32_t newcvg = m_misc_state.m_curpixel_cvg + memcvg + 1;
	const bool wrap = newcvg > 8;
	const uint32_t wrapcvg = wrap ? newcvg - 9 : newcvg - 1;
	const uint32_t clampcvg = wrap ? 7 : newcvg - 1;
	m_misc_state.m_curpixel_cvg--;
	if (m_other_modes.color_on_cvg && !wrap)
	{
		v = wrapcvg;
		return false;
	}
	switch (m_other_modes.cvg_dest & 3)
	{
		case 0: v = (m_other_modes.force_blend || m_misc_state.m_curpixel_overlap) ? clampcvg : m_misc_state.m_curpixel_cvg; break;
		case 1: v = wrapcvg; break;
		case 2: v = 7; break;
		default: v = memcvg; break;
	}
	return true;
}

bool Processor::WritePixel16(uint16_t &pixel, uint8_t &hidden, uint32_t r, uint32_t g, uint32_t b)
{
	const uint32_t memcvg = m_other_modes.image_read_en ? ((pixel & 1) << 2) | (hidden & 3) : 7;
	uint32_t v;
	if (!write_coverage(memcvg, v))
	{
		pixel = uint16_t((pixel & ~1u) | ((v >> 2) & 1));
		hidden = uint8_t(v & 3);
		return false;
	}
	pixel = uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | ((v >> 2) & 1));
	hidden = uint8_t(v & 3);
	return true;
}

bool Processor::WritePixel32(uint32_t &pixel, uint32_t r, uint32_t g, uint32_t b)
{
	const uint32_t memcvg = m_other_modes.image_read_en ? (pixel >> 5) & 7 : 7;
	uint32_t v;
	if (!write_coverage(memcvg, v))
	{
		pixel = (pixel & ~0xFFu) | ((v << 5) & 0xFF);
		return false;
	}
	const uint32_t alpha = (m_other_modes.cvg_dest & 3) == 3 ? pixel & 0xFF : (v & 7) << 5;
	pixel = r << 24 | g << 16 | b << 8 | alpha;
	return true;
}

} // namespace RDP
} // namespace N64
