// sh4.cpp - the Hitachi SH-4 (SH7750) interpreter.
//
// One 16-bit opcode at a time, dispatched through one 65,536-entry handler
// table built from bit-pattern rules. Opcodes come from the program space's
// direct region at the 29-bit physical PC; data goes through read*/write*
// (sh4_read*/sh4_write* outside the core), which route the on-chip register
// area to the register file.
// Instructions work on the state record, so handlers see current registers.
#include "emu/cpu/sh4/sh4.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/optable.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

inline sh4_state *get_safe_token(running_device *device)
{
	return static_cast<sh4_state *>(cpu_get_context(device));
}

// LDC and LDC.L to SR keep just these bits, among them T in bit 0 and the interrupt mask in bits 4
// to 7. The other bits of the operand are dropped before they reach the state record.
constexpr uint32_t SR_LOAD_MASK = 0x700083F3;
constexpr uint32_t FPSCR_MASK = 0x003FFFFF;
constexpr uint32_t FPSCR_PR = 0x80000, FPSCR_SZ = 0x100000, FPSCR_FR = 0x200000;

// These are word indexes into onchip_regs, worked out at compile time from the registers'
// addresses, so a handler can touch a register without going through the on-chip read and write
// routines.
constexpr uint32_t TRA = sh4_onchip_index(0xFF000020), EXPEVT = sh4_onchip_index(0xFF000024),
                   INTEVT = sh4_onchip_index(0xFF000028), QACR0 = sh4_onchip_index(0xFF000038),
                   QACR1 = sh4_onchip_index(0xFF00003C), ICR = sh4_onchip_index(0xFFD00000);

constexpr uint32_t ICR_NMIL = 0x8000, ICR_NMIB = 0x200, ICR_NMIE = 0x100, ICR_IRLM = 0x80;

inline bool debugger_on(const sh4_state *s) { return (s->device->machine->debug_flags & DEBUG_FLAG_ENABLED) != 0; }

// The casts keep the low 8 bits before extending, so callers may pass a whole opcode:
// sext8(0x70FF) is 0xFFFFFFFF, whatever the upper byte holds. sext16 does the same with 16 bits.
inline uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(uint8_t(v)))); }
inline uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(uint16_t(v)))); }
// Shifting left by 20 brings bit 11 to the sign position and drops the opcode's top nibble. For
// BRA with displacement 0xFFE the result is -2, so the target a + 4 + 2 * -2 is the branch itself.
inline uint32_t sext12(uint32_t v) { return uint32_t(int32_t(v << 20) >> 20); }

inline void set_t(sh4_state *s, bool t) { s->sr = (s->sr & ~SH4_SR_T) | (t ? 1u : 0u); }
inline uint32_t t_of(const sh4_state *s) { return s->sr & SH4_SR_T; }

/* ----- register banks ----- */

void switch_register_bank(sh4_state *s, int to)
{
	// The live R0-R7 always sit in s->r, and the copy of that bank in r_bank is stale meanwhile.
	// The outgoing registers are therefore saved first and the bank being entered is loaded
	// second. The caller must make sure that bank to ^ 1 is the live one: a call for the bank
	// already in use would overwrite the other bank and load stale values. R8 and up are not
	// banked and stay put.
	std::memcpy(s->r_bank[to ^ 1], s->r, sizeof(s->r_bank[0]));
	std::memcpy(s->r, s->r_bank[to], sizeof(s->r_bank[0]));
}

// Refreshes the stale copy of the live bank in r_bank, so that a debugger which reads the banked
// registers there sees current values. Execution itself does not depend on it.
void copy_to_register_bank(sh4_state *s, int bank) { std::memcpy(s->r_bank[bank], s->r, sizeof(s->r_bank[0])); }

// FR chooses which physical bank the program sees as FR0-FR15. The contents are exchanged instead
// of an index, so the arithmetic handlers can use s->fr without testing the bit.
void exchange_fp_banks(sh4_state *s)
{
	for (int i = 0; i < 16; i++)
		std::swap(s->fr[i], s->xf[i]);
}

// A double is read by an 8-byte copy, which on a little-endian host takes the low half from the
// even word, while the SH-4 keeps the high half in the even register. While PR is set, FRn is
// therefore stored in word n ^ 1. Example: FR0 = 0x3FF00000 and FR1 = 0 become fr[0] = 0 and fr[1]
// = 0x3FF00000, which reads as 1.0. The swap is its own inverse, so it serves both directions of a
// PR change.
void swap_fp_pairs(sh4_state *s)
{
	for (int i = 0; i < 16; i += 2)
	{
		std::swap(s->fr[i], s->fr[i + 1]);
		std::swap(s->xf[i], s->xf[i + 1]);
	}
}

inline int current_bank(const sh4_state *s) { return (s->sr & SH4_SR_RB) ? 1 : 0; }

// A new SR value: bank synchronised for the debugger, exchanged when RB changes.
void change_bank_for_sr(sh4_state *s, uint32_t newsr)
{
	// The function compares against the SR still in force, so it must run before s->sr is
	// assigned. Afterwards the old RB would be lost and no exchange would be seen.
	if (debugger_on(s))
		copy_to_register_bank(s, current_bank(s));
	if ((newsr ^ s->sr) & SH4_SR_RB)
		switch_register_bank(s, (newsr & SH4_SR_RB) ? 1 : 0);
}

void load_fpscr(sh4_state *s, uint32_t v)
{
	const uint32_t old = s->fpscr;
	s->fpscr = v & FPSCR_MASK;
	if ((old ^ s->fpscr) & FPSCR_FR)
		exchange_fp_banks(s);
	if ((old ^ s->fpscr) & FPSCR_PR)
		swap_fp_pairs(s);
	// The SZ and PR bits are kept apart as 0 or 1 because the handlers use them directly, PR as
	// the XOR term of a register index. They must be refreshed whenever those bits of fpscr
	// change.
	s->fpscr_sz = (s->fpscr >> 20) & 1;
	s->fpscr_pr = (s->fpscr >> 19) & 1;
}

/* ----- interrupt controller ----- */

constexpr int32_t default_priority(int i)
{
	// A priority is one integer compared as a whole: the upper 16 bits rank the class of event,
	// bits 8 to 15 hold the interrupt level and the low byte is 255 minus the source number. The
	// low byte makes the defaults distinct, the lower number winning a tie. The last entry has
	// level 0x10, above the highest mask of 15, so the mask cannot hold it back.
	constexpr int32_t head[24] = {
		0x030E00FF, 0x030D00FE, 0x030E00FD, 0x030C00FC, 0x030B00FB, 0x020F00FA, 0x020E00F9, 0x020D00F8,
		0x020C00F7, 0x020B00F6, 0x020B00F5, 0x020B00F4, 0x020B00F3, 0x020A00F2, 0x020A00F1, 0x020900F0,
		0x020900EF, 0x020800EE, 0x020800ED, 0x020700EC, 0x020600EB, 0x020B00EA, 0x020500E9, 0x010F10E8,
	};
	if (i < 24)
		return head[i];
	// Sources 24 to 38 are the encoded interrupt levels, counting down from 15 to 1. For source 33
	// the offset is 9, giving level 15 - 9 = 6 and low byte 0xE7 - 9 = 0xDE, hence 0x000D06DE as
	// asserted below.
	if (i <= 38)
		return 0x000D0000 + (15 - (i - 24)) * 0x100 + (0xE7 - (i - 24));
	constexpr int32_t pins[4] = { 0x000D0DD8, 0x000D0AD7, 0x000D07D6, 0x000D04D5 };
	if (i <= 42)
		return pins[i - 39];
	// The remaining sources start at level 0, which is not above even an interrupt mask of 0. They
	// cannot interrupt until their level is raised. Source 56 gives 0x000D0000 + 199 = 0x000D00C7.
	return 0x000D0000 + (255 - i);
}
static_assert(default_priority(33) == 0x000D06DE, "IRL level 9");
static_assert(default_priority(56) == 0x000D00C7, "TUNI0");

// The code placed in INTEVT when a source is accepted, indexed by source number in the same order
// as the priorities. Sources 24 to 38 run from 0x200 to 0x3C0 in steps of 0x20. A source added or
// moved must be changed in both tables.
constexpr uint16_t intevt_code[SH4_INTC_SOURCES] = {
	0x000, 0x020, 0x000, 0x140, 0x140, 0x1E0, 0x0E0, 0x040, 0x0A0, 0x180, 0x1A0, 0x800, 0x820, 0x0E0, 0x100,
	0x040, 0x060, 0x0A0, 0x0C0, 0x120, 0x080, 0x160, 0x1E0, 0x1C0,
	0x200, 0x220, 0x240, 0x260, 0x280, 0x2A0, 0x2C0, 0x2E0, 0x300, 0x320, 0x340, 0x360, 0x380, 0x3A0, 0x3C0,
	0x240, 0x2A0, 0x300, 0x360, 0x600, 0x620, 0x640, 0x660, 0x680, 0x6A0, 0x780, 0x7A0, 0x7C0, 0x7E0, 0x6C0,
	0xB00, 0xB80, 0x400, 0x420, 0x440, 0x460, 0x480, 0x4A0, 0x4C0, 0x4E0, 0x500, 0x520, 0x540, 0x700, 0x720,
	0x740, 0x760, 0x560, 0x580, 0x5A0,
};

void init_exception_priorities(sh4_state *s)
{
	for (int i = 0; i < SH4_INTC_SOURCES; i++)
		s->exception_priority[i] = default_priority(i);
}

inline uint32_t level_of(const sh4_state *s, int i) { return (uint32_t(s->exception_priority[i]) >> 8) & 0xFF; }
inline uint32_t imask_of(const sh4_state *s) { return (s->sr >> 4) & 15; }

// Highest-priority requested source, or -1.
int pending_source(const sh4_state *s)
{
	// Scans on the full priority value without looking at BL or the interrupt mask, which
	// sh4_take_exception checks for the chosen source. Starting bestp at -1 lets a requested
	// source with priority 0 still be picked.
	int best = -1;
	int32_t bestp = -1;
	for (int i = 0; i < SH4_INTC_SOURCES; i++)
		if (s->exception_requesting[i] != 0 && s->exception_priority[i] > bestp)
		{
			bestp = s->exception_priority[i];
			best = i;
		}
	return best;
}

void choose_source(sh4_state *s, const char *tag)
{
	// check_irq is the cheap summary kept by sh4_recompute_check_irq. With a delay slot pending,
	// pc already holds the branch target, so an exception taken now would save that target in SPC
	// and the slot instruction would be lost on return. The request stays pending and is looked at
	// again after the slot has run.
	if (s->check_irq == 0 || s->delay_slot_pc != 0)
		return;
	const int i = pending_source(s);
	if (i >= 0)
		sh4_take_exception(s, tag, i);
}

/* ----- data access ----- */

inline uint32_t fold(uint32_t a) { return a < 0xE0000000u ? (a & 0x1FFFFFFF) : a; }

// The on-chip register area, out of the handlers' way: the lane of a byte
// (size 1), word (2) or long word (4) at a.
__attribute__((noinline, cold)) uint32_t onchip_read(sh4_state *s, uint32_t a, uint32_t size)
{
	// The register file is handled in 32-bit words, so a narrow access becomes a shifted lane with
	// a mask. A word at an address ending in 2 gives shift 16 and mask 0xFFFF0000. Size 4 has its
	// own case because 1u << 32 is undefined.
	const uint32_t shift = 8 * (a & (4 - size)), mask = size == 4 ? ~0u : ((1u << (8 * size)) - 1) << shift;
	return sh4_internal_r(s, sh4_onchip_index(a), mask) >> shift;
}

__attribute__((noinline, cold)) void onchip_write(sh4_state *s, uint32_t a, uint32_t v, uint32_t size)
{
	// The same lane as in onchip_read. The value is moved up to its place and the mask tells
	// sh4_internal_w which bits of the 32-bit register are being written.
	const uint32_t shift = 8 * (a & (4 - size)), mask = size == 4 ? ~0u : ((1u << (8 * size)) - 1) << shift;
	sh4_internal_w(s, sh4_onchip_index(a), v << shift, mask);
}

DRUX_ALWAYS_INLINE inline uint8_t read8(sh4_state *s, uint32_t a)
{
	// Addresses from 0xFE000000 up go to the on-chip registers and the rest to the program space.
	// Those from 0xE0000000 to 0xFDFFFFFF are passed on unfolded, which is how the store queues
	// and the TLB arrays of the internal map are reached. The other access widths split the range
	// at the same point.
	if (__builtin_expect(a >= 0xFE000000u, 0))
		return uint8_t(onchip_read(s, a, 1));
	return memory_read_byte_64le(s->program, fold(a));
}

DRUX_ALWAYS_INLINE inline uint16_t read16(sh4_state *s, uint32_t a)
{
	if (__builtin_expect(a >= 0xFE000000u, 0))
		return uint16_t(onchip_read(s, a, 2));
	return memory_read_word_64le(s->program, fold(a));
}

DRUX_ALWAYS_INLINE inline uint32_t read32(sh4_state *s, uint32_t a)
{
	if (__builtin_expect(a >= 0xFE000000u, 0))
		return onchip_read(s, a, 4);
	return memory_read_dword_64le(s->program, fold(a));
}

DRUX_ALWAYS_INLINE inline void write8(sh4_state *s, uint32_t a, uint8_t v)
{
	if (__builtin_expect(a >= 0xFE000000u, 0))
		onchip_write(s, a, v, 1);
	else
		memory_write_byte_64le(s->program, fold(a), v);
}

DRUX_ALWAYS_INLINE inline void write16(sh4_state *s, uint32_t a, uint16_t v)
{
	if (__builtin_expect(a >= 0xFE000000u, 0))
		onchip_write(s, a, v, 2);
	else
		memory_write_word_64le(s->program, fold(a), v);
}

DRUX_ALWAYS_INLINE inline void write32(sh4_state *s, uint32_t a, uint32_t v)
{
	if (__builtin_expect(a >= 0xFE000000u, 0))
		onchip_write(s, a, v, 4);
	else
		memory_write_dword_64le(s->program, fold(a), v);
}

/* ----- instructions ----- */

void internal_breakpoint(sh4_state *s)
{
	running_machine *machine = s->device->machine;
	// Without the debugger an opcode that ends here has no effect beyond its cycle, and execution
	// goes on with the next instruction.
	if ((machine->debug_flags & DEBUG_FLAG_ENABLED) != 0)
		debug_cpu_halt_with_message(debug_cpu_get_visible_cpu(machine), "Internal breakpoint\n");
}

// Records a branch without running its slot. The execute loop next fetches from delay_slot_pc and
// then carries on at pc. Here a is the address of the branch, and a delay_slot_pc of zero means
// that no slot is pending.
inline void delayed_branch(sh4_state *s, uint32_t a, uint32_t target)
{
	s->delay_slot_pc = a + 2;
	s->pc = target;
}

// One step of the non-restoring division set up by DIV0U or DIV0S, producing one quotient bit in
// T. Q and M are carried from step to step in SR, so nothing in between may disturb them.
void div1(sh4_state *s, uint32_t n, uint32_t m)
{
	const bool old_q = (s->sr & SH4_SR_Q) != 0, mbit = (s->sr & SH4_SR_M) != 0;
	const bool q1 = (s->r[n] >> 31) != 0;
	// The dividend moves left by one and takes in T. The bit that falls out is kept in q1 and acts
	// as bit 32 of the partial remainder.
	const uint32_t t0 = (s->r[n] << 1) | t_of(s);
	bool x;
	// The divisor is subtracted when Q equals M and added otherwise, and x records the borrow or
	// carry. Example with Q, M and T clear, Rn = 0x80000000 and Rm = 1: q1 is 1, t0 is 0, Rn
	// becomes 0xFFFFFFFF and x is 1. Q is then 1 ^ 1 = 0, and T becomes 1 because Q equals M.
	if (old_q == mbit)
	{
		s->r[n] = t0 - s->r[m];
		x = s->r[n] > t0;
	}
	else
	{
		s->r[n] = t0 + s->r[m];
		x = s->r[n] < t0;
	}
	const bool q = mbit ? !(q1 ^ x) : (q1 ^ x);
	s->sr = (s->sr & ~SH4_SR_Q) | (q ? SH4_SR_Q : 0);
	set_t(s, q == mbit);
}

void mac_w(sh4_state *s, uint32_t n, uint32_t m)
{
	// Each pointer is advanced straight after its own read, so with n equal to m the two factors
	// are successive words and the register moves on by 4 in total.
	const int32_t a = int16_t(read16(s, s->r[n]));
	s->r[n] += 2;
	const int32_t b = int16_t(read16(s, s->r[m]));
	s->r[m] += 2;
	const int32_t p = a * b;
	if (s->sr & SH4_SR_S)
	{
		const int32_t old = int32_t(s->macl);
		const int32_t sum = int32_t(uint32_t(old) + uint32_t(p));
		// With S set just MACL accumulates, and it saturates. A signed sum can overflow only if
		// both addends have the same sign, and it did if the sum's sign differs. MACL 0x7FFFFFFF
		// plus 1 gives a negative sum and so stays at 0x7FFFFFFF. The addition is done unsigned
		// because signed overflow is undefined.
		if ((old < 0) == (p < 0) && (sum < 0) != (old < 0))
			s->macl = old < 0 ? 0x80000000u : 0x7FFFFFFFu;
		else
			s->macl = uint32_t(sum);
	}
	else
	{
		// With S clear the product is sign-extended and added to the 64-bit value MACH:MACL,
		// wrapping on overflow.
		const uint64_t acc = ((uint64_t(s->mach) << 32) | s->macl) + uint64_t(int64_t(p));
		s->mach = uint32_t(acc >> 32);
		s->macl = uint32_t(acc);
	}
}

void mac_l(sh4_state *s, uint32_t n, uint32_t m)
{
	// As in MAC.W, the first pointer moves before the second read, so the same register in both
	// places reads two successive long words.
	const int64_t a = int32_t(read32(s, s->r[n]));
	s->r[n] += 4;
	const int64_t b = int32_t(read32(s, s->r[m]));
	s->r[m] += 4;
	const uint64_t p = uint64_t(a * b);
	if (s->sr & SH4_SR_S)
	{
		const uint32_t low = s->macl + uint32_t(p);
		// An unsigned sum that comes out smaller than one of its addends has wrapped, which is the
		// carry into the upper half.
		const uint32_t carry = low < s->macl ? 1 : 0;
		const int32_t high = int32_t(uint32_t(p >> 32) + carry + (s->mach & 0xFFFF));
		if (high < -0x8000)
		{
			s->mach = 0x00008000;
			s->macl = 0;
		}
		else if (high > 0x7FFF)
		{
			s->mach = 0x00007FFF;
			s->macl = 0xFFFFFFFF;
		}
		else
		{
			s->mach = uint32_t(high);
			s->macl = low;
		}
	}
	else
	{
		const uint64_t acc = ((uint64_t(s->mach) << 32) | s->macl) + p;
		s->mach = uint32_t(acc >> 32);
		s->macl = uint32_t(acc);
	}
}

template<bool Arith>
uint32_t shift_dynamic(uint32_t v, uint32_t count)
{
	// Shared by SHAD and SHLD. The sign of the count gives the direction: zero or positive shifts
	// left by the low five bits, negative shifts right by 32 - c. A count of -1 has c = 31 and so
	// shifts right by 1.
	const uint32_t c = count & 31;
	if (int32_t(count) >= 0)
		return v << c;
	// A negative count with its low five bits clear, such as -32, means a shift by the full 32
	// bits. C++ leaves that undefined, so the result is given outright: copies of the sign bit, or
	// zero.
	if (c == 0)
		return Arith ? uint32_t(int32_t(v) >> 31) : 0;
	return Arith ? uint32_t(int32_t(v) >> (32 - c)) : v >> (32 - c);
}

// PREF on an address in the store-queue area sends one 32-byte queue to memory.
void store_queue_flush(sh4_state *s, uint32_t rn)
{
	// The addition wraps, so 0xE0000000 to 0xE3FFFFFF land on 0 to 0x03FFFFFF and one unsigned
	// comparison tests both ends. PREF on other addresses does nothing here.
	if (rn + 0x20000000u > 0x03FFFFFFu)
		return;
	const uint32_t src = rn & 0xFFFFFFE0;
	uint32_t dst = src;
	if (!s->mmu_on)
	{
		// Bit 5 of the address tells the two queues apart and picks the matching QACR, whose bits
		// 2 to 4 become address bits 26 to 28. Example: rn = 0xE1000040 with QACR0 = 0x10 gives
		// 0x10000000 | 0x01000040 = 0x11000040.
		const uint32_t qacr = s->onchip_regs[(rn & 0x20) ? QACR1 : QACR0];
		dst = ((qacr & 0x1C) << 24) | (rn & 0x03FFFFE0);
	}
	else
		for (int i = 0; i < 64; i++)
			if ((s->utlb_address[i] & 0xFFF00000) == (rn & 0xFFF00000))
			{
				dst = (s->utlb_data[i] & 0xFFF00000) | (rn & 0x000FFFE0);
				break;
			}
	for (uint32_t k = 0; k < 4; k++)
		memory_write_qword_64le(s->program, dst + 8 * k, memory_read_qword_64le(s->program, src + 8 * k));
}

void trapa(sh4_state *s, uint32_t imm)
{
	s->onchip_regs[TRA] = imm;
	// The execute loop has already moved pc past the TRAPA, so RTE returns to the following
	// instruction. SR is saved before MD, RB and BL are set, since RTE must restore the caller's
	// mode.
	s->spc = s->pc;
	s->ssr = s->sr;
	s->sgr = s->r[15];
	s->sr |= SH4_SR_MD;
	if (debugger_on(s))
		copy_to_register_bank(s, current_bank(s));
	// The exchange has to come before RB is set below, because the test asks whether the
	// interrupted code was still running on bank 0. Code already on bank 1 keeps its registers.
	if (!(s->sr & SH4_SR_RB))
		switch_register_bank(s, 1);
	s->sr |= SH4_SR_RB | SH4_SR_BL;
	// BL has just been set, which blocks ordinary interrupts, so the cached check_irq must be
	// worked out again before the execute loop reads it.
	sh4_recompute_check_irq(s);
	s->onchip_regs[EXPEVT] = 0x160;
	s->pc = s->vbr + 0x100;
}

void ldc_sr(sh4_state *s, uint32_t v)
{
	// The bank exchange compares the new value with the current SR, so it comes before the
	// assignment. The mask and BL may have changed too, hence the recomputation at the end.
	change_bank_for_sr(s, v);
	s->sr = v & SR_LOAD_MASK;
	sh4_recompute_check_irq(s);
}

/* ----- floating point ----- */

inline float fget(const sh4_state *s, uint32_t i) { float f; std::memcpy(&f, &s->fr[i], 4); return f; }
inline void fset(sh4_state *s, uint32_t i, float f) { std::memcpy(&s->fr[i], &f, 4); }
// n must be even and the bank must be in its PR = 1 arrangement, low half first. The copy through
// memcpy avoids reading uint32_t storage through a double pointer.
inline double dget(const uint32_t *bank, uint32_t n) { double d; std::memcpy(&d, &bank[n], 8); return d; }
inline void dset(uint32_t *bank, uint32_t n, double d) { std::memcpy(&bank[n], &d, 8); }
inline float as_float(uint32_t w) { float f; std::memcpy(&f, &w, 4); return f; }
inline uint32_t as_word(float f) { uint32_t w; std::memcpy(&w, &f, 4); return w; }

// Truncation toward zero, saturating: NaN and values below the range give
// 0x80000000, values above it 0x7FFFFFFF.
uint32_t ftrc(double v)
{
	// The limits are chosen so that the final conversion to int32_t is defined for whatever passes
	// them. -2147483648.5 gets through and truncates to -2147483648, while -2147483649.0 does not.
	if (std::isnan(v) || v <= -2147483649.0)
		return 0x80000000u;
	if (v >= 2147483648.0)
		return 0x7FFFFFFFu;
	return uint32_t(int32_t(v));
}

// A pair register by its number: bit 0 chooses the XF bank.
inline uint32_t *pair_bank(sh4_state *s, uint32_t n, bool xd) { return (xd || (n & 1)) ? s->xf : s->fr; }

void pair_load(sh4_state *s, uint32_t *bank, uint32_t n, uint32_t a)
{
	// Bit 0 of the register number has already chosen the bank in pair_bank and is dropped here.
	n &= 14;
	// The XOR with PR puts the word at the lower address into the even register under either
	// arrangement. For n = 2 with PR set, the word at a goes to bank[3] and the one at a + 4 to
	// bank[2].
	bank[n ^ s->fpscr_pr] = read32(s, a);
	bank[(n + 1) ^ s->fpscr_pr] = read32(s, a + 4);
}

void pair_store(sh4_state *s, const uint32_t *bank, uint32_t m, uint32_t a)
{
	m &= 14;
	write32(s, a, bank[m ^ s->fpscr_pr]);
	write32(s, a + 4, bank[(m + 1) ^ s->fpscr_pr]);
}

// An FMOV transfer: SZ alone chooses 32 bits or a pair (the even register
// at the lower address; bit 0 of the number picks the XD pair). A 32-bit
// transfer reaches FRn, which is storage word n ^ PR.
void fmov_load(sh4_state *s, uint32_t n, uint32_t a)
{
	s->ea = a;
	if (!s->fpscr_sz)
		s->fr[n ^ s->fpscr_pr] = read32(s, a);
	else
		pair_load(s, pair_bank(s, n, false), n, a);
}

void fmov_store(sh4_state *s, uint32_t m, uint32_t a)
{
	s->ea = a;
	if (!s->fpscr_sz)
		write32(s, a, s->fr[m ^ s->fpscr_pr]);
	else
		pair_store(s, pair_bank(s, m, false), m, a);
}

// The step for the post-increment and pre-decrement forms of FMOV. It follows SZ alone, as the
// transfer itself does.
inline uint32_t fmov_size(const sh4_state *s) { return s->fpscr_sz ? 8 : 4; }

DRUX_ALWAYS_INLINE inline void fpu_group_d(sh4_state *s, uint32_t op)
{
	// In this group the m field selects the operation and n is the sole register field. Plain word
	// moves use n ^ PR to find FRn, while double operations drop bit 0 and use the even word of
	// the pair.
	const uint32_t n = (op >> 8) & 15;
	const bool dbl = s->fpscr_pr != 0;
	switch ((op >> 4) & 15)
	{
		case 0x0: s->fr[n ^ s->fpscr_pr] = s->fpul; break;                     // FSTS
		case 0x1: s->fpul = s->fr[n ^ s->fpscr_pr]; break;                     // FLDS
		case 0x2:                                                               // FLOAT
			if (dbl)
				dset(s->fr, n & 14, double(int32_t(s->fpul)));
			else
				fset(s, n, float(int32_t(s->fpul)));
			break;
		case 0x3: s->fpul = ftrc(dbl ? dget(s->fr, n & 14) : double(fget(s, n))); break;
		case 0x4:                                                               // FNEG
			if (dbl)
				dset(s->fr, n & 14, -dget(s->fr, n & 14));
			else
				s->fr[n] ^= 0x80000000u;
			break;
		// Clears the sign bit. While PR is set the high half of a double is in the odd storage
		// word, so DR2 has its sign in fr[3].
		case 0x5: s->fr[dbl ? (n | 1) : n] &= 0x7FFFFFFFu; break;            // FABS
		case 0x6:                                                               // FSQRT
			if (dbl)
			{
				const double v = dget(s->fr, n & 14);
				// A negative operand leaves the register as it was. The test is written as a
				// negation so that a NaN, which compares false, still goes through the square root
				// and remains a NaN.
				if (!(v < 0))
					dset(s->fr, n & 14, std::sqrt(v));
			}
			else if (!(fget(s, n) < 0))
				fset(s, n, std::sqrt(fget(s, n)));
			break;
		case 0x7:                                                               // FSRRA
			if (!(fget(s, n) < 0))
				fset(s, n, float(1.0 / std::sqrt(double(fget(s, n)))));
			break;
		case 0x8: s->fr[n ^ s->fpscr_pr] = 0; break;                           // FLDI0
		case 0x9: s->fr[n ^ s->fpscr_pr] = 0x3F800000u; break;                 // FLDI1
		case 0xA:                                                               // FCNVSD
			if (dbl)
				dset(s->fr, n & 14, double(as_float(s->fpul)));
			break;
		case 0xB:                                                               // FCNVDS
			if (dbl)
			{
				// A float has 29 fraction bits fewer than a double. With a rounding mode other
				// than nearest those bits are cleared in the low word first, so for results in a
				// float's normal range the narrowing has nothing left to round and the effect is
				// truncation.
				if (s->fpscr & 3)
					s->fr[n & 14] &= 0xE0000000u;
				s->fpul = as_word(float(dget(s->fr, n & 14)));
			}
			break;
		case 0xE:                                                               // FIPR
		{
			// The four bits of n name two vectors: the upper two the destination, the lower two
			// the source. n = 6 gives p = 4 and q = 8, so FV4 and FV8 are multiplied and the
			// result goes to FR7. The sum is kept in double and narrowed once at the end.
			const uint32_t p = n & 12, q = (n & 3) * 4;
			double sum = 0;
			for (uint32_t i = 0; i < 4; i++)
				sum += double(fget(s, p + i)) * double(fget(s, q + i));
			fset(s, p + 3, float(sum));
			break;
		}
		case 0xF:
			// The n field decodes further here. Even values are FSCA, 1, 5, 9 and 13 are FTRV, 3
			// is FSCHG and 11 is FRCHG, which leaves 7 and 15 as undefined.
			if ((n & 1) == 0)                                                   // FSCA
			{
				// The low 16 bits of FPUL are a fraction of a full turn. 0x4000 is a quarter, so
				// the angle is pi / 2, the sine 1 goes to the even register and the cosine, close
				// to 0, to the odd one.
				const float angle = float(double(s->fpul & 0xFFFF) * 2.0 * M_PI / 65536.0);
				fset(s, n & 14, float(std::sin(double(angle))));
				fset(s, (n & 14) + 1, float(std::cos(double(angle))));
			}
			else if ((n & 3) == 1)                                              // FTRV
			{
				const uint32_t p = n & 12;
				double w[4];
				// The vector is copied out first because the results replace it one component at a
				// time, and the later rows still need the old values. The matrix lies in XF by
				// columns, so row i takes elements i, i + 4, i + 8 and i + 12.
				for (uint32_t j = 0; j < 4; j++)
					w[j] = double(fget(s, p + j));
				for (uint32_t i = 0; i < 4; i++)
				{
					double sum = 0;
					for (uint32_t j = 0; j < 4; j++)
						sum += double(as_float(s->xf[i + 4 * j])) * w[j];
					fset(s, p + i, float(sum));
				}
			}
			else if (n == 3)                                                    // FSCHG
			{
				// FSCHG changes fpscr without load_fpscr, so the separate SZ flag has to be
				// updated along with it. PR is untouched and the registers keep their arrangement.
				s->fpscr ^= FPSCR_SZ;
				s->fpscr_sz = (s->fpscr >> 20) & 1;
			}
			else if (n == 11)                                                   // FRCHG
			{
				// Toggling FR and exchanging the banks belong together. If one were done without
				// the other, a later load_fpscr would compare against a bit that no longer
				// describes what s->fr holds.
				s->fpscr ^= FPSCR_FR;
				exchange_fp_banks(s);
			}
			else
				internal_breakpoint(s);
			break;
		default: internal_breakpoint(s); break;
	}
}

// Takes the operation in both precisions and lets PR choose. In double precision bit 0 of both
// register numbers is ignored, and the operands are read before the result is stored, so n may
// equal m.
template<typename F, typename D>
void fpu_arith(sh4_state *s, uint32_t n, uint32_t m, F single, D dbl)
{
	if (s->fpscr_pr)
		dset(s->fr, n & 14, dbl(dget(s->fr, n & 14), dget(s->fr, m & 14)));
	else
		fset(s, n, single(fget(s, n), fget(s, m)));
}

DRUX_ALWAYS_INLINE inline void op_fpu(sh4_state *s, uint32_t op)
{
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	const bool dbl = s->fpscr_pr != 0;
	switch (op & 15)
	{
		case 0x0: fpu_arith(s, n, m, [](float a, float b) { return a + b; }, [](double a, double b) { return a + b; }); break;
		case 0x1: fpu_arith(s, n, m, [](float a, float b) { return a - b; }, [](double a, double b) { return a - b; }); break;
		case 0x2: fpu_arith(s, n, m, [](float a, float b) { return a * b; }, [](double a, double b) { return a * b; }); break;
		case 0x3:                                                               // FDIV
			// A zero divisor, of either sign, skips the division and leaves the destination
			// unchanged.
			if (dbl ? dget(s->fr, m & 14) != 0 : fget(s, m) != 0)
				fpu_arith(s, n, m, [](float a, float b) { return a / b; }, [](double a, double b) { return a / b; });
			break;
		case 0x4: set_t(s, dbl ? dget(s->fr, n & 14) == dget(s->fr, m & 14) : fget(s, n) == fget(s, m)); break;
		case 0x5: set_t(s, dbl ? dget(s->fr, n & 14) > dget(s->fr, m & 14) : fget(s, n) > fget(s, m)); break;
		case 0x6: fmov_load(s, n, s->r[0] + s->r[m]); break;
		case 0x7: fmov_store(s, m, s->r[0] + s->r[n]); break;
		case 0x8: fmov_load(s, n, s->r[m]); break;
		case 0x9:
		{
			// The address is saved before the register moves on, so the load uses the old value
			// and the increment is complete before the floating-point register is written.
			const uint32_t a = s->r[m];
			s->r[m] += fmov_size(s);
			fmov_load(s, n, a);
			break;
		}
		case 0xA: fmov_store(s, m, s->r[n]); break;
		case 0xB:
			s->r[n] -= fmov_size(s);
			fmov_store(s, m, s->r[n]);
			break;
		case 0xC:
			// With SZ clear one register is copied, and both numbers need the PR adjustment. With
			// SZ set a whole pair is copied word for word. Source and destination banks share one
			// arrangement, so no adjustment is needed there.
			if (!s->fpscr_sz)
				s->fr[n ^ s->fpscr_pr] = s->fr[m ^ s->fpscr_pr];
			else
			{
				const uint32_t *src = pair_bank(s, m, false);
				uint32_t *dst = pair_bank(s, n, false);
				dst[n & 14] = src[m & 14];
				dst[(n & 14) + 1] = src[(m & 14) + 1];
			}
			break;
		case 0xD: fpu_group_d(s, op); break;
		case 0xE:                                                               // FMAC
			// FR0 is the fixed multiplier. Product and sum are formed in double and narrowed at
			// the end, so the product is not rounded to single precision in between. In
			// double-precision mode the instruction does nothing.
			if (!dbl)
				fset(s, n, float(double(fget(s, 0)) * double(fget(s, m)) + double(fget(s, n))));
			break;
		default: internal_breakpoint(s); break;
	}
}

/* ----- groups ----- */

DRUX_ALWAYS_INLINE inline void op_group0(sh4_state *s, uint32_t op, uint32_t a)
{
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	switch (op & 15)
	{
		case 0x2:
			// The banked form reaches the bank that is not live, through r_bank. The live bank is
			// in s->r, where the ordinary register numbers find it. With RB set, m = 10 therefore
			// reads R2 of bank 0.
			if (m & 8)
				s->r[n] = s->r_bank[current_bank(s) ^ 1][m & 7];
			else
				switch (m & 7)
				{
					case 0: s->r[n] = s->sr; break;
					case 1: s->r[n] = s->gbr; break;
					case 2: s->r[n] = s->vbr; break;
					case 3: s->r[n] = s->ssr; break;
					case 4: s->r[n] = s->spc; break;
				}
			break;
		case 0x3:
			switch (m)
			{
				case 0x0:
					// The return address is a + 4, past both the branch and its slot. The
					// displacement in Rn counts from the same point.
					s->pr = a + 4;
					delayed_branch(s, a, a + 4 + s->r[n]);
					s->icount--;
					break;
				case 0x2:
					delayed_branch(s, a, a + 4 + s->r[n]);
					s->icount--;
					break;
				case 0x8: store_queue_flush(s, s->r[n]); break;
				case 0xC: s->ea = s->r[n]; write32(s, s->r[n], s->r[0]); break;
			}
			break;
		case 0x4: s->ea = s->r[0] + s->r[n]; write8(s, s->ea, uint8_t(s->r[m])); break;
		case 0x5: s->ea = s->r[0] + s->r[n]; write16(s, s->ea, uint16_t(s->r[m])); break;
		case 0x6: s->ea = s->r[0] + s->r[n]; write32(s, s->ea, s->r[m]); break;
		case 0x7: s->macl = s->r[n] * s->r[m]; s->icount--; break;
		case 0x8:
			switch (m & 7)
			{
				case 0: set_t(s, false); break;
				case 1: set_t(s, true); break;
				case 2: s->mach = s->macl = 0; break;
				case 4: s->sr &= ~SH4_SR_S; break;
				case 5: s->sr |= SH4_SR_S; break;
			}
			break;
		case 0x9:
			switch (m & 3)
			{
				case 1: s->sr &= ~(SH4_SR_M | SH4_SR_Q | SH4_SR_T); break;
				case 2: s->r[n] = t_of(s); break;
			}
			break;
		case 0xA:
			switch (m & 7)
			{
				case 0: s->r[n] = s->mach; break;
				case 1: s->r[n] = s->macl; break;
				case 2: s->r[n] = s->pr; break;
				case 3: s->r[n] = s->sgr; break;
				case 5: s->r[n] = s->fpul; break;
				case 6: s->r[n] = s->fpscr & FPSCR_MASK; break;
				case 7: s->r[n] = s->dbr; break;
			}
			break;
		case 0xB:
			switch (m & 3)
			{
				case 0:                                                         // RTS
					s->ea = s->pr;
					delayed_branch(s, a, s->pr);
					s->icount--;
					break;
				case 1:                                                         // SLEEP
					// sleep_state is 0 when awake, 1 when asleep and 2 once an exception has been
					// accepted during sleep. Moving pc back makes SLEEP run again, so an exception
					// saves the address of the SLEEP itself in SPC. After RTE it runs once more,
					// finds 2, falls through and returns the state to 0.
					if (s->sleep_state != 2)
						s->pc = a;
					s->sleep_state = s->sleep_state == 0 ? 1 : s->sleep_state == 2 ? 0 : 1;
					s->icount -= 2;
					// Asleep with nothing to take, nothing changes until the slice
					// ends: the passes of 3 cycles that would fill it are charged
					// at once, unless the debugger sees each one.
					if (s->sleep_state == 1 && s->check_irq == 0 && s->icount > 1 &&
					    (s->device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) == 0)
						s->icount -= 3 * ((s->icount + 1) / 3);
					break;
				case 2:                                                         // RTE
					// The slot address is set by hand because the target comes from SPC. The slot
					// instruction already runs with the restored SR and register bank, and the
					// pending slot keeps choose_source from taking an interrupt before it is done.
					s->delay_slot_pc = a + 2;
					s->ea = s->pc = s->spc;
					if (debugger_on(s))
						copy_to_register_bank(s, current_bank(s));
					// SSR is compared with the SR still in force, so the exchange must come before
					// SR is overwritten.
					if ((s->ssr ^ s->sr) & SH4_SR_RB)
						switch_register_bank(s, (s->ssr & SH4_SR_RB) ? 1 : 0);
					s->sr = s->ssr;
					sh4_recompute_check_irq(s);
					s->icount--;
					break;
			}
			break;
		case 0xC: s->ea = s->r[0] + s->r[m]; s->r[n] = sext8(read8(s, s->ea)); break;
		case 0xD: s->ea = s->r[0] + s->r[m]; s->r[n] = sext16(read16(s, s->ea)); break;
		case 0xE: s->ea = s->r[0] + s->r[m]; s->r[n] = read32(s, s->ea); break;
		case 0xF: mac_l(s, n, m); s->icount -= 2; break;
	}
}

DRUX_ALWAYS_INLINE inline void op_group2(sh4_state *s, uint32_t op)
{
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	// rn refers to the live register, whereas rm is a copy taken before the instruction acts. For
	// MOV.L Rn,@-Rn with one register in both places, the value stored is therefore the one before
	// the decrement.
	uint32_t &rn = s->r[n];
	const uint32_t rm = s->r[m];
	switch (op & 15)
	{
		case 0x0: s->ea = rn; write8(s, rn, uint8_t(rm)); break;
		case 0x1: s->ea = rn; write16(s, rn, uint16_t(rm)); break;
		case 0x2: s->ea = rn; write32(s, rn, rm); break;
		case 0x4: rn -= 1; write8(s, rn, uint8_t(rm)); break;
		case 0x5: rn -= 2; write16(s, rn, uint16_t(rm)); break;
		case 0x6: rn -= 4; write32(s, rn, rm); break;
		case 0x7:
		{
			// DIV0S puts the dividend's sign in Q, the divisor's sign in M and their difference in
			// T, which is the starting state the signed DIV1 steps expect.
			const bool q = rn >> 31, mb = rm >> 31;
			s->sr = (s->sr & ~(SH4_SR_Q | SH4_SR_M | SH4_SR_T)) | (q ? SH4_SR_Q : 0) | (mb ? SH4_SR_M : 0) | (q != mb ? 1 : 0);
			break;
		}
		case 0x8: set_t(s, (rn & rm) == 0); break;
		case 0x9: rn &= rm; break;
		case 0xA: rn ^= rm; break;
		case 0xB: rn |= rm; break;
		case 0xC:
		{
			// CMP/STR sets T if at least one byte agrees. Equal bytes XOR to zero, so each byte of
			// x is tested by itself.
			const uint32_t x = rn ^ rm;
			set_t(s, (x & 0xFF) == 0 || (x & 0xFF00) == 0 || (x & 0xFF0000) == 0 || (x & 0xFF000000) == 0);
			break;
		}
		// Takes the middle 32 bits of the pair Rm:Rn. With Rm = 0x11112222 and Rn = 0x33334444 the
		// result is 0x22223333.
		case 0xD: rn = (rm << 16) | (rn >> 16); break;
		case 0xE: s->macl = (rn & 0xFFFF) * (rm & 0xFFFF); break;
		case 0xF: s->macl = uint32_t(int32_t(int16_t(rn)) * int32_t(int16_t(rm))); break;
	}
}

DRUX_ALWAYS_INLINE inline void op_group3(sh4_state *s, uint32_t op)
{
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	uint32_t &rn = s->r[n];
	const uint32_t rm = s->r[m];
	switch (op & 15)
	{
		case 0x0: set_t(s, rn == rm); break;
		case 0x2: set_t(s, rn >= rm); break;
		case 0x3: set_t(s, int32_t(rn) >= int32_t(rm)); break;
		case 0x4: div1(s, n, m); break;
		case 0x5:
		{
			const uint64_t p = uint64_t(rn) * rm;
			s->mach = uint32_t(p >> 32);
			s->macl = uint32_t(p);
			s->icount--;
			break;
		}
		case 0x6: set_t(s, rn > rm); break;
		case 0x7: set_t(s, int32_t(rn) > int32_t(rm)); break;
		case 0x8: rn -= rm; break;
		case 0xA:
		{
			// Subtract with borrow in two steps, either of which may wrap, so T is set if one of
			// them did. With Rn = 0, Rm = 0 and T = 1, t1 is 0 and r is 0xFFFFFFFF, and t1 < r
			// reports the borrow. The old T must be read before set_t replaces it.
			const uint32_t t1 = rn - rm, r = t1 - t_of(s);
			set_t(s, rn < rm || t1 < r);
			rn = r;
			break;
		}
		case 0xB:
		{
			const uint32_t r = rn - rm;
			// A signed difference overflows when the operands have different signs and the
			// result's sign differs from Rn's. 0x80000000 - 1 gives 0x7FFFFFFF and sets T.
			set_t(s, ((rn ^ rm) & (rn ^ r)) >> 31);
			rn = r;
			break;
		}
		case 0xC: rn += rm; break;
		case 0xD:
		{
			const uint64_t p = uint64_t(int64_t(int32_t(rn)) * int64_t(int32_t(rm)));
			s->mach = uint32_t(p >> 32);
			s->macl = uint32_t(p);
			s->icount--;
			break;
		}
		case 0xE:
		{
			// Add with carry, again in two steps. For Rn = 0xFFFFFFFF, Rm = 0 and T = 1, t1 stays
			// 0xFFFFFFFF and r wraps to 0, so r < t1 sets T and the carry moves on to the next
			// word of a long addition.
			const uint32_t t1 = rn + rm, r = t1 + t_of(s);
			set_t(s, t1 < rn || r < t1);
			rn = r;
			break;
		}
		case 0xF:
		{
			const uint32_t r = rn + rm;
			// A signed sum overflows when the operands agree in sign and the result does not.
			// 0x7FFFFFFF + 1 gives 0x80000000 and sets T.
			set_t(s, (~(rn ^ rm) & (rn ^ r)) >> 31);
			rn = r;
			break;
		}
	}
}

DRUX_ALWAYS_INLINE inline void op_group4(sh4_state *s, uint32_t op)
{
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	uint32_t &rx = s->r[n];
	switch (op & 15)
	{
		case 0x0:
			switch (m & 3)
			{
				// T takes the bit that is about to be shifted out, so it must be set before the
				// register changes. The other shifts and rotates in this group keep the same
				// order.
				case 0: case 2: set_t(s, rx >> 31); rx <<= 1; break;
				case 1: rx--; set_t(s, rx == 0); break;
			}
			break;
		case 0x1:
			switch (m & 3)
			{
				case 0: set_t(s, rx & 1); rx >>= 1; break;
				case 1: set_t(s, int32_t(rx) >= 0); break;
				case 2: set_t(s, rx & 1); rx = uint32_t(int32_t(rx) >> 1); break;
			}
			break;
		case 0x2:
		{
			uint32_t v;
			switch (m)
			{
				case 0x0: v = s->mach; break;
				case 0x1: v = s->macl; break;
				case 0x2: v = s->pr; break;
				case 0x3: v = s->sgr; break;
				case 0x5: v = s->fpul; break;
				case 0x6: v = s->fpscr & FPSCR_MASK; break;
				case 0xF: v = s->dbr; break;
				// An undefined selector leaves before the register is decremented, so it changes
				// neither the register nor memory.
				default: return;
			}
			rx -= 4;
			s->ea = rx;
			write32(s, rx, v);
			break;
		}
		case 0x3:
		{
			uint32_t v;
			if (m & 8)
			{
				v = s->r_bank[current_bank(s) ^ 1][m & 7];
				s->icount--;
			}
			else
				switch (m & 7)
				{
					case 0: v = s->sr; s->icount--; break;
					case 1: v = s->gbr; s->icount--; break;
					case 2: v = s->vbr; s->icount--; break;
					case 3: v = s->ssr; break;
					case 4: v = s->spc; break;
					default: return;
				}
			rx -= 4;
			s->ea = rx;
			write32(s, rx, v);
			break;
		}
		case 0x4:
			switch (m & 3)
			{
				case 0: set_t(s, rx >> 31); rx = (rx << 1) | (rx >> 31); break;
				case 2:
				{
					// T is both an input and an output of the rotate. The old value is kept here
					// because set_t overwrites it before it is shifted in.
					const uint32_t t = t_of(s);
					set_t(s, rx >> 31);
					rx = (rx << 1) | t;
					break;
				}
			}
			break;
		case 0x5:
			switch (m & 3)
			{
				case 0: set_t(s, rx & 1); rx = (rx >> 1) | (rx << 31); break;
				case 1: set_t(s, int32_t(rx) > 0); break;
				case 2:
				{
					const uint32_t t = t_of(s);
					set_t(s, rx & 1);
					rx = (rx >> 1) | (t << 31);
					break;
				}
			}
			break;
		case 0x6:
		{
			uint32_t *dst;
			switch (m)
			{
				case 0x0: dst = &s->mach; break;
				case 0x1: dst = &s->macl; break;
				case 0x2: dst = &s->pr; break;
				case 0x5: dst = &s->fpul; break;
				// A null destination stands for FPSCR, which cannot simply be stored: load_fpscr
				// has to rearrange the registers if FR or PR changes.
				case 0x6: dst = nullptr; break;
				case 0xF: dst = &s->dbr; break;
				default: return;
			}
			s->ea = rx;
			const uint32_t v = read32(s, rx);
			rx += 4;
			if (dst != nullptr)
				*dst = v;
			else
				load_fpscr(s, v);
			break;
		}
		case 0x7:
		{
			s->ea = rx;
			if (m & 8)
			{
				s->r_bank[current_bank(s) ^ 1][m & 7] = read32(s, rx);
				rx += 4;
				break;
			}
			switch (m & 7)
			{
				case 0:
				{
					const uint32_t v = read32(s, rx) & SR_LOAD_MASK;
					// The old SR is kept because s->sr is replaced before the bank handling below,
					// which has to know which bank was live.
					const uint32_t old = s->sr;
					s->sr = v;
					if (debugger_on(s))
						copy_to_register_bank(s, (old & SH4_SR_RB) ? 1 : 0);
					if ((old ^ v) & SH4_SR_RB)
						switch_register_bank(s, (v & SH4_SR_RB) ? 1 : 0);
					s->r[n] += 4;
					sh4_recompute_check_irq(s);
					s->icount -= 2;
					break;
				}
				case 1: s->gbr = read32(s, rx); rx += 4; s->icount -= 2; break;
				case 2: s->vbr = read32(s, rx); rx += 4; s->icount -= 2; break;
				case 3: s->ssr = read32(s, rx); rx += 4; break;
				case 4: s->spc = read32(s, rx); rx += 4; break;
			}
			break;
		}
		case 0x8:
			switch (m & 3)
			{
				case 0: rx <<= 2; break;
				case 1: rx <<= 8; break;
				case 2: rx <<= 16; break;
			}
			break;
		case 0x9:
			switch (m & 3)
			{
				case 0: rx >>= 2; break;
				case 1: rx >>= 8; break;
				case 2: rx >>= 16; break;
			}
			break;
		case 0xA:
			switch (m)
			{
				case 0x0: s->mach = rx; break;
				case 0x1: s->macl = rx; break;
				case 0x2: s->pr = rx; break;
				case 0x5: s->fpul = rx; break;
				case 0x6: load_fpscr(s, rx); break;
				case 0xF: s->dbr = rx; break;
			}
			break;
		case 0xB:
		{
			// This routine is not given the instruction's address. The loop has already set pc to
			// a + 2, so stepping back by 2 recovers it, provided nothing has changed pc earlier in
			// the handler.
			const uint32_t a = s->pc - 2;
			switch (m & 3)
			{
				case 0:
					s->pr = a + 4;
					s->ea = rx;
					delayed_branch(s, a, rx);
					s->icount--;
					break;
				case 1:
				{
					s->ea = rx;
					// TAS.B takes T from the byte as it was read and writes it back with bit 7
					// set. A byte of 0 sets T and becomes 0x80, so a second TAS.B on it clears T.
					const uint8_t b = read8(s, rx);
					set_t(s, b == 0);
					write8(s, rx, uint8_t(b | 0x80));
					s->icount -= 3;
					break;
				}
				case 2:
					s->ea = rx;
					delayed_branch(s, a, rx);
					break;
			}
			break;
		}
		case 0xC: rx = shift_dynamic<true>(rx, s->r[m]); break;
		case 0xD: rx = shift_dynamic<false>(rx, s->r[m]); break;
		case 0xE:
			if (m & 8)
				s->r_bank[current_bank(s) ^ 1][m & 7] = rx;
			else
				switch (m & 7)
				{
					// The value goes to ldc_sr as a copy. This matters because the bank exchange
					// there may replace the contents of the register rx refers to.
					case 0: ldc_sr(s, rx); break;
					case 1: s->gbr = rx; break;
					case 2: s->vbr = rx; break;
					case 3: s->ssr = rx; break;
					case 4: s->spc = rx; break;
				}
			break;
		case 0xF: mac_w(s, n, m); s->icount -= 2; break;
	}
}

DRUX_ALWAYS_INLINE inline void op_group6(sh4_state *s, uint32_t op)
{
	const uint32_t n = (op >> 8) & 15, m = (op >> 4) & 15;
	const uint32_t rm = s->r[m];
	uint32_t &rn = s->r[n];
	switch (op & 15)
	{
		case 0x0: s->ea = rm; rn = sext8(read8(s, rm)); break;
		case 0x1: s->ea = rm; rn = sext16(read16(s, rm)); break;
		case 0x2: s->ea = rm; rn = read32(s, rm); break;
		case 0x3: rn = rm; break;
		// When source and destination are the same register the loaded value wins and the
		// increment is dropped. Adding it would alter the data just read. The word and long forms
		// follow the same rule.
		case 0x4: rn = sext8(read8(s, rm)); if (n != m) s->r[m] += 1; break;
		case 0x5: rn = sext16(read16(s, rm)); if (n != m) s->r[m] += 2; break;
		case 0x6: rn = read32(s, rm); if (n != m) s->r[m] += 4; break;
		case 0x7: rn = ~rm; break;
		// Swaps the two low bytes and keeps the upper half: 0x11223344 becomes 0x11224433. Case 9
		// swaps the 16-bit halves instead.
		case 0x8: rn = (rm & 0xFFFF0000) | ((rm & 0xFF) << 8) | ((rm >> 8) & 0xFF); break;
		case 0x9: rn = (rm << 16) | (rm >> 16); break;
		case 0xA:
		{
			const uint32_t t = t_of(s);
			rn = 0 - rm - t;
			// Negation with borrow: 0 - Rm - T borrows unless both Rm and T are zero. This lets a
			// multi-word value be negated from its lowest word upwards.
			set_t(s, rm != 0 || t != 0);
			break;
		}
		case 0xB: rn = 0 - rm; break;
		case 0xC: rn = rm & 0xFF; break;
		case 0xD: rn = rm & 0xFFFF; break;
		case 0xE: rn = sext8(rm); break;
		case 0xF: rn = sext16(rm); break;
	}
}

DRUX_ALWAYS_INLINE inline void op_group8(sh4_state *s, uint32_t op, uint32_t a)
{
	const uint32_t m = (op >> 4) & 15, d4 = op & 15;
	// The displacement is the signed low byte in units of 2, counted from a + 4. 0xFE is -2 and
	// gives a itself. It is worked out for the whole group but used just by the four conditional
	// branches.
	const uint32_t target = a + 4 + 2 * sext8(op);
	switch ((op >> 8) & 15)
	{
		case 0x0: s->ea = s->r[m] + d4; write8(s, s->ea, uint8_t(s->r[0])); break;
		case 0x1: s->ea = s->r[m] + 2 * d4; write16(s, s->ea, uint16_t(s->r[0])); break;
		case 0x4: s->ea = s->r[m] + d4; s->r[0] = sext8(read8(s, s->ea)); break;
		case 0x5: s->ea = s->r[m] + 2 * d4; s->r[0] = sext16(read16(s, s->ea)); break;
		case 0x8: set_t(s, s->r[0] == sext8(op)); break;
		// BT and BF set pc directly, so no slot instruction runs. The forms with a slot, in cases
		// D and F, go through delayed_branch and are charged one cycle less here.
		case 0x9: if (t_of(s)) { s->ea = s->pc = target; s->icount -= 2; } break;
		case 0xB: if (!t_of(s)) { s->ea = s->pc = target; s->icount -= 2; } break;
		case 0xD: if (t_of(s)) { s->ea = target; delayed_branch(s, a, target); s->icount--; } break;
		case 0xF: if (!t_of(s)) { s->ea = target; delayed_branch(s, a, target); s->icount--; } break;
	}
}

DRUX_ALWAYS_INLINE inline void op_groupc(sh4_state *s, uint32_t op, uint32_t a)
{
	const uint32_t i = op & 0xFF;
	const uint32_t gbr_r0 = s->gbr + s->r[0];
	switch ((op >> 8) & 15)
	{
		case 0x0: s->ea = s->gbr + i; write8(s, s->ea, uint8_t(s->r[0])); break;
		case 0x1: s->ea = s->gbr + 2 * i; write16(s, s->ea, uint16_t(s->r[0])); break;
		case 0x2: s->ea = s->gbr + 4 * i; write32(s, s->ea, s->r[0]); break;
		case 0x3: trapa(s, i); s->icount -= 7; break;
		case 0x4: s->ea = s->gbr + i; s->r[0] = sext8(read8(s, s->ea)); break;
		case 0x5: s->ea = s->gbr + 2 * i; s->r[0] = sext16(read16(s, s->ea)); break;
		case 0x6: s->ea = s->gbr + 4 * i; s->r[0] = read32(s, s->ea); break;
		// The base is a + 4 rounded down to a multiple of 4, since the instruction may sit at an
		// address that is 2 beyond one. For a = 0x1002 and i = 1 the result is 0x1004 + 4 =
		// 0x1008. R0 receives the address and memory is not read.
		case 0x7: s->ea = s->r[0] = ((a + 4) & ~3u) + 4 * i; break;
		case 0x8: set_t(s, (s->r[0] & i) == 0); break;
		case 0x9: s->r[0] &= i; break;
		case 0xA: s->r[0] ^= i; break;
		case 0xB: s->r[0] |= i; s->icount -= 2; break;
		case 0xC: s->ea = gbr_r0; set_t(s, (read8(s, gbr_r0) & i) == 0); s->icount -= 2; break;
		case 0xD: s->ea = gbr_r0; write8(s, gbr_r0, uint8_t(read8(s, gbr_r0) & i)); s->icount -= 2; break;
		case 0xE: s->ea = gbr_r0; write8(s, gbr_r0, uint8_t(read8(s, gbr_r0) ^ i)); s->icount -= 2; break;
		case 0xF: s->ea = gbr_r0; write8(s, gbr_r0, uint8_t(read8(s, gbr_r0) | i)); break;
	}
}

/* ----- dispatch ----- */

// One handler per opcode shape: the group routine with the bits that pick
// the instruction fixed, so each handler compiles to its instruction alone.
using sh4_handler = void (*)(sh4_state *s, uint32_t op, uint32_t a);

// One row for optable_fill. add_rules makes a row from a selector value, the mask of the bits that
// carry it and the handler with that value compiled in.
struct sh4_rule
{
	uint32_t    mask, match;
	sh4_handler handler;
};

// S is a compile-time constant and the opcode supplies just the register or displacement bits that
// remain. The bits kept from op must be exactly those outside the rule's mask, otherwise a
// selector bit would stay a run-time value or a register field would be lost.
template <uint32_t S> struct g0 { static void run(sh4_state *s, uint32_t op, uint32_t a) { op_group0(s, (op & 0x0F00) | S, a); } };
template <uint32_t S> struct g2 { static void run(sh4_state *s, uint32_t op, uint32_t) { op_group2(s, (op & 0x0FF0) | S); } };
template <uint32_t S> struct g3 { static void run(sh4_state *s, uint32_t op, uint32_t) { op_group3(s, (op & 0x0FF0) | S); } };
template <uint32_t S> struct g4 { static void run(sh4_state *s, uint32_t op, uint32_t) { op_group4(s, (op & 0x0F00) | S); } };
template <uint32_t S> struct g6 { static void run(sh4_state *s, uint32_t op, uint32_t) { op_group6(s, (op & 0x0FF0) | S); } };
template <uint32_t S> struct g8 { static void run(sh4_state *s, uint32_t op, uint32_t a) { op_group8(s, (op & 0x00FF) | S, a); } };
template <uint32_t S> struct gc { static void run(sh4_state *s, uint32_t op, uint32_t a) { op_groupc(s, (op & 0x00FF) | S, a); } };
template <uint32_t S> struct gf { static void run(sh4_state *s, uint32_t op, uint32_t) { op_fpu(s, 0xF000 | (op & 0x0FF0) | S); } };
// Fixes the m field as well, because in group D it selects the operation. These handlers therefore
// resolve both switches at compile time.
template <uint32_t S> struct gfd { static void run(sh4_state *s, uint32_t op, uint32_t) { op_fpu(s, 0xF000 | (op & 0x0F00) | S); } };

// Rules within one top nibble: selector values i << Shift | Low under mask.
template <template <uint32_t> class G, uint32_t Shift, uint32_t Low, size_t... I>
void add_rules(std::vector<sh4_rule> &rules, uint32_t mask, std::index_sequence<I...>)
{
	(rules.push_back({ mask, (uint32_t(I) << Shift) | Low, &G<(uint32_t(I) << Shift) | Low>::run }), ...);
}

void op_movl_store_disp(sh4_state *s, uint32_t op, uint32_t)
{
	s->ea = s->r[(op >> 8) & 15] + 4 * (op & 15);
	write32(s, s->ea, s->r[(op >> 4) & 15]);
}
void op_movl_load_disp(sh4_state *s, uint32_t op, uint32_t)
{
	s->ea = s->r[(op >> 4) & 15] + 4 * (op & 15);
	s->r[(op >> 8) & 15] = read32(s, s->ea);
}
void op_add_imm(sh4_state *s, uint32_t op, uint32_t) { s->r[(op >> 8) & 15] += sext8(op); }
void op_movw_pc(sh4_state *s, uint32_t op, uint32_t a)
{
	// Word data needs just even alignment, which a + 4 already has, so the base is not rounded
	// here as it is for the long-word form.
	s->ea = a + 4 + 2 * (op & 0xFF);
	s->r[(op >> 8) & 15] = sext16(read16(s, s->ea));
}
void op_bra(sh4_state *s, uint32_t op, uint32_t a)
{
	s->ea = a + 4 + 2 * sext12(op);
	delayed_branch(s, a, s->ea);
	s->icount--;
}
void op_bsr(sh4_state *s, uint32_t op, uint32_t a)
{
	// PR is set to the address after the slot, then the branch proceeds as BRA with the same
	// displacement and the same extra cycle.
	s->pr = a + 4;
	op_bra(s, op, a);
}
void op_movl_pc(sh4_state *s, uint32_t op, uint32_t a)
{
	s->ea = ((a + 4) & ~3u) + 4 * (op & 0xFF);
	s->r[(op >> 8) & 15] = read32(s, s->ea);
}
void op_mov_imm(sh4_state *s, uint32_t op, uint32_t) { s->r[(op >> 8) & 15] = sext8(op); }
void op_unmatched(sh4_state *s, uint32_t, uint32_t) { internal_breakpoint(s); }

// The handler for each 16-bit opcode, filled by the constructor so that execution needs one
// indexed call per instruction and no decoding of its own.
struct dispatch_table
{
	sh4_handler op[65536];

	// Filled a top nibble at a time: rules match the low 12 bits.
	dispatch_table()
	{
		std::vector<sh4_rule> rules[16];
		// For these top nibbles the remaining 12 bits are just operands. A rule with mask 0 and
		// match 0 covers the whole nibble.
		const std::pair<uint32_t, sh4_handler> whole[] = {
			{ 0x1, op_movl_store_disp }, { 0x5, op_movl_load_disp }, { 0x7, op_add_imm }, { 0x9, op_movw_pc },
			{ 0xA, op_bra },             { 0xB, op_bsr },            { 0xD, op_movl_pc }, { 0xE, op_mov_imm },
		};
		for (const auto &w : whole)
			rules[w.first].push_back({ 0, 0, w.second });
		add_rules<g0, 0, 0>(rules[0x0], 0x0FF, std::make_index_sequence<256>());
		add_rules<g2, 0, 0>(rules[0x2], 0x00F, std::make_index_sequence<16>());
		add_rules<g3, 0, 0>(rules[0x3], 0x00F, std::make_index_sequence<16>());
		add_rules<g4, 0, 0>(rules[0x4], 0x0FF, std::make_index_sequence<256>());
		add_rules<g6, 0, 0>(rules[0x6], 0x00F, std::make_index_sequence<16>());
		add_rules<g8, 8, 0>(rules[0x8], 0xF00, std::make_index_sequence<16>());
		add_rules<gc, 8, 0>(rules[0xC], 0xF00, std::make_index_sequence<16>());
		add_rules<gf, 0, 0>(rules[0xF], 0x00F, std::make_index_sequence<16>());
		// These rows overlap the gf row for selector D. Both lead to the same code in op_fpu, and
		// the finer rows merely fix the operation bits in advance.
		add_rules<gfd, 4, 0xD>(rules[0xF], 0x0FF, std::make_index_sequence<16>());
		for (uint32_t top = 0; top < 16; top++)
			optable_fill(op + 0x1000 * top, 0x1000, rules[top].data(), rules[top].size(), &op_unmatched);
	}
};

const dispatch_table &dispatch()
{
	// Built on the first call and shared by all SH-4 devices afterwards. Nothing in it depends on
	// a device.
	static const dispatch_table table;
	return table;
}

/* ----- execution ----- */

int32_t sh4_execute(running_device *device, int32_t cycles)
{
	sh4_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	const sh4_handler *const table = dispatch().op;
	address_space *const program = s->program;
	s->icount = cycles;
	// The test is at the end, so at least one instruction runs even if cycles is zero or negative.
	do
	{
		const uint32_t slot = s->delay_slot_pc;
		uint32_t fetch = s->pc;
		if (__builtin_expect(slot != 0, 0))
		{
			fetch = slot;
			// For a slot instruction pc already holds the branch target. Stepping it back by 2
			// makes the common pc = a + 2 below arrive at the target again. The handler then sees
			// a = target - 2.
			s->pc -= 2;
		}
		const uint32_t op = direct_read_decrypted_word(program, fetch & 0x1FFFFFFF);
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc & 0x1FFFFFFF);
		// Cleared after the debugger hook, so that the hook still finds the slot's address when it
		// asks for the PC, and before the handler, which may record a new delayed branch of its
		// own.
		if (__builtin_expect(slot != 0, 0))
			s->delay_slot_pc = 0;
		const uint32_t a = s->pc;
		s->pc = s->prev_pc = a + 2;
		table[op](s, op, a);
		if (__builtin_expect(s->check_irq != 0, 0))
			choose_source(s, "voxa_sh4_execute");
		// The cycle common to all instructions. Handlers take off just what they cost beyond it.
		s->icount--;
	} while (s->icount > 0);
	// The last instruction may overshoot, so the result can exceed the request: 10 cycles asked
	// for and a final count of -2 return 12.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void sh4_presave(running_machine *, void *param) { sh4_onchip_presave(static_cast<sh4_state *>(param)); }

void sh4_postload(running_machine *, void *param)
{
	sh4_state *s = static_cast<sh4_state *>(param);
	// The two flags, pending_count and check_irq are not saved, as they follow from saved fields.
	// The floating-point banks need no swap, because they were saved in the arrangement that
	// belongs to the saved PR bit.
	s->fpscr_sz = (s->fpscr >> 20) & 1;
	s->fpscr_pr = (s->fpscr >> 19) & 1;
	// The count must be right before sh4_recompute_check_irq runs, since a count of zero makes
	// that function return at once without looking at the requests.
	int count = 0;
	for (int i = 0; i < SH4_INTC_SOURCES; i++)
		count += s->exception_requesting[i] != 0;
	s->pending_count = count;
	sh4_recompute_check_irq(s);
	sh4_onchip_postload(s);
}

void sh4_init(running_device *device, cpu_irq_callback irqcallback)
{
	sh4_state *s = get_safe_token(device);
	s->irq_ack_callback = irqcallback;
	s->device = device;
	s->program = s->internal_space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	sh4_onchip_init(s);
	sh4_configure_clocks(s, static_cast<const sh4_config *>(device->baseconfig->static_config));
	init_exception_priorities(s);
	// Level 15 means that no encoded interrupt is requested: sh4_set_irq_line raises a source for
	// lower values only.
	s->irl_level = 15;
	s->check_irq = 0;
	// A row gives the key, the offset in the state record, the element size and the number of
	// elements. R15 has its own row at offset 60, 15 registers of 4 bytes in. Sizes and counts
	// must follow the fields if these are changed in sh4_state.
	static const cpu_save_row rows[] = {
		{ "sh4->pc", offsetof(sh4_state, pc), 4, 1 },
		{ "sh4->r[15]", offsetof(sh4_state, r) + 60, 4, 1 },
		{ "sh4->sr", offsetof(sh4_state, sr), 4, 1 },
		{ "sh4->pr", offsetof(sh4_state, pr), 4, 1 },
		{ "sh4->gbr", offsetof(sh4_state, gbr), 4, 1 },
		{ "sh4->vbr", offsetof(sh4_state, vbr), 4, 1 },
		{ "sh4->mach", offsetof(sh4_state, mach), 4, 1 },
		{ "sh4->macl", offsetof(sh4_state, macl), 4, 1 },
		{ "sh4->spc", offsetof(sh4_state, spc), 4, 1 },
		{ "sh4->ssr", offsetof(sh4_state, ssr), 4, 1 },
		{ "sh4->sgr", offsetof(sh4_state, sgr), 4, 1 },
		{ "sh4->fpscr", offsetof(sh4_state, fpscr), 4, 1 },
	};
	// then "sh4->r[ 0]" to "sh4->r[14]", "sh4->fr[ 0]" to "sh4->fr[15]" and
	// "sh4->xf[ 0]" to "sh4->xf[15]", a key each
	static const cpu_save_row rest[] = {
		{ "sh4->ea", offsetof(sh4_state, ea), 4, 1 },
		{ "sh4->fpul", offsetof(sh4_state, fpul), 4, 1 },
		{ "sh4->dbr", offsetof(sh4_state, dbr), 4, 1 },
		{ "sh4->exception_priority", offsetof(sh4_state, exception_priority), 4, 128 },
		{ "sh4->exception_requesting", offsetof(sh4_state, exception_requesting), 4, 128 },
		// The other bank, a pending delay slot, sleep, the interrupt inputs, the
		// TLB, the DMA transfers under way and the on-chip registers: a loaded
		// state goes on from them.
		{ "sh4->r_bank", offsetof(sh4_state, r_bank), 4, 16 },
		{ "sh4->delay_slot_pc", offsetof(sh4_state, delay_slot_pc), 4, 1 },
		{ "sh4->sleep_state", offsetof(sh4_state, sleep_state), 1, 1 },
		{ "sh4->irl_state", offsetof(sh4_state, irl_state), 1, 4 },
		{ "sh4->nmi_state", offsetof(sh4_state, nmi_state), 1, 1 },
		{ "sh4->irl_level", offsetof(sh4_state, irl_level), 4, 1 },
		{ "sh4->utlb_address", offsetof(sh4_state, utlb_address), 4, 64 },
		{ "sh4->utlb_data", offsetof(sh4_state, utlb_data), 4, 64 },
		{ "sh4->dma_source", offsetof(sh4_state, dma_source), 4, 4 },
		{ "sh4->dma_destination", offsetof(sh4_state, dma_destination), 4, 4 },
		{ "sh4->dma_left", offsetof(sh4_state, dma_left), 4, 4 },
		{ "sh4->dma_chcr", offsetof(sh4_state, dma_chcr), 4, 4 },
		{ "sh4->dma_ends", offsetof(sh4_state, dma_ends), 1, 4 },
		{ "sh4->refresh_base", offsetof(sh4_state, refresh_base), 4, 1 },
		{ "sh4->onchip_regs", offsetof(sh4_state, onchip_regs), 4, SH4_ONCHIP_WORDS },
	};
	cpu_core_register_save(device, s, rows);
	// R0 to R14 are added one by one here, R15 being in the first table already.
	cpu_core_register_save_elements(device, s, "sh4->r", offsetof(sh4_state, r), 4, 0, 15);
	cpu_core_register_save_elements(device, s, "sh4->fr", offsetof(sh4_state, fr), 4, 0, 16);
	cpu_core_register_save_elements(device, s, "sh4->xf", offsetof(sh4_state, xf), 4, 0, 16);
	cpu_core_register_save(device, s, rest);
	state_register_presave_callback(device->machine, sh4_presave, s);
	state_register_postload_callback(device->machine, sh4_postload, s);
}

void sh4_reset(running_device *device)
{
	sh4_state *s = get_safe_token(device);
	// The callbacks, the notice flag, the clocks, the timers and the DMA
	// channels' jobs (the fields from slave_mode up to refresh_base) survive.
	constexpr size_t kept_from = offsetof(sh4_state, slave_mode), kept_size = offsetof(sh4_state, refresh_base) - kept_from;
	uint8_t kept[kept_size];
	std::memcpy(kept, reinterpret_cast<const uint8_t *>(s) + kept_from, kept_size);
	const cpu_irq_callback ack = s->irq_ack_callback;
	const sh4_ftcsr_hook ftcsr_hook = s->ftcsr_read_hook;
	const uint8_t notice_shown = s->mmu_notice_shown;
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	std::memcpy(reinterpret_cast<uint8_t *>(s) + kept_from, kept, kept_size);
	s->irq_ack_callback = ack;
	s->ftcsr_read_hook = ftcsr_hook;
	s->mmu_notice_shown = notice_shown;
	s->device = device;
	s->program = s->internal_space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// The memset has also cleared the priorities, and with all of them zero no source would have a
	// level above the mask.
	init_exception_priorities(s);
	sh4_onchip_reset(s);
	s->pc = 0xA0000000;
	s->r[15] = memory_read_dword_64le(s->program, 4);
	// Reset starts in privileged mode on register bank 1, with BL set and the interrupt mask at
	// 15. The banks have just been zeroed, so no exchange is needed to match RB.
	s->sr = 0x700000F0;
	// PR, SZ and FR are clear in this value, which agrees with the zeroed fpscr_pr and fpscr_sz,
	// so there is no need for load_fpscr.
	s->fpscr = 0x00040001;
	s->irl_level = 15;
}

/* ----- information ----- */

void sh4_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	sh4_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	if (state >= CPUINFO_STR_REGISTER + SH4_R0_BK0 && state < CPUINFO_STR_REGISTER + SH4_SPC)
	{
		(&s->r_bank[0][0])[state - CPUINFO_STR_REGISTER - SH4_R0_BK0] = v;
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + SH4_FR0 && state <= CPUINFO_STR_REGISTER + SH4_XF15)
	{
		// The index runs through FR0-FR15 and then XF0-XF15. The XOR with PR finds the storage
		// word of the named register, as FMOV does.
		const uint32_t i = state - CPUINFO_STR_REGISTER - SH4_FR0;
		(i < 16 ? s->fr : s->xf)[(i & 15) ^ s->fpscr_pr] = v;
		return;
	}
	if (state >= CPUINFO_REGISTER + SH4_R0 && state <= CPUINFO_REGISTER + SH4_R15)
	{
		s->r[state - CPUINFO_REGISTER - SH4_R0] = v;
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0: case CPUINFO_INPUT_STATE + 1: case CPUINFO_INPUT_STATE + 2:
		case CPUINFO_INPUT_STATE + 3: case CPUINFO_INPUT_STATE + 4: case CPUINFO_INPUT_STATE + NMI_LINE:
			sh4_set_irq_line(s, int(state - CPUINFO_INPUT_STATE), int(info->i));
			break;
		case CPUINFO_REGISTER + SH4_PC:
		// A new PC also cancels a pending delay slot. Otherwise the loop would first run the old
		// slot instruction and then carry on at the new address.
		case CPUINFO_REGISTER + REG_GENPC: s->pc = v; s->delay_slot_pc = 0; break;
		case CPUINFO_REGISTER + SH4_SR:
		{
			s->sr = v;
			sh4_recompute_check_irq(s);
			const int i = pending_source(s);
			if (i >= 0)
				sh4_take_exception(s, "sh4_set_info", i);
			break;
		}
		case CPUINFO_REGISTER + SH4_PR:   s->pr = v; break;
		case CPUINFO_REGISTER + SH4_GBR:  s->gbr = v; break;
		case CPUINFO_REGISTER + SH4_VBR:  s->vbr = v; break;
		case CPUINFO_REGISTER + SH4_DBR:  s->dbr = v; break;
		case CPUINFO_REGISTER + SH4_MACH: s->mach = v; break;
		case CPUINFO_REGISTER + SH4_MACL: s->macl = v; break;
		case CPUINFO_REGISTER + SH4_EA:   s->ea = v; break;
		case CPUINFO_REGISTER + REG_GENSP: s->r[15] = v; break;
		case CPUINFO_STR_REGISTER + SH4_SPC:   s->spc = v; break;
		case CPUINFO_STR_REGISTER + SH4_SSR:   s->ssr = v; break;
		case CPUINFO_STR_REGISTER + SH4_SGR:   s->sgr = v; break;
		case CPUINFO_STR_REGISTER + SH4_FPSCR: s->fpscr = v; break;
		case CPUINFO_STR_REGISTER + SH4_FPUL:  s->fpul = v; break;
	}
}

uint32_t integer_register(const sh4_state *s, uint32_t index)
{
	switch (index)
	{
		// Between a delayed branch and its slot, pc holds the target, so the address of the
		// instruction that runs next is in delay_slot_pc. The result is the 29-bit physical
		// address.
		case SH4_PC:   return (s->delay_slot_pc != 0 ? s->delay_slot_pc : s->pc) & 0x1FFFFFFF;
		case SH4_SR:   return s->sr;
		case SH4_PR:   return s->pr;
		case SH4_GBR:  return s->gbr;
		case SH4_VBR:  return s->vbr;
		case SH4_DBR:  return s->dbr;
		case SH4_MACH: return s->mach;
		case SH4_MACL: return s->macl;
		case SH4_EA:   return s->ea;
		// Whatever is not named above is taken as a general register, so the caller must have
		// limited the index to the range from SH4_PC to SH4_EA.
		default:       return s->r[index - SH4_R0];
	}
}

void register_text(const sh4_state *s, uint32_t index, char *out)
{
	// The table is indexed by index - 1 and must keep the order of the register numbers. The entry
	// for PC is not printed from here, as PC has a branch of its own that shows the full 32-bit
	// value.
	static const char *const names[] = { "PC  ", "SR  ", "PR  ", "GBR ", "VBR ", "DBR ", "MACH", "MACL" };
	const size_t z = DEVICE_INFO_STRING_SIZE;
	if (index == SH4_PC)
		std::snprintf(out, z, "PC  :%08X", s->pc);
	else if (index < SH4_R0)
		std::snprintf(out, z, "%s:%08X", names[index - 1], integer_register(s, index));
	else if (index <= SH4_R15)
		std::snprintf(out, z, "R%-3u:%08X", index - SH4_R0, s->r[index - SH4_R0]);
	else if (index == SH4_EA)
		std::snprintf(out, z, "EA  :%08X", s->ea);
	else if (index == SH4_R0_BK0)
		std::snprintf(out, z, "R0 BK 0  :%08X", s->r_bank[0][0]);
	else if (index < SH4_SPC)
	{
		// The sixteen banked registers count straight through: bit 3 is the bank and the low three
		// bits the register, so 10 is R2 of bank 1.
		const uint32_t i = index - SH4_R0_BK0;
		std::snprintf(out, z, "R%u BK %u :%08X", i & 7, i >> 3, s->r_bank[i >> 3][i & 7]);
	}
	else if (index <= SH4_FPUL)
	{
		static const char *const f[] = { "SPC  :%08X", "SSR  :%08X", "SGR  :%08X", "FPSCR :%08X", "FPUL :%08X" };
		const uint32_t v[] = { s->spc, s->ssr, s->sgr, s->fpscr, s->fpul };
		std::snprintf(out, z, f[index - SH4_SPC], v[index - SH4_SPC]);
	}
	else
	{
		const uint32_t i = index - SH4_FR0;
		// The PR adjustment shows the register under its architectural number. The word is printed
		// in hex and also as a single-precision value, even while it is half of a double.
		const uint32_t w = (i < 16 ? s->fr : s->xf)[(i & 15) ^ s->fpscr_pr];
		char name[8];
		std::snprintf(name, sizeof(name), "%s%u", i < 16 ? "FR" : "XF", i & 15);
		std::snprintf(out, z, "%-5s:%08X %f", name, w, double(as_float(w)));
	}
}

void flags_text(uint32_t sr, char *out)
{
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s%s%s%s%c%c%d%c%c", sr & SH4_SR_MD ? "MD " : "   ",
	              sr & SH4_SR_RB ? "RB " : "   ", sr & SH4_SR_BL ? "BL " : "   ", sr & SH4_SR_FD ? "FD " : "   ",
	              sr & SH4_SR_M ? 'M' : '.', sr & SH4_SR_Q ? 'Q' : '.', int((sr >> 4) & 15), sr & SH4_SR_S ? 'S' : '.',
	              sr & SH4_SR_T ? 'T' : '.');
}

// clang-format off
constexpr cpu_core_facts sh4_facts = {
	ENDIANNESS_LITTLE,
	{ { 64, 32, 0 }, { 0, 0, 0 }, { 64, 8, 0 }, {} },
	sizeof(sh4_state),
	5, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	2, 2, 1, 4,         // instruction bytes, cycles
	"SH-4", "Hitachi SH7750", "1.0", "src/emu/cpu/sh4/sh4.cpp",
	"SH-4 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

/* ----- the internal map ----- */

// The UTLB arrays: bits 8-13 of the distance from 0xF6000000 pick the entry,
// 0xF7000000 and up the data array; the low 32 bits of a write are stored.
uint64_t sh4_tlb_r(address_space *space, offs_t offset, uint64_t)
{
	const sh4_state *s = get_safe_token(space->device);
	// The handler is called with an offset in units of 8 bytes, so it is scaled back to a byte
	// distance. Address 0xF7000300 gives b = 0x01000300, which picks the data array and entry 3.
	const uint32_t b = offset * 8, entry = (b >> 8) & 63;
	return b >= 0x01000000 ? s->utlb_data[entry] : s->utlb_address[entry];
}

void sh4_tlb_w(address_space *space, offs_t offset, uint64_t data, uint64_t)
{
	sh4_state *s = get_safe_token(space->device);
	const uint32_t b = offset * 8, entry = (b >> 8) & 63;
	(b >= 0x01000000 ? s->utlb_data : s->utlb_address)[entry] = uint32_t(data);
}

// clang-format off
ADDRESS_MAP_START(sh4_internal_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x1c000000, 0x1c000fff) AM_RAM AM_MIRROR(0x01fff000)
	AM_RANGE(0x1e000000, 0x1e000fff) AM_RAM AM_MIRROR(0x01fff000)
	AM_RANGE(0xe0000000, 0xe000003f) AM_RAM AM_MIRROR(0x03ffffc0)   // the store queues
	AM_RANGE(0xf6000000, 0xf7ffffff) AM_READWRITE(sh4_tlb_r, sh4_tlb_w)
ADDRESS_MAP_END
// clang-format on

/* ----- data access ----- */

uint8_t  sh4_read8(sh4_state *s, uint32_t a) { return read8(s, a); }
uint16_t sh4_read16(sh4_state *s, uint32_t a) { return read16(s, a); }
uint32_t sh4_read32(sh4_state *s, uint32_t a) { return read32(s, a); }
void     sh4_write8(sh4_state *s, uint32_t a, uint8_t v) { write8(s, a, v); }
void     sh4_write16(sh4_state *s, uint32_t a, uint16_t v) { write16(s, a, v); }
void     sh4_write32(sh4_state *s, uint32_t a, uint32_t v) { write32(s, a, v); }

/* ----- interrupt controller ----- */

void sh4_recompute_check_irq(sh4_state *s)
{
	// check_irq tells the execute loop whether looking for an interrupt is worthwhile. It depends
	// on the requests, the priorities and SR, so code that changes one of these has to call this
	// function afterwards.
	s->check_irq = 0;
	if (s->pending_count == 0)
		return;
	// BL holds back everything but a requested NMI. Whether the NMI may really interrupt is
	// decided in sh4_take_exception.
	if ((s->sr & SH4_SR_BL) && s->exception_requesting[SH4_INTC_NMI] == 0)
		return;
	const uint32_t imask = imask_of(s);
	for (int i = 0; i < SH4_INTC_SOURCES; i++)
		if (s->exception_requesting[i] != 0 && level_of(s, i) > imask)
		{
			s->check_irq = 1;
			return;
		}
}

void sh4_request_exception(sh4_state *s, int index)
{
	// A second request for the same source is ignored, so pending_count stays equal to the number
	// of sources requested. sh4_withdraw_exception guards its decrement in the same way.
	if (s->exception_requesting[index] != 0)
		return;
	s->exception_requesting[index] = 1;
	s->pending_count++;
	sh4_recompute_check_irq(s);
}

void sh4_withdraw_exception(sh4_state *s, int index)
{
	if (s->exception_requesting[index] == 0)
		return;
	s->exception_requesting[index] = 0;
	s->pending_count--;
	sh4_recompute_check_irq(s);
}

void sh4_take_exception(sh4_state *s, const char *, int index)
{
	if (index < SH4_INTC_NMI)
		return;
	if (index == SH4_INTC_NMI)
	{
		// With BL set the NMI is accepted only if ICR has NMIB set. Otherwise it stays requested
		// and is tried again later.
		if ((s->sr & SH4_SR_BL) && !(s->onchip_regs[ICR] & ICR_NMIB))
			return;
		s->onchip_regs[ICR] &= ~ICR_NMIB;
		s->onchip_regs[INTEVT] = 0x1C0;
		if (s->irq_ack_callback != nullptr)
			s->irq_ack_callback(s->device, NMI_LINE);
		// The NMI is raised by an edge, so acceptance uses the request up. A level-driven source
		// stays requested until its line or device withdraws it.
		sh4_withdraw_exception(s, SH4_INTC_NMI);
	}
	else
	{
		if (s->sr & SH4_SR_BL)
			return;
		// The level must be strictly above the mask, so a mask of 15 stops every source of level
		// 15 or lower.
		if (level_of(s, index) <= imask_of(s))
			return;
		s->onchip_regs[INTEVT] = intevt_code[index];
		// The callback gets the pin number 0 to 3 for the four separate interrupt inputs. The
		// other sources, on-chip ones included, are reported as SH4_IRLn.
		if (s->irq_ack_callback != nullptr)
			s->irq_ack_callback(s->device, index >= SH4_INTC_IRL0 && index <= SH4_INTC_IRL0 + 3 ? index - SH4_INTC_IRL0 : SH4_IRLn);
		// The four DMA sources are dropped on acceptance, like the NMI, so one request leads to
		// one interrupt.
		if (index >= SH4_INTC_DMTE0 && index <= SH4_INTC_DMTE0 + 3)
			sh4_withdraw_exception(s, index);
	}
	// SR is saved before MD, RB and BL change it, and the bank is exchanged before RB is set, as
	// in trapa. pc is the next instruction to run, so RTE resumes there.
	s->ssr = s->sr;
	s->sr |= SH4_SR_MD;
	s->spc = s->pc;
	s->sgr = s->r[15];
	if (debugger_on(s))
		copy_to_register_bank(s, current_bank(s));
	if (!(s->sr & SH4_SR_RB))
		switch_register_bank(s, 1);
	s->sr |= SH4_SR_RB | SH4_SR_BL;
	sh4_recompute_check_irq(s);
	s->pc = s->vbr + 0x600;
	// Marks the sleep as ended. The SLEEP at the saved address sees the 2 after RTE and lets
	// execution pass.
	if (s->sleep_state == 1)
		s->sleep_state = 2;
}

void sh4_set_irq_line(sh4_state *s, int line, int level)
{
	uint32_t &icr = s->onchip_regs[ICR];
	if (line == NMI_LINE)
	{
		// A repeated level is no edge. Without this check, and the stored nmi_state, a line held
		// at one level would request the NMI again and again.
		if (s->nmi_state == level)
			return;
		// NMIE chooses the edge: with it set a change from 1 to 0 counts, with it clear a change
		// from 0 to 1.
		const bool edge = (icr & ICR_NMIE) ? (level == 0 && s->nmi_state == 1) : (level == 1 && s->nmi_state == 0);
		if (edge)
		{
			sh4_request_exception(s, SH4_INTC_NMI);
			sh4_dma_cancel_on_nmi(s);
		}
		icr = level != 0 ? (icr | ICR_NMIL) : (icr & ~ICR_NMIL);
		s->nmi_state = int8_t(level);
	}
	else if (icr & ICR_IRLM)
	{
		if (line < 0 || line > 3 || s->irl_state[line] == level)
			return;
		s->irl_state[line] = int8_t(level);
		if (level != 0)
			sh4_request_exception(s, SH4_INTC_IRL0 + line);
		else
			sh4_withdraw_exception(s, SH4_INTC_IRL0 + line);
	}
	else
	{
		if (line != SH4_IRLn || s->irl_level > 15 || s->irl_level < 0)
			return;
		// In encoded mode the level argument is not used: the request comes from irl_level. The
		// old request is removed first so that at most one of the fifteen stands. An irl_level of
		// 9 then requests a source of interrupt level 6, and 15 requests none.
		for (int i = SH4_INTC_IRLn0; i <= SH4_INTC_IRLn0 + 14; i++)
			sh4_withdraw_exception(s, i);
		if (s->irl_level < 15)
			sh4_request_exception(s, SH4_INTC_IRLn0 + s->irl_level);
	}
	choose_source(s, "sh4_set_irq_line");
}

void sh4_set_irl_level(running_device *device, int value)
{
	sh4_state *s = get_safe_token(device);
	if (s->irl_level == value)
		return;
	// The level is stored before the line changes are queued, because sh4_set_irq_line reads it
	// when they arrive. Both the assert and the clear lead to the same re-evaluation there.
	s->irl_level = value;
	cpu_queue_input_line(device, SH4_IRLn, ASSERT_LINE);
	cpu_queue_input_line(device, SH4_IRLn, CLEAR_LINE);
}

void sh4_set_capture_input(running_device *device, int level)
{
	sh4_state *s = get_safe_token(device);
	// Level 3 stands for a pulse and is carried out as 1 followed by 0. The stored input is
	// therefore 0 afterwards and is never 3 itself.
	if (level == 3)
	{
		sh4_set_capture_input(device, 1);
		sh4_set_capture_input(device, 0);
		return;
	}
	s->capture_input = level;
}

void sh4_set_ftcsr_read_hook(running_device *device, sh4_ftcsr_hook hook)
{
	get_safe_token(device)->ftcsr_read_hook = hook;
}

void sh4_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries also come without a running device, or before its state exists. Register and line
	// queries then leave info untouched, while function pointers, the internal map and the fixed
	// facts are still answered.
	sh4_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_REGISTER + SH4_PC && state <= CPUINFO_REGISTER + SH4_EA)
	{
		if (s != nullptr)
			info->i = integer_register(s, state - CPUINFO_REGISTER);
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + SH4_PC && state <= CPUINFO_STR_REGISTER + SH4_XF15)
	{
		if (s != nullptr)
			register_text(s, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0: case CPUINFO_INPUT_STATE + 1:
		case CPUINFO_INPUT_STATE + 2: case CPUINFO_INPUT_STATE + 3:
			if (s != nullptr) info->i = s->irl_state[state - CPUINFO_INPUT_STATE];
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE: if (s != nullptr) info->i = s->nmi_state; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = integer_register(s, SH4_PC); break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->r[15]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->prev_pc; break;
		// Hands out the address of the live counter, so a change made through it during a slice
		// alters how long sh4_execute goes on running.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(sh4_internal_map); break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(sh4_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(sh4_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(sh4_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(sh4_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(sh4_disassemble); break;
		case CPUINFO_STR_FLAGS: if (s != nullptr) flags_text(s->sr, info->s); break;
		default: cpu_core_default_info(sh4_facts, state, info); break;
	}
}
