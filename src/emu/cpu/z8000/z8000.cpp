// z8000.cpp - the Zilog Z8001 core.
//
// The opcode table (z8000tbl) holds one handler per first word; a handler
// serves one operation across its address modes: bits 15-14 of the first
// word give the mode (00 indirect or immediate, 01 direct or indexed,
// 10 register), bits 7-4 and 3-0 the operand fields. Cycles are charged per
// instruction from the table. Every access goes through the memory system's
// 16-bit big-endian accessors.
#include "emu/cpu/z8000/z8000.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/z8000/z8000tbl.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>

namespace {

using state = z8000_state;

constexpr uint16_t FC = Z8000_C, FZ = Z8000_Z, FS = Z8000_S, FV = Z8000_V, FD = Z8000_D, FH = Z8000_H;

enum { BYTE = 1, WORD = 2, LONG = 4 };

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

inline bool segmented(const state *s) { return (s->fcw & Z8000_SEG) != 0; }
inline bool system_mode(const state *s) { return (s->fcw & Z8000_SN) != 0; }

/* ----- memory and registers ----- */

inline uint32_t addr_add(uint32_t a, uint32_t d) { return (a & 0x7f0000) | uint16_t(a + d); }

inline uint8_t rdb(state *s, uint32_t a) { return memory_read_byte_16be(s->program, a & 0x7fffff); }
inline uint16_t rdw(state *s, uint32_t a) { return memory_read_word_16be(s->program, a & 0x7ffffe); }
inline uint32_t rdl(state *s, uint32_t a) { return uint32_t(rdw(s, a)) << 16 | rdw(s, addr_add(a, 2)); }
inline void wrb(state *s, uint32_t a, uint8_t v) { memory_write_byte_16be(s->program, a & 0x7fffff, v); }
inline void wrw(state *s, uint32_t a, uint16_t v) { memory_write_word_16be(s->program, a & 0x7ffffe, v); }
inline void wrl(state *s, uint32_t a, uint32_t v)
{
	wrw(s, a, uint16_t(v >> 16));
	wrw(s, addr_add(a, 2), uint16_t(v));
}

inline uint16_t fetch(state *s)
{
	const uint16_t w = rdw(s, s->pc);
	s->pc = addr_add(s->pc, 2);
	return w;
}

inline uint8_t rb(const state *s, int n) { return n < 8 ? uint8_t(s->r[n] >> 8) : uint8_t(s->r[n - 8]); }
inline void set_rb(state *s, int n, uint8_t v)
{
	if (n < 8)
		s->r[n] = uint16_t((s->r[n] & 0x00ff) | v << 8);
	else
		s->r[n - 8] = uint16_t((s->r[n - 8] & 0xff00) | v);
}
inline uint32_t rl(const state *s, int n) { return uint32_t(s->r[n & 14]) << 16 | s->r[(n & 14) + 1]; }
inline void set_rl(state *s, int n, uint32_t v)
{
	s->r[n & 14] = uint16_t(v >> 16);
	s->r[(n & 14) + 1] = uint16_t(v);
}

inline uint32_t reg(const state *s, int n, int size)
{
	return size == BYTE ? rb(s, n) : size == WORD ? s->r[n] : rl(s, n);
}
inline void set_reg(state *s, int n, int size, uint32_t v)
{
	if (size == BYTE)
		set_rb(s, n, uint8_t(v));
	else if (size == WORD)
		s->r[n] = uint16_t(v);
	else
		set_rl(s, n, v);
}

inline uint32_t mem(state *s, uint32_t a, int size)
{
	return size == BYTE ? rdb(s, a) : size == WORD ? rdw(s, a) : rdl(s, a);
}
inline void set_mem(state *s, uint32_t a, int size, uint32_t v)
{
	if (size == BYTE)
		wrb(s, a, uint8_t(v));
	else if (size == WORD)
		wrw(s, a, uint16_t(v));
	else
		wrl(s, a, v);
}

// The address a register (pair) holds.
inline uint32_t reg_addr(const state *s, int n)
{
	if (segmented(s))
		return uint32_t(s->r[n & 14] & 0x7f00) << 8 | s->r[(n & 14) + 1];
	return (s->pc & 0x7f0000) | s->r[n];
}

inline void set_reg_addr(state *s, int n, uint32_t a)
{
	if (segmented(s))
	{
		s->r[n & 14] = uint16_t((a >> 8) & 0x7f00);
		s->r[(n & 14) + 1] = uint16_t(a);
	}
	else
		s->r[n] = uint16_t(a);
}

// An address in the instruction stream.
inline uint32_t fetch_addr(state *s)
{
	if (!segmented(s))
		return (s->pc & 0x7f0000) | fetch(s);
	const uint16_t w = fetch(s);
	const uint32_t seg = uint32_t(w & 0x7f00) << 8;
	return (w & 0x8000) != 0 ? seg | fetch(s) : seg | (w & 0xff);
}

/* ----- stack ----- */

inline int sp_reg(const state *s) { return segmented(s) ? 14 : 15; }

inline void push(state *s, int n, int size, uint32_t v)
{
	uint32_t a = addr_add(reg_addr(s, n), uint32_t(-size));
	set_reg_addr(s, n, a);
	set_mem(s, a, size, v);
}

inline uint32_t pop(state *s, int n, int size)
{
	const uint32_t a = reg_addr(s, n);
	const uint32_t v = mem(s, a, size);
	set_reg_addr(s, n, addr_add(a, uint32_t(size)));
	return v;
}

inline uint32_t pc_image(const state *s) { return (s->pc & 0x7f0000) << 8 | (s->pc & 0xffff); }
inline uint32_t pc_from_image(uint32_t v) { return (v >> 8 & 0x7f0000) | (v & 0xffff); }

inline void push_pc(state *s)
{
	if (segmented(s))
		push(s, sp_reg(s), LONG, pc_image(s));
	else
		push(s, sp_reg(s), WORD, s->pc & 0xffff);
}

inline void pop_pc(state *s)
{
	if (segmented(s))
		s->pc = pc_from_image(pop(s, sp_reg(s), LONG));
	else
		s->pc = (s->pc & 0x7f0000) | pop(s, sp_reg(s), WORD);
}

// A new FCW; a change of mode swaps the stack pointers.
void set_fcw(state *s, uint16_t fcw)
{
	if (((fcw ^ s->fcw) & Z8000_SN) != 0)
	{
		const uint16_t seg = s->r[14], off = s->r[15];
		s->r[14] = s->nsp_seg;
		s->r[15] = s->nsp_off;
		s->nsp_seg = seg;
		s->nsp_off = off;
	}
	s->fcw = fcw;
}

/* ----- operands ----- */

enum { K_REG, K_MEM, K_IMM };

struct operand
{
	int      kind;
	int      n;
	uint32_t value;   // the address, or the immediate
};

// The operand of field n in the first word's address mode; with imm, a
// field of 0 in mode 00 is an immediate.
operand decode(state *s, int n, int size, bool imm)
{
	switch (s->op >> 14)
	{
		case 0:
			if (n == 0 && imm)
			{
				uint32_t v = fetch(s);
				if (size == LONG)
					v = v << 16 | fetch(s);
				else if (size == BYTE)
					v &= 0xff;
				return { K_IMM, 0, v };
			}
			return { K_MEM, n, reg_addr(s, n) };
		case 1:
		{
			uint32_t a = fetch_addr(s);
			if (n != 0)
				a = addr_add(a, s->r[n]);
			return { K_MEM, n, a };
		}
		default: return { K_REG, n, 0 };
	}
}

uint32_t get(state *s, const operand &o, int size)
{
	switch (o.kind)
	{
		case K_REG: return reg(s, o.n, size);
		case K_MEM: return mem(s, o.value, size);
		default: return o.value;
	}
}

void put(state *s, const operand &o, int size, uint32_t v)
{
	if (o.kind == K_REG)
		set_reg(s, o.n, size, v);
	else if (o.kind == K_MEM)
		set_mem(s, o.value, size, v);
}

inline int n2(const state *s) { return (s->op >> 4) & 15; }
inline int n3(const state *s) { return s->op & 15; }

/* ----- flags ----- */

inline uint32_t sign_of(int size) { return size == BYTE ? 0x80u : size == WORD ? 0x8000u : 0x80000000u; }
inline uint32_t mask_of(int size) { return size == BYTE ? 0xffu : size == WORD ? 0xffffu : 0xffffffffu; }

inline void flags(state *s, uint16_t clear, uint16_t set) { s->fcw = uint16_t((s->fcw & ~clear) | set); }

inline uint16_t zs(uint32_t v, int size)
{
	return uint16_t(((v & mask_of(size)) == 0 ? FZ : 0) | ((v & sign_of(size)) != 0 ? FS : 0));
}

inline uint16_t parity(uint32_t v) { return (__builtin_popcount(v & 0xff) & 1) == 0 ? FV : 0; }

uint32_t add(state *s, uint32_t a, uint32_t b, uint32_t c, int size)
{
	const uint64_t sum = uint64_t(a) + b + c;
	const uint32_t r = uint32_t(sum) & mask_of(size);
	uint16_t f = zs(r, size);
	if ((sum >> (size * 8)) & 1)
		f |= FC;
	if ((~(a ^ b) & (a ^ r) & sign_of(size)) != 0)
		f |= FV;
	if (size == BYTE)
	{
		f |= ((a ^ b ^ r) & 0x10) != 0 ? FH : 0;
		flags(s, FC | FZ | FS | FV | FD | FH, f);
	}
	else
		flags(s, FC | FZ | FS | FV, f);
	return r;
}

// compare: no D or H
uint32_t sub(state *s, uint32_t a, uint32_t b, uint32_t c, int size, bool compare)
{
	const uint64_t diff = uint64_t(a) - b - c;
	const uint32_t r = uint32_t(diff) & mask_of(size);
	uint16_t f = zs(r, size);
	if ((diff >> (size * 8)) & 1)
		f |= FC;
	if (((a ^ b) & (a ^ r) & sign_of(size)) != 0)
		f |= FV;
	if (size == BYTE && !compare)
	{
		f |= FD | (((a ^ b ^ r) & 0x10) != 0 ? FH : 0);
		flags(s, FC | FZ | FS | FV | FD | FH, f);
	}
	else
		flags(s, FC | FZ | FS | FV, f);
	return r;
}

// AND, OR, XOR, COM, TEST: Z and S; parity in P/V for bytes
void logic_flags(state *s, uint32_t v, int size)
{
	if (size == BYTE)
		flags(s, FZ | FS | FV, uint16_t(zs(v, size) | parity(v)));
	else
		flags(s, FZ | FS, zs(v, size));
}

bool condition(const state *s, int cc)
{
	const uint16_t f = s->fcw;
	const bool c = f & FC, z = f & FZ, sn = f & FS, v = f & FV;
	switch (cc)
	{
		case 0: return false;
		case 1: return sn != v;
		case 2: return (sn != v) || z;
		case 3: return c || z;
		case 4: return v;
		case 5: return sn;
		case 6: return z;
		case 7: return c;
		case 8: return true;
		case 9: return sn == v;
		case 10: return !((sn != v) || z);
		case 11: return !(c || z);
		case 12: return !v;
		case 13: return !sn;
		case 14: return !z;
		default: return !c;
	}
}

/* ----- traps and interrupts ----- */

void take(state *s, uint16_t identifier, uint32_t entry, uint32_t vector_offset)
{
	const uint16_t old_fcw = s->fcw;
	const uint32_t old_pc = s->pc;
	set_fcw(s, uint16_t(s->fcw | Z8000_SN | Z8000_SEG));
	s->pc = old_pc;
	push(s, 14, WORD, old_pc & 0xffff);
	push(s, 14, WORD, uint16_t((old_pc >> 8) & 0x7f00));
	push(s, 14, WORD, old_fcw);
	push(s, 14, WORD, identifier);
	const uint32_t psa = uint32_t(s->psap_seg & 0x7f00) << 8 | (s->psap_off & 0xff00);
	const uint16_t fcw = rdw(s, addr_add(psa, entry + 2));
	const uint32_t pc = addr_add(psa, vector_offset != 0 ? vector_offset : entry + 4);
	const uint16_t seg = rdw(s, pc), off = rdw(s, addr_add(pc, 2));
	set_fcw(s, uint16_t(fcw | Z8000_SN));
	s->pc = uint32_t(seg & 0x7f00) << 8 | off;
	s->halted = 0;
}

// The saved PC is that of the next instruction.
__attribute__((noinline, cold)) void privileged(state *s)
{
	s->pc = addr_add(s->ppc, uint32_t(2 * z8000exec[s->op].size));
	take(s, s->op, 0x10, 0);
	s->icount -= 33;
}

// True where the instruction may run; else the privileged trap is taken.
inline bool system_only(state *s)
{
	if (system_mode(s))
		return true;
	privileged(s);
	return false;
}

void check_requests(state *s)
{
	if (s->nmi_pending)
	{
		s->nmi_pending = 0;
		const uint16_t id = uint16_t((*s->irq_callback)(s->device, NMI_LINE));
		take(s, id, 0x28, 0);
		s->icount -= 44;
	}
	else if (s->vi_state != CLEAR_LINE && (s->fcw & Z8000_VIE) != 0)
	{
		const uint16_t id = uint16_t((*s->irq_callback)(s->device, Z8000_INT_VI));
		take(s, id, 0x38, 0x3c + 2 * (id & 0xff));
		s->icount -= 44;
	}
	else if (s->nvi_state != CLEAR_LINE && (s->fcw & Z8000_NVIE) != 0)
	{
		const uint16_t id = uint16_t((*s->irq_callback)(s->device, Z8000_INT_NVI));
		take(s, id, 0x30, 0);
		s->icount -= 44;
	}
}

/* ----- I/O ----- */

inline uint16_t in(state *s, uint16_t port, int size)
{
	if (size == BYTE)
		return memory_read_byte_8be(s->io, port);
	return uint16_t(memory_read_byte_8be(s->io, port) << 8 | memory_read_byte_8be(s->io, uint16_t(port + 1)));
}

inline void out(state *s, uint16_t port, int size, uint16_t v)
{
	if (size == BYTE)
		memory_write_byte_8be(s->io, port, uint8_t(v));
	else
	{
		memory_write_byte_8be(s->io, port, uint8_t(v >> 8));
		memory_write_byte_8be(s->io, uint16_t(port + 1), uint8_t(v));
	}
}

inline int size_of_bit8(const state *s) { return (s->op & 0x100) != 0 ? WORD : BYTE; }

/* ----- the handlers ----- */

// ADD SUB OR AND XOR CP, byte and word (groups 00-0B)
void z8000_alu(state *s)
{
	const int size = size_of_bit8(s);
	const operand src = decode(s, n2(s), size, true);
	const uint32_t b = get(s, src, size), a = reg(s, n3(s), size);
	uint32_t r = 0;
	switch ((s->op >> 9) & 7)
	{
		case 0: r = add(s, a, b, 0, size); break;
		case 1: r = sub(s, a, b, 0, size, false); break;
		case 2: r = a | b; logic_flags(s, r, size); break;
		case 3: r = a & b; logic_flags(s, r, size); break;
		case 4: r = a ^ b; logic_flags(s, r, size); break;
		default: sub(s, a, b, 0, size, true); return;
	}
	set_reg(s, n3(s), size, r);
}

// CPL SUBL LDL ADDL rrd,src (groups 10, 12, 14, 16)
void z8000_alul(state *s)
{
	const operand src = decode(s, n2(s), LONG, true);
	const uint32_t b = get(s, src, LONG), a = rl(s, n3(s));
	switch ((s->op >> 9) & 3)
	{
		case 0: sub(s, a, b, 0, LONG, true); break;
		case 1: set_rl(s, n3(s), sub(s, a, b, 0, LONG, false)); break;
		case 2: set_rl(s, n3(s), b); break;
		default: set_rl(s, n3(s), add(s, a, b, 0, LONG)); break;
	}
}

// MULT rrd,src and MULTL rqd,src (groups 19, 18)
void z8000_mult(state *s)
{
	const int d = n3(s);
	if ((s->op & 0x100) != 0)
	{
		const operand src = decode(s, n2(s), WORD, true);
		const int64_t p = int64_t(int16_t(s->r[(d & 14) + 1])) * int16_t(get(s, src, WORD));
		set_rl(s, d, uint32_t(p));
		flags(s, FC | FZ | FS | FV, uint16_t((p == 0 ? FZ : 0) | (p < 0 ? FS : 0) | (p < -32768 || p > 32767 ? FC : 0)));
	}
	else
	{
		const operand src = decode(s, n2(s), LONG, true);
		const int64_t p = int64_t(int32_t(rl(s, (d & 12) + 2))) * int32_t(get(s, src, LONG));
		set_rl(s, d & 12, uint32_t(uint64_t(p) >> 32));
		set_rl(s, (d & 12) + 2, uint32_t(p));
		flags(s, FC | FZ | FS | FV,
		      uint16_t((p == 0 ? FZ : 0) | (p < 0 ? FS : 0) | (p < INT32_MIN || p > INT32_MAX ? FC : 0)));
	}
}

// DIV rrd,src and DIVL rqd,src (groups 1B, 1A): quotient in the low half,
// remainder in the high; a zero divisor or a quotient that does not fit
// sets V and leaves the registers.
void z8000_div(state *s)
{
	const int d = n3(s);
	const bool word = (s->op & 0x100) != 0;
	const operand src = decode(s, n2(s), word ? WORD : LONG, true);
	int64_t dividend, divisor, limit;
	if (word)
	{
		dividend = int32_t(rl(s, d));
		divisor = int16_t(get(s, src, WORD));
		limit = 32767;
	}
	else
	{
		dividend = int64_t(uint64_t(rl(s, d & 12)) << 32 | rl(s, (d & 12) + 2));
		divisor = int32_t(get(s, src, LONG));
		limit = INT32_MAX;
	}
	if (divisor == 0)
	{
		flags(s, FC | FZ | FS | FV, FZ | FV);
		return;
	}
	if (dividend == INT64_MIN && divisor == -1)
	{
		flags(s, FC | FZ | FS | FV, FV);
		return;
	}
	const int64_t q = dividend / divisor, r = dividend % divisor;
	if (q > limit || q < -limit - 1)
	{
		flags(s, FC | FZ | FS | FV, FV);
		return;
	}
	if (word)
	{
		s->r[d & 14] = uint16_t(r);
		s->r[(d & 14) + 1] = uint16_t(q);
	}
	else
	{
		set_rl(s, d & 12, uint32_t(r));
		set_rl(s, (d & 12) + 2, uint32_t(q));
	}
	flags(s, FC | FZ | FS | FV, uint16_t((q == 0 ? FZ : 0) | (q < 0 ? FS : 0)));
}

// COM CP# NEG TEST LD# TSET CLR PUSH# on a byte or word (groups 0C, 0D in
// modes 00 and 01; mode 10 also LDCTLB and the flag instructions)
void z8000_single(state *s)
{
	const int size = size_of_bit8(s);
	const int sub_op = n3(s);
	if ((s->op >> 14) == 2)
	{
		if (size == BYTE && sub_op == 1)
		{
			set_rb(s, n2(s), uint8_t(s->fcw & 0xfc));
			return;
		}
		if (size == BYTE && sub_op == 9)
		{
			s->fcw = uint16_t((s->fcw & 0xff03) | (rb(s, n2(s)) & 0xfc));
			return;
		}
		if (size == WORD && (sub_op & 1) != 0)
		{
			const uint16_t f = uint16_t((s->op & 0xf0) << 0);   // C Z S P/V in bits 7-4
			if (sub_op == 1)
				s->fcw |= f;
			else if (sub_op == 3)
				s->fcw &= uint16_t(~f);
			else if (sub_op == 5)
				s->fcw ^= f;
			return;   // 7: NOP
		}
	}
	if (sub_op == 9)
	{
		const uint16_t v = fetch(s);
		push(s, n2(s), WORD, v);
		return;
	}
	const operand dst = decode(s, n2(s), size, false);
	switch (sub_op)
	{
		case 0:
		{
			const uint32_t r = ~get(s, dst, size) & mask_of(size);
			logic_flags(s, r, size);
			put(s, dst, size, r);
			break;
		}
		case 1:
		{
			uint32_t v = fetch(s);
			sub(s, get(s, dst, size), size == BYTE ? v & 0xff : v, 0, size, true);
			break;
		}
		case 2: put(s, dst, size, sub(s, 0, get(s, dst, size), 0, size, true)); break;
		case 4: logic_flags(s, get(s, dst, size), size); break;
		case 5:
		{
			uint32_t v = fetch(s);
			put(s, dst, size, size == BYTE ? v & 0xff : v);
			break;
		}
		case 6:
		{
			const uint32_t v = get(s, dst, size);
			flags(s, FS, (v & sign_of(size)) != 0 ? FS : 0);
			put(s, dst, size, mask_of(size));
			break;
		}
		case 8: put(s, dst, size, 0); break;
		default: break;
	}
}

// TESTL and LDM (group 1C)
void z8000_group1c(state *s)
{
	if (n3(s) == 8)
	{
		const operand dst = decode(s, n2(s), LONG, false);
		const uint32_t v = get(s, dst, LONG);
		flags(s, FZ | FS, zs(v, LONG));
		return;
	}
	const uint16_t w = fetch(s);
	const int r = (w >> 8) & 15, count = (w & 15) + 1;
	const operand at = decode(s, n2(s), WORD, false);
	for (int i = 0; i < count; i++)
	{
		const uint32_t a = addr_add(at.value, uint32_t(2 * i));
		if (n3(s) == 1)
			wrw(s, a, s->r[(r + i) & 15]);
		else
			s->r[(r + i) & 15] = rdw(s, a);
	}
}

// LDL dst,rrs (group 1D)
void z8000_stl(state *s)
{
	const operand dst = decode(s, n2(s), LONG, false);
	put(s, dst, LONG, rl(s, n3(s)));
}

// the address of a JP or CALL: @rr in mode 00, direct or indexed in 01
uint32_t jump_target(state *s)
{
	return decode(s, n2(s), WORD, false).value;
}

void z8000_jp(state *s)
{
	const uint32_t target = jump_target(s);
	if (condition(s, n3(s)))
		s->pc = target;
}

void z8000_call(state *s)
{
	const uint32_t target = jump_target(s);
	push_pc(s);
	s->pc = target;
}

void z8000_ret(state *s)
{
	if (condition(s, n3(s)))
		pop_pc(s);
}

// LDB LD rd,src (groups 20, 21)
void z8000_ld(state *s)
{
	const int size = size_of_bit8(s);
	const operand src = decode(s, n2(s), size, true);
	set_reg(s, n3(s), size, get(s, src, size));
}

// LDB LD dst,rs (groups 2E, 2F)
void z8000_st(state *s)
{
	const int size = size_of_bit8(s);
	const operand dst = decode(s, n2(s), size, false);
	put(s, dst, size, reg(s, n3(s), size));
}

// RES SET BIT, byte and word (groups 22-27); mode 00 with field 0 takes
// the bit number from a register named in a second word
void z8000_bit(state *s)
{
	const int size = size_of_bit8(s);
	operand dst;
	int bit;
	if ((s->op >> 14) == 0 && n2(s) == 0)
	{
		const uint16_t w = fetch(s);
		dst = { K_REG, (w >> 8) & 15, 0 };
		bit = s->r[n3(s)] & (size == BYTE ? 7 : 15);
	}
	else
	{
		dst = decode(s, n2(s), size, false);
		bit = n3(s) & (size == BYTE ? 7 : 15);
	}
	const uint32_t v = get(s, dst, size), m = 1u << bit;
	switch ((s->op >> 9) & 3)
	{
		case 1: put(s, dst, size, v & ~m); break;
		case 2: put(s, dst, size, v | m); break;
		default: flags(s, FZ, (v & m) == 0 ? FZ : 0); break;
	}
}

// INC DEC dst,#n (groups 28-2B): Z S V
void z8000_incdec(state *s)
{
	const int size = size_of_bit8(s);
	const operand dst = decode(s, n2(s), size, false);
	const uint32_t a = get(s, dst, size), n = uint32_t(n3(s) + 1);
	const bool dec = (s->op & 0x200) != 0;
	const uint32_t r = (dec ? a - n : a + n) & mask_of(size);
	const bool v = dec ? ((a ^ n) & (a ^ r) & sign_of(size)) != 0 : (~(a ^ n) & (a ^ r) & sign_of(size)) != 0;
	flags(s, FZ | FS | FV, uint16_t(zs(r, size) | (v ? FV : 0)));
	put(s, dst, size, r);
}

// EXB EX rd,src (groups 2C, 2D)
void z8000_ex(state *s)
{
	const int size = size_of_bit8(s);
	const operand src = decode(s, n2(s), size, false);
	const uint32_t v = get(s, src, size);
	put(s, src, size, reg(s, n3(s), size));
	set_reg(s, n3(s), size, v);
}

// PUSH PUSHL @rd,src and POP POPL dst,@rs (groups 11, 13, 15, 17)
void z8000_push(state *s)
{
	const int size = (s->op & 0x200) != 0 ? WORD : LONG;
	const operand src = decode(s, n3(s), size, false);
	push(s, n2(s), size, get(s, src, size));
}

void z8000_pop(state *s)
{
	const int size = (s->op & 0x200) != 0 ? WORD : LONG;
	const operand dst = decode(s, n3(s), size, false);
	put(s, dst, size, pop(s, n2(s), size));
}

// TCCB TCC cc,rd (AE, AF)
void z8000_tcc(state *s)
{
	if (condition(s, n3(s)))
	{
		if ((s->op & 0x100) != 0)
			s->r[n2(s)] |= 1;
		else
			set_rb(s, n2(s), uint8_t(rb(s, n2(s)) | 1));
	}
}

// The loads, stores and LDA of groups 30-37 at address a, register in field 3.
void based_access(state *s, int g, uint32_t a)
{
	const int r = n3(s);
	switch (g)
	{
		case 0x30: set_rb(s, r, rdb(s, a)); break;
		case 0x31: s->r[r] = rdw(s, a); break;
		case 0x32: wrb(s, a, rb(s, r)); break;
		case 0x33: wrw(s, a, s->r[r]); break;
		case 0x34: set_reg_addr(s, r, a); break;
		case 0x35: set_rl(s, r, rdl(s, a)); break;
		case 0x37: wrl(s, a, rl(s, r)); break;
		default: break;
	}
}

// relative and based loads and stores (30-37 in mode 00): field 2 of 0
// is PC-relative, else the base pair plus a displacement
void z8000_based(state *s)
{
	const int g = (s->op >> 8) & 0x3f;
	const int16_t disp = int16_t(fetch(s));
	const uint32_t a = n2(s) == 0 ? addr_add(s->pc, uint32_t(disp)) : addr_add(reg_addr(s, n2(s)), uint32_t(disp));
	based_access(s, g, a);
}

// based indexed loads and stores (70-77 in mode 01): base pair plus index
void z8000_indexed(state *s)
{
	const int g = (s->op >> 8) & 0x3f;
	const uint16_t w = fetch(s);
	const uint32_t a = addr_add(reg_addr(s, n2(s)), s->r[(w >> 8) & 15]);
	based_access(s, g, a);
}

// LDA rd,address (76)
void z8000_lda(state *s)
{
	const operand src = decode(s, n2(s), WORD, false);
	set_reg_addr(s, n3(s), src.value);
}

// LDPS src (39, 79): FCW and PC from a block of reserved, FCW, segment, offset
void z8000_ldps(state *s)
{
	if (!system_only(s))
		return;
	const uint32_t a = decode(s, n2(s), WORD, false).value;
	const uint16_t fcw = rdw(s, addr_add(a, 2)), seg = rdw(s, addr_add(a, 4)), off = rdw(s, addr_add(a, 6));
	set_fcw(s, fcw);
	s->pc = uint32_t(seg & 0x7f00) << 8 | off;
}

// IN OUT rd,@rs (3C-3F)
void z8000_io_indirect(state *s)
{
	if (!system_only(s))
		return;
	const int size = size_of_bit8(s);
	if ((s->op & 0x200) == 0)
		set_reg(s, n3(s), size, in(s, s->r[n2(s)], size));
	else
		out(s, s->r[n2(s)], size, uint16_t(reg(s, n3(s), size)));
}

// direct IN OUT, and the block I/O instructions (3A, 3B)
void z8000_io_block(state *s)
{
	if (!system_only(s))
		return;
	const int size = size_of_bit8(s);
	const int sub_op = n3(s);
	const uint16_t w = fetch(s);
	if ((sub_op & 0xe) == 4)
	{
		set_reg(s, n2(s), size, in(s, w, size));
		return;
	}
	if ((sub_op & 0xe) == 6)
	{
		out(s, w, size, uint16_t(reg(s, n2(s), size)));
		return;
	}
	// INI IND OUTI OUTD and their repeats: second word 0000 rrrr dddd x000
	const int count = (w >> 8) & 15, mem_reg = (w >> 4) & 15, port_reg = n2(s);
	const bool output = (sub_op & 2) != 0, down = (sub_op & 8) != 0, repeat = (w & 8) == 0;
	const int step = down ? -size : size;
	do
	{
		const uint32_t a = reg_addr(s, output ? port_reg : mem_reg);
		if (output)
			out(s, s->r[mem_reg], size, uint16_t(mem(s, a, size)));
		else
			set_mem(s, a, size, in(s, s->r[port_reg], size));
		set_reg_addr(s, output ? port_reg : mem_reg, addr_add(a, uint32_t(step)));
		s->r[count]--;
		s->icount -= 21;
	} while (repeat && s->r[count] != 0 && s->icount > 0);
	if (repeat && s->r[count] != 0)
		s->pc = s->ppc;
	flags(s, FV, s->r[count] == 0 ? FV : 0);
}

void z8000_halt(state *s)
{
	if (!system_only(s))
		return;
	s->halted = 1;
}

void z8000_iret(state *s)
{
	if (!system_only(s))
		return;
	pop(s, 14, WORD);
	const uint16_t fcw = uint16_t(pop(s, 14, WORD));
	const uint16_t seg = uint16_t(pop(s, 14, WORD));
	const uint16_t off = uint16_t(pop(s, 14, WORD));
	set_fcw(s, fcw);
	s->pc = uint32_t(seg & 0x7f00) << 8 | off;
}

// DI EI (7C0x): a 0 in bit 1 selects VI, in bit 0 NVI; bit 2 enables
void z8000_ei_di(state *s)
{
	if (!system_only(s))
		return;
	uint16_t m = 0;
	if ((s->op & 2) == 0)
		m |= Z8000_VIE;
	if ((s->op & 1) == 0)
		m |= Z8000_NVIE;
	if ((s->op & 4) != 0)
		s->fcw |= m;
	else
		s->fcw &= uint16_t(~m);
}

// LDCTL rd,ctl and ctl,rs (7D)
void z8000_ldctl(state *s)
{
	if (!system_only(s))
		return;
	const int ctl = n3(s) & 7, r = n2(s);
	if ((n3(s) & 8) == 0)
	{
		uint16_t v = 0;
		switch (ctl)
		{
			case 2: v = s->fcw; break;
			case 3: v = s->refresh; break;
			case 4: v = s->psap_seg; break;
			case 5: v = s->psap_off; break;
			case 6: v = s->nsp_seg; break;
			case 7: v = s->nsp_off; break;
			default: break;
		}
		s->r[r] = v;
		return;
	}
	const uint16_t v = s->r[r];
	switch (ctl)
	{
		case 2: set_fcw(s, v); break;
		case 3: s->refresh = v; break;
		case 4: s->psap_seg = v; break;
		case 5: s->psap_off = v; break;
		case 6: s->nsp_seg = v; break;
		case 7: s->nsp_off = v; break;
		default: break;
	}
}

void z8000_sc(state *s)
{
	take(s, s->op, 0x18, 0);
}

// EPU instructions: the extended instruction trap
void z8000_extended(state *s)
{
	s->pc = addr_add(s->ppc, uint32_t(2 * z8000exec[s->op].size));
	take(s, s->op, 0x08, 0);
}

// DAB rbd (B0)
void z8000_dab(state *s)
{
	const int n = n2(s);
	const uint8_t a = rb(s, n);
	const bool c = s->fcw & FC, h = s->fcw & FH, d = s->fcw & FD;
	uint8_t adjust = 0;
	bool carry = c;
	if (!d)
	{
		if (h || (a & 0x0f) > 9)
			adjust |= 0x06;
		if (c || a > 0x99)
		{
			adjust |= 0x60;
			carry = true;
		}
	}
	else
	{
		if (h)
			adjust |= 0x06;
		if (c)
			adjust |= 0x60;
	}
	const uint8_t r = uint8_t(d ? a - adjust : a + adjust);
	set_rb(s, n, r);
	flags(s, FC | FZ | FS, uint16_t(zs(r, BYTE) | (carry ? FC : 0)));
}

// EXTSB rd, EXTS rrd, EXTSL rqd (B1)
void z8000_exts(state *s)
{
	const int d = n2(s);
	switch (n3(s))
	{
		case 0: s->r[d & 7] = uint16_t(int16_t(int8_t(s->r[d & 7]))); break;
		case 0xa: s->r[d & 14] = (s->r[(d & 14) + 1] & 0x8000) != 0 ? 0xffff : 0; break;
		case 7: set_rl(s, d & 12, (rl(s, (d & 12) + 2) & 0x80000000u) != 0 ? 0xffffffffu : 0); break;
		default: break;
	}
}

// rotates and shifts (B2 byte, B3 word and long)
void z8000_shift(state *s)
{
	const int d = n2(s), sub_op = n3(s);
	int size = (s->op & 0x100) != 0 ? WORD : BYTE;
	if ((sub_op & 3) != 1 && (sub_op & 3) != 3)
	{
		// RL RLC RR RRC by 1 or 2
		const int count = (sub_op & 2) != 0 ? 2 : 1;
		const bool right = (sub_op & 4) != 0, through = (sub_op & 8) != 0;
		uint32_t v = reg(s, d, size);
		const uint32_t top = sign_of(size);
		bool c = s->fcw & FC;
		for (int i = 0; i < count; i++)
		{
			if (!right)
			{
				const bool out_bit = (v & top) != 0;
				v = ((v << 1) | (through ? (c ? 1 : 0) : (out_bit ? 1 : 0))) & mask_of(size);
				c = out_bit;
			}
			else
			{
				const bool out_bit = (v & 1) != 0;
				v = (v >> 1) | ((through ? c : out_bit) ? top : 0);
				c = out_bit;
			}
		}
		const bool overflow = ((v ^ reg(s, d, size)) & top) != 0;
		set_reg(s, d, size, v);
		flags(s, FC | FZ | FS | FV, uint16_t(zs(v, size) | (c ? FC : 0) | (overflow ? FV : 0)));
		return;
	}
	if (sub_op == 5 || sub_op == 0xd || sub_op == 7 || sub_op == 0xf)
		size = LONG;
	const bool arithmetic = (sub_op & 8) != 0;
	int count;
	if ((sub_op & 3) == 1)
		count = int16_t(fetch(s));
	else
		count = int16_t(s->r[(fetch(s) >> 8) & 15]);
	uint32_t v = reg(s, d, size);
	const uint32_t old = v, top = sign_of(size), m = mask_of(size);
	bool c = false, overflow = false;
	if (count > 0)
	{
		for (int i = 0; i < count && i < 32; i++)
		{
			c = (v & top) != 0;
			v = (v << 1) & m;
			if (((v ^ old) & top) != 0)
				overflow = true;
		}
	}
	else
	{
		for (int i = 0; i < -count && i < 32; i++)
		{
			c = (v & 1) != 0;
			v = (v >> 1) | (arithmetic && (v & top) != 0 ? top : 0);
		}
	}
	set_reg(s, d, size, v);
	flags(s, FC | FZ | FS | FV, uint16_t(zs(v, size) | (c ? FC : 0) | (arithmetic && overflow ? FV : 0)));
}

// ADCB ADC SBCB SBC rd,rs (B4-B7)
void z8000_adc(state *s)
{
	const int size = size_of_bit8(s);
	const uint32_t a = reg(s, n3(s), size), b = reg(s, n2(s), size), c = (s->fcw & FC) != 0 ? 1 : 0;
	set_reg(s, n3(s), size, (s->op & 0x200) == 0 ? add(s, a, b, c, size) : sub(s, a, b, c, size, false));
}

// the block transfers and compares (BA byte, BB word): LDI LDD CPI CPD and
// the string compares, each single or repeated
void z8000_block(state *s)
{
	const int size = size_of_bit8(s);
	const int src = n2(s), sub_op = n3(s);
	const uint16_t w = fetch(s);
	const int count = (w >> 8) & 15, dst = (w >> 4) & 15, cc = w & 15;
	const bool down = (sub_op & 8) != 0;
	const uint32_t step = uint32_t(down ? -size : size);
	if ((sub_op & 7) == 1)
	{
		const bool repeat = (w & 8) == 0;
		do
		{
			set_mem(s, reg_addr(s, dst), size, mem(s, reg_addr(s, src), size));
			set_reg_addr(s, dst, addr_add(reg_addr(s, dst), step));
			set_reg_addr(s, src, addr_add(reg_addr(s, src), step));
			s->r[count]--;
			s->icount -= 9;
		} while (repeat && s->r[count] != 0 && s->icount > 0);
		if (repeat && s->r[count] != 0)
			s->pc = s->ppc;
		flags(s, FV, s->r[count] == 0 ? FV : 0);
		return;
	}
	// CPI CPIR CPD CPDR (0, 4, 8, C) against register dst; CPSI CPSIR CPSD
	// CPSDR (2, 6, A, E) between two strings
	const bool repeat = (sub_op & 4) != 0, strings = (sub_op & 2) != 0;
	bool found;
	do
	{
		const uint32_t a = strings ? mem(s, reg_addr(s, dst), size) : reg(s, dst, size);
		sub(s, a, mem(s, reg_addr(s, src), size), 0, size, true);
		found = condition(s, cc);
		set_reg_addr(s, src, addr_add(reg_addr(s, src), step));
		if (strings)
			set_reg_addr(s, dst, addr_add(reg_addr(s, dst), step));
		s->r[count]--;
		s->icount -= 9;
	} while (repeat && !found && s->r[count] != 0 && s->icount > 0);
	if (repeat && !found && s->r[count] != 0)
		s->pc = s->ppc;
	flags(s, FZ | FV, uint16_t((found ? FZ : 0) | (s->r[count] == 0 ? FV : 0)));
}

// RLDB RRDB link,src (BE, BC): rotate digits through the link's low digit
void z8000_rotate_digits(state *s)
{
	const int src = n2(s), link = n3(s);
	const uint8_t v = rb(s, src), l = rb(s, link);
	uint8_t nv, nl;
	if ((s->op & 0x200) != 0)   // RLDB
	{
		nv = uint8_t((v << 4) | (l & 0x0f));
		nl = uint8_t((l & 0xf0) | (v >> 4));
	}
	else
	{
		nv = uint8_t((l << 4) | (v >> 4));
		nl = uint8_t((l & 0xf0) | (v & 0x0f));
	}
	set_rb(s, src, nv);
	set_rb(s, link, nl);
	flags(s, FZ | FS, zs(nl, BYTE));
}

// TRIB TRDB and their repeats (B8 x 0/4/8/C): each byte at @rrd becomes
// its entry of the table at @rrs; TRTIB TRTDB and their repeats (2/6/A/E)
// put the entry in RH1 and stop at one that is not zero. Second word
// 0000 rrrr ssss 0000: the count and the table pair.
void z8000_translate(state *s)
{
	const int dst = n2(s), sub_op = n3(s);
	const uint16_t w = fetch(s);
	const int count = (w >> 8) & 15, table = (w >> 4) & 15;
	const bool test = (sub_op & 2) != 0, repeat = (sub_op & 4) != 0;
	const uint32_t step = (sub_op & 8) != 0 ? uint32_t(-1) : 1u;
	bool stop;
	do
	{
		const uint32_t at = reg_addr(s, dst);
		const uint8_t entry = rdb(s, addr_add(reg_addr(s, table), rdb(s, at)));
		if (test)
			set_rb(s, 1, entry);
		else
			wrb(s, at, entry);
		set_reg_addr(s, dst, addr_add(at, step));
		s->r[count]--;
		s->icount -= 14;
		stop = test && entry != 0;
	} while (repeat && !stop && s->r[count] != 0 && s->icount > 0);
	if (repeat && !stop && s->r[count] != 0)
		s->pc = s->ppc;
	if (test)
		flags(s, FZ | FV, uint16_t((rb(s, 1) == 0 ? FZ : 0) | (s->r[count] == 0 ? FV : 0)));
	else
		flags(s, FV, s->r[count] == 0 ? FV : 0);
}

// LDK rd,#n (BD)
void z8000_ldk(state *s)
{
	s->r[n2(s)] = uint16_t(n3(s));
}

// LDB rbd,#n (Cx)
void z8000_ldb_imm(state *s)
{
	set_rb(s, (s->op >> 8) & 15, uint8_t(s->op));
}

// CALR (Dx): PC - 2 x the 12-bit displacement
void z8000_calr(state *s)
{
	const int disp = int16_t(s->op << 4) >> 4;
	push_pc(s);
	s->pc = addr_add(s->pc, uint32_t(-2 * disp));
}

// JR cc (Ex)
void z8000_jr(state *s)
{
	if (condition(s, (s->op >> 8) & 15))
		s->pc = addr_add(s->pc, uint32_t(2 * int8_t(s->op)));
}

// DJNZ (bit 7 set) and DBJNZ (Fx)
void z8000_djnz(state *s)
{
	const int r = (s->op >> 8) & 15;
	uint16_t v;
	if ((s->op & 0x80) != 0)
		v = --s->r[r];
	else
	{
		v = uint8_t(rb(s, r) - 1);
		set_rb(s, r, uint8_t(v));
	}
	if (v != 0)
		s->pc = addr_add(s->pc, uint32_t(-2 * (s->op & 0x7f)));
}

/* ----- execution ----- */

__attribute__((noinline, cold)) void illegal(state *s)
{
	logerror("Z8000 illegal opcode %04x at %06x\n", unsigned(s->op), unsigned(s->ppc));
}

int32_t z8001_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	while (s->icount > 0)
	{
		if (s->nmi_pending | s->vi_state | s->nvi_state)
		{
			check_requests(s);
			if (s->icount <= 0)
				break;
		}
		if (s->halted)
		{
			s->icount = 0;
			break;
		}
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		s->ppc = s->pc;
		s->op = fetch(s);
		const Z8000_exec &e = z8000exec[s->op];
		s->icount -= e.cycles;
		if (__builtin_expect(e.opcode != nullptr, 1))
			e.opcode(s);
		else
			illegal(s);
	}
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void z8001_init(running_device *device, cpu_irq_callback irqcallback)
{
	state *s = get_safe_token(device);
	z8000_init_tables();
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
#define Z8000_SAVE(name, field, count) \
	{ "cpustate->" name, offsetof(state, field), uint32_t(sizeof(s->field) / (count)), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		Z8000_SAVE("r", r, 16), Z8000_SAVE("pc", pc, 1), Z8000_SAVE("ppc", ppc, 1), Z8000_SAVE("fcw", fcw, 1),
		Z8000_SAVE("psap_seg", psap_seg, 1), Z8000_SAVE("psap_off", psap_off, 1), Z8000_SAVE("nsp_seg", nsp_seg, 1),
		Z8000_SAVE("nsp_off", nsp_off, 1), Z8000_SAVE("refresh", refresh, 1), Z8000_SAVE("vi_state", vi_state, 1),
		Z8000_SAVE("nvi_state", nvi_state, 1), Z8000_SAVE("nmi_state", nmi_state, 1),
		Z8000_SAVE("nmi_pending", nmi_pending, 1), Z8000_SAVE("halted", halted, 1),
	};
	// clang-format on
#undef Z8000_SAVE
	cpu_core_register_save(device, s, rows);
}

void z8001_reset(running_device *device)
{
	state *s = get_safe_token(device);
	s->fcw = 0;
	s->pc = 0;
	s->fcw = rdw(s, 2);
	s->pc = uint32_t(rdw(s, 4) & 0x7f00) << 8 | rdw(s, 6);
	s->ppc = s->pc;
	s->halted = 0;
	s->nmi_pending = 0;
}

void z8001_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state *s = get_safe_token(device);
	const int32_t v = int32_t(info->i);
	switch (code)
	{
		case CPUINFO_INPUT_STATE + Z8000_INT_VI: s->vi_state = v; break;
		case CPUINFO_INPUT_STATE + Z8000_INT_NVI: s->nvi_state = v; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (v != CLEAR_LINE && s->nmi_state == CLEAR_LINE)
				s->nmi_pending = 1;
			s->nmi_state = v == PULSE_LINE ? CLEAR_LINE : v;
			break;
		case CPUINFO_REGISTER + REG_GENPC:
		case CPUINFO_REGISTER + Z8000_PC: s->pc = uint32_t(info->i) & 0x7fffff; break;
		case CPUINFO_REGISTER + REG_GENSP: s->r[15] = uint16_t(info->i); break;
		case CPUINFO_REGISTER + Z8000_FCW: set_fcw(s, uint16_t(info->i)); break;
		case CPUINFO_REGISTER + Z8000_PSAPSEG: s->psap_seg = uint16_t(info->i); break;
		case CPUINFO_REGISTER + Z8000_PSAPOFF: s->psap_off = uint16_t(info->i); break;
		case CPUINFO_REGISTER + Z8000_NSPSEG: s->nsp_seg = uint16_t(info->i); break;
		case CPUINFO_REGISTER + Z8000_NSPOFF: s->nsp_off = uint16_t(info->i); break;
		case CPUINFO_REGISTER + Z8000_REFRESH: s->refresh = uint16_t(info->i); break;
		default:
			if (code >= CPUINFO_REGISTER + Z8000_R0 && code <= CPUINFO_REGISTER + Z8000_R15)
				s->r[code - CPUINFO_REGISTER - Z8000_R0] = uint16_t(info->i);
			break;
	}
}

// clang-format off
constexpr cpu_core_facts z8001_facts = {
	ENDIANNESS_BIG,
	{ { 16, 23, 0 }, {}, { 8, 16, 0 }, {} },
	sizeof(state),
	2, 0,            // input lines, default IRQ vector
	1, 1,            // clock multiplier, divider
	2, 10, 2, 80,    // instruction bytes, cycles
	"Z8001", "Zilog Z8000", "1.0", "src/emu/cpu/z8000/z8000.cpp",
	"Z8001 core of the drux project, written from Zilog's published instruction set",
};
// clang-format on

uint16_t register_value(const state *s, unsigned index, bool &known)
{
	known = true;
	if (index >= Z8000_R0 && index <= Z8000_R15)
		return s->r[index - Z8000_R0];
	switch (index)
	{
		case Z8000_FCW: return s->fcw;
		case Z8000_PSAPSEG: return s->psap_seg;
		case Z8000_PSAPOFF: return s->psap_off;
		case Z8000_NSPSEG: return s->nsp_seg;
		case Z8000_NSPOFF: return s->nsp_off;
		case Z8000_REFRESH: return s->refresh;
		default: known = false; return 0;
	}
}

} // anonymous namespace

void z8001_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	static const char *const names[] = { "", "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11",
	                                     "R12", "R13", "R14", "R15", "PC", "FCW", "PSAPSEG", "PSAPOFF", "NSPSEG",
	                                     "NSPOFF", "REFRESH" };
	switch (code)
	{
		case CPUINFO_INPUT_STATE + Z8000_INT_VI: if (s != nullptr) info->i = s->vi_state; break;
		case CPUINFO_INPUT_STATE + Z8000_INT_NVI: if (s != nullptr) info->i = s->nvi_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE: if (s != nullptr) info->i = s->nmi_state; break;

		case CPUINFO_REGISTER + REG_GENPC:
		case CPUINFO_REGISTER + Z8000_PC: if (s != nullptr) info->i = s->pc; break;
		case CPUINFO_REGISTER + REG_GENSP: if (s != nullptr) info->i = s->r[15]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->ppc; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(z8001_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(z8001_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(z8001_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(z8001_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(z8000_disassemble); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				const uint16_t f = s->fcw;
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c%c%c%c%c%c%c", (f & Z8000_SEG) ? 'G' : '.',
				              (f & Z8000_SN) ? 'S' : '.', (f & Z8000_VIE) ? 'V' : '.', (f & Z8000_NVIE) ? 'N' : '.',
				              (f & FC) ? 'C' : '.', (f & FZ) ? 'Z' : '.', (f & FS) ? 'S' : '.', (f & FV) ? 'V' : '.',
				              (f & FD) ? 'D' : '.', (f & FH) ? 'H' : '.', s->halted ? 'h' : '.');
			}
			break;

		default:
			if (code >= CPUINFO_REGISTER + Z8000_R0 && code <= CPUINFO_REGISTER + Z8000_REFRESH)
			{
				bool known = false;
				if (s != nullptr)
				{
					const uint16_t v = register_value(s, code - CPUINFO_REGISTER, known);
					if (known)
						info->i = v;
				}
			}
			else if (code >= CPUINFO_STR_REGISTER + Z8000_R0 && code <= CPUINFO_STR_REGISTER + Z8000_REFRESH)
			{
				if (s != nullptr)
				{
					const unsigned n = code - CPUINFO_STR_REGISTER;
					bool known = false;
					if (n == Z8000_PC)
						std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PC:%06X", unsigned(s->pc));
					else
						std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s:%04X", names[n],
						              unsigned(register_value(s, n, known)));
				}
			}
			else
				cpu_core_default_info(z8001_facts, code, info);
			break;
	}
}

/* ----- the instruction list ----- */

// Rows of one operation over the address modes: 00 immediate (field 2 of 0)
// and indirect, 01 direct (field 2 of 0) and indexed, 10 register. D is the
// destination's text, R the source register's, I the immediate's.
#define Z8K_IM(g, h, c, mn, D, I, isz) { (g) << 8, (g) << 8 | 0x0f, 1, isz, c, h, mn D "," I, 0 },
#define Z8K_IR(g, h, c, mn, D) { (g) << 8 | 0x10, (g) << 8 | 0xff, 1, 1, c, h, mn D ",@%rl2", 0 },
#define Z8K_DX(g, h, c, mn, D) \
	{ 0x4000 | (g) << 8, 0x4000 | (g) << 8 | 0x0f, 1, 2, (c) + 2, h, mn D ",%a1", 0 }, \
	{ 0x4000 | (g) << 8 | 0x10, 0x4000 | (g) << 8 | 0xff, 1, 2, (c) + 3, h, mn D ",%a1(%rw2)", 0 },
#define Z8K_R(g, h, c, mn, D, R) { 0x8000 | (g) << 8, 0x8000 | (g) << 8 | 0xff, 1, 1, (c) - 3, h, mn D "," R, 0 },
#define Z8K_SRC(g, h, c, mn, D, R, I, isz) Z8K_IM(g, h, c, mn, D, I, isz) Z8K_IR(g, h, c, mn, D) Z8K_DX(g, h, c, mn, D) Z8K_R(g, h, c, mn, D, R)
#define Z8K_SRC_NOIM(g, h, c, mn, D, R) Z8K_IR(g, h, c, mn, D) Z8K_DX(g, h, c, mn, D) Z8K_R(g, h, c, mn, D, R)

// one operand in field 2 and a sub-operation in field 3 (groups 0C, 0D)
#define Z8K_ONE(g, sub, h, c, mn, rg) \
	{ (g) << 8 | 0x10 | (sub), (g) << 8 | 0xf0 | (sub), 0x10, 1, c, h, mn "@%rl2", 0 }, \
	{ 0x4000 | (g) << 8 | (sub), 0x4000 | (g) << 8 | (sub), 1, 2, (c) + 2, h, mn "%a1", 0 }, \
	{ 0x4010 | (g) << 8 | (sub), 0x40f0 | (g) << 8 | (sub), 0x10, 2, (c) + 3, h, mn "%a1(%rw2)", 0 }, \
	{ 0x8000 | (g) << 8 | (sub), 0x80f0 | (g) << 8 | (sub), 0x10, 1, (c) - 3, h, mn rg, 0 },
#define Z8K_ONE_IM(g, sub, h, c, mn, I1, I2) \
	{ (g) << 8 | 0x10 | (sub), (g) << 8 | 0xf0 | (sub), 0x10, 2, c, h, mn "@%rl2," I1, 0 }, \
	{ 0x4000 | (g) << 8 | (sub), 0x4000 | (g) << 8 | (sub), 1, 3, (c) + 2, h, mn "%a1," I2, 0 }, \
	{ 0x4010 | (g) << 8 | (sub), 0x40f0 | (g) << 8 | (sub), 0x10, 3, (c) + 3, h, mn "%a1(%rw2)," I2, 0 },

// an operand in field 2 and a count or bit number in field 3 (groups 22-2B)
#define Z8K_NUM(g, h, c, mn, rg, num) \
	{ (g) << 8 | 0x10, (g) << 8 | 0xff, 1, 1, c, h, mn "@%rl2," num, 0 }, \
	{ 0x4000 | (g) << 8, 0x4000 | (g) << 8 | 0x0f, 1, 2, (c) + 2, h, mn "%a1," num, 0 }, \
	{ 0x4000 | (g) << 8 | 0x10, 0x4000 | (g) << 8 | 0xff, 1, 2, (c) + 3, h, mn "%a1(%rw2)," num, 0 }, \
	{ 0x8000 | (g) << 8, 0x8000 | (g) << 8 | 0xff, 1, 1, (c) - 3, h, mn rg "," num, 0 },

// a destination in field 2 (mode 00 and 01) and a register in field 3 (groups 1D, 2E, 2F)
#define Z8K_STORE(g, h, c, mn, R) \
	{ (g) << 8 | 0x10, (g) << 8 | 0xff, 1, 1, c, h, mn "@%rl2," R, 0 }, \
	{ 0x4000 | (g) << 8, 0x4000 | (g) << 8 | 0x0f, 1, 2, (c) + 2, h, mn "%a1," R, 0 }, \
	{ 0x4000 | (g) << 8 | 0x10, 0x4000 | (g) << 8 | 0xff, 1, 2, (c) + 3, h, mn "%a1(%rw2)," R, 0 },

// a stack pair in field 2 and an operand in field 3 (groups 11, 13, 15, 17):
// direct where field 3 is 0, so the indexed rows go one stack pair at a time
#define Z8K_STACK_X(g, sp, h, c, T) { 0x4001 | (g) << 8 | (sp) << 4, 0x400f | (g) << 8 | (sp) << 4, 1, 2, (c) + 3, h, T, 0 },
#define Z8K_STACK(g, h, c, mn, TIR, TDA, TX, TR) \
	{ (g) << 8 | 0x10, (g) << 8 | 0xff, 1, 1, c, h, mn TIR, 0 }, \
	{ 0x4000 | (g) << 8, 0x40f0 | (g) << 8, 0x10, 2, (c) + 2, h, mn TDA, 0 }, \
	Z8K_STACK_X(g, 1, h, c, mn TX) Z8K_STACK_X(g, 2, h, c, mn TX) Z8K_STACK_X(g, 3, h, c, mn TX) \
	Z8K_STACK_X(g, 4, h, c, mn TX) Z8K_STACK_X(g, 5, h, c, mn TX) Z8K_STACK_X(g, 6, h, c, mn TX) \
	Z8K_STACK_X(g, 7, h, c, mn TX) Z8K_STACK_X(g, 8, h, c, mn TX) Z8K_STACK_X(g, 9, h, c, mn TX) \
	Z8K_STACK_X(g, 10, h, c, mn TX) Z8K_STACK_X(g, 11, h, c, mn TX) Z8K_STACK_X(g, 12, h, c, mn TX) \
	Z8K_STACK_X(g, 13, h, c, mn TX) Z8K_STACK_X(g, 14, h, c, mn TX) Z8K_STACK_X(g, 15, h, c, mn TX) \
	Z8K_STACK_X(g, 0, h, c, mn TX) \
	{ 0x8000 | (g) << 8, 0x80ff | (g) << 8, 1, 1, (c) - 3, h, mn TR, 0 },

// relative (field 2 of 0) and based loads and stores, 30-37
#define Z8K_BASED(g, c, mn, mnr, T, TR) \
	{ (g) << 8, (g) << 8 | 0x0f, 1, 2, c, z8000_based, mnr TR, 0 }, \
	{ (g) << 8 | 0x10, (g) << 8 | 0xff, 1, 2, c, z8000_based, mn T, 0 },

// DBJNZ and DJNZ on one register
#define Z8K_DJNZ(r) \
	{ 0xf000 | (r) << 8, 0xf07f | (r) << 8, 1, 1, 11, z8000_djnz, "dbjnz   %rb1,%d0", 0 }, \
	{ 0xf080 | (r) << 8, 0xf0ff | (r) << 8, 1, 1, 11, z8000_djnz, "djnz    %rw1,%d0", 0 },

#define Z8K_SUB(g, sub, size, c, h, T) { (g) << 8 | (sub), (g) << 8 | 0xf0 | (sub), 0x10, size, c, h, T, 0 },

// clang-format off
const Z8000_init z8000_core_list[] = {
	/* 00-0B: the ALU group */
	Z8K_SRC(0x00, z8000_alu, 7, "addb    ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x01, z8000_alu, 7, "add     ", "%rw3", "%rw2", "%#w1", 2)
	Z8K_SRC(0x02, z8000_alu, 7, "subb    ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x03, z8000_alu, 7, "sub     ", "%rw3", "%rw2", "%#w1", 2)
	Z8K_SRC(0x04, z8000_alu, 7, "orb     ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x05, z8000_alu, 7, "or      ", "%rw3", "%rw2", "%#w1", 2)
	Z8K_SRC(0x06, z8000_alu, 7, "andb    ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x07, z8000_alu, 7, "and     ", "%rw3", "%rw2", "%#w1", 2)
	Z8K_SRC(0x08, z8000_alu, 7, "xorb    ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x09, z8000_alu, 7, "xor     ", "%rw3", "%rw2", "%#w1", 2)
	Z8K_SRC(0x0a, z8000_alu, 7, "cpb     ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x0b, z8000_alu, 7, "cp      ", "%rw3", "%rw2", "%#w1", 2)

	/* 0C, 0D: one operand */
	Z8K_ONE(0x0c, 0x0, z8000_single, 12, "comb    ", "%rb2")
	Z8K_ONE_IM(0x0c, 0x1, z8000_single, 11, "cpb     ", "%#b3", "%#b5")
	Z8K_ONE(0x0c, 0x2, z8000_single, 12, "negb    ", "%rb2")
	Z8K_ONE(0x0c, 0x4, z8000_single, 8, "testb   ", "%rb2")
	Z8K_ONE_IM(0x0c, 0x5, z8000_single, 11, "ldb     ", "%#b3", "%#b5")
	Z8K_ONE(0x0c, 0x6, z8000_single, 11, "tsetb   ", "%rb2")
	Z8K_ONE(0x0c, 0x8, z8000_single, 8, "clrb    ", "%rb2")
	Z8K_ONE(0x0d, 0x0, z8000_single, 12, "com     ", "%rw2")
	Z8K_ONE_IM(0x0d, 0x1, z8000_single, 11, "cp      ", "%#w1", "%#w2")
	Z8K_ONE(0x0d, 0x2, z8000_single, 12, "neg     ", "%rw2")
	Z8K_ONE(0x0d, 0x4, z8000_single, 8, "test    ", "%rw2")
	Z8K_ONE_IM(0x0d, 0x5, z8000_single, 11, "ld      ", "%#w1", "%#w2")
	Z8K_ONE(0x0d, 0x6, z8000_single, 11, "tset    ", "%rw2")
	Z8K_ONE(0x0d, 0x8, z8000_single, 8, "clr     ", "%rw2")
	{ 0x0d19, 0x0df9, 0x10, 2, 12, z8000_single, "push    @%rl2,%#w1", 0 },
	Z8K_SUB(0x8c, 0x1, 1, 7, z8000_single, "ldctlb  %rb2,flags")
	Z8K_SUB(0x8c, 0x9, 1, 7, z8000_single, "ldctlb  flags,%rb2")
	Z8K_SUB(0x8d, 0x1, 1, 7, z8000_single, "setflg  %f2")
	Z8K_SUB(0x8d, 0x3, 1, 7, z8000_single, "resflg  %f2")
	Z8K_SUB(0x8d, 0x5, 1, 7, z8000_single, "comflg  %f2")
	{ 0x8d07, 0x8d07, 1, 1, 7, z8000_single, "nop", 0 },

	/* 0E, 0F: the extended processing unit */
	{ 0x0e00, 0x0fff, 1, 2, 14, z8000_extended, ".word   %#w0", 0 },
	{ 0x4e00, 0x4fff, 1, 2, 14, z8000_extended, ".word   %#w0", 0 },
	{ 0x8e00, 0x8fff, 1, 2, 14, z8000_extended, ".word   %#w0", 0 },

	/* 10-1B: long arithmetic, stacks, multiply and divide */
	Z8K_SRC(0x10, z8000_alul, 14, "cpl     ", "%rl3", "%rl2", "%#l1", 3)
	Z8K_SRC(0x12, z8000_alul, 14, "subl    ", "%rl3", "%rl2", "%#l1", 3)
	Z8K_SRC(0x14, z8000_alul, 11, "ldl     ", "%rl3", "%rl2", "%#l1", 3)
	Z8K_SRC(0x16, z8000_alul, 14, "addl    ", "%rl3", "%rl2", "%#l1", 3)
	Z8K_STACK(0x11, z8000_push, 20, "pushl   ", "@%rl2,@%rl3", "@%rl2,%a1", "@%rl2,%a1(%rw3)", "@%rl2,%rl3")
	Z8K_STACK(0x13, z8000_push, 13, "push    ", "@%rl2,@%rl3", "@%rl2,%a1", "@%rl2,%a1(%rw3)", "@%rl2,%rw3")
	Z8K_STACK(0x15, z8000_pop, 19, "popl    ", "@%rl3,@%rl2", "%a1,@%rl2", "%a1(%rw3),@%rl2", "%rl3,@%rl2")
	Z8K_STACK(0x17, z8000_pop, 12, "pop     ", "@%rl3,@%rl2", "%a1,@%rl2", "%a1(%rw3),@%rl2", "%rw3,@%rl2")
	Z8K_SRC(0x18, z8000_mult, 282, "multl   ", "%rq3", "%rl2", "%#l1", 3)
	Z8K_SRC(0x19, z8000_mult, 70, "mult    ", "%rl3", "%rw2", "%#w1", 2)
	Z8K_SRC(0x1a, z8000_div, 744, "divl    ", "%rq3", "%rl2", "%#l1", 3)
	Z8K_SRC(0x1b, z8000_div, 107, "div     ", "%rl3", "%rw2", "%#w1", 2)

	/* 1C-1F: TESTL and LDM, LDL store, JP, CALL; RET */
	{ 0x1c18, 0x1cf8, 0x10, 1, 13, z8000_group1c, "testl   @%rl2", 0 },
	{ 0x5c08, 0x5c08, 1, 2, 15, z8000_group1c, "testl   %a1", 0 },
	{ 0x5c18, 0x5cf8, 0x10, 2, 16, z8000_group1c, "testl   %a1(%rw2)", 0 },
	{ 0x9c08, 0x9cf8, 0x10, 1, 13, z8000_group1c, "testl   %rl2", 0 },
	{ 0x1c11, 0x1cf1, 0x10, 2, 11, z8000_group1c, "ldm     @%rl2,%rw5,#%+7", 0 },
	{ 0x1c19, 0x1cf9, 0x10, 2, 11, z8000_group1c, "ldm     %rw5,@%rl2,#%+7", 0 },
	{ 0x5c01, 0x5c01, 1, 3, 14, z8000_group1c, "ldm     %a2,%rw5,#%+7", 0 },
	{ 0x5c11, 0x5cf1, 0x10, 3, 15, z8000_group1c, "ldm     %a2(%rw2),%rw5,#%+7", 0 },
	{ 0x5c09, 0x5c09, 1, 3, 14, z8000_group1c, "ldm     %rw5,%a2,#%+7", 0 },
	{ 0x5c19, 0x5cf9, 0x10, 3, 15, z8000_group1c, "ldm     %rw5,%a2(%rw2),#%+7", 0 },
	Z8K_STORE(0x1d, z8000_stl, 11, "ldl     ", "%rl3")
	{ 0x1e10, 0x1eff, 1, 1, 10, z8000_jp, "jp      %c3,@%rl2", 0 },
	{ 0x5e00, 0x5e0f, 1, 2, 8, z8000_jp, "jp      %c3,%a1", 0 },
	{ 0x5e10, 0x5eff, 1, 2, 10, z8000_jp, "jp      %c3,%a1(%rw2)", 0 },
	{ 0x9e00, 0x9e0f, 1, 1, 13, z8000_ret, "ret     %c3", DASM_FLAG_STEP_OUT },
	{ 0x1f10, 0x1ff0, 0x10, 1, 15, z8000_call, "call    @%rl2", DASM_FLAG_STEP_OVER },
	{ 0x5f00, 0x5f00, 1, 2, 18, z8000_call, "call    %a1", DASM_FLAG_STEP_OVER },
	{ 0x5f10, 0x5ff0, 0x10, 2, 18, z8000_call, "call    %a1(%rw2)", DASM_FLAG_STEP_OVER },

	/* 20-2F: loads, bits, increments, exchanges, stores */
	Z8K_SRC(0x20, z8000_ld, 7, "ldb     ", "%rb3", "%rb2", "%#b3", 2)
	Z8K_SRC(0x21, z8000_ld, 7, "ld      ", "%rw3", "%rw2", "%#w1", 2)
	Z8K_NUM(0x22, z8000_bit, 11, "resb    ", "%rb2", "#%3")
	Z8K_NUM(0x23, z8000_bit, 11, "res     ", "%rw2", "#%3")
	Z8K_NUM(0x24, z8000_bit, 11, "setb    ", "%rb2", "#%3")
	Z8K_NUM(0x25, z8000_bit, 11, "set     ", "%rw2", "#%3")
	Z8K_NUM(0x26, z8000_bit, 8, "bitb    ", "%rb2", "#%3")
	Z8K_NUM(0x27, z8000_bit, 8, "bit     ", "%rw2", "#%3")
	{ 0x2200, 0x220f, 1, 2, 10, z8000_bit, "resb    %rb5,%rw3", 0 },
	{ 0x2300, 0x230f, 1, 2, 10, z8000_bit, "res     %rw5,%rw3", 0 },
	{ 0x2400, 0x240f, 1, 2, 10, z8000_bit, "setb    %rb5,%rw3", 0 },
	{ 0x2500, 0x250f, 1, 2, 10, z8000_bit, "set     %rw5,%rw3", 0 },
	{ 0x2600, 0x260f, 1, 2, 10, z8000_bit, "bitb    %rb5,%rw3", 0 },
	{ 0x2700, 0x270f, 1, 2, 10, z8000_bit, "bit     %rw5,%rw3", 0 },
	Z8K_NUM(0x28, z8000_incdec, 11, "incb    ", "%rb2", "#%+3")
	Z8K_NUM(0x29, z8000_incdec, 11, "inc     ", "%rw2", "#%+3")
	Z8K_NUM(0x2a, z8000_incdec, 11, "decb    ", "%rb2", "#%+3")
	Z8K_NUM(0x2b, z8000_incdec, 11, "dec     ", "%rw2", "#%+3")
	Z8K_SRC_NOIM(0x2c, z8000_ex, 12, "exb     ", "%rb3", "%rb2")
	Z8K_SRC_NOIM(0x2d, z8000_ex, 12, "ex      ", "%rw3", "%rw2")
	Z8K_STORE(0x2e, z8000_st, 8, "ldb     ", "%rb3")
	Z8K_STORE(0x2f, z8000_st, 8, "ld      ", "%rw3")
	{ 0xae00, 0xaeff, 1, 1, 5, z8000_tcc, "tccb    %c3,%rb2", 0 },
	{ 0xaf00, 0xafff, 1, 1, 5, z8000_tcc, "tcc     %c3,%rw2", 0 },

	/* 30-3F: relative and based; LDPS; I/O */
	Z8K_BASED(0x30, 14, "ldb     %rb3,", "ldrb    %rb3,", "%rl2(%#w1)", "%p1")
	Z8K_BASED(0x31, 14, "ld      %rw3,", "ldr     %rw3,", "%rl2(%#w1)", "%p1")
	Z8K_BASED(0x32, 14, "ldb     ", "ldrb    ", "%rl2(%#w1),%rb3", "%p1,%rb3")
	Z8K_BASED(0x33, 14, "ld      ", "ldr     ", "%rl2(%#w1),%rw3", "%p1,%rw3")
	Z8K_BASED(0x34, 15, "lda     %rl3,", "ldar    %rl3,", "%rl2(%#w1)", "%p1")
	Z8K_BASED(0x35, 17, "ldl     %rl3,", "ldrl    %rl3,", "%rl2(%#w1)", "%p1")
	Z8K_BASED(0x37, 17, "ldl     ", "ldrl    ", "%rl2(%#w1),%rl3", "%p1,%rl3")
	{ 0x3910, 0x39f0, 0x10, 1, 16, z8000_ldps, "ldps    @%rl2", 0 },
	{ 0x7900, 0x7900, 1, 2, 20, z8000_ldps, "ldps    %a1", 0 },
	{ 0x7910, 0x79f0, 0x10, 2, 23, z8000_ldps, "ldps    %a1(%rw2)", 0 },
	Z8K_SUB(0x3a, 0x4, 2, 12, z8000_io_block, "inb     %rb2,%#w1")
	Z8K_SUB(0x3a, 0x5, 2, 12, z8000_io_block, "sinb    %rb2,%#w1")
	Z8K_SUB(0x3a, 0x6, 2, 12, z8000_io_block, "outb    %#w1,%rb2")
	Z8K_SUB(0x3a, 0x7, 2, 12, z8000_io_block, "soutb   %#w1,%rb2")
	Z8K_SUB(0x3b, 0x4, 2, 12, z8000_io_block, "in      %rw2,%#w1")
	Z8K_SUB(0x3b, 0x5, 2, 12, z8000_io_block, "sin     %rw2,%#w1")
	Z8K_SUB(0x3b, 0x6, 2, 12, z8000_io_block, "out     %#w1,%rw2")
	Z8K_SUB(0x3b, 0x7, 2, 12, z8000_io_block, "sout    %#w1,%rw2")
	Z8K_SUB(0x3a, 0x0, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3a, 0x1, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3a, 0x2, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3a, 0x3, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3a, 0x8, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3a, 0x9, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3a, 0xa, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3a, 0xb, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3b, 0x0, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3b, 0x1, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3b, 0x2, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3b, 0x3, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3b, 0x8, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3b, 0x9, 2, 21, z8000_io_block, "%R@%rl6,@%rw2,%rw5")
	Z8K_SUB(0x3b, 0xa, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	Z8K_SUB(0x3b, 0xb, 2, 21, z8000_io_block, "%R@%rw2,@%rl6,%rw5")
	{ 0x3c00, 0x3cff, 1, 1, 10, z8000_io_indirect, "inb     %rb3,@%rw2", 0 },
	{ 0x3d00, 0x3dff, 1, 1, 10, z8000_io_indirect, "in      %rw3,@%rw2", 0 },
	{ 0x3e00, 0x3eff, 1, 1, 12, z8000_io_indirect, "outb    @%rw2,%rb3", 0 },
	{ 0x3f00, 0x3fff, 1, 1, 12, z8000_io_indirect, "out     @%rw2,%rw3", 0 },

	/* 70-7F: based indexed, LDA, control */
	{ 0x7000, 0x70ff, 1, 2, 14, z8000_indexed, "ldb     %rb3,%rl2(%rw5)", 0 },
	{ 0x7100, 0x71ff, 1, 2, 14, z8000_indexed, "ld      %rw3,%rl2(%rw5)", 0 },
	{ 0x7200, 0x72ff, 1, 2, 14, z8000_indexed, "ldb     %rl2(%rw5),%rb3", 0 },
	{ 0x7300, 0x73ff, 1, 2, 14, z8000_indexed, "ld      %rl2(%rw5),%rw3", 0 },
	{ 0x7400, 0x74ff, 1, 2, 15, z8000_indexed, "lda     %rl3,%rl2(%rw5)", 0 },
	{ 0x7500, 0x75ff, 1, 2, 17, z8000_indexed, "ldl     %rl3,%rl2(%rw5)", 0 },
	{ 0x7700, 0x77ff, 1, 2, 17, z8000_indexed, "ldl     %rl2(%rw5),%rl3", 0 },
	{ 0x7600, 0x760f, 1, 2, 13, z8000_lda, "lda     %rl3,%a1", 0 },
	{ 0x7610, 0x76ff, 1, 2, 14, z8000_lda, "lda     %rl3,%a1(%rw2)", 0 },
	{ 0x7a00, 0x7a00, 1, 1, 8, z8000_halt, "halt", 0 },
	{ 0x7b00, 0x7b00, 1, 1, 16, z8000_iret, "iret", DASM_FLAG_STEP_OUT },
	{ 0x7c00, 0x7c03, 1, 1, 7, z8000_ei_di, "di      %i3", 0 },
	{ 0x7c04, 0x7c07, 1, 1, 7, z8000_ei_di, "ei      %i3", 0 },
	Z8K_SUB(0x7d, 0x2, 1, 7, z8000_ldctl, "ldctl   %rw2,fcw")
	Z8K_SUB(0x7d, 0x3, 1, 7, z8000_ldctl, "ldctl   %rw2,refresh")
	Z8K_SUB(0x7d, 0x4, 1, 7, z8000_ldctl, "ldctl   %rw2,psapseg")
	Z8K_SUB(0x7d, 0x5, 1, 7, z8000_ldctl, "ldctl   %rw2,psapoff")
	Z8K_SUB(0x7d, 0x6, 1, 7, z8000_ldctl, "ldctl   %rw2,nspseg")
	Z8K_SUB(0x7d, 0x7, 1, 7, z8000_ldctl, "ldctl   %rw2,nspoff")
	Z8K_SUB(0x7d, 0xa, 1, 7, z8000_ldctl, "ldctl   fcw,%rw2")
	Z8K_SUB(0x7d, 0xb, 1, 7, z8000_ldctl, "ldctl   refresh,%rw2")
	Z8K_SUB(0x7d, 0xc, 1, 7, z8000_ldctl, "ldctl   psapseg,%rw2")
	Z8K_SUB(0x7d, 0xd, 1, 7, z8000_ldctl, "ldctl   psapoff,%rw2")
	Z8K_SUB(0x7d, 0xe, 1, 7, z8000_ldctl, "ldctl   nspseg,%rw2")
	Z8K_SUB(0x7d, 0xf, 1, 7, z8000_ldctl, "ldctl   nspoff,%rw2")
	{ 0x7f00, 0x7fff, 1, 1, 39, z8000_sc, "sc      %#b1", DASM_FLAG_STEP_OVER },

	/* B0-BF: register-only */
	Z8K_SUB(0xb0, 0x0, 1, 5, z8000_dab, "dab     %rb2")
	Z8K_SUB(0xb1, 0x0, 1, 11, z8000_exts, "extsb   %rw2")
	Z8K_SUB(0xb1, 0x7, 1, 11, z8000_exts, "extsl   %rq2")
	Z8K_SUB(0xb1, 0xa, 1, 11, z8000_exts, "exts    %rl2")
	Z8K_SUB(0xb2, 0x0, 1, 6, z8000_shift, "rlb     %rb2,#%?3")
	Z8K_SUB(0xb2, 0x2, 1, 7, z8000_shift, "rlb     %rb2,#%?3")
	Z8K_SUB(0xb2, 0x4, 1, 6, z8000_shift, "rrb     %rb2,#%?3")
	Z8K_SUB(0xb2, 0x6, 1, 7, z8000_shift, "rrb     %rb2,#%?3")
	Z8K_SUB(0xb2, 0x8, 1, 6, z8000_shift, "rlcb    %rb2,#%?3")
	Z8K_SUB(0xb2, 0xa, 1, 7, z8000_shift, "rlcb    %rb2,#%?3")
	Z8K_SUB(0xb2, 0xc, 1, 6, z8000_shift, "rrcb    %rb2,#%?3")
	Z8K_SUB(0xb2, 0xe, 1, 7, z8000_shift, "rrcb    %rb2,#%?3")
	Z8K_SUB(0xb2, 0x1, 2, 13, z8000_shift, "s%*lb    %rb2,%$3")
	Z8K_SUB(0xb2, 0x9, 2, 13, z8000_shift, "s%*ab    %rb2,%$3")
	Z8K_SUB(0xb2, 0x3, 2, 15, z8000_shift, "sdlb    %rb2,%rw5")
	Z8K_SUB(0xb2, 0xb, 2, 15, z8000_shift, "sdab    %rb2,%rw5")
	Z8K_SUB(0xb3, 0x0, 1, 6, z8000_shift, "rl      %rw2,#%?3")
	Z8K_SUB(0xb3, 0x2, 1, 7, z8000_shift, "rl      %rw2,#%?3")
	Z8K_SUB(0xb3, 0x4, 1, 6, z8000_shift, "rr      %rw2,#%?3")
	Z8K_SUB(0xb3, 0x6, 1, 7, z8000_shift, "rr      %rw2,#%?3")
	Z8K_SUB(0xb3, 0x8, 1, 6, z8000_shift, "rlc     %rw2,#%?3")
	Z8K_SUB(0xb3, 0xa, 1, 7, z8000_shift, "rlc     %rw2,#%?3")
	Z8K_SUB(0xb3, 0xc, 1, 6, z8000_shift, "rrc     %rw2,#%?3")
	Z8K_SUB(0xb3, 0xe, 1, 7, z8000_shift, "rrc     %rw2,#%?3")
	Z8K_SUB(0xb3, 0x1, 2, 13, z8000_shift, "s%*l     %rw2,%$3")
	Z8K_SUB(0xb3, 0x9, 2, 13, z8000_shift, "s%*a     %rw2,%$3")
	Z8K_SUB(0xb3, 0x3, 2, 15, z8000_shift, "sdl     %rw2,%rw5")
	Z8K_SUB(0xb3, 0xb, 2, 15, z8000_shift, "sda     %rw2,%rw5")
	Z8K_SUB(0xb3, 0x5, 2, 13, z8000_shift, "s%*ll    %rl2,%$3")
	Z8K_SUB(0xb3, 0xd, 2, 13, z8000_shift, "s%*al    %rl2,%$3")
	Z8K_SUB(0xb3, 0x7, 2, 15, z8000_shift, "sdll    %rl2,%rw5")
	Z8K_SUB(0xb3, 0xf, 2, 15, z8000_shift, "sdal    %rl2,%rw5")
	{ 0xb400, 0xb4ff, 1, 1, 5, z8000_adc, "adcb    %rb3,%rb2", 0 },
	{ 0xb500, 0xb5ff, 1, 1, 5, z8000_adc, "adc     %rw3,%rw2", 0 },
	{ 0xb600, 0xb6ff, 1, 1, 5, z8000_adc, "sbcb    %rb3,%rb2", 0 },
	{ 0xb700, 0xb7ff, 1, 1, 5, z8000_adc, "sbc     %rw3,%rw2", 0 },
	Z8K_SUB(0xba, 0x1, 2, 20, z8000_block, "ldi%!b   @%rl6,@%rl2,%rw5")
	Z8K_SUB(0xba, 0x9, 2, 20, z8000_block, "ldd%!b   @%rl6,@%rl2,%rw5")
	Z8K_SUB(0xbb, 0x1, 2, 20, z8000_block, "ldi%!    @%rl6,@%rl2,%rw5")
	Z8K_SUB(0xbb, 0x9, 2, 20, z8000_block, "ldd%!    @%rl6,@%rl2,%rw5")
	Z8K_SUB(0xba, 0x0, 2, 20, z8000_block, "cpib    %rb6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0x4, 2, 20, z8000_block, "cpirb   %rb6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0x8, 2, 20, z8000_block, "cpdb    %rb6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0xc, 2, 20, z8000_block, "cpdrb   %rb6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0x2, 2, 25, z8000_block, "cpsib   @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0x6, 2, 25, z8000_block, "cpsirb  @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0xa, 2, 25, z8000_block, "cpsdb   @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xba, 0xe, 2, 25, z8000_block, "cpsdrb  @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0x0, 2, 20, z8000_block, "cpi     %rw6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0x4, 2, 20, z8000_block, "cpir    %rw6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0x8, 2, 20, z8000_block, "cpd     %rw6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0xc, 2, 20, z8000_block, "cpdr    %rw6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0x2, 2, 25, z8000_block, "cpsi    @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0x6, 2, 25, z8000_block, "cpsir   @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0xa, 2, 25, z8000_block, "cpsd    @%rl6,@%rl2,%rw5,%c7")
	Z8K_SUB(0xbb, 0xe, 2, 25, z8000_block, "cpsdr   @%rl6,@%rl2,%rw5,%c7")
	{ 0xbd00, 0xbdff, 1, 1, 5, z8000_ldk, "ldk     %rw2,#%3", 0 },
	{ 0xbc00, 0xbcff, 1, 1, 9, z8000_rotate_digits, "rrdb    %rb3,%rb2", 0 },
	{ 0xbe00, 0xbeff, 1, 1, 9, z8000_rotate_digits, "rldb    %rb3,%rb2", 0 },
	Z8K_SUB(0xb8, 0x0, 2, 25, z8000_translate, "trib    @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0x4, 2, 25, z8000_translate, "trirb   @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0x8, 2, 25, z8000_translate, "trdb    @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0xc, 2, 25, z8000_translate, "trdrb   @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0x2, 2, 25, z8000_translate, "trtib   @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0x6, 2, 25, z8000_translate, "trtirb  @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0xa, 2, 25, z8000_translate, "trtdb   @%rl2,@%rl6,%rw5")
	Z8K_SUB(0xb8, 0xe, 2, 25, z8000_translate, "trtdrb  @%rl2,@%rl6,%rw5")

	/* C0-FF: LDB immediate, CALR, JR, DJNZ */
	{ 0xc000, 0xcfff, 1, 1, 5, z8000_ldb_imm, "ldb     %rb1,%#b1", 0 },
	{ 0xd000, 0xdfff, 1, 1, 15, z8000_calr, "calr    %d2", DASM_FLAG_STEP_OVER },
	{ 0xe000, 0xefff, 1, 1, 6, z8000_jr, "jr      %c1,%d1", 0 },
	Z8K_DJNZ(0) Z8K_DJNZ(1) Z8K_DJNZ(2) Z8K_DJNZ(3) Z8K_DJNZ(4) Z8K_DJNZ(5) Z8K_DJNZ(6) Z8K_DJNZ(7)
	Z8K_DJNZ(8) Z8K_DJNZ(9) Z8K_DJNZ(10) Z8K_DJNZ(11) Z8K_DJNZ(12) Z8K_DJNZ(13) Z8K_DJNZ(14) Z8K_DJNZ(15)

	{ 0, 0, 0, 0, 0, nullptr, nullptr, 0 },
};
// clang-format on
