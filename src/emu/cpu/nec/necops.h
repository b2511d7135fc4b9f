// necops.h - the instruction handlers of the NEC V-series core, a class
// template over the variant (20: V20/V25, 30: V30/V35, 33: V33).
//
// Every instruction charges a packed constant a/b/c (V20 and V25 / V30 and
// V35 / V33): P = a << 16 | b << 8 | c, charged as (P >> timing_shift) & 0x7F,
// so no handler branches on the variant. The registers stay in the state
// record, so a memory or I/O handler always sees the current ones.
//
// The step: the execute loop fetches an opcode and runs it through one
// switch. A prefix opcode enters a loop that takes every following prefix
// byte (no nested call), bounded by 64 bytes and by the slice's budget; when
// either ends the run early, IP goes back to its first prefix and the next
// step takes it again, whole. A repeated string instruction tests the
// budget before every element after the first and, when it is spent, leaves
// CW, IX and IY where they are and IP at its first prefix.
//
// Measured with bench_nec (the x86 speed program, 34.8 million instructions
// on the V30) on this shared machine: 10.3 ns an instruction, 2.4 times the
// Z80 core's on zexdoc. What paid: reading the instruction stream through
// the direct window inline (the memory system's reader was left out of line
// at most call sites), the translation table pointer in the state (one load,
// not two), the queue refilled by a shift rather than a loop, a table of 256
// handlers, each the one switch folded for its opcode, instead of one switch
// function (whose prologue saved six registers on every instruction), and
// the timing column and queue as constants of each variant's instantiation.
// Then, to 10.1 ns:
// the opcode fetch checks once that the instruction's argument bytes lie in
// the direct range and leaves a window (host address minus IP) through which
// each argument byte is one load; the queue count is settled once a step
// from IP and the jumps' skew instead of once a byte; the attention bytes
// are one load. Tried and dropped: the instruction switch inlined into the
// loop (the compiler then left the memory accessors and the ALU out of line:
// more host instructions, no faster) and flattening every handler (minutes
// of compile time). Then, from 123 to 99 host instructions an emulated one
// (counted under callgrind): a handler whose operand is a register and
// whose arguments lie in the window runs a copy without the memory paths
// and slow fetches, so it saves no registers, and its memory form a copy
// without the register paths; the 80-83 groups fold the ALU operation into
// the handler; the queue count stays in a register of the loop and the
// queue rule comes from a table for the common counts and cycles; the
// single-step trap runs inside POP PSW, off the common path. Then, from
// 98.5 to 89.6 (the V30MZ from 74.0 to 65.1): the opcode fetch keeps its
// host pointers for every IP of the current PS whose argument bytes lie in
// the direct range, checked by one compare of IP and two of keys (PS and
// the direct range's generation, which every refresh and bank switch
// changes) in place of the range's four compares and the address sum. Tried
// and dropped: leaving the cycle count alone when no byte was fetched past
// the queue (a branch more, no fewer host cycles); handler copies that skip
// the window test; a cache without the PS key (a state restored item by
// item, with no load callback, would find it stale); the hot register forms
// inlined into the loop through a switch, and each opcode's whole step as
// one function, both with the state in memory (more host code, no gain).
// Then, from 89.9 to 62.9 (the V30MZ from 66.0 to 56.0), and from 2.4 to
// about 1.4 times the Z80 core's time: the register loop. IP and the clock
// (the cycle count times 8 plus the queue count) pass through the handlers
// in host registers, and come back as a pair; a handler stores them in the
// state before its body, so that a body which reaches outside sees the
// current ones, and the compiler carries the stored values through a body
// that does not. A leaf form (register and immediate operands, no bus
// cycle, no log, no change of PS or the attention bytes) charges from a
// count begun at 0, so its bytes fetched, cycles and flush are constants,
// and the queue update is one add from a table indexed by them and the
// queue count; after one the inner loop tests only that IP is still in the
// fetch cache's range. Tried and dropped: the conditional branches without
// a host branch (the host then mispredicts the next dispatch instead, and
// the bench ran 8 % slower). Then, from 65.3 to 56.5 host instructions an
// instruction, and from about 1.4 to about 1.1 times the Z80 core's time:
// a leaf form runs the next instruction itself by a sibling call, while IP
// stays in the range (after a form that only steps IP on, one compare with
// the range's end) and the clock above a floor the loop picks (at most 2^20
// cycles a chain), so that each instruction ends in an indirect jump of its
// own; a memory form that leaves nothing for the loop to look at, and the
// fetch cache's range as the loop took it, goes on the same way; and the
// commonest register instructions (add, sub, xor and cmp of words, 81, 83,
// 89, 8B, D1, FE) run a copy for each mod-r/m byte, so their register,
// operation and cycles are constants, and the stores of the state they
// make before their body collapse into one each.
#pragma once

#include "emu/cpu/cpuchain.h"
#include "emu/cpu/i86/x86alu.h"
#include "emu/cpu/i86/x86bus.h"
#include "emu/cpu/nec/nec.h"
#include "emu/cpu/v30mz/v30mzcycles.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace necops {

#define NEC_INLINE inline DRUX_ALWAYS_INLINE

enum { DS1 = 0, PS = 1, SS = 2, DS0 = 3 };
enum { AW = 0, CW, DW, BW, SP, BP, IX, IY };
enum { AL = 0, AH = 1, CL = 2, CH = 3, DL = 4, DH = 5, BL = 6, BH = 7 };
enum { MAX_PREFIXES = 64 };
// The files the handlers of each variant are compiled in (necgroup.h).
enum { NEC_GROUPS = 8 };
// Argument bytes an instruction takes after its opcode, at most (C8: 3,
// 0F: 5, the rest: modrm, displacement and immediate word: 5).
enum { WINDOW = 7 };

// A packed cycle constant a/b/c.
constexpr uint32_t CY(uint32_t a, uint32_t b, uint32_t c) { return a << 16 | b << 8 | c; }
static_assert((CY(12, 8, 3) >> 16 & 0x7f) == 12 && (CY(12, 8, 3) >> 8 & 0x7f) == 8 && (CY(12, 8, 3) & 0x7f) == 3,
              "packed cycles");

// The byte offset in regs of the byte register of a 3-bit field.
constexpr uint8_t byte_reg[8] = { AL, CL, DL, BL, AH, CH, DH, BH };

template<class S>
NEC_INLINE bool CF(const S *s) { return s->CarryVal != 0; }
template<class S>
NEC_INLINE bool ZF(const S *s) { return s->ZeroVal == 0; }
template<class S>
NEC_INLINE bool SF(const S *s) { return s->SignVal < 0; }
template<class S>
NEC_INLINE bool OF(const S *s) { return s->OverVal != 0; }
template<class S>
NEC_INLINE bool PF(const S *s) { return x86_parity[s->ParityVal & 0xff] != 0; }

template<class S>
NEC_INLINE uint16_t pack_flags(const S *s)
{
	return uint16_t((CF(s) ? 0x0001 : 0) | (PF(s) ? 0x0004 : 0) | (s->AuxVal != 0 ? 0x0010 : 0) |
	                (ZF(s) ? 0x0040 : 0) | (SF(s) ? 0x0080 : 0) | (s->TF ? 0x0100 : 0) | (s->IF ? 0x0200 : 0) |
	                (s->DF ? 0x0400 : 0) | (OF(s) ? 0x0800 : 0) | (s->MF ? 0x8000 : 0));
}

template<class S>
NEC_INLINE void unpack_flags(S *s, uint32_t w)
{
	s->CarryVal = w & 0x0001;
	s->ParityVal = (w & 0x0004) == 0 ? 1 : 0;
	s->AuxVal = w & 0x0010;
	s->ZeroVal = (w & 0x0040) == 0 ? 1 : 0;
	s->SignVal = (w & 0x0080) != 0 ? -1 : 0;
	s->TF = (w >> 8) & 1;
	s->IF = (w >> 9) & 1;
	s->DF = (w >> 10) & 1;
	s->OverVal = w & 0x0800;
	s->MF = (w >> 15) & 1;
}

template<class S>
NEC_INLINE uint32_t pc_of(const S *s) { return (uint32_t(s->sregs[PS]) << 4) + s->ip; }

// A message with the linear PS*16+IP in front, each text once (a program
// running through a page of invalid forms would say one a step).
template<class S>
__attribute__((noinline, cold)) inline void message(S *s, const char *text)
{
	if (log_once_text_first(s->logged_texts, text))
		logerror("%06x: %s", unsigned(pc_of(s)), text);
}

// V: 20 (V20, V25), 30 (V30, V35) or 33 (V33). The bus width, the timing
// column (the state's timing_shift) and the queue are constants of each.
// The V30MZ's variant number: its own state record, timing and deviations.
constexpr int VMZ = 10;

// V: 20 (V20, V25), 30 (V30, V35), 33 (V33) or VMZ, over the state record
// S. The bus width, the timing column (the state's timing_shift) and the
// queue are constants of each. The V30MZ charges from its own tables
// (v30mzcycles.h) after each handler: clk and flat charge nothing there,
// mz adds a count only there.
template<int V, class S = nec_state>
struct core : x86_bus<V == 20 || V == VMZ ? 8 : 16>
{
	static constexpr bool MZ = V == VMZ;
	static constexpr int W = V == 20 || MZ ? 8 : 16;
	static constexpr uint32_t SHIFT = V == 20 ? 16 : V == 30 ? 8 : 0;
	static constexpr int32_t QUEUE_SIZE = V == 20 ? 4 : 6;
	static constexpr int32_t FILL = V == 20 ? 4 : V == 30 ? 2 : 1;
	static constexpr int FILL_SHIFT = V == 20 ? 2 : V == 30 ? 1 : 0;

	static NEC_INLINE void clk(S *s, uint32_t packed)
	{
		if constexpr (!MZ)
			s->icount -= int32_t((packed >> SHIFT) & 0x7f);
	}
	static NEC_INLINE void flat(S *s, int32_t n)
	{
		if constexpr (!MZ)
			s->icount -= n;
	}
	// V30MZ: a count added to the opcode's table charge.
	static NEC_INLINE void mz(S *s, int32_t n)
	{
		if constexpr (MZ)
			s->icount -= n;
	}
	// V30MZ: the handler's whole charge, in place of the table's.
	static NEC_INLINE void mz_own(S *s, int32_t n)
	{
		if constexpr (MZ)
		{
			s->icount -= n;
			s->charged = 1;
		}
	}
	// A transfer empties the queue (no queue on the V30MZ).
	static NEC_INLINE void flush(S *s)
	{
		if constexpr (!MZ)
			s->queue_flush = 1;
	}

	/* ----- the bus ----- */

	using bus = x86_bus<W>;   // the data bus (x86bus.h)
	using bus::rb_space, bus::wb_space, bus::rw_space, bus::ww_space, bus::rb, bus::wb, bus::rw, bus::ww;

	/* ----- the instruction stream ----- */

	// A byte of the instruction stream: inside the direct window an indexed
	// read, else the memory system's own way.
	template<bool Decrypted>
	static NEC_INLINE uint32_t stream_byte(S *s)
	{
		const uint32_t a = pc_of(s) & 0xfffff;
		s->ip++;
		return stream_byte_at<Decrypted>(s, a);
	}
	template<bool Decrypted>
	static NEC_INLINE uint32_t stream_byte_at(S *s, uint32_t a)
	{
		const direct_access_data &d = s->program->direct;
		if (__builtin_expect(a >= d.bytestart && a <= d.byteend, 1))
			return (Decrypted ? d.decrypted : d.raw)[a & d.bytemask];
		return memdirect_detail::read_slow<uint8_t, Decrypted>(s->program, a);
	}
	// An argument byte: through the window of the opcode's fetch when it has
	// one, else from the stream.
	static NEC_INLINE uint32_t fetch(S *s)
	{
		const uintptr_t window = s->window;
		if (__builtin_expect(window != 0, 1))
		{
			// the byte before the store of IP, so that it is the same load
			// as the handler's look at its mod-r/m byte
			const uint32_t ip = s->ip;
			const uint32_t v = *reinterpret_cast<const uint8_t *>(window + ip);
			s->ip = uint16_t(ip + 1);
			return v;
		}
		return stream_byte<false>(s);
	}
	static NEC_INLINE uint32_t fetch_word(S *s)
	{
		const uintptr_t window = s->window;
		if (__builtin_expect(window != 0, 1))
		{
			const uint32_t ip = s->ip;
			s->ip = uint16_t(ip + 2);
			const uint8_t *p = reinterpret_cast<const uint8_t *>(window + ip);
			return p[0] | uint32_t(p[1]) << 8;
		}
		const uint32_t low = stream_byte<false>(s);
		return low | stream_byte<false>(s) << 8;
	}
	// The immediate word of 68, 69, 9A, A0-A3, C7, E8-EA and F7/0: on the
	// V30MZ its high byte is read at the linear address after the low one,
	// so that at IP FFFFh it comes from the next 64 KB, not from PS:0000.
	static NEC_INLINE uint32_t fetch_imm16(S *s)
	{
		if constexpr (MZ)
			if (__builtin_expect(s->window == 0, 0))
				return fetch_imm16_linear(s);
		return fetch_word(s);
	}
	__attribute__((noinline)) static uint32_t fetch_imm16_linear(S *s)
	{
		const uint32_t a = pc_of(s) & 0xfffff;
		s->ip = uint16_t(s->ip + 2);
		const uint32_t low = stream_byte_at<false>(s, a);
		return low | stream_byte_at<false>(s, (a + 1) & 0xfffff) << 8;
	}
	// A mod-r/m byte: the V30MZ's charge after the handler reads it.
	static NEC_INLINE uint32_t fetch_modrm(S *s)
	{
		const uint32_t m = fetch(s);
		if constexpr (MZ)
			s->modrm = uint8_t(m);
		return m;
	}
	// The opcode, and the window for its arguments: when the WINDOW bytes
	// after it lie in the direct range without a wrap of IP, the linear
	// address or the range's mask, window + IP is the raw byte at IP.
	// Translated: the configuration has a table (the loop's own constant).
	template<bool Translated = true>
	static NEC_INLINE uint32_t fetch_op(S *s)
	{
		return fetch_op<Translated>(s, s->program->direct);
	}
	// d: the program space's direct access data. Inside the cached IP range
	// of the current PS and direct range: one compare of IP and two of keys.
	template<bool Translated>
	static NEC_INLINE uint32_t fetch_op(S *s, const direct_access_data &d)
	{
		const uint32_t ip = s->ip;
		const nec_code_cache &c = s->code;
		uint32_t op;
		if (__builtin_expect(ip - c.lo < c.len && c.ps == s->sregs[PS] && c.generation == d.generation, 1))
		{
			op = *reinterpret_cast<const uint8_t *>(c.op + ip);
			s->window = c.window;
			s->ip = uint16_t(ip + 1);
		}
		else
			op = fetch_op_refill(s, d);
		if constexpr (Translated && !MZ)
			if (__builtin_expect(s->translation != nullptr, 0) && s->MF)
				return s->translation[op];
		return op;
	}
	// Outside the cache: when the WINDOW bytes after the opcode lie in the
	// direct range without a wrap of IP, the linear address or the range's
	// mask, the cache takes every IP of PS for which that holds through the
	// same host block; else the byte comes through the memory system and
	// the cache is dropped.
	__attribute__((noinline)) static uint32_t fetch_op_refill(S *s, const direct_access_data &d)
	{
		const uint32_t ip = s->ip;
		const uint32_t a = (seg(s, PS) + ip) & 0xfffff;
		const uint32_t at = a & d.bytemask;
		nec_code_cache &c = s->code;
		if (a >= d.bytestart && a + WINDOW <= d.byteend && ip + WINDOW <= 0xffff && at + WINDOW <= d.bytemask)
		{
			// linear addresses of the range: in the direct range, in a's
			// block of the mask, with room for the arguments
			const uint32_t block = a - at;
			const uint32_t low = d.bytestart > block ? d.bytestart : block;
			const uint32_t high = d.byteend < block + d.bytemask ? d.byteend : block + d.bytemask;
			uint32_t below = a - low < ip ? a - low : ip;
			uint32_t above = high - WINDOW - a < 0xffff - WINDOW - ip ? high - WINDOW - a : 0xffff - WINDOW - ip;
			if ((d.bytemask & (d.bytemask + 1)) != 0)
				below = above = 0;   // a mask that is not a block of low bits: this IP alone
			c.lo = ip - below;
			c.len = below + above + 1;
			c.ps = s->sregs[PS];
			c.generation = d.generation;
			c.window = reinterpret_cast<uintptr_t>(d.raw + at) - ip;
			c.op = reinterpret_cast<uintptr_t>(d.decrypted + at) - ip;
			s->window = c.window;
			s->ip = uint16_t(ip + 1);
			return d.decrypted[at];
		}
		c.len = 0;
		s->window = 0;
		return stream_byte<true>(s);
	}

	// IP set by the instruction: the skew (-IP at the start of the step)
	// keeps IP + skew the count of bytes taken from the queue.
	static NEC_INLINE void jump(S *s, uint32_t to)
	{
		if constexpr (!MZ)
			s->ip_skew = uint16_t(s->ip_skew + s->ip - to);
		s->ip = uint16_t(to);
		s->window = 0;
	}

	/* ----- registers, stack, effective addresses ----- */

	static NEC_INLINE uint16_t &RW(S *s, uint32_t field) { return s->regs.w[field & 7]; }
	static NEC_INLINE uint8_t &RB(S *s, uint32_t field) { return s->regs.b[byte_reg[field & 7]]; }
	static NEC_INLINE uint32_t seg(const S *s, int r) { return uint32_t(s->sregs[r]) << 4; }
	static NEC_INLINE uint32_t data_base(const S *s) { return s->override_active ? s->override_base : seg(s, DS0); }

	static NEC_INLINE void push(S *s, uint32_t v)
	{
		s->regs.w[SP] -= 2;
		ww(s, seg(s, SS) + s->regs.w[SP], v);
	}
	static NEC_INLINE uint32_t pop(S *s)
	{
		const uint32_t v = rw(s, seg(s, SS) + s->regs.w[SP]);
		s->regs.w[SP] += 2;
		return v;
	}

	// The 24 routines of a mod-r/m byte below C0h: the displacement, the
	// offset in 16 bits, the default segment (SS for the BP forms) unless a
	// segment-override prefix is in force.
	static NEC_INLINE uint32_t get_ea(S *s, uint32_t m)
	{
		const auto &w = s->regs.w;
		uint32_t off;
		bool stack = false;
		switch (m & 7)
		{
			case 0: off = uint32_t(w[BW]) + w[IX]; break;
			case 1: off = uint32_t(w[BW]) + w[IY]; break;
			case 2: off = uint32_t(w[BP]) + w[IX]; stack = true; break;
			case 3: off = uint32_t(w[BP]) + w[IY]; stack = true; break;
			case 4: off = w[IX]; break;
			case 5: off = w[IY]; break;
			case 6:
				if ((m & 0xc0) == 0)
					off = fetch_word(s);
				else
				{
					off = w[BP];
					stack = true;
				}
				break;
			default: off = w[BW]; break;
		}
		if ((m & 0xc0) == 0x40)
			off += uint32_t(int32_t(int8_t(fetch(s))));
		else if ((m & 0xc0) == 0x80)
			off += fetch_word(s);
		s->ea_offset = uint16_t(off);
		s->ea_address = (s->override_active ? s->override_base : seg(s, stack ? SS : DS0)) + s->ea_offset;
		return s->ea_address;
	}
	// The segment word of a far pointer: it follows the offset word within
	// the 64 KB block of linear addresses that holds it.
	static NEC_INLINE uint32_t second_address(const S *s)
	{
		return (s->ea_address & 0xf0000) | ((s->ea_address + 2) & 0xffff);
	}

	static NEC_INLINE uint32_t get_rm8(S *s, uint32_t m)
	{
		if (m >= 0xc0)
			return RB(s, m);
		return rb(s, get_ea(s, m));
	}
	static NEC_INLINE uint32_t get_rm16(S *s, uint32_t m)
	{
		if (m >= 0xc0)
			return RW(s, m);
		return rw(s, get_ea(s, m));
	}
	static NEC_INLINE void put_rm8(S *s, uint32_t m, uint32_t v)
	{
		if (m >= 0xc0)
			RB(s, m) = uint8_t(v);
		else
			wb(s, get_ea(s, m), v);
	}
	static NEC_INLINE void put_rm16(S *s, uint32_t m, uint32_t v)
	{
		if (m >= 0xc0)
			RW(s, m) = uint16_t(v);
		else
			ww(s, get_ea(s, m), v);
	}
	static NEC_INLINE void put_back8(S *s, uint32_t m, uint32_t v)
	{
		if (m >= 0xc0)
			RB(s, m) = uint8_t(v);
		else
			wb(s, s->ea_address, v);
	}
	static NEC_INLINE void put_back16(S *s, uint32_t m, uint32_t v)
	{
		if (m >= 0xc0)
			RW(s, m) = uint16_t(v);
		else
			ww(s, s->ea_address, v);
	}
	// Register form, or memory form by the parity of the address.
	static NEC_INLINE uint32_t rm_cost(const S *s, uint32_t m, uint32_t reg, uint32_t even, uint32_t odd)
	{
		if (m >= 0xc0)
			return reg;
		return (s->ea_address & 1) ? odd : even;
	}

	/* ----- interrupts ----- */

	// Push PSW, PS and IP and continue at the vector; -1 asks the acknowledge
	// routine for the INT vector and consumes the request.
	__attribute__((noinline)) static void interrupt(S *s, int vector, bool clear_mode = false)
	{
		push(s, pack_flags(s));
		clk(s, CY(12, 8, 3));
		mz(s, 2);
		s->IF = s->TF = 0;
		if (clear_mode)
			s->MF = 0;
		// the V30MZ takes the acknowledged vector unreduced
		uint32_t at;
		if (vector < 0)
		{
			const int acked = (*s->irq_ack_callback)(s->device, NEC_INT_LINE);
			vector = MZ ? acked : acked & 0xff;
			s->irq_state = 0;
			s->pending_irq &= ~1u;
			at = uint32_t(vector) * 4;
		}
		else
			at = uint32_t(vector & 0xff) * 4;
		const uint32_t new_ip = rw(s, at);
		const uint32_t new_ps = rw(s, at + 2);
		push(s, s->sregs[PS]);
		push(s, s->ip);
		jump(s, new_ip);
		s->sregs[PS] = uint16_t(new_ps);
		flush(s);
		s->resume = 0;
	}

	// The invalid-opcode path: a logged 10-cycle no-operation.
	static void invalid(S *s)
	{
		message(s, "Invalid Opcode\n");
		flat(s, 10);
		mz_own(s, 10);
	}

	/* ----- the ALU rows 00-3D ----- */

	static NEC_INLINE void alu_row(S *s, uint32_t op)
	{
		const uint32_t n = (op >> 3) & 7;
		const bool cmp = n == X86_CMP;
		switch (op & 7)
		{
			case 0:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t d = get_rm8(s, m);
				const uint32_t r = x86_alu<8>(*s, n, d, RB(s, m >> 3));
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : cmp ? CY(11, 11, 6) : CY(16, 16, 7));
				if (!cmp)
					put_back8(s, m, r);
				break;
			}
			case 1:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t d = get_rm16(s, m);
				const uint32_t r = x86_alu<16>(*s, n, d, RW(s, m >> 3));
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? (cmp ? CY(15, 15, 8) : CY(24, 24, 11))
					                           : (cmp ? CY(15, 11, 6) : CY(24, 16, 7)));
				if (!cmp)
					put_back16(s, m, r);
				break;
			}
			case 2:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = get_rm8(s, m);
				const uint32_t r = x86_alu<8>(*s, n, RB(s, m >> 3), v);
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : CY(11, 11, 6));
				if (!cmp)
					RB(s, m >> 3) = uint8_t(r);
				break;
			}
			case 3:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = get_rm16(s, m);
				const uint32_t r = x86_alu<16>(*s, n, RW(s, m >> 3), v);
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? CY(15, 15, 8) : CY(15, 11, 6));
				if (!cmp)
					RW(s, m >> 3) = uint16_t(r);
				break;
			}
			case 4:
			{
				const uint32_t r = x86_alu<8>(*s, n, s->regs.b[AL], fetch(s));
				clk(s, CY(4, 4, 2));
				if (!cmp)
					s->regs.b[AL] = uint8_t(r);
				break;
			}
			default:
			{
				const uint32_t r = x86_alu<16>(*s, n, s->regs.w[AW], fetch_word(s));
				clk(s, CY(4, 4, 2));
				if (!cmp)
					s->regs.w[AW] = uint16_t(r);
				break;
			}
		}
	}

	// The operation of a reg field, each case with its operation constant so
	// that the ALU folds into the handler.
	template<int Bits>
	static NEC_INLINE uint32_t alu_field(S *s, uint32_t n, uint32_t a, uint32_t b)
	{
		switch (n)
		{
			case X86_ADD: return x86_alu<Bits>(*s, X86_ADD, a, b);
			case X86_OR:  return x86_alu<Bits>(*s, X86_OR, a, b);
			case X86_ADC: return x86_alu<Bits>(*s, X86_ADC, a, b);
			case X86_SBB: return x86_alu<Bits>(*s, X86_SBB, a, b);
			case X86_AND: return x86_alu<Bits>(*s, X86_AND, a, b);
			case X86_SUB: return x86_alu<Bits>(*s, X86_SUB, a, b);
			case X86_XOR: return x86_alu<Bits>(*s, X86_XOR, a, b);
			default:      return x86_alu<Bits>(*s, X86_CMP, a, b);
		}
	}

	// 80-83: the operation in the reg field, an immediate source.
	static NEC_INLINE void alu_immediate(S *s, uint32_t op)
	{
		const uint32_t m = fetch_modrm(s);
		const uint32_t n = (m >> 3) & 7;
		const bool cmp = n == X86_CMP;
		if ((op & 1) == 0)
		{
			const uint32_t d = get_rm8(s, m);
			const uint32_t r = alu_field<8>(s, n, d, fetch(s));
			clk(s, m >= 0xc0 ? CY(4, 4, 2) : cmp ? CY(13, 13, 6) : CY(18, 18, 7));
			if (!cmp)
				put_back8(s, m, r);
			return;
		}
		const uint32_t d = get_rm16(s, m);
		const uint32_t v = op == 0x83 ? uint32_t(uint16_t(int16_t(int8_t(fetch(s))))) : fetch_word(s);
		const uint32_t r = alu_field<16>(s, n, d, v);
		clk(s, rm_cost(s, m, CY(4, 4, 2), cmp ? CY(17, 13, 6) : CY(26, 18, 7), cmp ? CY(17, 17, 8) : CY(26, 26, 11)));
		if (!cmp)
			put_back16(s, m, r);
	}

	/* ----- shifts and rotates ----- */

	// By one (D0, D1): O from the operation. Leaf: the caller has ruled out
	// the undefined form.
	template<int Bits, bool Leaf = false>
	static NEC_INLINE void shift_one(S *s, uint32_t m)
	{
		constexpr uint32_t M = (1u << Bits) - 1, N = 1u << (Bits - 1);
		const uint32_t v = Bits == 8 ? get_rm8(s, m) : get_rm16(s, m);
		const uint32_t reg = (m >> 3) & 7;
		if (Bits == 8)
			clk(s, m >= 0xc0 ? CY(6, 6, 2) : CY(16, 16, 7));
		else
			clk(s, m >= 0xc0 ? CY(6, 6, 2) : CY(24, 16, 7));
		uint32_t r;
		switch (reg)
		{
			case 0: s->CarryVal = v & N; r = ((v << 1) | (v >> (Bits - 1))) & M; s->OverVal = (v ^ r) & N; break;
			case 1: s->CarryVal = v & 1; r = (v >> 1) | ((v & 1) << (Bits - 1)); s->OverVal = (v ^ r) & N; break;
			case 2:
			{
				const uint32_t t = (v << 1) | (CF(s) ? 1 : 0);
				s->CarryVal = t & (M + 1);
				r = t & M;
				s->OverVal = (v ^ r) & N;
				break;
			}
			case 3:
			{
				const uint32_t t = v | (CF(s) ? M + 1 : 0);
				s->CarryVal = t & 1;
				r = t >> 1;
				s->OverVal = (v ^ r) & N;
				break;
			}
			case 4:
			{
				const uint32_t t = v << 1;
				flat(s, 1);
				mz(s, 1);
				s->CarryVal = t & (M + 1);
				r = t & M;
				s->OverVal = (v ^ r) & N;
				x86_set_szpf<Bits>(*s, r);
				break;
			}
			case 5:
				flat(s, 1);
				mz(s, 1);
				s->CarryVal = v & 1;
				r = v >> 1;
				s->OverVal = v & N;
				x86_set_szpf<Bits>(*s, r);
				break;
			case 6:
				if constexpr (Leaf)
					__builtin_unreachable();
				message(s, Bits == 8 ? "Undefined opcode 0xd0 0x30 (SHLA)\n" : "Undefined opcode 0xd1 0x30 (SHLA)\n");
				return;
			default:
				flat(s, 1);
				mz(s, 1);
				s->CarryVal = v & 1;
				r = ((v >> 1) | (v & N)) & M;
				s->OverVal = 0;
				x86_set_szpf<Bits>(*s, r);
				break;
		}
		if (Bits == 8)
			put_back8(s, m, r);
		else
			put_back16(s, m, r);
	}

	// V30MZ: SHL, SHR and SHRA shift by the count mod 32 (SHR and SHRA by
	// (count - 1) mod 32, then by one) and charge the whole count.
	template<int Bits>
	static NEC_INLINE uint32_t mz_shift(S *s, uint32_t reg, uint32_t v, uint32_t c)
	{
		constexpr uint32_t M = (1u << Bits) - 1;
		mz(s, int32_t(c));
		uint32_t r;
		if (reg == 4)
		{
			const uint64_t t = uint64_t(v) << (c & 31);
			s->CarryVal = uint32_t(t >> Bits) & 1;
			r = uint32_t(t) & M;
		}
		else
		{
			const int64_t sv = reg == 7 ? int64_t(x86_sign_extend<Bits>(v)) : int64_t(v);
			const int64_t t = sv >> ((c - 1) & 31);
			s->CarryVal = uint32_t(t) & 1;
			r = uint32_t(t >> 1) & M;
		}
		x86_set_szpf<Bits>(*s, r);
		return r;
	}

	// By a count of 1-255, not reduced: the shifts by the width or more give
	// 0 (SHRA the sign), as the chip does; O and A never change.
	template<int Bits>
	static void shift_count(S *s, uint32_t m, bool immediate, uint32_t opcode)
	{
		constexpr uint32_t M = (1u << Bits) - 1, N = 1u << (Bits - 1);
		const uint32_t v = Bits == 8 ? get_rm8(s, m) : get_rm16(s, m);
		const uint32_t c = immediate ? fetch(s) : s->regs.b[CL];
		if (Bits == 8)
			clk(s, m >= 0xc0 ? CY(7, 7, 2) : CY(19, 19, 6));
		else
			clk(s, m >= 0xc0 ? CY(7, 7, 2) : CY(27, 19, 6));
		if (c == 0)
			return;
		const uint32_t reg = (m >> 3) & 7;
		if (reg == 6)
		{
			char text[48];
			std::snprintf(text, sizeof(text), "Undefined opcode 0x%02x 0x30 (SHLA)\n", unsigned(opcode));
			message(s, text);
			return;
		}
		flat(s, int32_t(c));
		uint32_t r;
		if constexpr (MZ)
			if (reg >= 4)
			{
				r = mz_shift<Bits>(s, reg, v, c);
				Bits == 8 ? put_back8(s, m, r) : put_back16(s, m, r);
				return;
			}
		switch (reg)
		{
			case 0:
			{
				const uint32_t k = c % Bits;
				r = k == 0 ? v : ((v << k) | (v >> (Bits - k))) & M;
				s->CarryVal = r & 1;
				break;
			}
			case 1:
			{
				const uint32_t k = c % Bits;
				r = k == 0 ? v : ((v >> k) | (v << (Bits - k))) & M;
				s->CarryVal = r & N;
				break;
			}
			case 2:
			{
				constexpr uint32_t X = (M << 1) | 1;   // width + 1 bits, C on top
				const uint32_t k = c % (Bits + 1);
				uint32_t x = v | (CF(s) ? M + 1 : 0);
				if (k != 0)
					x = ((x << k) | (x >> (Bits + 1 - k))) & X;
				r = x & M;
				s->CarryVal = x >> Bits;
				break;
			}
			case 3:
			{
				constexpr uint32_t X = (M << 1) | 1;
				const uint32_t k = c % (Bits + 1);
				uint32_t x = v | (CF(s) ? M + 1 : 0);
				if (k != 0)
					x = ((x >> k) | (x << (Bits + 1 - k))) & X;
				r = x & M;
				s->CarryVal = x >> Bits;
				break;
			}
			case 4:
				if (c <= Bits)
				{
					const uint32_t t = v << c;
					s->CarryVal = t & (M + 1);
					r = t & M;
				}
				else
					r = s->CarryVal = 0;
				x86_set_szpf<Bits>(*s, r);
				break;
			case 5:
				if (c <= Bits)
				{
					s->CarryVal = (v >> (c - 1)) & 1;
					r = v >> c;
				}
				else
					r = s->CarryVal = 0;
				x86_set_szpf<Bits>(*s, r);
				break;
			default:
			{
				const int32_t sv = x86_sign_extend<Bits>(v);
				const uint32_t k = c < Bits ? c : Bits;
				s->CarryVal = uint32_t(sv >> (k - 1)) & 1;
				r = uint32_t(sv >> k) & M;
				x86_set_szpf<Bits>(*s, r);
				break;
			}
		}
		if (Bits == 8)
			put_back8(s, m, r);
		else
			put_back16(s, m, r);
	}

	/* ----- F6, F7: test, not, neg, multiply, divide ----- */

	// V30MZ: a multiply sets Z and clears A, P and S.
	static NEC_INLINE void mz_multiply_flags(S *s)
	{
		if constexpr (MZ)
		{
			s->ZeroVal = 0;
			s->AuxVal = 0;
			s->ParityVal = 1;
			s->SignVal = 0;
		}
	}

	template<int Bits>
	static void group1(S *s)
	{
		constexpr uint32_t M = (1u << Bits) - 1;
		const uint32_t m = fetch_modrm(s);
		const uint32_t v = Bits == 8 ? get_rm8(s, m) : get_rm16(s, m);
		const bool reg = m >= 0xc0;
		switch ((m >> 3) & 7)
		{
			case 0:
			{
				const uint32_t r = v & (Bits == 8 ? fetch(s) : fetch_imm16(s));
				flat(s, reg ? 4 : 11);
				mz_own(s, reg ? 1 : 2);
				s->CarryVal = s->OverVal = 0;
				x86_set_szpf<Bits>(*s, r);
				return;
			}
			case 1:
				message(s, Bits == 8 ? "Undefined opcode 0xf6 0x08\n" : "Undefined opcode 0xf7 0x08\n");
				mz_own(s, 0);
				return;
			case 2:
				flat(s, reg ? 2 : 16);
				mz_own(s, reg ? 1 : 3);
				Bits == 8 ? put_back8(s, m, ~v & M) : put_back16(s, m, ~v & M);
				return;
			case 3:
			{
				const uint32_t r = (0 - v) & M;
				flat(s, reg ? 2 : 16);
				mz_own(s, reg ? 1 : 3);
				s->CarryVal = v != 0;
				x86_set_szpf<Bits>(*s, r);
				Bits == 8 ? put_back8(s, m, r) : put_back16(s, m, r);
				return;
			}
			case 4:
				flat(s, reg ? 30 : 36);
				mz_own(s, reg ? 3 : 4);
				if (Bits == 8)
				{
					s->regs.w[AW] = uint16_t(s->regs.b[AL] * v);
					s->CarryVal = s->OverVal = s->regs.b[AH] != 0;
				}
				else
				{
					const uint32_t p = uint32_t(s->regs.w[AW]) * v;
					s->regs.w[AW] = uint16_t(p);
					s->regs.w[DW] = uint16_t(p >> 16);
					s->CarryVal = s->OverVal = (p >> 16) != 0;
				}
				mz_multiply_flags(s);
				return;
			case 5:
				flat(s, reg ? 30 : 36);
				mz_own(s, reg ? 3 : 4);
				if (Bits == 8)
				{
					const int32_t p = int32_t(int8_t(s->regs.b[AL])) * int8_t(v);
					s->regs.w[AW] = uint16_t(p);
					s->CarryVal = s->OverVal = p != int8_t(p);
				}
				else
				{
					const int32_t p = int32_t(int16_t(s->regs.w[AW])) * int16_t(v);
					s->regs.w[AW] = uint16_t(p);
					s->regs.w[DW] = uint16_t(uint32_t(p) >> 16);
					s->CarryVal = s->OverVal = p != int16_t(p);
				}
				mz_multiply_flags(s);
				return;
			default:
				if constexpr (MZ)
				{
					static constexpr int32_t costs[2][2][2] = { { { 15, 16 }, { 17, 18 } }, { { 23, 24 }, { 24, 25 } } };
					divide<Bits>(s, v, ((m >> 3) & 7) == 7, costs[Bits == 16][((m >> 3) & 7) == 7][!reg]);
				}
				else
					divide<Bits>(s, v, ((m >> 3) & 7) == 7, reg ? 43 : 53);
				return;
		}
	}

	// Division by zero enters interrupt 0 and charges the divide count; a
	// quotient out of range (signed: outside -128..127 or -32768..32767)
	// enters it without. IP already points past the instruction.
	template<int Bits>
	static void divide(S *s, uint32_t v, bool is_signed, int32_t cost)
	{
		if (v == 0)
		{
			interrupt(s, 0);
			flat(s, cost);
			mz_own(s, cost);
			return;
		}
		int64_t q, r;
		if (!is_signed)
		{
			const uint32_t dividend = Bits == 8 ? s->regs.w[AW] : uint32_t(s->regs.w[DW]) << 16 | s->regs.w[AW];
			q = dividend / v;
			r = dividend % v;
			if (q > (Bits == 8 ? 0xff : 0xffff))
			{
				interrupt(s, 0);
				mz_own(s, 0);
				return;
			}
		}
		else
		{
			const int64_t dividend = Bits == 8 ? int64_t(int16_t(s->regs.w[AW]))
			                                   : int64_t(int32_t(uint32_t(s->regs.w[DW]) << 16 | s->regs.w[AW]));
			const int64_t divisor = Bits == 8 ? int64_t(int8_t(v)) : int64_t(int16_t(v));
			q = dividend / divisor;
			r = dividend % divisor;
			if (q < (Bits == 8 ? -128 : -32768) || q > (Bits == 8 ? 127 : 32767))
			{
				interrupt(s, 0);
				mz_own(s, 0);
				return;
			}
		}
		if (Bits == 8)
		{
			s->regs.b[AL] = uint8_t(q);
			s->regs.b[AH] = uint8_t(r);
		}
		else
		{
			s->regs.w[AW] = uint16_t(q);
			s->regs.w[DW] = uint16_t(r);
		}
		flat(s, cost);
		mz_own(s, cost);
	}

	/* ----- string instructions ----- */

	static NEC_INLINE bool is_string(uint32_t op)
	{
		return (op >= 0x6c && op <= 0x6f) || (op >= 0xa4 && op <= 0xa7) || (op >= 0xaa && op <= 0xaf);
	}

	static NEC_INLINE void string_op(S *s, uint32_t op)
	{
		const uint16_t b1 = uint16_t(1 - 2 * s->DF), b2 = uint16_t(2 - 4 * s->DF);
		auto &w = s->regs.w;
		switch (op)
		{
			case 0x6c:
				wb(s, seg(s, DS1) + w[IY], rb_space(s->io, w[DW]));
				w[IY] += b1;
				flat(s, 8);
				break;
			case 0x6d:
				if constexpr (MZ)
				{
					// a byte pair at a time, the high one's offsets wrapped in 16 bits
					wb(s, seg(s, DS1) + w[IY], rb_space(s->io, w[DW]));
					wb(s, seg(s, DS1) + uint16_t(w[IY] + 1), rb_space(s->io, uint16_t(w[DW] + 1)));
				}
				else
					ww(s, seg(s, DS1) + w[IY], rw_space(s->io, w[DW]));
				w[IY] += b2;
				clk(s, CY(18, 10, 8));
				break;
			case 0x6e:
				wb_space(s->io, w[DW], rb(s, data_base(s) + w[IX]));
				w[IX] += b1;
				flat(s, 8);
				break;
			case 0x6f:
				if constexpr (MZ)
				{
					wb_space(s->io, w[DW], rb(s, data_base(s) + w[IX]));
					wb_space(s->io, uint16_t(w[DW] + 1), rb(s, data_base(s) + uint16_t(w[IX] + 1)));
				}
				else
					ww_space(s->io, w[DW], rw(s, data_base(s) + w[IX]));
				w[IX] += b2;
				clk(s, CY(18, 10, 8));
				break;
			case 0xa4:
				wb(s, seg(s, DS1) + w[IY], rb(s, data_base(s) + w[IX]));
				w[IY] += b1;
				w[IX] += b1;
				clk(s, CY(8, 8, 6));
				break;
			case 0xa5:
				ww(s, seg(s, DS1) + w[IY], rw(s, data_base(s) + w[IX]));
				w[IY] += b2;
				w[IX] += b2;
				clk(s, CY(16, 16, 10));
				break;
			case 0xa6:
			{
				const uint32_t d = rb(s, seg(s, DS1) + w[IY]);
				const uint32_t src = rb(s, data_base(s) + w[IX]);
				x86_sub<8>(*s, src, d, 0);
				w[IY] += b1;
				w[IX] += b1;
				flat(s, 14);
				break;
			}
			case 0xa7:
			{
				const uint32_t d = rw(s, seg(s, DS1) + w[IY]);
				const uint32_t src = rw(s, data_base(s) + w[IX]);
				x86_sub<16>(*s, src, d, 0);
				w[IY] += b2;
				w[IX] += b2;
				flat(s, 14);
				break;
			}
			case 0xaa:
				wb(s, seg(s, DS1) + w[IY], s->regs.b[AL]);
				w[IY] += b1;
				clk(s, CY(4, 4, 3));
				break;
			case 0xab:
				ww(s, seg(s, DS1) + w[IY], w[AW]);
				w[IY] += b2;
				clk(s, (w[IY] & 1) ? CY(8, 8, 5) : CY(8, 4, 3));
				break;
			case 0xac:
				s->regs.b[AL] = uint8_t(rb(s, data_base(s) + w[IX]));
				w[IX] += b1;
				clk(s, CY(4, 4, 3));
				break;
			case 0xad:
				w[AW] = uint16_t(rw(s, data_base(s) + w[IX]));
				w[IX] += b2;
				clk(s, (w[IX] & 1) ? CY(8, 8, 5) : CY(8, 4, 3));
				break;
			case 0xae:
				x86_sub<8>(*s, s->regs.b[AL], rb(s, seg(s, DS1) + w[IY]), 0);
				w[IY] += b1;
				clk(s, CY(4, 4, 3));
				break;
			default:
				x86_sub<16>(*s, w[AW], rw(s, seg(s, DS1) + w[IY]), 0);
				w[IY] += b2;
				clk(s, (w[IY] & 1) ? CY(8, 8, 5) : CY(8, 4, 3));
				break;
		}
	}

	// While CW is not 0 and the prefix's condition holds, tested after each
	// element; a spent budget suspends the instruction at its first prefix.
	static void repeat(S *s, uint32_t op, uint32_t rep)
	{
		const bool compares = op == 0xa6 || op == 0xa7 || op == 0xae || op == 0xaf;
		uint32_t c = s->regs.w[CW];
		bool first = true;
		while (c != 0)
		{
			if (!MZ && !first && s->icount <= 0)
			{
				s->regs.w[CW] = uint16_t(c);
				jump(s, step_ip(s));
				s->resume = 1;
				return;
			}
			first = false;
			string_op(s, op);
			if constexpr (MZ)
				s->icount -= v30mz_cycles[0][op];
			c--;
			bool go;
			switch (rep)
			{
				case 0xf3: go = !compares || ZF(s); break;
				case 0xf2: go = !compares || !ZF(s); break;
				case 0x65: go = CF(s); break;
				default:   go = !CF(s); break;
			}
			if (!go)
				break;
		}
		s->regs.w[CW] = uint16_t(c);
	}

	static const char *rep_message(uint32_t rep)
	{
		switch (rep)
		{
			case 0xf3: return "REPE invalid\n";
			case 0xf2: return "REPNE invalid\n";
			case 0x65: return "REPC invalid\n";
			default:   return "REPNC invalid\n";
		}
	}

	static NEC_INLINE bool is_segment_prefix(uint32_t op) { return (op & 0xe7) == 0x26; }
	static NEC_INLINE bool is_repeat_prefix(uint32_t op) { return op == 0xf2 || op == 0xf3 || op == 0x64 || op == 0x65; }

	// A run of prefix bytes and the instruction they lead to, as a loop. A
	// repeat prefix absorbs one segment prefix after it; a second repeat
	// prefix, or a further segment prefix, ends its effect with its message.
	__attribute__((noinline)) static void prefixed(S *s, uint32_t op)
	{
		const bool resumed = s->resume != 0;
		uint32_t rep = 0;
		int absorbed = 0, count = 0;
		int32_t charge = 0, paid = 0;   // the run's cost, and before its last prefix
		for (;;)
		{
			if (is_segment_prefix(op))
			{
				// 2 cycles; on the V30MZ 1, or 2 for the one a repeat prefix absorbs
				int32_t cost = MZ ? 1 : 2;
				if (rep != 0 && absorbed != 0)
				{
					message(s, rep_message(rep));
					rep = 0;
				}
				else if (rep != 0)
				{
					absorbed = 1;
					cost = 2;
				}
				s->override_base = seg(s, int((op >> 3) & 3));
				s->override_active = 1;
				charge += cost;
				paid = charge - cost;
			}
			else if (is_repeat_prefix(op))
			{
				paid = charge;
				if (rep != 0)
					message(s, rep_message(rep));
				rep = op;
				absorbed = 0;
			}
			else
				break;
			count++;
			if (count >= MAX_PREFIXES || (!resumed && count > 1 && s->icount - paid <= 0))
			{
				// the run restarts at its first prefix; a run that ended for its
				// length pays 2 cycles a prefix each time, so that it ends the slice
				jump(s, step_ip(s));
				s->override_active = 0;
				s->resume = count < MAX_PREFIXES;
				s->icount -= s->resume ? charge : 2 * count;
				return;
			}
			op = fetch_op(s);
		}
		s->resume = 0;
		if (!resumed)
			s->icount -= charge;
		if (rep != 0)
		{
			if (is_string(op))
			{
				if (!resumed)
				{
					flat(s, 2);
					mz(s, rep == 0xf2 || rep == 0xf3 ? 3 : 2);
				}
				repeat(s, op, rep);
			}
			else
			{
				message(s, rep_message(rep));
				execute_op(s, op);
			}
		}
		else
			execute_op(s, op);
		s->override_active = 0;
	}

	/* ----- the 0x0F page ----- */

	static void bit_op(S *s, uint32_t second)
	{
		const uint32_t m = fetch_modrm(s);
		const bool word = (second & 1) != 0;
		const uint32_t v = word ? get_rm16(s, m) : get_rm8(s, m);
		static constexpr uint32_t costs[8] = { CY(3, 3, 4), CY(5, 5, 4), CY(4, 4, 4), CY(4, 4, 4),
			                                   CY(4, 4, 4), CY(6, 6, 4), CY(5, 5, 4), CY(5, 5, 4) };
		clk(s, costs[((second >> 1) & 3) | ((second & 8) >> 1)]);
		const uint32_t n = ((second & 8) ? fetch(s) : s->regs.b[CL]) & (word ? 15 : 7);
		const uint32_t bit = 1u << n;
		uint32_t r;
		switch ((second >> 1) & 3)
		{
			case 0:
				s->ZeroVal = (v & bit) != 0;
				s->OverVal = s->CarryVal = 0;
				return;
			case 1: r = v & ~bit; break;
			case 2: r = v | bit; break;
			default: r = v ^ bit; break;
		}
		word ? put_back16(s, m, r) : put_back8(s, m, r);
	}

	// add4s (0), sub4s (2), cmp4s (6): CL digits, two a byte, low byte first.
	static void packed_decimal(S *s, uint32_t second)
	{
		static const char *const warnings[3] = { "Warning: seg_prefix defined for add4s\n",
			                                     "Warning: seg_prefix defined for sub4s\n",
			                                     "Warning: seg_prefix defined for cmp4s\n" };
		const int kind = second == 0x20 ? 0 : second == 0x22 ? 1 : 2;
		if (s->override_active)
			message(s, warnings[kind]);
		const uint32_t each = kind == 2 ? CY(19, 19, 14) : CY(19, 19, 18);
		const uint32_t n = (uint32_t(s->regs.b[CL]) + 1) / 2;
		const uint32_t src = data_base(s), dst = seg(s, DS1);
		s->CarryVal = 0;
		s->ZeroVal = 0;
		for (uint32_t i = 0; i < n; i++)
		{
			clk(s, each);
			mz(s, 19);
			const uint32_t sa = src + s->regs.w[IX] + i, da = dst + s->regs.w[IY] + i;
			uint32_t sv, dv;
			if (kind == 0)
			{
				sv = rb(s, sa);
				dv = rb(s, da);
			}
			else
			{
				dv = rb(s, da);
				sv = rb(s, sa);
			}
			const int32_t sd = int32_t((sv >> 4) * 10 + (sv & 15)), dd = int32_t((dv >> 4) * 10 + (dv & 15));
			const int32_t carry = s->CarryVal != 0 ? 1 : 0;
			int32_t result;
			if (kind == 0)
			{
				result = dd + sd + carry;
				s->CarryVal = result > 99;
				result %= 100;
			}
			else
			{
				const int32_t t = sd + carry;
				s->CarryVal = dd < t;
				result = dd < t ? dd + 100 - t : dd - t;
			}
			const uint32_t byte = uint32_t((result / 10) << 4 | (result % 10)) & 0xff;
			if (kind != 2)
				wb(s, da, byte);
			if (byte != 0)
				s->ZeroVal = 1;
		}
		clk(s, CY(7, 7, 2));
	}

	static void page_0f(S *s)
	{
		const uint32_t second = fetch(s);
		switch (second)
		{
			case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17:
			case 0x18: case 0x19: case 0x1a: case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f:
				bit_op(s, second);
				break;
			case 0x20: case 0x22: case 0x26:
				packed_decimal(s, second);
				break;
			case 0x28:
			case 0x2a:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t t = get_rm8(s, m);
				const uint32_t al = s->regs.b[AL];
				uint32_t r;
				if (second == 0x28)
				{
					r = ((t << 4) | (al & 0x0f)) & 0xff;
					s->regs.b[AL] = uint8_t((al & 0xf0) | (t >> 4));
					clk(s, m >= 0xc0 ? CY(13, 13, 9) : CY(28, 28, 15));
					mz(s, m >= 0xc0 ? 9 : 15);
				}
				else
				{
					r = (t >> 4) | ((al & 0x0f) << 4);
					s->regs.b[AL] = uint8_t((al & 0xf0) | (t & 0x0f));
					clk(s, m >= 0xc0 ? CY(17, 17, 13) : CY(32, 32, 19));
					mz(s, m >= 0xc0 ? 13 : 19);
				}
				put_back8(s, m, r);
				break;
			}
			case 0x31: fetch(s); message(s, "Unimplemented bitfield INS\n"); break;
			case 0x33: fetch(s); message(s, "Unimplemented bitfield EXT\n"); break;
			case 0x92: flat(s, 2); mz(s, 2); break;
			case 0xe0: fetch(s); message(s, "V33 unimplemented BRKXA (break to expansion address)\n"); break;
			case 0xf0: fetch(s); message(s, "V33 unimplemented RETXA (return from expansion address)\n"); break;
			case 0xff: fetch(s); message(s, "unimplemented BRKEM (break to 8080 emulation mode)\n"); break;
			default: message(s, "Unknown V20 instruction\n"); break;
		}
	}

	/* ----- control transfer helpers ----- */

	static NEC_INLINE bool condition(const S *s, uint32_t op)
	{
		switch (op & 0x0f)
		{
			case 0x0: return OF(s);
			case 0x1: return !OF(s);
			case 0x2: return CF(s);
			case 0x3: return !CF(s);
			case 0x4: return ZF(s);
			case 0x5: return !ZF(s);
			case 0x6: return CF(s) || ZF(s);
			case 0x7: return !CF(s) && !ZF(s);
			case 0x8: return SF(s);
			case 0x9: return !SF(s);
			case 0xa: return PF(s);
			case 0xb: return !PF(s);
			case 0xc: return SF(s) != OF(s) && !ZF(s);
			case 0xd: return ZF(s) || SF(s) == OF(s);
			case 0xe: return ZF(s) || SF(s) != OF(s);
			default:  return SF(s) == OF(s) && !ZF(s);
		}
	}

	static void pop_psw(S *s)
	{
		const uint32_t w = pop(s);
		unpack_flags(s, w);
		clk(s, CY(12, 8, 5));
		if (s->TF)
			trap(s);
	}

	// The single-step trap: the next instruction runs at once within this
	// step (no interrupt check, no hook, no queue update but the step's
	// own), then interrupt 1 is entered. A restart of the traced instruction
	// (a prefix run, a suspended string) goes back to its own first byte.
	// A traced POP PSW traces the next one in turn: past TRAP_DEPTH of them
	// the trap comes before it, so that a page of them still ends the step.
	enum { TRAP_DEPTH = 64 };
	__attribute__((noinline)) static void trap(S *s)
	{
		if (s->trap_depth < TRAP_DEPTH)
		{
			s->trap_depth++;
			uint16_t taken = 0;   // the step's bytes so far
			if constexpr (MZ)
				s->step_ip = s->ip;
			else
			{
				taken = uint16_t(s->ip + s->ip_skew);
				s->ip_skew = uint16_t(-s->ip);
			}
			s->override_active = 0;
			execute_op(s, fetch_op(s));
			if constexpr (!MZ)
				s->ip_skew = uint16_t(s->ip_skew + taken);
			s->trap_depth--;
		}
		interrupt(s, 1);
	}

	// C8: push BP, the frame, the display of level - 1 words and the new BP.
	static void prepare(S *s)
	{
		uint32_t size = fetch(s);
		flat(s, 23);
		mz(s, 8);
		size |= fetch(s) << 8;
		const uint32_t level = fetch(s);
		push(s, s->regs.w[BP]);
		s->regs.w[BP] = s->regs.w[SP];
		s->regs.w[SP] = uint16_t(s->regs.w[SP] - size);
		const uint32_t base = s->override_active ? s->override_base : seg(s, SS);
		for (uint32_t i = 1; i < level; i++)
		{
			const uint32_t v = rw(s, base + s->regs.w[BP] - 2 * i);
			push(s, v);
			flat(s, 16);
			mz(s, 4);
		}
		if (level >= 1)
		{
			push(s, s->regs.w[BP]);
			mz(s, level == 1 ? 2 : 3);
		}
	}

	// 62: the bounds are signed words; the message is logged once per address.
	static void chkind(S *s)
	{
		const uint32_t m = fetch_modrm(s);
		if (m >= 0xc0)
		{
			invalid(s);
			return;
		}
		const uint32_t at = pc_of(s);
		const int32_t low = int16_t(rw(s, get_ea(s, m)));
		const int32_t high = int16_t(rw(s, second_address(s)));
		const int32_t t = int16_t(RW(s, m >> 3));
		if (t < low || t > high)
		{
			interrupt(s, 5);
			mz(s, 20 - 13);
		}
		flat(s, 20);
		if (s->chkind_logged != at)
		{
			s->chkind_logged = at;
			char text[64];
			std::snprintf(text, sizeof(text), "bound %04x high %04x low %04x tmp\n", unsigned(high & 0xffff),
			              unsigned(low & 0xffff), unsigned(t & 0xffff));
			message(s, text);
		}
	}

	static void group_ff(S *s)
	{
		const uint32_t m = fetch_modrm(s);
		const uint32_t reg = (m >> 3) & 7;
		if (m >= 0xc0 && (reg == 3 || reg == 5))
		{
			invalid(s);
			return;
		}
		const uint32_t v = get_rm16(s, m);
		const bool r = m >= 0xc0;
		if constexpr (MZ)
		{
			// inc, dec, near call, far call, near branch, far branch, push, and
			// the form that is no instruction: a cycle, so that code run from
			// open memory (FF FF ...) still ends its slice
			static constexpr int8_t costs[8][2] = { { 1, 3 }, { 1, 3 }, { 5, 6 }, { 5, 12 },
				                                    { 4, 5 }, { 10, 10 }, { 1, 1 }, { 1, 1 } };
			mz_own(s, costs[reg][!r]);
		}
		switch (reg)
		{
			case 0: put_back16(s, m, x86_inc<16>(*s, v)); clk(s, r ? CY(2, 2, 2) : CY(24, 16, 7)); break;
			case 1: put_back16(s, m, x86_dec<16>(*s, v)); clk(s, r ? CY(2, 2, 2) : CY(24, 16, 7)); break;
			case 2:
				push(s, s->ip);
				jump(s, v);
				flush(s);
				flat(s, r ? 16 : 20);
				break;
			case 3:
			{
				const uint32_t ps = rw(s, second_address(s));
				push(s, s->sregs[PS]);
				push(s, s->ip);
				jump(s, v);
				s->sregs[PS] = uint16_t(ps);
				flush(s);
				flat(s, 26);
				break;
			}
			case 4:
				jump(s, v);
				flush(s);
				flat(s, 13);
				break;
			case 5:
				jump(s, v);
				s->sregs[PS] = uint16_t(rw(s, second_address(s)));
				flush(s);
				flat(s, 15);
				break;
			case 6: push(s, v); flat(s, 4); break;
			default: message(s, "FF Pre with unimplemented mod\n"); break;
		}
	}

	// D8-DF: the mod-r/m byte alone, no displacement, a message.
	static void escape(S *s)
	{
		const uint32_t m = fetch_modrm(s);
		char text[64];
		std::snprintf(text, sizeof(text), "Unimplemented floating point control %04x\n", unsigned(m));
		message(s, text);
	}

	// The instruction byte at IP + k, IP left alone.
	template<bool Decrypted>
	static uint32_t peek_stream(S *s, uint32_t k)
	{
		const uint32_t a = (seg(s, PS) + uint16_t(s->ip + k)) & 0xfffff;
		const direct_access_data &d = s->program->direct;
		if (a >= d.bytestart && a <= d.byteend)
			return (Decrypted ? d.decrypted : d.raw)[a & d.bytemask];
		return memdirect_detail::read_slow<uint8_t, Decrypted>(s->program, a);
	}

	/* ----- the opcode map ----- */

	// The handlers of the 256 opcodes, one switch: each table entry below is
	// this body for a constant opcode, so its switch folds away. Leaf: a
	// form of leaf_form, whose undefined forms are ruled out.
	template<bool Leaf = false>
	static NEC_INLINE void op_body(S *s, uint32_t op)
	{
		auto &w = s->regs.w;
		auto &b = s->regs.b;
		switch (op)
		{
			// 00-3F: the ALU rows, segment pushes and pops, prefixes, the 0x0F page, decimal adjusts
			case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05:
			case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d:
			case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15:
			case 0x18: case 0x19: case 0x1a: case 0x1b: case 0x1c: case 0x1d:
			case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25:
			case 0x28: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d:
			case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35:
			case 0x38: case 0x39: case 0x3a: case 0x3b: case 0x3c: case 0x3d:
				alu_row(s, op);
				break;
			case 0x06: case 0x0e: case 0x16: case 0x1e:
				push(s, s->sregs[(op >> 3) & 3]);
				clk(s, CY(12, 8, 3));
				break;
			case 0x07: case 0x17: case 0x1f:
				s->sregs[(op >> 3) & 3] = uint16_t(pop(s));
				clk(s, CY(12, 8, 5));
				if (op == 0x17)
					s->irq_inhibit = 1;
				break;
			case 0x0f: page_0f(s); break;
			case 0x26: case 0x2e: case 0x36: case 0x3e:
			case 0x64: case 0x65: case 0xf2: case 0xf3:
				prefixed(s, op);
				break;
			case 0x27: case 0x2f:
			{
				const bool add = op == 0x27;
				if (s->AuxVal != 0 || (b[AL] & 0x0f) > 9)
				{
					const uint32_t t = add ? uint32_t(b[AL]) + 6 : uint32_t(b[AL]) - 6;
					b[AL] = uint8_t(t);
					s->CarryVal |= t & 0x100;
					s->AuxVal = 1;
				}
				if (s->CarryVal != 0 || b[AL] > 0x9f)
				{
					b[AL] = uint8_t(add ? b[AL] + 0x60 : b[AL] - 0x60);
					s->CarryVal = 1;
				}
				x86_set_szpf<8>(*s, b[AL]);
				clk(s, CY(3, 3, 2));
				break;
			}
			case 0x37: case 0x3f:
				if (s->AuxVal != 0 || (b[AL] & 0x0f) > 9)
				{
					if (op == 0x37)
					{
						b[AL] = uint8_t(b[AL] + 6);
						b[AH] = uint8_t(b[AH] + (b[AL] > 0xf9 ? 2 : 1));
					}
					else
					{
						// the borrow out of AL (it was below 6) takes one more from AH
						b[AL] = uint8_t(b[AL] - 6);
						b[AH] = uint8_t(b[AH] - (b[AL] > 0xf9 ? 2 : 1));
					}
					s->AuxVal = s->CarryVal = 1;
				}
				else
					s->AuxVal = s->CarryVal = 0;
				b[AL] &= 0x0f;
				clk(s, CY(7, 7, 4));
				break;

			// 40-5F: inc, dec, push, pop of the word registers
			case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
				w[op & 7] = uint16_t(x86_inc<16>(*s, w[op & 7]));
				flat(s, 2);
				break;
			case 0x48: case 0x49: case 0x4a: case 0x4b: case 0x4c: case 0x4d: case 0x4e: case 0x4f:
				w[op & 7] = uint16_t(x86_dec<16>(*s, w[op & 7]));
				flat(s, 2);
				break;
			case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
				// push SP writes the decremented value
				w[SP] -= 2;
				ww(s, seg(s, SS) + w[SP], w[op & 7]);
				clk(s, CY(12, 8, 3));
				break;
			case 0x58: case 0x59: case 0x5a: case 0x5b: case 0x5c: case 0x5d: case 0x5e: case 0x5f:
			{
				const uint32_t v = pop(s);
				w[op & 7] = uint16_t(v);
				if (op == 0x5c)
					w[SP] += 2;
				clk(s, CY(12, 8, 5));
				break;
			}

			// 60-6F
			case 0x60:
			{
				const uint32_t t = w[SP];
				for (int r : { AW, CW, DW, BW })
					push(s, w[r]);
				push(s, t);
				for (int r : { BP, IX, IY })
					push(s, w[r]);
				clk(s, CY(67, 35, 20));
				break;
			}
			case 0x61:
				w[IY] = uint16_t(pop(s));
				w[IX] = uint16_t(pop(s));
				w[BP] = uint16_t(pop(s));
				pop(s);
				w[BW] = uint16_t(pop(s));
				w[DW] = uint16_t(pop(s));
				w[CW] = uint16_t(pop(s));
				w[AW] = uint16_t(pop(s));
				clk(s, CY(75, 43, 22));
				break;
			case 0x62: chkind(s); break;
			case 0x63:
			{
				if constexpr (MZ)
				{
					invalid(s);   // no brkn
					break;
				}
				const uint32_t n = fetch(s);
				interrupt(s, int(n), true);
				clk(s, CY(50, 50, 24));
				break;
			}
			case 0x66: case 0x67: case 0xf1: invalid(s); break;
			case 0x68:
				push(s, fetch_imm16(s));
				clk(s, (w[SP] & 1) ? CY(12, 12, 5) : CY(12, 8, 5));
				break;
			case 0x69: case 0x6b:
			{
				const uint32_t m = fetch_modrm(s);
				const int32_t v = int16_t(get_rm16(s, m));
				const int32_t k = op == 0x69 ? int16_t(fetch_imm16(s)) : int8_t(fetch(s));
				const int32_t p = v * k;
				RW(s, m >> 3) = uint16_t(p);
				s->CarryVal = s->OverVal = p != int16_t(p);
				mz_multiply_flags(s);
				flat(s, op == 0x69 ? (m >= 0xc0 ? 38 : 47) : (m >= 0xc0 ? 31 : 39));
				break;
			}
			case 0x6a:
				push(s, uint16_t(int16_t(int8_t(fetch(s)))));
				clk(s, (w[SP] & 1) ? CY(11, 11, 5) : CY(11, 7, 3));
				break;
			case 0x6c: case 0x6d: case 0x6e: case 0x6f:
			case 0xa4: case 0xa5: case 0xa6: case 0xa7:
			case 0xaa: case 0xab: case 0xac: case 0xad: case 0xae: case 0xaf:
				string_op(s, op);
				break;

			// 70-7F: the conditional branches; each asks for a queue flush
			case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
			case 0x78: case 0x79: case 0x7a: case 0x7b: case 0x7c: case 0x7d: case 0x7e: case 0x7f:
			{
				flush(s);
				const uint32_t d = fetch(s);
				if (condition(s, op))
				{
					jump(s, s->ip + int8_t(d));
					clk(s, CY(10, 10, 3));
					mz(s, 10 - 1);
				}
				else
					clk(s, CY(4, 4, 3));
				break;
			}

			// 80-8F
			case 0x80: case 0x81: case 0x82: case 0x83: alu_immediate(s, op); break;
			case 0x84:
			{
				const uint32_t m = fetch_modrm(s);
				x86_set_logic<8>(*s, get_rm8(s, m) & RB(s, m >> 3));
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : CY(10, 10, 6));
				break;
			}
			case 0x85:
			{
				const uint32_t m = fetch_modrm(s);
				x86_set_logic<16>(*s, get_rm16(s, m) & RW(s, m >> 3));
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? CY(14, 14, 8) : CY(14, 10, 6));
				break;
			}
			case 0x86:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = get_rm8(s, m);
				const uint32_t old = RB(s, m >> 3);
				RB(s, m >> 3) = uint8_t(v);
				put_back8(s, m, old);
				clk(s, m >= 0xc0 ? CY(3, 3, 3) : CY(16, 18, 8));
				break;
			}
			case 0x87:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = get_rm16(s, m);
				const uint32_t old = RW(s, m >> 3);
				RW(s, m >> 3) = uint16_t(v);
				put_back16(s, m, old);
				if (m >= 0xc0)
					flat(s, 3);
				else
					clk(s, (s->ea_address & 1) ? CY(24, 24, 12) : CY(24, 16, 8));
				break;
			}
			case 0x88:
			{
				const uint32_t m = fetch_modrm(s);
				put_rm8(s, m, RB(s, m >> 3));
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : CY(9, 9, 3));
				break;
			}
			case 0x89:
			{
				const uint32_t m = fetch_modrm(s);
				put_rm16(s, m, RW(s, m >> 3));
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? CY(13, 13, 5) : CY(13, 9, 3));
				break;
			}
			case 0x8a:
			{
				const uint32_t m = fetch_modrm(s);
				RB(s, m >> 3) = uint8_t(get_rm8(s, m));
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : CY(11, 11, 5));
				break;
			}
			case 0x8b:
			{
				const uint32_t m = fetch_modrm(s);
				RW(s, m >> 3) = uint16_t(get_rm16(s, m));
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? CY(15, 15, 7) : CY(15, 11, 5));
				break;
			}
			case 0x8c:
			{
				const uint32_t m = fetch_modrm(s);
				// reg fields 4-7 decode as 0-3
				put_rm16(s, m, s->sregs[(m >> 3) & 3]);
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? CY(14, 14, 5) : CY(14, 10, 3));
				break;
			}
			case 0x8d:
			{
				const uint32_t m = fetch_modrm(s);
				if (m >= 0xc0)
				{
					invalid(s);   // no effective address
					break;
				}
				get_ea(s, m);
				RW(s, m >> 3) = s->ea_offset;
				clk(s, CY(4, 4, 2));
				break;
			}
			case 0x8e:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = get_rm16(s, m);
				if (m & 0x20)
					message(s, "Mov Sreg - Invalid register\n");
				else
					s->sregs[(m >> 3) & 3] = uint16_t(v);
				if (m >= 0xc0)
					flat(s, 2);
				else
					clk(s, (s->ea_address & 1) ? CY(15, 15, 7) : CY(15, 11, 5));
				s->irq_inhibit = 1;
				break;
			}
			case 0x8f:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = pop(s);
				put_rm16(s, m, v);
				flat(s, 21);
				break;
			}

			// 90-9F
			case 0x90:
				flat(s, 3);
				if constexpr (MZ)
				{
					// nop; jmp short back to the nop: an idle loop
					mz_own(s, 1);
					if (s->irq_inhibit == 0 && s->icount > 0 && s->pending_irq == 0 && peek_stream<true>(s, 0) == 0xeb &&
					    peek_stream<false>(s, 1) == 0xfd)
						s->icount %= 15;
				}
				break;
			case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97:
			{
				const uint16_t t = w[op & 7];
				w[op & 7] = w[AW];
				w[AW] = t;
				flat(s, 3);
				break;
			}
			case 0x98: b[AH] = (b[AL] & 0x80) ? 0xff : 0; flat(s, 2); break;
			case 0x99: w[DW] = (w[AW] & 0x8000) ? 0xffff : 0; flat(s, 4); break;
			case 0x9a:
			{
				const uint32_t ip = fetch_imm16(s);
				const uint32_t ps = fetch_imm16(s);
				push(s, s->sregs[PS]);
				push(s, s->ip);
				jump(s, ip);
				s->sregs[PS] = uint16_t(ps);
				flush(s);
				clk(s, (w[SP] & 1) ? CY(29, 29, 13) : CY(29, 21, 9));
				break;
			}
			case 0x9b:
				if constexpr (MZ)
					message(s, "Hardware POLL\n");   // no poll line
				else
				{
					if (s->poll_state == 0)
						jump(s, s->ip - 1u);
					flat(s, 5);
				}
				break;
			case 0x9c: push(s, pack_flags(s)); clk(s, CY(12, 8, 3)); break;
			case 0x9d: pop_psw(s); break;
			case 0x9e: unpack_flags(s, (pack_flags(s) & 0xff00) | (b[AH] & 0xd5)); clk(s, CY(3, 3, 2)); break;
			case 0x9f: b[AH] = uint8_t(pack_flags(s) & 0xd5); clk(s, CY(3, 3, 2)); break;

			// A0-AF
			case 0xa0: b[AL] = uint8_t(rb(s, data_base(s) + fetch_imm16(s))); clk(s, CY(10, 10, 5)); break;
			case 0xa1:
			{
				const uint32_t d = fetch_imm16(s);
				if constexpr (MZ)
				{
					// the high byte's offset wraps in the segment
					const uint32_t low = rb(s, data_base(s) + d);
					w[AW] = uint16_t(low | rb(s, data_base(s) + uint16_t(d + 1)) << 8);
					break;
				}
				w[AW] = uint16_t(rw(s, data_base(s) + d));
				clk(s, (d & 1) ? CY(14, 14, 7) : CY(14, 10, 5));
				break;
			}
			case 0xa2: wb(s, data_base(s) + fetch_imm16(s), b[AL]); clk(s, CY(9, 9, 3)); break;
			case 0xa3:
			{
				const uint32_t d = fetch_imm16(s);
				if constexpr (MZ)
				{
					wb(s, data_base(s) + d, b[AL]);
					wb(s, data_base(s) + uint16_t(d + 1), b[AH]);
					break;
				}
				ww(s, data_base(s) + d, w[AW]);
				clk(s, (d & 1) ? CY(13, 13, 5) : CY(13, 9, 3));
				break;
			}
			case 0xa8: x86_set_logic<8>(*s, b[AL] & fetch(s)); clk(s, CY(4, 4, 2)); break;
			case 0xa9: x86_set_logic<16>(*s, w[AW] & fetch_word(s)); clk(s, CY(4, 4, 2)); break;

			// B0-BF
			case 0xb0: case 0xb1: case 0xb2: case 0xb3: case 0xb4: case 0xb5: case 0xb6: case 0xb7:
				RB(s, op) = uint8_t(fetch(s));
				clk(s, CY(4, 4, 2));
				break;
			case 0xb8: case 0xb9: case 0xba: case 0xbb: case 0xbc: case 0xbd: case 0xbe: case 0xbf:
				w[op & 7] = uint16_t(fetch_word(s));
				clk(s, CY(4, 4, 2));
				break;

			// C0-CF
			case 0xc0: shift_count<8>(s, fetch_modrm(s), true, op); break;
			case 0xc1: shift_count<16>(s, fetch_modrm(s), true, op); break;
			case 0xc2:
			{
				const uint32_t n = fetch_word(s);
				jump(s, rw(s, seg(s, SS) + w[SP]));
				w[SP] = uint16_t(w[SP] + 2 + n);
				flush(s);
				clk(s, CY(24, 24, 10));
				break;
			}
			case 0xc3: jump(s, pop(s)); flush(s); clk(s, CY(19, 19, 10)); break;
			case 0xc4: case 0xc5:
			{
				const uint32_t m = fetch_modrm(s);
				if (m >= 0xc0)
				{
					invalid(s);   // no far pointer in a register
					break;
				}
				RW(s, m >> 3) = uint16_t(rw(s, get_ea(s, m)));
				s->sregs[op == 0xc4 ? DS1 : DS0] = uint16_t(rw(s, second_address(s)));
				clk(s, (s->ea_address & 1) ? CY(26, 26, 14) : CY(26, 18, 10));
				break;
			}
			case 0xc6:
			{
				const uint32_t m = fetch_modrm(s);
				if (m < 0xc0)
					get_ea(s, m);
				const uint32_t v = fetch(s);
				put_back8(s, m, v);
				flat(s, m >= 0xc0 ? 4 : 11);
				break;
			}
			case 0xc7:
			{
				const uint32_t m = fetch_modrm(s);
				if (m < 0xc0)
					get_ea(s, m);
				const uint32_t v = fetch_imm16(s);
				put_back16(s, m, v);
				flat(s, m >= 0xc0 ? 4 : 15);
				break;
			}
			case 0xc8: prepare(s); break;
			case 0xc9:
				w[SP] = w[BP];
				w[BP] = uint16_t(pop(s));
				flat(s, 8);
				break;
			case 0xca:
			{
				const uint32_t n = fetch_word(s);
				jump(s, pop(s));
				s->sregs[PS] = uint16_t(rw(s, seg(s, SS) + w[SP]));
				w[SP] = uint16_t(w[SP] + 2 + n);
				flush(s);
				clk(s, CY(32, 32, 16));
				break;
			}
			case 0xcb:
				jump(s, pop(s));
				s->sregs[PS] = uint16_t(pop(s));
				flush(s);
				clk(s, CY(29, 29, 16));
				break;
			case 0xcc: interrupt(s, 3); clk(s, CY(50, 50, 24)); break;
			case 0xcd:
			{
				const uint32_t n = fetch(s);
				interrupt(s, int(n));
				clk(s, CY(50, 50, 24));
				break;
			}
			case 0xce:
				if (OF(s))
				{
					interrupt(s, 4);
					clk(s, CY(52, 52, 26));
					mz(s, 13 - 6);
				}
				else
					flat(s, 3);
				break;
			case 0xcf:
				jump(s, pop(s));
				s->sregs[PS] = uint16_t(pop(s));
				pop_psw(s);
				if constexpr (!MZ)
					s->MF = 1;   // the V30MZ keeps the popped mode bit
				flush(s);
				clk(s, CY(39, 39, 19));
				break;

			// D0-DF
			case 0xd0: shift_one<8, Leaf>(s, fetch_modrm(s)); break;
			case 0xd1: shift_one<16, Leaf>(s, fetch_modrm(s)); break;
			case 0xd2: shift_count<8>(s, fetch_modrm(s), false, op); break;
			case 0xd3: shift_count<16>(s, fetch_modrm(s), false, op); break;
			case 0xd4:
				fetch(s);
				b[AH] = uint8_t(b[AL] / 10);
				b[AL] = uint8_t(b[AL] % 10);
				x86_set_szpf<16>(*s, w[AW]);
				clk(s, CY(15, 15, 12));
				break;
			case 0xd5:
				fetch(s);
				b[AL] = uint8_t(b[AH] * 10 + b[AL]);
				b[AH] = 0;
				x86_set_szpf<8>(*s, b[AL]);
				clk(s, CY(7, 7, 8));
				break;
			case 0xd6:
				b[AL] = CF(s) ? 0xff : 0;
				message(s, "Undefined opcode (SETALC)\n");
				flat(s, 3);
				break;
			case 0xd7: b[AL] = uint8_t(rb(s, data_base(s) + uint16_t(b[AL] + w[BW]))); clk(s, CY(9, 9, 5)); break;
			case 0xda:
			{
				if constexpr (MZ)
				{
					escape(s);
					break;
				}
				const uint32_t m = fetch_modrm(s);
				if (m >= 0xc0)
					RB(s, m >> 3) = RB(s, m);
				else
					RB(s, m >> 3) = uint8_t(get_ea(s, m));
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : CY(11, 11, 5));
				break;
			}
			case 0xdb:
			{
				if constexpr (MZ)
				{
					escape(s);
					break;
				}
				const uint32_t m = fetch_modrm(s);
				if (m >= 0xc0)
				{
					RW(s, m >> 3) = RW(s, m);
					flat(s, 2);
				}
				else
				{
					RW(s, m >> 3) = uint16_t(get_ea(s, m));
					clk(s, (s->ea_address & 1) ? CY(15, 15, 7) : CY(15, 11, 5));
				}
				break;
			}
			case 0xd8: case 0xd9: case 0xdc: case 0xdd: case 0xde: case 0xdf:
				flat(s, 2);
				escape(s);
				break;

			// E0-EF
			case 0xe0: case 0xe1: case 0xe2:
			{
				const uint32_t d = fetch(s);
				w[CW]--;
				const bool taken = w[CW] != 0 && (op == 0xe2 || ZF(s) == (op == 0xe1));
				if (taken)
				{
					jump(s, s->ip + int8_t(d));
					clk(s, op == 0xe2 ? CY(13, 13, 6) : CY(14, 14, 6));
					mz(s, 3);
				}
				else
					clk(s, CY(5, 5, 3));
				break;
			}
			case 0xe3:
			{
				const uint32_t d = fetch(s);
				if (w[CW] == 0)
				{
					jump(s, s->ip + int8_t(d));
					clk(s, CY(13, 13, 6));
					mz(s, 3);
				}
				else
					clk(s, CY(5, 5, 3));
				break;
			}
			case 0xe4: b[AL] = uint8_t(rb_space(s->io, fetch(s))); clk(s, CY(9, 9, 5)); break;
			case 0xe5:
			{
				const uint32_t port = fetch(s);
				w[AW] = uint16_t(rw_space(s->io, port));
				clk(s, (port & 1) ? CY(13, 13, 7) : CY(13, 9, 5));
				break;
			}
			case 0xe6: wb_space(s->io, fetch(s), b[AL]); clk(s, CY(8, 8, 3)); break;
			case 0xe7:
			{
				const uint32_t port = fetch(s);
				ww_space(s->io, port, w[AW]);
				clk(s, (port & 1) ? CY(12, 12, 5) : CY(12, 8, 3));
				break;
			}
			case 0xe8:
			{
				const uint32_t d = fetch_imm16(s);
				push(s, s->ip);
				jump(s, s->ip + d);
				flush(s);
				flat(s, 24);
				break;
			}
			case 0xe9:
			{
				const uint32_t d = fetch_imm16(s);
				jump(s, s->ip + d);
				flush(s);
				flat(s, 15);
				break;
			}
			case 0xea:
			{
				const uint32_t ip = fetch_imm16(s);
				const uint32_t ps = fetch_imm16(s);
				jump(s, ip);
				s->sregs[PS] = uint16_t(ps);
				flush(s);
				flat(s, 27);
				break;
			}
			case 0xeb:
			{
				const uint32_t d = fetch(s);
				jump(s, s->ip + int8_t(d));
				flat(s, 12);
				if constexpr (MZ)
				{
					// a jump to itself: an idle loop
					mz_own(s, 4);
					if (d == 0xfe && s->irq_inhibit == 0 && s->pending_irq == 0 && s->icount > 0)
						s->icount %= 12;
				}
				break;
			}
			case 0xec: b[AL] = uint8_t(rb_space(s->io, w[DW])); clk(s, CY(8, 8, 5)); break;
			case 0xed:
				w[AW] = uint16_t(rw_space(s->io, w[DW]));
				clk(s, (w[DW] & 1) ? CY(12, 12, 7) : CY(12, 8, 5));
				break;
			case 0xee: wb_space(s->io, w[DW], b[AL]); clk(s, CY(8, 8, 3)); break;
			case 0xef:
				ww_space(s->io, w[DW], w[AW]);
				clk(s, (w[DW] & 1) ? CY(12, 12, 5) : CY(12, 8, 3));
				break;

			// F0-FF
			case 0xf0:
				message(s, "Warning - BUSLOCK\n");
				s->irq_inhibit = 1;
				flat(s, 2);
				break;
			case 0xf4:
				message(s, "HALT\n");
				s->icount = 0;   // ends the slice; the next one goes on after it
				break;
			case 0xf5: s->CarryVal = !CF(s); flat(s, 2); break;
			case 0xf6: group1<8>(s); break;
			case 0xf7: group1<16>(s); break;
			case 0xf8: s->CarryVal = 0; flat(s, 2); break;
			case 0xf9: s->CarryVal = 1; flat(s, 2); break;
			case 0xfa: s->IF = 0; flat(s, 2); break;
			case 0xfb: s->IF = 1; flat(s, 2); break;
			case 0xfc: s->DF = 0; flat(s, 2); break;
			case 0xfd: s->DF = 1; flat(s, 2); break;
			case 0xfe:
			{
				const uint32_t m = fetch_modrm(s);
				const uint32_t v = get_rm8(s, m);
				const uint32_t reg = (m >> 3) & 7;
				if (reg > 1)
				{
					if constexpr (Leaf)
						__builtin_unreachable();
					message(s, "FE Pre with unimplemented mod\n");
					mz_own(s, 0);
					break;
				}
				mz_own(s, m >= 0xc0 ? 1 : 3);
				put_back8(s, m, reg == 0 ? x86_inc<8>(*s, v) : x86_dec<8>(*s, v));
				clk(s, m >= 0xc0 ? CY(2, 2, 2) : CY(16, 16, 7));
				break;
			}
			default: group_ff(s); break;   // FF
		}
	}

	/* ----- the step and the loop ----- */

	// After each instruction: a byte fetched past an empty queue costs a fill
	// time unless the instruction's own cycles hide it; a flush empties the
	// queue; otherwise the bus refills it during the instruction's cycles.
	// q: the count less the bytes fetched; the new count and the cycles due.
	static constexpr void queue_rule(int32_t &q, int32_t diff, int32_t &due)
	{
		due = 0;
		if (q < 0)
		{
			// while the cycles left exceed a fill time, a missing byte is hidden
			const int32_t missing = -q;
			int32_t hidden = diff > 0 ? (diff - 1) >> FILL_SHIFT : 0;
			if (hidden > missing)
				hidden = missing;
			due = (missing - hidden) * FILL;
			diff -= hidden * FILL;
			q = 0;
		}
		// one byte a fill time, up to the capacity
		if (q < QUEUE_SIZE)
		{
			const int32_t n = q + (diff >> FILL_SHIFT);
			q = n < QUEUE_SIZE ? n : QUEUE_SIZE;
		}
	}

	// The rule's answers for the common counts and cycles, new count | due << 8.
	enum { QUEUE_LOW = -10, QUEUE_COUNTS = 16, QUEUE_CYCLES = 64 };
	static constexpr std::array<uint16_t, QUEUE_COUNTS * QUEUE_CYCLES> make_queue_table()
	{
		std::array<uint16_t, QUEUE_COUNTS * QUEUE_CYCLES> table{};
		for (int32_t i = 0; i < QUEUE_COUNTS; i++)
			for (int32_t diff = 0; diff < QUEUE_CYCLES; diff++)
			{
				int32_t q = i + QUEUE_LOW, due = 0;
				queue_rule(q, diff, due);
				table[size_t(i * QUEUE_CYCLES + diff)] = uint16_t(q | due << 8);
			}
		return table;
	}
	static constexpr std::array<uint16_t, QUEUE_COUNTS * QUEUE_CYCLES> queue_table = make_queue_table();

	// The queue count, which the loop keeps in a register, after an instruction.
	static NEC_INLINE int32_t queue_update(S *s, int32_t diff, uint32_t fetched, int32_t q)
	{
		q -= int32_t(fetched);
		const uint32_t row = uint32_t(q - QUEUE_LOW);
		if (__builtin_expect(row < QUEUE_COUNTS && uint32_t(diff) < QUEUE_CYCLES, 1))
		{
			const uint32_t e = queue_table[row * QUEUE_CYCLES + uint32_t(diff)];
			s->icount -= int32_t(e >> 8);
			q = int32_t(e & 0xff);
		}
		else
		{
			int32_t due = 0;
			queue_rule(q, diff, due);
			s->icount -= due;
		}
		q = s->queue_flush ? 0 : q;
		s->queue_flush = 0;
		return q;
	}

	// The step's first byte: what the skew started from, as no jump comes
	// before a restart.
	static NEC_INLINE uint16_t step_ip(const S *s)
	{
		if constexpr (MZ)
			return s->step_ip;
		else
			return uint16_t(-s->ip_skew);
	}

	// irq_inhibit (and three zero bytes) in one load.
	static NEC_INLINE uint32_t attention_bytes(const S *s)
	{
		static_assert(offsetof(S, attention_spare) == offsetof(S, irq_inhibit) + 1 &&
		              sizeof(s->attention_spare) == 3, "attention bytes");
		uint32_t v;
		std::memcpy(&v, &s->irq_inhibit, sizeof(v));
		return v;
	}

	// Interrupts, out of the common path.
	__attribute__((noinline)) static void attend(S *s)
	{
		if (s->pending_irq != 0 && s->irq_inhibit == 0)
		{
			if (s->pending_irq & 2)
			{
				s->pending_irq &= ~2u;
				interrupt(s, 2);
			}
			else if (s->IF)
				interrupt(s, -1);
		}
		if (s->irq_inhibit != 0)
			s->irq_inhibit--;
	}

	// One instruction and its queue update.
	template<bool Hooked, bool Translated>
	static NEC_INLINE int32_t step(S *s, const direct_access_data &d, int32_t queue)
	{
		if (Hooked)
			debug_cpu_instruction_hook(s->device, pc_of(s) & 0xfffff);   // the bus's 20 bits
		const int32_t before = s->icount;
		if constexpr (MZ)
			s->step_ip = s->ip;
		else
			s->ip_skew = uint16_t(-s->ip);
		execute_op(s, fetch_op<Translated>(s, d));
		if constexpr (!MZ)
			queue = queue_update(s, before - s->icount, uint16_t(s->ip + s->ip_skew), queue);
		else
			(void)before;
		return queue;
	}

	// The register loop (no hook, no translation): IP and the clock, the
	// cycle count times 8 plus the queue count (0 on the V30MZ), live
	// in registers and pass through the handlers of fast_table. A handler
	// stores both in the state before its body runs, so that whatever the
	// body reaches outside sees the current ones, and returns the next of
	// each; the state's cycle count and queue count are settled when the
	// loop hands the state to outside code and at the end of the slice.
	static NEC_INLINE void settle(S *s, uint32_t ip, int64_t clock)
	{
		s->ip = uint16_t(ip);
		s->icount = int32_t(clock >> 3);
		if constexpr (!MZ)
			s->queue_count = int8_t(clock & 7);
	}
	static NEC_INLINE int32_t queue_of(const S *s)
	{
		if constexpr (MZ)
			return 0;
		else
			return s->queue_count;
	}
	static NEC_INLINE int64_t clock_of(const S *s, int32_t queue) { return int64_t(s->icount) * 8 + queue; }

	// A leaf form changes neither PS, nor the direct range, nor the
	// attention bytes, nor the pending requests, so after one the inner
	// loop tests only that IP is still in the fetch cache's range; every
	// other form returns IP with bit 16 set (OUTSIDE), which fails that
	// test, and the outer loop looks at everything again.
	enum : uint32_t { OUTSIDE = 0x10000 };
	static void register_loop(S *s)
	{
		const direct_access_data &d = s->program->direct;
		uint32_t ip = s->ip;
		int64_t clock = clock_of(s, queue_of(s));
		do
		{
			ip &= 0xffff;
			bool calm = true;
			if (__builtin_expect((s->pending_irq | attention_bytes(s)) != 0, 0))
			{
				settle(s, ip, clock);
				attend(s);
				ip = s->ip;
				clock = clock_of(s, queue_of(s));
				calm = (s->pending_irq | attention_bytes(s)) == 0;
			}
			const nec_code_cache &c = s->code;
			if (__builtin_expect(!(ip - c.lo < c.len && c.ps == s->sregs[PS] && c.generation == d.generation), 0))
			{
				settle(s, ip, clock);
				const int32_t queue = step<false, false>(s, d, queue_of(s));
				ip = s->ip;
				clock = clock_of(s, queue);
				continue;
			}
			// while a request waits (masked, or after mov ss) every boundary
			// is looked at: one step, as an empty range ends the inner loop
			const uint32_t lo = c.lo, len = calm ? c.len : 0;
			const uintptr_t code = c.op, window = c.window;
			s->code.run_len = len;
			s->code.run_end = len != 0 ? lo + len : 0;
			do
			{
				s->code.floor = clock - 8 * chain_cycles > 8 ? clock - 8 * chain_cycles : 8;
				const fast_step next = dispatch(s, code, ip, clock, window);
				ip = uint32_t(next);
				clock = int64_t(uint64_t(next >> 64));
			} while (ip - lo < len && clock >= 8);
		} while (clock >= 8);
		settle(s, ip, clock);
	}

	template<bool Hooked, bool Translated>
	static void loop(S *s)
	{
		if constexpr (!Hooked && !Translated)
			return register_loop(s);
		const direct_access_data &d = s->program->direct;
		int32_t queue = 0;
		if constexpr (!MZ)
			queue = s->queue_count;
		do
		{
			if (__builtin_expect((s->pending_irq | attention_bytes(s)) != 0, 0))
				attend(s);
			queue = step<Hooked, Translated>(s, d, queue);
		} while (s->icount > 0);
		if constexpr (!MZ)
			s->queue_count = int8_t(queue);
	}

	static int32_t execute(running_device *device, int32_t cycles)
	{
		S *s = static_cast<S *>(cpu_get_context(device));
		s->icount = cycles;
		if constexpr (MZ)
			if (cycles <= 0)
				return 0;
		if (__builtin_expect((device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			loop<true, !MZ>(s);
		else if (!MZ && translated(s))
			loop<false, true>(s);
		else
			loop<false, false>(s);
		return cycles - s->icount;
	}

	static NEC_INLINE bool translated(const S *s)
	{
		if constexpr (MZ)
			return false;
		else
			return s->translation != nullptr;
	}

	// The V30MZ's charge of an opcode: its table cell by the form, unless
	// the handler charged in its place.
	template<uint32_t Op>
	static NEC_INLINE void mz_charge(S *s)
	{
		constexpr int32_t reg = v30mz_cycles[0][Op], mem = v30mz_cycles[1][Op];
		int32_t n = reg;
		if constexpr (mem >= 0)
		{
			if (s->modrm < 0xc0)
				n = Op >= 0x80 && Op <= 0x83 && (s->modrm & 0x38) == 0x38 ? 2 : mem;
		}
		if constexpr (v30mz_self_charged(Op))
		{
			if (s->charged)
				n = 0;
			s->charged = 0;
		}
		s->icount -= n;
	}

	// The opcodes with a mod-r/m byte after them.
	static constexpr bool has_modrm(uint32_t op)
	{
		return (op < 0x40 && (op & 7) < 4) || op == 0x62 || op == 0x69 || op == 0x6b || (op >= 0x80 && op <= 0x8f) ||
		       op == 0xc0 || op == 0xc1 || (op >= 0xc4 && op <= 0xc7) || (op >= 0xd0 && op <= 0xd3) || op == 0xf6 ||
		       op == 0xf7 || op == 0xfe || op == 0xff;
	}

	template<uint32_t Op, bool Leaf = false>
	static NEC_INLINE void op_run(S *s)
	{
		op_body<Leaf>(s, Op);
		if constexpr (MZ)
			mz_charge<Op>(s);
	}
	// Without the window: the generic copy.
	template<uint32_t Op>
	__attribute__((noinline)) static void op_slow(S *s) { op_run<Op>(s); }
	// Through the window with a memory operand: a copy without the register
	// paths and the slow fetches.
	template<uint32_t Op>
	static NEC_INLINE void memory_form(S *s)
	{
		const uintptr_t window = s->window;
		if (window == 0 || *reinterpret_cast<const uint8_t *>(window + s->ip) >= 0xc0)
			__builtin_unreachable();
		op_run<Op>(s);
	}
	template<uint32_t Op>
	__attribute__((noinline)) static void op_memory_form(S *s) { memory_form<Op>(s); }

	// An instruction whose arguments lie in the window and whose operand, if
	// it has a mod-r/m byte, is a register runs a body in which the slow
	// fetches and the memory paths fold away, so it saves no registers for
	// them; the other forms run their own copies.
	template<uint32_t Op>
	static void op_handler(S *s)
	{
		const uintptr_t window = s->window;
		if (__builtin_expect(window == 0, 0))
			return op_slow<Op>(s);
		if (has_modrm(Op) && *reinterpret_cast<const uint8_t *>(window + s->ip) < 0xc0)
			return op_memory_form<Op>(s);
		op_run<Op>(s);
	}
	// The register loop's step of an opcode whose fetch found its argument
	// bytes in the direct range: the state takes IP, the cycle count and the
	// step's start, the body runs on it, and the queue update folds the
	// bytes fetched, the cycles charged and the flush into one add to the
	// clock. Where no call comes between, the compiler carries the stored
	// values into the update, so a register form pays its constants. The
	// step returns IP and the clock as one 128-bit scalar, in two registers
	// (GCC makes no sibling call that returns a struct).
	__extension__ typedef unsigned __int128 fast_step;
	static NEC_INLINE fast_step make_step(uint64_t ip, int64_t clock) { return fast_step(uint64_t(clock)) << 64 | ip; }
	using fast_fn = fast_step (*)(S *, uint32_t, int64_t, uintptr_t);

	// A leaf form runs the next instruction itself, so that a run of them
	// is a chain of sibling calls, one indirect jump each, while IP stays
	// in the range the loop took from the fetch cache and the clock at or
	// above the loop's floor, for at most chain_cycles.
	static constexpr int64_t chain_cycles = cpu_chain_cycles;
	static NEC_INLINE fast_step dispatch(S *s, uintptr_t code, uint32_t ip, int64_t clock, uintptr_t window)
	{
		return fast_table[*reinterpret_cast<const uint8_t *>(code + ip)](s, ip, clock, window);
	}
	// The leaf forms that set IP other than by stepping over themselves.
	static constexpr bool transfers(uint32_t op)
	{
		return (op >= 0x70 && op <= 0x7f) || (op >= 0xe0 && op <= 0xe3) || op == 0xe9 || op == 0xeb;
	}
	// StepsOn: the form began in the range and only stepped IP over
	// itself, so it ended at most WINDOW bytes on, short of a wrap of IP.
	template<bool StepsOn>
	static NEC_INLINE fast_step chain(S *s, uint32_t ip, int64_t clock, uintptr_t window)
	{
		// the tests' loads stay here: hoisted into a body they would hold
		// registers that it must then save
		__asm__ volatile("" ::: "memory");
		const bool in_range = StepsOn ? ip < s->code.run_end : ip - s->code.lo < s->code.run_len;
		if (__builtin_expect(in_range && clock >= s->code.floor, 1))
			return dispatch(s, s->code.op, ip, clock, window);
		return make_step(ip, clock);
	}

	// The clock's change for q in the queue, f bytes fetched, n cycles
	// charged and a flush: the queue rule's new count less q, less 8 times
	// the cycles and the fill time due; indexed [flush][f][n][q].
	enum { QUEUE_FETCHED = 8 };
	static constexpr int32_t clock_change(int32_t q, int32_t f, int32_t n, bool flushed)
	{
		int32_t left = q - f, due = 0;
		queue_rule(left, n, due);
		return (flushed ? 0 : left) - q - 8 * (n + due);
	}
	static constexpr std::array<int16_t, QUEUE_FETCHED * QUEUE_CYCLES * 2 * 8> make_clock_table()
	{
		std::array<int16_t, QUEUE_FETCHED * QUEUE_CYCLES * 2 * 8> table{};
		for (int32_t f = 0; f < QUEUE_FETCHED; f++)
			for (int32_t n = 0; n < QUEUE_CYCLES; n++)
				for (int32_t flushed = 0; flushed < 2; flushed++)
					for (int32_t q = 0; q < 8; q++)
						table[size_t(((flushed * QUEUE_FETCHED + f) * QUEUE_CYCLES + n) * 8 + q)] =
						    int16_t(clock_change(q, f, n, flushed != 0));
		return table;
	}
	static constexpr std::array<int16_t, QUEUE_FETCHED * QUEUE_CYCLES * 2 * 8> clock_table = make_clock_table();

	// The clock after a step that began with before cycles in the state.
	static NEC_INLINE int64_t step_clock(S *s, int32_t before, int64_t clock)
	{
		if constexpr (MZ)
			return clock - 8 * int64_t(before - s->icount);   // no queue
		else
		{
			const uint32_t fetched = uint16_t(s->ip + s->ip_skew);
			const int32_t n = before - s->icount;
			const bool flushed = s->queue_flush != 0;
			s->queue_flush = 0;
			const int32_t q = int32_t(clock & 7);
			if (__builtin_expect(fetched < QUEUE_FETCHED && uint32_t(n) < QUEUE_CYCLES, 1))
				return clock + clock_table[size_t(((flushed * QUEUE_FETCHED + fetched) * QUEUE_CYCLES + uint32_t(n)) * 8 + uint32_t(q))];
			return clock + clock_change(q, int32_t(fetched), n, flushed);
		}
	}

	// The forms whose bodies reach nothing outside the state, log nothing,
	// charge only counts relative to the cycle count and leave PS and the
	// attention bytes alone: register and immediate operands without a bus
	// cycle. m: the mod-r/m byte.
	static NEC_INLINE bool leaf_form(uint32_t op, uint32_t m)
	{
		const bool reg = m >= 0xc0;
		const uint32_t f = (m >> 3) & 7;
		// the V30MZ's idle loops read the budget, its poll and escapes log
		if (MZ && (op == 0x90 || op == 0x9b || op == 0xda || op == 0xdb || op == 0xeb))
			return false;
		if (op < 0x40)
		{
			switch (op & 7)
			{
				case 0: case 1: case 2: case 3: return reg;
				case 4: case 5: return true;
				case 6: return false;
				default: return (op & 0x27) == 0x27;   // the decimal adjusts
			}
		}
		if ((op >= 0x40 && op <= 0x4f) || (op >= 0x70 && op <= 0x7f) || (op >= 0x90 && op <= 0x99) ||
		    (op >= 0xb0 && op <= 0xbf) || (op >= 0xe0 && op <= 0xe3))
			return true;
		switch (op)
		{
			case 0x80: case 0x81: case 0x82: case 0x83: case 0x84: case 0x85: case 0x86: case 0x87:
			case 0x88: case 0x89: case 0x8a: case 0x8b: case 0xda: case 0xdb:
				return reg;
			case 0x8c: return reg && (m & 0x20) == 0;
			case 0x9b: case 0x9e: case 0x9f: case 0xa8: case 0xa9: case 0xd4: case 0xd5: case 0xe9: case 0xeb:
			case 0xf5: case 0xf8: case 0xf9: case 0xfa: case 0xfb: case 0xfc: case 0xfd:
				return true;
			case 0xc0: case 0xc1: case 0xd0: case 0xd1: case 0xd2: case 0xd3: return reg && f != 6;
			case 0xf6: case 0xf7: return reg && f != 1 && f < 6;
			case 0xfe: return reg && f < 2;
			default: return false;
		}
	}

	// The opcodes whose register forms each run a copy of their own, with
	// the register and the operation constants: the commonest register
	// instructions of arcade mains. The opcode's handler looks at the
	// mod-r/m byte and goes on to its copy, or to the opcode's common one.
	enum : uint32_t { ANY_MODRM = 0x100 };
	static constexpr bool by_modrm(uint32_t op)
	{
		return op == 0x01 || op == 0x03 || op == 0x29 || op == 0x2b || op == 0x31 || op == 0x33 || op == 0x39 ||
		       op == 0x3b || op == 0x81 || op == 0x83 || op == 0x89 || op == 0x8b || op == 0xd1 || op == 0xfe;
	}
	template<uint32_t Op>
	static fast_step op_by_modrm(S *s, uint32_t ip, int64_t clock, uintptr_t window)
	{
		const uint32_t m = *reinterpret_cast<const uint8_t *>(window + uint16_t(ip + 1));
		return modrm_table<Op>[m](s, ip, clock, window);
	}
	template<uint32_t Op, size_t M>
	static constexpr fast_fn modrm_entry()
	{
		if constexpr (M >= 0xc0)
			return &op_fast<Op, uint32_t(M)>;
		else
			return &op_fast<Op>;
	}
	template<uint32_t Op, size_t... M>
	static constexpr std::array<fast_fn, 256> make_modrm_table(std::index_sequence<M...>)
	{
		return { { modrm_entry<Op, M>()... } };
	}
	template<uint32_t Op>
	static constexpr std::array<fast_fn, 256> modrm_table = make_modrm_table<Op>(std::make_index_sequence<256>{});

	// A leaf form charges from a count begun at 0 and needs no store of
	// the budget; the other forms run out of line on the real count. M:
	// the mod-r/m byte of a register form's own copy, else ANY_MODRM.
	template<uint32_t Op, uint32_t M = ANY_MODRM>
	static fast_step op_fast(S *__restrict s, uint32_t ip, int64_t clock, uintptr_t window)
	{
		if (window == 0)
			__builtin_unreachable();
		const uint16_t next = uint16_t(ip + 1);
		s->ip = next;
		s->window = window;
		if constexpr (MZ)
			s->step_ip = uint16_t(ip);
		else
			s->ip_skew = uint16_t(-ip);
		s->icount = 0;
		const uint32_t m = has_modrm(Op) ? *reinterpret_cast<const uint8_t *>(window + next) : 0;
		if constexpr (M != ANY_MODRM)
			if (m != M)
				__builtin_unreachable();
		if (!leaf_form(Op, m))
			return op_fast_other<Op>(s, clock);
		if constexpr (Op == 0xd0 || Op == 0xd1)
		{
			// the shifts by one: a copy for each operation, whose cycles are
			// then a constant
			switch ((m >> 3) & 7)
			{
				case 0: return leaf_field<Op, 0>(s, clock, m, window);
				case 1: return leaf_field<Op, 1>(s, clock, m, window);
				case 2: return leaf_field<Op, 2>(s, clock, m, window);
				case 3: return leaf_field<Op, 3>(s, clock, m, window);
				case 4: return leaf_field<Op, 4>(s, clock, m, window);
				case 5: return leaf_field<Op, 5>(s, clock, m, window);
				default: return leaf_field<Op, 7>(s, clock, m, window);
			}
		}
		op_run<Op, true>(s);
		return chain<!transfers(Op)>(s, s->ip, step_clock(s, 0, clock), window);
	}
	template<uint32_t Op, uint32_t Field>
	static NEC_INLINE fast_step leaf_field(S *s, int64_t clock, uint32_t m, uintptr_t window)
	{
		if (((m >> 3) & 7) != Field)
			__builtin_unreachable();
		op_run<Op, true>(s);
		return chain<!transfers(Op)>(s, s->ip, step_clock(s, 0, clock), window);
	}
	template<uint32_t Op>
	__attribute__((noinline)) static fast_step op_fast_other(S *s, int64_t clock)
	{
		const int32_t before = int32_t(clock >> 3);
		s->icount = before;
		if (has_modrm(Op) && *reinterpret_cast<const uint8_t *>(s->window + s->ip) < 0xc0)
			memory_form<Op>(s);
		else
			op_run<Op>(s);
		const uint32_t ip = s->ip;
		clock = step_clock(s, before, clock);
		// when the form left nothing for the loop to look at (no request,
		// no attention byte, the same PS and direct range, the fetch cache
		// still holding the loop's range: a prefix run may refill it), the
		// chain goes on, and where it ends the loop's range still holds
		const nec_code_cache &c = s->code;
		if ((s->pending_irq | attention_bytes(s)) == 0 && c.ps == s->sregs[PS] &&
		    c.generation == s->program->direct.generation && c.run_len == c.len && c.run_end == c.lo + c.len)
			return chain<false>(s, ip, clock, c.window);
		return make_step(ip | OUTSIDE, clock);
	}
	template<uint32_t Op>
	static constexpr fast_fn fast_entry()
	{
		if constexpr (by_modrm(Op))
			return &op_by_modrm<Op>;
		else
			return &op_fast<Op>;
	}

	// The handler tables: the step's and the register loop's. Each opcode's
	// copies are compiled in one of NEC_GROUPS files of their own, which the
	// build generates (necgroup.h), and fill its entries at the variant's
	// first init (nec_fill_tables); compiled in one file, the copies of all
	// 256 opcodes took minutes and gigabytes. A group takes opcodes until
	// it holds its share of the weight, the opcodes with copies for each
	// mod-r/m byte weighing more.
	static fast_fn fast_table[256];
	static void (*table[256])(S *);
	static NEC_INLINE void execute_op(S *s, uint32_t op) { table[op](s); }

	static constexpr std::array<uint8_t, 256> make_groups()
	{
		std::array<uint8_t, 256> group{};
		uint32_t load[NEC_GROUPS] = {};
		for (uint32_t op = 0; op < 256; op++)
		{
			uint32_t least = 0;
			for (uint32_t g = 1; g < NEC_GROUPS; g++)
				if (load[g] < load[least])
					least = g;
			group[op] = uint8_t(least);
			load[least] += by_modrm(op) ? 24 : 4;
		}
		return group;
	}
	static constexpr std::array<uint8_t, 256> groups = make_groups();
	template<int Group, uint32_t Op>
	static void fill_op()
	{
		if constexpr (groups[Op] == Group)
		{
			fast_table[Op] = fast_entry<Op>();
			table[Op] = &op_handler<Op>;
		}
	}
	template<int Group, size_t... I>
	static void fill_group(std::index_sequence<I...>)
	{
		(fill_op<Group, uint32_t(I)>(), ...);
	}
};

template<int V, class S>
typename core<V, S>::fast_fn core<V, S>::fast_table[256];
template<int V, class S>
void (*core<V, S>::table[256])(S *);

// Fills group G of variant V's handler tables: defined in necgroup.h and
// compiled once a group, in the files the build generates.
template<int V, int G>
void nec_fill_group();
template<int V, int... G>
void nec_fill_groups(std::integer_sequence<int, G...>)
{
	(nec_fill_group<V, G>(), ...);
}
// Fills variant V's handler tables, once, before its first step.
template<int V>
void nec_fill_tables()
{
	static const bool filled = (nec_fill_groups<V>(std::make_integer_sequence<int, NEC_GROUPS>{}), true);
	(void)filled;
}

/* ----- the device plumbing of both cores ----- */

// The answers that read the state, shared by both cores: the state table,
// the INT and NMI lines, the cycle counter, the flags text; true when state
// was one of them. s is null without a running device.
template<class S>
bool state_info(S *s, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_INPUT_STATE + NEC_INT_LINE: if (s != nullptr) info->i = s->pending_irq & 1; return true;
		case CPUINFO_INPUT_STATE + NMI_LINE:     if (s != nullptr) info->i = s->nmi_state; return true;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:    if (s != nullptr) info->p = &s->icount; return true;
		case CPUINFO_PTR_STATE_TABLE:            if (s != nullptr) info->p = &s->state_table; return true;
		case CPUINFO_FCT_BURN:                   info->f = nullptr; return true;
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				nec_flags_text(pack_flags(s), info->s);
			return true;
		default: return false;
	}
}

// The line writes shared by both cores, INT and NMI; true when state was
// one of them.
template<class S>
bool state_set_info(S *s, uint32_t state, uint64_t v)
{
	switch (state)
	{
		case CPUINFO_INPUT_STATE + NEC_INT_LINE:
			s->irq_state = uint32_t(v);
			if (v != 0)
				s->pending_irq |= 1;
			else
				s->pending_irq &= ~1u;
			return true;
		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (uint32_t(v) != s->nmi_state)
			{
				s->nmi_state = uint32_t(v);
				if (v != 0)
					s->pending_irq |= 2;
			}
			return true;
		default: return false;
	}
}

} // namespace necops
