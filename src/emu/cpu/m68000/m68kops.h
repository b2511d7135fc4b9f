// m68kops.h - what the 68000 family's handlers share with the core shell:
// the CPU classes, the flags and status register, the memory operations
// with their address-error exit, the stack, the effective addresses and the
// exception entries.
#pragma once

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/forceinline.h"
#include "emu/memdirect.h"

#include <cstdint>

// Supplies the inline steps that instruction handlers are assembled from, working on one
// m68k_state. Condition flags live unpacked, with X and C at bit 8, N and V at bit 7 and Z
// inverted, and are packed when the status register is read. Operand words come through a one-word
// prefetch tied to the PC, while data goes through the accessors in m->memory. An access that
// faults does not return to the handler, so whatever was changed before it stays changed.
#define M68K_INLINE inline DRUX_ALWAYS_INLINE

/* ----- CPU classes ----- */

constexpr uint32_t M68K_CLASS_000 = M68K_TYPE_68000 | M68K_TYPE_68008;
constexpr uint32_t M68K_CLASS_010_OR_LESS = M68K_CLASS_000 | M68K_TYPE_68010;
constexpr uint32_t M68K_CLASS_040 = M68K_TYPE_68EC040 | M68K_TYPE_68LC040 | M68K_TYPE_68040;
constexpr uint32_t M68K_CLASS_030_PLUS = M68K_TYPE_68EC030 | M68K_TYPE_68030 | M68K_CLASS_040;
constexpr uint32_t M68K_CLASS_020_PLUS = M68K_TYPE_68EC020 | M68K_TYPE_68020 | M68K_CLASS_030_PLUS;
constexpr uint32_t M68K_CLASS_020 = M68K_TYPE_68EC020 | M68K_TYPE_68020;
constexpr uint32_t M68K_CLASS_010_PLUS = M68K_TYPE_68010 | M68K_CLASS_020_PLUS;

// These test for a shared bit, so several can hold at once: a 68040 passes as 010, 020 and 030
// plus, yet fails cpu_is_020_variant, which takes in the 68EC020 and 68020 alone.
M68K_INLINE bool cpu_is_000(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_000) != 0; }
M68K_INLINE bool cpu_is_010_or_less(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_010_OR_LESS) != 0; }
M68K_INLINE bool cpu_is_010_plus(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_010_PLUS) != 0; }
M68K_INLINE bool cpu_is_020_plus(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_020_PLUS) != 0; }
M68K_INLINE bool cpu_is_020_variant(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_020) != 0; }
M68K_INLINE bool cpu_is_030_plus(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_030_PLUS) != 0; }
M68K_INLINE bool cpu_is_040(const m68k_state *m) { return (m->cpu_type & M68K_CLASS_040) != 0; }

/* ----- flags and status register ----- */

M68K_INLINE uint32_t get_ccr(const m68k_state *m)
{
	// Each flag is moved from its working position to its CCR bit and masked, since the stored
	// values may carry stray bits beside the one that counts. A c_flag of 0x1ff gives 0x01.
	return ((m->x_flag >> 4) & 0x10) | ((m->n_flag >> 4) & 0x08) | (m->not_z_flag == 0 ? 0x04 : 0) |
	       ((m->v_flag >> 6) & 0x02) | ((m->c_flag >> 8) & 0x01);
}

// Leaves each flag in the form get_ccr and test_condition expect. A value of 0x15 gives x_flag and
// c_flag 0x100, not_z_flag 0 and zero in the other two.
M68K_INLINE void set_ccr(m68k_state *m, uint32_t value)
{
	m->x_flag = (value & 0x10) << 4;
	m->n_flag = (value & 0x08) << 4;
	m->not_z_flag = (value & 0x04) ? 0 : 1;
	m->v_flag = (value & 0x02) << 6;
	m->c_flag = (value & 0x01) << 8;
}

M68K_INLINE uint32_t get_sr(const m68k_state *m)
{
	// s_flag is 0 or 4 and m_flag 0 or 2, so the shift by 11 puts them at 0x2000 and 0x1000.
	// Supervisor mode with mask 7 and no conditions reads as 0x2700.
	return m->t1_flag | m->t0_flag | (m->s_flag << 11) | (m->m_flag << 11) | m->int_mask | get_ccr(m);
}

// The bank slot of the current mode: USP 0, ISP 4, MSP 6.
M68K_INLINE uint32_t stack_slot(uint32_t s_flag, uint32_t m_flag) { return s_flag | ((s_flag >> 1) & m_flag); }

// Stores A7 in the old mode's slot and loads the new mode's.
M68K_INLINE void set_s_m(m68k_state *m, uint32_t s_flag, uint32_t m_flag)
{
	// The old pointer must be saved before the flags change, because they choose its slot. While a
	// mode is active its bank slot is stale and dar[15] holds the true value.
	m->sp[stack_slot(m->s_flag, m->m_flag)] = m->dar[15];
	m->s_flag = s_flag;
	m->m_flag = m_flag;
	m->dar[15] = m->sp[stack_slot(s_flag, m_flag)];
}

// T1, T0, the mask, the flags, S and M from value AND sr_mask, with the
// stack swap, without the interrupt check.
M68K_INLINE void set_sr_noint(m68k_state *m, uint32_t value)
{
	// Masking comes first so that a bit outside sr_mask reaches neither the split flags nor the
	// stack choice.
	value &= m->sr_mask;
	m->t1_flag = value & 0x8000;
	m->t0_flag = value & 0x4000;
	m->int_mask = value & 0x0700;
	set_ccr(m, value);
	set_s_m(m, (value >> 11) & 4, (value >> 11) & 2);
}

// set_sr_noint, then the interrupt check.
void m68k_set_sr(m68k_state *m, uint32_t value);

// The 16 conditions.
M68K_INLINE bool test_condition(const m68k_state *m, uint32_t cc)
{
	const bool c = (m->c_flag & 0x100) != 0, z = m->not_z_flag == 0, v = (m->v_flag & 0x80) != 0,
	           n = (m->n_flag & 0x80) != 0;
	switch (cc & 15)
	{
		case 0:  return true;
		case 1:  return false;
		case 2:  return !c && !z;
		case 3:  return c || z;
		case 4:  return !c;
		case 5:  return c;
		case 6:  return !z;
		case 7:  return z;
		case 8:  return !v;
		case 9:  return v;
		case 10: return !n;
		case 11: return n;
		// Signed order compares N with V, because an overflow inverts the sign of the result.
		// Comparing bytes -128 with 1 leaves 0x7f, N clear and V set, so the less-than case 13
		// holds.
		case 12: return n == v;
		case 13: return n != v;
		case 14: return n == v && !z;
		default: return n != v || z;
	}
}

/* ----- memory ----- */

// Records the fault and leaves the instruction.
[[noreturn]] void m68k_address_error_exit(m68k_state *m, uint32_t address, uint32_t write, uint32_t fc);
// Records a bus error at the address and leaves the instruction.
[[noreturn]] void m68k_bus_error_exit(m68k_state *m, uint32_t address);

// An instruction word from the direct region, else through the accessor set.
M68K_INLINE uint32_t read_imm16(m68k_state *m, uint32_t address)
{
	address_space *space = m->program_space;
	const direct_access_data &direct = space->direct;
	const offs_t a = address ^ m->memory.opcode_xor;
	if (__builtin_expect(m->direct_words != 0 && memdirect_detail::covers<uint16_t>(direct, a), 1))
		return memdirect_detail::host_value<uint16_t>(direct.decrypted, a, direct.bytemask);
	return m->memory.read_imm16(space, address);
}

// Hands out the prefetched word and reads the one after it, so pref_addr equals the PC on return.
// Code may move m->pc freely, as the mismatch reloads the word at the next call. Memory changed
// after the read-ahead is not noticed while the PC runs straight on.
M68K_INLINE uint32_t fetch_imm_16(m68k_state *m)
{
	const uint32_t pc = m->pc;
	// An odd PC faults on each variant, unlike odd data addresses. The 0x10 marks a read, and
	// s_flag | 2 is the program function code, 2 for user and 6 for supervisor.
	if (__builtin_expect(pc & 1, 0))
		m68k_address_error_exit(m, pc, 0x10, m->s_flag | 2);
	if (__builtin_expect(pc != m->pref_addr, 0))
	{
		m->pref_addr = pc;
		m->pref_data = read_imm16(m, pc);
	}
	const uint32_t result = m->pref_data;
	m->pc = pc + 2;
	m->pref_addr = pc + 2;
	m->pref_data = read_imm16(m, pc + 2);
	return result;
}

M68K_INLINE uint32_t fetch_imm_32(m68k_state *m)
{
	if (__builtin_expect(m->pc & 1, 0))
		m68k_address_error_exit(m, m->pc, 0x10, m->s_flag | 2);
	// The high word goes into its own variable because C++ does not fix which operand of | is
	// evaluated first.
	const uint32_t high = fetch_imm_16(m);
	return (high << 16) | fetch_imm_16(m);
}

M68K_INLINE uint32_t bus_read_8(m68k_state *m, uint32_t address)
{
	return m->memory.read8(m->program_space, address);
}

// The 68000, 68008 and 68010 fault on an odd address; later variants pass it on to the accessor.
// fc serves the fault record and does not steer the access.
M68K_INLINE uint32_t bus_read_16(m68k_state *m, uint32_t address, uint32_t fc)
{
	if (__builtin_expect((address & 1) != 0 && cpu_is_010_or_less(m), 0))
		m68k_address_error_exit(m, address, 0x10, fc);
	return m->memory.read16(m->program_space, address);
}

M68K_INLINE uint32_t bus_read_32(m68k_state *m, uint32_t address, uint32_t fc)
{
	if (__builtin_expect((address & 1) != 0 && cpu_is_010_or_less(m), 0))
		m68k_address_error_exit(m, address, 0x10, fc);
	return m->memory.read32(m->program_space, address);
}

M68K_INLINE void bus_write_8(m68k_state *m, uint32_t address, uint32_t value)
{
	m->memory.write8(m->program_space, address, uint8_t(value));
}

M68K_INLINE void bus_write_16(m68k_state *m, uint32_t address, uint32_t fc, uint32_t value)
{
	if (__builtin_expect((address & 1) != 0 && cpu_is_010_or_less(m), 0))
		m68k_address_error_exit(m, address, 0, fc);
	m->memory.write16(m->program_space, address, uint16_t(value));
}

M68K_INLINE void bus_write_32(m68k_state *m, uint32_t address, uint32_t fc, uint32_t value)
{
	if (__builtin_expect((address & 1) != 0 && cpu_is_010_or_less(m), 0))
		m68k_address_error_exit(m, address, 0, fc);
	m->memory.write32(m->program_space, address, value);
}

// The low word first, at address + 2.
M68K_INLINE void bus_write_32_predec(m68k_state *m, uint32_t address, uint32_t fc, uint32_t value)
{
	// Where odd addresses fault, this first write is the one that does, so the fault records
	// address + 2.
	bus_write_16(m, address + 2, fc, value & 0xffff);
	bus_write_16(m, address, fc, value >> 16);
}

M68K_INLINE bool in_opcode_view(const m68k_state *m, uint32_t address)
{
	return address >= m->opcode_view_start && address < m->opcode_view_end;
}

M68K_INLINE uint32_t pcrel_read_8(m68k_state *m, uint32_t address)
{
	if (__builtin_expect(in_opcode_view(m, address), 0))
	{
		// The view is read in words, so a byte is cut from the even word around it: with 0x1234 at
		// 0x100, address 0x100 gives 0x12 and 0x101 gives 0x34.
		const uint32_t word = read_imm16(m, address & ~1u);
		return (address & 1) ? (word & 0xff) : (word >> 8);
	}
	return m->memory.read8(m->program_space, address);
}

M68K_INLINE uint32_t pcrel_read_16(m68k_state *m, uint32_t address)
{
	if (__builtin_expect(in_opcode_view(m, address), 0))
		return read_imm16(m, address);
	return m->memory.read16(m->program_space, address);
}

M68K_INLINE uint32_t pcrel_read_32(m68k_state *m, uint32_t address)
{
	if (__builtin_expect(in_opcode_view(m, address), 0))
		return (read_imm16(m, address) << 16) | read_imm16(m, address + 2);
	return m->memory.read32(m->program_space, address);
}

M68K_INLINE uint32_t data_fc(const m68k_state *m) { return m->s_flag | 1; }

/* ----- the stack ----- */

M68K_INLINE void push_16(m68k_state *m, uint32_t value)
{
	// A7 moves before the write, so a faulting push leaves it already lowered.
	m->dar[15] -= 2;
	bus_write_16(m, m->dar[15], m->s_flag | 1, value);
}

M68K_INLINE void push_32(m68k_state *m, uint32_t value)
{
	m->dar[15] -= 4;
	bus_write_32(m, m->dar[15], m->s_flag | 1, value);
}

M68K_INLINE uint32_t pull_16(m68k_state *m)
{
	const uint32_t address = m->dar[15];
	m->dar[15] += 2;
	return bus_read_16(m, address, m->s_flag | 1);
}

M68K_INLINE uint32_t pull_32(m68k_state *m)
{
	const uint32_t address = m->dar[15];
	m->dar[15] += 4;
	return bus_read_32(m, address, m->s_flag | 1);
}

/* ----- effective addresses ----- */

// The indexed modes: base An, or the PC at the extension word.
uint32_t ea_indexed(m68k_state *m, uint32_t base);

/* ----- exceptions ----- */

void exception_illegal(m68k_state *m);
void exception_line_a(m68k_state *m);
void exception_line_f(m68k_state *m);
void exception_privilege_violation(m68k_state *m);
void exception_trap(m68k_state *m, uint32_t vector);
void exception_trapn(m68k_state *m, uint32_t vector);
void exception_format_error(m68k_state *m);
void exception_interrupt(m68k_state *m, uint32_t level);
void m68k_check_interrupts(m68k_state *m);

/* ----- the handler rows ----- */

// The rows of the instruction families, in table order; group 1's line A
// and line F rows come first.
struct m68k_row_list
{
	const m68k_opcode_row *rows;
	uint32_t               count;
};
m68k_row_list m68k_opcode_rows();
