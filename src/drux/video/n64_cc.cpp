// n64_cc.cpp - the RDP colour combiner's inputs, resolved into byte
// references when Set_Combine runs; (A - B) * C + D per channel is
// CombineColor in n64_pixel.h.
#include "drux/video/n64_pixel.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

namespace {

// The bytes of a colour register as an RGB input.
inline void rgb_of(Color *c, uint8_t *&r, uint8_t *&g, uint8_t *&b)
{
	r = &c->i.r;
	g = &c->i.g;
	b = &c->i.b;
}

} // namespace

// Codes 0-5 select the same registers in every input.
Color *Processor::combiner_register(uint32_t code)
{
	// Codes 6 and up return null because their meaning differs from input to input; each caller
	// masks the code to its field width and resolves those itself.
	Color *const regs[6] = { &m_combined_color, &m_texel0_color, &m_texel1_color, &m_prim_color, &m_shade_color, &m_env_color };
	return code < 6 ? regs[code] : nullptr;
}

void Processor::SET_SUBA_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b)
{
	Color *c = combiner_register(code & 15);
	// Codes 8-15 all read as zero.
	if (!c)
		c = (code & 15) == 6 ? &m_one_color : (code & 15) == 7 ? &m_noise_color : &m_zero_color;
	rgb_of(c, r, g, b);
}

// Input B has a four-bit selector like input A, but codes 6 and 7 are handled before the register
// table's null result is replaced by zero.
void Processor::SET_SUBB_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b)
{
	Color *c = combiner_register(code & 15);
	if ((code & 15) == 6)
	{
		// the key-centre input is not built: it reads as zero
		n64_log_once(N64_LOG_RDP_KEY_CENTER, "SET_SUBB_RGB_INPUT: key_center\n");
		return rgb_of(&m_zero_color, r, g, b);
	}
	if ((code & 15) == 7)
	{
		// All three channels share one byte, the low one of m_k4 on the little-endian host that
		// Color also assumes.
		r = g = b = reinterpret_cast<uint8_t *>(&m_k4);
		return;
	}
	rgb_of(c ? c : &m_zero_color, r, g, b);
}

void Processor::SET_MUL_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b)
{
	// C has a five-bit selector. Whole registers are resolved first, which leaves codes 7-15 for
	// the switch, where a single byte feeds all three channels.
	code &= 31;
	if (Color *c = combiner_register(code))
		return rgb_of(c, r, g, b);
	if (code == 6)
		return rgb_of(&m_key_scale, r, g, b);
	// Has to come before the switch: the default case would look up code - 7, at least 9 here, and
	// get a null register.
	if (code >= 16)
		return rgb_of(&m_zero_color, r, g, b);
	uint8_t *v;
	// Only 8-12 reach the default case, so code - 7 is 1..5 and the lookup can't return null; code
	// 10, for example, gives 3, the alpha of m_prim_color.
	switch (code)
	{
		case 7: v = &m_combined_color.i.a; break;
		case 13: v = &m_lod_frac; break;
		case 14: v = &m_prim_lod_frac; break;
		case 15: v = reinterpret_cast<uint8_t *>(&m_k5); break;
		default: v = &combiner_register(code - 7)->i.a; break; // 8-12: the alphas of texel 0 .. env
	}
	r = g = b = v;
}

// D has a three-bit selector, so code 7 is the only one left to read as zero.
void Processor::SET_ADD_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b)
{
	Color *c = combiner_register(code & 7);
	rgb_of(c ? c : (code & 7) == 6 ? &m_one_color : &m_zero_color, r, g, b);
}

// Serves the A, B and D alphas, which share one code table: 0-5 the registers' alphas, 6 the
// constant 0xff, 7 zero.
void Processor::SET_SUB_ALPHA_INPUT(uint32_t code, uint8_t *&a)
{
	Color *c = combiner_register(code & 7);
	a = &(c ? c : (code & 7) == 6 ? &m_one_color : &m_zero_color)->i.a;
}

void Processor::SET_MUL_ALPHA_INPUT(uint32_t code, uint8_t *&a)
{
	// Code 0 means m_lod_frac here, not the combined alpha, so it is tested before the register
	// table is consulted. Code 7 is also kept away from the table, which would return null.
	code &= 7;
	if (code == 0)
		a = &m_lod_frac;
	else if (code == 6)
		a = &m_prim_lod_frac;
	else
		a = &(code == 7 ? &m_zero_color : combiner_register(code))->i.a;
}

// Rewires both cycles from the decoded Set_Combine selectors.
void Processor::SetCombinerInputs()
{
	// Rows are cycles and match the index of the ColorInputs arrays; columns run A, B, C, D for
	// RGB, then A, B, C, D for alpha.
	const int32_t codes[2][8] = {
		{ m_combine.suba_rgb0, m_combine.subb_rgb0, m_combine.mul_rgb0, m_combine.add_rgb0,
		  m_combine.suba_a0, m_combine.subb_a0, m_combine.mul_a0, m_combine.add_a0 },
		{ m_combine.suba_rgb1, m_combine.subb_rgb1, m_combine.mul_rgb1, m_combine.add_rgb1,
		  m_combine.suba_a1, m_combine.subb_a1, m_combine.mul_a1, m_combine.add_a1 }
	};
	ColorInputs &in = m_color_inputs;
	for (int n = 0; n < 2; n++)
	{
		SET_SUBA_RGB_INPUT(codes[n][0], in.combiner_rgbsub_a_r[n], in.combiner_rgbsub_a_g[n], in.combiner_rgbsub_a_b[n]);
		SET_SUBB_RGB_INPUT(codes[n][1], in.combiner_rgbsub_b_r[n], in.combiner_rgbsub_b_g[n], in.combiner_rgbsub_b_b[n]);
		SET_MUL_RGB_INPUT(codes[n][2], in.combiner_rgbmul_r[n], in.combiner_rgbmul_g[n], in.combiner_rgbmul_b[n]);
		SET_ADD_RGB_INPUT(codes[n][3], in.combiner_rgbadd_r[n], in.combiner_rgbadd_g[n], in.combiner_rgbadd_b[n]);
		SET_SUB_ALPHA_INPUT(codes[n][4], in.combiner_alphasub_a[n]);
		SET_SUB_ALPHA_INPUT(codes[n][5], in.combiner_alphasub_b[n]);
		SET_MUL_ALPHA_INPUT(codes[n][6], in.combiner_alphamul[n]);
		SET_SUB_ALPHA_INPUT(codes[n][7], in.combiner_alphaadd[n]);
	}
}

} // namespace RDP
} // namespace N64
