// upd7810ops.cpp - the uPD7810 family's instruction handlers and the five
// models' opcode tables.
//
// A handler takes the state record; the loop has read the opcode (and the
// prefix's second byte, in op2) and advanced PC past them, and the handler
// reads its operands. Families that differ only in an operand decode it from
// op or op2 (register code in bits 2-0, operation index in bits 6-3), so one
// handler serves a whole row of the map.
//
// The tables are filled once, at first use, from the lists below: one list
// per model and prefix, each entry an opcode, its handler, its length and its
// clock states executed and skipped. The uPD78C06's tables are the
// uPD78C05's with 2 states more per instruction byte.
#include "emu/cpu/upd7810/upd7810ops.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

typedef upd7810_state S;

/* ----- operands and memory ----- */

inline uint8_t fetch(S *s)
{
	// Operand bytes come through the raw read, while op_prefix takes its second opcode byte
	// through the decrypted one. The two must not be swapped on a machine whose opcodes are
	// encrypted. PC is 16 bits wide, so it wraps from FFFFh to 0.
	const uint8_t v = direct_read_raw_byte(s->program, s->pc.w.l);
	s->pc.w.l++;
	return v;
}

inline uint16_t fetch_word(S *s)
{
	// The low byte is read in a statement of its own because C++ leaves the order of the two
	// operands of | open, and both calls advance PC. Bytes 34h 12h give 1234h.
	const uint8_t l = fetch(s);
	return uint16_t(l | (fetch(s) << 8));
}

inline uint8_t rm(S *s, uint16_t a) { return memory_read_byte_8le(s->program, a); }
inline void wm(S *s, uint16_t a, uint8_t v) { memory_write_byte_8le(s->program, a, v); }
// Low byte first. The cast on a + 1 wraps the high byte's address, so a word at FFFFh takes its
// high byte from 0000h.
inline uint16_t rm16(S *s, uint16_t a) { return uint16_t(rm(s, a) | (rm(s, uint16_t(a + 1)) << 8)); }
inline void wm16(S *s, uint16_t a, uint16_t v)
{
	wm(s, a, uint8_t(v));
	wm(s, uint16_t(a + 1), uint8_t(v >> 8));
}

inline void push(S *s, uint8_t v)
{
	// The stack grows downwards and SP points at the last byte pushed: decrement, then write. pop
	// mirrors this with a read, then an increment.
	s->sp.w.l--;
	wm(s, s->sp.w.l, v);
}
inline uint8_t pop(S *s)
{
	const uint8_t v = rm(s, s->sp.w.l);
	s->sp.w.l++;
	return v;
}
inline void push16(S *s, uint16_t v)
{
	// High byte first, so that the word ends up little-endian in memory and pop16 can read the low
	// byte first. With SP = 1000h, pushing 1234h puts 12h at 0FFFh and 34h at 0FFEh.
	push(s, uint8_t(v >> 8));
	push(s, uint8_t(v));
}
inline uint16_t pop16(S *s)
{
	const uint8_t l = pop(s);
	return uint16_t(l | (pop(s) << 8));
}

// A is the low half of VA and V the high half. The byte and word views of upd7810_pair agree with
// the pair names only on a little-endian host.
inline uint8_t &A(S *s) { return s->va.b.l; }
inline uint8_t &V(S *s) { return s->va.b.h; }

// Register code: 0 V, 1 A, 2 B, 3 C, 4 D, 5 E, 6 H, 7 L.
constexpr uint16_t reg_offsets[8] = {
	offsetof(upd7810_state, va) + 1, offsetof(upd7810_state, va), offsetof(upd7810_state, bc) + 1,
	offsetof(upd7810_state, bc),     offsetof(upd7810_state, de) + 1, offsetof(upd7810_state, de),
	offsetof(upd7810_state, hl) + 1, offsetof(upd7810_state, hl),
};
// Finds the register by its byte offset in the state record, so the result is a live reference: a
// write through it also changes the pair it belongs to. The mask lets callers pass a whole opcode
// byte, such as op2, without isolating bits 2-0.
inline uint8_t &reg8(S *s, int code) { return *(reinterpret_cast<uint8_t *>(s) + reg_offsets[code & 7]); }

// Pair code of pushes, increments and loads: 0 SP (VA for the stack), 1 BC, 2 DE, 3 HL.
inline uint16_t &pair(S *s, int code)
{
	switch (code & 3)
	{
		case 0: return s->sp.w.l;
		case 1: return s->bc.w.l;
		case 2: return s->de.w.l;
		default: return s->hl.w.l;
	}
}
// Differs from pair only in code 0, where PUSH and POP mean VA and the other users mean SP.
inline uint16_t &stack_pair(S *s, int code) { return (code & 3) == 0 ? s->va.w.l : pair(s, code); }

// Memory code: 1 (BC), 2 (DE), 3 (HL), 4 (DE+), 5 (HL+), 6 (DE-), 7 (HL-).
inline uint16_t mem_address(S *s, int code)
{
	// Codes 4 to 7 return the old address and then change DE or HL, so a handler must call this
	// exactly once per instruction. With HL = 2000h, code 5 returns 2000h and leaves 2001h.
	switch (code & 7)
	{
		case 1: return s->bc.w.l;
		case 2: return s->de.w.l;
		case 4: return s->de.w.l++;
		case 5: return s->hl.w.l++;
		case 6: return s->de.w.l--;
		case 7: return s->hl.w.l--;
		default: return s->hl.w.l;
	}
}

// Working-area address: V gives the high byte and the next operand byte the low one, so V = FFh
// and operand 20h give FF20h. It consumes a byte of the instruction, so in instructions that also
// have an immediate it must run before that is fetched.
inline uint16_t wa(S *s) { return uint16_t((V(s) << 8) | fetch(s)); }

// Handlers that decode their operand from the opcode exist once per value of
// the field, so that the decode happens at compile time: H<N>::run for N in
// 0 to Count-1.
template<template<int> class H, size_t... I>
constexpr std::array<upd7810_handler, sizeof...(I)> handlers_of(std::index_sequence<I...>)
{
	// Expands to one function pointer per index, in order, so that element N is H<N>::run.
	return { { &H<int(I)>::run... } };
}
// Indexed by the field's value when the tables are built. Count must cover every value used there,
// since the array has no bounds check.
template<template<int> class H, size_t Count>
constexpr std::array<upd7810_handler, Count> by_field = handlers_of<H>(std::make_index_sequence<Count>());

/* ----- flags ----- */

inline void set_z(S *s, uint32_t r) { s->psw = uint8_t((s->psw & ~UPD7810_Z) | (r == 0 ? UPD7810_Z : 0)); }
// Only raises SK; the handler itself does not touch the following instruction.
inline void skip(S *s) { s->psw |= UPD7810_SK; }
inline bool cy(const S *s) { return (s->psw & UPD7810_CY) != 0; }

inline void add_flags(S *s, uint32_t x, uint32_t r, uint32_t c)
{
	// Works from the first operand x, the result r already cut to the operand width, and the carry
	// c that went in. The other PSW bits, SK and L0/L1 among them, are kept.
	uint8_t p = uint8_t(s->psw & ~(UPD7810_Z | UPD7810_CY | UPD7810_HC));
	if (r == 0) p |= UPD7810_Z;
	// A sum smaller than its first operand has wrapped: F0h + 20h = 10h sets CY. An equal result
	// is ambiguous and the incoming carry settles it: 10h + 00h + 0 is no carry, while 10h + FFh +
	// 1 also gives 10h but did wrap.
	if (r == x ? c != 0 : r < x) p |= UPD7810_CY;
	if ((r & 0x0f) < (x & 0x0f)) p |= UPD7810_HC;
	s->psw = p;
}

inline void sub_flags(S *s, uint32_t x, uint32_t r, uint32_t c)
{
	uint8_t p = uint8_t(s->psw & ~(UPD7810_Z | UPD7810_CY | UPD7810_HC));
	if (r == 0) p |= UPD7810_Z;
	// The mirror of add_flags: a difference larger than its first operand has borrowed, as 03h -
	// 05h = FEh. An equal result means a borrow only if one came in, as in 10h - FFh - 1 = 10h.
	if (r == x ? c != 0 : r > x) p |= UPD7810_CY;
	if ((r & 0x0f) > (x & 0x0f)) p |= UPD7810_HC;
	s->psw = p;
}

// The fifteen operations (index 1-15) of x and y, 8 or 16 bits wide; r gets
// the result and the return says whether it is written back. A test
// immediate (ONI, OFFI and their kin) changes no flag but SK.
template<int Bits>
inline bool alu(S *s, int op, uint32_t x, uint32_t y, bool test_immediate, uint32_t &r)
{
	constexpr uint32_t mask = Bits == 8 ? 0xff : 0xffff;
	// The greater-than test subtracts one more than y, so it needs a mask wider than the operand.
	// In 8 bits, FFh - FFh - 1 would come back as FFh, equal to x, and sub_flags would see no
	// borrow.
	constexpr uint32_t wide = Bits == 8 ? 0xffff : 0xffffffff;
	switch (op)
	{
		case 1: r = x & y; set_z(s, r); return true;
		case 2: r = x ^ y; set_z(s, r); return true;
		case 3: r = x | y; set_z(s, r); return true;
		// Adds, writes the sum back and skips when nothing carried. CY keeps the outcome, so the
		// skip test has to follow add_flags.
		case 4: r = (x + y) & mask; add_flags(s, x, r, 0); if (!cy(s)) skip(s); return true;
		case 5:
		{
			// Skips when x > y, since only then does x - y - 1 not borrow. 6 against 5 gives 0 and
			// skips; 5 against 5 gives FFFFh in the 8-bit form, which sets CY and does not.
			const uint32_t t = (x - y - 1) & wide;
			sub_flags(s, x, t, 0);
			if (!cy(s)) skip(s);
			return false;
		}
		case 6: r = (x - y) & mask; sub_flags(s, x, r, 0); if (!cy(s)) skip(s); return true;
		// Subtracts, writes back and skips when there was no borrow. The next case does the same
		// subtraction as a pure comparison: it skips on a borrow, that is when x < y, and discards
		// the difference.
		case 7: r = (x - y) & mask; sub_flags(s, x, r, 0); if (cy(s)) skip(s); return false;
		case 8: r = (x + y) & mask; add_flags(s, x, r, 0); return true;
		// Skips if any bit selected by y is set in x; case 11 skips if none is. Neither result is
		// stored, and for an immediate operand Z stays as it was.
		case 9: r = x & y; if (!test_immediate) set_z(s, r); if (r != 0) skip(s); return false;
		// The carry is read before add_flags replaces it, then passed on so that a result equal to
		// x can be judged. Case 14 handles the borrow in the same way.
		case 10: { const uint32_t c = cy(s); r = (x + y + c) & mask; add_flags(s, x, r, c); return true; }
		case 11: r = x & y; if (!test_immediate) set_z(s, r); if (r == 0) skip(s); return false;
		case 12: r = (x - y) & mask; sub_flags(s, x, r, 0); return true;
		// Compares by subtraction and skips when the operands differ, case 15 when they are equal.
		// Both leave Z, CY and HC from the subtraction behind for a later instruction.
		case 13: r = (x - y) & mask; sub_flags(s, x, r, 0); if (!(s->psw & UPD7810_Z)) skip(s); return false;
		case 14: { const uint32_t c = cy(s); r = (x - y - c) & mask; sub_flags(s, x, r, c); return true; }
		case 15: r = (x - y) & mask; sub_flags(s, x, r, 0); if (s->psw & UPD7810_Z) skip(s); return false;
		// A plain move: x is ignored and no flag changes, so callers may pass any x for index 0.
		default: r = y; return true;   // 0: MVI
	}
}

inline void alu_into(S *s, int op, uint8_t &x, uint8_t y, bool test_immediate)
{
	uint32_t r;
	// The reference is assigned only when the operation asks for it, which keeps compare and test
	// instructions from changing the register.
	if (alu<8>(s, op, x, y, test_immediate, r))
		x = uint8_t(r);
}

/* ----- messages ----- */

__attribute__((noinline, cold)) void log_illegal1(S *s)
{
	// PC already points past the opcode here, so the address printed lies after the instruction's
	// first byte.
	logerror("uPD7810 '%s': illegal opcode %02x at PC:%04x\n", dynstr_text(&s->device->tag), s->op, s->pc.w.l);
}
__attribute__((noinline, cold)) void log_illegal2(S *s, uint8_t second)
{
	logerror("uPD7810 '%s': illegal opcode %02x %02x at PC:%04x\n", dynstr_text(&s->device->tag), s->op, second,
	         s->pc.w.l);
}
__attribute__((noinline, cold)) void log_text(const char *text) { logerror("%s", text); }

// An illegal opcode logs and otherwise acts as a no-op: no register, flag or memory changes, and
// execution goes on after the bytes consumed so far.
void op_illegal1(S *s) { log_illegal1(s); }
void op_illegal2(S *s) { log_illegal2(s, s->op2); }

/* ----- prefixes ----- */

template<int Table>
void op_prefix(S *s)
{
	// The order must match the template argument given to op_prefix in prefixes(), which runs from
	// 0 for 48h to 6 for 74h.
	const upd7810_opcode *const tables[7] = { s->opcodes_48, s->opcodes_4c, s->opcodes_4d, s->opcodes_60,
		                                      s->opcodes_64, s->opcodes_70, s->opcodes_74 };
	const upd7810_opcode *t = tables[Table];
	// The second byte selects an operation, so it is read as an opcode and not as an operand. It
	// stays in op2 for handlers that decode their register or operation from it.
	s->op2 = direct_read_decrypted_byte(s->program, s->pc.w.l);
	s->pc.w.l++;
	const upd7810_opcode &e = t[s->op2];
	// The prefix's own main-table entry has 0 states, so the whole instruction is charged here,
	// from the second table. The peripherals advance before the handler runs, so that a handler
	// reading a counter or a request flag sees them as of this instruction.
	s->icount -= e.states;
	s->peripheral_tick(s, e.states);
	(*e.handler)(s);
}

/* ----- 8-bit arithmetic and logic ----- */

inline int imm_index(uint8_t op) { return ((op >> 4) << 1) | (op & 1); }

template<int Op> struct op_alu_a_imm { static void run(S *s) { alu_into(s, Op, A(s), fetch(s), true); } };

// op2 is below 80h in the rows that use this handler, so the shift alone yields an index of 1 to
// 15 and needs no mask.
void op_alu_reg_imm(S *s) { alu_into(s, s->op2 >> 3, reg8(s, s->op2), fetch(s), true); }

void op_alu_60(S *s)
{
	const uint8_t op2 = s->op2;
	// Bit 7 gives the direction. Set, A is the first operand and takes the result; clear, the
	// register is. This matters for the subtractions and comparisons: A - B against B - A.
	if (op2 & 0x80)
		alu_into(s, (op2 >> 3) & 15, A(s), reg8(s, op2), false);
	else
		alu_into(s, op2 >> 3, reg8(s, op2), A(s), false);
}

void op_alu_mem(S *s)
{
	// mem_address may step DE or HL, so the operand is read once, before the operation. The step
	// happens even when a comparison stores nothing.
	const uint8_t y = rm(s, mem_address(s, s->op2));
	alu_into(s, (s->op2 >> 3) & 15, A(s), y, false);
}

void op_alu_wa(S *s) { alu_into(s, (s->op2 >> 3) & 15, A(s), rm(s, wa(s)), false); }

void op_alu_wa_imm(S *s)
{
	// The address byte precedes the immediate in the instruction, so the two fetches must stay in
	// this order.
	const uint16_t a = wa(s);
	const uint8_t b = fetch(s);
	uint32_t r;
	// The index comes from the high nibble and is odd: 05h gives 1, 15h gives 3, 35h gives 7. Of
	// the eight opcodes only the first two, AND and OR, write memory back; the rest are tests.
	if (alu<8>(s, ((s->op >> 4) << 1) | 1, rm(s, a), b, true, r))
		wm(s, a, uint8_t(r));
}

void op_alu_ea_pair(S *s)
{
	uint16_t rp;
	// Pair codes here are 5 to 7, unlike the 1 to 3 that pair() takes. The table installs this
	// handler for just those three.
	switch (s->op2 & 7)
	{
		case 5: rp = s->bc.w.l; break;
		case 6: rp = s->de.w.l; break;
		default: rp = s->hl.w.l; break;
	}
	uint32_t r;
	if (alu<16>(s, (s->op2 >> 3) & 15, s->ea.w.l, rp, false, r))
		s->ea.w.l = uint16_t(r);
}

// Increments and decrements with skip; the uPD7801 family keeps CY.
template<bool KeepCy>
inline void inr(S *s, uint8_t &r)
{
	// The skip is decided by CY, so add_flags has to set it even where the model preserves it; the
	// saved bit goes back only after the test. FFh + 1 = 00h sets Z and skips on both variants.
	const uint8_t c = s->psw & UPD7810_CY;
	const uint8_t x = r;
	r = uint8_t(x + 1);
	add_flags(s, x, r, 0);
	if (cy(s)) skip(s);
	if (KeepCy) s->psw = uint8_t((s->psw & ~UPD7810_CY) | c);
}
template<bool KeepCy>
inline void dcr(S *s, uint8_t &r)
{
	const uint8_t c = s->psw & UPD7810_CY;
	const uint8_t x = r;
	// The skip comes on a borrow, that is on 00h to FFh and not on reaching zero. A loop counter
	// of 3 therefore gives four passes before the skip.
	r = uint8_t(x - 1);
	sub_flags(s, x, r, 0);
	if (cy(s)) skip(s);
	if (KeepCy) s->psw = uint8_t((s->psw & ~UPD7810_CY) | c);
}

template<int R> struct op_inr { static void run(S *s) { inr<false>(s, reg8(s, R)); } };
template<int R> struct op_dcr { static void run(S *s) { dcr<false>(s, reg8(s, R)); } };
template<int R> struct op_inr_keep_cy { static void run(S *s) { inr<true>(s, reg8(s, R)); } };
template<int R> struct op_dcr_keep_cy { static void run(S *s) { dcr<true>(s, reg8(s, R)); } };
template<bool KeepCy> void op_inrw(S *s)
{
	const uint16_t a = wa(s);
	// The byte is worked on in a local and then written back, so the instruction makes one read
	// and one write at the same address.
	uint8_t m = rm(s, a);
	inr<KeepCy>(s, m);
	wm(s, a, m);
}
template<bool KeepCy> void op_dcrw(S *s)
{
	const uint16_t a = wa(s);
	uint8_t m = rm(s, a);
	dcr<KeepCy>(s, m);
	wm(s, a, m);
}

void op_daa(S *s)
{
	const uint8_t a = A(s), l = a & 0x0f, h = a >> 4;
	const bool c = cy(s);
	uint8_t adjust;
	// With HC clear, each decimal digit above 9 gets 6 added. 15h + 27h leaves 3Ch: the low digit
	// is 12 and the high digit 3, so 06h is added and A becomes 42h. A high digit of 9 also needs
	// adjusting when the low one overflows into it: 9Ah takes 66h.
	if (!(s->psw & UPD7810_HC))
		adjust = l <= 9 ? ((h >= 10 || c) ? 0x60 : 0x00) : ((h >= 9 || c) ? 0x66 : 0x06);
	else
		adjust = l <= 2 ? ((h >= 10 || c) ? 0x66 : 0x06) : 0x00;
	const uint8_t r = uint8_t(a + adjust);
	add_flags(s, a, r, c);
	A(s) = r;
}

/* ----- 16-bit arithmetic ----- */

void op_eadd(S *s)
{
	const uint16_t x = s->ea.w.l;
	// The register is zero-extended to 16 bits. op2 bits 1-0 select A, B or C (codes 1 to 3), as
	// they do in the multiply and divide handlers.
	s->ea.w.l = uint16_t(x + reg8(s, s->op2 & 3));
	add_flags(s, x, s->ea.w.l, 0);
}
void op_esub(S *s)
{
	const uint16_t x = s->ea.w.l;
	s->ea.w.l = uint16_t(x - reg8(s, s->op2 & 3));
	sub_flags(s, x, s->ea.w.l, 0);
}
void op_mul(S *s) { s->ea.w.l = uint16_t(A(s) * reg8(s, s->op2 & 3)); }
void op_div(S *s)
{
	uint8_t &r = reg8(s, s->op2 & 3);
	// Division by zero yields FFFFh in EA and leaves the register alone; without this test the
	// host would divide by zero.
	if (r == 0)
	{
		s->ea.w.l = 0xffff;
		return;
	}
	// EA is copied because the quotient overwrites it before the remainder is taken. EA = 1000 and
	// B = 7 give EA = 142 and B = 6. The remainder is smaller than the divisor, so it fits in 8
	// bits.
	const uint16_t ea = s->ea.w.l;
	s->ea.w.l = uint16_t(ea / r);
	r = uint8_t(ea % r);
}
// The 16-bit increments and decrements wrap silently and touch no flag, so a program cannot test
// their result through PSW.
template<int P> struct op_inx { static void run(S *s) { pair(s, P)++; } };
template<int P> struct op_dcx { static void run(S *s) { pair(s, P)--; } };
void op_inx_ea(S *s) { s->ea.w.l++; }
void op_dcx_ea(S *s) { s->ea.w.l--; }
void op_dmov_ea_rp(S *s) { s->ea.w.l = pair(s, s->op & 3); }
void op_dmov_rp_ea(S *s) { pair(s, s->op & 3) = s->ea.w.l; }
// ecnt and etm each pack two 16-bit registers into one pair: the low word is ECNT or ETM0, the
// high word ECPT or ETM1.
void op_dmov_ea_ecnt(S *s) { s->ea.w.l = s->ecnt.w.l; }
void op_dmov_ea_ecpt(S *s) { s->ea.w.l = s->ecnt.w.h; }
void op_dmov_etm0_ea(S *s) { s->etm.w.l = s->ea.w.l; }
void op_dmov_etm1_ea(S *s) { s->etm.w.h = s->ea.w.l; }

/* ----- shifts and rotates ----- */

inline void set_cy(S *s, uint32_t c) { s->psw = uint8_t((s->psw & ~UPD7810_CY) | (c ? UPD7810_CY : 0)); }

// The bit about to be lost goes to CY before the shift destroys it. The skip happens when that bit
// was 1: 03h becomes 01h and skips, 02h becomes 01h and does not.
template<int R> void op_slrc(S *s) { uint8_t &r = reg8(s, R); set_cy(s, r & 1); r >>= 1; if (cy(s)) skip(s); }
template<int R> void op_sllc(S *s) { uint8_t &r = reg8(s, R); set_cy(s, r & 0x80); r = uint8_t(r << 1); if (cy(s)) skip(s); }
template<int R> void op_slr(S *s) { uint8_t &r = reg8(s, R); set_cy(s, r & 1); r >>= 1; }
template<int R> void op_sll(S *s) { uint8_t &r = reg8(s, R); set_cy(s, r & 0x80); r = uint8_t(r << 1); }
template<int R> void op_rlr(S *s)
{
	uint8_t &r = reg8(s, R);
	// The old CY enters at the far end, so it must be saved before set_cy overwrites it. With CY
	// set, 02h becomes 81h and CY ends clear.
	const uint8_t c = cy(s) ? 0x80 : 0;
	set_cy(s, r & 1);
	r = uint8_t(c | (r >> 1));
}
template<int R> void op_rll(S *s)
{
	uint8_t &r = reg8(s, R);
	const uint8_t c = cy(s) ? 1 : 0;
	set_cy(s, r & 0x80);
	r = uint8_t((r << 1) | c);
}
void op_dslr(S *s) { set_cy(s, s->ea.w.l & 1); s->ea.w.l >>= 1; }
void op_dsll(S *s) { set_cy(s, s->ea.w.l & 0x8000); s->ea.w.l = uint16_t(s->ea.w.l << 1); }
void op_drlr(S *s)
{
	// The 16-bit rotates keep the same order as the 8-bit ones: save the old carry, take the new
	// one, then shift.
	const uint16_t c = cy(s) ? 0x8000 : 0;
	set_cy(s, s->ea.w.l & 1);
	s->ea.w.l = uint16_t(c | (s->ea.w.l >> 1));
}
void op_drll(S *s)
{
	const uint16_t c = cy(s) ? 1 : 0;
	set_cy(s, s->ea.w.l & 0x8000);
	s->ea.w.l = uint16_t((s->ea.w.l << 1) | c);
}
void op_rld(S *s)
{
	// Rotates three digits to the left through A's low nibble and the byte at HL; A's high nibble
	// stays. A = 12h and memory 34h become A = 13h and memory 42h. Memory is written first because
	// it needs A's old low digit.
	const uint8_t t = rm(s, s->hl.w.l);
	wm(s, s->hl.w.l, uint8_t(((t << 4) & 0xf0) | (A(s) & 0x0f)));
	A(s) = uint8_t((A(s) & 0xf0) | (t >> 4));
}
void op_rrd(S *s)
{
	// The same three digits, rotated to the right: A = 12h and memory 34h become A = 14h and
	// memory 23h.
	const uint8_t t = rm(s, s->hl.w.l);
	wm(s, s->hl.w.l, uint8_t(((A(s) << 4) & 0xf0) | (t >> 4)));
	A(s) = uint8_t((A(s) & 0xf0) | (t & 0x0f));
}
// Two's complement within 8 bits, with no flag changed; 00h and 80h map to themselves.
void op_nega(S *s) { A(s) = uint8_t(0 - A(s)); }
void op_clc(S *s) { s->psw &= uint8_t(~UPD7810_CY); }
void op_stc(S *s) { s->psw |= UPD7810_CY; }

/* ----- data transfer ----- */

void op_nop(S *) {}
template<int R> struct op_mov_a_r { static void run(S *s) { A(s) = reg8(s, R); } };
template<int R> struct op_mov_r_a { static void run(S *s) { reg8(s, R) = A(s); } };
void op_mov_a_eah(S *s) { A(s) = s->ea.b.h; }
void op_mov_a_eal(S *s) { A(s) = s->ea.b.l; }
void op_mov_eah_a(S *s) { s->ea.b.h = A(s); }
void op_mov_eal_a(S *s) { s->ea.b.l = A(s); }
template<int R> struct op_mvi { static void run(S *s) { reg8(s, R) = fetch(s); } };
void op_mvi_a(S *s)
{
	// In an unbroken run of MVI A only the first one loads. L1 marks the run, and later members
	// merely step over their immediate byte. MVI A,1 followed by MVI A,2 leaves 1, while a jump
	// straight to the second leaves 2.
	if (s->psw & UPD7810_L1)
	{
		s->pc.w.l++;
		return;
	}
	A(s) = fetch(s);
	s->psw |= UPD7810_L1;
}
void op_mvi_l(S *s)
{
	// L0 is shared with LXI H, so the two can be mixed in one run and the first of them decides L.
	if (s->psw & UPD7810_L0)
	{
		s->pc.w.l++;
		return;
	}
	s->hl.b.l = fetch(s);
	s->psw |= UPD7810_L0;
}
void op_lxi_h(S *s)
{
	if (s->psw & UPD7810_L0)
	{
		// Both immediate bytes must be passed over, or the next opcode would be read from the
		// middle of this instruction.
		s->pc.w.l = uint16_t(s->pc.w.l + 2);
		return;
	}
	s->hl.b.l = fetch(s);
	s->hl.b.h = fetch(s);
	s->psw |= UPD7810_L0;
}
// The high nibble of the opcode is the pair code: 04h loads SP, 14h BC and 24h DE. HL has its own
// handler because of the run rule.
void op_lxi(S *s) { pair(s, s->op >> 4) = fetch_word(s); }
void op_lxi_ea(S *s) { s->ea.w.l = fetch_word(s); }
void op_mvix(S *s)
{
	const uint8_t b = fetch(s);
	wm(s, pair(s, s->op & 3), b);
}
void op_mviw(S *s)
{
	// Address byte first, immediate second. Folding both fetches into the argument list of wm
	// would leave their order to the compiler.
	const uint16_t a = wa(s);
	wm(s, a, fetch(s));
}
void op_ldaw(S *s) { A(s) = rm(s, wa(s)); }
void op_staw(S *s) { wm(s, wa(s), A(s)); }
template<int M> struct op_ldax { static void run(S *s) { A(s) = rm(s, mem_address(s, M)); } };
template<int M> struct op_stax { static void run(S *s) { wm(s, mem_address(s, M), A(s)); } };

// Indexed addresses of LDAX/STAX (main A8-BF) and LDEAX/STEAX (48 8x/9x),
// by the low nibble: B (DE+byte), C (HL+A), D (HL+B), E (HL+EA), F (HL+byte).
inline uint16_t indexed_address(S *s, uint8_t code)
{
	// Offsets are unsigned: an operand byte of FFh adds 255 and does not step back by one. Sums
	// wrap at 16 bits. Codes B and F consume an operand byte, which is why their table entries are
	// one byte longer.
	switch (code & 0x0f)
	{
		case 0x0b: return uint16_t(s->de.w.l + fetch(s));
		case 0x0c: return uint16_t(s->hl.w.l + A(s));
		case 0x0d: return uint16_t(s->hl.w.l + s->bc.b.h);
		case 0x0e: return uint16_t(s->hl.w.l + s->ea.w.l);
		default: return uint16_t(s->hl.w.l + fetch(s));
	}
}
void op_ldax_indexed(S *s) { A(s) = rm(s, indexed_address(s, s->op)); }
void op_stax_indexed(S *s) { wm(s, indexed_address(s, s->op), A(s)); }

inline uint16_t ea_address(S *s)
{
	// Codes 4 and 5 step by 2 since EA is a word, and return the address from before the step.
	// Like mem_address, this may run only once per instruction.
	switch (s->op2 & 0x0f)
	{
		case 0x02: return s->de.w.l;
		case 0x03: return s->hl.w.l;
		case 0x04: { const uint16_t a = s->de.w.l; s->de.w.l = uint16_t(a + 2); return a; }
		case 0x05: { const uint16_t a = s->hl.w.l; s->hl.w.l = uint16_t(a + 2); return a; }
		default: return indexed_address(s, s->op2);
	}
}
void op_ldeax(S *s) { s->ea.w.l = rm16(s, ea_address(s)); }
void op_steax(S *s) { wm16(s, ea_address(s), s->ea.w.l); }

// 70 0E-3F: SSPD/LSPD, SBCD/LBCD, SDED/LDED, SHLD/LHLD.
void op_direct_pair(S *s)
{
	const uint16_t a = fetch_word(s);
	// The high nibble of op2 selects the pair, with 0 meaning SP, and bit 0 the direction: 1Eh
	// stores BC, 1Fh loads it.
	uint16_t &p = pair(s, s->op2 >> 4);
	if (s->op2 & 1)
		p = rm16(s, a);
	else
		wm16(s, a, p);
}
void op_mov_r_word(S *s) { reg8(s, s->op2) = rm(s, fetch_word(s)); }
void op_mov_word_r(S *s) { wm(s, fetch_word(s), reg8(s, s->op2)); }

inline void swap(upd7810_pair &a, upd7810_pair &b)
{
	const uint32_t t = a.d;
	a.d = b.d;
	b.d = t;
}
// Flags are not part of the exchange: PSW has no second copy, so a routine that switches banks
// still sees and changes the same flags.
void op_exa(S *s) { swap(s->ea, s->ea2); swap(s->va, s->va2); }
void op_exx(S *s) { swap(s->bc, s->bc2); swap(s->de, s->de2); swap(s->hl, s->hl2); }
void op_exr(S *s) { op_exa(s); op_exx(s); }
void op_exh(S *s) { swap(s->hl, s->hl2); }

void op_block(S *s)
{
	// One call copies one byte and steps both pointers; the repeat below does the rest.
	wm(s, s->de.w.l, rm(s, s->hl.w.l));
	s->de.w.l++;
	s->hl.w.l++;
	// C holds the count less one and is tested before its decrement: C = 2 copies three bytes and
	// ends at FFh. CY is clear while the copy runs and set when it is done.
	const uint8_t c = s->bc.b.l--;
	if (c == 0)
		s->psw |= UPD7810_CY;
	else
	{
		s->psw &= uint8_t(~UPD7810_CY);
		// Moving PC back over the one-byte opcode runs the instruction again. The whole progress
		// is held in BC, DE and HL, so the loop gets control after each byte.
		s->pc.w.l--;
	}
}

void op_table(S *s)
{
	// PC already points at the following instruction, and one more byte is added to A. With PC =
	// 1000h and A = 4 the word comes from 1005h: C from there, B from 1006h.
	const uint16_t p = uint16_t(s->pc.w.l + A(s) + 1);
	s->bc.b.l = rm(s, p);
	s->bc.b.h = rm(s, uint16_t(p + 1));
}

/* ----- special registers ----- */

// The 4C table: A from a port or special register.
void op_mov_a_sr(S *s)
{
	// Models 2 and up (the uPD7801 family) number these registers differently: C3h is their mask
	// register, but port D on the others. The last register of each switch falls under default, so
	// a new table entry for this handler needs a case here too.
	if (s->model >= 2)
	{
		switch (s->op2)
		{
			case 0xc0: case 0xc1: case 0xc2: A(s) = upd7810_read_port(s, s->op2 & 3); break;
			default: A(s) = s->mkl; break;   // C3 MK
		}
		return;
	}
	switch (s->op2)
	{
		case 0xc0: case 0xc1: case 0xc2: case 0xc3: A(s) = upd7810_read_port(s, s->op2 & 3); break;
		case 0xc5: A(s) = upd7810_read_port(s, UPD7810_PORTF); break;
		case 0xc6: A(s) = s->mkh; break;
		case 0xc7: A(s) = s->mkl; break;
		case 0xc8: A(s) = s->anm; break;
		case 0xc9: A(s) = s->smh; break;
		// Only bits 1 and 5 of EOM can be read back; op_sr_imm applies the same mask.
		case 0xcb: A(s) = s->eom & 0x22; break;
		case 0xcd: A(s) = s->tmm; break;
		case 0xce: A(s) = upd7810_read_port(s, UPD7810_PORTT); break;
		case 0xd9: A(s) = s->rxb; break;
		case 0xe0: A(s) = s->cr0; break;
		case 0xe1: A(s) = s->cr1; break;
		case 0xe2: A(s) = s->cr2; break;
		default: A(s) = s->cr3; break;
	}
}

// The 4D table: a port or special register from A.
void op_mov_sr_a(S *s)
{
	const uint8_t a = A(s);
	if (s->model >= 2)
	{
		switch (s->op2)
		{
			case 0xc0: case 0xc1: case 0xc2: upd7810_port_write(s, s->op2 & 3, a); break;
			case 0xc3: s->mkl = a; break;
			case 0xc4: s->mb = a; break;
			// On the uPD7801 only the low two bits of port C's mode are programmable and bits 7
			// and 2 read as set: writing 00h stores 84h.
			case 0xc5: s->mc = s->model == 2 ? uint8_t(0x84 | (a & 0x03)) : a; break;
			// The uPD7801 family keeps its timer value in the two low bytes of tm, the same bytes
			// that hold TM0 and TM1 on the other models.
			case 0xc6: s->tm.b.l = a; break;
			case 0xc7: s->tm.b.h = a; break;
			default: s->tmm = a; break;   // C9, uPD78C05/C06
		}
		return;
	}
	switch (s->op2)
	{
		case 0xc0: case 0xc1: case 0xc2: case 0xc3: upd7810_port_write(s, s->op2 & 3, a); break;
		case 0xc5: upd7810_port_write(s, UPD7810_PORTF, a); break;
		case 0xc6: s->mkh = a; break;
		case 0xc7: s->mkl = a; break;
		case 0xc8: s->anm = a; break;
		case 0xc9: s->smh = a; break;
		case 0xca: s->sml = a; break;
		case 0xcb: upd7810_write_eom(s, a); break;
		case 0xcc: s->etmm = a; break;
		case 0xcd: s->tmm = a; break;
		case 0xd0: s->mm = a; break;
		case 0xd1: s->mcc = a; break;
		case 0xd2: s->ma = a; break;
		case 0xd3: s->mb = a; break;
		case 0xd4: s->mc = a; break;
		case 0xd7: s->mf = a; break;
		// The full flag goes up with the byte, marking that a character is waiting; without it the
		// new TXB value would look like the old one.
		case 0xd8: s->txb = a; s->txb_full = 1; break;
		case 0xda: s->tm.b.l = a; break;
		case 0xdb: s->tm.b.h = a; break;
		default: s->zcm = a; break;   // E8
	}
}

// The operands of the 64 port and special-register family.
enum { SR_PA, SR_PB, SR_PC, SR_PD, SR_PF, SR_MKH, SR_MKL, SR_ANM, SR_SMH, SR_EOM, SR_TMM, SR_NONE };

int sr_operand(const S *s, uint8_t op2)
{
	if (s->model >= 2)
	{
		static const int lower[4] = { SR_PA, SR_PB, SR_PC, SR_MKL };
		// Returns SR_NONE for codes without a register. The 64 tables must not install op_sr_imm
		// for such a code, because sr_field answers null for it and the handler dereferences the
		// result.
		return (op2 & 7) < 4 ? lower[op2 & 7] : SR_NONE;
	}
	static const int low[8] = { SR_PA, SR_PB, SR_PC, SR_PD, SR_NONE, SR_PF, SR_MKH, SR_MKL };
	static const int high[8] = { SR_ANM, SR_SMH, SR_NONE, SR_EOM, SR_NONE, SR_TMM, SR_NONE, SR_NONE };
	// Bit 7 picks between the two groups of eight. Code 06h is MKH and code 81h is SMH, whatever
	// operation sits in bits 6-3.
	return (op2 & 0x80) ? high[op2 & 7] : low[op2 & 7];
}

uint8_t *sr_field(S *s, int operand)
{
	switch (operand)
	{
		case SR_MKH: return &s->mkh;
		case SR_MKL: return &s->mkl;
		case SR_ANM: return &s->anm;
		case SR_SMH: return &s->smh;
		case SR_TMM: return &s->tmm;
		default: return nullptr;
	}
}

// Indexed by SR_PA to SR_PF, which therefore have to stay the first five values of the enum, in
// this order.
const int sr_ports[5] = { UPD7810_PORTA, UPD7810_PORTB, UPD7810_PORTC, UPD7810_PORTD, UPD7810_PORTF };

void op_sr_imm(S *s)
{
	const int operand = sr_operand(s, s->op2);
	const int row = (s->op2 >> 3) & 15;
	uint8_t x = 0;
	// A move needs no old value, so row 0 does not read the register; for a port this also spares
	// the read's effects on whatever is attached.
	if (row != 0)
	{
		if (operand <= SR_PF)
			x = upd7810_read_port(s, sr_ports[operand]);
		else if (operand == SR_EOM)
			x = s->eom & 0x22;
		else
			x = *sr_field(s, operand);
	}
	uint32_t r;
	// The immediate is fetched whether or not anything is stored. Tests and comparisons return
	// here, so they never write the port or register they looked at.
	if (!alu<8>(s, row, x, fetch(s), true, r))
		return;
	// Ports and EOM go through their write functions and not straight into the state record; the
	// mask and mode registers are plain storage.
	if (operand <= SR_PF)
		upd7810_port_write(s, sr_ports[operand], uint8_t(r));
	else if (operand == SR_EOM)
		upd7810_write_eom(s, uint8_t(r));
	else
		*sr_field(s, operand) = uint8_t(r);
}

// The uPD7807's bit operand: bit number in bits 7-5, register in bits 4-0.
bool bit_register(S *s, uint8_t code, bool write, uint8_t *&field, int &port)
{
	// Exactly one of field and port is filled in on success, and bit_read chooses by testing field
	// for null.
	field = nullptr;
	port = -1;
	switch (code & 0x1f)
	{
		case 0x10: case 0x11: case 0x12: case 0x13: port = code & 3; return true;
		case 0x15: port = UPD7810_PORTF; return true;
		case 0x16: field = &s->mkh; return true;
		case 0x17: field = &s->mkl; return true;
		case 0x19: field = &s->smh; return true;
		case 0x1b: field = &s->eom; return true;
		case 0x1d: field = &s->tmm; return true;
		// Port T is input only, so it is accepted for a test and refused for a change.
		case 0x1e: port = UPD7810_PORTT; return !write;
		default: return false;
	}
}

uint8_t bit_read(S *s, uint8_t *field, int port) { return field != nullptr ? *field : upd7810_read_port(s, port); }

// Fetches the operand byte; false (and the illegal-opcode message) for a register the instruction cannot use.
bool bit_operand(S *s, bool write, uint8_t &b, uint8_t *&field, int &port)
{
	// The byte is consumed even if it names no register, which leaves PC at the next instruction
	// after the message.
	b = fetch(s);
	if (bit_register(s, b, write, field, port))
		return true;
	log_illegal2(s, b);
	return false;
}

void op_bit_test(S *s)
{
	uint8_t b, *field;
	int port;
	if (!bit_operand(s, false, b, field, port))
		return;
	const bool set = (bit_read(s, field, port) >> (b >> 5)) & 1;
	// 5Dh skips on a set bit, 50h on a clear one. Operand B7h, for example, is bit 5 of MKL.
	if (set == (s->op == 0x5d))
		skip(s);
}

void op_bit_change(S *s)
{
	uint8_t b, *field;
	int port;
	if (!bit_operand(s, true, b, field, port))
		return;
	const uint8_t bit = uint8_t(1 << (b >> 5));
	// Changing one bit reads the whole register or port and writes all eight bits back, so a port
	// sees a full write.
	uint8_t v = bit_read(s, field, port);
	v = s->op == 0x58 ? uint8_t(v | bit) : uint8_t(v & ~bit);
	if (field != nullptr)
		*field = v;
	else
		upd7810_port_write(s, port, v);
}

void op_bit_wa(S *s)
{
	// The bit number is part of the opcode: 58h tests bit 0 and 5Fh bit 7 of the working-area
	// byte.
	if ((rm(s, wa(s)) >> (s->op & 7)) & 1)
		skip(s);
}

/* ----- skips, jumps, calls, returns ----- */

// SK and SKN by the second byte's bits 4 (SKN) and 2-0 (NV, CY, HC, Z).
template<int F> struct op_sk
{
	static void run(S *s)
	{
		constexpr uint8_t flags[8] = { 0, 0, UPD7810_CY, UPD7810_HC, UPD7810_Z, 0, 0, 0 };
		const bool set = (s->psw & flags[F & 7]) != 0;
		if (set == ((F & 0x10) == 0))
			skip(s);
	}
};

// The request a SKIT/SKNIT names: a bit of IRR or of ITF.
uint16_t *test_flag(S *s, uint16_t &bit)
{
	if (s->model >= 2)
	{
		static const uint16_t bits[5] = { UPD7810_IRR_F0, UPD7810_IRR_FT0, UPD7810_IRR_F1, UPD7810_IRR_F2, UPD7810_IRR_FST };
		// The array has five entries, so bits 2-0 of op2 must not exceed 4. The table installs
		// this handler for 1 to 4 only; 0 goes to op_report.
		bit = bits[s->op2 & 7];
		return &s->irr;
	}
	// Codes 00h-0Fh number the bits of IRR, 10h and up those of ITF: 41h tests FT0 and 52h bit 2
	// of ITF.
	const int n = s->op2 & 0x1f;
	if (n >= 0x10)
	{
		bit = uint16_t(1 << (n - 0x10));
		return &s->itf;
	}
	bit = uint16_t(1 << n);
	return &s->irr;
}

void op_skit(S *s)
{
	uint16_t bit;
	uint16_t *word = test_flag(s, bit);
	// The request is sampled and then cleared, whichever way the test goes, so testing it also
	// acknowledges it.
	const bool set = (*word & bit) != 0;
	*word &= uint16_t(~bit);
	// The bit that inverts the test differs by model: 10h in the uPD7801 family, 20h in the
	// others.
	const bool sknit = s->model >= 2 ? (s->op2 & 0x10) != 0 : (s->op2 & 0x20) != 0;
	if (set != sknit)
		skip(s);
}

// Sign-extends the opcode's low six bits, giving -32 to +31 from the next instruction. FFh holds
// 3Fh: shifted up it is FCh, or -4, and shifted back it is -1, a jump to itself.
template<int D> struct op_jr { static void run(S *s) { s->pc.w.l = uint16_t(s->pc.w.l + (int8_t(uint8_t(D << 2)) >> 2)); } };
void op_jre(S *s)
{
	const uint8_t d = fetch(s);
	// The opcode's low bit is the sign of a 9-bit displacement: 4Eh reaches 0 to 255 ahead, 4Fh
	// 256 to 1 back. 4Fh FEh is -2, which returns to this two-byte instruction.
	s->pc.w.l = uint16_t(s->pc.w.l + d - ((s->op & 1) ? 256 : 0));
}
void op_jmp(S *s) { s->pc.w.l = fetch_word(s); }
void op_jb(S *s) { s->pc.w.l = s->bc.w.l; }
void op_jea(S *s) { s->pc.w.l = s->ea.w.l; }
void op_call(S *s)
{
	// The target is read before the push, so that the return address is that of the instruction
	// after all three bytes.
	const uint16_t w = fetch_word(s);
	push16(s, s->pc.w.l);
	s->pc.w.l = w;
}
void op_calb(S *s)
{
	push16(s, s->pc.w.l);
	s->pc.w.l = s->bc.w.l;
}
void op_calf(S *s)
{
	// Eleven target bits, three from the opcode and eight from the operand, reach 0800h to 0FFFh:
	// 7Ah 34h calls 0A34h.
	const uint16_t target = uint16_t(0x0800 + ((s->op & 7) << 8) + fetch(s));
	push16(s, s->pc.w.l);
	s->pc.w.l = target;
}
void op_calt_7810(S *s)
{
	if (s->config.variant == 4)
	{
		logerror("!!!!!!!%.4x calt %.2x game master table position not known\n", s->ppc.w.l, s->op);
		return;
	}
	// Table of 32 words from 0080h: 81h calls the address stored at 0082h. The uPD7801 form below
	// uses six bits for 64 words, up to 00FEh.
	const uint16_t w = uint16_t(0x80 + 2 * (s->op & 0x1f));
	push16(s, s->pc.w.l);
	s->pc.w.l = rm16(s, w);
}
void op_calt_7801(S *s)
{
	push16(s, s->pc.w.l);
	s->pc.w.l = rm16(s, uint16_t(0x80 + 2 * (s->op & 0x3f)));
}
void op_softi(S *s)
{
	// PSW goes below the return address in push order, so op_reti must pop PC first and PSW last.
	// A plain RET would leave the PSW byte on the stack.
	push(s, s->psw);
	push16(s, s->pc.w.l);
	s->pc.w.l = 0x0060;
}
void op_ret(S *s) { s->pc.w.l = pop16(s); }
void op_rets(S *s)
{
	s->pc.w.l = pop16(s);
	// SK is raised after the return, so it applies to the instruction at the return address: the
	// caller can place a jump there for the other outcome.
	skip(s);
}
void op_reti(S *s)
{
	s->pc.w.l = pop16(s);
	// Replaces all of PSW, including SK, L0 and L1, so an interrupted skip or load run resumes as
	// it was.
	s->psw = pop(s);
}
void op_push(S *s) { push16(s, stack_pair(s, s->op)); }
void op_pop(S *s) { stack_pair(s, s->op) = pop16(s); }
// The uPD7801 family encodes the pair in the high nibble of the second byte: 48h 0Eh pushes VA,
// 48h 1Eh BC.
void op_push_7801(S *s) { push16(s, stack_pair(s, s->op2 >> 4)); }
void op_pop_7801(S *s) { stack_pair(s, s->op2 >> 4) = pop16(s); }
void op_push_ea(S *s) { push16(s, s->ea.w.l); }
void op_pop_ea(S *s) { s->ea.w.l = pop16(s); }
void op_ei(S *s) { s->iff = 1; }
void op_di(S *s) { s->iff = 0; }
void op_stm(S *s) { upd7810_start_timer(s); }

/* ----- reported instructions of the uPD7801 family ----- */

// The serial interface and port E are not modelled: each instruction logs
// once and changes nothing (SKIT and SKNIT F0 leave the INT0 request).
enum { R_SIO, R_MOV_A_S, R_MOV_S_A, R_PER, R_PEX, R_PEN, R_SKIT_F0, R_SKNIT_F0 };
template<int Which> void op_report(S *s)
{
	static const char *const texts[] = {
		"unimplemented instruction: SIO\n", "unimplemented instruction: MOV_A_S\n",
		"unimplemented instruction: MOV_A_S\n", "unimplemented instruction: PER\n",
		"unimplemented instruction: PEX\n", "unimplemented instruction: PEN\n",
		"unimplemented instruction: SKIT_F0\n", "unimplemented instruction: SKNIT_F0\n",
	};
	if (log_once_first(s->reported, Which))
		log_text(texts[Which]);
}

// IN and OUT: reported once per port address.
template<int Out> void op_in_out(S *s)
{
	// One bit per port address: the high nibble picks the word and the low nibble the bit, so port
	// 25h is bit 5 of word 2. IN and OUT have separate sets.
	uint16_t &seen = s->logged_ports[Out][s->op2 >> 4];
	const uint16_t bit = uint16_t(1 << (s->op2 & 15));
	if (seen & bit)
		return;
	seen |= bit;
	log_text(Out ? "unimplemented instruction: OUT\n" : "unimplemented instruction: IN\n");
}

/* ----- the tables ----- */

enum { MODEL_7810, MODEL_7807, MODEL_7801, MODEL_78C05, MODEL_78C06, MODELS };
enum { T_MAIN, T_48, T_4C, T_4D, T_60, T_64, T_70, T_74 };

// Static storage starts as zeros, so no entry is usable until build_tables has run;
// upd7810_opcode_table sees to that.
upd7810_opcode tables[MODELS][8][256];

struct table_builder
{
	upd7810_opcode *t;
	void set(int op, upd7810_handler h, int length, int states, int skip_states = -1)
	{
		// Leaving out skip_states makes a skipped instruction cost as much as an executed one. The
		// mask 0Ch names both L1 and L0, so an ordinary instruction ends a load run; the three run
		// instructions get a narrower mask afterwards.
		t[op] = { h, uint8_t(length), uint8_t(states), uint8_t(skip_states < 0 ? states : skip_states), 0x0c };
	}
	void range(int first, int last, upd7810_handler h, int length, int states, int skip_states = -1)
	{
		for (int op = first; op <= last; op++)
			set(op, h, length, states, skip_states);
	}
	// Has to come first in each table, because later calls simply overwrite entries.
	void fill(upd7810_handler h, int length, int states) { range(0, 255, h, length, states); }
};

void prefixes(table_builder &m)
{
	// The 0 states are a marker as well as a cost: build_78c06 recognises prefixes by it and
	// leaves them alone.
	m.set(0x48, op_prefix<0>, 1, 0);
	m.set(0x4c, op_prefix<1>, 1, 0);
	m.set(0x4d, op_prefix<2>, 1, 0);
	m.set(0x60, op_prefix<3>, 1, 0);
	m.set(0x64, op_prefix<4>, 1, 0);
	m.set(0x70, op_prefix<5>, 1, 0);
	m.set(0x74, op_prefix<6>, 1, 0);
}

// Main-table rows every model has, with the uPD7810's states.
void common_main(table_builder &m)
{
	m.fill(op_illegal1, 1, 4);
	m.set(0x00, op_nop, 1, 4);
	for (int r = 0; r < 4; r++)
	{
		m.set(0x02 + 16 * r, by_field<op_inx, 4>[r], 1, 7);
		m.set(0x03 + 16 * r, by_field<op_dcx, 4>[r], 1, 7);
	}
	m.set(0x04, op_lxi, 3, 10);
	m.set(0x14, op_lxi, 3, 10);
	m.set(0x24, op_lxi, 3, 10);
	m.set(0x34, op_lxi_h, 3, 10);
	// The mask leaves L0 out, so that a following LXI H or MVI L still finds it set. Calling set()
	// on this opcode later would put the 0Ch back.
	m.t[0x34].psw_clear = UPD7810_L1;
	for (int op : { 0x07, 0x16, 0x17, 0x26, 0x27, 0x36, 0x37, 0x46, 0x47, 0x56, 0x57, 0x66, 0x67, 0x76, 0x77 })
		m.set(op, by_field<op_alu_a_imm, 16>[imm_index(uint8_t(op))], 2, 7);
	for (int r = 2; r < 8; r++)
	{
		m.set(0x08 + r, by_field<op_mov_a_r, 8>[r], 1, 4);
		m.set(0x18 + r, by_field<op_mov_r_a, 8>[r], 1, 4);
	}
	for (int code = 1; code < 8; code++)
	{
		m.set(0x28 + code, by_field<op_ldax, 8>[code], 1, 7);
		m.set(0x38 + code, by_field<op_stax, 8>[code], 1, 7);
	}
	m.range(0x4e, 0x4f, op_jre, 2, 10);
	m.set(0x54, op_jmp, 3, 10);
	m.set(0x61, op_daa, 1, 4);
	m.set(0x62, op_reti, 1, 13);
	for (int r = 1; r < 7; r++)
		m.set(0x68 + r, by_field<op_mvi, 8>[r], 2, 7);
	// Replaces the plain move for A with the handler that knows the run rule. L1 is missing from
	// its mask for the same reason as L0 is for LXI H.
	m.set(0x69, op_mvi_a, 2, 7);
	m.t[0x69].psw_clear = UPD7810_L0;
	m.set(0x6f, op_mvi_l, 2, 7);
	m.t[0x6f].psw_clear = UPD7810_L1;
	m.set(0x71, op_mviw, 3, 13);
	m.range(0x78, 0x7f, op_calf, 2, 13);
	for (int d = 0; d < 64; d++)
		m.set(0xc0 + d, by_field<op_jr, 64>[d], 1, 10);
	prefixes(m);
}

void build_7810(upd7810_opcode (*t)[256])
{
	table_builder m{ t[T_MAIN] };
	common_main(m);
	m.set(0x01, op_ldaw, 2, 10);
	m.set(0x63, op_staw, 2, 10);
	for (int op : { 0x05, 0x15, 0x25, 0x35, 0x45, 0x55, 0x65, 0x75 })
		m.set(op, op_alu_wa_imm, 3, 19);
	m.set(0x08, op_mov_a_eah, 1, 4);
	m.set(0x09, op_mov_a_eal, 1, 4);
	m.set(0x18, op_mov_eah_a, 1, 4);
	m.set(0x19, op_mov_eal_a, 1, 4);
	m.set(0x10, op_exa, 1, 4);
	m.set(0x11, op_exx, 1, 4);
	m.set(0x50, op_exh, 1, 4);
	m.set(0x20, op_inrw<false>, 2, 16);
	m.set(0x30, op_dcrw<false>, 2, 16);
	m.set(0x21, op_jb, 1, 4);
	m.set(0x31, op_block, 1, 13);
	m.set(0x40, op_call, 3, 16);
	for (int r = 1; r < 4; r++)
	{
		m.set(0x40 + r, by_field<op_inr, 4>[r], 1, 4);
		m.set(0x50 + r, by_field<op_dcr, 4>[r], 1, 4);
	}
	m.set(0x44, op_lxi_ea, 3, 10);
	m.range(0x49, 0x4b, op_mvix, 2, 10);
	m.range(0x58, 0x5f, op_bit_wa, 2, 10);
	m.set(0x68, by_field<op_mvi, 8>[0], 2, 7);
	m.set(0x72, op_softi, 1, 16);
	m.range(0x80, 0x9f, op_calt_7810, 1, 16);
	m.range(0xa0, 0xa3, op_pop, 1, 10);
	m.set(0xa4, op_pop_ea, 1, 10);
	m.range(0xa5, 0xa7, op_dmov_ea_rp, 1, 4);
	m.set(0xa8, op_inx_ea, 1, 7);
	m.set(0xa9, op_dcx_ea, 1, 7);
	m.set(0xaa, op_ei, 1, 4);
	m.range(0xab, 0xaf, op_ldax_indexed, 1, 7);
	// The two forms with an operand byte are two bytes long, so they are set again over the range.
	m.set(0xab, op_ldax_indexed, 2, 7);
	m.set(0xaf, op_ldax_indexed, 2, 7);
	m.range(0xb0, 0xb3, op_push, 1, 13);
	m.set(0xb4, op_push_ea, 1, 13);
	m.range(0xb5, 0xb7, op_dmov_rp_ea, 1, 4);
	m.set(0xb8, op_ret, 1, 10);
	m.set(0xb9, op_rets, 1, 10);
	m.set(0xba, op_di, 1, 4);
	m.range(0xbb, 0xbf, op_stax_indexed, 1, 7);
	m.set(0xbb, op_stax_indexed, 2, 7);
	m.set(0xbf, op_stax_indexed, 2, 7);

	table_builder p{ t[T_48] };
	p.fill(op_illegal2, 2, 8);
	for (int op : { 0x00, 0x04, 0x09, 0x0d, 0x0e, 0x0f, 0x19, 0x1d, 0x1e, 0x1f, 0x20, 0x24, 0x30, 0x34, 0x3c })
		p.set(op, op_illegal1, 2, 8);
	p.set(0x2c, op_illegal1, 2, 32);
	p.set(0x01, op_slrc<1>, 2, 8); p.set(0x02, op_slrc<2>, 2, 8); p.set(0x03, op_slrc<3>, 2, 8);
	p.set(0x05, op_sllc<1>, 2, 8); p.set(0x06, op_sllc<2>, 2, 8); p.set(0x07, op_sllc<3>, 2, 8);
	p.set(0x21, op_slr<1>, 2, 8);  p.set(0x22, op_slr<2>, 2, 8);  p.set(0x23, op_slr<3>, 2, 8);
	p.set(0x25, op_sll<1>, 2, 8);  p.set(0x26, op_sll<2>, 2, 8);  p.set(0x27, op_sll<3>, 2, 8);
	p.set(0x31, op_rlr<1>, 2, 8);  p.set(0x32, op_rlr<2>, 2, 8);  p.set(0x33, op_rlr<3>, 2, 8);
	p.set(0x35, op_rll<1>, 2, 8);  p.set(0x36, op_rll<2>, 2, 8);  p.set(0x37, op_rll<3>, 2, 8);
	for (int op : { 0x08, 0x0a, 0x0b, 0x0c, 0x18, 0x1a, 0x1b, 0x1c })
		p.set(op, by_field<op_sk, 32>[op & 0x1f], 2, 8);
	p.set(0x28, op_jea, 2, 8);
	p.set(0x29, op_calb, 2, 17);
	p.set(0x2a, op_clc, 2, 8);
	p.set(0x2b, op_stc, 2, 8);
	p.range(0x2d, 0x2f, op_mul, 2, 32);
	p.set(0x38, op_rld, 2, 17);
	p.set(0x39, op_rrd, 2, 17);
	p.set(0x3a, op_nega, 2, 8);
	p.set(0x3b, upd7810_op_halt, 2, 12);
	p.range(0x3d, 0x3f, op_div, 2, 40);
	p.range(0x40, 0x4c, op_skit, 2, 8);
	p.range(0x50, 0x54, op_skit, 2, 8);
	p.range(0x60, 0x6c, op_skit, 2, 8);
	p.range(0x70, 0x74, op_skit, 2, 8);
	// Executed these cost 14 states, skipped 11.
	p.range(0x82, 0x85, op_ldeax, 2, 14, 11);
	p.range(0x92, 0x95, op_steax, 2, 14, 11);
	p.range(0x8b, 0x8f, op_ldeax, 2, 20);
	p.range(0x9b, 0x9f, op_steax, 2, 20);
	for (int op : { 0x8b, 0x8f, 0x9b, 0x9f })
		p.t[op].length = 3;
	p.set(0xa0, op_dslr, 2, 12);
	p.set(0xa4, op_dsll, 2, 12);
	p.set(0xb0, op_drlr, 2, 12);
	p.set(0xb4, op_drll, 2, 12);
	p.set(0xa8, op_table, 2, 17);
	p.set(0xac, op_exa, 2, 8);
	p.set(0xad, op_exr, 2, 8);
	p.set(0xae, op_exh, 2, 8);
	p.set(0xaf, op_exx, 2, 8);
	p.set(0xbb, upd7810_op_halt, 2, 12);   // STOP: the same wait
	p.set(0xc0, op_dmov_ea_ecnt, 2, 14, 11);
	p.set(0xc1, op_dmov_ea_ecpt, 2, 14, 11);
	p.set(0xd2, op_dmov_etm0_ea, 2, 14, 11);
	p.set(0xd3, op_dmov_etm1_ea, 2, 14, 11);

	table_builder in{ t[T_4C] };
	in.fill(op_illegal2, 2, 8);
	for (int op : { 0xc4, 0xca, 0xcc })
		in.set(op, op_illegal2, 2, 10);
	in.range(0xcf, 0xd8, op_illegal2, 2, 10);
	in.range(0xda, 0xdf, op_illegal2, 2, 10);
	in.range(0xe4, 0xff, op_illegal2, 2, 10);
	for (int op : { 0xc0, 0xc1, 0xc2, 0xc3, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xcb, 0xcd, 0xce, 0xd9, 0xe0, 0xe1, 0xe2, 0xe3 })
		in.set(op, op_mov_a_sr, 2, 10);

	table_builder out{ t[T_4D] };
	out.fill(op_illegal2, 2, 8);
	for (int op : { 0xc4, 0xce, 0xcf, 0xd5, 0xd6, 0xd9 })
		out.set(op, op_illegal2, 2, 10);
	out.range(0xdc, 0xe7, op_illegal2, 2, 10);
	out.range(0xe9, 0xff, op_illegal2, 2, 10);
	for (int op : { 0xc0, 0xc1, 0xc2, 0xc3, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xcb, 0xcc, 0xcd, 0xd0, 0xd1, 0xd2,
	                0xd3, 0xd4, 0xd7, 0xd8, 0xda, 0xdb, 0xe8 })
		out.set(op, op_mov_sr_a, 2, 10);

	table_builder r{ t[T_60] };
	r.fill(op_illegal2, 2, 8);
	for (int op = 1; op < 16; op++)
		for (int reg = 0; reg < 8; reg++)
		{
			// Operations 9 and 11 are bit tests whose operands could be swapped without effect,
			// and only the form with A first is installed.
			if (op != 9 && op != 11)
				r.set(op * 8 + reg, op_alu_60, 2, 8);
			r.set(0x80 + op * 8 + reg, op_alu_60, 2, 8);
		}

	table_builder sr{ t[T_64] };
	sr.fill(op_illegal2, 3, 11);
	for (int row = 0; row < 16; row++)
		for (int code : { 0x00, 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x80, 0x81, 0x83, 0x85 })
			sr.set(row * 8 + code, op_sr_imm, 3, row == 0 ? 14 : 20, 11);

	table_builder d{ t[T_70] };
	d.fill(op_illegal2, 2, 8);
	for (int op : { 0x0e, 0x0f, 0x1e, 0x1f, 0x2e, 0x2f, 0x3e, 0x3f })
		d.set(op, op_direct_pair, 4, 20);
	d.range(0x41, 0x43, op_eadd, 2, 11);
	d.range(0x61, 0x63, op_esub, 2, 11);
	d.range(0x68, 0x6f, op_mov_r_word, 4, 17);
	d.range(0x78, 0x7f, op_mov_word_r, 4, 17);
	for (int op = 1; op < 16; op++)
	{
		const bool fast = op == 3 || op == 4 || op == 8 || op == 9 || op == 10 || op == 11;
		d.range(0x80 + op * 8 + 1, 0x80 + op * 8 + 7, op_alu_mem, 2, 11, fast ? 8 : 11);
	}

	table_builder w{ t[T_74] };
	w.fill(op_illegal2, 2, 8);
	for (int op = 1; op < 16; op++)
	{
		w.range(op * 8, op * 8 + 7, op_alu_reg_imm, 3, 11);
		w.set(0x80 + op * 8, op_alu_wa, 3, 14, 11);
		w.range(0x80 + op * 8 + 5, 0x80 + op * 8 + 7, op_alu_ea_pair, 2, 11);
	}
}

void build_7807(upd7810_opcode (*t)[256], upd7810_opcode (*t7810)[256])
{
	// Copies all eight tables, so the uPD7810's must be complete by now. Only main-table entries
	// are changed afterwards.
	std::memcpy(t, t7810, sizeof(tables[0]));
	table_builder m{ t[T_MAIN] };
	m.set(0x10, op_illegal1, 1, 13, 4);
	m.set(0x11, op_illegal1, 1, 13, 4);
	for (int op : { 0x31, 0x59, 0x5a, 0x5c, 0x5e, 0x5f })
		m.set(op, op_illegal1, 2, 8);
	m.set(0x50, op_bit_test, 2, 13);
	m.set(0x58, op_bit_change, 2, 13);
	m.set(0x5b, op_bit_change, 2, 13);
	m.set(0x5d, op_bit_test, 2, 10);
}

// The uPD7801 family (the uPD78C05/C06 lack what c05 leaves out).
void build_7801_family(upd7810_opcode (*t)[256], bool c05)
{
	table_builder m{ t[T_MAIN] };
	// Starts from the shared rows, then overrides some of them: the relative jump and CALF are set
	// again below with this family's states.
	common_main(m);
	m.set(0x01, upd7810_op_halt, 1, 6);
	m.set(0x08, op_ret, 1, c05 ? 10 : 11);
	m.set(0x18, op_rets, 1, c05 ? 10 : 11);
	m.set(0x09, op_report<R_SIO>, 1, 4);
	m.set(0x19, op_stm, 1, 4);
	m.set(0x28, op_ldaw, 2, 10);
	m.set(0x38, op_staw, 2, 10);
	m.set(0x05, op_alu_wa_imm, 3, 16);
	m.set(0x15, op_alu_wa_imm, 3, 16);
	for (int op : { 0x25, 0x35, 0x45, 0x55, 0x65, 0x75 })
		m.set(op, op_alu_wa_imm, 3, 13);
	m.set(0x20, op_inrw<true>, 2, 13);
	m.set(0x30, op_dcrw<true>, 2, 13);
	for (int r = 1; r < 4; r++)
	{
		m.set(0x40 + r, by_field<op_inr_keep_cy, 4>[r], 1, 4);
		m.set(0x50 + r, by_field<op_dcr_keep_cy, 4>[r], 1, 4);
	}
	m.set(0x44, op_call, 3, 16);
	m.range(0x4e, 0x4f, op_jre, 2, c05 ? 13 : 17);
	m.set(0x63, op_calb, 1, 13);
	m.set(0x72, op_softi, 1, 19);
	m.set(0x73, op_jb, 1, 4);
	m.range(0x78, 0x7f, op_calf, 2, c05 ? 13 : 16);
	m.range(0x80, 0xbf, op_calt_7801, 1, 19);
	if (!c05)
	{
		m.set(0x10, op_exa, 1, 4);
		m.set(0x11, op_exx, 1, 4);
		m.set(0x21, op_table, 1, 17);
		m.set(0x31, op_block, 1, 13);
		m.range(0x49, 0x4b, op_mvix, 2, 10);
		m.range(0x58, 0x5f, op_bit_wa, 2, 10);
		m.set(0x68, by_field<op_mvi, 8>[0], 2, 7);
	}

	table_builder p{ t[T_48] };
	p.fill(op_illegal2, 2, 8);
	p.set(0x00, op_report<R_SKIT_F0>, 2, 8);
	p.set(0x10, op_report<R_SKNIT_F0>, 2, 8);
	for (int n = 1; n <= 4; n++)
		if (!c05 || n != 3)
		{
			p.set(n, op_skit, 2, 8);
			p.set(0x10 + n, op_skit, 2, 8);
		}
	for (int op : { 0x0a, 0x0c, 0x1a, 0x1c })
		p.set(op, by_field<op_sk, 32>[op & 0x1f], 2, 8);
	for (int r = 0; r < 4; r++)
	{
		p.set(0x0e + 16 * r, op_push_7801, 2, 17);
		p.set(0x0f + 16 * r, op_pop_7801, 2, 15);
	}
	p.set(0x20, op_ei, 2, 8);
	p.set(0x24, op_di, 2, 8);
	p.set(0x2a, op_clc, 2, 8);
	p.set(0x2b, op_stc, 2, 8);
	p.set(0x2d, op_report<R_PEX>, 2, 11);
	p.set(0x3c, op_report<R_PER>, 2, c05 ? 8 : 11);
	p.set(0x30, op_rll<1>, 2, 8);
	p.set(0x31, op_rlr<1>, 2, 8);
	p.set(0x38, op_rld, 2, 17);
	p.set(0x39, op_rrd, 2, 17);
	if (!c05)
	{
		p.set(0x2c, op_report<R_PEN>, 2, 11);
		p.set(0x32, op_rll<3>, 2, 8);
		p.set(0x33, op_rlr<3>, 2, 8);
		p.set(0x34, op_sll<1>, 2, 8);
		p.set(0x35, op_slr<1>, 2, 8);
		p.set(0x36, op_sll<3>, 2, 8);
		p.set(0x37, op_slr<3>, 2, 8);
	}

	table_builder in{ t[T_4C] };
	in.fill(op_illegal2, 2, 8);
	if (!c05)
		in.range(0x00, 0xbf, op_in_out<0>, 2, 10);
	in.range(0xc0, 0xc3, op_mov_a_sr, 2, 10);
	in.set(0xc8, op_report<R_MOV_A_S>, 2, 10);

	table_builder out{ t[T_4D] };
	out.fill(op_illegal2, 2, 8);
	if (!c05)
		out.range(0x00, 0xbf, op_in_out<1>, 2, 10);
	out.range(0xc0, 0xc7, op_mov_sr_a, 2, 10);
	out.set(0xc8, op_report<R_MOV_S_A>, 2, 10);
	if (c05)
		out.set(0xc9, op_mov_sr_a, 2, 10);

	table_builder r{ t[T_60] };
	r.fill(op_illegal2, 2, 8);
	for (int op = 1; op < 16; op++)
		for (int reg = 0; reg < 8; reg++)
		{
			if (op != 9 && op != 11 && (!c05 || reg == 1))
				r.set(op * 8 + reg, op_alu_60, 2, 8);
			if (!c05 || reg != 0)
				r.set(0x80 + op * 8 + reg, op_alu_60, 2, 8);
		}

	table_builder sr{ t[T_64] };
	sr.fill(op_illegal2, 2, 8);
	if (!c05)
		for (int op = 1; op < 16; op++)
			sr.range(op * 8, op * 8 + 7, op_alu_reg_imm, 3, 11);
	else
		for (int op : { 0x38, 0x50, 0x58 })
			sr.set(op, op_illegal2, 3, 8);
	for (int row = 1; row < 16; row++)
	{
		// The odd rows from 5 up only compare or test, so they save the write: 14 states against
		// 17.
		const bool test = row == 5 || row == 7 || row == 9 || row == 11 || row == 13 || row == 15;
		sr.range(0x80 + row * 8, 0x80 + row * 8 + 3, op_sr_imm, 3, test ? 14 : 17);
	}

	table_builder d{ t[T_70] };
	d.fill(op_illegal2, 2, 8);
	for (int op : { 0x0e, 0x0f, 0x1e, 0x1f, 0x2e, 0x2f, 0x3e, 0x3f })
		d.set(op, op_direct_pair, 4, 20);
	// Register code 0 is V, which the uPD78C05 cannot move to or from a direct address, so its
	// range starts one later.
	d.range(c05 ? 0x69 : 0x68, 0x6f, op_mov_r_word, 4, 17);
	d.range(c05 ? 0x79 : 0x78, 0x7f, op_mov_word_r, 4, 17);
	for (int op = 1; op < 16; op++)
		d.range(0x80 + op * 8 + 1, 0x80 + op * 8 + 7, op_alu_mem, 2, 11);

	table_builder w{ t[T_74] };
	w.fill(op_illegal2, 2, 8);
	for (int op = 1; op < 16; op++)
		w.set(0x80 + op * 8, op_alu_wa, 3, 14);
}

// The uPD78C06: 2 states more per instruction byte, but for the entries
// that keep the uPD78C05's count.
void build_78c06(upd7810_opcode (*t)[256], upd7810_opcode (*c05)[256])
{
	std::memcpy(t, c05, sizeof(tables[0]));
	for (int table = 0; table < 8; table++)
		for (int op = 0; op < 256; op++)
		{
			upd7810_opcode &e = t[table][op];
			// Prefixes stay at 0. The bytes of a prefixed instruction are all counted in its
			// second table's length, so nothing is charged twice.
			if (e.states == 0)
				continue;
			const upd7810_handler h = e.handler;
			const bool keep = h == upd7810_op_halt || h == op_calb || h == op_mviw || h == op_softi ||
			                  h == op_calt_7801 || (table == T_74 && h == op_alu_wa) ||
			                  (table == T_MAIN && (op == 0x21 || op == 0x31)) || (table == T_60 && op == 0x60);
			if (keep)
				continue;
			if (table == T_64 && (op == 0x38 || op == 0x50 || op == 0x58))
				e.states = e.skip_states = 12;
			else
			{
				// NOP goes from 4 states to 6, and a two-byte instruction of 8 states to 12.
				e.states = uint8_t(e.states + 2 * e.length);
				e.skip_states = e.states;
			}
		}
}

bool build_tables()
{
	// The order matters: the uPD7807 and the uPD78C06 begin as copies of the uPD7810 and uPD78C05
	// tables.
	build_7810(tables[MODEL_7810]);
	build_7807(tables[MODEL_7807], tables[MODEL_7810]);
	build_7801_family(tables[MODEL_7801], false);
	build_7801_family(tables[MODEL_78C05], true);
	build_78c06(tables[MODEL_78C06], tables[MODEL_78C05]);
	return true;
}

} // anonymous namespace

// Has external linkage, unlike the other handlers, and build_78c06 compares table entries with its
// address.
void upd7810_op_halt(upd7810_state *s) { upd7810_halt(s); }

const upd7810_opcode *upd7810_opcode_table(int model, int table)
{
	// A function-local static is initialised once, at the first call, even if several threads
	// arrive together. The tables are not changed after that, so the returned pointer stays valid
	// for the rest of the run.
	static const bool built = build_tables();
	(void)built;
	// An unknown model or table number gives null, which the caller has to check.
	if (model < 0 || model >= MODELS || table < 0 || table >= 8)
		return nullptr;
	// The uPD7807 runs on the uPD7810's prefix tables.
	if (model == MODEL_7807 && table != T_MAIN)
		model = MODEL_7810;
	return tables[model][table];
}
