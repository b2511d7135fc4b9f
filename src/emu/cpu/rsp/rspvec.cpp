// rspvec.cpp - the RSP vector unit: loads and stores, moves and the
// reciprocal unit, multiplies, add and subtract, compares and clips, logic.
#include "emu/cpu/rsp/rspcore.h"

#include "emu/cpu/rsp/rspdasm.h"
#include "emu/machine.h"

#include <algorithm>
#include <array>
#include <utility>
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
	{
	}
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

typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef int16_t i16x8 __attribute__((vector_size(16)));

// Lane sources under selector E, in lane order: s[i] element i of vs, t[i]
// the selected element of vt. Registers keep their elements reversed, so
// both come out of one constant shuffle each.
template<int E>
struct lanes
{
	static constexpr i16x8 t_order = { i16x8{ int16_t(7 - select_table[E][0]), int16_t(7 - select_table[E][1]),
		                                      int16_t(7 - select_table[E][2]), int16_t(7 - select_table[E][3]),
		                                      int16_t(7 - select_table[E][4]), int16_t(7 - select_table[E][5]),
		                                      int16_t(7 - select_table[E][6]), int16_t(7 - select_table[E][7]) } };
	union
	{
		u16x8    sv;
		uint16_t s[8];
	};
	union
	{
		u16x8    tv;
		uint16_t t[8];
	};
	lanes(const rsp_state *rsp, const vector_op &o)
	{
		u16x8 vs, vt;
		std::memcpy(&vs, rsp->v[o.vs].h, 16);
		std::memcpy(&vt, rsp->v[o.vt].h, 16);
		sv = __builtin_shuffle(vs, i16x8{ 7, 6, 5, 4, 3, 2, 1, 0 });
		tv = __builtin_shuffle(vt, t_order);
	}
};

// Each vector routine has a body per selector value, chosen once per call.
typedef void (*selector_body)(rsp_state *rsp);
template<class K, size_t... E>
constexpr std::array<selector_body, 16> selector_bodies(std::index_sequence<E...>)
{
	return { { &K::template run<int(E)>... } };
}
template<class K>
inline void by_selector(rsp_state *rsp)
{
	static constexpr std::array<selector_body, 16> bodies = selector_bodies<K>(std::make_index_sequence<16>());
	bodies[(rsp->drc->arg0 >> 21) & 15](rsp);
}

void write_vd(rsp_state *rsp, int vd, const uint16_t r[8])
{
	u16x8 v;
	std::memcpy(&v, r, 16);
	v = __builtin_shuffle(v, u16x8{ 7, 6, 5, 4, 3, 2, 1, 0 });
	std::memcpy(rsp->v[vd].h, &v, 16);
}

void set_accum_l(rsp_state *rsp, int i, uint16_t value)
{
	rsp->accum[i] = (rsp->accum[i] & ~(uint64_t(0xffff) << 16)) | (uint64_t(value) << 16);
}

/* ----- loads and stores ----- */

struct mem_op
{
	int      base, vt, index;
	int32_t  offset;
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
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, m.vt, i, uint16_t(rsp_dmem_r8(rsp, m.ea + uint32_t((16 - m.index + i) & 15)) << 8));
}

void cfunc_luv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, m.vt, i, uint16_t(rsp_dmem_r8(rsp, m.ea + uint32_t((16 - m.index + i) & 15)) << 7));
}

void cfunc_lhv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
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
		const uint8_t v = e < 8 ? uint8_t(rsp_elem(rsp, m.vt, e) >> 8)
		                        : uint8_t(int16_t(rsp_elem(rsp, m.vt, e & 7)) >> 7);
		rsp_dmem_w8(rsp, m.ea + uint32_t(k), v);
	}
}

void cfunc_suv(rsp_state *rsp)
{
	const mem_op m(rsp, 8);
	for (int k = 0; k < 8; k++)
	{
		const int e = (m.index + k) & 15;
		const uint8_t v = e < 8 ? uint8_t(int16_t(rsp_elem(rsp, m.vt, e)) >> 7)
		                        : uint8_t(rsp_elem(rsp, m.vt, e & 7) >> 8);
		rsp_dmem_w8(rsp, m.ea + uint32_t(k), v);
	}
}

void cfunc_shv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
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
	for (int i = 0; i < 8; i++)
		source[i] = rsp_elem(rsp, o.vt, sel[i]);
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
		q = uint32_t(0x7fffffff / int32_t(a));   // a is 1..0x7FFFFFFF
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
		case 8:  shift = 48; break;
		case 9:  shift = 32; break;
		case 10: shift = 16; break;
		default:
			log_once(rsp, "RSP: VSAW: el = %d\n", o.e);
			for (int i = 0; i < 8; i++)
				rsp_set_elem(rsp, o.vd, i, 0);
			return;
	}
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, o.vd, i, uint16_t(rsp->accum[i] >> shift));
}

/* ----- multiplies ----- */

namespace {

enum class prod { doubled_round, doubled, high16, mixed_su, mixed_us, low_shift16, up16 };
enum class rule { accum_m, accum_l, signed_clamp, unsigned_clamp, low_clamp, mulf };

// The 48-bit accumulator of a lane, sign-extended.
inline int64_t accum48(uint64_t lane)
{
	return int64_t(lane) >> 16;
}

template<prod P, bool Add, rule R>
struct multiply
{
template<int E>
static void run(rsp_state *rsp)
{
	const vector_op o(rsp->drc->arg0);
	const lanes<E> l(rsp, o);
	uint16_t r[8];
	for (int i = 0; i < 8; i++)
	{
		const int64_t ss = int16_t(l.s[i]), ts = int16_t(l.t[i]);
		const int64_t su = l.s[i], tu = l.t[i];
		int64_t p;
		switch (P)
		{
			case prod::doubled_round: p = 2 * ss * ts + 0x8000; break;
			case prod::doubled:       p = 2 * ss * ts; break;
			case prod::high16:        p = (su * tu) >> 16; break;
			case prod::mixed_su:      p = ss * tu; break;
			case prod::mixed_us:      p = su * ts; break;
			case prod::low_shift16:   p = (ss * ts) * 65536; break;
			default:                  p = (ss * ts) * 65536; break;
		}
		uint64_t lane;
		if (Add)
			lane = ((uint64_t(accum48(rsp->accum[i]) + p) & 0xffffffffffffull) << 16) | (rsp->accum[i] & 0xffff);
		else
			lane = (uint64_t(p) & 0xffffffffffffull) << 16;
		rsp->accum[i] = lane;
		const int64_t a = accum48(lane);
		const int32_t x = int32_t(a >> 16);
		const uint16_t m = uint16_t(lane >> 32), lo = uint16_t(lane >> 16);
		switch (R)
		{
			case rule::accum_m: r[i] = m; break;
			case rule::accum_l: r[i] = lo; break;
			case rule::mulf:    r[i] = (l.s[i] == 0x8000 && l.t[i] == 0x8000) ? 0x7fff : m; break;
			case rule::signed_clamp:
				r[i] = x < -32768 ? 0x8000 : x > 32767 ? 0x7fff : m;
				break;
			case rule::unsigned_clamp:
				r[i] = a < 0 ? 0 : x > 32767 ? 0xffff : m;
				break;
			default:   // low clamp
				r[i] = x < -32768 ? 0 : x > 32767 ? 0xffff : lo;
				break;
		}
	}
	write_vd(rsp, o.vd, r);
}
};

} // anonymous namespace

void cfunc_vmulf(rsp_state *rsp) { by_selector<multiply<prod::doubled_round, false, rule::mulf>>(rsp); }
void cfunc_vmulu(rsp_state *rsp) { by_selector<multiply<prod::doubled_round, false, rule::unsigned_clamp>>(rsp); }
void cfunc_vmudl(rsp_state *rsp) { by_selector<multiply<prod::high16, false, rule::accum_l>>(rsp); }
void cfunc_vmudm(rsp_state *rsp) { by_selector<multiply<prod::mixed_su, false, rule::accum_m>>(rsp); }
void cfunc_vmudn(rsp_state *rsp) { by_selector<multiply<prod::mixed_us, false, rule::accum_l>>(rsp); }
void cfunc_vmudh(rsp_state *rsp) { by_selector<multiply<prod::up16, false, rule::signed_clamp>>(rsp); }
void cfunc_vmacf(rsp_state *rsp) { by_selector<multiply<prod::doubled, true, rule::signed_clamp>>(rsp); }
void cfunc_vmacu(rsp_state *rsp) { by_selector<multiply<prod::doubled, true, rule::unsigned_clamp>>(rsp); }
void cfunc_vmadl(rsp_state *rsp) { by_selector<multiply<prod::high16, true, rule::low_clamp>>(rsp); }
void cfunc_vmadm(rsp_state *rsp) { by_selector<multiply<prod::mixed_su, true, rule::signed_clamp>>(rsp); }
void cfunc_vmadn(rsp_state *rsp) { by_selector<multiply<prod::mixed_us, true, rule::low_clamp>>(rsp); }
void cfunc_vmadh(rsp_state *rsp) { by_selector<multiply<prod::up16, true, rule::signed_clamp>>(rsp); }

/* ----- add and subtract ----- */

namespace {

inline uint16_t saturate16(int32_t v)
{
	return v < -32768 ? 0x8000 : v > 32767 ? 0x7fff : uint16_t(v);
}

} // anonymous namespace

namespace {

struct vadd_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		for (int i = 0; i < 8; i++)
		{
			const int32_t sum = int16_t(l.s[i]) + int16_t(l.t[i]) + ((rsp->flag[0] >> i) & 1);
			set_accum_l(rsp, i, uint16_t(sum));
			r[i] = saturate16(sum);
		}
		rsp->flag[0] = 0;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vadd(rsp_state *rsp)
{
	by_selector<vadd_k>(rsp);
}

namespace {

struct vsub_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		for (int i = 0; i < 8; i++)
		{
			const int32_t diff = int16_t(l.s[i]) - int16_t(l.t[i]) - ((rsp->flag[0] >> i) & 1);
			set_accum_l(rsp, i, uint16_t(diff));
			r[i] = saturate16(diff);
		}
		rsp->flag[0] = 0;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vsub(rsp_state *rsp)
{
	by_selector<vsub_k>(rsp);
}

namespace {

struct vabs_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		for (int i = 0; i < 8; i++)
		{
			const int16_t s = int16_t(l.s[i]);
			if (s < 0)
				r[i] = l.t[i] == 0x8000 ? 0x7fff : uint16_t(-int32_t(int16_t(l.t[i])));
			else
				r[i] = s == 0 ? 0 : l.t[i];
			set_accum_l(rsp, i, r[i]);
		}
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vabs(rsp_state *rsp)
{
	by_selector<vabs_k>(rsp);
}

namespace {

struct vaddc_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		uint16_t flags = 0;
		for (int i = 0; i < 8; i++)
		{
			const uint32_t sum = uint32_t(l.s[i]) + l.t[i];
			r[i] = uint16_t(sum);
			set_accum_l(rsp, i, r[i]);
			if (sum > 0xffff)
				flags |= uint16_t(1 << i);
		}
		rsp->flag[0] = flags;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vaddc(rsp_state *rsp)
{
	by_selector<vaddc_k>(rsp);
}

namespace {

struct vsubc_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		uint16_t flags = 0;
		for (int i = 0; i < 8; i++)
		{
			r[i] = uint16_t(l.s[i] - l.t[i]);
			set_accum_l(rsp, i, r[i]);
			if (l.s[i] < l.t[i])
				flags |= uint16_t(1 << i);
			if (r[i] != 0)
				flags |= uint16_t(0x100 << i);
		}
		rsp->flag[0] = flags;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vsubc(rsp_state *rsp)
{
	by_selector<vsubc_k>(rsp);
}

/* ----- compares, clips and merge ----- */

namespace {

enum class cmp { lt, eq, ne, ge };

template<cmp C>
struct compare
{
template<int E>
static void run(rsp_state *rsp)
{
	const vector_op o(rsp->drc->arg0);
	const lanes<E> l(rsp, o);
	uint16_t r[8];
	uint16_t bits = 0;
	const uint16_t f0 = rsp->flag[0];
	for (int i = 0; i < 8; i++)
	{
		const int16_t s = int16_t(l.s[i]), t = int16_t(l.t[i]);
		const bool c = (f0 >> i) & 1, n = (f0 >> (8 + i)) & 1;
		bool set;
		switch (C)
		{
			case cmp::lt: set = s < t || (s == t && c && n); break;
			case cmp::eq: set = s == t && !n; break;
			case cmp::ne: set = s != t || (s == t && n); break;
			default:      set = s > t || (s == t && !(c && n)); break;
		}
		r[i] = set ? l.s[i] : l.t[i];
		set_accum_l(rsp, i, r[i]);
		if (set)
			bits |= uint16_t(1 << i);
	}
	rsp->flag[1] = bits;
	rsp->flag[0] = 0;
	write_vd(rsp, o.vd, r);
}
};

} // anonymous namespace

void cfunc_vlt(rsp_state *rsp) { by_selector<compare<cmp::lt>>(rsp); }
void cfunc_veq(rsp_state *rsp) { by_selector<compare<cmp::eq>>(rsp); }
void cfunc_vne(rsp_state *rsp) { by_selector<compare<cmp::ne>>(rsp); }
void cfunc_vge(rsp_state *rsp) { by_selector<compare<cmp::ge>>(rsp); }

namespace {

struct vch_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		uint16_t f0 = 0, f1 = 0, f2 = 0;
		for (int i = 0; i < 8; i++)
		{
			const int32_t s = int16_t(l.s[i]), t = int16_t(l.t[i]);
			bool carry, ge, le, ne, ext;
			if ((s < 0) != (t < 0))
			{
				const int32_t sum = s + t;
				carry = true;
				ge = t < 0;
				le = sum <= 0;
				r[i] = le ? uint16_t(-t) : uint16_t(s);
				ne = sum != 0 && sum != -1;
				ext = sum == -1;
			}
			else
			{
				carry = false;
				le = t < 0;
				ge = s >= t;
				r[i] = ge ? uint16_t(t) : uint16_t(s);
				ne = s != t;
				ext = false;
			}
			set_accum_l(rsp, i, r[i]);
			f0 |= uint16_t((carry ? 1 : 0) << i | (ne ? 1 : 0) << (8 + i));
			f1 |= uint16_t((le ? 1 : 0) << i | (ge ? 1 : 0) << (8 + i));
			f2 |= uint16_t((ext ? 1 : 0) << i);
		}
		rsp->flag[0] = f0;
		rsp->flag[1] = f1;
		rsp->flag[2] = f2;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vch(rsp_state *rsp)
{
	by_selector<vch_k>(rsp);
}

namespace {

struct vcl_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		const uint16_t f0 = rsp->flag[0], f2 = rsp->flag[2];
		uint16_t f1 = rsp->flag[1];
		for (int i = 0; i < 8; i++)
		{
			const bool c = (f0 >> i) & 1, n = (f0 >> (8 + i)) & 1, x = (f2 >> i) & 1;
			bool le = (f1 >> i) & 1, ge = (f1 >> (8 + i)) & 1;
			const uint16_t neg_t = uint16_t(-int32_t(int16_t(l.t[i])));
			if (c && n)
				r[i] = le ? neg_t : l.s[i];
			else if (c)
			{
				const int32_t sigma = int16_t(l.s[i]) + int16_t(l.t[i]);
				le = x ? sigma >= 0 : sigma == 0;
				r[i] = le ? neg_t : l.s[i];
			}
			else if (n)
				r[i] = ge ? l.t[i] : l.s[i];
			else
			{
				ge = l.s[i] >= l.t[i];
				r[i] = ge ? l.t[i] : l.s[i];
			}
			f1 = uint16_t((f1 & ~(0x101 << i)) | (le ? 1 : 0) << i | (ge ? 1 : 0) << (8 + i));
			set_accum_l(rsp, i, r[i]);
		}
		rsp->flag[0] = 0;
		rsp->flag[1] = f1;
		rsp->flag[2] = 0;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vcl(rsp_state *rsp)
{
	by_selector<vcl_k>(rsp);
}

namespace {

struct vcr_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		uint16_t f1 = 0;
		for (int i = 0; i < 8; i++)
		{
			const int32_t s = int16_t(l.s[i]), t = int16_t(l.t[i]);
			bool le, ge;
			if ((s < 0) != (t < 0))
			{
				ge = t < 0;
				le = s + t <= 0;
				r[i] = le ? uint16_t(~t) : uint16_t(s);
			}
			else
			{
				le = t < 0;
				ge = s >= t;
				r[i] = ge ? uint16_t(t) : uint16_t(s);
			}
			set_accum_l(rsp, i, r[i]);
			f1 |= uint16_t((le ? 1 : 0) << i | (ge ? 1 : 0) << (8 + i));
		}
		rsp->flag[0] = 0;
		rsp->flag[1] = f1;
		rsp->flag[2] = 0;
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vcr(rsp_state *rsp)
{
	by_selector<vcr_k>(rsp);
}

namespace {

struct vmrg_k
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		for (int i = 0; i < 8; i++)
		{
			r[i] = ((rsp->flag[1] >> i) & 1) ? l.s[i] : l.t[i];
			set_accum_l(rsp, i, r[i]);
		}
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vmrg(rsp_state *rsp)
{
	by_selector<vmrg_k>(rsp);
}

/* ----- logic ----- */

namespace {

enum class logic_op { and_, nand, or_, nor, xor_, nxor };

template<logic_op L>
struct logic
{
	template<int E>
	static void run(rsp_state *rsp)
	{
		const vector_op o(rsp->drc->arg0);
		const lanes<E> l(rsp, o);
		uint16_t r[8];
		for (int i = 0; i < 8; i++)
		{
			const uint16_t s = l.s[i], t = l.t[i];
			switch (L)
			{
				case logic_op::and_: r[i] = uint16_t(s & t); break;
				case logic_op::nand: r[i] = uint16_t(~(s & t)); break;
				case logic_op::or_:  r[i] = uint16_t(s | t); break;
				case logic_op::nor:  r[i] = uint16_t(~(s | t)); break;
				case logic_op::xor_: r[i] = uint16_t(s ^ t); break;
				default:             r[i] = uint16_t(~(s ^ t)); break;
			}
			set_accum_l(rsp, i, r[i]);
		}
		write_vd(rsp, o.vd, r);
	}
};

} // anonymous namespace

void cfunc_vand(rsp_state *rsp) { by_selector<logic<logic_op::and_>>(rsp); }
void cfunc_vnand(rsp_state *rsp) { by_selector<logic<logic_op::nand>>(rsp); }
void cfunc_vor(rsp_state *rsp) { by_selector<logic<logic_op::or_>>(rsp); }
void cfunc_vnor(rsp_state *rsp) { by_selector<logic<logic_op::nor>>(rsp); }
void cfunc_vxor(rsp_state *rsp) { by_selector<logic<logic_op::xor_>>(rsp); }
void cfunc_vnxor(rsp_state *rsp) { by_selector<logic<logic_op::nxor>>(rsp); }

/* ----- unknown functions and the dispatch tables ----- */

void cfunc_unknown_opcode(rsp_state *rsp)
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
	log_once(rsp, "RSP: unknown opcode %02X (%08X) at %08X\n", uint32_t(int32_t(op) >> 26) & 0xff, op, rsp->ppc);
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
