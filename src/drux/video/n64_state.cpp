// n64_state.cpp - the RDP state's construction (the lookup tables and the
// defaults of the combiner and blender inputs), the wiring of the pipeline
// stages, and the drawing commands' decode.
#include "drux/video/n64.h"

#include "drux/machine/n64.h"

#include <cmath>
#include <cstring>

namespace N64 {
namespace RDP {

// Runs on the zero-filled state.
Processor::Processor()
{
	// Entry n from 1 to 10 is the mask of n low bits, so 5 gives 31. Entry 0 and those above 10
	// keep all ten bits.
	static constexpr uint32_t maskbits[16] = { 0x3FF, 1, 3, 7, 15, 31, 63, 127, 255, 511,
	                                           0x3FF, 0x3FF, 0x3FF, 0x3FF, 0x3FF, 0x3FF };
	std::memcpy(m_tex_pipe.m_maskbits_table, maskbits, sizeof(maskbits));
	m_status = 0x88;

	for (uint32_t x = 0; x < 0x10000; x++)
	{
		m_rgba16_table[x] = rgba16_expand(x);
		m_ia16_table[x] = ia16_expand(x);
	}
	// The index packs the three factors as bytes, the first one highest; lookups must pack them
	// the same way.
	for (uint32_t i = 0; i < (1u << 24); i++)
		m_combine_product_table[i] = int16_t(combine_product(i >> 16, (i >> 8) & 0xFF, i & 0xFF));
	// Here the upper 16 bits of the index are a signed value and the low byte is the second
	// operand: index 0xFFFF05 stands for -1 and 5.
	for (uint32_t i = 0; i < (1u << 24); i++)
		m_combine_clamp_table[i] = combine_clamp(int16_t(uint16_t(i >> 8)), i & 0xFF);

	for (int i = 0; i < 8; i++)
		m_tiles[i].num = i;

	m_one_color.c = 0xFFFFFFFF;
	m_zero_color.c = 0;
	// The inputs are pointers, so they get valid targets before any mode is set. They point into
	// this object: a plain copy of it would go on reading the original's colours.
	ColorInputs &in = m_color_inputs;
	for (int n = 0; n < 2; n++)
	{
		in.combiner_rgbsub_a_r[n] = in.combiner_rgbsub_b_r[n] = in.combiner_rgbmul_r[n] = in.combiner_rgbadd_r[n] = &m_one_color.i.r;
		in.combiner_rgbsub_a_g[n] = in.combiner_rgbsub_b_g[n] = in.combiner_rgbmul_g[n] = in.combiner_rgbadd_g[n] = &m_one_color.i.g;
		in.combiner_rgbsub_a_b[n] = in.combiner_rgbsub_b_b[n] = in.combiner_rgbmul_b[n] = in.combiner_rgbadd_b[n] = &m_one_color.i.b;
		in.combiner_alphasub_a[n] = in.combiner_alphasub_b[n] = in.combiner_alphamul[n] = in.combiner_alphaadd[n] = &m_one_color.i.a;
		in.blender1a_r[n] = in.blender1a_g[n] = in.blender1a_b[n] = in.blender1b_a[n] = &m_pixel_color.i.r;
		in.blender2a_r[n] = in.blender2a_g[n] = in.blender2a_b[n] = in.blender2b_a[n] = &m_pixel_color.i.r;
	}

	std::memset(m_hidden_bits, 3, sizeof(m_hidden_bits));
	// Gamma is a square root scaled to a byte: entry 64 is 2 * 64 = 128 and entry 255 is 2 * 127 =
	// 254, as the root is cut to an integer before doubling.
	for (int i = 0; i < 256; i++)
		m_gamma_table[i] = 2 * uint32_t(std::sqrt(double(64 * i)));
	// The index has six more low bits than the table above, leaving room for dither; entry 64 * i
	// equals m_gamma_table[i].
	for (int i = 0; i < 0x4000; i++)
		m_gamma_dither_table[i] = 2 * uint32_t(std::sqrt(double(i)));
	z_build_table(m_z_com_table);
}

void Processor::wire_pipeline(running_machine *machine)
{
	m_machine = machine;
	m_rdram = rdram;
	// One set of pointers is assigned to the PipeRefs base of each stage, which leaves the stage's
	// other fields alone. The stages share this object's modes and tiles, so it must stay where it
	// is.
	PipeRefs refs;
	refs.m_machine = machine;
	refs.m_rdp = this;
	refs.m_other_modes = &m_other_modes;
	refs.m_misc_state = &m_misc_state;
	static_cast<PipeRefs &>(m_blender) = refs;
	static_cast<PipeRefs &>(m_framebuffer) = refs;
	static_cast<PipeRefs &>(m_tex_pipe) = refs;
	static_cast<PipeRefs &>(m_tex_pipe.m_tex_fetch) = refs;
	m_tex_pipe.m_tex_fetch.m_tiles = m_tiles;
}

void Processor::Triangle(uint32_t w1, uint32_t)
{
	// The low three bits of the command number select shade (4), texture (2) and depth (1). The
	// second word goes unused because triangle_walk reads the command buffer itself.
	const int op = (w1 >> 24) & 7;
	triangle_command(op & 4, op & 2, op & 1);
}

namespace {

// Needs four words at w. The first holds the far corner and tile and near corner share the second;
// s, t and the steps are signed halves.
TexRectangle texture_rectangle(const uint32_t *w, bool flip)
{
	TexRectangle rect;
	rect.tilenum = (w[1] >> 24) & 7;
	rect.xl = uint16_t((w[0] >> 12) & 0xFFF);
	rect.yl = uint16_t(w[0] & 0xFFF);
	rect.xh = uint16_t((w[1] >> 12) & 0xFFF);
	rect.yh = uint16_t(w[1] & 0xFFF);
	rect.s = int16_t(w[2] >> 16);
	rect.t = int16_t(w[2]);
	rect.dsdx = int16_t(w[3] >> 16);
	rect.dtdy = int16_t(w[3]);
	rect.flip = flip;
	return rect;
}

} // namespace

void Processor::Texture_Rectangle(uint32_t, uint32_t)
{
	// The command is longer than the two words passed as arguments, so it is read from the buffer.
	DrawTexturedRectangle(texture_rectangle(&m_cmd_data[m_cmd_cur], false));
}

void Processor::Texture_Rectangle_Flip(uint32_t, uint32_t)
{
	DrawTexturedRectangle(texture_rectangle(&m_cmd_data[m_cmd_cur], true));
}

void Processor::Fill_Rectangle(uint32_t w1, uint32_t w2)
{
	FillRectangle rect;
	rect.xl = uint16_t((w1 >> 12) & 0xFFF);
	rect.yl = uint16_t(w1 & 0xFFF);
	rect.xh = uint16_t((w2 >> 12) & 0xFFF);
	rect.yh = uint16_t(w2 & 0xFFF);
	DrawFillRectangle(rect);
}

} // namespace RDP
} // namespace N64
