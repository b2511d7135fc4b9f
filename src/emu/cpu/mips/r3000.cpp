// r3000.cpp - the R3000/R3041 interpreter (see r3000.h).
//
// The execute loop is built once per byte order, so that data accesses are
// the memory system's inline accessors of that order; only while the cache
// is isolated do they take the cache path.
#include "emu/cpu/mips/r3000.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/mips/mips1loop.h"
#include "emu/cpu/mips/mipsdasm.h"
#include "emu/cpu/mips/r3kdasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using mips_dasm::rd;
using mips_dasm::rs;
using mips_dasm::rt;
using mips_dasm::sa;
using mips_dasm::simm;

// Held in nextpc while no branch is pending. Zero could not serve, since it is an address a
// program can jump to.
constexpr uint32_t NO_TARGET = 0xFFFFFFFF;
constexpr uint32_t SR_IEC = 0x1, SR_KUC = 0x2, SR_ISC = 0x10000, SR_SWC = 0x20000, SR_BEV = 0x400000;
constexpr int COP0_SR = 12, COP0_CAUSE = 13, COP0_EPC = 14, COP0_PRID = 15;

// These codes are placed in Cause from bit 2 up.
enum
{
	EXC_INT = 0, EXC_SYS = 8, EXC_BP = 9, EXC_RI = 10, EXC_CPU = 11
};

// The token must be the r3000_state that r3000_init has set up.
inline r3000_state *get_safe_token(running_device *device) { return static_cast<r3000_state *>(device->token); }

// Enters the exception with EPC already set; BD from the delay-slot flag.
void enter_exception(r3000_state *s, int code, bool bd)
{
	uint32_t &cause = s->cpr[0][COP0_CAUSE];
	// The mask keeps bits 8 to 30, so the pending interrupt bits survive, and replaces BD and the
	// code field.
	cause = (cause & 0x7FFFFF00) | (uint32_t(code) << 2) | (bd ? 0x80000000 : 0);
	uint32_t &sr = s->cpr[0][COP0_SR];
	// Pushes the three-level mode stack: each pair of interrupt-enable and user-mode bits moves up
	// two places, the oldest is lost, and the new current pair is 0, meaning kernel mode with
	// interrupts off. Low bits 000001 become 000100. The RFE case in cop0 moves them back.
	sr = (sr & 0xFFFFFFC0) | ((sr << 2) & 0x3C);
	// A branch still pending is dropped; otherwise the first instruction of the handler would act
	// as its delay slot and control would leave for the old target.
	s->nextpc = NO_TARGET;
	const uint32_t base = (sr & SR_BEV) ? 0xBFC00100 : 0x80000000;
	// The codes raised in this core all take the 80h offset, giving 80000080h, or BFC00180h with
	// BEV set.
	s->pc = base + ((code >= 1 && code <= 3) ? 0 : 0x80);
}

// An interrupt, between instructions: EPC is the next instruction to run.
void r3000_generate_exception(r3000_state *s, int code)
{
	uint32_t epc = s->pc;
	// A pending target means that the next instruction is a delay slot. Resuming there would lose
	// the branch, so EPC steps back to it: with the branch at 1000h and pc 1004h, EPC is 1000h and
	// BD is set.
	const bool bd = s->nextpc != NO_TARGET;
	if (bd)
		epc -= 4;
	s->cpr[0][COP0_EPC] = epc;
	enter_exception(s, code, bd);
}

// An exception the executing instruction raises: EPC names it, or the
// branch before it when it sits in a delay slot.
void r3000_instruction_exception(r3000_state *s, int code)
{
	// pc cannot be used here, as it has already moved on to the next instruction or to the branch
	// target; ppc still names the instruction itself. ppc and delayslot must therefore be current
	// in the state record, which r3000_loop::in_state sees to.
	s->cpr[0][COP0_EPC] = s->delayslot ? s->ppc - 4 : s->ppc;
	enter_exception(s, code, s->delayslot != 0);
}

// Bits 8 to 15 of Cause are the requests and the same bits of SR the mask, under the overall
// enable IEc. Entering the exception clears IEc, so calling this again does not nest, while the
// request stays in Cause until its line is cleared or the software bit is rewritten.
void r3000_check_irqs(r3000_state *s)
{
	if ((s->cpr[0][COP0_CAUSE] & s->cpr[0][COP0_SR] & 0xFF00) != 0 && (s->cpr[0][COP0_SR] & SR_IEC))
		r3000_generate_exception(s, EXC_INT);
}

void r3000_set_irq_line(r3000_state *s, int line, int state)
{
	if (line < 0 || line > 5)
		return;
	if (state != CLEAR_LINE)
		s->cpr[0][COP0_CAUSE] |= 0x400u << line;
	else
		s->cpr[0][COP0_CAUSE] &= ~(0x400u << line);
	r3000_check_irqs(s);
}

// Derives isolated, cache and cache_size from SR. They are not saved with the machine state, so
// init, reset, the postload callback and an MTC0 that changes either bit all come through here.
// With SwC set the data side works on the instruction cache's array.
void set_cache_modes(r3000_state *s)
{
	const uint32_t sr = s->cpr[0][COP0_SR];
	s->isolated = (sr & SR_ISC) ? 1 : 0;
	if (sr & SR_SWC)
	{
		s->cache = s->icache;
		s->cache_size = s->icache_size;
	}
	else
	{
		s->cache = s->dcache;
		s->cache_size = s->dcache_size;
	}
}

/* ----- data accesses ----- */

// The cache word a byte address selects, or null outside the cache.
inline uint32_t *cache_word(r3000_state *s, uint32_t address, uint32_t flip)
{
	// Drops the top three address bits, so the cached and uncached views of an address select the
	// same entry. A cache of size 0 always gives null.
	const uint32_t a = address & 0x1FFFFFFF;
	if (uint64_t(a) * 4 >= s->cache_size)
		return nullptr;
	// The flip mirrors the lanes for big-endian accesses. It can carry an index past the end of a
	// very small cache: with 4 bytes, address 0 and flip 3 give index 3. That is why the range is
	// tested again after it.
	const uint32_t index = a ^ flip;
	return uint64_t(index) * 4 < s->cache_size ? &s->cache[index] : nullptr;
}

// Data access for one byte order, fixed at compile time so that no test of the order is left at
// run time. The six plain accessors look at isolated first, because with IsC set a program's
// stores must change the cache and not memory. Outside the cache, isolated reads give all ones and
// writes are dropped. The partial-word operations are built on the word accessors and so follow
// the same rule.
template<bool Big> struct bus
{
	static uint32_t read_byte(r3000_state *s, uint32_t a)
	{
		if (__builtin_expect(s->isolated != 0, 0))
		{
			const uint32_t *w = cache_word(s, a, Big ? 3 : 0);
			return w != nullptr ? (*w & 0xFF) : 0xFF;
		}
		return Big ? memory_read_byte_32be(s->program, a) : memory_read_byte_32le(s->program, a);
	}
	static uint32_t read_half(r3000_state *s, uint32_t a)
	{
		if (__builtin_expect(s->isolated != 0, 0))
		{
			const uint32_t *w = cache_word(s, a, Big ? 2 : 0);
			return w != nullptr ? (*w & 0xFFFF) : 0xFFFF;
		}
		return Big ? memory_read_word_32be(s->program, a) : memory_read_word_32le(s->program, a);
	}
	static uint32_t read_word(r3000_state *s, uint32_t a)
	{
		if (__builtin_expect(s->isolated != 0, 0))
		{
			const uint32_t *w = cache_word(s, a, 0);
			return w != nullptr ? *w : 0xFFFFFFFF;
		}
		return Big ? memory_read_dword_32be(s->program, a) : memory_read_dword_32le(s->program, a);
	}
	static void write_byte(r3000_state *s, uint32_t a, uint32_t v)
	{
		if (__builtin_expect(s->isolated != 0, 0))
		{
			if (uint32_t *w = cache_word(s, a, Big ? 3 : 0))
				*w = v & 0xFF;
			return;
		}
		if (Big)
			memory_write_byte_32be(s->program, a, uint8_t(v));
		else
			memory_write_byte_32le(s->program, a, uint8_t(v));
	}
	static void write_half(r3000_state *s, uint32_t a, uint32_t v)
	{
		if (__builtin_expect(s->isolated != 0, 0))
		{
			if (uint32_t *w = cache_word(s, a, Big ? 2 : 0))
				*w = (*w & 0xFFFF0000) | (v & 0xFFFF);
			// The upper half of the entry is kept.
			return;
		}
		if (Big)
			memory_write_word_32be(s->program, a, uint16_t(v));
		else
			memory_write_word_32le(s->program, a, uint16_t(v));
	}
	static void write_word(r3000_state *s, uint32_t a, uint32_t v)
	{
		if (__builtin_expect(s->isolated != 0, 0))
		{
			if (uint32_t *w = cache_word(s, a, 0))
				*w = v;
			return;
		}
		if (Big)
			memory_write_dword_32be(s->program, a, v);
		else
			memory_write_dword_32le(s->program, a, v);
	}

	// The partial-word loads and stores, by the byte order's lane numbering.
	static void lwl(r3000_state *s, uint32_t op)
	{
		const uint32_t a = s->r[rs(op)] + simm(op), k = a & 3, t = rt(op);
		const uint32_t w = read_word(s, a & ~3u);
		// The test comes after the read, so a load into register zero still performs its bus
		// access.
		if (t == 0)
			return;
		if (Big)
			s->r[t] = k == 0 ? w : (w << (8 * k)) | (s->r[t] & (0xFFFFFFu >> (24 - 8 * k)));
		else
			s->r[t] = k == 3 ? w : (w << (24 - 8 * k)) | (s->r[t] & (0xFFFFFFu >> (8 * k)));
	}
	// The counterpart of lwl: it fills the low end of the register and keeps the high bytes. With
	// the same values and k = 1, big-endian gives AABB1122h and little-endian AA112233h. Registers
	// are written at once, so an lwl directly before it is already merged into the value used
	// here.
	static void lwr(r3000_state *s, uint32_t op)
	{
		const uint32_t a = s->r[rs(op)] + simm(op), k = a & 3, t = rt(op);
		const uint32_t w = read_word(s, a & ~3u);
		if (t == 0)
			return;
		if (Big)
			s->r[t] = k == 3 ? w : (w >> (24 - 8 * k)) | (s->r[t] & (0xFFFFFF00u << (8 * k)));
		else
			s->r[t] = k == 0 ? w : (w >> (8 * k)) | (s->r[t] & (0xFFFFFF00u << (24 - 8 * k)));
	}
	static void swl(r3000_state *s, uint32_t op)
	{
		const uint32_t a = s->r[rs(op)] + simm(op), k = a & 3, v = s->r[rt(op)];
		// At this lane the whole register is stored, so the word need not be read first.
		if (Big ? k == 0 : k == 3)
		{
			write_word(s, a & ~3u, v);
			return;
		}
		// A partial store is a read followed by a write of the full aligned word, and the bus sees
		// both. With memory 11223344h, register AABBCCDDh and k = 1, big-endian writes 11AABBCCh
		// and little-endian 1122AABBh.
		const uint32_t w = read_word(s, a & ~3u);
		if (Big)
			write_word(s, a & ~3u, (w & (0xFFFFFF00u << (24 - 8 * k))) | (v >> (8 * k)));
		else
			write_word(s, a & ~3u, (w & (0xFFFFFF00u << (8 * k))) | (v >> (24 - 8 * k)));
	}
	// Stores the low end of the register and keeps the rest of the memory word. With the values
	// used for swl and k = 1, big-endian writes CCDD3344h and little-endian BBCCDD44h.
	static void swr(r3000_state *s, uint32_t op)
	{
		const uint32_t a = s->r[rs(op)] + simm(op), k = a & 3, v = s->r[rt(op)];
		if (Big ? k == 3 : k == 0)
		{
			write_word(s, a & ~3u, v);
			return;
		}
		const uint32_t w = read_word(s, a & ~3u);
		if (Big)
			write_word(s, a & ~3u, (w & (0xFFFFFFu >> (8 * k))) | (v << (24 - 8 * k)));
		else
			write_word(s, a & ~3u, (w & (0xFFFFFFu >> (24 - 8 * k))) | (v << (8 * k)));
	}
};

/* ----- coprocessors ----- */

inline void set_rt(r3000_state *s, uint32_t op, uint32_t v)
{
	// Register zero must read as 0 everywhere, and the handlers read s->r[0] without a test, so
	// writes to it are stopped here and in set_rd.
	if (rt(op) != 0)
		s->r[rt(op)] = v;
}

// pc: past the branch (the state record's or the execute loop's).
inline void branch_at(r3000_state *s, uint32_t pc, bool taken, uint32_t op)
{
	// pc is already the delay slot's address, so an offset of -1 in a branch at 1000h gives 1004h
	// - 4, the branch itself. When not taken, nextpc keeps the NO_TARGET that the fetch stored.
	if (taken)
		s->nextpc = pc + (simm(op) << 2);
}

inline void branch(r3000_state *s, bool taken, uint32_t op) { branch_at(s, s->pc, taken, op); }

// A coprocessor that may not be used raises the exception and the
// instruction does nothing more.
void cop0(r3000_state *s, uint32_t op)
{
	// Kernel mode may use coprocessor 0 even with its enable bit clear; user mode needs the bit.
	if ((s->cpr[0][COP0_SR] & 0x10000000) == 0 && (s->cpr[0][COP0_SR] & SR_KUC) != 0)
	{
		r3000_instruction_exception(s, EXC_CPU);
		return;
	}
	const uint32_t sel = rs(op);
	// A select of 16 or more means bit 25 is set, a command and not a register move. The remaining
	// 25 bits must match exactly, or the word is a reserved instruction.
	if (sel >= 16)
	{
		switch (op & 0x01FFFFFF)
		{
			case 1: case 2: case 6: case 8: break;   // TLBR, TLBWI, TLBWR, TLBP: no TLB
			case 16:
			{
				uint32_t &sr = s->cpr[0][COP0_SR];
				// RFE pops the mode stack: bits 2 to 5 move down to 0 to 3, and bits 4 and 5 keep
				// their value as well. Low bits 000100 become 000001.
				sr = (sr & 0xFFFFFFF0) | ((sr >> 2) & 0xF);
				break;
			}
			default: r3000_instruction_exception(s, EXC_RI); break;
		}
		return;
	}
	switch (sel)
	{
		case 0: set_rt(s, op, s->cpr[0][rd(op)]); break;
		case 2: set_rt(s, op, s->ccr[0][rd(op)]); break;
		case 4:
		{
			const uint32_t v = s->r[rt(op)];
			if (rd(op) == COP0_SR)
			{
				// The cache pointers need to be rebuilt only when IsC or SwC really changes, and
				// before any interrupt is entered.
				const uint32_t changed = v ^ s->cpr[0][COP0_SR];
				s->cpr[0][COP0_SR] = v;
				if (changed & (SR_ISC | SR_SWC))
					set_cache_modes(s);
				// The write may have unmasked a request that was already waiting. pc is past the
				// MTC0 by now, so EPC names the instruction after it.
				r3000_check_irqs(s);
			}
			else if (rd(op) == COP0_CAUSE)
			{
				uint32_t &cause = s->cpr[0][COP0_CAUSE];
				// Bits 10 to 15 mirror the input lines and cannot be written by the program. Bits
				// 8 and 9 can: writing 100h with SR bit 8 and IEc set takes an interrupt
				// immediately.
				cause = (v & ~0x0000FC00u) | (cause & 0x0000FC00u);
				r3000_check_irqs(s);
			}
			else
				s->cpr[0][rd(op)] = v;
			break;
		}
		case 6: s->ccr[0][rd(op)] = s->r[rt(op)]; break;
		case 8:
			if (rt(op) > 1)
				r3000_instruction_exception(s, EXC_RI);
			else
				branch(s, (s->cf[0] != 0) == (rt(op) == 1), op);
			// rt is 0 for branch-if-false and 1 for branch-if-true, so the branch is taken when
			// the condition flag agrees with it.
			break;
		default: r3000_instruction_exception(s, EXC_RI); break;
	}
}

// Coprocessors 1 to 3. Unlike coprocessor 0 they need their SR enable bit in kernel mode too: bit
// 29 for z = 1, up to bit 31 for z = 3. Only moves and condition branches are carried out;
// coprocessor commands end as reserved instructions.
void cop_n(r3000_state *s, uint32_t op, int z)
{
	if ((s->cpr[0][COP0_SR] & (0x10000000u << z)) == 0)
	{
		r3000_instruction_exception(s, EXC_CPU);
		return;
	}
	// Without an FPU an enabled coprocessor 1 instruction does nothing, and a move from it leaves
	// rt unchanged.
	if (z == 1 && s->hasfpu == 0)
		return;
	switch (rs(op))
	{
		case 0: set_rt(s, op, s->cpr[z][rd(op)]); break;
		case 2: set_rt(s, op, s->ccr[z][rd(op)]); break;
		case 4: s->cpr[z][rd(op)] = s->r[rt(op)]; break;
		case 6: s->ccr[z][rd(op)] = s->r[rt(op)]; break;
		case 8:
			if (rt(op) > 1)
				r3000_instruction_exception(s, EXC_RI);
			else
				branch(s, (s->cf[z] != 0) == (rt(op) == 1), op);
			break;
		default: r3000_instruction_exception(s, EXC_RI); break;
	}
}

/* ----- the instruction set ----- */



inline void set_rd(r3000_state *s, uint32_t d, uint32_t v)
{
	if (d != 0)
		s->r[d] = v;
}

// What the execute loop keeps in registers besides the count and the fetch
// window (mips1loop.h): pc, the address of the instruction being executed
// (ppc) and the delay-slot flag.
struct r3000_loop : mips1_loop<r3000_loop, r3000_state>
{
	uint32_t pc, ppc;
	uint32_t delayslot;

	// Runs f with the record brought up to date. Only pc is read back, so f may redirect the
	// program through s->pc and s->nextpc, but a change it makes to ppc or delayslot is lost.
	template<class F> MIPS1_INLINE void in_state(r3000_state *s, F &&f)
	{
		s->pc = pc;
		s->ppc = ppc;
		s->delayslot = delayslot;
		f();
		pc = s->pc;
	}
	MIPS1_INLINE void exception(r3000_state *s, int code)
	{
		in_state(s, [s, code] { r3000_instruction_exception(s, code); });
	}
};

// Dispatch is threaded, as in the PSX CPU's loop: every handler ends in its
// own copy of the fetch and the indirect jump (R3000_NEXT, after the
// handler's cycles); GCC's cross-jumping would merge those copies back into
// one, so it is off for this routine.
#if defined(__GNUC__) && !defined(__clang__)
#define R3000_NO_CROSSJUMPING __attribute__((optimize("no-crossjumping")))
#else
#define R3000_NO_CROSSJUMPING
#endif
// Runs until the budget is spent and returns the cycles used. The count is tested after an
// instruction, never before the first, so at least one instruction runs on each call. The last one
// may overshoot: with 1 cycle left of 10, a division costing 35 makes the result 44.
template<bool Big>
R3000_NO_CROSSJUMPING int32_t r3000_execute(running_device *device, int32_t cycles)
{
	// Entries 0 to 63 go by the major opcode and 64 to 127 by the function field of the special
	// group. ADDI and ADDIU share a handler, as do ADD and ADDU, and SUB and SUBU.
	static const void *const dispatch[128] = {
		// 0, ..., 7
		&&op_ri,  &&op_1,   &&op_2,   &&op_3,   &&op_4,   &&op_5,   &&op_6,   &&op_7,   // 00
		&&op_8,   &&op_8,   &&op_10,  &&op_11,  &&op_12,  &&op_13,  &&op_14,  &&op_15,  // 08
		&&op_16,  &&op_17,  &&op_18,  &&op_19,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 10
		&&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 18
		&&op_32,  &&op_33,  &&op_34,  &&op_35,  &&op_36,  &&op_37,  &&op_38,  &&op_ri,  // 20
		&&op_40,  &&op_41,  &&op_42,  &&op_43,  &&op_ri,  &&op_ri,  &&op_46,  &&op_ri,  // 28
		&&op_ri,  &&op_lwc, &&op_lwc, &&op_lwc, &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 30
		&&op_ri,  &&op_swc, &&op_swc, &&op_swc, &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 38
		&&op_64,  &&op_ri,  &&op_66,  &&op_67,  &&op_68,  &&op_ri,  &&op_70,  &&op_71,  // 40 special
		&&op_72,  &&op_73,  &&op_ri,  &&op_ri,  &&op_76,  &&op_77,  &&op_ri,  &&op_ri,  // 48
		&&op_80,  &&op_81,  &&op_82,  &&op_83,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 50
		&&op_88,  &&op_89,  &&op_90,  &&op_91,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 58
		&&op_96,  &&op_96,  &&op_98,  &&op_98,  &&op_100, &&op_101, &&op_102, &&op_103, // 60
		&&op_ri,  &&op_ri,  &&op_106, &&op_107, &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 68
		&&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 70
		&&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  &&op_ri,  // 78
	};
	using B = bus<Big>;
	r3000_state *s = get_safe_token(device);
	// Kept as a pointer and read at every fetch, so a hook switched on in the middle of a slice
	// takes effect at the next instruction.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// Must come before the loop takes its copy of pc, since entering an interrupt changes s->pc.
	r3000_check_irqs(s);
	r3000_loop l;
	l.pc = s->pc;
	l.ppc = s->ppc;
	l.delayslot = s->delayslot;
	l.icount = cycles;
	l.window.direct = &s->program->direct;
	l.window.load();
	uint32_t op;
	// the operands, read where a handler uses them
#define RS_VALUE (s->r[rs(op)])
// These macros read the register file anew at each use, so a handler that writes a register must
// take its operands first if they may be the same one.
#define RT_VALUE (s->r[rt(op)])
// The word is fetched at pc before the pending target is applied, which is what makes the delay
// slot run. With a branch at 1000h to 2000h, the next fetch reads 1004h and sets pc to 2000h and
// delayslot to 1. nextpc is cleared before the handler runs so that the handler can set a new one.
// The debugger hook may move pc, so ppc is taken again after it.
#define R3000_FETCH() \
	do \
	{ \
		l.ppc = l.pc; \
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0)) \
		{ \
			l.call_out(s, [device, s] { debug_cpu_instruction_hook(device, s->pc); }); \
			l.ppc = l.pc; \
		} \
		op = l.fetch(s, l.pc); \
		const uint32_t target = s->nextpc; \
		s->nextpc = NO_TARGET; \
		l.delayslot = target != NO_TARGET; \
		l.pc = l.delayslot ? target : l.pc + 4; \
		goto *dispatch[mips1_dispatch_index(op)]; \
	} while (0)
// A spent budget ends the slice after a branch's delay slot, not between
// the two; a branch sitting in a delay slot ends it too, with its target
// pending (a chain of such branches would otherwise never end the slice).
#define R3000_NEXT(cost) \
	do \
	{ \
		l.icount -= (cost); \
		if (__builtin_expect(l.icount <= 0, 0) && (s->nextpc == NO_TARGET || l.delayslot)) \
			goto done; \
		R3000_FETCH(); \
	} while (0)

	R3000_FETCH();
	op_64: set_rd(s, rd(op), RT_VALUE << sa(op)); R3000_NEXT(1);
	op_66: set_rd(s, rd(op), RT_VALUE >> sa(op)); R3000_NEXT(1);
	op_67: set_rd(s, rd(op), uint32_t(int32_t(RT_VALUE) >> sa(op))); R3000_NEXT(1);
	// Shift counts use only five bits, as the instruction set defines; a C++ shift by 32 or more
	// would be undefined.
	op_68: set_rd(s, rd(op), RT_VALUE << (RS_VALUE & 31)); R3000_NEXT(1);
	op_70: set_rd(s, rd(op), RT_VALUE >> (RS_VALUE & 31)); R3000_NEXT(1);
	op_71: set_rd(s, rd(op), uint32_t(int32_t(RT_VALUE) >> (RS_VALUE & 31))); R3000_NEXT(1);
	op_72: s->nextpc = RS_VALUE; R3000_NEXT(1);
	// The target is read before the link is written, because rd may be the same register as rs. pc
	// is the delay slot's address here, so a jalr at 1000h links 1008h.
	op_73: s->nextpc = RS_VALUE; set_rd(s, rd(op), l.pc + 4); R3000_NEXT(1);
	// The exception has already moved pc to the vector, so the next fetch starts the handler
	// there.
	op_76: l.exception(s, EXC_SYS); R3000_NEXT(1);
	op_77: l.exception(s, EXC_BP); R3000_NEXT(1);
	op_80: set_rd(s, rd(op), s->hi); R3000_NEXT(1);
	op_81: s->hi = RS_VALUE; R3000_NEXT(1);
	op_82: set_rd(s, rd(op), s->lo); R3000_NEXT(1);
	op_83: s->lo = RS_VALUE; R3000_NEXT(1);
	op_88: {
		// Both operands are sign-extended to 64 bits first: -2 times 3 gives lo FFFFFFFAh and hi
		// FFFFFFFFh, where the unsigned form below gives hi 2.
		const int64_t p = int64_t(int32_t(RS_VALUE)) * int32_t(RT_VALUE);
		s->lo = uint32_t(p);
		s->hi = uint32_t(uint64_t(p) >> 32);
		R3000_NEXT(12);
	}
	op_89: {
		const uint64_t p = uint64_t(RS_VALUE) * RT_VALUE;
		s->lo = uint32_t(p);
		s->hi = uint32_t(p >> 32);
		R3000_NEXT(12);
	}
	op_90:
		// Division by zero raises nothing and leaves hi and lo as they were, but still costs the
		// full 35 cycles.
		if (RT_VALUE != 0)
		{
			// The C++ division would overflow on this pair, which is undefined behavior and can
			// stop the host program.
			if (RS_VALUE == 0x80000000 && RT_VALUE == 0xFFFFFFFF)
			{
				// the quotient does not fit: the hardware gives the dividend and no remainder
				s->lo = 0x80000000;
				s->hi = 0;
			}
			else
			{
				// C++ truncates toward zero and gives the remainder the dividend's sign: -7 / 2 is
				// -3 with remainder -1.
				s->lo = uint32_t(int32_t(RS_VALUE) / int32_t(RT_VALUE));
				s->hi = uint32_t(int32_t(RS_VALUE) % int32_t(RT_VALUE));
			}
		}
		R3000_NEXT(35);
	op_91:
		if (RT_VALUE != 0)
		{
			s->lo = RS_VALUE / RT_VALUE;
			s->hi = RS_VALUE % RT_VALUE;
		}
		R3000_NEXT(35);
	// The sum wraps in unsigned arithmetic, so 7FFFFFFFh + 1 is 80000000h and no exception
	// follows.
	op_96: set_rd(s, rd(op), RS_VALUE + RT_VALUE); R3000_NEXT(1);
	op_98: set_rd(s, rd(op), RS_VALUE - RT_VALUE); R3000_NEXT(1);
	op_100: set_rd(s, rd(op), RS_VALUE & RT_VALUE); R3000_NEXT(1);
	op_101: set_rd(s, rd(op), RS_VALUE | RT_VALUE); R3000_NEXT(1);
	op_102: set_rd(s, rd(op), RS_VALUE ^ RT_VALUE); R3000_NEXT(1);
	op_103: set_rd(s, rd(op), ~(RS_VALUE | RT_VALUE)); R3000_NEXT(1);
	op_106: set_rd(s, rd(op), int32_t(RS_VALUE) < int32_t(RT_VALUE) ? 1 : 0); R3000_NEXT(1);
	op_107: set_rd(s, rd(op), RS_VALUE < RT_VALUE ? 1 : 0); R3000_NEXT(1);
	op_1:
		// The rt field selects the condition. Register 31 is written after the comparison, so a
		// linking branch that tests register 31 sees its old value.
		switch (rt(op))
		{
			case 0: branch_at(s, l.pc, int32_t(RS_VALUE) < 0, op); break;
			case 1: branch_at(s, l.pc, int32_t(RS_VALUE) >= 0, op); break;
			// the link is written whether or not the branch is taken
			case 16: branch_at(s, l.pc, int32_t(RS_VALUE) < 0, op); s->r[31] = l.pc + 4; break;
			case 17: branch_at(s, l.pc, int32_t(RS_VALUE) >= 0, op); s->r[31] = l.pc + 4; break;
			default: l.exception(s, EXC_RI); break;
		}
		R3000_NEXT(1);
	// The top four bits come from the delay slot's address, not from the jump's own.
	op_2: s->nextpc = (l.pc & 0xF0000000) | ((op & 0x03FFFFFF) << 2); R3000_NEXT(1);
	op_3:
		s->nextpc = (l.pc & 0xF0000000) | ((op & 0x03FFFFFF) << 2);
		s->r[31] = l.pc + 4;
		R3000_NEXT(1);
	op_4: branch_at(s, l.pc, RS_VALUE == RT_VALUE, op); R3000_NEXT(1);
	op_5: branch_at(s, l.pc, RS_VALUE != RT_VALUE, op); R3000_NEXT(1);
	op_6: branch_at(s, l.pc, int32_t(RS_VALUE) <= 0, op); R3000_NEXT(1);
	op_7: branch_at(s, l.pc, int32_t(RS_VALUE) > 0, op); R3000_NEXT(1);
	op_8: set_rt(s, op, RS_VALUE + simm(op)); R3000_NEXT(1);
	op_10: set_rt(s, op, int32_t(RS_VALUE) < int32_t(simm(op)) ? 1 : 0); R3000_NEXT(1);
	// The immediate is sign-extended and then compared as unsigned, so -1 stands for FFFFFFFFh and
	// every smaller value gives 1.
	op_11: set_rt(s, op, RS_VALUE < simm(op) ? 1 : 0); R3000_NEXT(1);
	// The logical immediates are zero-extended, unlike those of the arithmetic and compare forms.
	op_12: set_rt(s, op, RS_VALUE & (op & 0xFFFF)); R3000_NEXT(1);
	op_13: set_rt(s, op, RS_VALUE | (op & 0xFFFF)); R3000_NEXT(1);
	op_14: set_rt(s, op, RS_VALUE ^ (op & 0xFFFF)); R3000_NEXT(1);
	op_15: set_rt(s, op, op << 16); R3000_NEXT(1);
	// Coprocessor instructions can branch, raise exceptions or let an interrupt in, so they need
	// the full state record and the new pc afterwards.
	op_16: l.in_state(s, [s, op] { cop0(s, op); }); R3000_NEXT(1);
	op_17: l.in_state(s, [s, op] { cop_n(s, op, 1); }); R3000_NEXT(1);
	op_18: l.in_state(s, [s, op] { cop_n(s, op, 2); }); R3000_NEXT(1);
	op_19: l.in_state(s, [s, op] { cop_n(s, op, 3); }); R3000_NEXT(1);
	// A memory handler may change an input line, and r3000_set_irq_line then enters the interrupt
	// at once by changing s->pc; hence the accesses run inside call_out. The loaded value is
	// visible to the very next instruction, and the read takes place even when rt is zero.
	op_32:
		l.call_out(s, [s, op] { set_rt(s, op, uint32_t(int32_t(int8_t(B::read_byte(s, RS_VALUE + simm(op)))))); });
		R3000_NEXT(1);
	op_33:
		l.call_out(s, [s, op] { set_rt(s, op, uint32_t(int32_t(int16_t(B::read_half(s, RS_VALUE + simm(op)))))); });
		R3000_NEXT(1);
	op_34: l.call_out(s, [s, op] { B::lwl(s, op); }); R3000_NEXT(1);
	op_35: l.call_out(s, [s, op] { set_rt(s, op, B::read_word(s, RS_VALUE + simm(op))); }); R3000_NEXT(1);
	op_36: l.call_out(s, [s, op] { set_rt(s, op, B::read_byte(s, RS_VALUE + simm(op))); }); R3000_NEXT(1);
	op_37: l.call_out(s, [s, op] { set_rt(s, op, B::read_half(s, RS_VALUE + simm(op))); }); R3000_NEXT(1);
	op_38: l.call_out(s, [s, op] { B::lwr(s, op); }); R3000_NEXT(1);
	op_40: l.call_out(s, [s, op] { B::write_byte(s, RS_VALUE + simm(op), RT_VALUE); }); R3000_NEXT(1);
	op_41: l.call_out(s, [s, op] { B::write_half(s, RS_VALUE + simm(op), RT_VALUE); }); R3000_NEXT(1);
	op_42: l.call_out(s, [s, op] { B::swl(s, op); }); R3000_NEXT(1);
	op_43: l.call_out(s, [s, op] { B::write_word(s, RS_VALUE + simm(op), RT_VALUE); }); R3000_NEXT(1);
	op_46: l.call_out(s, [s, op] { B::swr(s, op); }); R3000_NEXT(1);
	// The low two bits of the major opcode are the coprocessor number: 49, 50 and 51 give 1, 2 and
	// 3.
	op_lwc:
		l.call_out(s, [s, op] { s->cpr[(op >> 26) & 3][rt(op)] = B::read_word(s, RS_VALUE + simm(op)); });
		R3000_NEXT(1);
	op_swc:
		l.call_out(s, [s, op] { B::write_word(s, RS_VALUE + simm(op), s->cpr[(op >> 26) & 3][rt(op)]); });
		R3000_NEXT(1);
	op_ri: l.exception(s, EXC_RI); R3000_NEXT(1);

done:
#undef R3000_NEXT
#undef R3000_FETCH
#undef RT_VALUE
#undef RS_VALUE
	// The loop's copies go back so that the next slice can resume. If the slice ended on a branch
	// in a delay slot, its target is still in s->nextpc and the next call's first fetch picks it
	// up.
	s->pc = l.pc;
	s->ppc = l.ppc;
	s->delayslot = 0;
	s->icount = l.icount;
	return cycles - l.icount;
}

/* ----- life cycle ----- */

void r3000_postload(running_machine *, void *param) { set_cache_modes(static_cast<r3000_state *>(param)); }

// Sets up the record once per device: configuration, cache arrays, then the save-state rows.
// Without a configuration the CPU has no FPU and two caches of 4096 bytes.
void r3000_init(running_device *device, cpu_irq_callback)
{
	r3000_state *s = get_safe_token(device);
	const r3000_config *config = static_cast<const r3000_config *>(device->baseconfig->static_config);
	static const r3000_config fallback = { 0, 4096, 4096 };
	if (config == nullptr)
		config = &fallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->hasfpu = config->hasfpu;
	// Sizes are in bytes and rounded down to whole words, since the arrays hold 32-bit entries.
	s->icache_size = config->icache & ~3u;
	s->dcache_size = config->dcache & ~3u;
	// The extra element keeps the allocation from being empty when the size is 0.
	s->icache = resource_pool_alloc_array_clear<uint32_t>(device->machine, s->icache_size / 4 + 1, __FILE__, __LINE__);
	s->dcache = resource_pool_alloc_array_clear<uint32_t>(device->machine, s->dcache_size / 4 + 1, __FILE__, __LINE__);
	s->nextpc = NO_TARGET;
	// Must follow the sizes and the allocations, which it copies into cache and cache_size.
	set_cache_modes(s);
	// Only what cannot be rebuilt is saved. ppc and delayslot belong to an instruction in progress
	// and are set again by the next fetch; the cache selection is rebuilt from SR by the postload
	// callback.
	static const cpu_save_row rows[] = {
		{ "r3000->pc", offsetof(r3000_state, pc), 4, 1 },
		{ "r3000->nextpc", offsetof(r3000_state, nextpc), 4, 1 },
		{ "r3000->hi", offsetof(r3000_state, hi), 4, 1 },
		{ "r3000->lo", offsetof(r3000_state, lo), 4, 1 },
		{ "r3000->r", offsetof(r3000_state, r), 4, 32 },
		{ "r3000->cpr", offsetof(r3000_state, cpr), 4, 4 * 32 },
		{ "r3000->ccr", offsetof(r3000_state, ccr), 4, 4 * 32 },
		{ "r3000->cf", offsetof(r3000_state, cf), 1, 4 },
	};
	cpu_core_register_save(device, s, rows);
	// The row's count depends on the configuration, and an absent cache gets no row.
	if (s->icache_size != 0)
	{
		const cpu_save_row icache_row[] = { { "r3000->icache", 0, 4, s->icache_size / 4 } };
		cpu_core_register_save(device, s->icache, icache_row);
	}
	if (s->dcache_size != 0)
	{
		const cpu_save_row dcache_row[] = { { "r3000->dcache", 0, 4, s->dcache_size / 4 } };
		cpu_core_register_save(device, s->dcache, dcache_row);
	}
	state_register_postload_callback(device->machine, r3000_postload, s);
}

// Starts at the boot address with SR at 0: kernel mode, interrupts off, caches not isolated. The
// general registers, hi, lo and Cause are not touched, so an input line that is held stays
// recorded across a reset.
void r3000_reset(running_device *device, bool big)
{
	r3000_state *s = get_safe_token(device);
	s->bigendian = big ? 1 : 0;
	s->pc = 0xBFC00000;
	s->nextpc = NO_TARGET;
	s->cpr[0][COP0_PRID] = 0x00000200;
	s->cpr[0][COP0_SR] = 0;
	set_cache_modes(s);
}

void r3000_reset_big(running_device *device) { r3000_reset(device, true); }
void r3000_reset_little(running_device *device) { r3000_reset(device, false); }
// Nothing to release: the cache arrays come from the machine's resource pool.
void r3000_exit(running_device *) {}

void r3000_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	r3000_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	// Input lines arrive as six consecutive codes, with the line's state as the value.
	if (code >= CPUINFO_INPUT_STATE && code <= CPUINFO_INPUT_STATE + 5)
	{
		r3000_set_irq_line(s, int(code - CPUINFO_INPUT_STATE), int(v));
		return;
	}
	switch (code)
	{
		case CPUINFO_REGISTER + R3000_PC: case CPUINFO_REGISTER + REG_GENPC: s->pc = v; break;
		case CPUINFO_REGISTER + R3000_SR: s->cpr[0][COP0_SR] = v; break;
		case CPUINFO_REGISTER + REG_GENSP: s->r[29] = v; break;
		default:
			// The lower bound is exclusive, so a write to R0 is ignored and the register stays 0.
			if (code > CPUINFO_REGISTER + R3000_R0 && code <= CPUINFO_REGISTER + R3000_R31)
				s->r[code - CPUINFO_REGISTER - R3000_R0] = v;
			break;
	}
}

// Returns false and leaves v alone for an index this core does not know. The generic pc and stack
// pointer have their top three bits removed, so 80001000h reads as 1000h, while R3000_PC gives the
// full address.
bool register_value(const r3000_state *s, uint32_t i, int64_t &v)
{
	if (i >= R3000_R0 && i <= R3000_R31)
		v = s->r[i - R3000_R0];
	else if (i == R3000_PC)
		v = s->pc;
	else if (i == R3000_SR)
		v = s->cpr[0][COP0_SR];
	else if (i == REG_GENPC)
		v = s->pc & 0x1FFFFFFF;
	else if (i == REG_GENSP)
		v = s->r[29] & 0x1FFFFFFF;
	else if (i == REG_GENPCBASE)
		v = s->ppc;
	else
		return false;
	// Registers are reported as unsigned 32-bit values; FFFFFFFFh must not reach the caller as -1.
	v = int64_t(uint64_t(uint32_t(v)));
	return true;
}

void register_text(const r3000_state *s, uint32_t i, char *out)
{
	if (i == R3000_PC)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "PC: %08X", unsigned(s->pc));
	else if (i == R3000_SR)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "SR: %08X", unsigned(s->cpr[0][COP0_SR]));
	else if (i >= R3000_R0 && i <= R3000_R31)
	{
		const unsigned n = i - R3000_R0;
		// The space is left out from R10 on, so that every register text is 12 characters long.
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, n < 10 ? "R%u: %08X" : "R%u:%08X", n, unsigned(s->r[n]));
	}
}

// Facts shared by the four models. r3000_model_info answers the name and the byte order itself, so
// those entries do not show through it.
constexpr cpu_core_facts r3000_facts = {
	ENDIANNESS_LITTLE,
	{ { 32, 29, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, {} },
	sizeof(r3000_state),
	6, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	4, 4, 1, 40,        // instruction bytes, cycles
	"R3000", "MIPS II", "1.0", "src/emu/cpu/mips/r3000.cpp",
	"R3000 core of the drux project, written from the published MIPS I instruction set",
};

// Also called without a running device, when only the fixed facts can be asked for; s is then null
// and each case that needs the state leaves info unchanged. Register codes are tried first, then
// the input lines, and whatever remains goes to the shared defaults.
void r3000_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	r3000_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto value = [s](uint32_t index, int64_t &v) { return register_value(s, index, v); };
	const auto text = [s](uint32_t index, char *out) { register_text(s, index, out); };
	if (cpu_core_register_info(s != nullptr, code, 0xff, info, value, text))
		return;
	if (code >= CPUINFO_INPUT_STATE && code <= CPUINFO_INPUT_STATE + 5)
	{
		if (s != nullptr)
			info->i = (s->cpr[0][COP0_CAUSE] >> (10 + code - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (code)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO: info->f = reinterpret_cast<genf>(r3000_set_info); break;
		case CPUINFO_FCT_INIT:     info->f = reinterpret_cast<genf>(r3000_init); break;
		case CPUINFO_FCT_EXIT:     info->f = reinterpret_cast<genf>(r3000_exit); break;
		case CPUINFO_FCT_BURN:     info->f = nullptr; break;
		case CPUINFO_STR_FLAGS:    cpu_core_copy_text(info, " "); break;
		default: cpu_core_default_info(r3000_facts, code, info); break;
	}
}

// A model: its name and byte order; the rest is the family's.
template<bool Big>
void r3000_model_info(const char *name, const device_config *config, running_device *running, uint32_t code,
                      cpuinfo *info)
{
	// The order-dependent answers must be caught before the family's function is asked. Execute,
	// reset and disassembler have to agree on the byte order, and the single template argument
	// ensures that they do.
	switch (code)
	{
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, name); break;
		case DEVICE_INFO_ENDIANNESS: info->i = Big ? ENDIANNESS_BIG : ENDIANNESS_LITTLE; break;
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(Big ? r3000_reset_big : r3000_reset_little); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(r3000_execute<Big>); break;
		case CPUINFO_FCT_DISASSEMBLE:
			info->f = reinterpret_cast<genf>(Big ? r3000_disassemble_be : r3000_disassemble_le);
			break;
		default: r3000_get_info(config, running, code, info); break;
	}
}

} // anonymous namespace

void r3000be_get_info(const device_config *c, running_device *r, uint32_t code, cpuinfo *info)
{
	r3000_model_info<true>("R3000 (big)", c, r, code, info);
}
void r3000le_get_info(const device_config *c, running_device *r, uint32_t code, cpuinfo *info)
{
	r3000_model_info<false>("R3000 (little)", c, r, code, info);
}
// The R3041 models run the same core as the R3000 ones and differ only in the name they report;
// cache sizes and FPU come from the device's configuration.
void r3041be_get_info(const device_config *c, running_device *r, uint32_t code, cpuinfo *info)
{
	r3000_model_info<true>("R3041 (big)", c, r, code, info);
}
void r3041le_get_info(const device_config *c, running_device *r, uint32_t code, cpuinfo *info)
{
	r3000_model_info<false>("R3041 (little)", c, r, code, info);
}
