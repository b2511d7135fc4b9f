// tms32010.cpp - the Texas Instruments TMS32010 digital signal processor.
//
// A 256-way dispatch on the opcode's high byte (7Fxx through a 32-way one on
// its low five bits), on the state record. Opcode and branch-target words
// come from the program space's direct region; data, table and port words
// through the memory system, by word address.
#include "emu/cpu/tms32010/tms32010.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>

namespace {

// The five bits left out are 15, 14 and 13 (OV, OVM, INTM), 8 (ARP) and 0 (DP). Instructions that
// change STR OR this mask back in, so a status word stored by SST shows the fixed bits set.
constexpr uint16_t ONES = 0x1efe;   // the status bits that always read 1

// Addresses here are words. The two ranges meet at 80h, so DMOV or LTD on 7Fh moves a word from
// page 0 into page 1.
ADDRESS_MAP_START(tms32010_ram, ADDRESS_SPACE_DATA, 16)
	AM_RANGE(0x00, 0x7f) AM_RAM   // page 0
	AM_RANGE(0x80, 0x8f) AM_RAM   // page 1
ADDRESS_MAP_END

/* ----- cycle tables ----- */

// Main table by high byte; 0 marks an opcode without an instruction.
constexpr uint8_t main_cycles_of(uint32_t hi)
{
	// High bytes 67h and 7Dh are the table read and write, which take three cycles; the rest of
	// this group takes one.
	if (hi <= 0x31 || hi == 0x38 || hi == 0x39 || hi == 0x50 || (hi >= 0x58 && hi <= 0x71) || (hi >= 0x78 && hi <= 0x7e) ||
	    (hi >= 0x80 && hi <= 0x9f))
		return (hi == 0x67 || hi == 0x7d) ? 3 : 1;
	// Port transfers and two-word branches cost two cycles, and a branch costs the same whether or
	// not it is taken.
	if ((hi >= 0x40 && hi <= 0x4f) || (hi >= 0xf4 && hi != 0xf7))
		return 2;
	// 7Fh also lands here, because the execute loop charges those words from the extended table
	// instead.
	return 0;
}

constexpr uint8_t extended_cycles_of(uint32_t lo)
{
	// The two-cycle group is the four stack users: CALA, RET, PUSH and POP.
	if (lo == 0x0c || lo == 0x0d || lo == 0x1c || lo == 0x1d)
		return 2;
	if (lo <= 0x02 || (lo >= 0x08 && lo <= 0x10))
		return 1;
	return 0;
}

// Both tables hold whole cycles, before the divider of 4 given in the core's facts. A zero entry
// is charged as one cycle by the execute loop.
struct cycle_tables
{
	uint8_t main[256];
	uint8_t extended[32];
};

// Evaluated at compile time, so the range tests above cost nothing per instruction.
constexpr cycle_tables make_cycles()
{
	cycle_tables t{};
	for (uint32_t i = 0; i < 256; i++)
		t.main[i] = main_cycles_of(i);
	for (uint32_t i = 0; i < 32; i++)
		t.extended[i] = extended_cycles_of(i);
	return t;
}

constexpr cycle_tables cycle_table = make_cycles();
// Spot checks on both sides of the range edges: F8h is an instruction while F7h is not, and 1Dh is
// while 11h is not. A slip in the range tests stops the build.
static_assert(cycle_table.main[0x67] == 3 && cycle_table.main[0x40] == 2 && cycle_table.main[0xf8] == 2 && cycle_table.main[0xf7] == 0 &&
              cycle_table.main[0x51] == 0 && cycle_table.main[0xa0] == 0 && cycle_table.extended[0x1d] == 2 &&
              cycle_table.extended[0x11] == 0,
              "cycle tables");

inline tms32010_state *get_safe_token(running_device *device)
{
	return static_cast<tms32010_state *>(cpu_get_context(device));
}

/* ----- memory and the stack ----- */

inline uint16_t data_r(tms32010_state *s, uint32_t a) { return memory_read_word_16be(s->data, (a & 0xff) << 1); }
// Word addresses are doubled into byte addresses. The mask to eight bits makes the address after
// FFh wrap to 00h, which DMOV and LTD can reach by adding one.
inline void data_w(tms32010_state *s, uint32_t a, uint16_t v) { memory_write_word_16be(s->data, (a & 0xff) << 1, v); }
// No mask is applied here, so callers limit the address with addr_mask first, as TBLR and TBLW do.
inline uint16_t program_r(tms32010_state *s, uint32_t a) { return memory_read_word_16be(s->program, a << 1); }
inline void program_w(tms32010_state *s, uint32_t a, uint16_t v) { memory_write_word_16be(s->program, a << 1, v); }
inline uint16_t port_r(tms32010_state *s, uint32_t p) { return memory_read_word_16be(s->io, p << 1); }
inline void port_w(tms32010_state *s, uint32_t p, uint16_t v) { memory_write_word_16be(s->io, p << 1, v); }
// Reads the second word of a two-word instruction. PC already points at it, since the execute loop
// steps past the opcode first; PC is not moved here, so the caller must jump or skip the word.
inline uint16_t operand(tms32010_state *s) { return direct_read_raw_word(s->program, uint32_t(s->PC) << 1); }

// STACK[3] is the top. There is no stack pointer: the entries shift, and a fifth push silently
// drops the oldest. With 1, 2, 3, 4 in STACK[0] to STACK[3], pushing 5 leaves 2, 3, 4, 5.
inline void push(tms32010_state *s, uint32_t v)
{
	s->STACK[0] = s->STACK[1];
	s->STACK[1] = s->STACK[2];
	s->STACK[2] = s->STACK[3];
	s->STACK[3] = uint16_t(v & s->addr_mask);
}

// The bottom entry is copied upward and also stays in place, so popping too often repeats it: 1,
// 2, 3, 4 returns 4 and leaves 1, 1, 2, 3. The value is masked here as well because set_info can
// store a top of stack wider than an address.
inline uint16_t pop(tms32010_state *s)
{
	const uint16_t v = uint16_t(s->STACK[3] & s->addr_mask);
	s->STACK[3] = s->STACK[2];
	s->STACK[2] = s->STACK[1];
	s->STACK[1] = s->STACK[0];
	return v;
}

/* ----- data addressing ----- */

inline uint32_t arp(const tms32010_state *s) { return (s->STR >> 8) & 1; }
inline uint32_t low_byte(const tms32010_state *s) { return s->opcode.d & 0xff; }

// Bit 7 of the opcode selects the form. Indirect takes the low eight bits of the current AR;
// direct joins DP to the seven-bit field, so DP = 1 with field 05h gives 85h. The result stays in
// memaccess, which later steps reuse after the registers have moved.
inline void calc_address(tms32010_state *s)
{
	const uint32_t lo = low_byte(s);
	s->memaccess = (lo & 0x80) ? uint16_t(s->AR[arp(s)] & 0xff) : uint16_t(((s->STR & TMS32010_DP) << 7) | (lo & 0x7f));
}

// The indirect forms' side effects: the current AR moved within its low nine
// bits, then ARP loaded unless bit 3 says otherwise.
inline void side_effects(tms32010_state *s)
{
	const uint32_t lo = low_byte(s);
	if (!(lo & 0x80))
		return;
	// The reference is bound before ARP changes, so the register that supplied the address is the
	// one that moves. The upper seven bits stay put: 03FFh plus one becomes 0200h.
	uint16_t &ar = s->AR[arp(s)];
	if ((lo & 0x30) == 0x20)
		ar = uint16_t((ar & 0xfe00) | ((ar + 1) & 0x01ff));
	else if ((lo & 0x30) == 0x10)
		ar = uint16_t((ar & 0xfe00) | ((ar - 1) & 0x01ff));
	if (!(lo & 0x08))
		s->STR = uint16_t(((s->STR & ~TMS32010_ARP) | ((lo & 1) << 8)) | ONES);
}

// A read operand: the word, then the side effects.
inline uint16_t get_data(tms32010_state *s)
{
	// The order matters: the address must come from the AR before it is stepped. memaccess still
	// holds that address on return, which DMOV and LTD depend on.
	calc_address(s);
	const uint16_t v = data_r(s, s->memaccess);
	side_effects(s);
	return v;
}

// A write operand: the side effects, then the word at the address computed
// before them. value is called after the side effects (SAR writes the moved
// register).
template<class F>
inline void put_data(tms32010_state *s, F value)
{
	calc_address(s);
	side_effects(s);
	data_w(s, s->memaccess, uint16_t(value()));
}

// LST and SST never load ARP: bit 3 set in the opcode field, in the indirect
// forms only, where it is no address bit.
inline void no_arp_load(tms32010_state *s)
{
	// The change is made in the saved opcode, so the later low_byte calls in side_effects see it.
	// In the direct form bit 3 belongs to the address and must stay as it is.
	if (s->opcode.d & 0x80)
		s->opcode.d |= 0x08;
}

inline uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(uint16_t(v)))); }
inline uint32_t shift_field(const tms32010_state *s) { return (s->opcode.d >> 8) & 15; }

/* ----- overflow ----- */

inline void overflow(tms32010_state *s)
{
	s->STR |= uint16_t(TMS32010_OV | ONES);
	if (s->STR & TMS32010_OVM)
		s->ACC.d = int32_t(s->oldacc.d) >= 0 ? 0x7fffffffu : 0x80000000u;
}

// Starts from oldacc, not ACC, so it must run at most once per instruction. Overflow means that
// both inputs had the same sign and the result has the other.
inline void add_acc(tms32010_state *s, uint32_t x)
{
	s->ACC.d = s->oldacc.d + x;
	if (int32_t(~(s->oldacc.d ^ x) & (s->oldacc.d ^ s->ACC.d)) < 0)
		overflow(s);
}

// Subtraction overflows only when the operands differ in sign and the result's sign differs from
// the old accumulator's.
inline void sub_acc(tms32010_state *s, uint32_t x)
{
	s->ACC.d = s->oldacc.d - x;
	if (int32_t((s->oldacc.d ^ x) & (s->oldacc.d ^ s->ACC.d)) < 0)
		overflow(s);
}

/* ----- undefined opcodes ----- */

// Said the first time an undefined opcode of its group (0 the main table,
// 1 the 7Fxx words) runs after a reset: a program that runs into a block of
// them would otherwise log every step.
__attribute__((noinline, cold)) void illegal(tms32010_state *s, unsigned group)
{
	// PC has already moved on, so PC - 1 is the address of the opcode itself.
	logerror_once(s->logged, group, "TMS32010:  PC=%04x,  Illegal opcode = %04x\n", unsigned(uint16_t(s->PC - 1)),
	              unsigned(s->opcode.d & 0xffff));
}

/* ----- the instructions ----- */

inline void branch_if(tms32010_state *s, bool taken)
{
	s->PC = taken ? operand(s) : uint16_t(s->PC + 1);
}

// Runs the one-word 7Fxx instructions. The caller has already advanced PC, charged the cycles and
// saved the old accumulator in oldacc.
void extended(tms32010_state *s, uint32_t lo)
{
	switch (lo)
	{
		case 0x00: break;                                                   // NOP
		case 0x01: s->STR |= uint16_t(TMS32010_INTM | ONES); break;          // DINT
		case 0x02: s->STR = uint16_t((s->STR & ~TMS32010_INTM) | ONES); break;   // EINT
		case 0x08:                                                          // ABS
			if (int32_t(s->ACC.d) < 0)
			{
				// Negating 80000000h gives 80000000h again; with OVM set it is clamped to
				// 7FFFFFFFh. OV is left alone in either case.
				s->ACC.d = 0u - s->ACC.d;
				if ((s->STR & TMS32010_OVM) && s->ACC.d == 0x80000000u)
					s->ACC.d = 0x7fffffffu;
			}
			break;
		case 0x09: s->ACC.d = 0; break;                                     // ZAC
		case 0x0a: s->STR = uint16_t((s->STR & ~TMS32010_OVM) | ONES); break;   // ROVM
		case 0x0b: s->STR |= uint16_t(TMS32010_OVM | ONES); break;           // SOVM
		// CALA has no second word, so PC is already the return address. It must be pushed before
		// PC is overwritten from the accumulator.
		case 0x0c: push(s, s->PC); s->PC = uint16_t(s->ACC.d & s->addr_mask); break;   // CALA
		case 0x0d: s->PC = pop(s); break;                                   // RET
		case 0x0e: s->ACC.d = s->Preg.d; break;                             // PAC
		case 0x0f: add_acc(s, s->Preg.d); break;                            // APAC
		case 0x10: sub_acc(s, s->Preg.d); break;                            // SPAC
		// push masks the value, so only the accumulator's low 12 bits are kept under the mask set
		// at reset.
		case 0x1c: push(s, s->ACC.d); break;                                // PUSH
		// The popped address is zero-extended, which clears the upper part of the accumulator.
		case 0x1d: s->ACC.d = pop(s); break;                                // POP
		default: illegal(s, 1); break;
	}
}

// Runs one instruction chosen by its high byte, whose low bits often carry a field: the shift
// count, port number or auxiliary register. Memory operands go through the addressing helpers
// above, so each case deals mainly with the order of reads, register changes and writes.
void execute_one(tms32010_state *s, uint32_t hi)
{
	switch (hi)
	{
		case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:   // ADD
		case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x0e: case 0x0f:
			// The sign is extended to 32 bits before the shift, so a negative operand stays
			// negative: FFF0h shifted by 4 adds FFFFFF00h.
			s->ALU.d = sext16(get_data(s)) << shift_field(s);
			add_acc(s, s->ALU.d);
			break;
		case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17:   // SUB
		case 0x18: case 0x19: case 0x1a: case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f:
			s->ALU.d = sext16(get_data(s)) << shift_field(s);
			sub_acc(s, s->ALU.d);
			break;
		case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27:   // LAC
		case 0x28: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d: case 0x2e: case 0x2f:
			s->ALU.d = sext16(get_data(s)) << shift_field(s);
			s->ACC.d = s->ALU.d;
			break;
		case 0x30: case 0x31:                                               // SAR
			// With AR0 = 5 and ARP = 0, opcode 30A8h (store AR0, then increment) writes 6 to
			// address 5.
			put_data(s, [&] { return s->AR[hi & 1]; });
			break;
		case 0x38: case 0x39:                                               // LAR
		{
			// The load comes after the side effects, so when the addressing register is also the
			// destination, the loaded word replaces the stepped value.
			const uint16_t v = get_data(s);
			s->ALU.d = v;
			s->AR[hi & 1] = v;
			break;
		}
		case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:   // IN
			// The port is read before the data address is worked out, and ALU holds the word until
			// the write.
			s->ALU.d = port_r(s, hi & 7);
			put_data(s, [&] { return s->ALU.w.l; });
			break;
		case 0x48: case 0x49: case 0x4a: case 0x4b: case 0x4c: case 0x4d: case 0x4e: case 0x4f:   // OUT
			s->ALU.d = get_data(s);
			port_w(s, hi & 7, s->ALU.w.l);
			break;
		case 0x50: put_data(s, [&] { return s->ACC.w.l; }); break;          // SACL
		case 0x58: case 0x59: case 0x5a: case 0x5b: case 0x5c: case 0x5d: case 0x5e: case 0x5f:   // SACH
			// The shift is made in ALU, so the accumulator itself does not change. ACC = 12345678h
			// with shift 4 gives 23456780h, and 2345h is stored.
			s->ALU.d = s->ACC.d << (hi & 7);
			put_data(s, [&] { return s->ALU.w.h; });
			break;
		case 0x60:                                                          // ADDH
		{
			// Only the high half takes part, and the low half survives even saturation: with OVM
			// set, 7FFF1234h plus 1 in the high half stays 7FFF1234h. This is why add_acc is not
			// used here.
			const uint32_t v = get_data(s);
			s->ALU.d = v;
			const uint32_t old = s->ACC.w.h, sum = (old + v) & 0xffff;
			s->ACC.w.h = uint16_t(sum);
			if ((~(old ^ v) & (old ^ sum)) & 0x8000)
			{
				s->STR |= uint16_t(TMS32010_OV | ONES);
				if (s->STR & TMS32010_OVM)
					s->ACC.w.h = (old & 0x8000) ? 0x8000 : 0x7fff;
			}
			break;
		}
		// The operand is zero-extended, unlike ADD, so FFFFh adds 65535.
		case 0x61: s->ALU.d = get_data(s); add_acc(s, s->ALU.d); break;              // ADDS
		case 0x62: s->ALU.d = uint32_t(get_data(s)) << 16; sub_acc(s, s->ALU.d); break;   // SUBH
		case 0x63: s->ALU.d = get_data(s); sub_acc(s, s->ALU.d); break;              // SUBS
		case 0x64:                                                          // SUBC
		{
			// One step of a restoring division. If the shifted divisor fits, the difference is
			// doubled and a quotient bit of 1 enters at the bottom; otherwise the accumulator is
			// just doubled. Sixteen steps on 7 with divisor 3 end at 00010002h: remainder 1 above,
			// quotient 2 below. OV and saturation are not involved.
			s->ALU.d = uint32_t(get_data(s)) << 15;
			const uint32_t diff = s->ACC.d - s->ALU.d;
			s->ALU.d = diff;
			s->ACC.d = int32_t(diff) >= 0 ? (diff << 1) + 1 : s->ACC.d << 1;
			break;
		}
		case 0x65: s->ALU.d = get_data(s); s->ACC.d = s->ALU.d << 16; break;         // ZALH
		case 0x66: s->ALU.d = get_data(s); s->ACC.d = s->ALU.d; break;               // ZALS
		case 0x67:                                                          // TBLR
			s->ALU.d = program_r(s, s->ACC.d & s->addr_mask);
			put_data(s, [&] { return s->ALU.w.l; });
			// The net effect of a push followed by a pop: the table access uses one stack level,
			// so the deepest entry is lost. Stack contents 1, 2, 3, 4 become 2, 2, 3, 4.
			s->STACK[0] = s->STACK[1];
			break;
		// No memory is touched; only the side effects count. In 6881h the AR stays put, bit 3 is
		// clear and bit 0 is 1, so ARP becomes 1. The direct form changes no register but
		// memaccess.
		case 0x68: calc_address(s); side_effects(s); break;                  // MAR, LARP
		case 0x69:                                                          // DMOV
			s->ALU.d = get_data(s);
			// Uses the address from before any AR step, so the copy lands next to the word just
			// read.
			data_w(s, s->memaccess + 1, s->ALU.w.l);
			break;
		case 0x6a: s->ALU.d = get_data(s); s->Treg = s->ALU.w.l; break;      // LT
		case 0x6b:                                                          // LTD
			// Loads T, copies the word one address up and adds the previous product, which is one
			// tap of a filter with a delay line. P is read as the last multiply left it; the new T
			// counts only from the next multiply.
			s->Treg = get_data(s);
			data_w(s, s->memaccess + 1, s->Treg);
			add_acc(s, s->Preg.d);
			break;
		case 0x6c: s->Treg = get_data(s); add_acc(s, s->Preg.d); break;      // LTA
		case 0x6d:                                                          // MPY
			s->ALU.d = sext16(get_data(s));
			s->Preg.d = uint32_t(int32_t(int16_t(s->Treg)) * int32_t(s->ALU.d));
			// Only 8000h times 8000h, both the most negative value, yields 40000000h; P then takes
			// C0000000h instead.
			if (s->Preg.d == 0x40000000u)
				s->Preg.d = 0xc0000000u;
			break;
		case 0x6e: s->STR = uint16_t((s->STR & ~TMS32010_DP) | (s->opcode.d & 1) | ONES); break;   // LDPK
		case 0x6f:                                                          // LDP
		{
			// The operand's address is formed with the old DP; the new page applies from the next
			// instruction.
			const uint16_t v = get_data(s);
			s->STR = uint16_t((s->STR & ~TMS32010_DP) | (v & 1) | ONES);
			break;
		}
		// The constant is zero-extended, so the upper byte of the register is cleared.
		case 0x70: case 0x71: s->AR[hi & 1] = uint16_t(low_byte(s)); break;  // LARK
		case 0x78: s->ACC.d ^= get_data(s); break;                          // XOR
		// The operand has a zero upper half, so AND clears the accumulator's upper 16 bits, while
		// XOR and OR keep theirs.
		case 0x79: s->ACC.d &= get_data(s); break;                          // AND
		case 0x7a: s->ACC.d |= get_data(s); break;                          // OR
		case 0x7b:                                                          // LST
		{
			no_arp_load(s);
			// INTM is taken out of the loaded word and kept from the current status, so LST can
			// neither enable nor disable interrupts. ARP and DP do come from memory, which is why
			// the opcode's own ARP load is suppressed first.
			s->ALU.d = get_data(s) & ~uint32_t(TMS32010_INTM);
			s->STR = uint16_t(s->ALU.d | (s->STR & TMS32010_INTM) | ONES);
			break;
		}
		case 0x7c:                                                          // SST
		{
			const uint16_t str = s->STR;
			no_arp_load(s);
			calc_address(s);
			// The direct form writes to page 1 whatever DP holds: field 05h goes to 85h. Status
			// can thus be saved without first setting the page.
			if (!(low_byte(s) & 0x80))
				s->memaccess = uint16_t(0x80 | (low_byte(s) & 0x7f));
			side_effects(s);
			data_w(s, s->memaccess, str);
			break;
		}
		case 0x7d:                                                          // TBLW
			// The data word is read first, then written to the program address in the
			// accumulator's low bits.
			s->ALU.d = get_data(s);
			program_w(s, s->ACC.d & s->addr_mask, s->ALU.w.l);
			s->STACK[0] = s->STACK[1];
			break;
		case 0x7e: s->ACC.d = low_byte(s); break;                           // LACK
		case 0x7f: extended(s, s->opcode.d & 0x1f); break;
		case 0x80: case 0x81: case 0x82: case 0x83: case 0x84: case 0x85: case 0x86: case 0x87:   // MPYK
		case 0x88: case 0x89: case 0x8a: case 0x8b: case 0x8c: case 0x8d: case 0x8e: case 0x8f:
		case 0x90: case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97:
		case 0x98: case 0x99: case 0x9a: case 0x9b: case 0x9c: case 0x9d: case 0x9e: case 0x9f:
		{
			// Sign-extends the 13-bit constant: 1FFFh becomes -1 and 1000h becomes -4096. The
			// product is at most 2 to the 27th in size, so P cannot overflow.
			const int32_t k = int32_t((s->opcode.d & 0x1fff) ^ 0x1000) - 0x1000;
			s->Preg.d = uint32_t(int32_t(int16_t(s->Treg)) * k);
			break;
		}
		case 0xf4:                                                          // BANZ
		{
			// The test sees the count before the decrement, and the decrement happens even when
			// the branch is not taken. A loop closed by BANZ with AR = 2 therefore runs three
			// times, leaving 1FFh in the low nine bits. The upper seven bits neither count nor
			// change.
			uint16_t &ar = s->AR[arp(s)];
			branch_if(s, (ar & 0x01ff) != 0);
			s->ALU.w.l = uint16_t(ar - 1);
			ar = uint16_t(((ar - 1) & 0x01ff) | (ar & 0xfe00));
			break;
		}
		case 0xf5:                                                          // BV
			// Taking the branch clears OV, so one overflow is reported once.
			if (s->STR & TMS32010_OV)
			{
				s->PC = operand(s);
				s->STR = uint16_t((s->STR & ~TMS32010_OV) | ONES);
			}
			else
				s->PC = uint16_t(s->PC + 1);
			break;
		// The pin is sampled through the I/O space, and a nonzero reading takes the branch.
		case 0xf6: branch_if(s, port_r(s, TMS32010_BIO) != 0); break;       // BIOZ
		case 0xf8:                                                          // CALL
		{
			// The target is fetched while PC still points at it; the return address is the word
			// after it.
			const uint16_t target = operand(s);
			push(s, uint32_t(s->PC) + 1);
			s->PC = uint16_t(target & s->addr_mask);
			break;
		}
		case 0xf9: s->PC = operand(s); break;                               // B
		case 0xfa: branch_if(s, int32_t(s->ACC.d) < 0); break;             // BLZ
		case 0xfb: branch_if(s, int32_t(s->ACC.d) <= 0); break;            // BLEZ
		case 0xfc: branch_if(s, int32_t(s->ACC.d) > 0); break;             // BGZ
		case 0xfd: branch_if(s, int32_t(s->ACC.d) >= 0); break;            // BGEZ
		case 0xfe: branch_if(s, s->ACC.d != 0); break;                     // BNZ
		case 0xff: branch_if(s, s->ACC.d == 0); break;                     // BZ
		default: illegal(s, 0); break;
	}
}

/* ----- execution ----- */

// The interrupt waits one instruction after MPY, MPYK and EINT.
inline bool blocks_interrupt(uint32_t op)
{
	const uint32_t hi = (op >> 8) & 0xff;
	return hi == 0x6d || (hi >= 0x80 && hi <= 0x9f) || (op & 0xffff) == 0x7f82;
}

// Called between instructions, while opcode still holds the previous one. Returning early leaves
// INTF set, so the request is tried again before the next instruction.
void take_interrupt(tms32010_state *s)
{
	if (blocks_interrupt(s->opcode.d) || (s->STR & TMS32010_INTM))
		return;
	logerror("TMS32010:  EXT INTERRUPT\n");
	s->INTF = 0;
	push(s, s->PC);
	// Masks further interrupts until the program executes EINT. The address pushed above is that
	// of the instruction not yet run.
	s->STR |= uint16_t(TMS32010_INTM | ONES);
	s->PC = 2;
	// This may bring icount to zero or below, yet the instruction at address 2 still runs in the
	// same pass of the loop.
	s->icount -= 3;
}

// Runs whole instructions until the budget is used up. The last one may overshoot, so the returned
// count can exceed cycles.
int32_t tms32010_execute(running_device *device, int32_t cycles)
{
	tms32010_state *s = get_safe_token(device);
	// Kept as a pointer and read on each pass, so a debugger hook switched on during a slice takes
	// effect at the next instruction.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	while (s->icount > 0)
	{
		if (__builtin_expect(s->INTF != 0, 0))
			take_interrupt(s);
		s->PREVPC = s->PC;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->PC);
		// Opcodes come through the decrypted view of the program, while branch targets in operand
		// are read raw.
		s->opcode.d = direct_read_decrypted_word(s->program, uint32_t(s->PC) << 1);
		// Must come before execution: operand, the return addresses and the illegal-opcode message
		// all count on PC being one past the opcode.
		s->PC = uint16_t(s->PC + 1);
		// The arithmetic helpers need this copy both as their input and to find the sign for
		// saturation.
		s->oldacc.d = s->ACC.d;
		const uint32_t hi = s->opcode.d >> 8;
		// an opcode without an instruction costs one cycle, so that a slice
		// over such words ends
		if (hi == 0x7f)
		{
			const uint32_t lo = s->opcode.d & 0x1f;
			s->icount -= cycle_table.extended[lo] != 0 ? cycle_table.extended[lo] : 1;
			extended(s, lo);
		}
		else
		{
			s->icount -= cycle_table.main[hi] != 0 ? cycle_table.main[hi] : 1;
			execute_one(s, hi);
		}
	}
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void tms32010_init(running_device *device, cpu_irq_callback)
{
	tms32010_state *s = get_safe_token(device);
#define TMS32010_SAVE(name, field) { "cpustate->" name, offsetof(tms32010_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		TMS32010_SAVE("PC", PC), TMS32010_SAVE("PREVPC", PREVPC), TMS32010_SAVE("STR", STR),
		TMS32010_SAVE("ACC.d", ACC.d), TMS32010_SAVE("ALU.d", ALU.d), TMS32010_SAVE("Preg.d", Preg.d),
		TMS32010_SAVE("Treg", Treg), TMS32010_SAVE("AR[0]", AR[0]), TMS32010_SAVE("AR[1]", AR[1]),
		TMS32010_SAVE("STACK[0]", STACK[0]), TMS32010_SAVE("STACK[1]", STACK[1]),
		TMS32010_SAVE("STACK[2]", STACK[2]), TMS32010_SAVE("STACK[3]", STACK[3]), TMS32010_SAVE("INTF", INTF),
		TMS32010_SAVE("icount", icount), TMS32010_SAVE("opcode.d", opcode.d), TMS32010_SAVE("oldacc.d", oldacc.d),
		TMS32010_SAVE("memaccess", memaccess), TMS32010_SAVE("addr_mask", addr_mask),
	};
	// clang-format on
#undef TMS32010_SAVE
	// Guards the list against an accidental change: adding or dropping a row alters what a saved
	// state contains. Pointers and the log flags are not in it.
	static_assert(sizeof(rows) / sizeof(rows[0]) == 19, "19 save-state items");
	cpu_core_register_save(device, s, rows);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->data = device_get_space(device, ADDRESS_SPACE_DATA);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
}

// Sets only what is listed here; T, P, the auxiliary registers and the stack keep their contents.
void tms32010_reset(running_device *device)
{
	tms32010_state *s = get_safe_token(device);
	// Lets each group of undefined opcodes be logged once more.
	s->logged = log_once{};
	s->PC = 0;
	// The fixed ones plus OVM and INTM: saturation on, interrupts masked, ARP and DP zero.
	s->STR = 0x7efe;
	s->ACC.d = 0;
	s->INTF = 0;
	// Limits stacked, called and table addresses to 12 bits, or 4096 words.
	s->addr_mask = 0x0fff;
}

// Nothing to undo, as init only registers save items and looks up pointers.
void tms32010_exit(running_device *) {}

void tms32010_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	tms32010_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + TMS32010_INT:
			// Only assertion counts: releasing the line does not withdraw the request, which stays
			// latched until the interrupt is taken or the chip is reset.
			if (info->i == ASSERT_LINE)
				s->INTF |= 0x80000000u;
			break;
		case CPUINFO_REGISTER + TMS32010_PC:
		case CPUINFO_REGISTER + REG_GENPC:     s->PC = uint16_t(v); break;
		case CPUINFO_REGISTER + TMS32010_STR:  s->STR = uint16_t(v); break;
		case CPUINFO_REGISTER + TMS32010_ACC:  s->ACC.d = v; break;
		case CPUINFO_REGISTER + TMS32010_PREG: s->Preg.d = v; break;
		case CPUINFO_REGISTER + TMS32010_TREG: s->Treg = uint16_t(v); break;
		case CPUINFO_REGISTER + TMS32010_AR0:  s->AR[0] = uint16_t(v); break;
		case CPUINFO_REGISTER + TMS32010_AR1:  s->AR[1] = uint16_t(v); break;
		case CPUINFO_REGISTER + TMS32010_STK3:
		case CPUINFO_REGISTER + REG_GENSP:     s->STACK[3] = uint16_t(v); break;
	}
}

// Writes 16 characters and a terminator, so out needs room for 17. The reset status 7EFEh gives
// ".MI.arp0.....dp0".
void flags_text(uint16_t str, char *out)
{
	// from bit 15 down: a letter or digit where set (or as the bit says), "?"
	// or "." otherwise
	static const char set[] = "OMI.arp0.....dp0";
	static const char clear[] = "...????0???????0";
	for (int i = 0; i < 16; i++)
	{
		const bool on = (str >> (15 - i)) & 1;
		char c = on ? set[i] : clear[i];
		// Bits 8 and 0 are the ARP and DP values, shown as digits after their labels.
		if (i == 7 || i == 15)
			c = on ? '1' : '0';
		out[i] = c;
	}
	out[16] = 0;
}

// clang-format off
constexpr cpu_core_facts tms32010_facts = {
	ENDIANNESS_BIG,
	{ { 16, 12, -1 }, { 16, 8, -1 }, { 16, 5, -1 }, {} },
	sizeof(tms32010_state),
	1, 0,               // input lines, default IRQ vector
	1, 4,               // clock multiplier, divider
	2, 4, 1, 3,         // instruction bytes, cycles
	"TMS32010", "Texas Instruments TMS32010", "1.22", "src/emu/cpu/tms32010/tms32010.cpp",
	"TMS32010 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void tms32010_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Questions about the type can come without a running chip. s is then null, and the register
	// cases leave info unchanged.
	tms32010_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto text = [&](const char *format, unsigned value) {
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, format, value);
	};
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_1: info->p = const_cast<addrmap_token *>(tms32010_ram); break;

		case CPUINFO_INPUT_STATE + TMS32010_INT: if (s != nullptr) info->i = (s->INTF & 0x80000000u) ? 1 : 0; break;

		case CPUINFO_REGISTER + TMS32010_PC:
		case CPUINFO_REGISTER + REG_GENPC:      if (s != nullptr) info->i = s->PC; break;
		case CPUINFO_REGISTER + REG_GENPCBASE:  if (s != nullptr) info->i = s->PREVPC; break;
		case CPUINFO_REGISTER + TMS32010_STR:   if (s != nullptr) info->i = s->STR; break;
		case CPUINFO_REGISTER + TMS32010_ACC:   if (s != nullptr) info->i = s->ACC.d; break;
		case CPUINFO_REGISTER + TMS32010_PREG:  if (s != nullptr) info->i = s->Preg.d; break;
		case CPUINFO_REGISTER + TMS32010_TREG:  if (s != nullptr) info->i = s->Treg; break;
		case CPUINFO_REGISTER + TMS32010_AR0:   if (s != nullptr) info->i = s->AR[0]; break;
		case CPUINFO_REGISTER + TMS32010_AR1:   if (s != nullptr) info->i = s->AR[1]; break;
		case CPUINFO_REGISTER + TMS32010_STK3:
		case CPUINFO_REGISTER + REG_GENSP:      if (s != nullptr) info->i = s->STACK[3]; break;

		// Hands out the live counter, which the execute loop tests on each pass, so a change made
		// through the pointer can shorten or extend the current slice.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(tms32010_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(tms32010_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(tms32010_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(tms32010_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(tms32010_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(tms32010_dasm); break;

		case CPUINFO_STR_FLAGS: if (s != nullptr) flags_text(s->STR, info->s); break;

		case CPUINFO_STR_REGISTER + TMS32010_PC:   if (s != nullptr) text("PC:%04X", s->PC); break;
		// The stack shifts instead of moving a pointer, so there is only a constant to show.
		case CPUINFO_STR_REGISTER + TMS32010_SP:   if (s != nullptr) text("SP:%X", 0); break;
		case CPUINFO_STR_REGISTER + TMS32010_STR:  if (s != nullptr) text("STR:%04X", s->STR); break;
		case CPUINFO_STR_REGISTER + TMS32010_ACC:  if (s != nullptr) text("ACC:%08X", s->ACC.d); break;
		case CPUINFO_STR_REGISTER + TMS32010_PREG: if (s != nullptr) text("P:%08X", s->Preg.d); break;
		case CPUINFO_STR_REGISTER + TMS32010_TREG: if (s != nullptr) text("T:%04X", s->Treg); break;
		case CPUINFO_STR_REGISTER + TMS32010_AR0:  if (s != nullptr) text("AR0:%04X", s->AR[0]); break;
		case CPUINFO_STR_REGISTER + TMS32010_AR1:  if (s != nullptr) text("AR1:%04X", s->AR[1]); break;
		case CPUINFO_STR_REGISTER + TMS32010_STK0: if (s != nullptr) text("STK0:%04X", s->STACK[0]); break;
		case CPUINFO_STR_REGISTER + TMS32010_STK1: if (s != nullptr) text("STK1:%04X", s->STACK[1]); break;
		case CPUINFO_STR_REGISTER + TMS32010_STK2: if (s != nullptr) text("STK2:%04X", s->STACK[2]); break;
		case CPUINFO_STR_REGISTER + TMS32010_STK3: if (s != nullptr) text("STK3:%04X", s->STACK[3]); break;

		// Whatever is not answered above, such as names, bus widths and clock factors, comes from
		// the constant facts table.
		default: cpu_core_default_info(tms32010_facts, state, info); break;
	}
}
