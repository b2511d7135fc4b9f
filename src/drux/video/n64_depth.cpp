// n64_depth.cpp - the RDP depth test with its coverage and blend-enable side
// effects, the depth store, the coverage-times-alpha step and the
// perspective divide.
#include "drux/video/n64.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

// Returns whether the pixel passes. It also sets m_curpixel_overlap and may change m_curpixel_cvg,
// even when the pixel fails, so code using either must run afterwards.
bool Processor::z_compare(uint32_t cpixel, uint8_t chidden, uint16_t zword, uint8_t zhidden, uint32_t sz, uint32_t dzpix)
{
	const uint32_t oz = z_decode(zword);
	uint32_t dzmem = dz_decode(zword, zhidden);
	const uint32_t ez = (oz >> 15) & 0xF;
	sz &= 0x3FFFF;

	// Tested on the decoded dzmem, before the widening below changes it.
	const bool force = dzmem == 0x8000 && ez <= 2;
	if (ez <= 2)
	{
		// The minimum is 16, 8 or 4 for ez 0, 1 or 2: a dzmem of 1 at ez 0 doubles to 2 and is
		// raised to 16.
		const uint32_t least = 16u >> ez;
		dzmem = 2 * dzmem > least ? 2 * dzmem : least;
	}
	if (dzmem > 0x8000)
		dzmem = 0xFFFF;

	const uint32_t dznew = dzmem > (dzpix & 0xFFFF) ? dzmem : (dzpix & 0xFFFF);
	const uint32_t dz8 = (dznew << 3) & 0x3FFFF;

	// The first test keeps the unsigned subtraction from wrapping to a huge value when sz is
	// smaller than dz8.
	bool a = sz < dz8 ? true : sz - dz8 <= oz;
	bool b = sz + dz8 >= oz;
	if (force)
		a = b = true;

	m_misc_state.m_curpixel_overlap = 0;
	uint32_t memcvg;
	switch (m_misc_state.m_fb_size)
	{
		case 2: memcvg = ((cpixel & 1) << 2) | (chidden & 3); break;
		case 3: memcvg = (cpixel >> 5) & 7; break;
		case 1: memcvg = 0; break;
		default: throw emu_fatalerror("z_compare: fb_size = %d", m_misc_state.m_fb_size);
	}
	if (!m_other_modes.image_read_en)
		memcvg = 7;

	uint32_t &cvg = m_misc_state.m_curpixel_cvg;
	// memcvg holds coverage minus one, cvg the count itself: 3 with 5 gives 7 and fits, 3 with 6
	// gives 8 and overflows.
	const bool overflow = memcvg + cvg - 1 > 7;
	if (m_other_modes.force_blend)
		m_misc_state.m_curpixel_overlap = 1;
	else
		m_misc_state.m_curpixel_overlap = (!overflow && m_other_modes.antialias_en && b) ? 1 : 0;

	const bool lt = sz < oz;
	if (m_other_modes.z_mode == 1 && lt && b && overflow)
	{
		const uint32_t k = dz8 & 0x1F;
		cvg = ((((dzmem >> k) - (sz >> k)) & 0xF) * (cvg - 1) >> 3) & 0xF;
	}
	if (cvg > 8)
		cvg = 8;

	// Modes 0 and 1 demand a strictly nearer depth once coverage overflows, otherwise a lies
	// within tolerance. The default case needs sz within dz8 of oz on both sides.
	switch (m_other_modes.z_mode & 3)
	{
		case 0:
		case 1: return overflow ? lt : a;
		case 2: return lt;
		default: return a && b;
	}
}

void Processor::z_store(uint16_t &zword, uint8_t &zhidden, uint32_t sz, uint32_t dzpix)
{
	z_encode(m_z_com_table, zword, zhidden, sz, dzpix);
}

void Processor::alpha_coverage_step(uint32_t &color)
{
	uint32_t a = color & 0xFF;
	if (m_other_modes.cvg_times_alpha)
	{
		// The 4 rounds p >> 3: alpha 128 with coverage 8 gives 1028, so coverage becomes 4 and
		// alpha stays 128.
		const uint32_t p = a * m_misc_state.m_curpixel_cvg + 4;
		m_misc_state.m_curpixel_cvg = p >> 8;
		if (m_other_modes.alpha_cvg_select)
			a = (p >> 3) > 255 ? 255 : p >> 3;
	}
	else if (m_other_modes.alpha_cvg_select)
	{
		// Coverage 8 gives 256, hence the limit of 255.
		const uint32_t v = m_misc_state.m_curpixel_cvg << 5;
		a = v > 255 ? 255 : v;
	}
	color = (color & ~0xFFu) | a;
}

void Processor::tcdiv(int32_t s, int32_t t, int32_t w, int32_t &sss, int32_t &sst) const
{
	// The RDP:: qualifier selects the namespace function; the bare name would find this member.
	RDP::tcdiv(m_norm_point_rom, m_norm_slope_rom, s, t, w, sss, sst);
}

} // namespace RDP
} // namespace N64
