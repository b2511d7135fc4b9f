// i86ops.h - the instruction handlers of the 16-bit x86 cores, one class
// template over the processor (86, 186, 286) and the bus width (8, 16).
//
// Each instantiation has its own 256-entry opcode table (optable.h rules, a
// later rule replacing an earlier one), its timing record as constants and
// its memory interface inline: the 16-bit bus reads an even word in one
// access and splits an odd one, the 8-bit bus always makes two byte
// accesses. Handlers take the state record and keep nothing in locals across
// a memory access, so a handler of the memory system sees the registers.
//
// The step: the execute loop fetches an opcode and calls its handler. A
// handler that must run the next opcode in the same step (a prefix, STI, a
// load of SS, the trap step of POPF and IRET) sets `chain` and returns; the
// step loop fetches and runs it, with no recursion, at most 64 links a step
// besides the prefixes. A prefixed instruction completes in its step
// however many prefixes it has, its cycles running below zero as any
// instruction's may; a run as long as a segment never reaches an instruction
// and restarts with its cycles charged. STI and the SS loads just end the step. An
// instruction after STI restarts at the STI. The overrides after a repeat
// prefix are the repeat's own loop, which takes any finite run whole.
//
// Measured with x86run on tests/emu/cpu/i86/programs/bench.asm built with
// ROUNDS 200 (a bitwise CRC-32 over 4 KB and a sieve of 8,190, 68.8 million
// instructions) on this shared machine: 0.67 to 0.74 s (450 to 760 emulated
// MHz, the 80286's cycles being fewer). The registers stay in the state record
// (handlers are table entries); the opcode table, the timing record and the
// bus width are constants of each variant's instantiation, so a handler
// reads no per-variant pointer. The unhooked loop tests the debug flags
// before every step (one load and a branch predicted not taken) and turns
// into the hooked loop, which calls the hook at every step to the slice's
// end, at the step where the debugger asks for it. x86run's pass trap runs
// the hooked loop.
#pragma once

#include "emu/cpu/i86/i86.h"
#include "emu/cpu/i86/i86time.h"
#include "emu/cpu/i86/x86alu.h"
#include "emu/cpu/i86/x86bus.h"
#include "emu/cpu/optable.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"

#include <array>
#include <cstdint>

namespace i86ops {

using S = i86_cpu_state;
using op_handler = void (*)(S *);

enum { ES = 0, CS = 1, SS = 2, DS = 3 };
enum { AX = 0, CX, DX, BX, SP, BP, SI, DI };
// What a handler leaves in s->chain for run_links. CHAIN_PREFIX keeps the segment override and the
// restart address for the next opcode. The other three count as links, and CHAIN_STI and
// CHAIN_TRAP also leave work to do after the linked instruction.
enum { CHAIN_NONE = 0, CHAIN_PREFIX, CHAIN_SS, CHAIN_STI, CHAIN_TRAP };
// The two run limits are the 65,536 bytes of a segment: after that many prefix bytes IP is back
// where the run began.
enum { MAX_LINKS = 64, REP_OVERRIDE_LIMIT = 0x10000, PREFIX_RUN_LIMIT = 0x10000 };

struct rule
{
	// A rule takes the opcodes for which (opcode & mask) == match. Mask 0xc7 with match 0x01 takes
	// 01, 09, 11 and so on to 39; mask 0xf4 with match 0xe4 takes E4-E7 and EC-EF.
	uint32_t mask, match;
	op_handler handler;
};

#define I86_INLINE inline DRUX_ALWAYS_INLINE

// The flags live as loose values and become bits here: CF, AF and OF are set by any non-zero
// value, ZF by a ZeroVal of zero, SF by a negative SignVal, DF by a negative DirVal, and PF by
// looking up ParityVal. Bits 12-15 come out as zero; pushed_flags settles them for each processor.
I86_INLINE uint16_t compose_flags(const S *s)
{
	return uint16_t((s->CarryVal != 0 ? 0x0001 : 0) | (x86_parity[s->ParityVal] ? 0x0004 : 0) |
	                (s->AuxVal != 0 ? 0x0010 : 0) | (s->ZeroVal == 0 ? 0x0040 : 0) | (s->SignVal < 0 ? 0x0080 : 0) |
	                (s->TF ? 0x0100 : 0) | (s->IF ? 0x0200 : 0) | (s->DirVal < 0 ? 0x0400 : 0) |
	                (s->OverVal != 0 ? 0x0800 : 0));
}

// The inverse of compose_flags: it stores one representative value for each bit, so that composing
// again gives the same bits. For w = 0x0044, ParityVal and ZeroVal both become 0, which compose
// back to 0x0004 and 0x0040. Bits 12-15 of w are dropped.
I86_INLINE void expand_flags(S *s, uint32_t w)
{
	s->CarryVal = w & 0x0001;
	// PF is stored as a value having that parity: 0 has no bits set, so it is even, and 1 has one
	// bit set, so it is odd.
	s->ParityVal = (w & 0x0004) == 0 ? 1 : 0;
	s->AuxVal = w & 0x0010;
	s->ZeroVal = (w & 0x0040) == 0 ? 1 : 0;
	s->SignVal = (w & 0x0080) != 0 ? -1 : 0;
	s->TF = (w >> 8) & 1;
	s->IF = (w >> 9) & 1;
	// DirVal must be 1 or -1, not merely a sign, because step_of multiplies the element size by
	// it.
	s->DirVal = (w & 0x0400) != 0 ? -1 : 1;
	s->OverVal = w & 0x0800;
}

// V picks the processor (86, 186 or 286) and W the bus width. The methods are static and all state
// is in the S record, so a handler is a plain function whose address can stand in the opcode
// table.
template<int V, int W>
struct core : x86_bus<W>
{
	static constexpr const i86_timing &T = V == 86 ? i86_timing_8086 : V == 186 ? i86_timing_80186 : i86_timing_80286;

	/* ----- registers and flags ----- */

	static I86_INLINE uint16_t &R(S *s, uint32_t r) { return s->regs.w[r & 7]; }
	// Register numbers 0-3 are the low bytes AL, CL, DL, BL and 4-7 the high bytes AH, CH, DH, BH.
	// Number 3 gives b[6] and number 7 gives b[7], the two halves of BX. Higher bits of r are
	// ignored, so a whole ModR/M byte can be passed for its low field.
	static I86_INLINE uint8_t &R8(S *s, uint32_t r) { return s->regs.b[((r & 3) << 1) | ((r >> 2) & 1)]; }
	static I86_INLINE bool CF(const S *s) { return s->CarryVal != 0; }
	static I86_INLINE bool ZF(const S *s) { return s->ZeroVal == 0; }
	static I86_INLINE bool SF(const S *s) { return s->SignVal < 0; }
	static I86_INLINE bool OF(const S *s) { return s->OverVal != 0; }
	static I86_INLINE bool PF(const S *s) { return x86_parity[s->ParityVal] != 0; }
	// The address lines in use: the 80286 takes them from the state, so they can change at run
	// time, while the others wrap at 1 MB. Sums of base and offset are made first and masked last.
	static I86_INLINE uint32_t mask(const S *s)
	{
		if constexpr (V == 286)
			return s->amask;
		else
			return 0xfffff;
	}
	// IP isn't stored; it is the distance of pc from the CS base, so pc and base[CS] must change
	// together. The 16-bit cast also undoes the address wrap: with base 0xffff0 and pc 0x00010 it
	// gives 0x0020, the offset that led there.
	static I86_INLINE uint16_t ip(const S *s) { return uint16_t(s->pc - s->base[CS]); }
	// The segment of a data operand that has no ModR/M byte: string sources, the direct-offset
	// moves and XLAT. String destinations don't come through here and stay in ES whatever the
	// prefix.
	static I86_INLINE uint32_t data_base(const S *s) { return s->override_active ? s->override_base : s->base[DS]; }
	// The upper four bits of the flags word are pushed as zeros by the 80286 and as ones by the
	// earlier processors, a difference programs use to tell the chips apart.
	static I86_INLINE uint16_t pushed_flags(const S *s)
	{
		if constexpr (V == 286)
			return compose_flags(s) & 0x0ffd;
		else
			return compose_flags(s) | 0xf000;
	}

	/* ----- memory, ports and fetch ----- */

	using bus = x86_bus<W>;   // the data bus (x86bus.h)
	using bus::rb_space, bus::wb_space, bus::rw_space, bus::ww_space, bus::rb, bus::wb, bus::rw, bus::ww;

	// Reads through the decrypted view of program memory, while fetch_byte below reads the raw
	// bytes. The two differ where a driver supplies decrypted opcodes, so swapping one for the
	// other in a handler changes what such a machine executes. Both advance pc.
	static I86_INLINE uint32_t fetch_op(S *s) { return direct_read_decrypted_byte(s->program, s->pc++); }
	static I86_INLINE uint32_t fetch_byte(S *s) { return direct_read_raw_byte(s->program, s->pc++); }
	static I86_INLINE uint32_t fetch_word(S *s)
	{
		// The low byte needs its own statement: C++ doesn't fix the order in which the operands of
		// | are evaluated, and both fetches move pc. The bytes 34 12 give 0x1234.
		const uint32_t low = fetch_byte(s);
		return low | fetch_byte(s) << 8;
	}

	static I86_INLINE void push(S *s, uint32_t v)
	{
		// SP moves before the write and wraps at 16 bits, so a push with SP = 0 stores at offset
		// 0xfffe of the stack segment.
		s->regs.w[SP] -= 2;
		ww(s, (s->base[SS] + s->regs.w[SP]) & mask(s), v);
	}
	static I86_INLINE uint32_t pop(S *s)
	{
		// The read comes before SP moves, so a memory handler called by it still sees the old SP.
		const uint32_t v = rw(s, (s->base[SS] + s->regs.w[SP]) & mask(s));
		s->regs.w[SP] += 2;
		return v;
	}
	// The target is cut to 16 bits before the base is added, so callers may pass an unwrapped sum:
	// IP 0xfff0 plus 0x20 lands at offset 0x0010 of the same segment.
	static I86_INLINE void jump_ip(S *s, uint32_t ip) { s->pc = (s->base[CS] + (ip & 0xffff)) & mask(s); }

	/* ----- effective addresses ----- */

	static I86_INLINE uint32_t get_ea(S *s, uint32_t m)
	{
		// Address calculation costs, by the r/m field: the first row for mod 0, the second for mod
		// 1 and 2. Register operands (m >= 0xc0) have no address, so callers test for them before
		// calling get_ea.
		static constexpr uint8_t cycles[2][8] = { { 7, 8, 8, 7, 5, 5, 6, 5 }, { 11, 12, 12, 11, 9, 9, 9, 9 } };
		const uint32_t mod = m >> 6;
		s->icount -= cycles[mod != 0][m & 7];
		const auto &w = s->regs.w;
		uint32_t off;
		// DS is the default segment, and the forms based on BP switch to SS. An override prefix
		// replaces either one below.
		int seg = DS;
		switch (m & 7)
		{
			case 0: off = w[BX] + w[SI]; break;
			case 1: off = w[BX] + w[DI]; break;
			case 2: off = w[BP] + w[SI]; seg = SS; break;
			case 3: off = w[BP] + w[DI]; seg = SS; break;
			case 4: off = w[SI]; break;
			case 5: off = w[DI]; break;
			case 6:
				// With mod 0 this slot isn't [BP] but a plain 16-bit offset that follows the
				// ModR/M byte, and it stays in DS.
				if (mod == 0)
				{
					off = fetch_op(s);
					off |= fetch_op(s) << 8;
				}
				else
				{
					off = w[BP];
					seg = SS;
				}
				break;
			default: off = w[BX]; break;
		}
		// An 8-bit displacement is sign-extended: BX = 0x0010 with displacement byte 0xf0 (-16)
		// gives offset 0. Fetching it moves pc, so immediates have to be read after get_ea.
		if (mod == 1)
			off += uint32_t(int32_t(int8_t(fetch_op(s))));
		else if (mod == 2)
		{
			uint32_t d = fetch_op(s);
			d |= fetch_op(s) << 8;
			off += d;
		}
		// The offset wraps within its segment. Both ea and ea_offset outlive this call: the
		// write-back helpers, LEA, operand_at and the far-pointer readers use them instead of
		// decoding again. The stored ea is unmasked, so users apply mask(s).
		s->ea_offset = uint16_t(off);
		s->ea = (s->override_active ? s->override_base : s->base[seg]) + s->ea_offset;
		return s->ea;
	}
	static I86_INLINE uint32_t get_rm8(S *s, uint32_t m)
	{
		if (m >= 0xc0)
			return R8(s, m);
		// Decoding the operand consumes displacement bytes and charges cycles, so a handler may do
		// it once per instruction. A read-modify-write handler finishes with put_back_rm8, not
		// put_rm8.
		return rb(s, get_ea(s, m) & mask(s));
	}
	static I86_INLINE uint32_t get_rm16(S *s, uint32_t m)
	{
		if (m >= 0xc0)
			return R(s, m);
		return rw(s, get_ea(s, m) & mask(s));
	}
	static I86_INLINE void put_rm8(S *s, uint32_t m, uint32_t v)
	{
		// For stores with no earlier read of the operand: this call decodes the address itself.
		if (m >= 0xc0)
			R8(s, m) = uint8_t(v);
		else
			wb(s, get_ea(s, m) & mask(s), v);
	}
	static I86_INLINE void put_rm16(S *s, uint32_t m, uint32_t v)
	{
		if (m >= 0xc0)
			R(s, m) = uint16_t(v);
		else
			ww(s, get_ea(s, m) & mask(s), v);
	}
	static I86_INLINE void put_back_rm8(S *s, uint32_t m, uint32_t v)
	{
		// Writes to the operand that get_rm8 or get_ea decoded last. No other address may be
		// decoded in between, or s->ea points elsewhere.
		if (m >= 0xc0)
			R8(s, m) = uint8_t(v);
		else
			wb(s, s->ea & mask(s), v);
	}
	static I86_INLINE void put_back_rm16(S *s, uint32_t m, uint32_t v)
	{
		if (m >= 0xc0)
			R(s, m) = uint16_t(v);
		else
			ww(s, s->ea & mask(s), v);
	}

	/* ----- interrupts, segment loads and far transfers ----- */

	static void irq_check(S *s)
	{
		// A vector of -1 makes interrupt() ask the irq callback for the number. The line is tested
		// at the moments when IF can become set, not before each instruction.
		if (s->IF && s->irq_state)
			interrupt(s, -1);
	}

	// Delivers a software interrupt, an exception or, with a negative vector, a hardware one. The
	// return address is wherever pc stands now, so a handler that wants its instruction restarted
	// must move pc back first, as bound does.
	__attribute__((noinline)) static void interrupt(S *s, int vector)
	{
		// Taken before anything else, because ip() depends on the CS base that is about to be
		// replaced.
		const uint16_t ret = ip(s);
		if (vector < 0)
			vector = (*s->irq_callback)(s->device, 0) & 0xff;
		// Forgets the last undefined opcode reported, so that op_invalid logs it again if
		// execution comes back to it.
		s->illegal_pc = ~0u;
		s->halted = 0;   // STI; HLT with INTR pending: the interrupt ends the halt
		if constexpr (V == 286)
			if (s->msw & 1)
			{
				protected_interrupt(s, vector, ret);
				return;
			}
		// The real-mode table has four bytes a vector, offset first and then segment: vector 0x21
		// reads IP at 0x84 and CS at 0x86. Both words are read before the pushes, so a stack that
		// overlaps the table can't change this target.
		const uint32_t at = (uint32_t(vector) * 4) & mask(s);
		const uint32_t new_ip = rw(s, at);
		const uint32_t new_cs = rw(s, (at + 2) & mask(s));
		s->icount -= T.pushf;
		// The flags go on the stack before IF and TF are cleared, so that IRET brings back the
		// interrupted program's own settings.
		push(s, pushed_flags(s));
		s->TF = s->IF = 0;
		push(s, s->sregs[CS]);
		push(s, ret);
		s->sregs[CS] = uint16_t(new_cs);
		s->base[CS] = new_cs << 4;
		s->pc = (s->base[CS] + new_ip) & mask(s);
		// This cost goes to extra_cycles rather than icount: it doesn't shorten the loop now
		// running, and execute() settles it at the end of the slice or at the start of the next.
		s->extra_cycles += T.exception;
	}

	// A descriptor-table test: the table holds sel (the whole selector
	// against the limit, as the chip's microcode compares it).
	static bool protected_interrupt(S *s, int vector, uint16_t ret)
	{
		s->extra_cycles += T.exception;
		// Gates are eight bytes long, so vector 13 lies at offset 0x68 of the interrupt table.
		const uint32_t g = (uint32_t(vector) * 8) & 0xffff;
		if (g >= s->idtr.limit)
			return false;
		// an exception while delivering an exception through the same broken
		// gate would recurse; a third one in a row stops the chain
		if (s->fault_depth >= 3)
			return false;
		s->icount -= T.pushf;
		push(s, pushed_flags(s));
		push(s, s->sregs[CS]);
		push(s, ret);
		const uint32_t at = s->idtr.base + g;
		const uint32_t offset = rw(s, at & mask(s));
		const uint32_t sel = rw(s, (at + 2) & mask(s));
		// The gate's first word is the target offset, the second its selector, and the low nibble
		// of the third word's high byte its type. Type 6, an interrupt gate, masks further
		// interrupts; types 5 and 7 leave IF as it was.
		const uint32_t type = (rw(s, (at + 4) & mask(s)) >> 8) & 0xf;
		if (type == 6)
			s->IF = s->TF = 0;
		if (type == 5 || type == 6 || type == 7)
		{
			// The depth counts just around the segment load, the step that can raise interrupt 13
			// and so come back into this method.
			s->fault_depth++;
			const bool loaded = load_segment(s, CS, sel);
			s->fault_depth--;
			if (loaded)
				s->pc = s->base[CS] + offset;
		}
		return true;
	}

	// false when the load raised an exception
	static I86_INLINE bool load_segment(S *s, int index, uint32_t sel)
	{
		sel &= 0xffff;
		// In protected mode the selector is an index into a descriptor table, not a paragraph
		// number.
		if constexpr (V == 286)
			if (s->msw & 1)
				return protected_load(s, index, sel);
		s->sregs[index] = uint16_t(sel);
		// In real mode a segment is its number times 16: 0x1234 starts at 0x12340. The limit and
		// rights fields aren't touched.
		s->base[index] = sel << 4;
		return true;
	}

	static bool protected_load(S *s, int index, uint32_t sel)
	{
		uint32_t table;
		// Bit 2 of a selector picks the local table. On this path a selector outside its table, or
		// a global one below 8 (the null entry), raises 13. The false result tells the caller that
		// pc already belongs to the exception handler and that it must stop there.
		if (sel & 4)
		{
			if (s->ldtr.limit < sel)
			{
				interrupt(s, 13);
				return false;
			}
			table = s->ldtr.base;
		}
		else
		{
			if (sel < 8 || s->gdtr.limit < sel)
			{
				interrupt(s, 13);
				return false;
			}
			table = s->gdtr.base;
		}
		// Dropping the low three bits leaves the byte offset of an eight-byte descriptor: the
		// limit in the word at 0, base bits 0-15 at 2, and at 4 a word with base bits 16-23 low
		// and the access byte high. A word of 0x3400 at 2 and 0x9312 at 4 give base 0x123400 and
		// rights 0x93.
		const uint32_t at = table + (sel & 0xfff8);
		const uint32_t w2 = rw(s, (at + 4) & mask(s));
		s->sregs[index] = uint16_t(sel);
		s->limit[index] = uint16_t(rw(s, at & mask(s)));
		s->base[index] = rw(s, (at + 2) & mask(s)) | (w2 & 0xff) << 16;
		s->rights[index] = uint8_t(w2 >> 8);
		return true;
	}

	static bool far_transfer(S *s, uint32_t sel, uint32_t offset)
	{
		sel &= 0xffff;
		offset &= 0xffff;
		// Sets CS and pc together for far jumps, calls and returns. A false result means an
		// exception was raised on the way and pc is already in its handler.
		if constexpr (V == 286)
			if (s->msw & 1)
			{
				const bool local = (sel & 4) != 0;
				if (local ? s->ldtr.limit < sel : ((sel & 0xfff8) == 0 || s->gdtr.limit < sel))
				{
					interrupt(s, 13);
					return false;
				}
				const uint32_t at = (local ? s->ldtr.base : s->gdtr.base) + (sel & 0xfff8);
				const uint32_t d = rw(s, at & mask(s));
				const uint32_t c = rw(s, (at + 2) & mask(s));
				const uint32_t w = rw(s, (at + 4) & mask(s));
				// This bit of the access byte marks an ordinary code or data segment. When it is
				// clear the entry is a system descriptor, and the switch below treats it as a
				// gate.
				if (w & 0x1000)
				{
					s->sregs[CS] = uint16_t(sel);
					s->limit[CS] = uint16_t(d);
					s->base[CS] = ((w & 0xff) << 16) | c;
					s->rights[CS] = uint8_t(w >> 8);
					s->pc = s->base[CS] + offset;
					return true;
				}
				// In a gate, d is the target offset and c the target selector, so the offset given
				// by the instruction isn't used.
				switch ((w >> 8) & 0xf)
				{
					case 6:
						s->IF = s->TF = 0;
						[[fallthrough]];
					case 4:
					case 5:
					case 7:
						// The gate's selector is loaded directly, not through far_transfer again,
						// so a gate that names another gate isn't followed.
						if (!load_segment(s, CS, c))
							return false;
						s->pc = s->base[CS] + d;
						return true;
					default: return true;
				}
			}
		s->sregs[CS] = uint16_t(sel);
		s->base[CS] = sel << 4;
		// The earlier processors wrap at 1 MB, so FFFF:0010 lands at address 0. On the 80286 the
		// sum stays 0x100000.
		if constexpr (V == 286)
			s->pc = s->base[CS] + offset;
		else
			s->pc = (s->base[CS] + offset) & 0xfffff;
		return true;
	}

	/* ----- undefined opcodes ----- */

	static void op_invalid(S *s)
	{
		if constexpr (V == 286)
			interrupt(s, 6);
		else
		{
			// the CPU stays on the opcode; it is logged once until the PC moves
			const uint32_t at = s->pc - 1;
			if (s->illegal_pc != at)
			{
				s->illegal_pc = at;
				log_invalid(s);
			}
			s->pc = at;
			// Since pc doesn't advance, this charge is what lets the execute loop reach the end of
			// its slice.
			s->icount -= 10;
		}
	}
	__attribute__((noinline, cold)) static void log_invalid(S *s)
	{
		logerror("illegal instruction %.2x at %.5x\n", unsigned(rb(s, s->pc & 0xfffff)), unsigned(s->pc));
	}

	/* ----- arithmetic and logic: 00-3D, 80-83 ----- */

	// A register or memory operand of Bits.
	template<int Bits>
	static I86_INLINE decltype(auto) reg(S *s, uint32_t r)
	{
		// decltype(auto) in the signature keeps the reference that R8 and R return, which is why
		// the result can be assigned to. Plain auto would return a copy and those assignments
		// wouldn't compile.
		if constexpr (Bits == 8)
			return R8(s, r);
		else
			return R(s, r);
	}
	template<int Bits>
	static I86_INLINE uint32_t read(S *s, uint32_t a)
	{
		return Bits == 8 ? rb(s, a) : rw(s, a);
	}
	template<int Bits>
	static I86_INLINE void write(S *s, uint32_t a, uint32_t v)
	{
		if constexpr (Bits == 8)
			wb(s, a, v);
		else
			ww(s, a, v);
	}

	// 00 01 08 09 ... 38 39: r/m, reg
	template<int Bits>
	static void alu_rm_r(S *s)
	{
		// Bits 3-5 of the opcode select the operation: 0x29 gives 5, the row of SUB. The other
		// accumulator and register forms decode theirs the same way.
		const unsigned op = (s->opcode >> 3) & 7;
		const uint32_t m = fetch_op(s);
		const uint32_t src = reg<Bits>(s, m >> 3);
		if (m >= 0xc0)
		{
			s->icount -= Bits == 8 ? T.alu_reg_reg8 : T.alu_reg_reg16;
			const uint32_t r = x86_alu<Bits>(*s, op, reg<Bits>(s, m), src);
			// A compare sets the flags and throws the difference away. The same test guards the
			// write in the other arithmetic handlers.
			if (op != X86_CMP)
				reg<Bits>(s, m) = r;
			return;
		}
		// The address is decoded once and kept for both the read and the write, since a second
		// decode would fetch the displacement again.
		const uint32_t a = get_ea(s, m) & mask(s);
		const uint32_t d = read<Bits>(s, a);
		// A compare with memory makes no write, so it is charged as a plain memory read.
		if (Bits == 8)
			s->icount -= op == X86_CMP ? T.alu_reg_mem8 : T.alu_mem_reg8;
		else
			s->icount -= op == X86_CMP ? T.alu_reg_mem16 : T.alu_mem_reg16;
		const uint32_t r = x86_alu<Bits>(*s, op, d, src);
		if (op != X86_CMP)
			write<Bits>(s, a, r);
	}
	// 02 03 0A 0B ... 3A 3B: reg, r/m
	template<int Bits>
	static void alu_r_rm(S *s)
	{
		const unsigned op = (s->opcode >> 3) & 7;
		const uint32_t m = fetch_op(s);
		const uint32_t v = Bits == 8 ? get_rm8(s, m) : get_rm16(s, m);
		if (Bits == 8)
			s->icount -= m >= 0xc0 ? T.alu_reg_reg8 : T.alu_reg_mem8;
		else
			s->icount -= m >= 0xc0 ? T.alu_reg_reg16 : T.alu_reg_mem16;
		const uint32_t r = x86_alu<Bits>(*s, op, reg<Bits>(s, m >> 3), v);
		if (op != X86_CMP)
			reg<Bits>(s, m >> 3) = r;
	}
	static void alu_al_imm8(S *s)
	{
		const unsigned op = (s->opcode >> 3) & 7;
		const uint32_t v = fetch_op(s);
		s->icount -= T.alu_reg_imm8;
		const uint32_t r = x86_alu<8>(*s, op, s->regs.b[0], v);
		if (op != X86_CMP)
			s->regs.b[0] = uint8_t(r);
	}
	static void alu_ax_imm16(S *s)
	{
		const unsigned op = (s->opcode >> 3) & 7;
		uint32_t v = fetch_op(s);
		v |= fetch_byte(s) << 8;
		s->icount -= T.alu_reg_imm16;
		const uint32_t r = x86_alu<16>(*s, op, s->regs.w[AX], v);
		if (op != X86_CMP)
			s->regs.w[AX] = uint16_t(r);
	}
	// 80 and 82
	static void group_b(S *s)
	{
		// The ModR/M byte of 80 comes through the decrypted view and that of 82 through the raw
		// one; the immediates are raw in both.
		const uint32_t m = s->opcode == 0x80 ? fetch_op(s) : fetch_byte(s);
		const unsigned op = (m >> 3) & 7;
		if (m >= 0xc0)
		{
			const uint32_t r = x86_alu<8>(*s, op, R8(s, m), fetch_byte(s));
			if (op != X86_CMP)
				R8(s, m) = uint8_t(r);
			s->icount -= T.alu_reg_imm8;
			return;
		}
		// The displacement stands before the immediate in the instruction, so the address has to
		// be decoded before fetch_byte reads the immediate.
		const uint32_t a = get_ea(s, m) & mask(s);
		const uint32_t d = rb(s, a);
		const uint32_t r = x86_alu<8>(*s, op, d, fetch_byte(s));
		if (op != X86_CMP)
			wb(s, a, r);
		s->icount -= op == X86_CMP ? T.alu_mem_imm8_ro : T.alu_mem_imm8;
	}
	// 81 and 83
	static void group_w(S *s)
	{
		const bool sx = s->opcode == 0x83;
		const uint32_t m = fetch_byte(s);
		const unsigned op = (m >> 3) & 7;
		// A lambda, so that the fetch happens where imm() is called: right after ModR/M for a
		// register, after the displacement for memory. Opcode 83 sign-extends its byte, so 0xfe
		// becomes 0xfffe, or -2.
		const auto imm = [s, sx]() DRUX_ALWAYS_INLINE {
			return sx ? uint32_t(int32_t(int8_t(fetch_byte(s)))) & 0xffff : fetch_word(s);
		};
		if (m >= 0xc0)
		{
			const uint32_t r = x86_alu<16>(*s, op, R(s, m), imm());
			if (op != X86_CMP)
				R(s, m) = uint16_t(r);
			s->icount -= sx ? T.alu_reg_imm8s : T.alu_reg_imm16;
			return;
		}
		const uint32_t a = get_ea(s, m) & mask(s);
		const uint32_t d = rw(s, a);
		const uint32_t r = x86_alu<16>(*s, op, d, imm());
		if (op != X86_CMP)
			ww(s, a, r);
		if (sx)
			s->icount -= op == X86_CMP ? T.alu_mem_imm8s_ro : T.alu_mem_imm8s;
		else
			s->icount -= op == X86_CMP ? T.alu_mem_imm16_ro : T.alu_mem_imm16;
	}

	/* ----- segment registers, prefixes and decimal adjusts: 00-3F ----- */

	// PUSH ES and PUSH CS charge before the write, PUSH SS and PUSH DS after it
	static void push_sreg(S *s)
	{
		// Bits 3 and 4 number the segment register: 06 gives ES, 0E gives CS, 16 gives SS and 1E
		// gives DS.
		const int index = (s->opcode >> 3) & 3;
		if (index < SS)
			s->icount -= T.push_sreg;
		push(s, s->sregs[index]);
		if (index >= SS)
			s->icount -= T.push_sreg;
	}
	static void pop_sreg(S *s)
	{
		// The index is never CS here: the opcode that would pop it, 0F, is taken by a later rule
		// of the table.
		const int index = (s->opcode >> 3) & 3;
		const uint32_t v = pop(s);
		if (!load_segment(s, index, v))
			return;
		s->icount -= T.pop_sreg;
		// The next instruction runs in the same step, so no interrupt comes between loading SS and
		// loading SP, when the stack address would be half changed.
		if (index == SS)
			s->chain = CHAIN_SS;
	}
	static void seg_prefix(S *s)
	{
		s->override_active = 1;
		// The base is captured now and lasts until the next step, or a link other than STI, clears
		// override_active. With several prefixes in a row the last one wins.
		s->override_base = s->base[(s->opcode >> 3) & 3];
		s->icount -= T.seg_override;
		s->chain = CHAIN_PREFIX;
	}
	static void lock_prefix(S *s)
	{
		// Costs as much as a NOP and has no other effect; the instruction behind it runs in the
		// same step.
		s->icount -= T.nop;
		s->chain = CHAIN_PREFIX;
	}
	static void daa(S *s)
	{
		// Corrects AL after adding packed decimal digits. 79 + 35 leaves 0xae: the low digit is
		// above 9, so 6 is added to give 0xb4; that is above 0x9f, so 0x60 is added to leave 0x14
		// with CF set, read as 114.
		uint32_t al = s->regs.b[0];
		bool cf = CF(s), af = s->AuxVal != 0;
		if (af || (al & 0x0f) > 9)
		{
			const uint32_t t = al + 6;
			al = t & 0xff;
			cf = cf || t > 0xff;
			af = true;
		}
		if (cf || al > 0x9f)
		{
			al = (al + 0x60) & 0xff;
			cf = true;
		}
		s->regs.b[0] = uint8_t(al);
		s->CarryVal = cf;
		s->AuxVal = af ? 0x10 : 0;
		x86_set_szpf<8>(*s, al);
		s->icount -= T.daa;
	}
	static void das(S *s)
	{
		// The high-digit test uses the value before the low correction, unlike daa. 12 - 35 leaves
		// 0xdd with CF and AF set: taking 6 gives 0xd7, taking 0x60 gives 0x77 with CF set, which
		// is -23 as a two-digit borrow.
		const uint32_t old = s->regs.b[0];
		uint32_t al = old;
		bool cf = CF(s), af = s->AuxVal != 0;
		if (af || (al & 0x0f) > 9)
		{
			const int32_t t = int32_t(al) - 6;
			al = uint32_t(t) & 0xff;
			cf = cf || t < 0;
			af = true;
		}
		if (cf || old > 0x9f)
		{
			al = (al - 0x60) & 0xff;
			cf = true;
		}
		s->regs.b[0] = uint8_t(al);
		s->CarryVal = cf;
		s->AuxVal = af ? 0x10 : 0;
		x86_set_szpf<8>(*s, al);
		s->icount -= T.das;
	}
	static void aaa_aas(S *s)
	{
		const bool aaa = s->opcode == 0x37;
		const uint32_t al = s->regs.b[0];
		if (s->AuxVal != 0 || (al & 0x0f) > 9)
		{
			if (aaa)
			{
				// From 0xfa up, adding 6 also carries out of AL, and AH takes that carry besides
				// its usual 1: AL = 0xfc leaves 2 in AL and adds 2 to AH.
				s->regs.b[1] = uint8_t(s->regs.b[1] + (al >= 0xfa ? 2 : 1));
				s->regs.b[0] = uint8_t((al + 6) & 0x0f);
			}
			else
			{
				s->regs.b[1] = uint8_t(s->regs.b[1] - 1);
				s->regs.b[0] = uint8_t((al - 6) & 0x0f);
			}
			s->AuxVal = 0x10;
			s->CarryVal = 1;
		}
		else
		{
			s->regs.b[0] = uint8_t(al & 0x0f);
			s->AuxVal = 0;
			s->CarryVal = 0;
		}
		s->icount -= aaa ? T.aaa : T.aas;
	}

	/* ----- 40-5F ----- */

	static void inc_r16(S *s)
	{
		uint16_t &r = R(s, s->opcode);
		r = uint16_t(x86_inc<16>(*s, r));
		s->icount -= T.incdec_reg16;
	}
	static void dec_r16(S *s)
	{
		uint16_t &r = R(s, s->opcode);
		r = uint16_t(x86_dec<16>(*s, r));
		s->icount -= T.incdec_reg16;
	}
	static void push_r16(S *s)
	{
		s->icount -= T.push_reg;
		const uint32_t r = s->opcode & 7;
		// With SP = 0x0100 the word stored at 0x00fe is 0x00fe on the 8086 and 80186 and 0x0100 on
		// the 80286.
		uint32_t v = s->regs.w[r];
		// the 8086 and 80186 push SP after the decrement; the 80286 the old SP
		if (r == SP && V != 286)
			v = (v - 2) & 0xffff;
		push(s, v);
	}
	static void pop_r16(S *s)
	{
		s->icount -= T.pop_reg;
		// pop() has already advanced SP when the register is written, so POP SP ends with the
		// popped value and not with that value plus 2.
		const uint32_t v = pop(s);
		R(s, s->opcode) = uint16_t(v);
	}

	/* ----- 60-6F: the 80186 and 80286 additions ----- */

	static void pusha(S *s)
	{
		s->icount -= T.pusha;
		// SP is saved before the first push, because the fifth word stored must be its value on
		// entry.
		const uint32_t t = s->regs.w[SP];
		for (uint32_t r : { AX, CX, DX, BX })
			push(s, s->regs.w[r]);
		push(s, t);
		for (uint32_t r : { BP, SI, DI })
			push(s, s->regs.w[r]);
	}
	static void popa(S *s)
	{
		s->icount -= T.popa;
		s->regs.w[DI] = uint16_t(pop(s));
		s->regs.w[SI] = uint16_t(pop(s));
		s->regs.w[BP] = uint16_t(pop(s));
		// The stored SP is read and dropped. SP ends 16 bytes higher through the pops themselves,
		// and loading the old value here would disturb the three registers still to come after BX.
		pop(s);
		s->regs.w[BX] = uint16_t(pop(s));
		s->regs.w[DX] = uint16_t(pop(s));
		s->regs.w[CX] = uint16_t(pop(s));
		s->regs.w[AX] = uint16_t(pop(s));
	}
	static void bound(S *s)
	{
		const uint32_t m = fetch_op(s);
		int32_t low;
		if (m >= 0xc0)
			low = int16_t(R(s, m));
		else
			low = int16_t(rw(s, get_ea(s, m) & mask(s)));
		const int32_t high = int16_t(rw(s, (s->ea + 2) & mask(s)));
		const int32_t i = int16_t(R(s, m >> 3));
		if (i < low || i > high)
		{
			// The array index is compared as signed and both bounds are allowed values. On a
			// failure pc goes back to the start of the instruction, prefixes included, so the
			// handler's return runs BOUND again.
			s->pc = s->inst_start;
			interrupt(s, 5);
		}
		s->icount -= T.bound;
	}
	static void arpl(S *s)
	{
		if ((s->msw & 1) == 0)
		{
			interrupt(s, 6);
			return;
		}
		s->icount -= T.arpl;
		const uint32_t m = fetch_op(s);
		const uint32_t d = get_rm16(s, m);
		const uint32_t sel = R(s, m >> 3);
		const uint32_t limit = (sel & 4) ? s->ldtr.limit : s->gdtr.limit;
		if ((sel & 0xfff8) < limit && (d & 3) < (sel & 3))
		{
			// Raises the requested privilege level in the low two bits of d to that of sel: 0x0010
			// against 0x001b becomes 0x0013. ZF reports whether a change was made, and ZeroVal = 0
			// means ZF set.
			put_back_rm16(s, m, (d & 0xfffc) | (sel & 3));
			s->ZeroVal = 0;
		}
		else
			s->ZeroVal = 1;
	}
	static void push_imm16(S *s)
	{
		uint32_t v = fetch_byte(s);
		s->icount -= T.push_imm;
		v |= fetch_byte(s) << 8;
		push(s, v);
	}
	static void push_imm8(S *s)
	{
		// The byte is sign-extended to a word, so 0x80 is pushed as 0xff80.
		const uint32_t v = uint32_t(int32_t(int8_t(fetch_byte(s)))) & 0xffff;
		s->icount -= T.push_imm;
		push(s, v);
	}
	static void imul_imm(S *s)
	{
		const bool byte = s->opcode == 0x6b;
		const uint32_t m = fetch_op(s);
		const int32_t src = int16_t(get_rm16(s, m));
		// The immediate follows any displacement, so it can be fetched only after get_rm16 has
		// decoded the operand.
		const int32_t imm = byte ? int32_t(int8_t(fetch_byte(s))) : int32_t(int16_t(fetch_word(s)));
		if (byte)
			s->icount -= m >= 0xc0 ? T.imul_imm8_reg : T.imul_imm8_mem;
		else
			s->icount -= m >= 0xc0 ? T.imul_imm16_reg : T.imul_imm16_mem;
		const int32_t p = src * imm;
		// CF and OF report that the signed product doesn't fit the register: 300 * 200 = 60000 is
		// above 32767, so both are set and the register keeps 0xea60. The product itself can't
		// overflow, the largest being 2 to the 30th.
		s->CarryVal = s->OverVal = (p < -32768 || p > 32767) ? 1 : 0;
		R(s, m >> 3) = uint16_t(p);
	}

	/* ----- strings ----- */

	static I86_INLINE int32_t step_of(const S *s, int bytes) { return s->DirVal * bytes; }

	// One element of a string instruction, by opcode.
	template<int Op>
	static I86_INLINE void element(S *s)
	{
		constexpr bool word = (Op & 1) != 0;
		constexpr int bytes = word ? 2 : 1;
		auto &w = s->regs.w;
		// Both addresses are worked out before SI and DI move. An override reaches the source
		// alone.
		const uint32_t src = (data_base(s) + w[SI]) & mask(s);
		const uint32_t dst = (s->base[ES] + w[DI]) & mask(s);
		if constexpr (Op == 0xa4 || Op == 0xa5)
		{
			if constexpr (word)
				ww(s, dst, rw(s, src));
			else
				wb(s, dst, rb(s, src));
			// The index registers move after the access and wrap at 16 bits, so a block that runs
			// off the end of a segment continues at its start.
			w[SI] = uint16_t(w[SI] + step_of(s, bytes));
			w[DI] = uint16_t(w[DI] + step_of(s, bytes));
		}
		else if constexpr (Op == 0xa6 || Op == 0xa7)
		{
			const uint32_t d = word ? rw(s, dst) : rb(s, dst);
			const uint32_t v = word ? rw(s, src) : rb(s, src);
			// The element at SI is the left operand and the one at DI is subtracted from it, so
			// the conditions after CMPS read as source against destination.
			x86_sub<word ? 16 : 8>(*s, v, d, 0);
			w[SI] = uint16_t(w[SI] + step_of(s, bytes));
			w[DI] = uint16_t(w[DI] + step_of(s, bytes));
		}
		else if constexpr (Op == 0xaa || Op == 0xab)
		{
			if constexpr (word)
				ww(s, dst, w[AX]);
			else
				wb(s, dst, s->regs.b[0]);
			w[DI] = uint16_t(w[DI] + step_of(s, bytes));
		}
		else if constexpr (Op == 0xac || Op == 0xad)
		{
			if constexpr (word)
				w[AX] = uint16_t(rw(s, src));
			else
				s->regs.b[0] = uint8_t(rb(s, src));
			w[SI] = uint16_t(w[SI] + step_of(s, bytes));
		}
		else if constexpr (Op == 0xae || Op == 0xaf)
		{
			const uint32_t d = word ? rw(s, dst) : rb(s, dst);
			// The accumulator is the left operand here and the memory element is subtracted from
			// it. Nothing but the flags and DI changes.
			if constexpr (word)
				x86_sub<16>(*s, w[AX], d, 0);
			else
				x86_sub<8>(*s, s->regs.b[0], d, 0);
			w[DI] = uint16_t(w[DI] + step_of(s, bytes));
		}
		else if constexpr (Op == 0x6c || Op == 0x6d)
		{
			if constexpr (word)
				ww(s, dst, rw_space(s->io, w[DX]));
			else
				wb(s, dst, rb_space(s->io, w[DX]));
			w[DI] = uint16_t(w[DI] + step_of(s, bytes));
		}
		else
		{
			if constexpr (word)
				ww_space(s->io, w[DX], rw(s, src));
			else
				wb_space(s->io, w[DX], rb(s, src));
			w[SI] = uint16_t(w[SI] + step_of(s, bytes));
		}
	}

	// The single, start and each-element costs of a string opcode.
	struct string_costs
	{
		uint8_t single, start, each;
	};
	static constexpr string_costs costs_of(int op)
	{
		switch (op)
		{
			case 0xa4: return { T.movs8, T.rep_movs8_start, T.rep_movs8_each };
			case 0xa5: return { T.movs16, T.rep_movs16_start, T.rep_movs16_each };
			case 0xa6: return { T.cmps8, T.rep_cmps8_start, T.rep_cmps8_each };
			case 0xa7: return { T.cmps16, T.rep_cmps16_start, T.rep_cmps16_each };
			case 0xaa: return { T.stos8, T.rep_stos8_start, T.rep_stos8_each };
			case 0xab: return { T.stos16, T.rep_stos16_start, T.rep_stos16_each };
			case 0xac: return { T.lods8, T.rep_lods8_start, T.rep_lods8_each };
			case 0xad: return { T.lods16, T.rep_lods16_start, T.rep_lods16_each };
			case 0xae: return { T.scas8, T.rep_scas8_start, T.rep_scas8_each };
			case 0xaf: return { T.scas16, T.rep_scas16_start, T.rep_scas16_each };
			case 0x6c: return { T.ins8, T.rep_ins8_start, T.rep_ins8_each };
			case 0x6d: return { T.ins16, T.rep_ins16_start, T.rep_ins16_each };
			case 0x6e: return { T.outs8, T.rep_outs8_start, T.rep_outs8_each };
			default:   return { T.outs16, T.rep_outs16_start, T.rep_outs16_each };
		}
	}

	// The move, compare, store, load and scan forms charge after their
	// accesses; INS and OUTS before them.
	template<int Op>
	static void string_single(S *s)
	{
		constexpr bool port = Op >= 0x6c && Op <= 0x6f;
		if constexpr (port)
			s->icount -= costs_of(Op).single;
		element<Op>(s);
		if constexpr (!port)
			s->icount -= costs_of(Op).single;
	}

	// The repeat loop: the budget is tested before each element, so a
	// resumed instruction always makes progress.
	template<int Op>
	static void repeat(S *s, int condition)
	{
		constexpr string_costs k = costs_of(Op);
		constexpr bool compares = Op == 0xa6 || Op == 0xa7 || Op == 0xae || Op == 0xaf;
		uint32_t count = s->regs.w[CX];
		// The start cost belongs to the whole instruction. A resumed one finds rep_in_progress set
		// and doesn't pay it again.
		if (!s->rep_in_progress)
			s->icount -= k.start;
		s->rep_in_progress = 0;
		if (compares)
			s->ZeroVal = condition ? 0 : 1;
		while (count != 0)
		{
			// Out of budget: the remaining count goes back to CX and pc to the first prefix, so
			// the next slice decodes the whole instruction again and goes on from there. SI and DI
			// are already right, since element() updates them in place.
			if (s->icount <= 0)
			{
				s->regs.w[CX] = uint16_t(count);
				s->pc = s->inst_start;
				s->rep_in_progress = 1;
				return;
			}
			count--;
			element<Op>(s);
			s->icount -= k.each;
			// REPE (condition 1) goes on while ZF is set and REPNE (0) while it is clear. The
			// element that ends the scan is counted: REPE CMPS with CX = 5 and its first
			// difference in the third element stops with CX = 2 and SI and DI just past it.
			if (compares && ZF(s) != (condition != 0))
				break;
		}
		s->regs.w[CX] = uint16_t(count);
	}

	// F2 and F3. Any number of overrides may follow, the last one winning.
	// A run as long as a segment never ends (IP comes round to it again): it
	// restarts at its first prefix, its overrides charged, so the slice ends.
	static void rep(S *s)
	{
		const int condition = s->opcode & 1;
		for (uint32_t overrides = 0;; overrides++)
		{
			const uint32_t op = fetch_op(s);
			switch (op)
			{
				case 0x26: case 0x2e: case 0x36: case 0x3e:
					if (overrides == REP_OVERRIDE_LIMIT)
					{
						s->pc = s->inst_start;
						// On a first pass the overrides were charged as they were read. A resumed
						// instruction reads them free of charge, so their cost is made up here, or
						// a run without end would take no time.
						if (s->rep_in_progress)
							s->icount -= int32_t(REP_OVERRIDE_LIMIT * T.seg_override);
						return;
					}
					s->override_active = 1;
					s->override_base = s->base[(op >> 3) & 3];
					if (!s->rep_in_progress)
						s->icount -= T.seg_override;
					continue;
				case 0xa4: repeat<0xa4>(s, condition); return;
				case 0xa5: repeat<0xa5>(s, condition); return;
				case 0xa6: repeat<0xa6>(s, condition); return;
				case 0xa7: repeat<0xa7>(s, condition); return;
				case 0xaa: repeat<0xaa>(s, condition); return;
				case 0xab: repeat<0xab>(s, condition); return;
				case 0xac: repeat<0xac>(s, condition); return;
				case 0xad: repeat<0xad>(s, condition); return;
				case 0xae: repeat<0xae>(s, condition); return;
				case 0xaf: repeat<0xaf>(s, condition); return;
				// These are string instructions from the 80186 on. On the 8086 they fall through
				// and run as ordinary opcodes.
				case 0x6c: case 0x6d: case 0x6e: case 0x6f:
					if constexpr (V != 86)
					{
						switch (op)
						{
							case 0x6c: repeat<0x6c>(s, condition); return;
							case 0x6d: repeat<0x6d>(s, condition); return;
							case 0x6e: repeat<0x6e>(s, condition); return;
							default:   repeat<0x6f>(s, condition); return;
						}
					}
					[[fallthrough]];
				default:
					// any other byte runs once, as if there were no prefix
					s->pc--;
					// pc is back on the byte, so run_links fetches it as a normal opcode.
					// Overrides gathered by this loop stay in force, because a prefix link doesn't
					// clear them.
					s->chain = CHAIN_PREFIX;
					return;
			}
		}
	}

	/* ----- 70-9F ----- */

	static I86_INLINE bool condition(const S *s, uint32_t c)
	{
		// Bits 1-3 of the opcode choose the test and bit 0 inverts it. 7D gives test 6, SF != OF,
		// inverted to SF == OF, which is JGE.
		bool r;
		switch ((c >> 1) & 7)
		{
			case 0: r = OF(s); break;
			case 1: r = CF(s); break;
			case 2: r = ZF(s); break;
			case 3: r = CF(s) || ZF(s); break;
			case 4: r = SF(s); break;
			case 5: r = PF(s); break;
			case 6: r = SF(s) != OF(s); break;
			default: r = ZF(s) || SF(s) != OF(s); break;
		}
		return (c & 1) ? !r : r;
	}
	static void jcc(S *s)
	{
		// The displacement is fetched whether or not the jump is taken, and it counts from the
		// instruction that follows.
		const int32_t d = int8_t(fetch_byte(s));
		if (condition(s, s->opcode))
		{
			s->pc += uint32_t(d);
			s->icount -= T.jcc_taken;
		}
		else
			s->icount -= T.jcc_not_taken;
	}
	static void test_rm8(S *s)
	{
		const uint32_t m = fetch_op(s);
		const uint32_t v = get_rm8(s, m);
		x86_set_logic<8>(*s, v & R8(s, m >> 3));
		s->icount -= m >= 0xc0 ? T.alu_reg_reg8 : T.alu_reg_mem8;
	}
	static void test_rm16(S *s)
	{
		const uint32_t m = fetch_op(s);
		const uint32_t v = get_rm16(s, m);
		x86_set_logic<16>(*s, v & R(s, m >> 3));
		s->icount -= m >= 0xc0 ? T.alu_reg_reg16 : T.alu_reg_mem16;
	}
	static void xchg_rm8(S *s)
	{
		const uint32_t m = fetch_op(s);
		const uint32_t v = get_rm8(s, m);
		const uint32_t r = R8(s, m >> 3);
		s->icount -= m >= 0xc0 ? T.xchg_reg_reg8 : T.xchg_reg_mem8;
		R8(s, m >> 3) = uint8_t(v);
		// Goes through s->ea, the address decoded before the register changed, so XCHG with a base
		// register as the other operand still writes to the old address.
		put_back_rm8(s, m, r);
	}
	static void xchg_rm16(S *s)
	{
		const uint32_t m = fetch_op(s);
		const uint32_t v = get_rm16(s, m);
		const uint32_t r = R(s, m >> 3);
		s->icount -= m >= 0xc0 ? T.xchg_reg_reg16 : T.xchg_reg_mem16;
		R(s, m >> 3) = uint16_t(v);
		put_back_rm16(s, m, r);
	}
	static void mov_rm8_r8(S *s)
	{
		const uint32_t m = fetch_byte(s);
		s->icount -= m >= 0xc0 ? T.mov_reg_reg8 : T.mov_mem_reg8;
		put_rm8(s, m, R8(s, m >> 3));
	}
	static void mov_rm16_r16(S *s)
	{
		const uint32_t m = fetch_byte(s);
		s->icount -= m >= 0xc0 ? T.mov_reg_reg16 : T.mov_mem_reg16;
		put_rm16(s, m, R(s, m >> 3));
	}
	static void mov_r8_rm8(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const uint32_t v = get_rm8(s, m);
		s->icount -= m >= 0xc0 ? T.mov_reg_reg8 : T.mov_reg_mem8;
		R8(s, m >> 3) = uint8_t(v);
	}
	static void mov_r16_rm16(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const uint32_t v = get_rm16(s, m);
		s->icount -= m >= 0xc0 ? T.mov_reg_reg8 : T.mov_reg_mem16;
		R(s, m >> 3) = uint16_t(v);
	}
	static void mov_rm16_sreg(S *s)
	{
		const uint32_t m = fetch_byte(s);
		s->icount -= m >= 0xc0 ? T.mov_reg_sreg : T.mov_mem_sreg;
		// fields 4-7: the 80286 raises 6; the 8086 family decodes two bits
		// of the field, so they store ES, CS, SS, DS
		if constexpr (V == 286)
			if ((m & 0x20) != 0)
			{
				interrupt(s, 6);
				return;
			}
		put_rm16(s, m, s->sregs[(m >> 3) & 3]);
	}
	static void lea(S *s)
	{
		const uint32_t m = fetch_byte(s);
		s->icount -= T.lea;
		if (m >= 0xc0)
		{
			// no address to load: the 80286 raises 6, the 8086 family changes nothing
			if constexpr (V == 286)
				interrupt(s, 6);
			return;
		}
		// No memory is read; get_ea is called for its offset and its cycles. A segment override
		// has no influence, since ea_offset doesn't include the base.
		get_ea(s, m);
		R(s, m >> 3) = s->ea_offset;
	}
	static void mov_sreg_rm16(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const uint32_t v = get_rm16(s, m);
		s->icount -= m >= 0xc0 ? T.mov_sreg_reg : T.mov_sreg_mem;
		// the 8086 family takes fields 4-7 as 0-3; on the 80286 they load nothing
		switch ((m >> 3) & (V == 286 ? 7 : 3))
		{
			case ES: load_segment(s, ES, v); break;
			case DS: load_segment(s, DS, v); break;
			case SS:
				if (load_segment(s, SS, v))
					s->chain = CHAIN_SS;
				break;
			default: break;   // CS (and 4-7 on the 80286) load nothing
		}
	}
	static void pop_rm16(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const uint32_t v = pop(s);
		s->icount -= m >= 0xc0 ? T.pop_reg : T.pop_mem;
		put_rm16(s, m, v);
	}
	// Opcode 90 would otherwise be XCHG AX,AX. Its own rule follows the XCHG rule in the table and
	// replaces it, giving NOP its own cost.
	static void nop(S *s) { s->icount -= T.nop; }
	static void xchg_ax(S *s)
	{
		uint16_t &r = R(s, s->opcode);
		const uint16_t t = r;
		r = s->regs.w[AX];
		s->regs.w[AX] = t;
		s->icount -= T.xchg_ax_reg;
	}
	static void cbw(S *s)
	{
		s->regs.b[1] = (s->regs.b[0] & 0x80) ? 0xff : 0;
		s->icount -= T.cbw;
	}
	static void cwd(S *s)
	{
		s->regs.w[DX] = (s->regs.w[AX] & 0x8000) ? 0xffff : 0;
		s->icount -= T.cwd;
	}
	static void call_far(S *s)
	{
		const uint32_t offset = fetch_word(s);
		const uint32_t sel = fetch_word(s);
		// Read after both operand words, so it points at the next instruction, and before
		// far_transfer changes the CS base.
		const uint32_t ret = ip(s);
		push(s, s->sregs[CS]);
		push(s, ret);
		far_transfer(s, sel, offset);
		s->icount -= T.call_far;
	}
	static void wait(S *s)
	{
		// While the test line holds the processor, pc is put back on the WAIT and the rest of the
		// slice is given up, so the line is looked at again in the next slice.
		if (s->test_state)
		{
			s->pc--;
			s->icount = 0;
			return;
		}
		s->icount -= T.wait;
	}
	static void pushf(S *s)
	{
		s->icount -= T.pushf;
		push(s, pushed_flags(s));
	}
	// The flag pop of POPF and IRET: a set TF runs one more instruction and
	// then interrupt 1 (the step loop's trap link), then a pending INTR.
	static void popf_step(S *s, uint32_t w)
	{
		s->icount -= T.popf;
		expand_flags(s, w);
		// With TF set the pending interrupt isn't looked at yet: run_links raises interrupt 1
		// after the next instruction and then tests the line itself.
		if (s->TF)
			s->chain = CHAIN_TRAP;
		else
			irq_check(s);
	}
	static void popf(S *s) { popf_step(s, pop(s)); }
	static void sahf(S *s)
	{
		// AH supplies SF, ZF, AF, PF and CF (mask 0xd5). expand_flags rewrites every flag, so the
		// high byte is composed first to carry OF, DF, IF and TF through unchanged.
		expand_flags(s, (compose_flags(s) & 0xff00) | (s->regs.b[1] & 0xd5));
		s->icount -= T.sahf;
	}
	static void lahf(S *s)
	{
		s->regs.b[1] = uint8_t(compose_flags(s));
		s->icount -= T.lahf;
	}

	/* ----- A0-BF ----- */

	static void mov_acc_moffs(S *s)
	{
		// The offset stands in the instruction itself, with no ModR/M byte. Bit 1 of the opcode
		// gives the direction and bit 0 the size.
		const uint32_t a = (data_base(s) + fetch_word(s)) & mask(s);
		switch (s->opcode)
		{
			case 0xa0: s->icount -= T.mov_al_moffs; s->regs.b[0] = uint8_t(rb(s, a)); break;
			case 0xa1: s->icount -= T.mov_ax_moffs; s->regs.w[AX] = uint16_t(rw(s, a)); break;
			case 0xa2: s->icount -= T.mov_moffs_al; wb(s, a, s->regs.b[0]); break;
			default:   s->icount -= T.mov_moffs_ax; ww(s, a, s->regs.w[AX]); break;
		}
	}
	static void test_al_imm8(S *s)
	{
		x86_set_logic<8>(*s, s->regs.b[0] & fetch_byte(s));
		s->icount -= T.alu_reg_imm8;
	}
	static void test_ax_imm16(S *s)
	{
		x86_set_logic<16>(*s, s->regs.w[AX] & fetch_word(s));
		s->icount -= T.alu_reg_imm16;
	}
	static void mov_r8_imm8(S *s)
	{
		R8(s, s->opcode) = uint8_t(fetch_byte(s));
		s->icount -= T.mov_reg_imm8;
	}
	static void mov_r16_imm16(S *s)
	{
		R(s, s->opcode) = uint16_t(fetch_word(s));
		s->icount -= T.mov_reg_imm16;
	}

	/* ----- shifts and rotates ----- */

	template<int Bits>
	static void shift(S *s, uint32_t m, int count_kind)
	{
		constexpr uint32_t M = (1u << Bits) - 1, MSB = 1u << (Bits - 1);
		const uint32_t v = Bits == 8 ? get_rm8(s, m) : get_rm16(s, m);
		// Kind 1 is a shift by one, 2 takes CL, and 0 an immediate byte that stands after any
		// displacement, hence after the operand is read. The count can reach 255, so the cases
		// below also cover counts beyond the operand's width.
		const uint32_t n = count_kind == 1 ? 1 : count_kind == 2 ? s->regs.b[2] : fetch_byte(s);
		const bool mem = m < 0xc0;
		const uint8_t base = !mem ? T.shift_reg_base : Bits == 8 ? T.shift_mem8_base : T.shift_mem16_base;
		// A zero count changes no flag and writes nothing back, but the operand has been read and
		// the base cost is charged.
		if (n == 0)
		{
			s->icount -= base;
			return;
		}
		if (n == 1)
			s->icount -= !mem ? T.shift_reg_1 : Bits == 8 ? T.shift_mem8_1 : T.shift_mem16_1;
		else
			s->icount -= base + (!mem ? T.shift_reg_extra : Bits == 8 ? T.shift_mem8_extra : T.shift_mem16_extra);
		uint32_t r;
		switch ((m >> 3) & 7)
		{
			case 0:   // ROL
			{
				// Whole turns drop out: an 8-bit rotate by 9 acts as one by 1. A rotate by 8
				// leaves the value alone but still loads CF from it. OF is set for a count of 1
				// alone.
				const uint32_t k = n % Bits;
				r = k != 0 ? ((v << k) | (v >> (Bits - k))) & M : v;
				s->CarryVal = r & 1;
				if (n == 1)
					s->OverVal = ((v ^ r) & MSB) != 0;
				break;
			}
			case 1:   // ROR
			{
				const uint32_t k = n % Bits;
				r = k != 0 ? ((v >> k) | (v << (Bits - k))) & M : v;
				s->CarryVal = (r & MSB) != 0;
				if (n == 1)
					s->OverVal = ((v ^ r) & MSB) != 0;
				break;
			}
			case 2:   // RCL, through a (Bits + 1)-bit value
			case 3:   // RCR
			{
				constexpr uint64_t M1 = (uint64_t(1) << (Bits + 1)) - 1;
				const uint32_t k = n % (Bits + 1);
				// CF sits above the operand, making a 9- or 17-bit ring. For bytes, RCL by 1 of
				// 0x80 with CF set: x = 0x180 turns into 0x101, so the result is 0x01 and CF is
				// set.
				uint64_t x = v | (uint64_t(CF(s) ? 1 : 0) << Bits);
				if (k != 0)
				{
					if (((m >> 3) & 7) == 2)
						x = ((x << k) | (x >> (Bits + 1 - k))) & M1;
					else
						x = ((x >> k) | (x << (Bits + 1 - k))) & M1;
				}
				r = uint32_t(x) & M;
				s->CarryVal = int32_t((x >> Bits) & 1);
				if (n == 1)
					s->OverVal = ((v ^ r) & MSB) != 0;
				break;
			}
			case 5:   // SHR
				if (n <= Bits)
				{
					// CF is the last bit shifted out, so a count equal to the width leaves the old
					// top bit in CF and a result of 0. Larger counts clear both.
					s->CarryVal = (v >> (n - 1)) & 1;
					r = n == Bits ? 0 : v >> n;
				}
				else
				{
					s->CarryVal = 0;
					r = 0;
				}
				if (n == 1)
					s->OverVal = (v & MSB) != 0;
				s->AuxVal = 0x10;
				x86_set_szpf<Bits>(*s, r);
				break;
			case 7:   // SAR
			{
				// Sign extension makes the host's shift bring in copies of the sign: 0x80 by 3 is
				// -128 >> 3 = -16, or 0xf0. Past the width the result and CF are nothing but sign
				// bits.
				const int32_t sv = x86_sign_extend<Bits>(v);
				if (n <= Bits)
				{
					s->CarryVal = (sv >> (n - 1)) & 1;
					r = uint32_t(sv >> n) & M;
				}
				else
				{
					s->CarryVal = sv < 0;
					r = sv < 0 ? M : 0;
				}
				if (n == 1)
					s->OverVal = 0;
				s->AuxVal = 0x10;
				x86_set_szpf<Bits>(*s, r);
				break;
			}
			default:  // SHL, /4 and /6
				if (n <= Bits)
				{
					// The last bit to leave at the top is bit Bits - n. For bytes, 0x81 by 1 moves
					// bit 7 into CF and leaves 0x02; the top bit has changed, so OF is set.
					s->CarryVal = (v >> (Bits - n)) & 1;
					r = n == Bits ? 0 : (v << n) & M;
				}
				else
				{
					s->CarryVal = 0;
					r = 0;
				}
				if (n == 1)
					s->OverVal = ((v ^ r) & MSB) != 0;
				s->AuxVal = 0x10;
				x86_set_szpf<Bits>(*s, r);
				break;
		}
		if constexpr (Bits == 8)
			put_back_rm8(s, m, r);
		else
			put_back_rm16(s, m, r);
	}
	static void shift_b(S *s)
	{
		const int kind = s->opcode == 0xd0 ? 1 : s->opcode == 0xd2 ? 2 : 0;
		shift<8>(s, fetch_byte(s), kind);
	}
	static void shift_w(S *s)
	{
		const int kind = s->opcode == 0xd1 ? 1 : s->opcode == 0xd3 ? 2 : 0;
		shift<16>(s, fetch_byte(s), kind);
	}

	/* ----- C0-CF ----- */

	static void ret_near(S *s)
	{
		if (s->opcode == 0xc2)
		{
			// The immediate has to be fetched before jump_ip moves pc. It is added to SP after the
			// return address is popped, releasing the caller's arguments.
			const uint32_t imm = fetch_word(s);
			const uint32_t new_ip = pop(s);
			s->regs.w[SP] = uint16_t(s->regs.w[SP] + imm);
			jump_ip(s, new_ip);
			s->icount -= T.ret_near_imm;
			return;
		}
		jump_ip(s, pop(s));
		s->icount -= T.ret_near;
	}
	static void ret_far(S *s)
	{
		// Fetched while pc is still in this instruction, since far_transfer replaces it.
		const uint32_t imm = s->opcode == 0xca ? fetch_word(s) : 0;
		const uint32_t offset = pop(s);
		const uint32_t sel = pop(s);
		far_transfer(s, sel, offset);
		if (s->opcode == 0xca)
		{
			s->regs.w[SP] = uint16_t(s->regs.w[SP] + imm);
			s->icount -= T.ret_far_imm;
		}
		else
			s->icount -= T.ret_far;
	}
	static void load_far_pointer(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const uint32_t offset = m >= 0xc0 ? R(s, m) : rw(s, get_ea(s, m) & mask(s));
		R(s, m >> 3) = uint16_t(offset);
		// The selector is found through the saved s->ea. The offset may just have overwritten the
		// base register of the address, as in LES BX,[BX], so decoding again would go astray.
		const uint32_t sel = rw(s, (s->ea + 2) & mask(s));
		if (!load_segment(s, s->opcode == 0xc4 ? ES : DS, sel))
			return;
		s->icount -= T.load_far_ptr;
	}
	static void mov_rm8_imm8(S *s)
	{
		const uint32_t m = fetch_byte(s);
		if (m >= 0xc0)
		{
			s->icount -= T.mov_reg_imm8;
			R8(s, m) = uint8_t(fetch_byte(s));
			return;
		}
		s->icount -= T.mov_mem_imm8;
		// The address comes first because its displacement precedes the immediate. mov_rm16_imm16
		// keeps the same order.
		const uint32_t a = get_ea(s, m) & mask(s);
		wb(s, a, fetch_byte(s));
	}
	static void mov_rm16_imm16(S *s)
	{
		const uint32_t m = fetch_byte(s);
		if (m >= 0xc0)
		{
			s->icount -= T.mov_reg_imm16;
			R(s, m) = uint16_t(fetch_word(s));
			return;
		}
		s->icount -= T.mov_mem_imm16;
		const uint32_t a = get_ea(s, m) & mask(s);
		ww(s, a, fetch_word(s));
	}
	static void enter(S *s)
	{
		const uint32_t size = fetch_word(s);
		const uint32_t level = fetch_byte(s);
		s->icount -= level == 0 ? T.enter_level0 : level == 1 ? T.enter_level1 : T.enter_base + level * T.enter_per_level;
		const uint32_t old_bp = s->regs.w[BP];
		push(s, old_bp);
		// The new frame starts at the saved BP. ENTER 8,0 with SP = 0x0100 stores BP at 0x00fe,
		// sets BP to 0x00fe and leaves SP at 0x00f6.
		const uint32_t frame = s->regs.w[SP];
		if (level > 0)
		{
			const uint32_t seg = s->override_active ? s->override_base : s->base[SS];
			// Copies level - 1 frame pointers from the words just below the old BP, then adds the
			// new frame's own. Level 2 copies the one at old BP - 2 and pushes frame after it.
			for (uint32_t i = 1; i < level; i++)
				push(s, rw(s, (seg + ((old_bp - 2 * i) & 0xffff)) & mask(s)));
			push(s, frame);
		}
		s->regs.w[BP] = uint16_t(frame);
		s->regs.w[SP] = uint16_t(s->regs.w[SP] - size);
	}
	static void leave(S *s)
	{
		s->icount -= T.leave;
		// Drops the local variables in one move, whatever their size, leaving SP at the saved BP.
		// This undoes enter.
		s->regs.w[SP] = s->regs.w[BP];
		s->regs.w[BP] = uint16_t(pop(s));
	}
	static void int3(S *s)
	{
		s->icount -= T.int3;
		interrupt(s, 3);
	}
	static void int_imm(S *s)
	{
		const uint32_t vector = fetch_byte(s);
		s->icount -= T.int_imm;
		interrupt(s, int(vector));
	}
	static void into(S *s)
	{
		if (OF(s))
		{
			s->icount -= T.into_taken;
			interrupt(s, 4);
		}
		else
			s->icount -= T.into_not_taken;
	}
	static void iret(S *s)
	{
		s->icount -= T.iret;
		const uint32_t offset = pop(s);
		const uint32_t sel = pop(s);
		// If the return selector raised an exception, the flags word stays on the stack and the
		// flags now belong to that handler, so nothing more may be popped.
		if (!far_transfer(s, sel, offset))
			return;
		popf_step(s, pop(s));
	}

	/* ----- D0-DF ----- */

	static void divide_error(S *s) { interrupt(s, 0); }
	static void aam(S *s)
	{
		const uint32_t b = fetch_byte(s);
		s->icount -= T.aam;
		if (b == 0)
		{
			divide_error(s);
			return;
		}
		const uint32_t al = s->regs.b[0];
		// The immediate is the number base, ten in the usual encoding: AL = 63 gives AH = 6 and AL
		// = 3. A base of zero raises the divide error above, before any register changes.
		s->regs.b[1] = uint8_t(al / b);
		s->regs.b[0] = uint8_t(al % b);
		s->SignVal = s->ZeroVal = int16_t(s->regs.w[AX]);
		s->ParityVal = s->regs.b[0];
	}
	static void aad(S *s)
	{
		const uint32_t b = fetch_byte(s);
		s->icount -= T.aad;
		// The reverse of aam: AH = 6 and AL = 3 with base 10 give AL = 63. AH is read here, so it
		// can be cleared only afterwards.
		s->regs.b[0] = uint8_t(s->regs.b[1] * b + s->regs.b[0]);
		s->regs.b[1] = 0;
		s->ZeroVal = s->regs.b[0];
		s->SignVal = 0;
		s->ParityVal = s->regs.b[0];
	}
	static void xlat(S *s)
	{
		s->icount -= T.xlat;
		s->regs.b[0] = uint8_t(rb(s, (data_base(s) + s->regs.w[BX] + s->regs.b[0]) & mask(s)));
	}
	static void escape(S *s)
	{
		const uint32_t m = fetch_byte(s);
		s->icount -= T.nop;
		// No coprocessor operation is carried out. The operand is still decoded, which moves pc
		// past its displacement, and read once so the access shows on the bus; the value is
		// dropped.
		if (m < 0xc0)
			rb(s, get_ea(s, m) & mask(s));
	}

	/* ----- E0-EF ----- */

	static void loops(S *s)
	{
		const int32_t d = int8_t(fetch_byte(s));
		uint16_t &cx = s->regs.w[CX];
		bool taken;
		switch (s->opcode)
		{
			// CX is decremented before the test and without touching the flags, so entering a loop
			// with CX = 0 wraps to 0xffff and makes 65,536 passes. The default case, JCXZ, tests
			// CX without decrementing it.
			case 0xe0: cx--; taken = cx != 0 && !ZF(s); s->icount -= taken ? T.loop_taken : T.loop_not_taken; break;
			case 0xe1: cx--; taken = cx != 0 && ZF(s); s->icount -= taken ? T.loope_taken : T.loope_not_taken; break;
			case 0xe2: cx--; taken = cx != 0; s->icount -= taken ? T.loop_taken : T.loop_not_taken; break;
			default:   taken = cx == 0; s->icount -= taken ? T.jcxz_taken : T.jcxz_not_taken; break;
		}
		if (taken)
			s->pc += uint32_t(d);
	}
	static void in_out(S *s)
	{
		const uint32_t op = s->opcode;
		// Opcodes with bit 3 set take a full 16-bit port from DX; the others take an immediate
		// byte, so they reach ports 0 to 255.
		const uint32_t port = (op & 8) ? s->regs.w[DX] : fetch_byte(s);
		switch (op)
		{
			case 0xe4: s->icount -= T.in_imm8; s->regs.b[0] = uint8_t(rb_space(s->io, port)); break;
			case 0xe5: s->icount -= T.in_imm16; s->regs.w[AX] = uint16_t(rw_space(s->io, port)); break;
			case 0xe6: s->icount -= T.out_imm8; wb_space(s->io, port, s->regs.b[0]); break;
			case 0xe7: s->icount -= T.out_imm16; ww_space(s->io, port, s->regs.w[AX]); break;
			case 0xec: s->icount -= T.in_dx8; s->regs.b[0] = uint8_t(rb_space(s->io, port)); break;
			case 0xed: s->icount -= T.in_dx16; s->regs.w[AX] = uint16_t(rw_space(s->io, port)); break;
			case 0xee: s->icount -= T.out_dx8; wb_space(s->io, port, s->regs.b[0]); break;
			default:   s->icount -= T.out_dx16; ww_space(s->io, port, s->regs.w[AX]); break;
		}
	}
	static void call_near(S *s)
	{
		const uint32_t d = fetch_word(s);
		// Taken after the displacement is fetched, so it is the address of the next instruction
		// and also the origin of the jump. 0x0103 plus 0xfffd is 0x10100, which jump_ip cuts to
		// 0x0100.
		const uint32_t ret = ip(s);
		push(s, ret);
		jump_ip(s, ret + d);
		s->icount -= T.call_near;
	}
	static void jmp_near(S *s)
	{
		const uint32_t d = fetch_word(s);
		jump_ip(s, ip(s) + d);
		s->icount -= T.jmp_near;
	}
	static void jmp_far(S *s)
	{
		const uint32_t offset = fetch_word(s);
		const uint32_t sel = fetch_word(s);
		far_transfer(s, sel, offset);
		s->icount -= T.jmp_far;
	}
	static void jmp_short(S *s)
	{
		// Counted from the byte after the displacement, so EB FE (-2) jumps to itself.
		const int32_t d = int8_t(fetch_byte(s));
		s->pc += uint32_t(d);
		s->icount -= T.jmp_short;
	}

	/* ----- F0-FF ----- */

	static void hlt(S *s)
	{
		// execute() gives away whole slices while this is set; interrupt() clears it. pc already
		// stands after the HLT, so the handler returns to the next instruction.
		s->halted = 1;
		s->icount = 0;
	}
	static void flag_ops(S *s)
	{
		s->icount -= T.flag_op;
		// The F8 rule of the table also matches FE and FF, but later rules take those two, so the
		// default case is FD alone.
		switch (s->opcode)
		{
			case 0xf5: s->CarryVal = !CF(s); break;
			case 0xf8: s->CarryVal = 0; break;
			case 0xf9: s->CarryVal = 1; break;
			case 0xfa: s->IF = 0; break;
			case 0xfb: s->IF = 1; s->chain = CHAIN_STI; break;   // the next instruction, then a pending INTR
			case 0xfc: s->DirVal = 1; break;
			default:   s->DirVal = -1; break;
		}
	}
	template<int Bits>
	static void unary(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const bool mem = m < 0xc0;
		// The operand is read for every form of the group before the switch, and the immediate of
		// TEST, when there is one, comes after it in the instruction.
		const uint32_t v = Bits == 8 ? get_rm8(s, m) : get_rm16(s, m);
		const auto put = [s, m](uint32_t r) DRUX_ALWAYS_INLINE {
			if constexpr (Bits == 8)
				put_back_rm8(s, m, r);
			else
				put_back_rm16(s, m, r);
		};
		auto &w = s->regs.w;
		switch ((m >> 3) & 7)
		{
			case 0:
			case 1:
			{
				const uint32_t imm = Bits == 8 ? fetch_byte(s) : fetch_word(s);
				x86_set_logic<Bits>(*s, v & imm);
				if (Bits == 8)
					s->icount -= mem ? T.alu_mem_imm8_ro : T.alu_reg_imm8;
				else
					s->icount -= mem ? T.alu_mem_imm16_ro : T.alu_reg_imm16;
				break;
			}
			case 2:
				// NOT leaves the flags alone, so no flag helper is called. NEG below is computed
				// as 0 - v and takes its flags from that subtraction.
				put(~v & ((1u << Bits) - 1));
				s->icount -= Bits == 8 ? (mem ? T.negnot_mem8 : T.negnot_reg8) : (mem ? T.negnot_mem16 : T.negnot_reg16);
				break;
			case 3:
				put(x86_sub<Bits>(*s, 0, v, 0));
				s->icount -= Bits == 8 ? (mem ? T.negnot_mem8 : T.negnot_reg8) : (mem ? T.negnot_mem16 : T.negnot_reg16);
				break;
			case 4:   // MUL: SF and PF from the accumulator before, ZF from the product
			case 5:   // IMUL
			{
				const bool sign = ((m >> 3) & 7) == 5;
				// Saved because the product overwrites AL, while the flags below still need the
				// old value.
				const uint8_t old_al = s->regs.b[0];
				if constexpr (Bits == 8)
				{
					const int32_t p = sign ? int32_t(int8_t(old_al)) * int8_t(v) : int32_t(old_al * v);
					w[AX] = uint16_t(p);
					// CF and OF say that the upper half holds something of value: AH not zero for
					// MUL, a product outside a signed byte for IMUL. 16 * 16 = 256 sets them, and
					// -1 * 5 = -5 clears them although AH is 0xff.
					s->CarryVal = s->OverVal = sign ? (p < -128 || p > 127) : (s->regs.b[1] != 0);
					s->SignVal = int8_t(old_al);
					s->ZeroVal = w[AX];
					s->icount -= sign ? (mem ? T.imul_mem8 : T.imul_reg8) : (mem ? T.mul_mem8 : T.mul_reg8);
				}
				else
				{
					const uint16_t old_ax = w[AX];
					const int64_t p = sign ? int64_t(int16_t(old_ax)) * int16_t(v) : int64_t(uint32_t(old_ax) * v);
					w[AX] = uint16_t(p);
					w[DX] = uint16_t(uint64_t(p) >> 16);
					s->CarryVal = s->OverVal = sign ? (p < -32768 || p > 32767) : (w[DX] != 0);
					s->SignVal = int16_t(old_ax);
					// The 32-bit product is reduced to 0 or 1, so ZF comes out set when both
					// halves are zero.
					s->ZeroVal = (w[AX] | w[DX]) != 0;
					s->icount -= sign ? (mem ? T.imul_mem16 : T.imul_reg16) : (mem ? T.mul_mem16 : T.mul_reg16);
				}
				s->ParityVal = old_al;
				break;
			}
			case 6:   // DIV: the quotient is tested before any division
			{
				if constexpr (Bits == 8)
				{
					s->icount -= mem ? T.div_mem8 : T.div_reg8;
					const uint32_t n = w[AX];
					// AX = 0x0200 divided by 2 is 256, which doesn't fit AL, so interrupt 0 is
					// raised with AX unchanged. Testing v first keeps the host from dividing by
					// zero.
					if (v == 0 || n / v > 0xff)
					{
						divide_error(s);
						return;
					}
					s->regs.b[0] = uint8_t(n / v);
					s->regs.b[1] = uint8_t(n % v);
				}
				else
				{
					s->icount -= mem ? T.div_mem16 : T.div_reg16;
					const uint32_t n = uint32_t(w[DX]) << 16 | w[AX];
					if (v == 0 || n / v > 0xffff)
					{
						divide_error(s);
						return;
					}
					w[AX] = uint16_t(n / v);
					w[DX] = uint16_t(n % v);
				}
				break;
			}
			default:  // IDIV, in 64 bits: no quotient can trap the host
			{
				if constexpr (Bits == 8)
				{
					s->icount -= mem ? T.idiv_mem8 : T.idiv_reg8;
					const int64_t n = int16_t(w[AX]), d = int8_t(v);
					if (d == 0 || n / d < -128 || n / d > 127)
					{
						divide_error(s);
						return;
					}
					s->regs.b[0] = uint8_t(n / d);
					s->regs.b[1] = uint8_t(n % d);
				}
				else
				{
					s->icount -= mem ? T.idiv_mem16 : T.idiv_reg16;
					// DX:AX = 0x80000000 divided by -1 would overflow a 32-bit host division; in
					// 64 bits it is 2147483648, which the range test turns into a divide error.
					// The remainder takes the dividend's sign: -7 by 2 gives -3 and -1.
					const int64_t n = int32_t(uint32_t(w[DX]) << 16 | w[AX]), d = int16_t(v);
					if (d == 0 || n / d < -32768 || n / d > 32767)
					{
						divide_error(s);
						return;
					}
					w[AX] = uint16_t(n / d);
					w[DX] = uint16_t(n % d);
				}
				break;
			}
		}
	}
	static void group_fe(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const uint32_t v = get_rm8(s, m);
		s->icount -= m >= 0xc0 ? T.incdec_reg8 : T.incdec_mem8;
		put_back_rm8(s, m, ((m >> 3) & 7) == 0 ? x86_inc<8>(*s, v) : x86_dec<8>(*s, v));
	}
	static void group_ff(S *s)
	{
		const uint32_t m = fetch_byte(s);
		const bool mem = m < 0xc0;
		switch ((m >> 3) & 7)
		{
			case 0:
			case 1:
			{
				const uint32_t v = get_rm16(s, m);
				s->icount -= mem ? T.incdec_mem16 : T.incdec_reg16;
				put_back_rm16(s, m, ((m >> 3) & 7) == 0 ? x86_inc<16>(*s, v) : x86_dec<16>(*s, v));
				break;
			}
			case 2:
			{
				// The target is read before the push, so CALL SP goes to the old SP, and a push
				// that overwrites the pointer in memory doesn't change the destination.
				const uint32_t target = get_rm16(s, m);
				s->icount -= mem ? T.call_mem : T.call_reg;
				push(s, ip(s));
				jump_ip(s, target);
				break;
			}
			case 3:
			{
				s->icount -= T.call_far_mem;
				const uint32_t offset = get_rm16(s, m);
				push(s, s->sregs[CS]);
				push(s, ip(s));
				far_transfer(s, rw(s, (s->ea + 2) & mask(s)), offset);
				break;
			}
			case 4:
			{
				const uint32_t target = get_rm16(s, m);
				s->icount -= mem ? T.jmp_mem : T.jmp_reg;
				jump_ip(s, target);
				break;
			}
			case 5:
			{
				s->icount -= T.jmp_far_mem;
				// A far pointer has its offset at ea and its selector at ea + 2. get_rm16 sets
				// s->ea, so it must finish before the selector is read, which is why the offset
				// has a statement of its own.
				const uint32_t offset = get_rm16(s, m);
				far_transfer(s, rw(s, (s->ea + 2) & mask(s)), offset);
				break;
			}
			case 6:
			{
				const uint32_t v = get_rm16(s, m);
				s->icount -= mem ? T.push_mem : T.push_reg;
				push(s, v);
				break;
			}
			default:
				// only the ModR/M byte is consumed, at the cost of the PUSH the
				// chip runs for it: a run of FF bytes must still spend time
				s->icount -= mem ? T.push_mem : T.push_reg;
				break;
		}
	}

	/* ----- 0F: the 80286 system instructions ----- */

	static I86_INLINE void set_zf(S *s, bool z) { s->ZeroVal = z ? 0 : 1; }
	// The descriptor of sel in its table when (sel & FFF8h) lies below the
	// table's limit; null otherwise.
	static bool descriptor(S *s, uint32_t sel, uint32_t &at)
	{
		const bool local = (sel & 4) != 0;
		if ((sel & 0xfff8) >= (local ? s->ldtr.limit : s->gdtr.limit))
			return false;
		// at is written on success alone, so callers give it a value of their own beforehand.
		// Selector 0x2b has bit 2 clear, so it means the entry at 0x28 of the global table.
		at = (local ? s->ldtr.base : s->gdtr.base) + (sel & 0xfff8);
		return true;
	}
	static void load_table_register(S *s, i86_descriptor_register &r, uint32_t sel)
	{
		r.sel = uint16_t(sel);
		if ((sel & 0xfff8) >= s->gdtr.limit)
		{
			interrupt(s, 13);
			return;
		}
		// The descriptor is taken from the global table whatever bit 2 of the selector says; its
		// layout is the one protected_load reads.
		const uint32_t at = s->gdtr.base + (sel & 0xfff8);
		const uint32_t w2 = rw(s, (at + 4) & mask(s));
		r.limit = uint16_t(rw(s, at & mask(s)));
		r.base = rw(s, (at + 2) & mask(s)) | (w2 & 0xff) << 16;
		r.rights = uint8_t(w2 >> 8);
	}
	// The byte at offset o of the memory operand, the offset wrapping within its segment.
	static I86_INLINE uint32_t operand_at(S *s, uint32_t o)
	{
		// Subtracting ea_offset gives back the segment base, override included. With ea_offset =
		// 0xfffe, the byte at o = 2 is at offset 0 of the same segment.
		return ((s->ea - s->ea_offset) + ((s->ea_offset + o) & 0xffff)) & mask(s);
	}
	static void op_0f(S *s)
	{
		const uint32_t op2 = fetch_op(s);
		const bool pe = (s->msw & 1) != 0;
		// True when the current privilege level, the low two bits of CS, isn't 0 in protected
		// mode, that is, when the privileged instructions below must raise 13.
		const bool privileged = pe && (s->sregs[CS] & 3) != 0;
		switch (op2)
		{
			case 0x00:
			{
				const uint32_t m = fetch_op(s);
				if (!pe)
				{
					interrupt(s, 6);
					return;
				}
				static constexpr uint8_t cost[8] = { T.sldt_str, T.sldt_str, T.lldt_ltr, T.lldt_ltr,
				                                     T.verr_verw, T.verr_verw, 0, 0 };
				s->icount -= cost[(m >> 3) & 7];
				switch ((m >> 3) & 7)
				{
					case 0: put_rm16(s, m, s->ldtr.sel); break;
					case 1: put_rm16(s, m, s->tr.sel); break;
					case 2:
					case 3:
						if (privileged)
						{
							interrupt(s, 13);
							return;
						}
						load_table_register(s, ((m >> 3) & 7) == 2 ? s->ldtr : s->tr, get_rm16(s, m));
						break;
					case 4:
					case 5:
					{
						const uint32_t sel = get_rm16(s, m);
						uint32_t at = 0;
						const bool pass = descriptor(s, sel, at);
						// The access byte of the descriptor. With bit 3 marking code and bit 1
						// readable code or writable data, 0x92 passes both tests, 0x9a (readable
						// code) passes VERR alone, and 0x98 (execute only) passes neither.
						const uint32_t a = pass ? rb(s, (at + 5) & mask(s)) : 0;
						if (((m >> 3) & 7) == 4)
							set_zf(s, pass && ((a & 0x0a) == 0x0a || (a & 0x08) == 0));
						else
							set_zf(s, pass && (a & 0x0a) == 0x02);
						break;
					}
					default: interrupt(s, 6); break;
				}
				return;
			}
			case 0x01:
			{
				const uint32_t m = fetch_op(s);
				const uint32_t r = (m >> 3) & 7;
				static constexpr uint8_t cost[8] = { T.sgdt, T.sidt, T.lgdt, T.lidt, T.smsw, 0, T.lmsw, 0 };
				s->icount -= cost[r];
				switch (r)
				{
					case 0:
					case 1:
					{
						const i86_descriptor_register &t = r == 0 ? s->gdtr : s->idtr;
						if (m >= 0xc0)
							R(s, m) = t.limit;
						else
						{
							get_ea(s, m);
							ww(s, operand_at(s, 0), t.limit);
						}
						// The table base has 24 bits: a word at offset 2 and a byte at offset 4.
						// The sixth byte of the operand isn't written.
						ww(s, operand_at(s, 2), t.base & 0xffff);
						wb(s, operand_at(s, 4), (t.base >> 16) & 0xff);
						break;
					}
					case 2:
					case 3:
					{
						if (privileged)
						{
							interrupt(s, 13);
							return;
						}
						i86_descriptor_register &t = r == 2 ? s->gdtr : s->idtr;
						const uint32_t limit = m >= 0xc0 ? R(s, m) : rw(s, get_ea(s, m) & mask(s));
						// The whole operand is read before the register changes, so limit and base
						// are replaced together.
						const uint32_t base = rw(s, operand_at(s, 2)) | rb(s, operand_at(s, 4)) << 16;
						t.limit = uint16_t(limit);
						t.base = base;
						break;
					}
					case 4: put_rm16(s, m, s->msw); break;
					case 6:
					{
						if (privileged)
						{
							interrupt(s, 13);
							return;
						}
						const uint32_t v = get_rm16(s, m);
						// Bit 0, which turns protected mode on, can be set here but not cleared,
						// because the old bit is or-ed back in. The other bits are taken from the
						// operand.
						s->msw = uint16_t(v | (s->msw & 1));
						break;
					}
					default: interrupt(s, 6); break;
				}
				return;
			}
			case 0x02:
			case 0x03:
			{
				if (op2 == 0x03 && !pe)
				{
					interrupt(s, 6);
					return;
				}
				s->icount -= T.lar_lsl;
				const uint32_t m = fetch_op(s);
				const uint32_t sel = get_rm16(s, m);
				uint32_t at = 0;
				if (!descriptor(s, sel, at))
				{
					set_zf(s, false);
					return;
				}
				set_zf(s, true);
				// LAR returns the access byte in the upper half of the register with the lower
				// half zero; LSL returns the limit. When the selector lies outside its table ZF is
				// cleared and the register keeps its value.
				R(s, m >> 3) = uint16_t(op2 == 0x02 ? rw(s, (at + 4) & mask(s)) & 0xff00 : rw(s, at & mask(s)));
				return;
			}
			case 0x06:
				s->icount -= T.clts;
				if (privileged)
				{
					interrupt(s, 13);
					return;
				}
				// Clears bit 3, the task-switched flag, and leaves the rest of the status word.
				s->msw &= uint16_t(~8u);
				return;
			default: interrupt(s, 6); return;
		}
	}
};

// The opcode table of a variant: a later rule replaces an earlier one; what
// no rule takes is undefined.
template<int V, int W>
struct rules
{
	using C = core<V, W>;
	// Puts op_invalid in place of a handler the variant doesn't have. The handler is still named
	// in the table's source, so it has to compile for each variant, including those that don't use
	// it.
	template<bool Has>
	static constexpr op_handler only(op_handler h)
	{
		return Has ? h : &C::op_invalid;
	}
	// clang-format off
	static constexpr rule list[] = {
		// the ALU rows 00-3F: r/m8,r8  r/m16,r16  r8,r/m8  r16,r/m16  AL,imm8  AX,imm16
		{ 0xc7, 0x00, &C::template alu_rm_r<8> }, { 0xc7, 0x01, &C::template alu_rm_r<16> },
		{ 0xc7, 0x02, &C::template alu_r_rm<8> }, { 0xc7, 0x03, &C::template alu_r_rm<16> }, { 0xc7, 0x04, &C::alu_al_imm8 },  { 0xc7, 0x05, &C::alu_ax_imm16 },
		// and their columns 6 and 7: segment pushes and pops, prefixes, decimal adjusts
		{ 0xe7, 0x06, &C::push_sreg },    { 0xe7, 0x07, &C::pop_sreg },     { 0xe7, 0x26, &C::seg_prefix },
		{ 0xff, 0x0f, only<V == 286>(&C::op_0f) },  { 0xff, 0x27, &C::daa },          { 0xff, 0x2f, &C::das },
		{ 0xf7, 0x37, &C::aaa_aas },
		// 40-5F
		{ 0xf8, 0x40, &C::inc_r16 },      { 0xf8, 0x48, &C::dec_r16 },      { 0xf8, 0x50, &C::push_r16 },
		{ 0xf8, 0x58, &C::pop_r16 },
		// 60-6F
		{ 0xff, 0x60, only<V != 86>(&C::pusha) },  { 0xff, 0x61, only<V != 86>(&C::popa) },   { 0xff, 0x62, only<V != 86>(&C::bound) },
		{ 0xff, 0x63, only<V == 286>(&C::arpl) },   { 0xff, 0x68, only<V != 86>(&C::push_imm16) }, { 0xff, 0x69, only<V != 86>(&C::imul_imm) },
		{ 0xff, 0x6a, only<V != 86>(&C::push_imm8) }, { 0xff, 0x6b, only<V != 86>(&C::imul_imm) },
		{ 0xff, 0x6c, only<V != 86>(&C::template string_single<0x6c>) }, { 0xff, 0x6d, only<V != 86>(&C::template string_single<0x6d>) },
		{ 0xff, 0x6e, only<V != 86>(&C::template string_single<0x6e>) }, { 0xff, 0x6f, only<V != 86>(&C::template string_single<0x6f>) },
		// 70-7F
		{ 0xf0, 0x70, &C::jcc },
		// 80-8F
		{ 0xfd, 0x80, &C::group_b },      { 0xfd, 0x81, &C::group_w },      { 0xff, 0x84, &C::test_rm8 },
		{ 0xff, 0x85, &C::test_rm16 },    { 0xff, 0x86, &C::xchg_rm8 },     { 0xff, 0x87, &C::xchg_rm16 },
		{ 0xff, 0x88, &C::mov_rm8_r8 },   { 0xff, 0x89, &C::mov_rm16_r16 }, { 0xff, 0x8a, &C::mov_r8_rm8 },
		{ 0xff, 0x8b, &C::mov_r16_rm16 }, { 0xff, 0x8c, &C::mov_rm16_sreg }, { 0xff, 0x8d, &C::lea },
		{ 0xff, 0x8e, &C::mov_sreg_rm16 }, { 0xff, 0x8f, &C::pop_rm16 },
		// 90-9F
		{ 0xf8, 0x90, &C::xchg_ax },      { 0xff, 0x90, &C::nop },          { 0xff, 0x98, &C::cbw },
		{ 0xff, 0x99, &C::cwd },          { 0xff, 0x9a, &C::call_far },     { 0xff, 0x9b, &C::wait },
		{ 0xff, 0x9c, &C::pushf },        { 0xff, 0x9d, &C::popf },         { 0xff, 0x9e, &C::sahf },
		{ 0xff, 0x9f, &C::lahf },
		// A0-AF
		{ 0xfc, 0xa0, &C::mov_acc_moffs }, { 0xff, 0xa4, &C::template string_single<0xa4> }, { 0xff, 0xa5, &C::template string_single<0xa5> },
		{ 0xff, 0xa6, &C::template string_single<0xa6> }, { 0xff, 0xa7, &C::template string_single<0xa7> }, { 0xff, 0xa8, &C::test_al_imm8 },
		{ 0xff, 0xa9, &C::test_ax_imm16 }, { 0xff, 0xaa, &C::template string_single<0xaa> }, { 0xff, 0xab, &C::template string_single<0xab> },
		{ 0xff, 0xac, &C::template string_single<0xac> }, { 0xff, 0xad, &C::template string_single<0xad> },
		{ 0xff, 0xae, &C::template string_single<0xae> }, { 0xff, 0xaf, &C::template string_single<0xaf> },
		// B0-BF
		{ 0xf8, 0xb0, &C::mov_r8_imm8 },  { 0xf8, 0xb8, &C::mov_r16_imm16 },
		// C0-CF
		{ 0xff, 0xc0, only<V != 86>(&C::shift_b) }, { 0xff, 0xc1, only<V != 86>(&C::shift_w) }, { 0xfe, 0xc2, &C::ret_near },
		{ 0xfe, 0xc4, &C::load_far_pointer }, { 0xff, 0xc6, &C::mov_rm8_imm8 }, { 0xff, 0xc7, &C::mov_rm16_imm16 },
		{ 0xff, 0xc8, only<V != 86>(&C::enter) },  { 0xff, 0xc9, only<V != 86>(&C::leave) },  { 0xfe, 0xca, &C::ret_far },
		{ 0xff, 0xcc, &C::int3 },         { 0xff, 0xcd, &C::int_imm },      { 0xff, 0xce, &C::into },
		{ 0xff, 0xcf, &C::iret },
		// D0-DF
		{ 0xfd, 0xd0, &C::shift_b },      { 0xfd, 0xd1, &C::shift_w },      { 0xff, 0xd4, &C::aam },
		{ 0xff, 0xd5, &C::aad },          { 0xff, 0xd7, &C::xlat },         { 0xf8, 0xd8, &C::escape },
		// E0-EF
		{ 0xfc, 0xe0, &C::loops },        { 0xf4, 0xe4, &C::in_out },       { 0xff, 0xe8, &C::call_near },
		{ 0xff, 0xe9, &C::jmp_near },     { 0xff, 0xea, &C::jmp_far },      { 0xff, 0xeb, &C::jmp_short },
		// F0-FF
		{ 0xff, 0xf0, &C::lock_prefix },  { 0xfe, 0xf2, &C::rep },          { 0xff, 0xf4, &C::hlt },
		{ 0xff, 0xf5, &C::flag_ops },     { 0xf8, 0xf8, &C::flag_ops },     { 0xff, 0xf6, &C::template unary<8> },
		{ 0xff, 0xf7, &C::template unary<16> },    { 0xff, 0xfe, &C::group_fe },     { 0xff, 0xff, &C::group_ff },
	};
	// clang-format on
	static constexpr std::array<op_handler, 256> table = optable_build_ordered<256, op_handler>(list, &C::op_invalid);
};

// The step and the execute loop of a variant.
template<int V, int W>
struct run
{
	using C = core<V, W>;

	// One instruction with what the prefixes, STI, the SS loads and the trap
	// step link to it.
	static I86_INLINE void step(S *s)
	{
		// The restart point of the instruction, ahead of its prefixes: interrupted repeats and
		// BOUND return here. It and the override are reset once a step, so handlers chained by
		// prefixes share them.
		s->inst_start = s->pc;
		s->override_active = 0;
		uint32_t op = C::fetch_op(s);
		// Handlers that serve several opcodes decode s->opcode, so it must be set before the call,
		// here and in run_links.
		s->opcode = uint8_t(op);
		rules<V, W>::table[op](s);
		if (__builtin_expect(s->chain != CHAIN_NONE, 0))
			run_links(s);
	}

	__attribute__((noinline)) static void run_links(S *s)
	{
		// Each link adds one entry at most and the loop stops when links reaches MAX_LINKS, so
		// pending can't pass the end of the array.
		uint8_t after[MAX_LINKS];
		int pending = 0, links = 0;
		uint32_t prefixes = 0;
		int32_t run_icount = 0;
		while (s->chain != CHAIN_NONE)
		{
			const uint8_t kind = s->chain;
			s->chain = CHAIN_NONE;
			if (kind == CHAIN_PREFIX)
			{
				// Notes the budget at the first prefix of a run, after that prefix was charged. An
				// STI, SS or trap link starts a new run by zeroing the count.
				if (++prefixes == 1)
					run_icount = s->icount;
				if (prefixes == PREFIX_RUN_LIMIT)
				{
					// a run as long as a segment (IP back at its start) never
					// reaches an instruction: it restarts at its first prefix,
					// charged at least a segment of overrides and one more, so
					// that a run of repeat prefixes (which cost nothing) still
					// ends the slice
					const int32_t owed = run_icount - int32_t(PREFIX_RUN_LIMIT * C::T.seg_override);
					// The charge sets a ceiling rather than adding to what was spent: a run that
					// already cost more than a segment of overrides keeps its lower icount.
					if (s->icount > owed)
						s->icount = owed;
					s->pc = s->inst_start;
					s->override_active = 0;
					s->icount -= C::T.seg_override;
					break;
				}
			}
			else
			{
				links++;
				// An SS load asks for nothing afterwards. STI and the trap step are remembered,
				// because their interrupts may come only after the linked instruction has
				// finished.
				if (kind != CHAIN_SS)
					after[pending++] = kind;
				if (kind != CHAIN_STI)
					s->override_active = 0;
				// At the limit the chain simply ends: s->chain is already clear and pc stands on
				// the next opcode, which the next step runs.
				if (links >= MAX_LINKS)
					break;
				// STI and the instruction after it are one unit: a repeat that
				// stops restarts at the STI
				if (kind != CHAIN_STI)
					s->inst_start = s->pc;
				prefixes = 0;
			}
			const uint32_t op = C::fetch_op(s);
			s->opcode = uint8_t(op);
			rules<V, W>::table[op](s);
		}
		while (pending > 0)
		{
			// The latest link is settled first. A trap is raised ahead of the hardware interrupt
			// test, so when the line is tested IF is what the trap's entry left.
			if (after[--pending] == CHAIN_TRAP)
				C::interrupt(s, 1);
			C::irq_check(s);
		}
	}

	// Unhooked, the loop reads the debug flags before every step: the
	// debugger may ask for the hook mid-slice (a watchpoint hit, a break from
	// a handler), and the rest of the slice runs hooked from that step on.
	template<bool Hooked>
	static void loop(S *s)
	{
		running_device *const device = s->device;
		// The pointer is kept, not the flags, so a change made by a handler during the slice is
		// seen before the next step.
		const uint32_t *const debug_flags = &device->machine->debug_flags;
		do
		{
			if (Hooked)
				debug_cpu_instruction_hook(device, s->pc);
			else if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			{
				// The current instruction hasn't run yet: the hooked loop calls the hook for it,
				// runs it and carries on to the end of the slice, so this loop has nothing left to
				// do.
				loop<true>(s);
				return;
			}
			s->prevpc = s->pc;
			step(s);
		} while (s->icount > 0);
	}

	static int32_t execute(running_device *device, int32_t cycles)
	{
		S *s = static_cast<S *>(cpu_get_context(device));
		// A halted processor reports the full slice as used without running anything.
		if (s->halted)
			return cycles;
		// Interrupt costs left over from outside the slice are paid first. With 100 cycles and 120
		// owed, icount is -20, nothing runs, and 120 is returned.
		s->icount = cycles - s->extra_cycles;
		s->extra_cycles = 0;
		if (s->icount > 0)
			loop<false>(s);
		// Costs of interrupts taken during the loop are added now, so the return value can exceed
		// the cycles asked for, as it also does when the last instruction runs past the budget.
		s->icount -= s->extra_cycles;
		s->extra_cycles = 0;
		return cycles - s->icount;
	}
};

} // namespace i86ops
