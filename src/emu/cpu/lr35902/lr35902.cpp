// lr35902.cpp - the Sharp LR35902 CPU core.
//
// The execute loop keeps the registers in locals for the whole timeslice and
// writes them back around the debugger hook and interrupt acceptance; memory
// handlers see every register and may change them (the PC is taken back at
// once, the others at the end of the instruction). Flags are computed by
// plain arithmetic. Each pass of the loop is either a fetch pass
// or an execute pass (execution_state), so that an instruction whose base
// cycles ended a slice runs first in the next one.
//
// The machine's timer hears the charged cycles late, at the end of each
// instruction, unless a handler asks for them first (lr35902_timer_sync):
// every access is made at its own machine cycle, counted in `at` as the
// instruction's cycles up to and including that cycle. The counting costs
// nothing where no handler runs: `at` is a constant at each access and only
// the handler path stores it.
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpu/lr35902/lr35902dasm.h"
#include "emu/cpu/cpucore.h"

#include "emu/cpu/z80/z80rows.h"

#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/pending.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t ZF = 0x80, NF = 0x40, HF = 0x20, CF = 0x10;

/* ----- cycle tables ----- */

// Base page; conditional jumps, calls and returns at their not-taken counts,
// the CB prefix 0, the undefined opcodes 4.
// clang-format off
constexpr int32_t cycles_op[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4, 12,  8,  8,  4,  4,  8,  4, 20,  8,  8,  8,  4,  4,  8,  4,
	/* 1 */  4, 12,  8,  8,  4,  4,  8,  4, 12,  8,  8,  8,  4,  4,  8,  4,
	/* 2 */  8, 12,  8,  8,  4,  4,  8,  4,  8,  8,  8,  8,  4,  4,  8,  4,
	/* 3 */  8, 12,  8,  8, 12, 12, 12,  4,  8,  8,  8,  8,  4,  4,  8,  4,
	/* 4 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 5 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 6 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 7 */  8,  8,  8,  8,  8,  8,  4,  8,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 8 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 9 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* A */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* B */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* C */  8, 12, 12, 16, 12, 16,  8, 16,  8, 16, 12,  0, 12, 24,  8, 16,
	/* D */  8, 12, 12,  4, 12, 16,  8, 16,  8, 16, 12,  4, 12,  4,  8, 16,
	/* E */ 12, 12,  8,  4,  4, 16,  8, 16, 16,  4, 16,  4,  4,  4,  8, 16,
	/* F */ 12, 12,  8,  4,  4, 16,  8, 16, 12,  8, 16,  4,  4,  4,  8, 16
};
// clang-format on
static_assert(cycles_op[0x08] == 20 && cycles_op[0xcd] == 24 && cycles_op[0xcb] == 0 && cycles_op[0xf8] == 12 &&
                  cycles_op[0x34] == 12,
              "base grid");

// CB page: registers 8, (HL) 16, BIT n,(HL) 12.
constexpr int32_t cycles_cb(uint32_t op)
{
	return ((op & 7) != 6) ? 8 : (op >= 0x40 && op < 0x80) ? 12 : 16;
}

// Extra cycles of a condition that holds.
constexpr int32_t EXTRA_JR = 4, EXTRA_JP = 4, EXTRA_CALL = 12, EXTRA_RET = 12;
constexpr int32_t CYCLES_INTERRUPT = 20, CYCLES_IDLE = 4;

inline lr35902_state *get_safe_token(running_device *device)
{
	return static_cast<lr35902_state *>(cpu_get_context(device));
}

/* ----- cycles and memory ----- */

// n cycles: n / speed for the scheduler, all n for the machine's timer,
// which hears them at the end of the instruction (the execute loop counts
// them in a local, the interrupt entry in timer_due).
inline void charge(lr35902_state *s, int32_t n, int32_t &due)
{
	s->icount -= n >> (s->speed - 1);
	due += n;
}
inline void charge(lr35902_state *s, int32_t n)
{
	charge(s, n, s->timer_due);
}

// The end of an instruction (or halted step or interrupt entry) that
// charged `due`: the timer hears what no handler made it hear already.
DRUX_ALWAYS_INLINE inline void timer_flush(lr35902_state *s, int32_t due)
{
	if (__builtin_expect(s->timer_told != 0, 0))
	{
		due -= s->timer_told;
		s->timer_told = 0;
	}
	if (due > 0 && s->timer_callback != nullptr)
		(*s->timer_callback)(s->device, due);
}

// A data access or a fetch that reaches a handler shows it the locals (out()
// and in() of the execute loop): the handler sees the current registers and
// may change them. Inline throughout: an out-of-line helper handed the loop's
// callables would keep the registers in memory.
template<class Out, class In>
DRUX_ALWAYS_INLINE inline uint32_t read8(address_space *program, uint32_t addr, Out &out, In &in)
{
	return cpu_read_byte_synced(program, addr & 0xffff, out, in);
}
template<class Out, class In>
DRUX_ALWAYS_INLINE inline void write8(address_space *program, uint32_t addr, uint32_t value, Out &out, In &in)
{
	cpu_write_byte_synced(program, addr & 0xffff, uint8_t(value), out, in);
}

// The high byte is read first; the low byte is written first.
template<class Out, class In>
DRUX_ALWAYS_INLINE inline uint32_t read16(address_space *program, uint32_t addr, Out &out, In &in)
{
	const uint32_t hi = read8(program, addr + 1, out, in);
	const uint32_t lo = read8(program, addr, out, in);
	return lo | (hi << 8);
}
template<class Out, class In>
DRUX_ALWAYS_INLINE inline void write16(address_space *program, uint32_t addr, uint32_t value, Out &out, In &in)
{
	write8(program, addr, value & 0xff, out, in);
	write8(program, addr + 1, value >> 8, out, in);
}

/* ----- interrupts ----- */

// The check of a fetch pass, on the state record: the first enabled request
// ends HALT; with IME set it is accepted. The entry takes 5 machine cycles
// (two idle, the two of the push, the jump); the timer hears them before the
// instruction at the vector.
__attribute__((noinline)) void check_interrupts(lr35902_state *s)
{
	for (int line = 0; line < 5; line++)
	{
		const uint8_t bit = uint8_t(1 << line);
		if (!(s->IE & s->IF & bit))
			continue;
		if (s->enable & LR35902_HALTED)
		{
			s->enable &= ~LR35902_HALTED;
			s->PC = uint16_t(s->PC + 1);
			if (s->features & LR35902_FEATURE_HALT_BUG)
			{
				if (!(s->enable & LR35902_IME))
					s->halt_refetch = 1;
			}
			else if (line <= 1)
				charge(s, 4);
		}
		if (s->enable & LR35902_IME)
		{
			if (s->irq_callback != nullptr)
				(*s->irq_callback)(s->device, line);
			s->IF &= uint8_t(~bit);
			s->enable &= ~LR35902_IME;
			charge(s, CYCLES_INTERRUPT);
			s->SP = uint16_t(s->SP - 2);
			// the registers are on the state record already; the bytes come in
			// the other order than on the chip, so both at the push's second cycle
			const int32_t at = s->timer_due - 4;
			const auto at_push = [s, at] { s->access_at = at; };
			const auto pushed = [s] { s->access_at = 0; };
			write16(s->program, s->SP, s->PC, at_push, pushed);
			s->PC = uint16_t(0x40 + 8 * line);
			break;
		}
	}
	timer_flush(s, s->timer_due);
	s->timer_due = 0;
}

/* ----- the execute loop ----- */

#define SYNC_OUT() \
	do { \
		s->PC = uint16_t(pc); s->SP = uint16_t(sp); s->AF = uint16_t((a << 8) | f); s->BC = uint16_t(bc); \
		s->DE = uint16_t(de); s->HL = uint16_t(hl); \
	} while (0)
#define SYNC_IN() \
	do { \
		pc = s->PC; sp = s->SP; a = s->AF >> 8; f = s->AF & 0xff; bc = s->BC; de = s->DE; hl = s->HL; \
	} while (0)

// What a memory handler is shown and may write, beside the PC.
#define LR35902_SHOWN(X) \
	X(0, s->SP, sp, sp = v) X(1, s->AF, (a << 8) | f, (a = v >> 8, f = v & 0xff)) X(2, s->BC, bc, bc = v) \
	X(3, s->DE, de, de = v) X(4, s->HL, hl, hl = v)
#define TAKE_HANDLER_WRITES() CPU_TAKE_REGISTERS(s->view, LR35902_SHOWN)

// Each access takes the next machine cycle of the instruction; IDLE() is a
// cycle without one. A word's two bytes come in the other order than on the
// chip (the high byte read first, the low byte pushed first): both are made
// at the later of their two cycles.
#define RM(addr)      (at += 4, read8(program, (addr), sync_out, sync_in))
#define WM(addr, v)   (at += 4, write8(program, (addr), (v), sync_out, sync_in))
#define RM16(addr)    (at += 8, read16(program, (addr), sync_out, sync_in))
#define IDLE()        (at += 4)
#define CHARGE(n)     charge(s, (n), due)
#define ARG()         (pc = (pc + 1) & 0xffff, RM((pc - 1) & 0xffff))
#define ARG16()       (pc = (pc + 2) & 0xffff, RM16((pc - 2) & 0xffff))

// PUSH: a cycle to step SP, then the two writes.
#define PUSH(v) \
	do { \
		const uint32_t v_ = (v); \
		sp = (sp - 2) & 0xffff; \
		at += 4 + 8; \
		write16(program, sp, v_, sync_out, sync_in); \
	} while (0)
#define POP(dst) do { dst = RM16(sp); sp = (sp + 2) & 0xffff; } while (0)

// Flags that keep part of F keep bits 3-0 as well.
#define KEEP(mask) (f & ((mask) | 0x0f))

#define INC8(v) inc8((v), f)
#define DEC8(v) dec8((v), f)

#define ALU_ADD(v) \
	{ \
		const uint32_t v_ = (v); const uint32_t r_ = a + v_; \
		f = ((r_ & 0xff) ? 0 : ZF) | (((a & 0x0f) + (v_ & 0x0f) > 0x0f) ? HF : 0) | ((r_ > 0xff) ? CF : 0); \
		a = r_ & 0xff; \
	}
#define ALU_ADC(v) \
	{ \
		const uint32_t v_ = (v); const uint32_t c_ = (f & CF) ? 1 : 0; const uint32_t r_ = a + v_ + c_; \
		f = ((r_ & 0xff) ? 0 : ZF) | (((a & 0x0f) + (v_ & 0x0f) + c_ > 0x0f) ? HF : 0) | ((r_ > 0xff) ? CF : 0); \
		a = r_ & 0xff; \
	}
#define SUB_FLAGS(v, c) \
	const uint32_t v_ = (v); const int32_t c_ = (c); const int32_t r_ = int32_t(a) - int32_t(v_) - c_; \
	const uint32_t f_ = NF | ((r_ & 0xff) ? 0 : ZF) | ((int32_t(a & 0x0f) - int32_t(v_ & 0x0f) - c_ < 0) ? HF : 0) | \
	                    ((r_ < 0) ? CF : 0);
#define ALU_SUB(v) { SUB_FLAGS(v, 0) f = f_; a = uint32_t(r_) & 0xff; }
#define ALU_SBC(v) { SUB_FLAGS(v, (f & CF) ? 1 : 0) f = f_; a = uint32_t(r_) & 0xff; }
#define ALU_CP(v)  { SUB_FLAGS(v, 0) f = f_; (void)r_; }
#define ALU_AND(v) { a &= (v); f = (a ? 0 : ZF) | HF; }
#define ALU_XOR(v) { a ^= (v); f = a ? 0 : ZF; }
#define ALU_OR(v)  { a |= (v); f = a ? 0 : ZF; }

#define ADD_HL(rr) \
	{ \
		const uint32_t rr_ = (rr); const uint32_t r_ = hl + rr_; \
		f = KEEP(ZF) | (((hl & 0x0fff) + (rr_ & 0x0fff) > 0x0fff) ? HF : 0) | ((r_ > 0xffff) ? CF : 0); \
		hl = r_ & 0xffff; \
	}
// SP plus a signed byte, with H and C from the low byte.
#define SP_PLUS_E(dst) \
	{ \
		const uint32_t e_ = ARG(); \
		f = (((sp & 0x0f) + (e_ & 0x0f) > 0x0f) ? HF : 0) | (((sp & 0xff) + e_ > 0xff) ? CF : 0); \
		dst = (sp + uint32_t(int32_t(int8_t(e_)))) & 0xffff; \
	}

// A condition that fails steps PC over the operand without reading it.
#define JR_IF(cond) \
	{ \
		if (cond) \
		{ \
			const int8_t e_ = int8_t(ARG()); \
			pc = (pc + e_) & 0xffff; \
			CHARGE(EXTRA_JR); \
		} \
		else \
			pc = (pc + 1) & 0xffff; \
	}
#define JP_IF(cond) \
	{ \
		if (cond) \
		{ \
			pc = ARG16(); \
			CHARGE(EXTRA_JP); \
		} \
		else \
			pc = (pc + 2) & 0xffff; \
	}
#define CALL_IF(cond) \
	{ \
		if (cond) \
		{ \
			const uint32_t t_ = ARG16(); \
			CHARGE(EXTRA_CALL); \
			PUSH(pc); \
			pc = t_; \
		} \
		else \
			pc = (pc + 2) & 0xffff; \
	}
#define RET_IF(cond) \
	{ \
		if (cond) \
		{ \
			CHARGE(EXTRA_RET); \
			IDLE(); \
			POP(pc); \
		} \
	}
#define RST(n) { PUSH(pc); pc = (n); }


// INC and DEC keep C.
inline uint32_t inc8(uint32_t v, uint32_t &f)
{
	v = (v + 1) & 0xff;
	f = (f & (CF | 0x0f)) | (v ? 0 : ZF) | ((v & 0x0f) ? 0 : HF);
	return v;
}
inline uint32_t dec8(uint32_t v, uint32_t &f)
{
	v = (v - 1) & 0xff;
	f = (f & (CF | 0x0f)) | NF | (v ? 0 : ZF) | (((v & 0x0f) == 0x0f) ? HF : 0);
	return v;
}

// CB rotates and shifts by number (RLC RRC RL RR SLA SRA SWAP SRL): Z from
// the result, N and H clear.
inline uint32_t cb_shift(uint32_t y, uint32_t v, uint32_t &f)
{
	uint32_t c = 0, r = 0;
	switch (y)
	{
		case 0: c = v >> 7; r = (v << 1) | c; break;
		case 1: c = v & 1; r = (v >> 1) | (c << 7); break;
		case 2: c = v >> 7; r = (v << 1) | ((f & CF) ? 1 : 0); break;
		case 3: c = v & 1; r = (v >> 1) | ((f & CF) ? 0x80 : 0); break;
		case 4: c = v >> 7; r = v << 1; break;
		case 5: c = v & 1; r = (v >> 1) | (v & 0x80); break;
		case 6: c = 0; r = ((v << 4) | (v >> 4)); break;
		default: c = v & 1; r = v >> 1; break;
	}
	r &= 0xff;
	f = (r ? 0 : ZF) | (c ? CF : 0);
	return r;
}

int32_t lr35902_execute(running_device *device, int32_t cycles)
{
	lr35902_state *const s = get_safe_token(device);
	address_space *const program = s->program;
	const uint32_t *const debug_flags = &device->machine->debug_flags;

	s->icount = cycles;
	uint32_t pc, sp, a, f, bc, de, hl;
	SYNC_IN();
	int32_t at = 0;              // the running instruction's cycles up to the access being made
	int32_t due = s->timer_due;  // its cycles charged so far (kept here during the slice)
	s->timer_due = 0;
	const auto sync_out = [&]() DRUX_ALWAYS_INLINE {
		s->PC = uint16_t(pc);
		s->access_at = at;
		CPU_SHOW_REGISTERS(s->view, LR35902_SHOWN);
	};
	const auto sync_in = [&]() DRUX_ALWAYS_INLINE {
		pc = s->PC;
		s->access_at = 0;
	};

	do
	{
		if (s->execution_state == 0)
		{
			/* ----- fetch pass ----- */
			// what handlers wrote during the last instruction's two passes
			TAKE_HANDLER_WRITES();
			if (s->ei_delay)
				s->ei_delay = 0;
			else if (__builtin_expect((s->IE & s->IF) != 0, 0))
			{
				SYNC_OUT();
				check_interrupts(s);
				SYNC_IN();
			}
			if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			{
				SYNC_OUT();
				debug_cpu_instruction_hook(device, pc);
				SYNC_IN();
			}
			if (s->enable & LR35902_HALTED)
			{
				CHARGE(CYCLES_IDLE);
				timer_flush(s, due);
				due = 0;
				continue;
			}
			at = 0;
			s->op = uint8_t(RM(pc));
			pc = (pc + 1) & 0xffff;
			if (__builtin_expect(s->halt_refetch != 0, 0))
			{
				pc = (pc - 1) & 0xffff;
				s->halt_refetch = 0;
			}
			CHARGE(cycles_op[s->op]);
			s->execution_state = 1;
			continue;
		}

		/* ----- execute pass ----- */
		s->execution_state = 0;
		at = 4;   // the opcode's fetch
		switch (s->op)
		{
			/* ----- 0x00 ----- */
			case 0x00: break;                                                    // NOP
			case 0x01: bc = ARG16(); break;                                      // LD BC,nn
			case 0x02: WM(bc, a); break;                                         // LD (BC),A
			case 0x03: bc = (bc + 1) & 0xffff; break;                            // INC BC
			case 0x04: SET_B(INC8(HI(bc))); break;                               // INC B
			case 0x05: SET_B(DEC8(HI(bc))); break;                               // DEC B
			case 0x06: SET_B(ARG()); break;                                      // LD B,n
			case 0x07: f = (a >> 7) ? CF : 0; a = ((a << 1) | (a >> 7)) & 0xff; break;   // RLCA
			case 0x08: { const uint32_t nn = ARG16(); WM(nn, sp & 0xff); WM(nn + 1, sp >> 8); break; }   // LD (nn),SP
			case 0x09: ADD_HL(bc); break;                                        // ADD HL,BC
			case 0x0a: a = RM(bc); break;                                        // LD A,(BC)
			case 0x0b: bc = (bc - 1) & 0xffff; break;                            // DEC BC
			case 0x0c: SET_C(INC8(LO(bc))); break;                               // INC C
			case 0x0d: SET_C(DEC8(LO(bc))); break;                               // DEC C
			case 0x0e: SET_C(ARG()); break;                                      // LD C,n
			case 0x0f: f = (a & 1) ? CF : 0; a = ((a >> 1) | (a << 7)) & 0xff; break;    // RRCA

			/* ----- 0x10 ----- */
			case 0x10:                                                           // STOP: the speed switch
				if (s->speed_change_pending)
					s->speed = 3 - s->speed;
				s->speed_change_pending = 0;
				break;
			case 0x11: de = ARG16(); break;                                      // LD DE,nn
			case 0x12: WM(de, a); break;                                         // LD (DE),A
			case 0x13: de = (de + 1) & 0xffff; break;                            // INC DE
			case 0x14: SET_D(INC8(HI(de))); break;                               // INC D
			case 0x15: SET_D(DEC8(HI(de))); break;                               // DEC D
			case 0x16: SET_D(ARG()); break;                                      // LD D,n
			case 0x17:                                                           // RLA
			{
				const uint32_t c = a >> 7;
				a = ((a << 1) | ((f & CF) ? 1 : 0)) & 0xff;
				f = c ? CF : 0;
				break;
			}
			case 0x18: { const int8_t e = int8_t(ARG()); pc = (pc + e) & 0xffff; break; }   // JR e
			case 0x19: ADD_HL(de); break;                                        // ADD HL,DE
			case 0x1a: a = RM(de); break;                                        // LD A,(DE)
			case 0x1b: de = (de - 1) & 0xffff; break;                            // DEC DE
			case 0x1c: SET_E(INC8(LO(de))); break;                               // INC E
			case 0x1d: SET_E(DEC8(LO(de))); break;                               // DEC E
			case 0x1e: SET_E(ARG()); break;                                      // LD E,n
			case 0x1f:                                                           // RRA
			{
				const uint32_t c = a & 1;
				a = (a >> 1) | ((f & CF) ? 0x80 : 0);
				f = c ? CF : 0;
				break;
			}

			/* ----- 0x20 ----- */
			case 0x20: JR_IF(!(f & ZF)); break;                                  // JR NZ,e
			case 0x21: hl = ARG16(); break;                                      // LD HL,nn
			case 0x22: WM(hl, a); hl = (hl + 1) & 0xffff; break;                 // LD (HL+),A
			case 0x23: hl = (hl + 1) & 0xffff; break;                            // INC HL
			case 0x24: SET_H(INC8(HI(hl))); break;                               // INC H
			case 0x25: SET_H(DEC8(HI(hl))); break;                               // DEC H
			case 0x26: SET_H(ARG()); break;                                      // LD H,n
			case 0x27:                                                           // DAA
			{
				int32_t v = int32_t(a);
				if (!(f & NF))
				{
					if ((f & HF) || (v & 0x0f) > 9)
						v += 0x06;
					if ((f & CF) || v > 0x9f)
						v += 0x60;
				}
				else
				{
					if (f & HF)
					{
						v -= 0x06;
						if (!(f & CF))
							v &= 0xff;
					}
					if (f & CF)
						v -= 0x60;
				}
				f &= ~(ZF | HF);
				if (v & 0x100)
					f |= CF;
				a = uint32_t(v) & 0xff;
				if (a == 0)
					f |= ZF;
				break;
			}
			case 0x28: JR_IF(f & ZF); break;                                     // JR Z,e
			case 0x29: ADD_HL(hl); break;                                        // ADD HL,HL
			case 0x2a: a = RM(hl); hl = (hl + 1) & 0xffff; break;                // LD A,(HL+)
			case 0x2b: hl = (hl - 1) & 0xffff; break;                            // DEC HL
			case 0x2c: SET_L(INC8(LO(hl))); break;                               // INC L
			case 0x2d: SET_L(DEC8(LO(hl))); break;                               // DEC L
			case 0x2e: SET_L(ARG()); break;                                      // LD L,n
			case 0x2f: a ^= 0xff; f |= NF | HF; break;                           // CPL

			/* ----- 0x30 ----- */
			case 0x30: JR_IF(!(f & CF)); break;                                  // JR NC,e
			case 0x31: sp = ARG16(); break;                                      // LD SP,nn
			case 0x32: WM(hl, a); hl = (hl - 1) & 0xffff; break;                 // LD (HL-),A
			case 0x33: sp = (sp + 1) & 0xffff; break;                            // INC SP
			case 0x34: { const uint32_t v = INC8(RM(hl)); WM(hl, v); break; }    // INC (HL)
			case 0x35: { const uint32_t v = DEC8(RM(hl)); WM(hl, v); break; }    // DEC (HL)
			case 0x36: { const uint32_t n = ARG(); WM(hl, n); break; }           // LD (HL),n
			case 0x37: f = KEEP(ZF) | CF; break;                                 // SCF
			case 0x38: JR_IF(f & CF); break;                                     // JR C,e
			case 0x39: ADD_HL(sp); break;                                        // ADD HL,SP
			case 0x3a: a = RM(hl); hl = (hl - 1) & 0xffff; break;                // LD A,(HL-)
			case 0x3b: sp = (sp - 1) & 0xffff; break;                            // DEC SP
			case 0x3c: a = INC8(a); break;                                       // INC A
			case 0x3d: a = DEC8(a); break;                                       // DEC A
			case 0x3e: a = ARG(); break;                                         // LD A,n
			case 0x3f: f = KEEP(ZF) | ((f & CF) ^ CF); break;                    // CCF

			/* ----- 0x40-0x7f: LD r,r' ----- */
			LD_ROW(0x40, SET_B)
			LD_ROW(0x48, SET_C)
			LD_ROW(0x50, SET_D)
			LD_ROW(0x58, SET_E)
			LD_ROW(0x60, SET_H)
			LD_ROW(0x68, SET_L)
			case 0x70: WM(hl, HI(bc)); break;                                    // LD (HL),B
			case 0x71: WM(hl, LO(bc)); break;                                    // LD (HL),C
			case 0x72: WM(hl, HI(de)); break;                                    // LD (HL),D
			case 0x73: WM(hl, LO(de)); break;                                    // LD (HL),E
			case 0x74: WM(hl, HI(hl)); break;                                    // LD (HL),H
			case 0x75: WM(hl, LO(hl)); break;                                    // LD (HL),L
			case 0x76:                                                           // HALT: PC stays on it
				s->enable |= LR35902_HALTED;
				pc = (pc - 1) & 0xffff;
				break;
			case 0x77: WM(hl, a); break;                                         // LD (HL),A
			LD_ROW(0x78, SET_A)

			/* ----- 0x80-0xbf: arithmetic and logic ----- */
			ALU_ROW(0x80, ALU_ADD)
			ALU_ROW(0x88, ALU_ADC)
			ALU_ROW(0x90, ALU_SUB)
			ALU_ROW(0x98, ALU_SBC)
			ALU_ROW(0xa0, ALU_AND)
			ALU_ROW(0xa8, ALU_XOR)
			ALU_ROW(0xb0, ALU_OR)
			ALU_ROW(0xb8, ALU_CP)

			/* ----- 0xc0 ----- */
			case 0xc0: RET_IF(!(f & ZF)); break;                                 // RET NZ
			case 0xc1: POP(bc); break;                                           // POP BC
			case 0xc2: JP_IF(!(f & ZF)); break;                                  // JP NZ,nn
			case 0xc3: pc = ARG16(); break;                                      // JP nn
			case 0xc4: CALL_IF(!(f & ZF)); break;                                // CALL NZ,nn
			case 0xc5: PUSH(bc); break;                                          // PUSH BC
			case 0xc6: ALU_ADD(ARG()); break;                                    // ADD A,n
			case 0xc7: RST(0x00); break;                                         // RST 00h
			case 0xc8: RET_IF(f & ZF); break;                                    // RET Z
			case 0xc9: POP(pc); break;                                           // RET
			case 0xca: JP_IF(f & ZF); break;                                     // JP Z,nn
			case 0xcb:                                                           // CB page
			{
				const uint32_t op = ARG();
				CHARGE(cycles_cb(op));
				const uint32_t y = (op >> 3) & 7;
				uint32_t v;
				switch (op & 7)
				{
					case 0: v = HI(bc); break;
					case 1: v = LO(bc); break;
					case 2: v = HI(de); break;
					case 3: v = LO(de); break;
					case 4: v = HI(hl); break;
					case 5: v = LO(hl); break;
					case 6: v = RM(hl); break;
					default: v = a; break;
				}
				switch (op >> 6)
				{
					case 0: v = cb_shift(y, v, f); break;                        // rotates, shifts, SWAP
					case 1: f = KEEP(CF) | HF | ((v & (1u << y)) ? 0 : ZF); break;   // BIT y
					case 2: v &= ~(1u << y); break;                              // RES y
					default: v |= 1u << y; break;                                // SET y
				}
				if ((op >> 6) == 1)
					break;
				switch (op & 7)
				{
					case 0: SET_B(v); break;
					case 1: SET_C(v); break;
					case 2: SET_D(v); break;
					case 3: SET_E(v); break;
					case 4: SET_H(v); break;
					case 5: SET_L(v); break;
					case 6: WM(hl, v); break;
					default: a = v; break;
				}
				break;
			}
			case 0xcc: CALL_IF(f & ZF); break;                                   // CALL Z,nn
			case 0xcd: { const uint32_t t = ARG16(); PUSH(pc); pc = t; break; }  // CALL nn
			case 0xce: ALU_ADC(ARG()); break;                                    // ADC A,n
			case 0xcf: RST(0x08); break;                                         // RST 08h

			/* ----- 0xd0 ----- */
			case 0xd0: RET_IF(!(f & CF)); break;                                 // RET NC
			case 0xd1: POP(de); break;                                           // POP DE
			case 0xd2: JP_IF(!(f & CF)); break;                                  // JP NC,nn
			case 0xd4: CALL_IF(!(f & CF)); break;                                // CALL NC,nn
			case 0xd5: PUSH(de); break;                                          // PUSH DE
			case 0xd6: ALU_SUB(ARG()); break;                                    // SUB n
			case 0xd7: RST(0x10); break;                                         // RST 10h
			case 0xd8: RET_IF(f & CF); break;                                    // RET C
			case 0xd9: POP(pc); s->enable |= LR35902_IME; break;                 // RETI
			case 0xda: JP_IF(f & CF); break;                                     // JP C,nn
			case 0xdc: CALL_IF(f & CF); break;                                   // CALL C,nn
			case 0xde: ALU_SBC(ARG()); break;                                    // SBC A,n
			case 0xdf: RST(0x18); break;                                         // RST 18h

			/* ----- 0xe0 ----- */
			case 0xe0: { const uint32_t n = ARG(); WM(0xff00 + n, a); break; }   // LDH (n),A
			case 0xe1: POP(hl); break;                                           // POP HL
			case 0xe2: WM(0xff00 + LO(bc), a); break;                            // LD (C),A
			case 0xe5: PUSH(hl); break;                                          // PUSH HL
			case 0xe6: ALU_AND(ARG()); break;                                    // AND n
			case 0xe7: RST(0x20); break;                                         // RST 20h
			case 0xe8: SP_PLUS_E(sp); break;                                     // ADD SP,e
			case 0xe9: pc = hl; break;                                           // JP (HL)
			case 0xea: { const uint32_t nn = ARG16(); WM(nn, a); break; }        // LD (nn),A
			case 0xee: ALU_XOR(ARG()); break;                                    // XOR n
			case 0xef: RST(0x28); break;                                         // RST 28h

			/* ----- 0xf0 ----- */
			case 0xf0: { const uint32_t n = ARG(); a = RM(0xff00 + n); break; }  // LDH A,(n)
			case 0xf1: { uint32_t v; POP(v); a = v >> 8; f = v & 0xf0; break; }  // POP AF
			case 0xf2: a = RM(0xff00 + LO(bc)); break;                           // LD A,(C)
			case 0xf3: s->enable &= ~LR35902_IME; s->ei_delay = 0; break;        // DI
			case 0xf5: PUSH(((a << 8) | f) & 0xfff0); break;                     // PUSH AF
			case 0xf6: ALU_OR(ARG()); break;                                     // OR n
			case 0xf7: RST(0x30); break;                                         // RST 30h
			case 0xf8: SP_PLUS_E(hl); break;                                     // LD HL,SP+e
			case 0xf9: sp = hl; break;                                           // LD SP,HL
			case 0xfa: { const uint32_t nn = ARG16(); a = RM(nn); break; }       // LD A,(nn)
			case 0xfb: s->enable |= LR35902_IME; s->ei_delay = 1; break;         // EI
			case 0xfe: ALU_CP(ARG()); break;                                     // CP n
			case 0xff: RST(0x38); break;                                         // RST 38h

			default: break;   // D3 DB DD E3 E4 EB EC ED F4 FC FD: 4-cycle no-operations
		}
		timer_flush(s, due);
		due = 0;
	} while (s->icount > 0);

	TAKE_HANDLER_WRITES();
	SYNC_OUT();
	s->timer_due = due;
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void lr35902_init(running_device *device, cpu_irq_callback irqcallback)
{
	lr35902_state *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->config = static_cast<const lr35902_config *>(device->baseconfig->static_config);

	// the registers and the execution state: a saved machine resumes mid-instruction
#define LR35902_SAVE(field) { "lr35902->" #field, offsetof(lr35902_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		LR35902_SAVE(AF), LR35902_SAVE(BC), LR35902_SAVE(DE), LR35902_SAVE(HL), LR35902_SAVE(SP), LR35902_SAVE(PC),
		LR35902_SAVE(IE), LR35902_SAVE(IF), LR35902_SAVE(ei_delay), LR35902_SAVE(execution_state), LR35902_SAVE(op),
		LR35902_SAVE(speed), LR35902_SAVE(speed_change_pending), LR35902_SAVE(enable), LR35902_SAVE(halt_refetch),
		LR35902_SAVE(timer_due), LR35902_SAVE(timer_told),
	};
	// clang-format on
#undef LR35902_SAVE
	cpu_core_register_save(device, s, rows);
	// the speed divides the cycles the scheduler is told of
	state_require_range(device->machine, s->speed, 1, 2, "the lr35902's speed");
	state_require_bool(device->machine, s->speed_change_pending, "the lr35902's speed switch");
	state_require_bool(device->machine, s->execution_state, "the lr35902's execution state");
	// an instruction's cycles (an interrupt entry's included) told to the timer
	state_require_range(device->machine, s->timer_due, 0, 256, "the lr35902's timer count");
	state_require_range(device->machine, s->timer_told, 0, 256, "the lr35902's told timer count");
}

void lr35902_reset(running_device *device)
{
	lr35902_state *s = get_safe_token(device);
	s->AF = s->BC = s->DE = s->HL = s->SP = s->PC = 0;
	s->timer_callback = nullptr;
	s->features = LR35902_FEATURE_HALT_BUG;
	if (s->config != nullptr)
	{
		if (s->config->regs != nullptr)
		{
			uint16_t *const regs[] = { &s->AF, &s->BC, &s->DE, &s->HL, &s->SP, &s->PC };
			for (int i = 0; i < 6; i++)
				*regs[i] = s->config->regs[i];
		}
		s->timer_callback = s->config->timer_callback;
		s->features = s->config->features;
	}
	s->enable = 0;
	s->IE = s->IF = 0;
	s->execution_state = 0;
	s->halt_refetch = 0;
	s->ei_delay = 0;
	s->speed_change_pending = 0;
	s->speed = 1;
	s->timer_due = s->timer_told = s->access_at = 0;
}


void lr35902_burn(running_device *device, int32_t cycles)
{
	if (cycles > 0)
		get_safe_token(device)->icount -= (cycles + 3) & ~3;
}

void lr35902_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	lr35902_state *s = get_safe_token(device);
	const uint64_t value = uint64_t(info->i);
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 5)
	{
		const uint8_t bit = uint8_t(1 << (state - CPUINFO_INPUT_STATE));
		if (info->i == 1)
			s->IF |= bit;
		else
			s->IF &= uint8_t(~bit);
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + LR35902_PC:
		case CPUINFO_REGISTER + REG_GENPC:  s->PC = uint16_t(value); break;
		case CPUINFO_REGISTER + LR35902_SP:
		case CPUINFO_REGISTER + REG_GENSP:  s->SP = uint16_t(value); break;
		case CPUINFO_REGISTER + LR35902_AF: s->AF = uint16_t(value); break;
		case CPUINFO_REGISTER + LR35902_BC: s->BC = uint16_t(value); break;
		case CPUINFO_REGISTER + LR35902_DE: s->DE = uint16_t(value); break;
		case CPUINFO_REGISTER + LR35902_HL: s->HL = uint16_t(value); break;
		case CPUINFO_REGISTER + LR35902_IE: s->IE = uint8_t(value); break;
		case CPUINFO_REGISTER + LR35902_IF: s->IF = uint8_t(value); break;
		case CPUINFO_REGISTER + LR35902_SPEED: s->speed_change_pending = int(value & 1); break;
	}
}

} // anonymous namespace

void lr35902_timer_sync(running_device *device)
{
	lr35902_state *s = get_safe_token(device);
	const int32_t n = s->access_at - s->timer_told;
	if (n <= 0)
		return;
	s->timer_told = s->access_at;
	if (s->timer_callback != nullptr)
		(*s->timer_callback)(device, n);
}

// clang-format off
constexpr cpu_core_facts lr35902_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, { 8, 16, 0 }, {} },
	sizeof(lr35902_state),
	5, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 1, 16,        // instruction bytes, cycles
	"LR35902", "Sharp LR35902", "1.4", "src/emu/cpu/lr35902/lr35902.cpp",
	"LR35902 core of the drux project, written from the published instruction set",
};
// clang-format on

void lr35902_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	lr35902_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0: case CPUINFO_INPUT_STATE + 1: case CPUINFO_INPUT_STATE + 2:
		case CPUINFO_INPUT_STATE + 3: case CPUINFO_INPUT_STATE + 4:
			if (s != nullptr)
				info->i = s->IF & (1 << (state - CPUINFO_INPUT_STATE));
			break;

		case CPUINFO_REGISTER + LR35902_PC:
		case CPUINFO_REGISTER + REG_GENPC:              if (s != nullptr) info->i = s->PC; break;
		case CPUINFO_REGISTER + LR35902_SP:
		case CPUINFO_REGISTER + REG_GENSP:              if (s != nullptr) info->i = s->SP; break;
		case CPUINFO_REGISTER + REG_GENPCBASE:          info->i = 0; break;
		case CPUINFO_REGISTER + LR35902_AF:             if (s != nullptr) info->i = s->AF; break;
		case CPUINFO_REGISTER + LR35902_BC:             if (s != nullptr) info->i = s->BC; break;
		case CPUINFO_REGISTER + LR35902_DE:             if (s != nullptr) info->i = s->DE; break;
		case CPUINFO_REGISTER + LR35902_HL:             if (s != nullptr) info->i = s->HL; break;
		case CPUINFO_REGISTER + LR35902_IE:             if (s != nullptr) info->i = s->IE; break;
		case CPUINFO_REGISTER + LR35902_IF:             if (s != nullptr) info->i = s->IF; break;
		case CPUINFO_REGISTER + LR35902_SPEED:
			if (s != nullptr)
				info->i = int64_t(s->speed_change_pending | 0x7e | ((s->speed - 1) << 7));
			break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:           if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(lr35902_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(lr35902_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(lr35902_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(lr35902_execute); break;
		case CPUINFO_FCT_BURN:         info->f = reinterpret_cast<genf>(lr35902_burn); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(lr35902_dasm); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				static const char letters[] = "ZNHC3210";
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (s->AF & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;

		case CPUINFO_STR_REGISTER + LR35902_PC: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PC:%04X", s->PC); break;
		case CPUINFO_STR_REGISTER + LR35902_SP: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "SP:%04X", s->SP); break;
		case CPUINFO_STR_REGISTER + LR35902_AF: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "AF:%04X", s->AF); break;
		case CPUINFO_STR_REGISTER + LR35902_BC: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "BC:%04X", s->BC); break;
		case CPUINFO_STR_REGISTER + LR35902_DE: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "DE:%04X", s->DE); break;
		case CPUINFO_STR_REGISTER + LR35902_HL: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "HL:%04X", s->HL); break;
		case CPUINFO_STR_REGISTER + LR35902_IRQ_STATE: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "IRQ:%X", s->enable & LR35902_IME); break;
		case CPUINFO_STR_REGISTER + LR35902_IE: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "IE:%02X", s->IE); break;
		case CPUINFO_STR_REGISTER + LR35902_IF: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "IF:%02X", s->IF); break;

		default: cpu_core_default_info(lr35902_facts, state, info); break;
	}
}
