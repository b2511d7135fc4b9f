// n64_blend.cpp - the RDP blender's inputs, wired by Set_Other_Modes; the
// blend itself (alpha compare, equations, dithering, pixel write) is in
// n64_pixel.h.
#include "drux/video/n64_pixel.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

// Stores addresses of colour bytes, not values, so a later write to a colour register takes effect
// without rewiring. The addresses point into this object, so it must stay where it is. A zero
// which wires the first colour and alpha pair, any other value the second.
void Processor::SET_BLENDER_INPUT(int cycle, int which, uint32_t color_code, uint32_t alpha_code)
{
	ColorInputs &in = m_color_inputs;
	cycle &= 1;
	Color *c;
	switch (color_code & 3)
	{
		// Only colour code 0 depends on the cycle; the alpha tables below are the same for both.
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
			// The second alpha has its own table: code 2 reads the constant 0xff set by the
			// constructor.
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
	// Alpha code 1, the memory alpha, gives 2 and any other code 0. The test is on the unmasked
	// field, so the decoder must deliver 0..3.
	m_misc_state.m_special_bsel0 = m_other_modes.blend_m2b_0 == 1 ? 2 : 0;
	m_misc_state.m_special_bsel1 = m_other_modes.blend_m2b_1 == 1 ? 2 : 0;
}

} // namespace RDP
} // namespace N64
