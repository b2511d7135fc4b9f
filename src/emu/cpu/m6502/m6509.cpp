// m6509.cpp - the 6509: state, execute loop, interrupt lines, bank
// registers, information answers and its opcode table.
//
// Every cell does what the NMOS 6502's does (the value operations are the
// shared ones of m6502ops.h), with a bank on every address: the execution
// bank (PB) for fetches, zero page, absolute operands and the stack, the
// indirect bank (IB) for the operand of LDA and STA (zp),Y, bank 0 for the
// BRK vector and for the dummy reads at PC, at the stack and at the unfixed
// address of an index page crossing. The sixteen-bit part never carries
// into the bank. zp,X, zp,Y and (zp,X) make no dummy read, JSR none at the
// stack, and a branch reads only its offset, and that only when taken.
//
// The registers live in the state record and every access charges its
// cycle after it, as on the M6502. A save state holds the registers and
// both banks.
#include "emu/cpu/m6502/m6509.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6502/m6502dasm.h"
#include "emu/cpu/m6502/m6502ops.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>

using m6502ops::NF;
using m6502ops::VF;
using m6502ops::RF;
using m6502ops::BF;
using m6502ops::DF;
using m6502ops::IF;
using m6502ops::ZF;
using m6502ops::CF;

namespace {

using namespace m6502ops;

// The token is the m6509_state itself, so the pointer is good for as long as the device keeps its
// context; nothing here allocates or frees it.
m6509_state *m6509_token(running_device *device)
{
	return static_cast<m6509_state *>(cpu_get_context(device));
}

/* ----- bus primitives ----- */

M6502_INLINE uint8_t rd(m6509_state *m, uint32_t address)
{
	const uint8_t v = cpu_read_byte_synced(m->space, address, [] {}, [] {});
	m->icount--;
	return v;
}

M6502_INLINE void wr(m6509_state *m, uint32_t address, uint8_t v)
{
	cpu_write_byte_synced(m->space, address, v, [] {}, [] {});
	m->icount--;
}

// Goes through the function pointer that m6509_init sets, either the driver's read_indexed_func or
// default_rdmem_id. The (zp,X) and (zp),Y cells read their operand this way; pointer bytes and
// dummy reads still use rd, and so does LDA (zp),Y.
M6502_INLINE uint8_t rd_id(m6509_state *m, uint32_t address)
{
	const uint8_t v = m->rdmem_id(m->space, address);
	m->icount--;
	return v;
}

// The write side of rd_id, used by the (zp,X) and (zp),Y stores of modes_w. The read-modify-write
// cells, store_high and sta_ind write through wr instead.
M6502_INLINE void wr_id(m6509_state *m, uint32_t address, uint8_t v)
{
	m->wrmem_id(m->space, address, v);
	m->icount--;
}

// The low word of PC moves within the bank; the high word stays.
M6502_INLINE uint8_t arg(m6509_state *m)
{
	// The fetch address takes its bank from pc_bank, not from the high word of PC. With PC at
	// 0xfffff the byte comes from 0xfffff and PC becomes 0xf0000, so straight-line code wraps
	// inside its bank.
	const uint32_t pc = m->pc.d;
	const uint8_t v = direct_read_raw_byte(m->space, m->pc_bank.d | (pc & 0xffff));
	m->pc.d = (pc & 0xffff0000u) | ((pc + 1) & 0xffff);
	m->icount--;
	return v;
}

// sp.d holds the whole stack address (0x01ff after reset), and only its low byte counts. A push at
// 0x0100 writes there and leaves 0x01ff, so the stack never leaves its page.
M6502_INLINE void push(m6509_state *m, uint8_t v)
{
	const uint32_t sp = m->sp.d;
	wr(m, m->pc_bank.d | sp, v);
	m->sp.d = (sp & ~0xffu) | ((sp - 1) & 0xff);
}

M6502_INLINE uint8_t pull(m6509_state *m)
{
	// The pointer moves before the read, the reverse of push: from 0x01ff the next pull reads
	// 0x0100.
	const uint32_t sp = (m->sp.d & ~0xffu) | ((m->sp.d + 1) & 0xff);
	m->sp.d = sp;
	return rd(m, m->pc_bank.d | sp);
}

// The dummy reads at PC and at the stack go to bank 0.
M6502_INLINE void dummy_pc(m6509_state *m)
{
	// The value is dropped and PC stays where it is; the access is made for its cycle and for
	// whatever a handler at that address does.
	rd(m, m->pc.d & 0xffff);
}

// pc16 is ORed in unmasked, so a caller must pass at most 0xffff; a larger value would disturb the
// bank held in the high word.
M6502_INLINE void set_pcl(m6509_state *m, uint32_t pc16)
{
	m->pc.d = (m->pc.d & 0xffff0000u) | pc16;
}

/* ----- addressing modes ----- */

M6502_INLINE uint32_t set_zp(m6509_state *m, uint8_t v)
{
	// Leaves the address in zp, which the debugger shows as ZP, as well as in ea. Since v is eight
	// bits wide, the low word of zp stays within 0x00 to 0xff.
	const uint32_t zp = m->pc_bank.d | v;
	m->zp.d = zp;
	m->ea.d = zp;
	return zp;
}

M6502_INLINE uint32_t set_ea(m6509_state *m, uint32_t ea)
{
	// Recording the address matters beyond display: high_plus_1 takes the high address byte from
	// ea, so the address must be resolved before that is called.
	m->ea.d = ea;
	return ea;
}

M6502_INLINE uint32_t ea_zp(m6509_state *m)
{
	return set_zp(m, arg(m));
}

// zp,X and zp,Y: no dummy read.
M6502_INLINE uint32_t ea_zpi(m6509_state *m, uint8_t index)
{
	// The cast keeps the sum in the zero page: operand 0xf0 with index 0x20 gives 0x110, which
	// becomes 0x10.
	return set_zp(m, uint8_t(arg(m) + index));
}

M6502_INLINE uint32_t ea_abs(m6509_state *m)
{
	// The two fetches stand in separate statements because each moves PC; in a single expression
	// the compiler could take the high byte first.
	const uint32_t lo = arg(m);
	const uint32_t hi = arg(m);
	return set_ea(m, m->pc_bank.d | lo | (hi << 8));
}

// Always is true for stores and read-modify-write cells, which make the dummy read every time, and
// false for plain reads, which make it only on a page crossing.
template<bool Always>
M6502_INLINE uint32_t ea_absi(m6509_state *m, uint8_t index)
{
	const uint32_t lo = arg(m);
	const uint32_t hi = arg(m) << 8;
	// The dummy read uses the sum before the carry reaches the high byte. Base 0x12f0 with index
	// 0x20 reads 0x1210 first, then the operand is at 0x1310. Base 0xfff0 with the same index ends
	// at 0x0010 of the same bank.
	if (Always || lo + index > 0xff)
		rd(m, hi | uint8_t(lo + index));
	return set_ea(m, m->pc_bank.d | ((hi + lo + index) & 0xffff));
}

// The pointer at a zero-page address of the execution bank.
M6502_INLINE uint32_t pointer_at(m6509_state *m, uint8_t zpl)
{
	// The high byte also comes from the zero page: a pointer at 0xff takes its low byte from 0xff
	// and its high byte from 0x00. Afterwards zp and ea name the high byte's address, and the
	// caller then sets ea to the operand.
	const uint32_t lo = rd(m, set_zp(m, zpl));
	const uint32_t hi = rd(m, set_zp(m, uint8_t(zpl + 1)));
	return lo | (hi << 8);
}

// (zp,X): no dummy read.
M6502_INLINE uint32_t ea_idx(m6509_state *m)
{
	// X is added to the operand before the pointer is fetched, and that sum wraps at eight bits as
	// well.
	const uint32_t pointer = pointer_at(m, uint8_t(arg(m) + m->x));
	return set_ea(m, m->pc_bank.d | pointer);
}

// (zp),Y of every cell but LDA and STA.
template<bool Always>
M6502_INLINE uint32_t ea_idy(m6509_state *m)
{
	const uint32_t pointer = pointer_at(m, arg(m));
	const uint8_t y = m->y;
	if (Always || (pointer & 0xff) + y > 0xff)
		rd(m, (pointer & 0xff00) | uint8_t(pointer + y));
	return set_ea(m, m->pc_bank.d | ((pointer + y) & 0xffff));
}

// LDA and STA (zp),Y: the indirect bank, an idle cycle across a page.
M6502_INLINE uint32_t ea_ind(m6509_state *m)
{
	// The pointer still comes from the execution bank; only the final address uses ind_bank. The
	// crossing cycle is charged without a bus access, where ea_idy makes a dummy read. Pointer
	// 0x20f0 with Y 0x20 and indirect bank 3 gives 0x32110 and one extra cycle.
	const uint32_t pointer = pointer_at(m, arg(m));
	const uint8_t y = m->y;
	if ((pointer & 0xff) + y > 0xff)
		m->icount--;
	return set_ea(m, m->ind_bank.d | ((pointer + y) & 0xffff));
}

/* ----- cells by mode ----- */

template<class F>
M6502_INLINE void rmw(m6509_state *m, uint32_t address, F f)
{
	// The old value is written back before the result, so a handler at this address sees two
	// writes, in this order. f runs between them, after the first write has been charged.
	const uint8_t v = rd(m, address);
	wr(m, address, v);
	wr(m, address, f(m, v));
}

// Only the read goes through the indexed handler; both writes go straight to the program space.
template<class F>
M6502_INLINE void rmw_id(m6509_state *m, uint32_t address, F f)
{
	const uint8_t v = rd_id(m, address);
	wr(m, address, v);
	wr(m, address, f(m, v));
}

// Each cell resolves its address and then hands F the old value; F returns the new one and updates
// the registers and flags itself. The cells share the plain signature of the opcode table, so they
// can be listed there directly.
template<uint8_t (*F)(m6509_state *, uint8_t)>
struct modes_rmw
{
	static void izx(m6509_state *m) { rmw_id(m, ea_idx(m), F); }
	static void zp(m6509_state *m) { rmw(m, ea_zp(m), F); }
	static void abs(m6509_state *m) { rmw(m, ea_abs(m), F); }
	static void izy(m6509_state *m) { rmw_id(m, ea_idy<true>(m), F); }
	static void zpx(m6509_state *m) { rmw(m, ea_zpi(m, m->x), F); }
	static void aby(m6509_state *m) { rmw(m, ea_absi<true>(m, m->y), F); }
	static void abx(m6509_state *m) { rmw(m, ea_absi<true>(m, m->x), F); }
};

// The indexed cells pass false, so a read costs one cycle more only when the index crosses a page.
// F receives the operand and does all the register and flag work.
template<void (*F)(m6509_state *, uint8_t)>
struct modes_r
{
	static void izx(m6509_state *m) { F(m, rd_id(m, ea_idx(m))); }
	static void zp(m6509_state *m) { F(m, rd(m, ea_zp(m))); }
	static void imm(m6509_state *m) { F(m, arg(m)); }
	static void abs(m6509_state *m) { F(m, rd(m, ea_abs(m))); }
	static void izy(m6509_state *m) { F(m, rd_id(m, ea_idy<false>(m))); }
	static void zpx(m6509_state *m) { F(m, rd(m, ea_zpi(m, m->x))); }
	static void zpy(m6509_state *m) { F(m, rd(m, ea_zpi(m, m->y))); }
	static void aby(m6509_state *m) { F(m, rd(m, ea_absi<false>(m, m->y))); }
	static void abx(m6509_state *m) { F(m, rd(m, ea_absi<false>(m, m->x))); }
};

// The address and V(m) are arguments of one call, so their order is unspecified. That is harmless
// only because V reads nothing but registers and resolving an address changes none of A, X and Y.
// A value that depends on ea must be computed in a later statement, as store_high does.
template<uint8_t (*V)(m6509_state *)>
struct modes_w
{
	static void izx(m6509_state *m) { wr_id(m, ea_idx(m), V(m)); }
	static void zp(m6509_state *m) { wr(m, ea_zp(m), V(m)); }
	static void abs(m6509_state *m) { wr(m, ea_abs(m), V(m)); }
	static void izy(m6509_state *m) { wr_id(m, ea_idy<true>(m), V(m)); }
	static void zpx(m6509_state *m) { wr(m, ea_zpi(m, m->x), V(m)); }
	static void zpy(m6509_state *m) { wr(m, ea_zpi(m, m->y), V(m)); }
	static void aby(m6509_state *m) { wr(m, ea_absi<true>(m, m->y), V(m)); }
	static void abx(m6509_state *m) { wr(m, ea_absi<true>(m, m->x), V(m)); }
};

// These fix the bool parameter of the shared operations at false for this core, so the choice is
// made here once and not in every alias or table cell.
M6502_INLINE void adc_v9(m6509_state *m, uint8_t v) { op_adc<false>(m, v); }
M6502_INLINE void sbc_v9(m6509_state *m, uint8_t v) { op_sbc<false>(m, v); }
M6502_INLINE uint8_t rra_v9(m6509_state *m, uint8_t v) { return op_rra<false>(m, v); }
M6502_INLINE uint8_t isb_v9(m6509_state *m, uint8_t v) { return op_isb<false>(m, v); }
M6502_INLINE void arr_v9(m6509_state *m, uint8_t v) { arr_v<false>(m, v); }
M6502_INLINE void oal_v9(m6509_state *m, uint8_t v) { oal_v<false>(m, v); }

using ORA = modes_r<ora_v>;
using AND = modes_r<and_v>;
using EOR = modes_r<eor_v>;
using ADC = modes_r<adc_v9>;
using SBC = modes_r<sbc_v9>;
using LDA = modes_r<lda_v>;
using LDX = modes_r<ldx_v>;
using LDY = modes_r<ldy_v>;
using LAX = modes_r<lax_v>;
using CMP = modes_r<cmp_v>;
using CPX = modes_r<cpx_v>;
using CPY = modes_r<cpy_v>;
using BIT = modes_r<bit_v>;
using NOP = modes_r<nop_v>;
using AST = modes_r<ast_v>;
using ASL = modes_rmw<asl_v>;
using LSR = modes_rmw<lsr_v>;
using ROL = modes_rmw<rol_v>;
using ROR = modes_rmw<ror_v>;
using INC = modes_rmw<inc_v>;
using DEC = modes_rmw<dec_v>;
using SLO = modes_rmw<slo_v>;
using RLA = modes_rmw<rla_v>;
using SRE = modes_rmw<sre_v>;
using DCP = modes_rmw<dcp_v>;
using RRA = modes_rmw<rra_v9>;
using ISB = modes_rmw<isb_v9>;

// Value sources for modes_w and store_high. They must stay free of side effects, because modes_w
// may call them before or after the address is resolved.
uint8_t a_of(m6509_state *m) { return m->a; }
uint8_t x_of(m6509_state *m) { return m->x; }
uint8_t y_of(m6509_state *m) { return m->y; }
uint8_t ax_of(m6509_state *m) { return m->a & m->x; }

using STA = modes_w<a_of>;
using STX = modes_w<x_of>;
using STY = modes_w<y_of>;
using SAX = modes_w<ax_of>;

void lda_ind(m6509_state *m) { lda_v(m, rd(m, ea_ind(m))); }
void sta_ind(m6509_state *m) { wr(m, ea_ind(m), m->a); }

// Takes the high byte of the indexed address in ea, adds one and masks it with v. For ea 0x12f0
// and v 0x0f the result is 0x13 & 0x0f = 0x03. A high byte of 0xff gives 0x100, which leaves 0 for
// every v.
uint8_t high_plus_1(const m6509_state *m, uint8_t v) { return uint8_t((uint32_t(m->ea.b.h) + 1) & v); }

// Mode 0 is (zp),Y, 1 is absolute,Y and 2 is absolute,X. The address is finished in its own
// statement because high_plus_1 reads the ea it leaves behind.
template<int Mode, uint8_t (*V)(m6509_state *)>
void store_high(m6509_state *m)
{
	const uint32_t ea = Mode == 0 ? ea_idy<true>(m) : ea_absi<true>(m, Mode == 1 ? m->y : m->x);
	wr(m, ea, high_plus_1(m, V(m)));
}

// The stack pointer's low byte becomes A & X, and that same value is then masked for the store.
// With A 0xf3, X 0x3f and an address in page 0x12, SP becomes 0x0133 and the byte written is 0x13
// & 0x33 = 0x13.
void ssh_aby(m6509_state *m)
{
	const uint32_t ea = ea_absi<true>(m, m->y);
	const uint8_t s = m->a & m->x;
	m->sp.d = (m->sp.d & ~0xffu) | s;
	wr(m, ea, high_plus_1(m, s));
}

template<void (*F)(m6509_state *)>
void implied(m6509_state *m)
{
	dummy_pc(m);
	F(m);
}

template<uint8_t (*F)(m6509_state *, uint8_t)>
void accumulator(m6509_state *m)
{
	dummy_pc(m);
	m->a = F(m, m->a);
}

void cli(m6509_state *m)
{
	// Runs before IF is cleared, since after_cli is wanted only when the flag really goes from set
	// to clear while a line is active. PC is already at the next opcode; if that is 0x40, RTI, the
	// mark is left to rti, which sets it from the flags it pulls. This peek charges no cycle.
	if (m->irq_state != 0 && (m->p & IF) &&
	    direct_read_decrypted_byte(m->space, m->pc_bank.d | (m->pc.d & 0xffff)) != 0x40)
		m->after_cli = 1;
	m->p &= ~IF;
}

template<void (*F)(m6509_state *, uint8_t)>
void immediate(m6509_state *m)
{
	F(m, arg(m));
}

// Carry copies bit 7 of the result: A 0xff with operand 0x80 leaves A at 0x80 and carry set.
void anc_v(m6509_state *m, uint8_t v)
{
	m->a &= v;
	set_nz(m, m->a);
	m->p = uint8_t((m->p & ~CF) | (m->a >> 7));
}

// AND followed by a shift right. Carry must be taken from bit 0 of the unshifted value: a masked
// value of 0x03 gives A 0x01 with carry set.
void asr_v(m6509_state *m, uint8_t v)
{
	const uint8_t t = m->a & v;
	m->p = uint8_t((m->p & ~CF) | (t & CF));
	m->a = t >> 1;
	set_nz(m, m->a);
}

// The OR forces every bit of A except 0 and 4 to one, so only those two bits of the old A can
// affect the result; the rest comes from X and the operand.
void axa_v(m6509_state *m, uint8_t v)
{
	m->a = uint8_t((m->a | 0xee) & m->x & v);
	set_nz(m, m->a);
}

// A compare and a subtraction in one: the carry coming in is ignored and the carry going out means
// no borrow. A 0x0f and X 0x3c give 0x0c; minus 0x0d, X becomes 0xff with carry clear. A is
// unchanged.
void asx_v(m6509_state *m, uint8_t v)
{
	const uint8_t t = m->a & m->x;
	m->p = uint8_t((m->p & ~CF) | (t >= v ? CF : 0));
	m->x = uint8_t(t - v);
	set_nz(m, m->x);
}

/* ----- stack and control transfer ----- */

template<uint8_t m6509_state::*R>
void push_reg(m6509_state *m)
{
	// P is pushed as it stands, without BF being added here; the pushed byte relies on plp, rti
	// and m6509_reset keeping RF and BF set in the register.
	dummy_pc(m);
	push(m, m->*R);
}

void pla(m6509_state *m)
{
	dummy_pc(m);
	// A dummy read at the old stack pointer, before pull advances it. sp.d has no bank bits, so it
	// lands in bank 0, while the pull itself uses the execution bank.
	rd(m, m->sp.d);
	m->a = pull(m);
	set_nz(m, m->a);
}

void plp(m6509_state *m)
{
	dummy_pc(m);
	rd(m, m->sp.d);
	// The old flag has to be saved before the pull overwrites P. Only a change from set to clear
	// with a line active marks after_cli; if interrupts were already enabled, nothing is marked.
	const bool was_set = (m->p & IF) != 0;
	m->p = pull(m);
	if (was_set && m->irq_state != 0 && !(m->p & IF))
		m->after_cli = 1;
	m->p |= RF | BF;
}

void rti(m6509_state *m)
{
	// This fetch moves PC, which does not matter because the pulled address replaces its low word
	// below.
	arg(m);
	rd(m, m->sp.d);
	// Flags first, then PC low and high, the reverse of the pushes in brk and interrupt_entry. No
	// bank is on the stack, so execution resumes in the current execution bank.
	m->p = pull(m);
	const uint32_t lo = pull(m);
	const uint32_t hi = pull(m);
	set_pcl(m, lo | (hi << 8));
	m->p |= RF | BF;
	// Unlike plp, this looks only at the new flag and not at whether IF was set before.
	if (m->irq_state != 0 && !(m->p & IF))
		m->after_cli = 1;
}

void rts(m6509_state *m)
{
	arg(m);
	rd(m, m->sp.d);
	const uint32_t lo = pull(m);
	const uint32_t pc = lo | (uint32_t(pull(m)) << 8);
	// jsr pushes the address of its own last byte, so one is added after a dummy read there. A JSR
	// at 0x1000 pushes 0x1002 and the return goes to 0x1003; a pulled 0xffff continues at 0x0000
	// of the bank.
	rd(m, pc);
	set_pcl(m, (pc + 1) & 0xffff);
}

void jsr(m6509_state *m)
{
	const uint32_t lo = arg(m);
	// PC is taken between the two operand bytes, so it points at the high one. That byte is
	// fetched only after the pushes, so a push that overwrites it changes the target.
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	const uint32_t hi = arg(m);
	m->pc.d = set_ea(m, m->pc_bank.d | lo | (hi << 8));
}

// A jump to its own opcode (bank included) with nothing pending ends the slice.
M6502_INLINE void jump(m6509_state *m, uint32_t target)
{
	m->pc.d = set_ea(m, m->pc_bank.d | target);
	// Only an interrupt could leave such a loop, so the cycles still left are dropped. The icount
	// > 0 test keeps a slice that has already overrun from having its negative count raised to
	// zero.
	if (m->pc.d == m->ppc.d && m->pending_irq == 0 && m->after_cli == 0 && m->icount > 0)
		m->icount = 0;
}

void jmp_abs(m6509_state *m)
{
	// ea_abs returns the address with its bank, and jump adds the bank itself, so only the low 16
	// bits are passed on.
	jump(m, ea_abs(m) & 0xffff);
}

void jmp_ind(m6509_state *m)
{
	const uint32_t pointer = ea_abs(m);
	const uint32_t lo = rd(m, pointer);
	// The pointer's high byte is fetched without a carry into the next page: a pointer at 0x12ff
	// takes its low byte from 0x12ff and its high byte from 0x1200. The mask 0xfff00 keeps the
	// bank.
	const uint32_t hi = rd(m, (pointer & 0xfff00) | ((pointer + 1) & 0xff));
	jump(m, lo | (hi << 8));
}

// BRK takes its vector from bank 0.
void brk(m6509_state *m)
{
	// Skips the byte after the opcode, so the pushed address is that of BRK plus two.
	arg(m);
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	push(m, m->p | BF);
	m->p |= IF;
	const uint32_t lo = rd(m, 0xfffe);
	// Only the vector is read from bank 0. set_pcl leaves the high word alone, so the handler runs
	// in the execution bank.
	set_pcl(m, lo | (uint32_t(rd(m, 0xffff)) << 8));
}

// Taken when the masked flag equals Value: branch<N, 0> branches with N clear, branch<N, N> with N
// set.
template<uint8_t Mask, uint8_t Value>
void branch(m6509_state *m)
{
	if ((m->p & Mask) != Value)
	{
		// Steps over the offset and charges its cycle without a bus access, two cycles in all with
		// the opcode.
		m->pc.d = (m->pc.d & 0xffff0000u) | ((m->pc.d + 1) & 0xffff);
		m->icount--;
		return;
	}
	const int8_t offset = int8_t(arg(m));
	const uint32_t pc = m->pc.d & 0xffff;
	// The conversion extends the sign, so the offset can go backwards. PC 0x1000 with offset byte
	// 0xfe gives 0x0ffe; the page differs from that of the next instruction, so two cycles are
	// added, four in all. Within a page it is three.
	const uint32_t target = (pc + uint32_t(offset)) & 0xffff;
	m->icount -= ((target ^ pc) & 0xff00) ? 2 : 1;
	m->pc.d = set_ea(m, m->pc_bank.d | target);
}

// KIL holds the CPU on its opcode; logged once until the PC moves.
__attribute__((cold)) void kil(m6509_state *m)
{
	// Undoes the step past the opcode, so the same KIL is fetched again and uses up the slice one
	// cycle at a time until an interrupt or reset moves PC.
	m->pc.d = (m->pc.d & 0xffff0000u) | ((m->pc.d - 1) & 0xffff);
	// kil_logged holds the address plus one, so that zero can mean nothing logged even when the
	// opcode is at address 0.
	if (m->kil_logged == m->pc.d + 1)
		return;
	m->kil_logged = m->pc.d + 1;
	logerror("M6509 KILL opcode %05x: %02x\n", m->pc.d,
	         direct_read_decrypted_byte(m->space, m->pc_bank.d | (m->pc.d & 0xffff)));
}

constexpr uint8_t N = NF, V = VF, C = CF, Z = ZF;

// clang-format off
constexpr std::array<m6509_op_func, 256> m6509_table = {
/*        x0                 x1        x2       x3        x4        x5        x6        x7        x8                 x9        xA                      xB        xC        xD        xE        xF */
/* 0x */  brk,               ORA::izx, kil,     SLO::izx, NOP::zp,  ORA::zp,  ASL::zp,  SLO::zp,  push_reg<&m6509_state::p>, ORA::imm, accumulator<asl_v>, immediate<anc_v>, NOP::abs, ORA::abs, ASL::abs, SLO::abs,
/* 1x */  branch<N, 0>,      ORA::izy, kil,     SLO::izy, NOP::zpx, ORA::zpx, ASL::zpx, SLO::zpx, implied<clc>,      ORA::aby, implied<nop>,           SLO::aby, NOP::abx, ORA::abx, ASL::abx, SLO::abx,
/* 2x */  jsr,               AND::izx, kil,     RLA::izx, BIT::zp,  AND::zp,  ROL::zp,  RLA::zp,  plp,               AND::imm, accumulator<rol_v>,     immediate<anc_v>, BIT::abs, AND::abs, ROL::abs, RLA::abs,
/* 3x */  branch<N, N>,      AND::izy, kil,     RLA::izy, NOP::zpx, AND::zpx, ROL::zpx, RLA::zpx, implied<sec>,      AND::aby, implied<nop>,           RLA::aby, NOP::abx, AND::abx, ROL::abx, RLA::abx,
/* 4x */  rti,               EOR::izx, kil,     SRE::izx, NOP::zp,  EOR::zp,  LSR::zp,  SRE::zp,  push_reg<&m6509_state::a>, EOR::imm, accumulator<lsr_v>, immediate<asr_v>, jmp_abs, EOR::abs, LSR::abs, SRE::abs,
/* 5x */  branch<V, 0>,      EOR::izy, kil,     SRE::izy, NOP::zpx, EOR::zpx, LSR::zpx, SRE::zpx, implied<cli>,      EOR::aby, implied<nop>,           SRE::aby, NOP::abx, EOR::abx, LSR::abx, SRE::abx,
/* 6x */  rts,               ADC::izx, kil,     RRA::izx, NOP::zp,  ADC::zp,  ROR::zp,  RRA::zp,  pla,               ADC::imm, accumulator<ror_v>,     immediate<arr_v9>, jmp_ind, ADC::abs, ROR::abs, RRA::abs,
/* 7x */  branch<V, V>,      ADC::izy, kil,     RRA::izy, NOP::zpx, ADC::zpx, ROR::zpx, RRA::zpx, implied<sei>,      ADC::aby, implied<nop>,           RRA::aby, NOP::abx, ADC::abx, ROR::abx, RRA::abx,
/* 8x */  NOP::imm,          STA::izx, NOP::imm, SAX::izx, STY::zp, STA::zp,  STX::zp,  SAX::zp,  implied<dey>,      NOP::imm, implied<txa>,           immediate<axa_v>, STY::abs, STA::abs, STX::abs, SAX::abs,
/* 9x */  branch<C, 0>,      sta_ind,  kil,     store_high<0, ax_of>, STY::zpx, STA::zpx, STX::zpy, SAX::zpy, implied<tya>, STA::aby, implied<txs>,     ssh_aby,  store_high<2, y_of>, STA::abx, store_high<1, x_of>, store_high<1, ax_of>,
/* Ax */  LDY::imm,          LDA::izx, LDX::imm, LAX::izx, LDY::zp, LDA::zp,  LDX::zp,  LAX::zp,  implied<tay>,      LDA::imm, implied<tax>,           immediate<oal_v9>, LDY::abs, LDA::abs, LDX::abs, LAX::abs,
/* Bx */  branch<C, C>,      lda_ind,  kil,     LAX::izy, LDY::zpx, LDA::zpx, LDX::zpy, LAX::zpy, implied<clv>,      LDA::aby, implied<tsx>,           AST::aby, LDY::abx, LDA::abx, LDX::aby, LAX::aby,
/* Cx */  CPY::imm,          CMP::izx, NOP::imm, DCP::izx, CPY::zp, CMP::zp,  DEC::zp,  DCP::zp,  implied<iny>,      CMP::imm, implied<dex>,           immediate<asx_v>, CPY::abs, CMP::abs, DEC::abs, DCP::abs,
/* Dx */  branch<Z, 0>,      CMP::izy, kil,     DCP::izy, NOP::zpx, CMP::zpx, DEC::zpx, DCP::zpx, implied<cld>,      CMP::aby, implied<nop>,           DCP::aby, NOP::abx, CMP::abx, DEC::abx, DCP::abx,
/* Ex */  CPX::imm,          SBC::izx, NOP::imm, ISB::izx, CPX::zp, SBC::zp,  INC::zp,  ISB::zp,  implied<inx>,      SBC::imm, implied<nop>,           SBC::imm, CPX::abs, SBC::abs, INC::abs, ISB::abs,
/* Fx */  branch<Z, Z>,      SBC::izy, kil,     ISB::izy, NOP::zpx, SBC::zpx, INC::zpx, ISB::zpx, implied<sed>,      SBC::aby, implied<nop>,           ISB::aby, NOP::abx, SBC::abx, INC::abx, ISB::abx,
};
// clang-format on

static_assert(m6509_table[0xb1] == lda_ind && m6509_table[0x91] == sta_ind && m6509_table[0x20] == jsr, "6509 cells");

/* ----- interrupts ----- */

// The IRQ and NMI sequences: pushes and vector in the execution bank.
void interrupt_entry(m6509_state *m, uint32_t vector)
{
	m->ea.d = m->pc_bank.d | vector;
	// Two cycles with no bus access; with three pushes and two vector reads the sequence takes
	// seven.
	m->icount -= 2;
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	// BF is cleared in the pushed copy alone, which lets a handler tell this from BRK. IF is set
	// after the push, so the saved flags are those of the interrupted code.
	push(m, m->p & ~BF);
	m->p |= IF;
	const uint32_t lo = rd(m, m->ea.d);
	set_pcl(m, lo | (uint32_t(rd(m, m->pc_bank.d | (vector + 1))) << 8));
	m->kil_logged = 0;
}

__attribute__((noinline)) void take_irq(m6509_state *m)
{
	// A masked request does nothing except clear pending_irq below. The callback runs after the
	// whole sequence, when PC is already at the handler, and its result is ignored.
	if (!(m->p & IF))
	{
		interrupt_entry(m, 0xfffe);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, 0);
	}
	m->pending_irq = 0;
}

void set_irq_line(m6509_state *m, int line, int value)
{
	// NMI has its own path and is handed the entry sequence as a callback; IRQ and overflow share
	// level_lines, which is told by the bool which of the two changed.
	if (line == NMI_LINE)
		nmi_line(m, value, [m] { interrupt_entry(m, 0xfffa); });
	else
		level_lines(m, line == M6509_SET_OVERFLOW, value);
}

/* ----- execute ----- */

int32_t m6509_execute(running_device *device, int32_t cycles)
{
	m6509_state *const m = m6509_token(device);
	address_space *const space = m->space;
	const m6509_op_func *const insn = m->insn;
	// The lambda runs one instruction. Cells rely on PC already being past the opcode and on the
	// opcode's cycle being charged. Opcodes come through the decrypted read, while arg fetches
	// operands raw. insn is set only by m6509_reset, so a reset has to come before the first
	// slice.
	return nmos_slice<m6509_state, take_irq>(device, m, cycles, [m, space, insn]() DRUX_ALWAYS_INLINE {
		const uint32_t pc = m->pc.d;
		const uint8_t op = direct_read_decrypted_byte(space, m->pc_bank.d | (pc & 0xffff));
		m->pc.d = (pc & 0xffff0000u) | ((pc + 1) & 0xffff);
		m->icount--;
		insn[op](m);
	});
}

/* ----- life cycle ----- */

uint8_t default_rdmem_id(address_space *space, offs_t address)
{
	return memory_read_byte_8le(space, address);
}

void default_wrmem_id(address_space *space, offs_t address, uint8_t data)
{
	memory_write_byte_8le(space, address, data);
}

/* ----- register table ----- */

#define M6509_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(m6509_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry m6509_state_entries[] = {
	M6509_ENTRY(M6509_PC,       "PC",        pc.w.l,      0xffff,  2, CSE_IMPORT,              "%04X"),
	M6509_ENTRY(REG_GENPC,      "GENPC",     genpc,       0xfffff, 4, CSE_NOSHOW | CSE_IMPORT | CSE_EXPORT, "%05X"),
	// read only: shown through a view that a write does not reach past
	M6509_ENTRY(REG_GENPCBASE,  "GENPCBASE", ppc_view,    0xffff,  2, CSE_NOSHOW | CSE_EXPORT, "%04X"),
	M6502_FAMILY_STATE_ROWS(m6509_state),
	// the texts of these show the whole value (m6509_export_string)
	M6509_ENTRY(M6509_ZP,       "ZP",        zp.w.l,      0xffff,  2, 0,                       "%s"),
	M6509_ENTRY(M6509_MEM_EXEC, "M0",        pc_bank.b.h2, 0xff,   1, 0,                       "%s"),
	M6509_ENTRY(M6509_MEM_IND,  "M1",        ind_bank.b.h2, 0xff,  1, 0,                       "%s"),
};
// clang-format on

#undef M6509_ENTRY

void m6509_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6509_state *m = m6509_token(device);
	const m6502_interface *intf = static_cast<const m6502_interface *>(device->baseconfig->static_config);
	// The defaults go in first and the interface replaces each one separately, so a driver may
	// supply no interface, one handler or both, and rd_id and wr_id never need a null test.
	m->rdmem_id = default_rdmem_id;
	m->wrmem_id = default_wrmem_id;
	m->device = device;
	m->irq_callback = irqcallback;
	m->space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	if (intf != nullptr)
	{
		if (intf->read_indexed_func != nullptr)
			m->rdmem_id = intf->read_indexed_func;
		if (intf->write_indexed_func != nullptr)
			m->wrmem_id = intf->write_indexed_func;
	}

// Each row is an offset and a byte size, so a size must be changed together with its field. ea,
// zp, ppc and kil_logged are not listed.
#define M6509_SAVE(name, field, size) { "cpustate->" name, offsetof(m6509_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		M6509_SAVE("pc.d", pc.d, 4), M6509_SAVE("sp.w.l", sp.w.l, 2), M6509_SAVE("p", p, 1),
		M6509_SAVE("a", a, 1), M6509_SAVE("x", x, 1), M6509_SAVE("y", y, 1),
		M6509_SAVE("pc_bank", pc_bank.d, 4), M6509_SAVE("ind_bank", ind_bank.d, 4),
		M6509_SAVE("pending_irq", pending_irq, 1), M6509_SAVE("after_cli", after_cli, 1),
		M6509_SAVE("nmi_state", nmi_state, 1), M6509_SAVE("irq_state", irq_state, 1),
		M6509_SAVE("so_state", so_state, 1), M6509_SAVE("carried", carried, 4),
	};
	// clang-format on
#undef M6509_SAVE
	cpu_core_register_save(device, m, rows);
	cpu_core_require_range(device, m->carried, 0, CPU_MAX_CARRIED_CYCLES, "carried cycles");
	cpu_core_state_table(m->state_table, m, m6509_state_entries);
}

void m6509_reset(running_device *device)
{
	m6509_state *m = m6509_token(device);
	// Both banks start at 15, and the reset vector is read from the top of that bank. PC gets the
	// same bank in its high word, so it agrees with pc_bank from the first fetch.
	m->pc_bank.d = 0xf0000;
	m->ind_bank.d = 0xf0000;
	m->insn = m6509_table.data();
	const uint32_t lo = rd(m, 0xffffc);
	m->pc.d = 0xf0000 | lo | (uint32_t(rd(m, 0xffffd)) << 8);
	m->sp.d = 0x01ff;
	m->pending_irq = 0;
	m->after_cli = 0;
	// Only DF survives from the old flags; N, V and C are cleared. Interrupts start masked.
	m->p = uint8_t((m->p & DF) | RF | BF | IF | ZF);
	m->kil_logged = 0;
	m->carried = 0;
}

void m6509_exit(running_device *) {}

// The generic PC shows the bank word too; a write sets the low 16 bits
// alone. A PC written from outside may log a KIL there again.
void m6509_export_state(running_device *device, void *, const cpu_state_entry *)
{
	// Refreshes the copies that the GENPC and GENPCBASE rows point at; they are not kept up to
	// date while the CPU runs.
	m6509_state *m = m6509_token(device);
	m->genpc = m->pc.d;
	m->ppc_view = m->ppc.w.l;
}

void m6509_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	m6509_state *m = m6509_token(device);
	// GENPC is imported into a copy, so it has to be carried over to PC here. The PC row points at
	// pc.w.l directly and needs no such step.
	if (entry->index == REG_GENPC)
		set_pcl(m, m->genpc & 0xffff);
	m->kil_logged = 0;
}

// ZP with at least three digits, the banks with at least one.
void m6509_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	const m6509_state *m = m6509_token(device);
	// A zp of 0x0034 prints as 034 and bank 15 as F. Every index other than ZP and M0 falls
	// through to the indirect bank, so another row with a string format needs its own case.
	if (entry->index == M6509_ZP)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%03X", unsigned(m->zp.w.l));
	else
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%X",
		              unsigned(entry->index == M6509_MEM_EXEC ? m->pc_bank.b.h2 : m->ind_bank.b.h2));
}

void m6509_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	m6509_state *m = m6509_token(device);
	const uint32_t value = uint32_t(info->i);
	// Only the three input lines can be set here; any other state is ignored.
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6509_IRQ_LINE:      set_irq_line(m, M6509_IRQ_LINE, int(value)); break;
		case CPUINFO_INPUT_STATE + M6509_SET_OVERFLOW:  set_irq_line(m, M6509_SET_OVERFLOW, int(value)); break;
		case CPUINFO_INPUT_STATE + NMI_LINE:            set_irq_line(m, NMI_LINE, int(value)); break;
	}
}

// The mirror puts the two bank registers at addresses 0 and 1 of all sixteen banks, so a program
// can reach them through the zero page whichever bank it runs in.
ADDRESS_MAP_START(m6509_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x00000) AM_MIRROR(0xf0000) AM_READWRITE(m6509_read_00000, m6509_write_00000)
	AM_RANGE(0x00001, 0x00001) AM_MIRROR(0xf0000) AM_READWRITE(m6509_read_00001, m6509_write_00001)
ADDRESS_MAP_END

// clang-format off
constexpr cpu_core_facts m6509_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 20, 0 }, {}, {}, {} },
	sizeof(m6509_state),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 3, 1, 10,        // instruction bytes, cycles
	"M6509", "MOS Technology 6509", "1.0beta", "src/emu/cpu/m6502/m6509.cpp",
	"6509 of the drux 6502 family core, written from the published instruction set and bus timing",
};
// clang-format on

} // anonymous namespace

uint8_t m6509_read_00000(address_space *space, offs_t)
{
	return m6509_token(space->device)->pc_bank.b.h2;
}

void m6509_write_00000(address_space *space, offs_t, uint8_t data)
{
	m6509_state *m = m6509_token(space->device);
	// Only four bits are kept: 0x15 selects bank 5. PC carries a copy of the bank in its high
	// word, which jump compares and the debugger shows, so it must follow: 0xf1234 becomes
	// 0x51234. The next opcode is then fetched from the new bank.
	m->pc_bank.b.h2 = data & 0x0f;
	m->pc.w.h = m->pc_bank.w.h;
}

uint8_t m6509_read_00001(address_space *space, offs_t)
{
	return m6509_token(space->device)->ind_bank.b.h2;
}

void m6509_write_00001(address_space *space, offs_t, uint8_t data)
{
	// PC is not involved; the new bank first shows in the next LDA or STA (zp),Y, through ea_ind.
	m6509_token(space->device)->ind_bank.b.h2 = data & 0x0f;
}

void m6509_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Questions may come before a device is running, so m can be null; the cases below that need
	// live state must test it.
	m6509_state *m = (running != nullptr && running->token != nullptr) ? m6509_token(running) : nullptr;
	// The shared family answers come first; a state handled there never reaches this switch.
	if (family_info(m, M6509_SET_OVERFLOW, state, info))
		return;
	switch (state)
	{
		case CPUINFO_PTR_STATE_TABLE:          if (m != nullptr) info->p = &m->state_table; break;
		// The functions travel as the generic genf type, so the compiler does not check their
		// signatures here; a changed parameter list must be matched by hand to what the caller
		// casts back to.
		case CPUINFO_FCT_IMPORT_STATE:         info->f = reinterpret_cast<genf>(m6509_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE:         info->f = reinterpret_cast<genf>(m6509_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING:        info->f = reinterpret_cast<genf>(m6509_export_string); break;

		case DEVICE_INFO_INTERNAL_MAP_0:        info->p = const_cast<addrmap_token *>(m6509_map); break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(m6509_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(m6509_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(m6509_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m6509_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(m6509_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(m6502_dasm); break;

		default: cpu_core_default_info(m6509_facts, state, info); break;
	}
}
