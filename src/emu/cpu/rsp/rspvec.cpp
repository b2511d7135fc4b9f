// rspvec.cpp - the RSP vector unit: loads and stores, moves and the
// reciprocal unit, multiplies, add and subtract, compares and clips, logic.
#include "emu/cpu/rsp/rspcore.h"

#include "emu/cpu/rsp/rspdasm.h"
#include "emu/machine.h"

#include <algorithm>
#include <emmintrin.h>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// clang-format off
const uint8_t rsp_element_select[16][8] = {
	{ 0, 1, 2, 3, 4, 5, 6, 7 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0, 0, 2, 2, 4, 4, 6, 6 }, { 1, 1, 3, 3, 5, 5, 7, 7 },
	{ 0, 0, 0, 0, 4, 4, 4, 4 }, { 1, 1, 1, 1, 5, 5, 5, 5 },
	{ 2, 2, 2, 2, 6, 6, 6, 6 }, { 3, 3, 3, 3, 7, 7, 7, 7 },
	{ 0, 0, 0, 0, 0, 0, 0, 0 }, { 1, 1, 1, 1, 1, 1, 1, 1 },
	{ 2, 2, 2, 2, 2, 2, 2, 2 }, { 3, 3, 3, 3, 3, 3, 3, 3 },
	{ 4, 4, 4, 4, 4, 4, 4, 4 }, { 5, 5, 5, 5, 5, 5, 5, 5 },
	{ 6, 6, 6, 6, 6, 6, 6, 6 }, { 7, 7, 7, 7, 7, 7, 7, 7 },
};
// clang-format on

void rsp_init_state(rsp_state *rsp, const rsp_config *config, running_device *device, address_space *program,
                    rsp_drc_state *drc)
{
	std::memset(static_cast<void *>(rsp), 0, sizeof(*rsp));
	rsp->config = config;
	rsp->device = device;
	rsp->program = program;
	rsp->drc = drc;
	rsp->sr = 1;
}

namespace {

/* ----- shared pieces ----- */

// The first time an instruction address reaches one of the forms the chip
// leaves undefined, its text goes to the error log.
void log_once(rsp_state *rsp, const char *format, ...) __attribute__((format(printf, 2, 3)));
void log_once(rsp_state *rsp, const char *format, ...)
{
	const uint32_t word = (rsp->ppc >> 2) & 1023;
	uint32_t &bits = rsp->logged[word >> 5];
	const uint32_t bit = 1u << (word & 31);
	if (bits & bit)
		return;
	bits |= bit;
	char text[256];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	logerror("%s", text);
}

struct vector_op
{
	int vd, vs, vt, e;
	explicit vector_op(uint32_t op)
		: vd(int((op >> 6) & 31)), vs(int((op >> 11) & 31)), vt(int((op >> 16) & 31)), e(int((op >> 21) & 15))
	{}
};

// clang-format off
constexpr uint8_t select_table[16][8] = {
	{ 0, 1, 2, 3, 4, 5, 6, 7 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0, 0, 2, 2, 4, 4, 6, 6 }, { 1, 1, 3, 3, 5, 5, 7, 7 },
	{ 0, 0, 0, 0, 4, 4, 4, 4 }, { 1, 1, 1, 1, 5, 5, 5, 5 },
	{ 2, 2, 2, 2, 6, 6, 6, 6 }, { 3, 3, 3, 3, 7, 7, 7, 7 },
	{ 0, 0, 0, 0, 0, 0, 0, 0 }, { 1, 1, 1, 1, 1, 1, 1, 1 },
	{ 2, 2, 2, 2, 2, 2, 2, 2 }, { 3, 3, 3, 3, 3, 3, 3, 3 },
	{ 4, 4, 4, 4, 4, 4, 4, 4 }, { 5, 5, 5, 5, 5, 5, 5, 5 },
	{ 6, 6, 6, 6, 6, 6, 6, 6 }, { 7, 7, 7, 7, 7, 7, 7, 7 },
};
// clang-format on

// Lane sources under selector E: s[i] element i of vs, t[i] the selected
// element of vt.
template<int E>
struct lanes
{
	uint16_t s[8], t[8];
	lanes(const rsp_state *rsp, const vector_op &o)
	{
		const rsp_vreg &vs = rsp->v[o.vs], &vt = rsp->v[o.vt];
#pragma GCC unroll 8
		for (int i = 0; i < 8; i++)
		{
			s[i] = vs.h[7 - i];
			t[i] = vt.h[7 - select_table[E][i]];
		}
	}
};

// Each vector routine has a body per selector value, chosen once per call.
template<class K>
inline void by_selector(rsp_state *rsp)
{
	switch ((rsp->drc->arg0 >> 21) & 15)
	{
		case 0: K::template run<0>(rsp); break;
		case 1: K::template run<1>(rsp); break;
		case 2: K::template run<2>(rsp); break;
		case 3: K::template run<3>(rsp); break;
		case 4: K::template run<4>(rsp); break;
		case 5: K::template run<5>(rsp); break;
		case 6: K::template run<6>(rsp); break;
		case 7: K::template run<7>(rsp); break;
		case 8: K::template run<8>(rsp); break;
		case 9: K::template run<9>(rsp); break;
		case 10: K::template run<10>(rsp); break;
		case 11: K::template run<11>(rsp); break;
		case 12: K::template run<12>(rsp); break;
		case 13: K::template run<13>(rsp); break;
		case 14: K::template run<14>(rsp); break;
		default: K::template run<15>(rsp); break;
	}
}

// A vector routine: its bodies chosen by the selector field.
#define RSP_VECTOR_ROUTINE(name, ...) \
	void name(rsp_state *rsp) \
	{ \
		by_selector<__VA_ARGS__>(rsp); \
	}

void write_vd(rsp_state *rsp, int vd, const uint16_t r[8])
{
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		rsp->v[vd].h[7 - i] = r[i];
}

void set_accum_l(rsp_state *rsp, int i, uint16_t value)
{
	rsp->accum[i] = (rsp->accum[i] & ~(uint64_t(0xffff) << 16)) | (uint64_t(value) << 16);
}

// The frame of the lane-by-lane routines under selector E: r(i) =
// lane(i, s, t) for each lane, into ACCUM_L and, after the eighth lane, vd.
template<int E, class Lane>
inline void each_lane(rsp_state *rsp, Lane lane)
{
	const vector_op o(rsp->drc->arg0);
	const lanes<E> l(rsp, o);
	uint16_t r[8];
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
	{
		r[i] = lane(i, l.s[i], l.t[i]);
		set_accum_l(rsp, i, r[i]);
	}
	write_vd(rsp, o.vd, r);
}

/* ----- loads and stores ----- */

struct mem_op
{
	int base, vt, index;
	int32_t offset;
	uint32_t ea, line, off;
	mem_op(const rsp_state *rsp, int scale)
	{
		const uint32_t op = rsp->drc->arg0;
		base = int((op >> 21) & 31);
		vt = int((op >> 16) & 31);
		index = int((op >> 7) & 15);
		offset = int32_t(op & 0x7f);
		if (offset & 0x40)
			offset -= 0x80;
		ea = uint32_t(offset * scale);
		if (base != 0)
			ea += rsp->r[base];
		line = ea & ~15u;
		off = ea & 15;
	}
};

} // anonymous namespace

void cfunc_lbv(rsp_state *rsp)
{
	const mem_op m(rsp, 1);
	rsp_set_byte(rsp, m.vt, m.index, rsp_dmem_r8(rsp, m.ea));
}

void cfunc_lsv(rsp_state *rsp)
{
	const mem_op m(rsp, 2);
	rsp_set_elem(rsp, m.vt, m.index / 2, uint16_t(rsp_dmem_r8(rsp, m.ea) << 8 | rsp_dmem_r8(rsp, m.ea + 1)));
}

void cfunc_llv(rsp_state *rsp)
{
	const mem_op m(rsp, 4);
	const int b = (m.index / 4) * 4;
	for (int j = 0; j < 4; j++)
		rsp_set_byte(rsp, m.vt, b + j, rsp_dmem_r8(rsp, m.ea + uint32_t(j)));
}

// Index 12-15 would reach a fifth word: the byte positions wrap at 16.
void cfunc_ldv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
	const int b = (m.index / 4) * 4;
	for (int j = 0; j < 8; j++)
		rsp_set_byte(rsp, m.vt, (b + j) & 15, rsp_dmem_r8(rsp, m.ea + uint32_t(j)));
}

void cfunc_lqv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.off == 0 && m.index == 0)
	{
		// a whole line: the register holds its four words in reverse order
		const __m128i line = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rsp->drc->dmem + (m.ea & 0xff0)));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(rsp->v[m.vt].b), _mm_shuffle_epi32(line, _MM_SHUFFLE(0, 1, 2, 3)));
		return;
	}
	const int end = std::min(16, m.index + 16 - int(m.off));
	for (int b = m.index; b < end; b++)
		rsp_set_byte(rsp, m.vt, b, rsp_dmem_r8(rsp, m.ea + uint32_t(b - m.index)));
}

void cfunc_lrv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	const int start = m.index + 16 - int(m.off);
	for (int b = start; b < 16; b++)
		rsp_set_byte(rsp, m.vt, b, rsp_dmem_r8(rsp, m.line + uint32_t(b - start)));
}

void cfunc_lpv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, m.vt, i, uint16_t(rsp_dmem_r8(rsp, m.ea + uint32_t((16 - m.index + i) & 15)) << 8));
}

void cfunc_luv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, m.vt, i, uint16_t(rsp_dmem_r8(rsp, m.ea + uint32_t((16 - m.index + i) & 15)) << 7));
}

void cfunc_lhv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, m.vt, i, uint16_t(rsp_dmem_r8(rsp, m.ea + uint32_t((16 - m.index + 2 * i) & 15)) << 7));
}

// Four elements from every fourth byte of the line, the mirror of sfv.
void cfunc_lfv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	log_once(rsp, "RSP: LFV\n");
	for (int k = 0; k < 4; k++)
		rsp_set_elem(rsp, m.vt, (m.index / 2 + k) & 7,
		             uint16_t(rsp_dmem_r8(rsp, m.line + ((m.off + 4 * uint32_t(k)) & 15)) << 7));
}

// Off other than 0 reads with the same stride from ea.
void cfunc_lwv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.off != 0)
		log_once(rsp, "RSP: LWV: 16-byte boundary crossing at %08X, recheck this!\n", rsp->ppc);
	for (int k = 0; k < 16; k++)
		rsp_set_byte(rsp, m.vt, (16 - m.index + k) & 15, rsp_dmem_r8(rsp, m.ea + 4 * uint32_t(k)));
}

// An odd index takes the element order of the even index below it.
void cfunc_ltv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.index & 1)
		log_once(rsp, "RSP: LTV: index = %d\n", m.index);
	const uint32_t a = (m.ea + 8) & ~15u;
	for (int k = 0; k < 8 && m.vt + k <= 31; k++)
		rsp_set_elem(rsp, m.vt + k, (8 - m.index / 2 + k) & 7,
		             uint16_t(rsp_dmem_r8(rsp, a + 2 * uint32_t(k)) << 8 | rsp_dmem_r8(rsp, a + 2 * uint32_t(k) + 1)));
}

void cfunc_sbv(rsp_state *rsp)
{
	const mem_op m(rsp, 1);
	rsp_dmem_w8(rsp, m.ea, rsp_byte(rsp, m.vt, m.index));
}

void cfunc_ssv(rsp_state *rsp)
{
	const mem_op m(rsp, 2);
	const uint16_t v = rsp_elem(rsp, m.vt, m.index / 2);
	rsp_dmem_w8(rsp, m.ea, uint8_t(v >> 8));
	rsp_dmem_w8(rsp, m.ea + 1, uint8_t(v));
}

void cfunc_slv(rsp_state *rsp)
{
	const mem_op m(rsp, 4);
	const int b = (m.index / 4) * 4;
	for (int j = 0; j < 4; j++)
		rsp_dmem_w8(rsp, m.ea + uint32_t(j), rsp_byte(rsp, m.vt, b + j));
}

void cfunc_sdv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
	const int b = (m.index / 4) * 4;
	for (int j = 0; j < 8; j++)
		rsp_dmem_w8(rsp, m.ea + uint32_t(j), rsp_byte(rsp, m.vt, (b + j) & 15));
}

void cfunc_sqv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.off == 0 && m.index == 0)
	{
		const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rsp->v[m.vt].b));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(rsp->drc->dmem + (m.ea & 0xff0)),
		                 _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3)));
		return;
	}
	for (uint32_t k = 0; k < 16 - m.off; k++)
		rsp_dmem_w8(rsp, m.ea + k, rsp_byte(rsp, m.vt, (m.index + int(k)) & 15));
}

void cfunc_srv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	for (uint32_t k = 0; k < m.off; k++)
		rsp_dmem_w8(rsp, m.line + k, rsp_byte(rsp, m.vt, (m.index + int(k) + 16 - int(m.off)) & 15));
}

void cfunc_spv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
	for (int k = 0; k < 8; k++)
	{
		const int e = (m.index + k) & 15;
		const uint8_t v =
			e < 8 ? uint8_t(rsp_elem(rsp, m.vt, e) >> 8) : uint8_t(int16_t(rsp_elem(rsp, m.vt, e & 7)) >> 7);
		rsp_dmem_w8(rsp, m.ea + uint32_t(k), v);
	}
}

void cfunc_suv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
	for (int k = 0; k < 8; k++)
	{
		const int e = (m.index + k) & 15;
		const uint8_t v =
			e < 8 ? uint8_t(int16_t(rsp_elem(rsp, m.vt, e)) >> 7) : uint8_t(rsp_elem(rsp, m.vt, e & 7) >> 8);
		rsp_dmem_w8(rsp, m.ea + uint32_t(k), v);
	}
}

void cfunc_shv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
	{
		const int b = rsp_byte(rsp, m.vt, (m.index + 2 * i) & 15);
		const int c = rsp_byte(rsp, m.vt, (m.index + 2 * i + 1) & 15);
		rsp_dmem_w8(rsp, m.ea + 2 * uint32_t(i), uint8_t(b * 2 + c / 128));
	}
}

// Index 10-15 would reach elements past 7: the element numbers wrap.
void cfunc_sfv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.index & 7)
		channel_printf_debug("RSP: SFV: index = %d at %08X\n", m.index, rsp->ppc);
	for (int k = 0; k < 4; k++)
		rsp_dmem_w8(rsp, m.line + ((m.off + 4 * uint32_t(k)) & 15),
		            uint8_t(int16_t(rsp_elem(rsp, m.vt, (m.index / 2 + k) & 7)) >> 7));
}

void cfunc_swv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	for (int k = 0; k < 16; k++)
		rsp_dmem_w8(rsp, m.line + ((m.off + uint32_t(k)) & 15), rsp_byte(rsp, m.vt, (m.index + k) & 15));
}

// An odd index or address follows the same positions.
void cfunc_stv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.index & 1)
		log_once(rsp, "RSP: STV: index = %d at %08X\n", m.index, rsp->ppc);
	else if (m.ea & 1)
		log_once(rsp, "RSP: STV: ea = %08X at %08X\n", m.ea, rsp->ppc);
	for (int k = 0; k < 8 && m.vt + k <= 31; k++)
	{
		const uint32_t p = m.line + ((m.off + 16 - uint32_t(m.index) + 2 * uint32_t(k)) & 15);
		const uint16_t v = rsp_elem(rsp, m.vt + k, (8 - m.index / 2 + k) & 7);
		rsp_dmem_w8(rsp, p, uint8_t(v >> 8));
		rsp_dmem_w8(rsp, p + 1, uint8_t(v));
	}
}

/* ----- moves ----- */

void cfunc_mfc2(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 31), el = int((op >> 7) & 15);
	if (rt != 0)
	{
		const uint16_t v = uint16_t(rsp_byte(rsp, rd, el) << 8 | rsp_byte(rsp, rd, (el + 1) & 15));
		rsp->r[rt] = uint32_t(int32_t(int16_t(v)));
	}
}

void cfunc_mtc2(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 31), el = int((op >> 7) & 15);
	rsp_set_byte(rsp, rd, el, uint8_t(rsp->r[rt] >> 8));
	rsp_set_byte(rsp, rd, (el + 1) & 15, uint8_t(rsp->r[rt]));
}

// There are four flag words: rd 4-31 name rd AND 3.
void cfunc_cfc2(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 3);
	if (rt == 0)
		return;
	rsp->r[rt] = rd == 2 ? uint32_t(rsp->flag[2] & 0xff) : uint32_t(int32_t(int16_t(rsp->flag[rd])));
}

void cfunc_ctc2(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 3);
	rsp->flag[rd] = uint16_t(rsp->r[rt]);
}

void cfunc_vmov(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const vector_op o(op);
	const int de = int((op >> 11) & 7);
	rsp_set_elem(rsp, o.vd, de, rsp_elem(rsp, o.vt, rsp_element_select[o.e][7 - de]));
}

/* ----- the reciprocal unit ----- */

namespace {

// ACCUM_L of every lane gets the selected source; element de of vd the output.
void reciprocal_out(rsp_state *rsp, uint32_t op, uint16_t output)
{
	const vector_op o(op);
	const int de = int((op >> 11) & 7);
	const uint8_t *sel = rsp_element_select[o.e];
	uint16_t source[8];
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		source[i] = rsp_elem(rsp, o.vt, sel[i]);
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		set_accum_l(rsp, i, source[i]);
	rsp_set_elem(rsp, o.vd, de, output);
}

uint16_t selected_source(const rsp_state *rsp, uint32_t op)
{
	const vector_op o(op);
	const int de = int((op >> 11) & 7);
	return rsp_elem(rsp, o.vt, rsp_element_select[o.e][de]);
}

int highest_bit(uint32_t a)
{
	return 31 - __builtin_clz(a);
}

// Step 3 of the 32-bit forms: the magnitude, one's complement for most
// negative inputs.
uint32_t magnitude(int32_t x, bool *negative)
{
	*negative = x < 0;
	if (!*negative)
		return uint32_t(x);
	const uint32_t u = uint32_t(x);
	if ((u & 0xffff0000u) == 0xffff0000u && (u & 0x8000))
		return uint32_t(0) - u;
	return ~u;
}

} // anonymous namespace

void cfunc_vrcp(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const vector_op o(op);
	const int32_t x = int16_t(rsp_elem(rsp, o.vt, o.e & 7));
	uint32_t r;
	if (x == 0)
		r = 0x7fffffff;
	else
	{
		const bool negative = x < 0;
		const uint32_t a = negative ? uint32_t(-x) : uint32_t(x);
		const int s = highest_bit(a);
		const uint32_t n = ((a << (15 - s)) >> 6);
		if (n == 0x200)
			r = 0x7fffc000;
		else
		{
			uint32_t q = 0xffffffffu / n;
			if (q & 0x800)
				q++;
			r = (q << 8) & 0x7fffc000;
		}
		r >>= s;
		if (negative)
			r = ~r;
	}
	rsp->rcp_result = r;
	reciprocal_out(rsp, op, x == 0 ? 0xffff : uint16_t(r));
}

void cfunc_vrcpl(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const int32_t x = int32_t((rsp->rcp_high << 16) | selected_source(rsp, op));
	uint32_t q;
	if (x == 0)
		q = 0x7fffffff;
	else
	{
		bool negative;
		uint32_t a = magnitude(x, &negative);
		if (a >> 1)
			a &= 0xffc00000u >> (31 - highest_bit(a));
		q = uint32_t(0x7fffffff / int32_t(a)); // a is 1..0x7FFFFFFF
		if (q >> 1)
			q &= 0xffff8000u >> (31 - highest_bit(q));
		if (negative)
			q = ~q;
	}
	rsp->rcp_result = q;
	reciprocal_out(rsp, op, x == 0 ? 0xffff : uint16_t(q));
}

void cfunc_vrcph(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	rsp->rcp_high = uint32_t(int32_t(int16_t(selected_source(rsp, op))));
	reciprocal_out(rsp, op, uint16_t(rsp->rcp_result >> 16));
}

void cfunc_vrsql(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	const int32_t x = int32_t((rsp->rsq_high << 16) | selected_source(rsp, op));
	uint32_t r;
	uint16_t output;
	if (x == 0)
	{
		r = 0x7fffffff;
		output = 0xffff;
	}
	else if (uint32_t(x) == 0xffff8000u)
	{
		r = 0xffff8000u;
		output = 0x8000;
	}
	else
	{
		bool negative;
		uint32_t a = magnitude(x, &negative);
		if (a >> 1)
			a &= 0xff800000u >> (31 - highest_bit(a));
		r = uint32_t(std::trunc(2147483647.0 / std::sqrt(double(a))));
		if (r >> 1)
			r &= 0xffff8000u >> (31 - highest_bit(r));
		if (negative)
			r = ~r;
		output = uint16_t(r);
	}
	rsp->rsq_result = r;
	reciprocal_out(rsp, op, output);
}

void cfunc_vrsqh(rsp_state *rsp)
{
	const uint32_t op = rsp->drc->arg0;
	rsp->rsq_high = uint32_t(int32_t(int16_t(selected_source(rsp, op))));
	reciprocal_out(rsp, op, uint16_t(rsp->rsq_result >> 16));
}

// Selectors other than 8-10 write 0, as the chip does.
void cfunc_vsaw(rsp_state *rsp)
{
	const vector_op o(rsp->drc->arg0);
	int shift;
	switch (o.e)
	{
		case 8: shift = 48; break;
		case 9: shift = 32; break;
		case 10: shift = 16; break;
		default: log_once(rsp, "RSP: VSAW: el = %d\n", o.e);
#pragma GCC unroll 8
			for (int i = 0; i < 8; i++)
				rsp_set_elem(rsp, o.vd, i, 0);
			return;
	}
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, o.vd, i, uint16_t(rsp->accum[i] >> shift));
}

/* ----- multiplies ----- */

namespace {

enum class prod
{
	doubled_round,
	doubled,
	high16,
	mixed_su,
	mixed_us,
	up16
};
enum class rule
{
	accum_m,
	accum_l,
	signed_clamp,
	unsigned_clamp,
	low_clamp,
	mulf
};

// The 48-bit accumulator of a lane, sign-extended.
inline int64_t accum48(uint64_t lane)
{
	return int64_t(lane) >> 16;
}

// The selected vt of selector E in register order (element i at word
// 7 - i), by the shuffles SSE2 has.
template<int E>
inline __m128i select_vt(__m128i vt)
{
	if constexpr (E < 2)
		return vt;
	else if constexpr (E == 2)
		return _mm_shufflehi_epi16(_mm_shufflelo_epi16(vt, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
	else if constexpr (E == 3)
		return _mm_shufflehi_epi16(_mm_shufflelo_epi16(vt, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
	else if constexpr (E < 8)
	{
		constexpr int w = 7 - E; // 4: word 3, 5: 2, 6: 1, 7: 0 of each half
		return _mm_shufflehi_epi16(_mm_shufflelo_epi16(vt, _MM_SHUFFLE(w, w, w, w)), _MM_SHUFFLE(w, w, w, w));
	}
	else
	{
		constexpr int w = 7 - (E - 8);
		if constexpr (w < 4)
			return _mm_shuffle_epi32(_mm_shufflelo_epi16(vt, _MM_SHUFFLE(w, w, w, w)), _MM_SHUFFLE(0, 0, 0, 0));
		else
			return _mm_shuffle_epi32(_mm_shufflehi_epi16(vt, _MM_SHUFFLE(w - 4, w - 4, w - 4, w - 4)),
			                         _MM_SHUFFLE(2, 2, 2, 2));
	}
}

// Register-order words reversed into lane order.
inline __m128i reverse_words(__m128i v)
{
	v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
	return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
}

// ACCUM_L of every lane = the lane's word of r (register order).
inline void store_accum_l(rsp_state *rsp, __m128i r)
{
	// bits 16-31 of lane i: its bytes 2-3
	unsigned char *lanes_bytes = reinterpret_cast<unsigned char *>(rsp->accum);
	const uint16_t w[8] = { uint16_t(_mm_extract_epi16(r, 7)), uint16_t(_mm_extract_epi16(r, 6)),
		                    uint16_t(_mm_extract_epi16(r, 5)), uint16_t(_mm_extract_epi16(r, 4)),
		                    uint16_t(_mm_extract_epi16(r, 3)), uint16_t(_mm_extract_epi16(r, 2)),
		                    uint16_t(_mm_extract_epi16(r, 1)), uint16_t(_mm_extract_epi16(r, 0)) };
	for (int i = 0; i < 8; i++)
		std::memcpy(lanes_bytes + 8 * i + 2, &w[i], 2);
}

// Lane masks (register order) of the low byte of a flag word.
inline __m128i flag_mask(uint16_t flag)
{
	const __m128i bits = _mm_setr_epi16(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
	return _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(int16_t(flag & 0xff)), bits), bits);
}

inline __m128i load_vreg(const rsp_state *rsp, int r)
{
	return _mm_loadu_si128(reinterpret_cast<const __m128i *>(rsp->v[r].b));
}

inline void store_vreg(rsp_state *rsp, int r, __m128i v)
{
	_mm_storeu_si128(reinterpret_cast<__m128i *>(rsp->v[r].b), v);
}

inline __m128i select(__m128i mask, __m128i a, __m128i b)
{
	return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Low 16 bits of each 32-bit value, packed to eight words.
inline __m128i pack_low16(__m128i a, __m128i b)
{
	return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}

// The eight lanes at once, in register order: 32-bit products widened to
// 64 bits, the accumulator fields as 64-bit words, the results by packing.
template<prod P, bool Add, rule R>
struct multiply
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rsp->v[o.vs].b));
		const __m128i t = select_vt<E>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rsp->v[o.vt].b)));
		const __m128i zero = _mm_setzero_si128();

		// the 32-bit product, or for the unsigned forms its upper half
		__m128i lo = _mm_mullo_epi16(s, t), hi;
		switch (P)
		{
			case prod::high16:
				lo = _mm_mulhi_epu16(s, t);
				hi = zero;
				break;
			case prod::mixed_su: // t unsigned: add s where t's top bit is set
				hi = _mm_add_epi16(_mm_mulhi_epi16(s, t), _mm_and_si128(_mm_srai_epi16(t, 15), s));
				break;
			case prod::mixed_us:
				hi = _mm_add_epi16(_mm_mulhi_epi16(s, t), _mm_and_si128(_mm_srai_epi16(s, 15), t));
				break;
			default: hi = _mm_mulhi_epi16(s, t); break;
		}
		const __m128i p32[2] = { _mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi) };

		// product terms as 64-bit words, shifted into the accumulator field
		__m128i acc[4];
#pragma GCC unroll 2
		for (int h = 0; h < 2; h++)
		{
			const __m128i sign = P == prod::high16 ? zero : _mm_srai_epi32(p32[h], 31);
			__m128i q[2] = { _mm_unpacklo_epi32(p32[h], sign), _mm_unpackhi_epi32(p32[h], sign) };
#pragma GCC unroll 2
			for (int k = 0; k < 2; k++)
			{
				switch (P)
				{
					case prod::doubled_round:
						q[k] = _mm_add_epi64(_mm_add_epi64(q[k], q[k]), _mm_set1_epi64x(0x8000));
						break;
					case prod::doubled: q[k] = _mm_add_epi64(q[k], q[k]); break;
					case prod::up16: q[k] = _mm_slli_epi64(q[k], 16); break;
					default: break;
				}
				acc[2 * h + k] = _mm_slli_epi64(q[k], 16);
			}
		}
		// register order j = 7 - lane: pair m of accum[] holds lanes 2m, 2m + 1
		__m128i *lanes_mem = reinterpret_cast<__m128i *>(rsp->accum);
#pragma GCC unroll 4
		for (int m = 0; m < 4; m++)
		{
			__m128i v = acc[3 - m];
			v = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
			if (Add)
				v = _mm_add_epi64(_mm_loadu_si128(lanes_mem + m), v);
			_mm_storeu_si128(lanes_mem + m, v);
			acc[3 - m] = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
		}
		// X = bits 32-63 (ACCUM_H:ACCUM_M) and the low words (ACCUM_L above bit 16)
		__m128i x[2], low[2];
#pragma GCC unroll 2
		for (int h = 0; h < 2; h++)
		{
			const __m128 a = _mm_castsi128_ps(acc[2 * h]), b = _mm_castsi128_ps(acc[2 * h + 1]);
			x[h] = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
			low[h] = _mm_srli_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 16);
		}
		__m128i r;
		switch (R)
		{
			case rule::accum_m: r = pack_low16(x[0], x[1]); break;
			case rule::accum_l: r = pack_low16(low[0], low[1]); break;
			case rule::mulf:
			{
				const __m128i min = _mm_set1_epi16(int16_t(0x8000));
				const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(s, min), _mm_cmpeq_epi16(t, min));
				r = _mm_or_si128(_mm_andnot_si128(both, pack_low16(x[0], x[1])),
				                 _mm_and_si128(both, _mm_set1_epi16(0x7fff)));
				break;
			}
			case rule::signed_clamp: r = _mm_packs_epi32(x[0], x[1]); break;
			case rule::unsigned_clamp:
			{
				const __m128i big = _mm_packs_epi32(_mm_cmpgt_epi32(x[0], _mm_set1_epi32(32767)),
				                                    _mm_cmpgt_epi32(x[1], _mm_set1_epi32(32767)));
				const __m128i neg = _mm_packs_epi32(_mm_srai_epi32(x[0], 31), _mm_srai_epi32(x[1], 31));
				r = _mm_or_si128(_mm_andnot_si128(neg, pack_low16(x[0], x[1])), big);
				break;
			}
			default: // low clamp
			{
				const __m128i big = _mm_packs_epi32(_mm_cmpgt_epi32(x[0], _mm_set1_epi32(32767)),
				                                    _mm_cmpgt_epi32(x[1], _mm_set1_epi32(32767)));
				const __m128i small = _mm_packs_epi32(_mm_cmplt_epi32(x[0], _mm_set1_epi32(-32768)),
				                                      _mm_cmplt_epi32(x[1], _mm_set1_epi32(-32768)));
				r = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(big, small), pack_low16(low[0], low[1])), big);
				break;
			}
		}
		_mm_storeu_si128(reinterpret_cast<__m128i *>(rsp->v[o.vd].b), r);
	}
};

} // anonymous namespace

RSP_VECTOR_ROUTINE(cfunc_vmulf, multiply<prod::doubled_round, false, rule::mulf>)
RSP_VECTOR_ROUTINE(cfunc_vmulu, multiply<prod::doubled_round, false, rule::unsigned_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmudl, multiply<prod::high16, false, rule::accum_l>)
RSP_VECTOR_ROUTINE(cfunc_vmudm, multiply<prod::mixed_su, false, rule::accum_m>)
RSP_VECTOR_ROUTINE(cfunc_vmudn, multiply<prod::mixed_us, false, rule::accum_l>)
RSP_VECTOR_ROUTINE(cfunc_vmudh, multiply<prod::up16, false, rule::signed_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmacf, multiply<prod::doubled, true, rule::signed_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmacu, multiply<prod::doubled, true, rule::unsigned_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmadl, multiply<prod::high16, true, rule::low_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmadm, multiply<prod::mixed_su, true, rule::signed_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmadn, multiply<prod::mixed_us, true, rule::low_clamp>)
RSP_VECTOR_ROUTINE(cfunc_vmadh, multiply<prod::up16, true, rule::signed_clamp>)

/* ----- add and subtract ----- */

namespace {

// s + t + carry or s - t - carry: the exact value in 32 bits, saturated by
// the pack; ACCUM_L takes it unsaturated.
template<bool Sub>
struct add_sub
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const __m128i s = load_vreg(rsp, o.vs), t = select_vt<E>(load_vreg(rsp, o.vt));
		const __m128i c = _mm_srli_epi16(flag_mask(rsp->flag[0]), 15);
		const __m128i zero = _mm_setzero_si128();
		__m128i x[2];
#pragma GCC unroll 2
		for (int h = 0; h < 2; h++)
		{
			const __m128i s32 = _mm_srai_epi32(h ? _mm_unpackhi_epi16(s, s) : _mm_unpacklo_epi16(s, s), 16);
			const __m128i t32 = _mm_srai_epi32(h ? _mm_unpackhi_epi16(t, t) : _mm_unpacklo_epi16(t, t), 16);
			const __m128i c32 = h ? _mm_unpackhi_epi16(c, zero) : _mm_unpacklo_epi16(c, zero);
			x[h] = Sub ? _mm_sub_epi32(_mm_sub_epi32(s32, t32), c32) : _mm_add_epi32(_mm_add_epi32(s32, t32), c32);
		}
		store_accum_l(rsp, Sub ? _mm_sub_epi16(_mm_sub_epi16(s, t), c) : _mm_add_epi16(_mm_add_epi16(s, t), c));
		rsp->flag[0] = 0;
		store_vreg(rsp, o.vd, _mm_packs_epi32(x[0], x[1]));
	}
};

} // anonymous namespace

RSP_VECTOR_ROUTINE(cfunc_vadd, add_sub<false>)

RSP_VECTOR_ROUTINE(cfunc_vsub, add_sub<true>)

namespace {

struct vabs_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		each_lane<E>(rsp, [](int, uint16_t s, uint16_t t) -> uint16_t {
			if (int16_t(s) < 0)
				return t == 0x8000 ? 0x7fff : uint16_t(-int32_t(int16_t(t)));
			return s == 0 ? 0 : t;
		});
	}
};

struct vaddc_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		uint16_t flags = 0;
		each_lane<E>(rsp, [&flags](int i, uint16_t s, uint16_t t) {
			const uint32_t sum = uint32_t(s) + t;
			if (sum > 0xffff)
				flags |= uint16_t(1 << i);
			return uint16_t(sum);
		});
		rsp->flag[0] = flags;
	}
};

struct vsubc_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		uint16_t flags = 0;
		each_lane<E>(rsp, [&flags](int i, uint16_t s, uint16_t t) {
			const uint16_t r = uint16_t(s - t);
			if (s < t)
				flags |= uint16_t(1 << i);
			if (r != 0)
				flags |= uint16_t(0x100 << i);
			return r;
		});
		rsp->flag[0] = flags;
	}
};

} // anonymous namespace

/* ----- compares, clips and merge ----- */

namespace {

enum class cmp
{
	lt,
	eq,
	ne,
	ge
};

template<cmp C>
struct compare
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const uint16_t f0 = rsp->flag[0];
		uint16_t bits = 0;
		each_lane<E>(rsp, [f0, &bits](int i, uint16_t su, uint16_t tu) {
			const int16_t s = int16_t(su), t = int16_t(tu);
			const bool c = (f0 >> i) & 1, n = (f0 >> (8 + i)) & 1;
			bool set;
			switch (C)
			{
				case cmp::lt: set = s < t || (s == t && c && n); break;
				case cmp::eq: set = s == t && !n; break;
				case cmp::ne: set = s != t || (s == t && n); break;
				default: set = s > t || (s == t && !(c && n)); break;
			}
			if (set)
				bits |= uint16_t(1 << i);
			return set ? su : tu;
		});
		rsp->flag[1] = bits;
		rsp->flag[0] = 0;
	}
};

} // anonymous namespace

RSP_VECTOR_ROUTINE(cfunc_vlt, compare<cmp::lt>)
RSP_VECTOR_ROUTINE(cfunc_veq, compare<cmp::eq>)
RSP_VECTOR_ROUTINE(cfunc_vne, compare<cmp::ne>)
RSP_VECTOR_ROUTINE(cfunc_vge, compare<cmp::ge>)

namespace {

struct vch_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		// in lane order, so that the masks pack straight into flag words
		const __m128i s = reverse_words(load_vreg(rsp, o.vs));
		const __m128i t = reverse_words(select_vt<E>(load_vreg(rsp, o.vt)));
		const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(-1);
		// where the signs differ the 16-bit sum is exact
		const __m128i differ = _mm_srai_epi16(_mm_xor_si128(s, t), 15);
		const __m128i sum = _mm_add_epi16(s, t);
		const __m128i t_neg = _mm_srai_epi16(t, 15);
		const __m128i sum_le = _mm_cmplt_epi16(sum, _mm_set1_epi16(1));
		const __m128i sum_m1 = _mm_cmpeq_epi16(sum, ones);
		const __m128i sum_ne = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(sum, zero), sum_m1), ones);
		const __m128i s_ge_t = _mm_andnot_si128(_mm_cmpgt_epi16(t, s), ones);
		const __m128i s_ne_t = _mm_andnot_si128(_mm_cmpeq_epi16(s, t), ones);
		const __m128i ge = select(differ, t_neg, s_ge_t);
		const __m128i le = select(differ, sum_le, t_neg);
		const __m128i ne = select(differ, sum_ne, s_ne_t);
		const __m128i ext = _mm_and_si128(differ, sum_m1);
		const __m128i r = select(_mm_and_si128(differ, sum_le), _mm_sub_epi16(zero, t),
		                         select(_mm_andnot_si128(differ, s_ge_t), t, s));
		unsigned char *lanes_bytes = reinterpret_cast<unsigned char *>(rsp->accum);
		const uint16_t w[8] = { uint16_t(_mm_extract_epi16(r, 0)), uint16_t(_mm_extract_epi16(r, 1)),
			                    uint16_t(_mm_extract_epi16(r, 2)), uint16_t(_mm_extract_epi16(r, 3)),
			                    uint16_t(_mm_extract_epi16(r, 4)), uint16_t(_mm_extract_epi16(r, 5)),
			                    uint16_t(_mm_extract_epi16(r, 6)), uint16_t(_mm_extract_epi16(r, 7)) };
		for (int i = 0; i < 8; i++)
			std::memcpy(lanes_bytes + 8 * i + 2, &w[i], 2);
		rsp->flag[0] = uint16_t(_mm_movemask_epi8(_mm_packs_epi16(differ, ne)));
		rsp->flag[1] = uint16_t(_mm_movemask_epi8(_mm_packs_epi16(le, ge)));
		rsp->flag[2] = uint16_t(_mm_movemask_epi8(_mm_packs_epi16(ext, zero)));
		store_vreg(rsp, o.vd, reverse_words(r));
	}
};

struct vcl_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const uint16_t f0 = rsp->flag[0], f2 = rsp->flag[2];
		uint16_t f1 = rsp->flag[1];
		each_lane<E>(rsp, [f0, f2, &f1](int i, uint16_t s, uint16_t t) {
			const bool c = (f0 >> i) & 1, n = (f0 >> (8 + i)) & 1, x = (f2 >> i) & 1;
			bool le = (f1 >> i) & 1, ge = (f1 >> (8 + i)) & 1;
			const uint16_t neg_t = uint16_t(-int32_t(int16_t(t)));
			uint16_t r;
			if (c && n)
				r = le ? neg_t : s;
			else if (c)
			{
				const int32_t sigma = int16_t(s) + int16_t(t);
				le = x ? sigma >= 0 : sigma == 0;
				r = le ? neg_t : s;
			}
			else if (n)
				r = ge ? t : s;
			else
			{
				ge = s >= t;
				r = ge ? t : s;
			}
			f1 = uint16_t((f1 & ~(0x101 << i)) | (le ? 1 : 0) << i | (ge ? 1 : 0) << (8 + i));
			return r;
		});
		rsp->flag[0] = 0;
		rsp->flag[1] = f1;
		rsp->flag[2] = 0;
	}
};

struct vcr_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		uint16_t f1 = 0;
		each_lane<E>(rsp, [&f1](int i, uint16_t su, uint16_t tu) {
			const int32_t s = int16_t(su), t = int16_t(tu);
			bool le, ge;
			uint16_t r;
			if ((s < 0) != (t < 0))
			{
				ge = t < 0;
				le = s + t <= 0;
				r = le ? uint16_t(~t) : uint16_t(s);
			}
			else
			{
				le = t < 0;
				ge = s >= t;
				r = ge ? uint16_t(t) : uint16_t(s);
			}
			f1 |= uint16_t((le ? 1 : 0) << i | (ge ? 1 : 0) << (8 + i));
			return r;
		});
		rsp->flag[0] = 0;
		rsp->flag[1] = f1;
		rsp->flag[2] = 0;
	}
};

struct vmrg_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const uint16_t f1 = rsp->flag[1];
		each_lane<E>(rsp, [f1](int i, uint16_t s, uint16_t t) { return ((f1 >> i) & 1) ? s : t; });
	}
};

} // anonymous namespace

/* ----- logic ----- */

namespace {

enum class logic_op
{
	and_,
	nand,
	or_,
	nor,
	xor_,
	nxor
};

template<logic_op L>
struct logic
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const __m128i s = load_vreg(rsp, o.vs), t = select_vt<E>(load_vreg(rsp, o.vt));
		const __m128i ones = _mm_set1_epi16(-1);
		__m128i r;
		switch (L)
		{
			case logic_op::and_: r = _mm_and_si128(s, t); break;
			case logic_op::nand: r = _mm_xor_si128(_mm_and_si128(s, t), ones); break;
			case logic_op::or_: r = _mm_or_si128(s, t); break;
			case logic_op::nor: r = _mm_xor_si128(_mm_or_si128(s, t), ones); break;
			case logic_op::xor_: r = _mm_xor_si128(s, t); break;
			default: r = _mm_xor_si128(_mm_xor_si128(s, t), ones); break;
		}
		store_accum_l(rsp, r);
		store_vreg(rsp, o.vd, r);
	}
};

} // anonymous namespace

RSP_VECTOR_ROUTINE(cfunc_vand, logic<logic_op::and_>)
RSP_VECTOR_ROUTINE(cfunc_vnand, logic<logic_op::nand>)
RSP_VECTOR_ROUTINE(cfunc_vor, logic<logic_op::or_>)
RSP_VECTOR_ROUTINE(cfunc_vnor, logic<logic_op::nor>)
RSP_VECTOR_ROUTINE(cfunc_vxor, logic<logic_op::xor_>)
RSP_VECTOR_ROUTINE(cfunc_vnxor, logic<logic_op::nxor>)

RSP_VECTOR_ROUTINE(cfunc_vabs, vabs_k)
RSP_VECTOR_ROUTINE(cfunc_vaddc, vaddc_k)
RSP_VECTOR_ROUTINE(cfunc_vch, vch_k)
RSP_VECTOR_ROUTINE(cfunc_vcl, vcl_k)
RSP_VECTOR_ROUTINE(cfunc_vcr, vcr_k)
RSP_VECTOR_ROUTINE(cfunc_vsubc, vsubc_k)
RSP_VECTOR_ROUTINE(cfunc_vmrg, vmrg_k)

/* ----- unknown functions and the dispatch tables ----- */

namespace {

// An instruction without a routine: disassembled onto the debug channel when
// the debugger is on, then logged once per address under its primary field.
void unknown_instruction(rsp_state *rsp, uint32_t primary)
{
	const uint32_t op = rsp->drc->arg0;
	const uint32_t word = (rsp->ppc >> 2) & 1023;
	if (rsp->logged[word >> 5] & (1u << (word & 31)))
		return;
	if (rsp->device != nullptr && (rsp->device->machine->debug_flags & DEBUG_FLAG_ENABLED))
	{
		char text[DASM_BUFFER_SIZE];
		rsp_disassemble_word(text, rsp->ppc, op);
		channel_printf_debug("%08X: %s\n", rsp->ppc, text);
	}
	log_once(rsp, "RSP: unknown opcode %02X (%08X) at %08X\n", primary, op, rsp->ppc);
}

} // anonymous namespace

void cfunc_unknown_opcode(rsp_state *rsp)
{
	unknown_instruction(rsp, uint32_t(int32_t(rsp->drc->arg0) >> 26) & 0xff);
}

void cfunc_unknown_swc2(rsp_state *rsp)
{
	unknown_instruction(rsp, rsp->drc->arg0 >> 26);
}

rsp_cfunc rsp_vector_function(int function)
{
	// clang-format off
	static const rsp_cfunc table[64] = {
		cfunc_vmulf, cfunc_vmulu, nullptr,     nullptr,     cfunc_vmudl, cfunc_vmudm, cfunc_vmudn, cfunc_vmudh,
		cfunc_vmacf, cfunc_vmacu, nullptr,     nullptr,     cfunc_vmadl, cfunc_vmadm, cfunc_vmadn, cfunc_vmadh,
		cfunc_vadd,  cfunc_vsub,  nullptr,     cfunc_vabs,  cfunc_vaddc, cfunc_vsubc, nullptr,     nullptr,
		nullptr,     nullptr,     nullptr,     nullptr,     nullptr,     cfunc_vsaw,  nullptr,     nullptr,
		cfunc_vlt,   cfunc_veq,   cfunc_vne,   cfunc_vge,   cfunc_vcl,   cfunc_vch,   cfunc_vcr,   cfunc_vmrg,
		cfunc_vand,  cfunc_vnand, cfunc_vor,   cfunc_vnor,  cfunc_vxor,  cfunc_vnxor, nullptr,     nullptr,
		cfunc_vrcp,  cfunc_vrcpl, cfunc_vrcph, cfunc_vmov,  nullptr,     cfunc_vrsql, cfunc_vrsqh, nullptr,
		nullptr,     nullptr,     nullptr,     nullptr,     nullptr,     nullptr,     nullptr,     nullptr,
	};
	// clang-format on
	const rsp_cfunc f = table[function & 63];
	return f != nullptr ? f : cfunc_unknown_opcode;
}

rsp_cfunc rsp_lwc2_function(int subop)
{
	static const rsp_cfunc table[12] = { cfunc_lbv, cfunc_lsv, cfunc_llv, cfunc_ldv, cfunc_lqv, cfunc_lrv,
		                                 cfunc_lpv, cfunc_luv, cfunc_lhv, cfunc_lfv, cfunc_lwv, cfunc_ltv };
	return (subop >= 0 && subop < 12) ? table[subop] : nullptr;
}

rsp_cfunc rsp_swc2_function(int subop)
{
	static const rsp_cfunc table[12] = { cfunc_sbv, cfunc_ssv, cfunc_slv, cfunc_sdv, cfunc_sqv, cfunc_srv,
		                                 cfunc_spv, cfunc_suv, cfunc_shv, cfunc_sfv, cfunc_swv, cfunc_stv };
	return (subop >= 0 && subop < 12) ? table[subop] : nullptr;
}
