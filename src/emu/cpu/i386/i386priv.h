// i386priv.h - what the parts of the 80386-family core share: register
// views, flags, cycle charges, memory access with segmentation and paging,
// effective addresses, the stack and the exception entry.
//
// Accesses take linear addresses. Without CR0.PG an access is one call of
// the program space's inline 32-bit accessor (a fetch one read of the
// direct region); with paging each piece walks the tables (no TLB). A walk
// that meets a not-present entry records page fault 14 in the state; from
// then on the instruction's reads answer 0 and its writes are dropped, and
// the step delivers the fault with EIP at the instruction's first byte.
#pragma once

#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i386/i386cycles.h"
#include "emu/forceinline.h"
#include "emu/memory.h"
#include "emu/memdirect.h"

#include <cstdint>
#include <vector>

namespace i386core {

using S = i386_cpu_state;

enum { ES = 0, CS, SS, DS, FS, GS };
enum { EAX = 0, ECX, EDX, EBX, ESP, EBP, ESI, EDI };

constexpr uint32_t CR0_PE = 0x00000001, CR0_TS = 0x00000008, CR0_PG = 0x80000000;
constexpr uint32_t EFLAGS_VM = 0x00020000;

#define I386_INLINE inline DRUX_ALWAYS_INLINE

/* ----- registers ----- */

// Byte views AL CL DL BL AH CH DH BH.
I386_INLINE uint8_t &reg8(S *s, int i) { return s->reg.b[(i & 3) * 4 + (i >> 2)]; }
I386_INLINE uint16_t &reg16(S *s, int i) { return s->reg.w[i * 2]; }
I386_INLINE uint32_t &reg32(S *s, int i) { return s->reg.d[i]; }

template<int W> constexpr uint32_t MASK = W == 8 ? 0xffu : W == 16 ? 0xffffu : 0xffffffffu;

template<int W>
I386_INLINE uint32_t get_reg(S *s, int i)
{
	if constexpr (W == 8) return reg8(s, i);
	else if constexpr (W == 16) return reg16(s, i);
	else return reg32(s, i);
}

template<int W>
I386_INLINE void set_reg(S *s, int i, uint32_t v)
{
	if constexpr (W == 8) reg8(s, i) = uint8_t(v);
	else if constexpr (W == 16) reg16(s, i) = uint16_t(v);
	else reg32(s, i) = v;
}

/* ----- flags ----- */

extern const uint8_t parity_table[256];

template<int W>
I386_INLINE void set_szpf(S *s, uint32_t r)
{
	s->SF = uint8_t((r >> (W - 1)) & 1);
	s->ZF = (r & MASK<W>) == 0;
	s->PF = parity_table[r & 0xff];
}

template<int W>
I386_INLINE uint32_t add_flags(S *s, uint32_t a, uint32_t b, uint32_t c)
{
	const uint64_t r = uint64_t(a) + b + c;
	s->CF = uint8_t((r >> W) & 1);
	s->OF = uint8_t((((r ^ a) & (r ^ b)) >> (W - 1)) & 1);
	s->AF = uint8_t(((a ^ b ^ uint32_t(r)) >> 4) & 1);
	set_szpf<W>(s, uint32_t(r));
	return uint32_t(r) & MASK<W>;
}

template<int W>
I386_INLINE uint32_t sub_flags(S *s, uint32_t a, uint32_t b, uint32_t c)
{
	const uint64_t r = uint64_t(a) - b - c;
	s->CF = uint8_t((r >> W) & 1);
	s->OF = uint8_t((((a ^ b) & (a ^ uint32_t(r))) >> (W - 1)) & 1);
	s->AF = uint8_t(((a ^ b ^ uint32_t(r)) >> 4) & 1);
	set_szpf<W>(s, uint32_t(r));
	return uint32_t(r) & MASK<W>;
}

template<int W>
I386_INLINE uint32_t logic_flags(S *s, uint32_t r)
{
	s->CF = s->OF = 0;
	set_szpf<W>(s, r);
	return r & MASK<W>;
}

// The eight operations of the ALU rows and the 80-83 groups.
template<int W>
I386_INLINE uint32_t alu(S *s, unsigned op, uint32_t a, uint32_t b)
{
	switch (op & 7)
	{
		case 0: return add_flags<W>(s, a, b, 0);
		case 1: return logic_flags<W>(s, a | b);
		case 2: return add_flags<W>(s, a, b, s->CF);
		case 3: return sub_flags<W>(s, a, b, s->CF);
		case 4: return logic_flags<W>(s, a & b);
		case 6: return logic_flags<W>(s, a ^ b);
		default: return sub_flags<W>(s, a, b, 0);
	}
}

/* ----- cycles ----- */

I386_INLINE void charge(S *s, int entry)
{
	s->cycles -= ((s->cr[0] & CR0_PE) ? s->cycles_protected : s->cycles_real)[entry];
}

I386_INLINE void charge_rm(S *s, uint32_t modrm, int reg_entry, int mem_entry)
{
	charge(s, modrm >= 0xc0 ? reg_entry : mem_entry);
}

/* ----- paging and memory ----- */

// The walk, the A20 mask after it; false (and the fault recorded) at a
// not-present entry.
bool translate_paged(S *s, uint32_t linear, uint32_t &physical, bool write);

I386_INLINE bool paging(const S *s) { return (s->cr[0] & CR0_PG) != 0; }

// A data access that touches one page.
template<class T>
I386_INLINE T read_piece(S *s, uint32_t la)
{
	uint32_t pa = la & s->a20_mask;
	if (__builtin_expect(paging(s), 0) && !translate_paged(s, la, pa, false))
		return 0;
	if constexpr (sizeof(T) == 1) return memory_read_byte_32le(s->program, pa);
	else if constexpr (sizeof(T) == 2) return memory_read_word_32le(s->program, pa);
	else return memory_read_dword_32le(s->program, pa);
}

template<class T>
I386_INLINE void write_piece(S *s, uint32_t la, T v)
{
	uint32_t pa = la & s->a20_mask;
	if (__builtin_expect(paging(s), 0) && (s->fault >= 0 || !translate_paged(s, la, pa, true)))
		return;
	if constexpr (sizeof(T) == 1) memory_write_byte_32le(s->program, pa, v);
	else if constexpr (sizeof(T) == 2) memory_write_word_32le(s->program, pa, v);
	else memory_write_dword_32le(s->program, pa, v);
}

I386_INLINE uint8_t rb(S *s, uint32_t la) { return read_piece<uint8_t>(s, la); }
I386_INLINE uint16_t rw(S *s, uint32_t la)
{
	if (__builtin_expect((la & 1) != 0, 0))
		return uint16_t(rb(s, la) | rb(s, la + 1) << 8);
	return read_piece<uint16_t>(s, la);
}
I386_INLINE uint32_t rd(S *s, uint32_t la)
{
	if (__builtin_expect((la & 3) != 0, 0))
		return uint32_t(rb(s, la)) | uint32_t(rb(s, la + 1)) << 8 | uint32_t(rb(s, la + 2)) << 16 |
		       uint32_t(rb(s, la + 3)) << 24;
	return read_piece<uint32_t>(s, la);
}
I386_INLINE void wb(S *s, uint32_t la, uint8_t v) { write_piece<uint8_t>(s, la, v); }
I386_INLINE void ww(S *s, uint32_t la, uint16_t v)
{
	if (__builtin_expect((la & 1) != 0, 0))
	{
		wb(s, la, uint8_t(v));
		wb(s, la + 1, uint8_t(v >> 8));
		return;
	}
	write_piece<uint16_t>(s, la, v);
}
I386_INLINE void wd(S *s, uint32_t la, uint32_t v)
{
	if (__builtin_expect((la & 3) != 0, 0))
	{
		for (int i = 0; i < 4; i++)
			wb(s, la + uint32_t(i), uint8_t(v >> (8 * i)));
		return;
	}
	write_piece<uint32_t>(s, la, v);
}

template<int W>
I386_INLINE uint32_t read_mem(S *s, uint32_t la)
{
	if constexpr (W == 8) return rb(s, la);
	else if constexpr (W == 16) return rw(s, la);
	else return rd(s, la);
}

template<int W>
I386_INLINE void write_mem(S *s, uint32_t la, uint32_t v)
{
	if constexpr (W == 8) wb(s, la, uint8_t(v));
	else if constexpr (W == 16) ww(s, la, uint16_t(v));
	else wd(s, la, v);
}

/* ----- fetch ----- */

uint8_t fetch_paged(S *s);

I386_INLINE uint8_t fetch8(S *s)
{
	uint8_t v;
	if (__builtin_expect(paging(s), 0))
		v = fetch_paged(s);
	else
		v = direct_read_raw_byte(s->program, s->pc & s->a20_mask);
	s->pc++;
	s->eip++;
	return v;
}
I386_INLINE uint16_t fetch16(S *s)
{
	const uint32_t lo = fetch8(s);
	return uint16_t(lo | fetch8(s) << 8);
}
I386_INLINE uint32_t fetch32(S *s)
{
	if (__builtin_expect(!paging(s) && (s->pc & 3) == 0, 1))
	{
		const uint32_t v = direct_read_raw_dword(s->program, s->pc & s->a20_mask);
		s->pc += 4;
		s->eip += 4;
		return v;
	}
	const uint32_t lo = fetch16(s);
	return lo | uint32_t(fetch16(s)) << 16;
}
template<int W>
I386_INLINE uint32_t fetch_imm(S *s)
{
	if constexpr (W == 8) return fetch8(s);
	else if constexpr (W == 16) return fetch16(s);
	else return fetch32(s);
}

I386_INLINE void reload_pc(S *s) { s->pc = s->sreg[CS].base + s->eip; }

/* ----- addresses ----- */

// The offset and segment of a memory-form ModR/M (its SIB and displacement fetched).
uint32_t modrm_offset(S *s, uint32_t modrm, int &seg);

I386_INLINE uint32_t ea(S *s, uint32_t modrm)
{
	int seg;
	const uint32_t off = modrm_offset(s, modrm, seg);
	return s->sreg[seg].base + off;
}

// The data segment of string sources and the like: DS or the override.
I386_INLINE int data_segment(const S *s) { return s->segment_prefix ? int(s->segment_override) : DS; }

/* ----- stack ----- */

// The stack pointer is ESP with a 32-bit SS, else SP (wrapping at 64 KB).
template<int W>
I386_INLINE void push(S *s, uint32_t v)
{
	uint32_t sp;
	if (s->sreg[SS].d)
		sp = reg32(s, ESP) -= W / 8;
	else
		sp = reg16(s, ESP) = uint16_t(reg16(s, ESP) - W / 8);
	write_mem<W>(s, s->sreg[SS].base + sp, v);
}

template<int W>
I386_INLINE uint32_t pop(S *s)
{
	if (s->sreg[SS].d)
	{
		const uint32_t v = read_mem<W>(s, s->sreg[SS].base + reg32(s, ESP));
		reg32(s, ESP) += W / 8;
		return v;
	}
	const uint32_t v = read_mem<W>(s, s->sreg[SS].base + reg16(s, ESP));
	reg16(s, ESP) = uint16_t(reg16(s, ESP) + W / 8);
	return v;
}

I386_INLINE void push16(S *s, uint16_t v) { push<16>(s, v); }
I386_INLINE void push32(S *s, uint32_t v) { push<32>(s, v); }
I386_INLINE uint16_t pop16(S *s) { return uint16_t(pop<16>(s)); }
I386_INLINE uint32_t pop32(S *s) { return pop<32>(s); }

/* ----- segments and exceptions ----- */

// Reads the descriptor a selector names into d; false (d untouched) when
// it lies past its table's limit.
bool read_descriptor(S *s, uint16_t selector, i386_sreg &d);
void load_segment(S *s, int seg);

// INT n, INT3, INTO: delivered now through the real-mode table or the IDT;
// a fault on the way is left to the step as the instruction's own.
void raise_interrupt(S *s, int vector);
// An exception, at EIP as it stands (the error code pushed in protected
// mode only), by the double-fault rules.
void raise_exception(S *s, int vector, bool has_code, uint32_t code);
// A maskable interrupt or the NMI; a fault entering it becomes an exception.
void raise_external(S *s, int vector);

// An exception of the running instruction, delivered when it ends.
I386_INLINE void fault(S *s, int vector, bool has_code = false, uint32_t code = 0)
{
	if (s->fault < 0)
	{
		s->fault = int8_t(vector);
		s->fault_has_code = has_code;
		s->fault_code = code;
	}
}

void invalid_opcode(S *s);

uint32_t get_eflags(const S *s);
void set_eflags(S *s, uint32_t v);

// The x87 (i386fpu.cpp): the escapes D8-DF and WAIT of the variants that
// have the unit, the escapes of the I386 (their operand skipped), the
// unit's reset, ST(i) as a double for the debugger and set from one.
void x87_escape(S *s);
void x87_wait(S *s);
void no_x87_escape(S *s);
void x87_reset(S *s);
double x87_st_double(const S *s, int i);
void x87_set_st_double(S *s, int i, double v);

// The variant's four handler tables from the master opcode list: the rules
// of each (16- and 32-bit operands, one-byte then 0F opcodes) in the list's
// order, a later rule over an earlier one, and the tables they fill.
struct table_rule
{
	uint32_t mask, match;
	i386_op  handler;
};
void table_rules(uint32_t variant_mask, std::vector<table_rule> (&rules)[4]);
void build_tables(S *s, uint32_t variant_mask);

} // namespace i386core
