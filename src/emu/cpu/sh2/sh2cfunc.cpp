// sh2cfunc.cpp - the C side of translated SH-1/SH-2 code: the instructions
// awkward in UML (DIV1, ADDV, SUBV, MAC.W, MAC.L), the interrupt checks and
// the memory reads they share with translation-time constant folding.
#include "emu/cpu/sh2/sh2.h"

#include "emu/emucore.h"
#include "emu/machine.h"

namespace {

// Carries out SH instructions and checks on behalf of generated code, which passes the sh2_state
// as an untyped pointer. The arithmetic helpers take their register numbers from helper_opcode, so
// that word must be stored before the call; results go back into the registers, MACH/MACL and the
// SR bits. The two multiply-accumulate helpers read their operands through sh2_c_read16 and
// sh2_c_read32.
constexpr uint32_t SR_T = 0x001, SR_S = 0x002, SR_Q = 0x100, SR_M = 0x200;

inline sh2_state *st(void *param) { return static_cast<sh2_state *>(param); }
inline uint32_t field_n(const sh2_state *s) { return (s->helper_opcode >> 8) & 15; }
inline uint32_t field_m(const sh2_state *s) { return (s->helper_opcode >> 4) & 15; }
inline void set_bit(uint32_t &sr, uint32_t bit, bool on) { sr = on ? (sr | bit) : (sr & ~bit); }

} // namespace

uint16_t sh2_c_read16(sh2_state *s, uint32_t a)
{
	if (a >= 0xE0000000)
	{
		// Big-endian lanes: 0xFFFFFE10 is the upper half of word 4, 0xFFFFFE12 the lower half.
		const int shift = (a & 2) ? 0 : 16;
		return uint16_t(sh2_onchip_read(s, (a >> 2) & 0x7F, 0xFFFFu << shift) >> shift);
	}
	// Folds the mirrors together: 0x26000000 reads 0x06000000.
	return memory_read_word_32be(s->program, a >= 0xC0000000 ? a : (a & 0xC7FFFFFF));
}

uint32_t sh2_c_read32(sh2_state *s, uint32_t a)
{
	if (a >= 0xE0000000)
		return sh2_onchip_read(s, (a >> 2) & 0x7F, 0xFFFFFFFF);
	return memory_read_dword_32be(s->program, a >= 0xC0000000 ? a : (a & 0xC7FFFFFF));
}

void cfunc_DIV1(void *param)
{
	sh2_state *s = st(param);
	uint32_t &rn = s->r[field_n(s)];
	const uint32_t rm = s->r[field_m(s)];
	const bool old_q = (s->sr & SR_Q) != 0, m = (s->sr & SR_M) != 0;
	bool q = (rn & 0x80000000) != 0;
	const uint32_t shifted = (rn << 1) | (s->sr & SR_T);
	bool c;
	// One quotient bit by non-restoring division. Q equal to M subtracts, otherwise the divisor is
	// added back. With Q, M and T clear, 3 against 4 shifts to 6 and leaves 2 with T = 1.
	if (old_q == m)
	{
		rn = shifted - rm;
		c = rn > shifted;
	}
	else
	{
		rn = shifted + rm;
		c = rn < shifted;
	}
	q = q ^ c ^ m;
	set_bit(s->sr, SR_Q, q);
	set_bit(s->sr, SR_T, q == m);
}

void cfunc_ADDV(void *param)
{
	sh2_state *s = st(param);
	uint32_t &rn = s->r[field_n(s)];
	// Both operands are copied before rn is written, so n == m works. 0x7FFFFFFF + 1 sets T.
	const uint32_t a = rn, b = s->r[field_m(s)], r = a + b;
	rn = r;
	set_bit(s->sr, SR_T, ((~(a ^ b) & (a ^ r)) >> 31) != 0);
}

void cfunc_SUBV(void *param)
{
	sh2_state *s = st(param);
	uint32_t &rn = s->r[field_n(s)];
	const uint32_t a = rn, b = s->r[field_m(s)], r = a - b;
	rn = r;
	// A difference overflows only when the operand signs differ: 0x80000000 - 1 sets T.
	set_bit(s->sr, SR_T, (((a ^ b) & (a ^ r)) >> 31) != 0);
}

void cfunc_MAC_W(void *param)
{
	sh2_state *s = st(param);
	const uint32_t n = field_n(s), m = field_m(s);
	const int16_t a = int16_t(sh2_c_read16(s, s->r[n]));
	// Stepped between the reads, so n == m takes two successive words.
	s->r[n] += 2;
	const int16_t b = int16_t(sh2_c_read16(s, s->r[m]));
	s->r[m] += 2;
	const int32_t p = int32_t(a) * int32_t(b);
	const uint32_t old = s->macl;
	s->macl = old + uint32_t(p);
	if (s->sr & SR_S)
	{
		if (((old ^ s->macl) & 0x80000000) != 0)
		{
			// k counts the negative inputs: 0 clamps to the maximum, 2 to the minimum. With 1 the
			// sign change is no overflow and the sum stands.
			const int k = int(old >> 31) + (p < 0 ? 1 : 0);
			if (s->cpu_model == 0 && k != 1)
				s->mach |= 1;
			if (k == 0)
				s->macl = 0x7FFFFFFF;
			else if (k == 2)
				s->macl = 0x80000000;
		}
		return;
	}
	s->mach += (p < 0 ? 0xFFFFFFFF : 0) + (s->macl < old ? 1 : 0);
	// MACH keeps ten bits on the SH-1, sign-extended from bit 9: 0x200 becomes 0xFFFFFE00.
	if (s->cpu_model == 0)
		s->mach = (s->mach & 0x200) ? (s->mach | 0xFFFFFC00) : (s->mach & 0x3FF);
}

void cfunc_MAC_L(void *param)
{
	sh2_state *s = st(param);
	const uint32_t n = field_n(s), m = field_m(s);
	const int32_t a = int32_t(sh2_c_read32(s, s->r[n]));
	s->r[n] += 4;
	const int32_t b = int32_t(sh2_c_read32(s, s->r[m]));
	s->r[m] += 4;
	const uint64_t p = uint64_t(int64_t(a) * int64_t(b));
	const uint32_t lo = s->macl + uint32_t(p);
	// A sum smaller than an addend has wrapped, which is the carry into the high half.
	const uint32_t c = lo < s->macl ? 1 : 0;
	if (s->sr & SR_S)
	{
		// The 48-bit accumulator: MACH's low half is signed, so -1 plus
		// nothing stays -1 instead of saturating to the positive limit.
		const int64_t hi = int64_t(int32_t(uint32_t(p >> 32))) + c + int16_t(s->mach & 0xFFFF);
		if (hi < -0x8000)
		{
			s->mach = 0x00008000;
			s->macl = 0;
		}
		else if (hi > 0x7FFF)
		{
			// For example, 0x7FFF:FFFFFFFF plus 1 carries into hi = 0x8000 and is held at the
			// limit.
			s->mach = 0x00007FFF;
			s->macl = 0xFFFFFFFF;
		}
		else
		{
			s->mach = uint32_t(hi);
			s->macl = lo;
		}
		return;
	}
	s->mach += uint32_t(p >> 32) + c;
	s->macl = lo;
}

void cfunc_checkirqs(void *param) { sh2_check_irqs(st(param)); }

void cfunc_fastirq(void *param)
{
	sh2_state *s = st(param);
	sh2_enter_exception(s, "fastirq", s->fast_irq_level);
}

void sh2drc::cfunc_illegal(void *param)
{
	sh2_state *s = st(param);
	// Each kind has its own bit in illegal_logged. The function only logs; the vector is used for
	// the text.
	const uint32_t vector = s->helper_opcode >> 16, bit = vector == 6 ? 2 : 1;
	if (s->illegal_logged & bit)
		return;
	s->illegal_logged |= bit;
	logerror("SH2.%s: %s %04X at %08X: exception vector %u (logged once)\n", dynstr_text(&s->device->tag),
	         vector == 6 ? "slot illegal instruction" : "illegal instruction", s->helper_opcode & 0xFFFF, s->pc,
	         vector);
}
