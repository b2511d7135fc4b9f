// rspvec.cpp - the RSP vector unit: loads and stores, moves and the
// reciprocal unit, multiplies, add and subtract, compares and clips, logic.
//
// The arithmetic routines take all eight lanes at once in SSE registers,
// with no branch on a lane or on the selector: a byte shuffle from a table
// picks vt's elements, lane masks become flag words by one pack and a
// movemask, and the accumulator's slices are whole SSE registers in register
// order, as the vector registers are. This file is built for SSE4.1 (byte
// shuffles, blends, widening moves); the core checks the host for it before
// any of it runs.
#include "emu/cpu/rsp/rspcore.h"

#include "emu/cpu/rsp/rspdasm.h"
#include "emu/machine.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

// Before the routines' target: this is what runs on any host.
bool rsp_vector_host_supported()
{
	return __builtin_cpu_supports("sse4.1");
}

#include <smmintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC target("sse4.1")
#endif

// clang-format off
constexpr uint8_t rsp_element_select[16][8] = {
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

// The first time an instruction address (ppc) reaches one of the forms the
// chip leaves undefined, its text goes to the error log.
void rsp_log_once(rsp_state *rsp, const char *format, ...)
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

namespace {

/* ----- shared pieces ----- */

// The fields, and as byte offsets shifted straight into place (one shift
// and one mask each): of the registers in rsp->v and of the selector's row
// in a shuffle table.
struct vector_op
{
	int vd, vs, vt, e;
	uint32_t vd_at, vs_at, vt_at, e_at;
	explicit vector_op(uint32_t op)
		: vd(int((op >> 6) & 31)), vs(int((op >> 11) & 31)), vt(int((op >> 16) & 31)), e(int((op >> 21) & 15)),
		  vd_at((op >> 2) & 0x1f0), vs_at((op >> 7) & 0x1f0), vt_at((op >> 12) & 0x1f0), e_at((op >> 17) & 0xf0)
	{}
};

// The routines work on whole registers in SSE registers, in one of two
// orders: register order, word j = element 7 - j, as a register is stored;
// or lane order, word i = element i, in which lane masks pack straight
// into flag words. The accumulator is kept in register order. The
// selector's choice of vt elements is one byte shuffle from a table, with
// the reversal into lane order folded in where a routine wants it.

struct shuffle_tables
{
	alignas(16) uint8_t reg[16][16];  // selected vt, register order
	alignas(16) uint8_t lane[16][16]; // selected vt, lane order
	alignas(16) uint8_t reverse[16];  // register order <-> lane order
};

constexpr shuffle_tables make_shuffles()
{
	shuffle_tables t{};
	for (int e = 0; e < 16; e++)
		for (int j = 0; j < 8; j++)
		{
			// word j of the register-order result is element 7 - j, which reads
			// element sel[7 - j] of vt, stored at word 7 - sel[7 - j]
			const int from_reg = 7 - rsp_element_select[e][7 - j];
			const int from_lane = 7 - rsp_element_select[e][j];
			t.reg[e][2 * j] = uint8_t(2 * from_reg);
			t.reg[e][2 * j + 1] = uint8_t(2 * from_reg + 1);
			t.lane[e][2 * j] = uint8_t(2 * from_lane);
			t.lane[e][2 * j + 1] = uint8_t(2 * from_lane + 1);
		}
	for (int j = 0; j < 8; j++)
	{
		t.reverse[2 * j] = uint8_t(2 * (7 - j));
		t.reverse[2 * j + 1] = uint8_t(2 * (7 - j) + 1);
	}
	return t;
}

constexpr shuffle_tables shuffles = make_shuffles();

static_assert(shuffles.lane[0][0] == 14 && shuffles.lane[0][15] == 1, "selector 0 reverses the whole register");
static_assert(shuffles.reg[0][0] == 0 && shuffles.reg[9][0] == 12 && shuffles.lane[15][0] == 0,
              "selectors 9 and 15 broadcast elements 1 and 7");

inline __m128i shuffle(__m128i v, const uint8_t (&mask)[16])
{
	return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i *>(mask)));
}

// A register by its byte offset in rsp->v.
inline __m128i load_vreg(const rsp_state *rsp, uint32_t at)
{
	return _mm_loadu_si128(reinterpret_cast<const __m128i *>(reinterpret_cast<const uint8_t *>(rsp->v) + at));
}

inline void store_vreg(rsp_state *rsp, uint32_t at, __m128i v)
{
	_mm_storeu_si128(reinterpret_cast<__m128i *>(reinterpret_cast<uint8_t *>(rsp->v) + at), v);
}

// A table's row by its byte offset.
inline __m128i shuffle_row(__m128i v, const uint8_t (&table)[16][16], uint32_t at)
{
	return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i *>(&table[0][0] + at)));
}

inline __m128i reverse(__m128i v)
{
	return shuffle(v, shuffles.reverse);
}

// The sources of a vector instruction: vs and the selected vt.
struct operands_reg
{
	__m128i s, t;
	explicit operands_reg(const rsp_state *rsp, const vector_op &o)
		: s(load_vreg(rsp, o.vs_at)), t(shuffle_row(load_vreg(rsp, o.vt_at), shuffles.reg, o.e_at))
	{}
};
struct operands_lane
{
	__m128i s, t;
	explicit operands_lane(const rsp_state *rsp, const vector_op &o)
		: s(reverse(load_vreg(rsp, o.vs_at))), t(shuffle_row(load_vreg(rsp, o.vt_at), shuffles.lane, o.e_at))
	{}
};

// ACCUM_H:ACCUM_M of words 4h to 4h + 3 of register order, as 32-bit lanes.
inline __m128i load_accum_hm(const rsp_state *rsp, int h)
{
	return _mm_load_si128(reinterpret_cast<const __m128i *>(rsp->accum_hm) + h);
}
inline void store_accum_hm(rsp_state *rsp, int h, __m128i v)
{
	_mm_store_si128(reinterpret_cast<__m128i *>(rsp->accum_hm) + h, v);
}

// ACCUM_L, register order.
inline __m128i load_accum_l(const rsp_state *rsp)
{
	return _mm_load_si128(reinterpret_cast<const __m128i *>(rsp->accum_l));
}
inline void store_accum_l(rsp_state *rsp, __m128i r)
{
	_mm_store_si128(reinterpret_cast<__m128i *>(rsp->accum_l), r);
}

// Lane masks of the low byte of a flag word, lane order or register order.
inline __m128i flag_mask_lane(uint16_t flag)
{
	const __m128i bits = _mm_setr_epi16(0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80);
	return _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(int16_t(flag)), bits), bits);
}
inline __m128i flag_mask_reg(uint16_t flag)
{
	const __m128i bits = _mm_setr_epi16(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
	return _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(int16_t(flag)), bits), bits);
}

// A flag word from two lane masks (lane order): low's lanes are bits 0-7,
// high's bits 8-15.
inline uint16_t flag_word(__m128i low, __m128i high)
{
	return uint16_t(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// mask ? a : b, for whole-word masks.
inline __m128i select(__m128i mask, __m128i a, __m128i b)
{
	return _mm_blendv_epi8(b, a, mask);
}

/* ----- loads and stores ----- */

// The effective address: the base register (R0 reads as 0) plus the
// signed 7-bit offset in units of the access size.
inline uint32_t vector_ea(const rsp_state *rsp, uint32_t op, int scale)
{
	const uint32_t base = (op >> 21) & 31;
	const int32_t offset = int32_t(op << 25) >> 25;
	return uint32_t(offset * scale) + (base != 0 ? rsp->r[base] : 0);
}

struct mem_op
{
	int vt, index;
	uint32_t ea, line, off;
	mem_op(const rsp_state *rsp, int scale)
	{
		const uint32_t op = rsp->op;
		vt = int((op >> 16) & 31);
		index = int((op >> 7) & 15);
		ea = vector_ea(rsp, op, scale);
		line = ea & ~15u;
		off = ea & 15;
	}
};

// lqv and sqv of a whole line (element 0, an aligned address): the
// register holds the line's four words in reverse order.
inline bool whole_line(uint32_t op, uint32_t ea)
{
	return ((ea & 15) | (op & 0x780)) == 0;
}
inline uint8_t *line_at(const rsp_state *rsp, uint32_t ea)
{
	return rsp->drc->dmem + (ea & 0xff0);
}
inline uint8_t *vreg_at(rsp_state *rsp, uint32_t op)
{
	return reinterpret_cast<uint8_t *>(rsp->v) + ((op >> 12) & 0x1f0);
}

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
	const uint32_t op = rsp->op, ea = vector_ea(rsp, op, 16);
	if (whole_line(op, ea))
	{
		const __m128i line = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line_at(rsp, ea)));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(vreg_at(rsp, op)), _mm_shuffle_epi32(line, _MM_SHUFFLE(0, 1, 2, 3)));
		return;
	}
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
	rsp_log_once(rsp, "RSP: LFV\n");
	for (int k = 0; k < 4; k++)
		rsp_set_elem(rsp, m.vt, (m.index / 2 + k) & 7,
		             uint16_t(rsp_dmem_r8(rsp, m.line + ((m.off + 4 * uint32_t(k)) & 15)) << 7));
}

// Off other than 0 reads with the same stride from ea.
void cfunc_lwv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.off != 0)
		rsp_log_once(rsp, "RSP: LWV: 16-byte boundary crossing at %08X, recheck this!\n", rsp->ppc);
	for (int k = 0; k < 16; k++)
		rsp_set_byte(rsp, m.vt, (16 - m.index + k) & 15, rsp_dmem_r8(rsp, m.ea + 4 * uint32_t(k)));
}

// An odd index takes the element order of the even index below it.
void cfunc_ltv(rsp_state *rsp)
{
	const mem_op m(rsp, 16);
	if (m.index & 1)
		rsp_log_once(rsp, "RSP: LTV: index = %d\n", m.index);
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
	const uint32_t op = rsp->op, ea = vector_ea(rsp, op, 16);
	if (whole_line(op, ea))
	{
		const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(vreg_at(rsp, op)));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(line_at(rsp, ea)), _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3)));
		return;
	}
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
		rsp_log_once(rsp, "RSP: STV: index = %d at %08X\n", m.index, rsp->ppc);
	else if (m.ea & 1)
		rsp_log_once(rsp, "RSP: STV: ea = %08X at %08X\n", m.ea, rsp->ppc);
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
	const uint32_t op = rsp->op;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 31), el = int((op >> 7) & 15);
	if (rt != 0)
	{
		const uint16_t v = uint16_t(rsp_byte(rsp, rd, el) << 8 | rsp_byte(rsp, rd, (el + 1) & 15));
		rsp->r[rt] = uint32_t(int32_t(int16_t(v)));
	}
}

void cfunc_mtc2(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 31), el = int((op >> 7) & 15);
	rsp_set_byte(rsp, rd, el, uint8_t(rsp->r[rt] >> 8));
	rsp_set_byte(rsp, rd, (el + 1) & 15, uint8_t(rsp->r[rt]));
}

// There are four flag words: rd 4-31 name rd AND 3.
void cfunc_cfc2(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 3);
	if (rt == 0)
		return;
	rsp->r[rt] = rd == 2 ? uint32_t(rsp->flag[2] & 0xff) : uint32_t(int32_t(int16_t(rsp->flag[rd])));
}

void cfunc_ctc2(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
	const int rt = int((op >> 16) & 31), rd = int((op >> 11) & 3);
	rsp->flag[rd] = uint16_t(rsp->r[rt]);
}

void cfunc_vmov(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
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
	store_accum_l(rsp, shuffle_row(load_vreg(rsp, o.vt_at), shuffles.reg, o.e_at));
	rsp_set_elem(rsp, o.vd, int((op >> 11) & 7), output);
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
	const uint32_t op = rsp->op;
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
	const uint32_t op = rsp->op;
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
	const uint32_t op = rsp->op;
	rsp->rcp_high = uint32_t(int32_t(int16_t(selected_source(rsp, op))));
	reciprocal_out(rsp, op, uint16_t(rsp->rcp_result >> 16));
}

void cfunc_vrsql(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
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
	const uint32_t op = rsp->op;
	rsp->rsq_high = uint32_t(int32_t(int16_t(selected_source(rsp, op))));
	reciprocal_out(rsp, op, uint16_t(rsp->rsq_result >> 16));
}

// Selectors other than 8-10 write 0, as the chip does.
void cfunc_vsaw(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	int shift;
	switch (o.e)
	{
		case 8: shift = 32; break;
		case 9: shift = 16; break;
		case 10: shift = 0; break;
		default: rsp_log_once(rsp, "RSP: VSAW: el = %d\n", o.e);
#pragma GCC unroll 8
			for (int i = 0; i < 8; i++)
				rsp_set_elem(rsp, o.vd, i, 0);
			return;
	}
#pragma GCC unroll 8
	for (int i = 0; i < 8; i++)
		rsp_set_elem(rsp, o.vd, i, uint16_t(uint64_t(rsp_accum(rsp, i)) >> shift));
}

/* ----- multiplies ----- */

namespace {

// A product P splits as the accumulator does: its bits 0-15 (pl, eight
// words) and bits 16-47 (ph, two registers of 32-bit lanes), all in
// register order. The doubled products take 2 st + 0x8000 as
// (st + 0x4000) << 1, so that the rounded form's bits 16-47 come from a
// 32-bit q too; vmudh's shift up leaves pl 0.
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
	low_clamp
};

// The 32-bit lanes of words 0-3 and 4-7 of a register of words.
inline __m128i low_words32(__m128i v)
{
	return _mm_cvtepi16_epi32(v);
}
inline __m128i high_words32(__m128i v)
{
	return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
}

// The eight lanes at once, in register order. Adding, pl goes to ACCUM_L
// and its carry out, as a lane mask widened to 32 bits, to ACCUM_H:ACCUM_M.
template<prod P, bool Add, rule R>
inline void multiply(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_reg in(rsp, o);
	const __m128i s = in.s, t = in.t;
	const __m128i zero = _mm_setzero_si128();

	const __m128i lo = _mm_mullo_epi16(s, t);
	__m128i pl = lo, ph[2];
	switch (P)
	{
		case prod::doubled_round:
		case prod::doubled:
		{
			const __m128i hi = _mm_mulhi_epi16(s, t);
			__m128i q[2] = { _mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi) };
			if (P == prod::doubled_round)
			{
				const __m128i round = _mm_set1_epi32(0x4000);
				q[0] = _mm_add_epi32(q[0], round);
				q[1] = _mm_add_epi32(q[1], round);
				pl = _mm_add_epi16(lo, _mm_set1_epi16(0x4000));
			}
			pl = _mm_slli_epi16(pl, 1);
			ph[0] = _mm_srai_epi32(q[0], 15);
			ph[1] = _mm_srai_epi32(q[1], 15);
			break;
		}
		case prod::high16:
			pl = _mm_mulhi_epu16(s, t);
			ph[0] = ph[1] = zero;
			break;
		case prod::mixed_su: // t unsigned: add s where t's top bit is set
		case prod::mixed_us:
		{
			const __m128i fix = P == prod::mixed_su ? _mm_and_si128(_mm_srai_epi16(t, 15), s)
			                                        : _mm_and_si128(_mm_srai_epi16(s, 15), t);
			const __m128i hi = _mm_add_epi16(_mm_mulhi_epi16(s, t), fix);
			ph[0] = low_words32(hi);
			ph[1] = high_words32(hi);
			break;
		}
		default: // up16
		{
			const __m128i hi = _mm_mulhi_epi16(s, t);
			ph[0] = _mm_unpacklo_epi16(lo, hi);
			ph[1] = _mm_unpackhi_epi16(lo, hi);
			pl = zero;
			break;
		}
	}

	__m128i x[2], l;
	if (!Add)
	{
		l = pl;
		x[0] = ph[0];
		x[1] = ph[1];
	}
	else if (P == prod::up16)
	{
		l = load_accum_l(rsp);
		x[0] = _mm_add_epi32(load_accum_hm(rsp, 0), ph[0]);
		x[1] = _mm_add_epi32(load_accum_hm(rsp, 1), ph[1]);
	}
	else
	{
		const __m128i before = load_accum_l(rsp);
		l = _mm_add_epi16(before, pl);
		// a carry out where ACCUM_L > ~pl, unsigned: a signed compare with both
		// sides' top bits flipped, ~pl's off the accumulator's path
		const __m128i top = _mm_set1_epi16(int16_t(0x8000));
		const __m128i carry =
			_mm_cmpgt_epi16(_mm_xor_si128(before, top), _mm_xor_si128(pl, _mm_set1_epi16(0x7fff)));
		x[0] = _mm_sub_epi32(_mm_add_epi32(load_accum_hm(rsp, 0), ph[0]), _mm_unpacklo_epi16(carry, carry));
		x[1] = _mm_sub_epi32(_mm_add_epi32(load_accum_hm(rsp, 1), ph[1]), _mm_unpackhi_epi16(carry, carry));
	}
	if (P != prod::up16 || !Add)
		store_accum_l(rsp, l);
	store_accum_hm(rsp, 0, x[0]);
	store_accum_hm(rsp, 1, x[1]);

	__m128i r;
	switch (R)
	{
		case rule::accum_m:
		{
			const __m128i mask16 = _mm_set1_epi32(0xffff);
			r = _mm_packus_epi32(_mm_and_si128(x[0], mask16), _mm_and_si128(x[1], mask16));
			break;
		}
		case rule::accum_l: r = l; break;
		case rule::signed_clamp: r = _mm_packs_epi32(x[0], x[1]); break;
		case rule::unsigned_clamp:
		{
			const __m128i big = _mm_packs_epi32(_mm_cmpgt_epi32(x[0], _mm_set1_epi32(32767)),
			                                    _mm_cmpgt_epi32(x[1], _mm_set1_epi32(32767)));
			r = _mm_or_si128(_mm_max_epi16(_mm_packs_epi32(x[0], x[1]), zero), big);
			break;
		}
		default: // low clamp
		{
			const __m128i big = _mm_packs_epi32(_mm_cmpgt_epi32(x[0], _mm_set1_epi32(32767)),
			                                    _mm_cmpgt_epi32(x[1], _mm_set1_epi32(32767)));
			const __m128i small = _mm_packs_epi32(_mm_cmplt_epi32(x[0], _mm_set1_epi32(-32768)),
			                                      _mm_cmplt_epi32(x[1], _mm_set1_epi32(-32768)));
			r = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(big, small), l), big);
			break;
		}
	}
	store_vreg(rsp, o.vd_at, r);
}

} // anonymous namespace

// vmulf's one pair that leaves the signed range, -32768 squared, gives
// ACCUM_H:ACCUM_M 0x0000_8000 and so clamps to 0x7fff: the signed clamp is
// its whole result rule.
void cfunc_vmulf(rsp_state *rsp)
{
	multiply<prod::doubled_round, false, rule::signed_clamp>(rsp);
}
void cfunc_vmulu(rsp_state *rsp)
{
	multiply<prod::doubled_round, false, rule::unsigned_clamp>(rsp);
}
void cfunc_vmudl(rsp_state *rsp)
{
	multiply<prod::high16, false, rule::accum_l>(rsp);
}
void cfunc_vmudm(rsp_state *rsp)
{
	multiply<prod::mixed_su, false, rule::accum_m>(rsp);
}
void cfunc_vmudn(rsp_state *rsp)
{
	multiply<prod::mixed_us, false, rule::accum_l>(rsp);
}
void cfunc_vmudh(rsp_state *rsp)
{
	multiply<prod::up16, false, rule::signed_clamp>(rsp);
}
void cfunc_vmacf(rsp_state *rsp)
{
	multiply<prod::doubled, true, rule::signed_clamp>(rsp);
}
void cfunc_vmacu(rsp_state *rsp)
{
	multiply<prod::doubled, true, rule::unsigned_clamp>(rsp);
}
void cfunc_vmadl(rsp_state *rsp)
{
	multiply<prod::high16, true, rule::low_clamp>(rsp);
}
void cfunc_vmadm(rsp_state *rsp)
{
	multiply<prod::mixed_su, true, rule::signed_clamp>(rsp);
}
void cfunc_vmadn(rsp_state *rsp)
{
	multiply<prod::mixed_us, true, rule::low_clamp>(rsp);
}
void cfunc_vmadh(rsp_state *rsp)
{
	multiply<prod::up16, true, rule::signed_clamp>(rsp);
}

/* ----- add and subtract ----- */

namespace {

// s + t + carry or s - t - carry, in register order, saturated in 16 bits
// in an order that never saturates twice: t + carry where that cannot
// overflow (t < 0 adding, t <= 0 subtracting), else the carry after t.
// ACCUM_L takes the value unsaturated.
template<bool Sub>
inline void add_sub(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_reg in(rsp, o);
	const __m128i s = in.s, t = in.t, zero = _mm_setzero_si128();
	const __m128i c = _mm_srli_epi16(flag_mask_reg(rsp->flag[0]), 15);
	const __m128i tc = _mm_add_epi16(t, c);
	__m128i r, wrapped;
	if (Sub)
	{
		r = select(_mm_cmpgt_epi16(t, zero), _mm_subs_epi16(_mm_subs_epi16(s, t), c), _mm_subs_epi16(s, tc));
		wrapped = _mm_sub_epi16(s, tc);
	}
	else
	{
		r = select(_mm_cmplt_epi16(t, zero), _mm_adds_epi16(s, tc), _mm_adds_epi16(_mm_adds_epi16(s, t), c));
		wrapped = _mm_add_epi16(s, tc);
	}
	store_accum_l(rsp, wrapped);
	rsp->flag[0] = 0;
	store_vreg(rsp, o.vd_at, r);
}

} // anonymous namespace

void cfunc_vadd(rsp_state *rsp)
{
	add_sub<false>(rsp);
}
void cfunc_vsub(rsp_state *rsp)
{
	add_sub<true>(rsp);
}

// s < 0: -t (0x7fff for -32768); s = 0: 0; s > 0: t. The sign instruction
// is all of it but the one wrapped case.
void cfunc_vabs(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_reg in(rsp, o);
	__m128i r = _mm_sign_epi16(in.t, in.s);
	r = _mm_xor_si128(r, _mm_and_si128(_mm_cmpeq_epi16(r, _mm_set1_epi16(int16_t(0x8000))), _mm_srai_epi16(in.s, 15)));
	store_accum_l(rsp, r);
	store_vreg(rsp, o.vd_at, r);
}

// FLAG0: the carries out of bit 15.
void cfunc_vaddc(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_lane in(rsp, o);
	const __m128i ones = _mm_set1_epi16(-1);
	const __m128i r = _mm_add_epi16(in.s, in.t);
	const __m128i carry = _mm_andnot_si128(_mm_cmpeq_epi16(r, ones), _mm_cmpeq_epi16(_mm_adds_epu16(in.s, in.t), ones));
	const __m128i out = reverse(r);
	store_accum_l(rsp, out);
	rsp->flag[0] = flag_word(carry, _mm_setzero_si128());
	store_vreg(rsp, o.vd_at, out);
}

// FLAG0: the borrows (s < t unsigned), and above them the non-zero results.
void cfunc_vsubc(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_lane in(rsp, o);
	const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(-1);
	const __m128i r = _mm_sub_epi16(in.s, in.t);
	const __m128i borrow = _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(in.t, in.s), zero), ones);
	const __m128i nonzero = _mm_xor_si128(_mm_cmpeq_epi16(r, zero), ones);
	const __m128i out = reverse(r);
	store_accum_l(rsp, out);
	rsp->flag[0] = flag_word(borrow, nonzero);
	store_vreg(rsp, o.vd_at, out);
}

/* ----- compares, clips and merge ----- */

namespace {

enum class cmp
{
	lt,
	eq,
	ne,
	ge
};

// FLAG1's low byte: the lanes whose compare holds; those take s, the others t.
template<cmp C>
inline void compare(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_lane in(rsp, o);
	const uint16_t f0 = rsp->flag[0];
	const __m128i c = flag_mask_lane(f0), n = flag_mask_lane(uint16_t(f0 >> 8));
	const __m128i eq = _mm_cmpeq_epi16(in.s, in.t);
	__m128i set;
	switch (C)
	{
		case cmp::lt: set = _mm_or_si128(_mm_cmplt_epi16(in.s, in.t), _mm_and_si128(eq, _mm_and_si128(c, n))); break;
		case cmp::eq: set = _mm_andnot_si128(n, eq); break;
		case cmp::ne: set = _mm_or_si128(_mm_xor_si128(eq, _mm_set1_epi16(-1)), n); break;
		default: set = _mm_or_si128(_mm_cmpgt_epi16(in.s, in.t), _mm_andnot_si128(_mm_and_si128(c, n), eq)); break;
	}
	const __m128i r = select(set, in.s, in.t);
	const __m128i out = reverse(r);
	store_accum_l(rsp, out);
	rsp->flag[1] = flag_word(set, _mm_setzero_si128());
	rsp->flag[0] = 0;
	store_vreg(rsp, o.vd_at, out);
}

} // anonymous namespace

void cfunc_vlt(rsp_state *rsp)
{
	compare<cmp::lt>(rsp);
}
void cfunc_veq(rsp_state *rsp)
{
	compare<cmp::eq>(rsp);
}
void cfunc_vne(rsp_state *rsp)
{
	compare<cmp::ne>(rsp);
}
void cfunc_vge(rsp_state *rsp)
{
	compare<cmp::ge>(rsp);
}

// Where the signs of s and t differ the 16-bit sum is exact, so every
// compare is one 16-bit operation. The masks are taken as their complements
// where that is one compare fewer (not le, not ge, not ne), and their flag
// bits are flipped back in the words.
void cfunc_vch(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_lane in(rsp, o);
	const __m128i s = in.s, t = in.t;
	const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(-1);
	const __m128i differ = _mm_srai_epi16(_mm_xor_si128(s, t), 15);
	const __m128i sum = _mm_add_epi16(s, t);
	const __m128i sum_m1 = _mm_cmpeq_epi16(sum, ones);
	const __m128i sum_gt0 = _mm_cmpgt_epi16(sum, zero);
	const __m128i t_gt_s = _mm_cmpgt_epi16(t, s);
	const __m128i t_nonneg = _mm_cmpgt_epi16(t, ones);
	const __m128i not_le = select(differ, sum_gt0, t_nonneg);
	const __m128i not_ge = select(differ, t_nonneg, t_gt_s);
	const __m128i not_ne = select(differ, _mm_or_si128(_mm_cmpeq_epi16(sum, zero), sum_m1), _mm_cmpeq_epi16(s, t));
	// differ: le ? -t : s; alike: ge ? t : s
	const __m128i clip = select(differ, _mm_sub_epi16(zero, t), t);
	const __m128i r = select(select(differ, sum_gt0, t_gt_s), s, clip);
	const __m128i out = reverse(r);
	store_accum_l(rsp, out);
	rsp->flag[0] = uint16_t(flag_word(differ, not_ne) ^ 0xff00);
	rsp->flag[1] = uint16_t(flag_word(not_le, not_ge) ^ 0xffff);
	rsp->flag[2] = flag_word(_mm_and_si128(differ, sum_m1), zero);
	store_vreg(rsp, o.vd_at, out);
}

// By FLAG0's carry (c) and not-equal (n) bits: c and n keep FLAG1's le and
// pick -t or s by it; c alone recomputes le from the signed sum (>= 0 where
// FLAG2's bit is set, = 0 elsewhere); n alone keeps ge and picks t or s by
// it; neither recomputes ge as s >= t unsigned.
void cfunc_vcl(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_lane in(rsp, o);
	const __m128i s = in.s, t = in.t;
	const uint16_t f0 = rsp->flag[0], f1 = rsp->flag[1];
	const __m128i c = flag_mask_lane(f0), n = flag_mask_lane(uint16_t(f0 >> 8));
	const __m128i x = flag_mask_lane(rsp->flag[2]);
	const __m128i le_in = flag_mask_lane(f1), ge_in = flag_mask_lane(uint16_t(f1 >> 8));
	// the saturated sum has the exact sum's sign, and is 0 only where it is
	const __m128i sigma = _mm_adds_epi16(s, t);
	const __m128i le_c =
		select(x, _mm_cmpgt_epi16(sigma, _mm_set1_epi16(-1)), _mm_cmpeq_epi16(sigma, _mm_setzero_si128()));
	const __m128i ge_u = _mm_cmpeq_epi16(_mm_max_epu16(s, t), s);
	const __m128i le = select(_mm_andnot_si128(n, c), le_c, le_in);
	const __m128i ge = select(_mm_or_si128(c, n), ge_in, ge_u);
	const __m128i r = select(c, select(le, _mm_sub_epi16(_mm_setzero_si128(), t), s), select(ge, t, s));
	const __m128i out = reverse(r);
	store_accum_l(rsp, out);
	rsp->flag[0] = 0;
	rsp->flag[1] = flag_word(le, ge);
	rsp->flag[2] = 0;
	store_vreg(rsp, o.vd_at, out);
}

// Signs differ: ge = t < 0, le = s + t <= 0 (exact in 16 bits), ~t or s by
// le; alike: le = t < 0, ge = s >= t, t or s by ge.
void cfunc_vcr(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_lane in(rsp, o);
	const __m128i s = in.s, t = in.t, ones = _mm_set1_epi16(-1);
	const __m128i differ = _mm_srai_epi16(_mm_xor_si128(s, t), 15);
	const __m128i t_neg = _mm_srai_epi16(t, 15);
	const __m128i sum_le = _mm_cmplt_epi16(_mm_add_epi16(s, t), _mm_set1_epi16(1));
	const __m128i s_ge_t = _mm_xor_si128(_mm_cmpgt_epi16(t, s), ones);
	const __m128i ge = select(differ, t_neg, s_ge_t);
	const __m128i le = select(differ, sum_le, t_neg);
	const __m128i r = select(differ, select(le, _mm_xor_si128(t, ones), s), select(ge, t, s));
	const __m128i out = reverse(r);
	store_accum_l(rsp, out);
	rsp->flag[0] = 0;
	rsp->flag[1] = flag_word(le, ge);
	rsp->flag[2] = 0;
	store_vreg(rsp, o.vd_at, out);
}

void cfunc_vmrg(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_reg in(rsp, o);
	const __m128i r = select(flag_mask_reg(rsp->flag[1]), in.s, in.t);
	store_accum_l(rsp, r);
	store_vreg(rsp, o.vd_at, r);
}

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
inline void logic(rsp_state *rsp)
{
	const vector_op o(rsp->op);
	const operands_reg in(rsp, o);
	const __m128i ones = _mm_set1_epi16(-1);
	__m128i r;
	switch (L)
	{
		case logic_op::and_: r = _mm_and_si128(in.s, in.t); break;
		case logic_op::nand: r = _mm_xor_si128(_mm_and_si128(in.s, in.t), ones); break;
		case logic_op::or_: r = _mm_or_si128(in.s, in.t); break;
		case logic_op::nor: r = _mm_xor_si128(_mm_or_si128(in.s, in.t), ones); break;
		case logic_op::xor_: r = _mm_xor_si128(in.s, in.t); break;
		default: r = _mm_xor_si128(_mm_xor_si128(in.s, in.t), ones); break;
	}
	store_accum_l(rsp, r);
	store_vreg(rsp, o.vd_at, r);
}

} // anonymous namespace

void cfunc_vand(rsp_state *rsp)
{
	logic<logic_op::and_>(rsp);
}
void cfunc_vnand(rsp_state *rsp)
{
	logic<logic_op::nand>(rsp);
}
void cfunc_vor(rsp_state *rsp)
{
	logic<logic_op::or_>(rsp);
}
void cfunc_vnor(rsp_state *rsp)
{
	logic<logic_op::nor>(rsp);
}
void cfunc_vxor(rsp_state *rsp)
{
	logic<logic_op::xor_>(rsp);
}
void cfunc_vnxor(rsp_state *rsp)
{
	logic<logic_op::nxor>(rsp);
}

/* ----- unknown functions and the dispatch tables ----- */

namespace {

// An instruction without a routine: disassembled onto the debug channel when
// the debugger is on, then logged once per address under its primary field.
void unknown_instruction(rsp_state *rsp, uint32_t primary)
{
	const uint32_t op = rsp->op;
	const uint32_t word = (rsp->ppc >> 2) & 1023;
	if (rsp->logged[word >> 5] & (1u << (word & 31)))
		return;
	if (rsp->device != nullptr && (rsp->device->machine->debug_flags & DEBUG_FLAG_ENABLED))
	{
		char text[DASM_BUFFER_SIZE];
		rsp_disassemble_word(text, rsp->ppc, op);
		channel_printf_debug("%08X: %s\n", rsp->ppc, text);
	}
	rsp_log_once(rsp, "RSP: unknown opcode %02X (%08X) at %08X\n", primary, op, rsp->ppc);
}

} // anonymous namespace

void cfunc_unknown_opcode(rsp_state *rsp)
{
	unknown_instruction(rsp, uint32_t(int32_t(rsp->op) >> 26) & 0xff);
}

void cfunc_unknown_swc2(rsp_state *rsp)
{
	unknown_instruction(rsp, rsp->op >> 26);
}

void cfunc_unimplemented(rsp_state *rsp)
{
	const uint32_t op = rsp->op;
	rsp_log_once(rsp, "PC=%08X: Unimplemented op %08X (%02X,%02X)\n", rsp->ppc, op, op >> 26, op & 0x3f);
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

bool rsp_cfunc_reports(rsp_cfunc f)
{
	// clang-format off
	static const rsp_cfunc quiet[] = {
		cfunc_lbv,   cfunc_lsv,   cfunc_llv,   cfunc_ldv,   cfunc_lqv,   cfunc_lrv,   cfunc_lpv,   cfunc_luv,
		cfunc_lhv,   cfunc_sbv,   cfunc_ssv,   cfunc_slv,   cfunc_sdv,   cfunc_sqv,   cfunc_srv,   cfunc_spv,
		cfunc_suv,   cfunc_shv,   cfunc_swv,   cfunc_mfc2,  cfunc_mtc2,  cfunc_cfc2,  cfunc_ctc2,  cfunc_vmov,
		cfunc_vrcp,  cfunc_vrcpl, cfunc_vrcph, cfunc_vrsql, cfunc_vrsqh, cfunc_vmulf, cfunc_vmulu, cfunc_vmudl,
		cfunc_vmudm, cfunc_vmudn, cfunc_vmudh, cfunc_vmacf, cfunc_vmacu, cfunc_vmadl, cfunc_vmadm, cfunc_vmadn,
		cfunc_vmadh, cfunc_vadd,  cfunc_vsub,  cfunc_vabs,  cfunc_vaddc, cfunc_vsubc, cfunc_vlt,   cfunc_veq,
		cfunc_vne,   cfunc_vge,   cfunc_vcl,   cfunc_vch,   cfunc_vcr,   cfunc_vmrg,  cfunc_vand,  cfunc_vnand,
		cfunc_vor,   cfunc_vnor,  cfunc_vxor,  cfunc_vnxor,
	};
	// clang-format on
	return std::find(std::begin(quiet), std::end(quiet), f) == std::end(quiet);
}

bool rsp_cfunc_plain(rsp_cfunc f)
{
	return f != cfunc_vrsql && !rsp_cfunc_reports(f);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
