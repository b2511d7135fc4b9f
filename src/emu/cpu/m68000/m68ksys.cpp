// m68ksys.cpp - the 68000 family's system-control and trap instructions,
// MOVEM and MOVEP, the address, stack-frame and register-shuffle
// instructions, the read-modify-write instructions and the control-register
// and alternate-space moves.
#include "emu/cpu/m68000/m68kea.h"

#include "emu/machine.h"

#include <cstdint>

using namespace m68k_ea;

namespace {

// Carries out each of these instructions as a small handler that takes its fields from the opcode
// and extension words and works straight on m68k_state. Size, addressing mode and variant are
// mostly template arguments, so choices between them are settled at compile time. A handler that
// the CPU model or mode may refuse can start with a guard such as this one, which raises the
// exception itself and returns false; the handler must then leave at once. The constexpr tables
// give the cycle costs, and the rows_ functions join handler, opcode pattern, mask and cost into
// table rows.
M68K_INLINE bool privileged(m68k_state *m)
{
	if (m->s_flag != 0)
		return true;
	exception_privilege_violation(m);
	return false;
}

// Callers test this before they fetch an extension word, so a refused instruction has consumed
// none of its operands.
M68K_INLINE bool needs_020(m68k_state *m)
{
	if (cpu_is_020_plus(m))
		return true;
	exception_illegal(m);
	return false;
}

/* ----- system control and traps ----- */

void op_trapv(m68k_state *m)
{
	if (m->v_flag & 0x80)
		exception_trap(m, 7);
}

// TRAPcc with no, one or two operand words; a taken trap stacks the PC at the operand.
template<int CC, int Words> void op_trapcc(m68k_state *m)
{
	if (!needs_020(m))
		return;
	// The operand words are not fetched. If the condition fails the PC steps over them, 4 bytes
	// for two words, and the next fetch refills the prefetch from there.
	if (test_condition(m, CC))
		exception_trap(m, 7);
	else
		m->pc += 2 * Words;
}

// Bounds addressed from the PC may lie in the opcode view, so they need the PC-relative read.
template<int S, int M> M68K_INLINE uint32_t read_bound(m68k_state *m, uint32_t a)
{
	return (M == PCDI || M == PCIX) ? pcrel_read<S>(m, a) : read_mem<S>(m, a);
}

// The carry of d - s as SUB.L forms it.
M68K_INLINE uint32_t borrow_32(uint32_t s, uint32_t d)
{
	// The borrow out of bit 31 is moved to bit 8, where C is tested; the other bits are leftovers.
	// With d = 0 and s = 1, r is 0xffffffff and the result 0x1ff.
	const uint32_t r = d - s;
	return ((s & r) | (~d & (s | r))) >> 23;
}

// CHK2 and CMP2: the lower bound, then the upper at the next operand.
// An address register is compared at the size, as a data register is.
template<int S, int M> void op_chk2_cmp2(m68k_state *m)
{
	if (!needs_020(m))
		return;
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t a = ea_address<M, S>(m, reg_low(m));
	const uint32_t lower = read_bound<S, M>(m, a);
	const uint32_t upper = read_bound<S, M>(m, a + S);
	const uint32_t value = m->dar[ext >> 12] & size_mask<S>();
	const bool address = (ext & 0x8000) != 0, chk2 = (ext & 0x800) != 0;
	m->not_z_flag = (value == lower || value == upper) ? 0 : 1;
	// A 32-bit difference has no spare bit for the borrow, so longs need borrow_32. Smaller sizes
	// are subtracted in 32 bits, where the borrow shows above the operand: at bit 8 for a byte,
	// and at bit 16 for a word, which the shift by 8 brings down to bit 8.
	if (S == 4)
		m->c_flag = borrow_32(lower, value);
	else
	{
		// In these sizes a data register is compared signed with the lower bound. Byte 0x00
		// against 0xff gives 0 - (-1) = 1, no borrow; an address register gives 0x00 - 0xff, which
		// borrows.
		const uint32_t d = address ? value - lower : sext<S>(value) - sext<S>(lower);
		m->c_flag = S == 1 ? d : d >> 8;
	}
	// Below the lower bound the answer is final: going on would overwrite C with the result of the
	// upper test.
	if (m->c_flag & 0x100)
	{
		if (chk2)
			exception_trap(m, 6);
		return;
	}
	if (S == 4)
		m->c_flag = borrow_32(value, upper);
	else if (S == 1)
		m->c_flag = upper - value;
	else
		m->c_flag = (address ? upper - value : sext<S>(upper) - sext<S>(value)) >> 8;
	if ((m->c_flag & 0x100) && chk2)
		exception_trap(m, 6);
}

void op_bkpt(m68k_state *m)
{
	// The callback gets the breakpoint number from the 68020 on, and 0 on the 68010. Its presence
	// does not replace the illegal-instruction exception, which follows either way.
	if (cpu_is_010_plus(m) && m->bkpt_ack_callback != nullptr)
		(*m->bkpt_ack_callback)(m->device, cpu_is_020_plus(m) ? int32_t(m->ir & 7) : 0);
	exception_illegal(m);
}

void op_stop(m68k_state *m)
{
	if (!privileged(m))
		return;
	const uint32_t value = fetch_imm_16(m);
	// Set ahead of m68k_set_sr because that call checks for interrupts; setting it afterwards
	// would mark the CPU stopped even if an interrupt had just been entered.
	m->stopped |= 1;
	m68k_set_sr(m, value);
	m->remaining_cycles = 0;
}

void op_reset(m68k_state *m)
{
	if (!privileged(m))
		return;
	if (m->reset_callback != nullptr)
		(*m->reset_callback)(m->device);
	m->remaining_cycles -= m->reset_instruction_cycles;
}

M68K_INLINE uint32_t frame_format(m68k_state *m)
{
	// Peeks at the format and vector word 6 bytes above A7 without moving it: 0x2014 gives format
	// 2.
	return bus_read_16(m, m->dar[15] + 6, data_fc(m)) >> 12;
}

void op_rte(m68k_state *m)
{
	if (!privileged(m))
		return;
	if (m->rte_callback != nullptr)
		(*m->rte_callback)(m->device);
	const auto format_error = [m]() {
		m->instruction_mode = 0;
		m->run_mode = 0;
		exception_format_error(m);
	};
	if (cpu_is_000(m))
	{
		// The 68000 frame is just SR and PC, 6 bytes. SR waits in a local until the PC is pulled,
		// because writing it can clear S and swap A7 to the user stack.
		const uint32_t sr = pull_16(m);
		m->pc = pull_32(m);
		m68k_set_sr(m, sr);
	}
	else if (m->cpu_type == M68K_TYPE_68010)
	{
		if (frame_format(m) != 0)
		{
			format_error();
			return;
		}
		const uint32_t sr = pull_16(m);
		m->pc = pull_32(m);
		m->dar[15] += 2;
		m68k_set_sr(m, sr);
	}
	else
		for (;;)
		{
			const uint32_t format = frame_format(m);
			if (format == 1)
			{
				// the throwaway frame: its SR may move A7 to the master stack
				const uint32_t sr = pull_16(m);
				// Skips this frame's PC and format word, 4 + 2 bytes, since the return address is
				// taken from the frame that follows.
				m->dar[15] += 6;
				// No interrupt check yet: one taken here would come between the two frames, before
				// the return PC is loaded.
				set_sr_noint(m, sr);
				continue;
			}
			if (format != 0 && format != 2)
			{
				format_error();
				return;
			}
			const uint32_t sr = pull_16(m);
			m->pc = pull_32(m);
			// Format 0 is 8 bytes long and format 2 is 12, of which SR and PC have taken 6. A7 has
			// to be final before m68k_set_sr, which may bank it.
			m->dar[15] += format == 0 ? 2 : 6;
			m68k_set_sr(m, sr);
			break;
		}
	m->instruction_mode = 0;
	m->run_mode = 0;
}

template<int M> void op_callm(m68k_state *m)
{
	if (!cpu_is_020_variant(m))
	{
		exception_illegal(m);
		return;
	}
	ea_address<M, 4>(m, reg_low(m));
	logerror("%s at %08x: called unimplemented instruction %04x (callm)\n", dynstr_text(&m->device->tag),
	         unsigned(m->pc), unsigned(m->ir));
	m->pc += 2;
}

void op_rtm(m68k_state *m)
{
	if (!cpu_is_020_variant(m))
	{
		exception_illegal(m);
		return;
	}
	logerror("%s at %08x: called unimplemented instruction %04x (rtm)\n", dynstr_text(&m->device->tag),
	         unsigned(m->pc - 2), unsigned(m->ir));
}

/* ----- MOVEM and MOVEP ----- */

template<int S> M68K_INLINE void movem_charge(m68k_state *m, uint32_t count)
{
	// The cost per register is stored as a shift count: with a shift of 2, three registers take 12
	// cycles.
	m->remaining_cycles -= int32_t(count << (S == 2 ? m->movem_word_cycles : m->movem_long_cycles));
}

template<int S, int M> void op_movem_to_mem(m68k_state *m)
{
	// The register list precedes the addressing mode's extension words, so it is fetched before
	// the address is formed.
	const uint32_t list = fetch_imm_16(m);
	uint32_t count = 0;
	if constexpr (M == PD)
	{
		// bit i names register 15 - i; An is written once, at the end
		uint32_t a = m->dar[8 + reg_low(m)];
		for (uint32_t i = 0; i < 16; i++)
			if (list & (1u << i))
			{
				// The address drops before each store. A list of 0x8001 puts A7 at An - S and then
				// D0 at An - 2S, so memory still rises from D0 to A7. If An is in the list, its
				// starting value is stored, as the register is not updated until the end.
				a -= S;
				if (S == 2)
					bus_write_16(m, a, data_fc(m), m->dar[15 - i]);
				else
					bus_write_32_predec(m, a, data_fc(m), m->dar[15 - i]);
				count++;
			}
		m->dar[8 + reg_low(m)] = a;
	}
	else
	{
		uint32_t a = ea_address<M, S>(m, reg_low(m));
		for (uint32_t i = 0; i < 16; i++)
			if (list & (1u << i))
			{
				write_mem<S>(m, a, m->dar[i]);
				a += S;
				count++;
			}
	}
	movem_charge<S>(m, count);
}

template<int S, int M> void op_movem_to_reg(m68k_state *m)
{
	const uint32_t list = fetch_imm_16(m);
	uint32_t a = M == PI ? m->dar[8 + reg_low(m)] : ea_address<M, S>(m, reg_low(m));
	uint32_t count = 0;
	for (uint32_t i = 0; i < 16; i++)
		if (list & (1u << i))
		{
			const uint32_t v = (M == PCDI || M == PCIX) ? pcrel_read<S>(m, a) : read_mem<S>(m, a);
			// A word fills all 32 bits, in data registers too: 0x8000 loads as 0xffff8000.
			m->dar[i] = sext<S>(v);
			a += S;
			count++;
		}
	// Comes after the loads, so if An is also in the list the final address replaces the value
	// loaded into it.
	if (M == PI)
		m->dar[8 + reg_low(m)] = a;
	movem_charge<S>(m, count);
}

template<bool ToMem, int S> void op_movep(m68k_state *m)
{
	// MOVEP touches alternate bytes, high byte first: storing 0x11223344 at a puts 0x11 at a, 0x22
	// at a + 2, 0x33 at a + 4 and 0x44 at a + 6. Being byte accesses, they accept an odd address.
	const uint32_t base = m->dar[8 + reg_low(m)];
	const uint32_t a = base + sext<2>(fetch_imm_16(m));
	uint32_t &d = m->dar[reg_high(m)];
	if (ToMem)
		for (int k = S - 1; k >= 0; k--)
			bus_write_8(m, a + 2 * uint32_t(S - 1 - k), (d >> (8 * k)) & 0xff);
	else
	{
		uint32_t v = 0;
		for (int k = 0; k < S; k++)
			v = (v << 8) | bus_read_8(m, a + 2 * uint32_t(k));
		set_dn<S>(d, v);
	}
}

/* ----- addresses, frames and register shuffles ----- */

template<int M> void op_lea(m68k_state *m)
{
	m->dar[8 + reg_high(m)] = ea_address<M, 4>(m, reg_low(m));
}

template<int M> void op_pea(m68k_state *m)
{
	// The address is formed before the push lowers A7, so an operand based on A7 sees the old
	// value.
	push_32(m, ea_address<M, 4>(m, reg_low(m)));
}

// LINK A7 pushes the lowered A7 itself; UNLK A7 loads A7 and does not step it.
template<bool Long, bool A7> void op_link(m68k_state *m)
{
	if (Long && !needs_020(m))
		return;
	if (A7)
		push_32(m, m->dar[15] - 4);
	else
	{
		const uint32_t r = reg_low(m);
		push_32(m, m->dar[8 + r]);
		m->dar[8 + r] = m->dar[15];
	}
	// A negative displacement reserves room. With A7 at 0x1000, LINK A6,#-8 saves A6 at 0xffc,
	// sets A6 to 0xffc and leaves A7 at 0xff4.
	m->dar[15] += Long ? fetch_imm_32(m) : sext<2>(fetch_imm_16(m));
}

template<bool A7> void op_unlk(m68k_state *m)
{
	if (A7)
	{
		m->dar[15] = bus_read_32(m, m->dar[15], data_fc(m));
		return;
	}
	const uint32_t r = reg_low(m);
	const uint32_t frame = m->dar[8 + r];
	m->dar[15] = frame + 4;
	m->dar[8 + r] = bus_read_32(m, frame, data_fc(m));
}

// Rx of bits 11-9 (bank X) with Ry of bits 2-0 (bank Y).
template<int X, int Y> void op_exg(m68k_state *m)
{
	uint32_t &rx = m->dar[X + reg_high(m)];
	uint32_t &ry = m->dar[Y + reg_low(m)];
	const uint32_t t = rx;
	rx = ry;
	ry = t;
}

void op_swap(m68k_state *m)
{
	uint32_t &d = m->dar[reg_low(m)];
	d = (d << 16) | (d >> 16);
	flags_move<4>(m, d);
}

// EXT.W (From 1, To 2), EXT.L (2, 4) and EXTB.L (1, 4).
template<int From, int To> void op_ext(m68k_state *m)
{
	if (From == 1 && To == 4 && !needs_020(m))
		return;
	uint32_t &d = m->dar[reg_low(m)];
	// Cut to the target size so that the flags see just that: a byte 0x80 widened to a word is
	// 0xff80.
	const uint32_t v = sext<From>(d & size_mask<From>()) & size_mask<To>();
	set_dn<To>(d, v);
	flags_move<To>(m, v);
}

template<int S, int M> void op_clr(m68k_state *m)
{
	// Written first, so a store that faults leaves the flags as they were. X is not touched.
	write_ea<M, S>(m, reg_low(m), 0);
	m->n_flag = 0;
	m->not_z_flag = 0;
	m->v_flag = 0;
	m->c_flag = 0;
}

/* ----- read-modify-write ----- */

template<int M> void op_tas(m68k_state *m)
{
	if constexpr (M == DN)
	{
		uint32_t &d = m->dar[reg_low(m)];
		// The flags describe the byte before bit 7 is set, so 0x00 gives Z although 0x80 is left
		// behind.
		flags_move<1>(m, d & 0xff);
		d |= 0x80;
	}
	else
	{
		const uint32_t a = ea_address<M, 1>(m, reg_low(m));
		const uint32_t v = bus_read_8(m, a);
		flags_move<1>(m, v);
		// A callback that returns 0 cancels the write-back, though the flags have been set. With
		// no callback the write goes ahead.
		if (m->tas_callback != nullptr && (*m->tas_callback)(m->device) == 0)
			return;
		bus_write_8(m, a, v | 0x80);
	}
}

template<int S, int M> void op_cas(m68k_state *m)
{
	if (!needs_020(m))
		return;
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t a = ea_address<M, S>(m, reg_low(m));
	const uint32_t d = read_mem<S>(m, a);
	// Bits 2-0 of the extension word name the compare register and bits 8-6 the update register:
	// 0x0081 compares D1 and stores D2. The result is masked because bits above the operand size
	// do not count.
	uint32_t &dc = m->dar[ext & 7];
	if ((flags_sub<S, true>(m, dc & size_mask<S>(), d) & size_mask<S>()) == 0)
	{
		m->remaining_cycles -= 3;
		write_mem<S>(m, a, m->dar[(ext >> 6) & 7]);
	}
	else
		set_dn<S>(dc, d);
}

template<int S> void op_cas2(m68k_state *m)
{
	if (!needs_020(m))
		return;
	const uint32_t ext = fetch_imm_32(m);
	const uint32_t e1 = ext >> 16, e2 = ext & 0xffff;
	const uint32_t a1 = m->dar[e1 >> 12], a2 = m->dar[e2 >> 12];
	// Both operands are read before either is compared, since a mismatch in one still loads both
	// compare registers.
	const uint32_t v1 = read_mem<S>(m, a1);
	const uint32_t v2 = read_mem<S>(m, a2);
	uint32_t &dc1 = m->dar[e1 & 7], &dc2 = m->dar[e2 & 7];
	// The && stops at the first mismatch, so the flags come from the first pair if it differs and
	// otherwise from the second.
	if ((flags_sub<S, true>(m, dc1 & size_mask<S>(), v1) & size_mask<S>()) == 0 &&
	    (flags_sub<S, true>(m, dc2 & size_mask<S>(), v2) & size_mask<S>()) == 0)
	{
		m->remaining_cycles -= 3;
		write_mem<S>(m, a1, m->dar[(e1 >> 6) & 7]);
		write_mem<S>(m, a2, m->dar[(e2 >> 6) & 7]);
		return;
	}
	// CAS2.W fills a compare register whose extension word names an address register
	const auto load = [](uint32_t &dc, uint32_t e, uint32_t v) {
		if (S == 4 || (e & 0x8000))
			dc = sext<S>(v);
		else
			set_dn<S>(dc, v);
	};
	load(dc1, e1, v1);
	load(dc2, e2, v2);
}

/* ----- control registers and alternate spaces ----- */

M68K_INLINE uint32_t cacr_mask(const m68k_state *m)
{
	// The 68040 is tested first because it also counts as 030 plus.
	return cpu_is_040(m) ? 0xffffffffu : cpu_is_030_plus(m) ? 0xff1fu : 0x0fu;
}

// The register a control-register number names on this variant, or null
// for a number the variant lacks; none is set for the 68040's registers
// that are not kept.
uint32_t *control_register(m68k_state *m, uint32_t number, bool &ignored)
{
	ignored = false;
	const bool c010 = cpu_is_010_plus(m), c020 = cpu_is_020_plus(m), c040 = cpu_is_040(m);
	switch (number)
	{
		case 0x000: return c010 ? &m->sfc : nullptr;
		case 0x001: return c010 ? &m->dfc : nullptr;
		case 0x002: return c020 ? &m->cacr : nullptr;
		// MOVEC runs in supervisor mode, where A7 is not the user pointer, so the banked copy is
		// current.
		case 0x800: return c010 ? &m->sp[0] : nullptr;
		case 0x801: return c010 ? &m->vbr : nullptr;
		case 0x802: return c020 ? &m->caar : nullptr;
		// The active one of the two supervisor pointers lives in dar[15], and its bank slot is
		// stale. M tells which it is, given that S is set.
		case 0x803: return c020 ? (m->m_flag ? &m->dar[15] : &m->sp[6]) : nullptr;
		case 0x804: return c020 ? (m->m_flag ? &m->sp[4] : &m->dar[15]) : nullptr;
		case 0x003: case 0x004: case 0x005: case 0x006: case 0x007:
		case 0x805: case 0x806: case 0x807:
			// Null with ignored set means accept and do nothing; null without it means illegal.
			ignored = c040;
			return nullptr;
		default: return nullptr;
	}
}

// The class and privilege tests of MOVEC and MOVES, before any extension word.
M68K_INLINE bool needs_010_supervisor(m68k_state *m)
{
	// The class test goes first, so a 68000 in user mode takes the illegal-instruction exception,
	// not the privilege violation.
	if (!cpu_is_010_plus(m))
	{
		exception_illegal(m);
		return false;
	}
	return privileged(m);
}

template<bool ToControl> void op_movec(m68k_state *m)
{
	if (!needs_010_supervisor(m))
		return;
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t number = ext & 0xfff;
	uint32_t &rn = m->dar[ext >> 12];
	bool ignored;
	uint32_t *reg = control_register(m, number, ignored);
	if (ignored)
		return;
	if (reg == nullptr)
	{
		exception_illegal(m);
		return;
	}
	// SFC and DFC keep three bits, so writing 0x0f stores 7, and CACR is cut to the variant's
	// mask. Reads return the stored value as it is.
	if (!ToControl)
		rn = *reg;
	else if (number <= 1)
		*reg = rn & 7;
	else if (number == 2)
		*reg = rn & cacr_mask(m);
	else
		*reg = rn;
}

template<int S, int M> void op_moves(m68k_state *m)
{
	if (!needs_010_supervisor(m))
		return;
	const uint32_t ext = fetch_imm_16(m);
	const uint32_t a = ea_address<M, S>(m, reg_low(m));
	uint32_t &rn = m->dar[ext >> 12];
	// Bit 11 set means register to memory. DFC and SFC serve the fault record alone: the access
	// itself goes to the same program space as an ordinary one.
	if (ext & 0x800)
	{
		if (S == 1)
			bus_write_8(m, a, rn);
		else if (S == 2)
			bus_write_16(m, a, m->dfc, rn);
		else
			bus_write_32(m, a, m->dfc, rn);
		if (S == 4 && cpu_is_020_variant(m))
			m->remaining_cycles -= 2;
		return;
	}
	const uint32_t v = S == 1 ? bus_read_8(m, a) : S == 2 ? bus_read_16(m, a, m->sfc) : bus_read_32(m, a, m->sfc);
	// An address register takes the value sign-extended to 32 bits; a data register is written at
	// the operand size.
	if (ext & 0x8000)
		rn = sext<S>(v);
	else
		set_dn<S>(rn, v);
	if (cpu_is_020_variant(m))
		m->remaining_cycles -= 2;
}

/* ----- cycles ----- */

// clang-format off
//                                   68000 68010 68020
constexpr cyc trapv_cycles       =  {   4,  4,  4 };
constexpr cyc trapcc_cycles[3]   = { {  0,  0,  4 }, { 0, 0, 6 }, { 0, 0, 8 } };   // no, one, two operand words
constexpr cyc stop_cycles        =  {   4,  4,  8 };
constexpr cyc reset_cycles       =  {   0,  0,  0 };   // the handler charges reset_instruction_cycles
constexpr cyc rtm_cycles         =  {   0,  0, 19 };
constexpr uint8_t bkpt_cycles[5] =  {   0, 10, 10, 10, 10 };
constexpr uint8_t rte_cycles[5]  =  {  20, 24, 20, 20, 20 };
constexpr cyc link_cycles        =  {  16, 16,  5 };
constexpr cyc link_l_cycles      =  {   0,  0,  6 };
constexpr cyc unlk_cycles        =  {  12, 12,  6 };
constexpr cyc exg_cycles         =  {   6,  6,  2 };
constexpr cyc swap_ext_cycles    =  {   4,  4,  4 };   // SWAP, EXT.W, EXT.L
constexpr cyc extb_cycles        =  {   0,  0,  4 };
constexpr cyc cas2_cycles        =  {   0,  0, 12 };
constexpr cyc movep_cycles[4]    = { { 16, 16, 12 }, { 24, 24, 18 }, { 16, 16, 11 }, { 24, 24, 17 } };   // to Dx w, l; to memory w, l
//                                   68000 68010 68020 68030 68040
constexpr uint8_t movec_to_reg_cycles[5]  = { 0, 12,  6,  6,  6 };
constexpr uint8_t movec_to_ctl_cycles[5]  = { 0, 10, 12, 12, 12 };

// MOVEM bases by mode (the handler adds the registers' cycles).
constexpr ea_cycles1 movem_to_mem_cycles = {
	/* Dn         */      NO       ,
	/* An         */      NO       ,
	/* (An)       */ {   8,  8,  8 },
	/* (An)+      */      NO       ,
	/* -(An)      */ {   8,  8,  4 },
	/* (d16,An)   */ {  12, 12,  9 },
	/* (d8,An,Xn) */ {  14, 14, 11 },
	/* (xxx).W    */ {  12, 12,  8 },
	/* (xxx).L    */ {  16, 16,  8 },
	/* (d16,PC)   */      NO       ,
	/* (d8,PC,Xn) */      NO       ,
	/* #imm       */      NO       ,
};
constexpr ea_cycles1 movem_to_reg_cycles = {
	/* Dn         */      NO       ,
	/* An         */      NO       ,
	/* (An)       */ {  12, 12, 12 },
	/* (An)+      */ {  12, 12,  8 },
	/* -(An)      */      NO       ,
	/* (d16,An)   */ {  16, 16, 13 },
	/* (d8,An,Xn) */ {  18, 18, 15 },
	/* (xxx).W    */ {  16, 16, 12 },
	/* (xxx).L    */ {  20, 20, 12 },
	/* (d16,PC)   */ {  16, 16,  9 },
	/* (d8,PC,Xn) */ {  18, 18, 11 },
	/* #imm       */      NO       ,
};

// CLR: the 68010 saves the 68000's read cycle, unevenly.
//                                   byte and word    long
constexpr cyc clr_cycles[EA_ROWS][2] = {
	/* Dn         */ { {  4,  4,  2 }, {  6,  6,  2 } },
	/* An         */ {      NO       ,      NO        },
	/* (An)       */ { { 12,  8,  8 }, { 20, 12,  8 } },
	/* (An)+      */ { { 12,  8,  8 }, { 20, 12,  8 } },
	/* -(An)      */ { { 14, 10,  9 }, { 22, 14,  9 } },
	/* (d16,An)   */ { { 16, 12,  9 }, { 24, 16,  9 } },
	/* (d8,An,Xn) */ { { 18, 14, 11 }, { 26, 20, 11 } },
	/* (xxx).W    */ { { 16, 12,  8 }, { 24, 16,  8 } },
	/* (xxx).L    */ { { 20, 14,  8 }, { 28, 20,  8 } },
	/* (d16,PC)   */ {      NO       ,      NO        },
	/* (d8,PC,Xn) */ {      NO       ,      NO        },
	/* #imm       */ {      NO       ,      NO        },
};

// MOVES on the 68010 (the 68020 family: 9 plus its addressing addition).
//                                    (An) (An)+ -(An) d16  d8,X  .W   .L
constexpr uint8_t moves_010[2][7] = { { 18,  18,   20,  26,  30,  26,  30 },    // byte and word
                                      { 22,  22,   28,  32,  36,  32,  36 } };  // long
// clang-format on

// LEA 4 and PEA 12 plus the control-address time; the 68020 family 6 and 9 plus its addition.
constexpr uint8_t control_time[EA_ROWS] = { 0, 0, 0, 0, 0, 4, 8, 4, 8, 4, 8, 0 };
constexpr cyc lea_cyc(int M) { return { uint8_t(4 + control_time[ea_row_of(M)]), uint8_t(4 + control_time[ea_row_of(M)]), uint8_t(6 + ea_add_020[ea_row_of(M)]) }; }
constexpr cyc pea_cyc(int M) { return { uint8_t(12 + control_time[ea_row_of(M)]), uint8_t(12 + control_time[ea_row_of(M)]), uint8_t(9 + ea_add_020[ea_row_of(M)]) }; }

// CHK2 and CMP2, CAS, TAS, CALLM.
constexpr cyc chk2_cyc(int M) { return { 0, 0, uint8_t(M == IX ? 25 : (M == DI || M == PCDI || M == PCIX) ? 23 : 22) }; }
constexpr cyc cas_cyc(int M) { return { 0, 0, uint8_t(16 + ea_add_020[ea_row_of(M)]) }; }
constexpr cyc tas_cyc(int M)
{
	return M == DN ? cyc{ 4, 4, 4 } : cyc{ uint8_t(14 + ea_time_bw[ea_row_of(M)]), uint8_t(14 + ea_time_bw[ea_row_of(M)]), uint8_t(16 + ea_add_020[ea_row_of(M)]) };
}
constexpr cyc callm_cyc(int M) { return { 0, 0, uint8_t(M == IX || M == PCIX ? 67 : (M == DI || M == PCDI) ? 65 : 64) }; }
constexpr int moves_column(int M)
{
	const int r = ea_row_of(M);
	return r == R_AI ? 0 : r == R_PI ? 1 : r == R_PD ? 2 : r == R_DI ? 3 : r == R_IX ? 4 : r == R_AW ? 5 : 6;
}
constexpr cyc moves_cyc(int S, int M)
{
	// The 68000 entry is 0 because the handler refuses MOVES there. A long to -(An) takes the
	// second row, third column, which is 28 on the 68010.
	return { 0, moves_010[S == 4][moves_column(M)], uint8_t(9 + ea_add_020[ea_row_of(M)]) };
}

// Sample cells are checked at compile time, so a shifted table row or changed base cost that
// touches one of them stops the build.
static_assert(lea_cyc(PCIX).c000 == 12 && pea_cyc(AL).c020 == 9 && tas_cyc(AL).c000 == 26 && cas_cyc(IX).c020 == 19,
              "LEA, PEA, TAS, CAS");
static_assert(moves_cyc(4, PD).c010 == 28 && moves_cyc(1, IX).c020 == 12 && clr_cycles[R_IX][1].c010 == 20,
              "MOVES, CLR");

} // anonymous namespace

namespace m68k_ea {

template<int CC> void rows_trapcc(row_builder &b)
{
	// The condition sits in bits 11-8: CC 7 turns 0x50fa into 0x57fa.
	const uint32_t c = uint32_t(CC) << 8;
	b.add(op_trapcc<CC, 1>, 0x50fa | c, 0xffff, trapcc_cycles[1]);
	b.add(op_trapcc<CC, 2>, 0x50fb | c, 0xffff, trapcc_cycles[2]);
	b.add(op_trapcc<CC, 0>, 0x50fc | c, 0xffff, trapcc_cycles[0]);
}

template<int... CCs> void rows_trapccs(row_builder &b, std::integer_sequence<int, CCs...>)
{
	(rows_trapcc<CCs>(b), ...);
}

void rows_system(row_builder &b)
{
	b.add(op_trapv, 0x4e76, 0xffff, trapv_cycles);
	rows_trapccs(b, std::make_integer_sequence<int, 16>());
	each(control7(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		// CHK2 and CMP2 share an opcode; bit 11 of the extension word tells them apart in the
		// handler.
		b.add_ea(op_chk2_cmp2<1, M>, 0x00c0, 0xffc0, M, chk2_cyc(M));
		b.add_ea(op_chk2_cmp2<2, M>, 0x02c0, 0xffc0, M, chk2_cyc(M));
		b.add_ea(op_chk2_cmp2<4, M>, 0x04c0, 0xffc0, M, chk2_cyc(M));
		b.add_ea(op_callm<M>, 0x06c0, 0xffc0, M, callm_cyc(M));
	});
	// The mask leaves 16 opcodes, 0x06c0 to 0x06cf. These are the register modes, which CALLM's
	// control addresses do not use.
	b.add(op_rtm, 0x06c0, 0xfff0, rtm_cycles);
	b.add5(op_bkpt, 0x4848, 0xfff8, bkpt_cycles);
	b.add(op_stop, 0x4e72, 0xffff, stop_cycles);
	b.add(op_reset, 0x4e70, 0xffff, reset_cycles);
	b.add5(op_rte, 0x4e73, 0xffff, rte_cycles);
}

void rows_frames(row_builder &b)
{
	each(modes<AI, PD, DI, IX, AW, AL>(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_movem_to_mem<2, M>, 0x4880, 0xffc0, M, cell<M>(movem_to_mem_cycles));
		b.add_ea(op_movem_to_mem<4, M>, 0x48c0, 0xffc0, M, cell<M>(movem_to_mem_cycles));
	});
	each(modes<AI, PI, DI, IX, AW, AL, PCDI, PCIX>(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_movem_to_reg<2, M>, 0x4c80, 0xffc0, M, cell<M>(movem_to_reg_cycles));
		b.add_ea(op_movem_to_reg<4, M>, 0x4cc0, 0xffc0, M, cell<M>(movem_to_reg_cycles));
	});
	b.add(op_movep<false, 2>, 0x0108, 0xf1f8, movep_cycles[0]);
	b.add(op_movep<false, 4>, 0x0148, 0xf1f8, movep_cycles[1]);
	b.add(op_movep<true, 2>, 0x0188, 0xf1f8, movep_cycles[2]);
	b.add(op_movep<true, 4>, 0x01c8, 0xf1f8, movep_cycles[3]);
	each(control7(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_lea<M>, 0x41c0, 0xf1c0, M, lea_cyc(M));
		b.add_ea(op_pea<M>, 0x4840, 0xffc0, M, pea_cyc(M));
	});
	b.add(op_link<false, false>, 0x4e50, 0xfff8, link_cycles);
	// The row above also covers 0x4e57, but A7 needs its own handler, as the value it saves is the
	// lowered pointer. LINK.L and UNLK are split in the same way.
	b.add(op_link<false, true>, 0x4e57, 0xffff, link_cycles);
	b.add(op_link<true, false>, 0x4808, 0xfff8, link_l_cycles);
	b.add(op_link<true, true>, 0x480f, 0xffff, link_l_cycles);
	b.add(op_unlk<false>, 0x4e58, 0xfff8, unlk_cycles);
	b.add(op_unlk<true>, 0x4e5f, 0xffff, unlk_cycles);
	b.add(op_exg<0, 0>, 0xc140, 0xf1f8, exg_cycles);
	b.add(op_exg<8, 8>, 0xc148, 0xf1f8, exg_cycles);
	b.add(op_exg<0, 8>, 0xc188, 0xf1f8, exg_cycles);
	// Shares 0x4840 with PEA but takes the data register mode, which is no control address. EXT
	// and MOVEM to memory divide 0x4880 and 0x48c0 likewise.
	b.add(op_swap, 0x4840, 0xfff8, swap_ext_cycles);
	b.add(op_ext<1, 2>, 0x4880, 0xfff8, swap_ext_cycles);
	b.add(op_ext<2, 4>, 0x48c0, 0xfff8, swap_ext_cycles);
	b.add(op_ext<1, 4>, 0x49c0, 0xfff8, extb_cycles);
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		const auto clr = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_clr<S, M>, 0x4200 | size_bits(S), 0xffc0, M, clr_cycles[ea_row_of(M)][S == 4]);
		};
		if constexpr (S == 1)
			each(dalt10b(), clr);
		else
			each(dalt8(), clr);
	});
}

void rows_rmw(row_builder &b)
{
	each(dalt10b(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_tas<M>, 0x4ac0, 0xffc0, M, tas_cyc(M));
	});
	each(malt9b(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_cas<1, M>, 0x0ac0, 0xffc0, M, cas_cyc(M));
	});
	each(malt7(), [&](auto mc) {
		constexpr int M = decltype(mc)::value;
		b.add_ea(op_cas<2, M>, 0x0cc0, 0xffc0, M, cas_cyc(M));
		b.add_ea(op_cas<4, M>, 0x0ec0, 0xffc0, M, cas_cyc(M));
	});
	// These are the CAS patterns with the immediate mode, 0x3c, in the address field: 0x0cc0 |
	// 0x3c is 0x0cfc. CAS cannot write to an immediate, so the code is free for CAS2.
	b.add(op_cas2<2>, 0x0cfc, 0xffff, cas2_cycles);
	b.add(op_cas2<4>, 0x0efc, 0xffff, cas2_cycles);
}

void rows_control(row_builder &b)
{
	b.add5(op_movec<false>, 0x4e7a, 0xffff, movec_to_reg_cycles);
	b.add5(op_movec<true>, 0x4e7b, 0xffff, movec_to_ctl_cycles);
	each_size([&](auto sc) {
		constexpr int S = decltype(sc)::value;
		const auto moves = [&](auto mc) {
			constexpr int M = decltype(mc)::value;
			b.add_ea(op_moves<S, M>, 0x0e00 | size_bits(S), 0xffc0, M, moves_cyc(S, M));
		};
		if constexpr (S == 1)
			each(malt9b(), moves);
		else
			each(malt7(), moves);
	});
}

void op_move16(m68k_state *m)
{
	if (!cpu_is_040(m))
	{
		exception_line_f(m);
		return;
	}
	const uint32_t ay = (fetch_imm_16(m) >> 12) & 7, ax = reg_low(m);
	for (uint32_t k = 0; k < 16; k += 4)
	{
		const uint32_t v = bus_read_32(m, m->dar[8 + ax] + k, data_fc(m));
		bus_write_32(m, m->dar[8 + ay] + k, data_fc(m), v);
	}
	// Both pointers are raised after the copy, so an access that leaves the instruction partway
	// finds them still at the start of the block.
	m->dar[8 + ax] += 16;
	m->dar[8 + ay] += 16;
}

} // namespace m68k_ea
