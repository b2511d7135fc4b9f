// psx.cpp - the PlayStation CPU interpreter (see psx.h).
//
// Delay slots live in two words: delayr says what the current instruction
// leaves pending (a load's register, a taken branch, a branch not taken) and
// delayv its value. An instruction reads its operands, then retires (which
// commits what the previous one left and moves pc on), then writes its own
// result or sets the next pending work. Multiplies and divides only record
// their operands; HI and LO are worked out when MFHI or MFLO read them.
//
// The execute loop, measured on bench_mips1's CRC-32 loop (callgrind for
// host instructions, the bench's own ratios for time): with one shared
// dispatch jump and pc and the count updated in the state record it took
// about 58 host instructions an instruction. Keeping the count and a fetch
// window in registers cut that by 7% and saved no time at all; what
// paid was pc in a register too (each instruction's pc no longer waits on
// the store of the one before) together with a dispatch jump per handler
// (the threaded loop below), and reading the operands in the handlers:
// about 42 host instructions and 40% less time. The R3000 loop is built the
// same way.
#include "emu/cpu/mips/psx.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/mips/gte.h"
#include "emu/cpu/mips/mips1loop.h"
#include "emu/cpu/mips/mipsdasm.h"
#include "emu/cpu/mips/psxdasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using mips_dasm::rd;
using mips_dasm::rs;
using mips_dasm::rt;
using mips_dasm::sa;
using mips_dasm::simm;

// Both values lie just past the register numbers 0 to 31, so one word can name a pending register
// or a pending branch. Zero means nothing is pending, which costs nothing because r0 cannot be
// loaded.
constexpr uint32_t DELAY_BRANCH = 32, DELAY_NOT_TAKEN = 33;
constexpr uint32_t SR_IEC = 0x1, SR_KUC = 0x2, SR_ISC = 0x10000, SR_BEV = 0x400000;
constexpr uint32_t SR_CU0 = 0x10000000, SR_CU2 = 0x40000000;
// The BEV vectors are used while SR_BEV is set, as after a reset, and the others once software has
// cleared it.
constexpr uint32_t GENERAL_BEV = 0xBFC00180, GENERAL = 0x80000080, DEBUG_BEV = 0xBFC00140, DEBUG = 0x80000040;

// Exception codes as they appear in Cause, where psx_exception shifts them up to bits 2 to 6.
enum
{
	EXC_INT = 0, EXC_ADEL = 4, EXC_ADES = 5, EXC_DBE = 7, EXC_SYS = 8, EXC_BP = 9, EXC_RI = 10, EXC_CPU = 11,
	EXC_OVF = 12
};

// Bits an MTC0 may change, by register.
constexpr uint32_t cop0_write_mask[16] = {
	0, 0, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0xFF80F03F, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xF04FFF3F, 0x00000300, 0, 0,
};

inline psxcpu_state *get_safe_token(running_device *device) { return static_cast<psxcpu_state *>(device->token); }

// Works out the values that each memory access tests, so it must run after every change to IsC or
// KUc in SR. In user mode bit 31 of an address is also a fault: the word mask is then 0x80000003,
// so 0x80001000 faults, while in kernel mode it is 3 and that address passes.
void set_modes(psxcpu_state *s)
{
	const uint32_t sr = s->cp0r[PSX_CP0_SR];
	s->bus_connected = (sr & SR_ISC) ? 0 : 1;
	const uint32_t user = (sr & SR_KUC) ? 0x80000000 : 0;
	s->byte_fault_mask = user;
	s->half_fault_mask = user | 1;
	s->word_fault_mask = user | 3;
}

// Expects s->pc at the instruction to be reported and s->op at the word whose coprocessor field
// goes into Cause. Callers holding pc elsewhere must store it first and reload it afterwards.
void psx_exception(psxcpu_state *s, int code, uint32_t bev_vector, uint32_t vector)
{
	// Bits 26 and 27 of the opcode, the coprocessor number, move to bits 28 and 29. A major op of
	// 18 gives coprocessor 2, or 0x20000000.
	uint32_t c = uint32_t(code) << 2 | ((s->op << 2) & 0x30000000);
	if (s->delayr == DELAY_BRANCH)
	{
		// In the delay slot of a taken branch EPC points back at the branch, so that returning
		// runs both again. TAR keeps the target, and the two top Cause bits record a delay slot
		// and a taken branch.
		s->cp0r[PSX_CP0_TAR] = s->delayv;
		s->cp0r[PSX_CP0_EPC] = s->pc - 4;
		c |= 0xC0000000;
	}
	else if (s->delayr == DELAY_NOT_TAKEN)
	{
		// After a branch not taken, execution would have gone on at the word after the delay slot,
		// so TAR gets that address and just the delay slot bit is set.
		s->cp0r[PSX_CP0_TAR] = s->pc + 4;
		s->cp0r[PSX_CP0_EPC] = s->pc - 4;
		c |= 0x80000000;
	}
	else
	{
		// A load still pending from the previous instruction lands now; otherwise the handler
		// would see, and save, the old register value.
		if (s->delayr != 0)
			s->r[s->delayr] = s->delayv;
		s->cp0r[PSX_CP0_EPC] = s->pc;
	}
	s->delayr = s->delayv = s->berr = 0;
	uint32_t &sr = s->cp0r[PSX_CP0_SR];
	s->pc = (sr & SR_BEV) ? bev_vector : vector;
	// Pushes the three mode and interrupt-enable pairs up by one and makes the current pair zero,
	// which is kernel mode with interrupts off. Low bits 0x03 become 0x0C; the oldest pair is
	// lost.
	sr = (sr & ~0x3Fu) | ((sr << 2) & 0x3F);
	// Has to follow the SR update, since the exception may have left user mode.
	set_modes(s);
	// The mask keeps the interrupt pending bits and clears the code, coprocessor and delay slot
	// fields for the new values.
	s->cp0r[PSX_CP0_CAUSE] = (s->cp0r[PSX_CP0_CAUSE] & 0x0FFFFF83) | c;
}

inline void general_exception(psxcpu_state *s, int code) { psx_exception(s, code, GENERAL_BEV, GENERAL); }

inline void address_error(psxcpu_state *s, int code, uint32_t address)
{
	// Recorded before the exception; psx_exception itself does not touch BadA.
	s->cp0r[PSX_CP0_BADA] = address;
	general_exception(s, code);
}

// Completes the current instruction, moving pc (the state record's or the
// execute loop's copy) on; true when its branch target faulted, with the
// exception taken and pc at its vector.
inline bool psx_retire_at(psxcpu_state *s, uint32_t &pc)
{
	// The common case is nothing pending. Otherwise the pending work is either a branch, which
	// replaces the step to the next word, or a register value that lands while pc moves on as
	// usual.
	const uint32_t pending = s->delayr;
	if (__builtin_expect(pending == 0, 1))
	{
		pc += 4;
		return false;
	}
	if (pending == DELAY_BRANCH)
	{
		pc = s->delayv;
		// Cleared before the target is tested: the branch is complete, so a fault on its target is
		// reported at the target itself and not as a delay slot.
		s->delayr = s->delayv = 0;
		if (__builtin_expect((pc & s->word_fault_mask) != 0, 0))
		{
			// address_error takes EPC from the state record and leaves the vector there, so a pc
			// held by the caller is copied in and back out.
			s->pc = pc;
			address_error(s, EXC_ADEL, pc);
			pc = s->pc;
			return true;
		}
		return false;
	}
	if (pending != DELAY_NOT_TAKEN)
		s->r[pending] = s->delayv;
	s->delayr = s->delayv = 0;
	pc += 4;
	return false;
}

inline bool psx_retire(psxcpu_state *s) { return psx_retire_at(s, s->pc); }

// Retires, then leaves value pending for reg (the load delay).
inline void psx_delayed_load(psxcpu_state *s, uint32_t reg, uint32_t value)
{
	// Retiring first lets the previous load land before its slot is reused. The new value shows up
	// one instruction later, when that instruction retires.
	psx_retire(s);
	s->delayr = reg;
	// With register 0 this leaves delayr at zero, so the load counts as nothing pending and its
	// value is dropped.
	s->delayv = reg != 0 ? value : 0;
}

// Leaves the branch pending: to target when taken.
inline void psx_pend_branch(psxcpu_state *s, bool taken, uint32_t target)
{
	// Expects the branch to have retired already, or the work left by the previous instruction
	// would be overwritten here.
	if (taken)
	{
		s->delayr = DELAY_BRANCH;
		s->delayv = target;
	}
	else
	{
		s->delayr = DELAY_NOT_TAKEN;
		s->delayv = 0;
	}
}

// The condition is evaluated by the caller, before the retire lands a pending load. The target is
// taken after it, when pc is at the delay slot: a branch at 0x80010000 with offset 0x10 goes to
// 0x80010014.
inline void psx_branch(psxcpu_state *s, bool taken, uint32_t target_offset)
{
	psx_retire(s);
	psx_pend_branch(s, taken, s->pc + target_offset);
}

// Called ahead of each read of HI or LO. With no operation recorded it leaves both as they are, so
// repeated reads and reads after MTHI or MTLO are fine.
void psx_multiplier_complete(psxcpu_state *s)
{
	const uint32_t a = s->multiplier_operand1, b = s->multiplier_operand2;
	switch (s->multiplier_operation)
	{
		case 1:
		{
			// Both operands are widened with their sign. 0xFFFFFFFF times 2 is -2, giving HI
			// 0xFFFFFFFF and LO 0xFFFFFFFE; the unsigned case below gives HI 1 with the same LO.
			const int64_t p = int64_t(int32_t(a)) * int32_t(b);
			s->lo = uint32_t(p);
			s->hi = uint32_t(uint64_t(p) >> 32);
			break;
		}
		case 2:
		{
			const uint64_t p = uint64_t(a) * b;
			s->lo = uint32_t(p);
			s->hi = uint32_t(p >> 32);
			break;
		}
		case 3:
			// Division by zero raises no exception. The quotient is 1 for a negative dividend and
			// all ones otherwise, and the remainder is the dividend. The test also keeps the host
			// from dividing by zero.
			if (b == 0)
			{
				s->lo = int32_t(a) < 0 ? 1 : 0xFFFFFFFF;
				s->hi = a;
			}
			else if (a == 0x80000000 && b == 0xFFFFFFFF)
			{
				// the quotient does not fit: the hardware gives the dividend and no remainder
				s->lo = 0x80000000;
				s->hi = 0;
			}
			else
			{
				// C++ division truncates toward zero and the remainder takes the dividend's sign,
				// which is the result wanted: -7 by 2 gives -3 and -1.
				s->lo = uint32_t(int32_t(a) / int32_t(b));
				s->hi = uint32_t(int32_t(a) % int32_t(b));
			}
			break;
		case 4:
			if (b == 0)
			{
				s->lo = 0xFFFFFFFF;
				s->hi = a;
			}
			else
			{
				s->lo = a / b;
				s->hi = a % b;
			}
			break;
		default: break;
	}
	// Marks the result as worked out, so a later MTHI or MTLO value is not overwritten by
	// computing it again.
	s->multiplier_operation = 0;
}

// The multiplier side of MTHI, MTLO, MULT(U) and DIV(U).
inline bool multiplier_issue(psxcpu_state *s, uint32_t op)
{
	// Must run before the instruction retires, so that it reads the registers without the load
	// still pending from the instruction before.
	const uint32_t a = s->r[rs(op)], b = s->r[rt(op)];
	switch (op & 63)
	{
		// Drops a multiply or divide that has not been completed. The half not written here then
		// keeps what the issue below put in it.
		case 17: s->multiplier_operation = 0; s->hi = a; return true;
		case 19: s->multiplier_operation = 0; s->lo = a; return true;
		case 24: case 25: case 26: case 27:
			// Functions 24 to 27 become operations 1 to 4: signed and unsigned multiply, then
			// signed and unsigned divide.
			s->multiplier_operation = (op & 63) - 23;
			s->multiplier_operand1 = a;
			s->multiplier_operand2 = b;
			// Interim contents of LO and HI. Completing the operation replaces them, but they stay
			// if MTHI or MTLO cancels it first.
			s->lo = a;
			if ((op & 63) >= 26)
				s->hi = 0;
			return true;
		default: return false;
	}
}

// Runs the multiplier or GTE part of the word in op without retiring it;
// 0 when it is a GTE command that cannot run (CU2 clear).
int psx_lookahead_issue(psxcpu_state *s, bool gte_allowed)
{
	// Callers place the word in s->op beforehand. Other kinds of instruction do nothing here, and
	// a GTE command is passed over when gte_allowed is false.
	const uint32_t op = s->op;
	if ((op >> 26) == 0)
		multiplier_issue(s, op);
	else if ((op >> 26) == 18 && (op & 0x02000000) && gte_allowed)
	{
		if ((s->cp0r[PSX_CP0_SR] & SR_CU2) == 0)
			return 0;
		gte_execute_command(s, op & 0x01FFFFFF);
	}
	return 1;
}

inline uint32_t fetch(psxcpu_state *s, uint32_t address) { return direct_read_decrypted_dword(s->program, address); }

inline uint32_t next_instruction_address(const psxcpu_state *s)
{
	// A branch target may itself be faulty, so the bits that would fault are removed before the
	// address is used for a fetch: in kernel mode 0x80010002 becomes 0x80010000.
	return s->delayr == DELAY_BRANCH ? (s->delayv & ~s->word_fault_mask) : s->pc + 4;
}

// Taken when interrupts are enabled and a pending bit in Cause has its mask bit set in SR (bits 8
// to 15 of both). Returns true when the exception was taken and s->pc has moved to its vector.
bool psx_interrupt_check(psxcpu_state *s)
{
	const uint32_t sr = s->cp0r[PSX_CP0_SR];
	if ((sr & SR_IEC) == 0 || (sr & s->cp0r[PSX_CP0_CAUSE] & 0xFF00) == 0)
		return false;
	// s->pc must already be at the next instruction to run. Its multiplier or GTE part is issued
	// although the interrupt comes first and EPC leads back to it, and its word also supplies the
	// coprocessor bits of Cause.
	s->op = fetch(s, s->pc);
	psx_lookahead_issue(s, true);
	general_exception(s, EXC_INT);
	return true;
}

// Stores value whole, so masking to the writable bits is up to the caller, as psx_cop0 does for
// MTC0. May end in an exception, so pc has to be in the state record and past the writing
// instruction.
void psx_cop0_write(psxcpu_state *s, int reg, uint32_t value)
{
	const uint32_t old = s->cp0r[reg];
	s->cp0r[reg] = value;
	if (reg == PSX_CP0_SR && ((old ^ value) & (SR_ISC | SR_KUC)) != 0)
		set_modes(s);
	// A write to SR can unmask an interrupt, and one to Cause can raise a software interrupt. Once
	// that is taken, s->pc is the vector and the check below no longer applies.
	if ((reg == PSX_CP0_SR || reg == PSX_CP0_CAUSE) && psx_interrupt_check(s))
		return;
	// Entering user mode while pc is in the upper half faults at once. With a taken branch pending
	// the test is left to the retire, which checks the branch target.
	if (reg == PSX_CP0_SR && s->delayr != DELAY_BRANCH && (s->pc & s->word_fault_mask) != 0)
		address_error(s, EXC_ADEL, s->pc);
}

void psx_set_irq_line(psxcpu_state *s, int line, int state)
{
	if (line < 0 || line > 5)
		return;
	const uint32_t bit = 0x400u << line;
	if (state == CLEAR_LINE)
	{
		s->cp0r[PSX_CP0_CAUSE] &= ~bit;
		psx_interrupt_check(s);
	}
	else if (state == ASSERT_LINE)
	{
		s->cp0r[PSX_CP0_CAUSE] |= bit;
		psx_interrupt_check(s);
		// The callback runs for each assertion, whether or not the interrupt was enabled and taken
		// just above.
		if (s->irq_callback != nullptr)
			(*s->irq_callback)(s->device, line);
	}
}

/* ----- the scratchpad window ----- */

void psx_map_scratchpad(psxcpu_state *s)
{
	// Two bits of the BIU register decide what the window is. With 0x08 clear both reads and
	// writes raise a bus error; with 0x08 and 0x80 set it is the dcache array as plain memory;
	// with 0x08 alone reads raise a bus error and the write side is unmapped. Must be run again
	// when either bit changes.
	address_space *space = s->program;
	if ((s->biu & 0x08) == 0)
		memory_install_handler32(space, 0x1F800000, 0x1F8003FF, 0, 0, psx_berr_r, "psx_berr_r", psx_berr_w,
		                         "psx_berr_w", 0);
	else if ((s->biu & 0x80) != 0)
		memory_install_ram(space, 0x1F800000, 0x1F8003FF, 0, 0, 1, 1, s->dcache);
	else
	{
		memory_install_handler32(space, 0x1F800000, 0x1F8003FF, 0, 0, psx_berr_r, "psx_berr_r", nullptr, nullptr, 0);
		memory_unmap_range(space, 0x1F800000, 0x1F8003FF, 0, 0, 0, 1, 1);
	}
}

/* ----- data accesses: the bus, or the cache arrays while IsC is set ----- */

uint32_t cache_read(psxcpu_state *s, uint32_t address)
{
	const uint32_t biu = s->biu;
	// Tag test mode returns the four low tag bits, plus 0x10 when the upper 20 address bits match
	// the tag. The tags are indexed by 16-byte line, 256 of them covering 4 KB.
	if (biu & 0x04)
	{
		if ((biu & 0x800) == 0)
			return 0;
		const uint32_t tag = s->icacheTag[(address >> 4) & 0xFF];
		return (tag & 0xF) | (((address ^ tag) & 0xFFFFF000) == 0 ? 0x10 : 0);
	}
	if (biu & 0x03)
		return 0;
	// Each enabled array contributes its word and the two are OR-ed when both are on. The icache
	// repeats every 4 KB and the dcache every 1 KB.
	return ((biu & 0x800) ? s->icache[(address >> 2) & 0x3FF] : 0) | ((biu & 0x80) ? s->dcache[(address >> 2) & 0xFF] : 0);
}

void cache_write(psxcpu_state *s, uint32_t address, uint32_t data)
{
	const uint32_t biu = s->biu;
	if (biu & 0x04)
	{
		// In tag test mode the line gets the address as its tag, with the four low bits taken from
		// the data.
		if (biu & 0x800)
			s->icacheTag[(address >> 4) & 0xFF] = (address & 0xFFFFF000) | (data & 0xF);
	}
	else if (biu & 0x03)
	{
		// Here the tag is stored with its four low bits clear, whatever the data is.
		if (biu & 0x800)
			s->icacheTag[(address >> 4) & 0xFF] = address & 0xFFFFF000;
	}
	else
	{
		// Plain isolated writes go to each enabled array, so one store can fill both.
		if (biu & 0x800)
			s->icache[(address >> 2) & 0x3FF] = data;
		if (biu & 0x80)
			s->dcache[(address >> 2) & 0xFF] = data;
	}
}

inline uint32_t psx_read_byte(psxcpu_state *s, uint32_t a)
{
	if (__builtin_expect(s->bus_connected != 0, 1))
		return memory_read_byte_32le(s->program, a);
	// The cache arrays hold whole words, so the byte is shifted down from its little-endian lane:
	// an address ending in 3 is shifted by 24.
	return (cache_read(s, a) >> (8 * (a & 3))) & 0xFF;
}

inline uint32_t psx_read_half(psxcpu_state *s, uint32_t a)
{
	if (__builtin_expect(s->bus_connected != 0, 1))
		return memory_read_word_32le(s->program, a);
	return (cache_read(s, a) >> (8 * (a & 2))) & 0xFFFF;
}

inline uint32_t psx_read_word(psxcpu_state *s, uint32_t a)
{
	if (__builtin_expect(s->bus_connected != 0, 1))
		return memory_read_dword_32le(s->program, a);
	return cache_read(s, a);
}

inline uint32_t psx_read_word_masked(psxcpu_state *s, uint32_t a, uint32_t mask)
{
	if (__builtin_expect(s->bus_connected != 0, 1))
		return memory_read_dword_masked_32le(s->program, a, mask);
	// The whole word comes back regardless of mask; the unaligned loads shift out the lanes they
	// did not ask for.
	return cache_read(s, a);
}

inline void psx_write_word(psxcpu_state *s, uint32_t a, uint32_t data)
{
	if (__builtin_expect(s->bus_connected != 0, 1))
		memory_write_dword_32le(s->program, a, data);
	else
		cache_write(s, a, data);
}

inline void psx_write_word_masked(psxcpu_state *s, uint32_t a, uint32_t data, uint32_t mask)
{
	if (__builtin_expect(s->bus_connected != 0, 1))
		memory_write_dword_masked_32le(s->program, a, data, mask);
	else
		cache_write(s, a, data);
}

/* ----- data breakpoints and the exceptions after an access ----- */

bool psx_data_break_check(psxcpu_state *s, uint32_t a, bool write)
{
	// Addresses from 0x1F000000 to 0x1FFFFFFF do not match a data breakpoint.
	if ((a & 0xFF000000) == 0x1F000000)
		return false;
	const uint32_t dcic = s->cp0r[PSX_CP0_DCIC];
	if ((dcic & 0x00800000) == 0)
		return false;
	const bool user = (s->cp0r[PSX_CP0_SR] & SR_KUC) != 0;
	// Bit 29 arms the breakpoint for kernel mode and bit 30 for user mode; the one for the current
	// mode has to be set.
	if (!(((dcic & 0x20000000) && !user) || ((dcic & 0x40000000) && user)))
		return false;
	// A write needs bits 27 and 25 of DCIC, a read bits 26 and 25.
	const uint32_t need = write ? 0x0A000000 : 0x06000000;
	if ((dcic & need) != need)
		return false;
	// Address bits that are zero in BDAM are ignored: a mask of 0xFFFFFFF0 matches all 16 bytes
	// around BDA.
	if (((a ^ s->cp0r[PSX_CP0_BDA]) & s->cp0r[PSX_CP0_BDAM]) != 0)
		return false;
	// The hit is recorded in the low status bits even when bit 31 is clear; that bit decides only
	// whether it also raises the exception.
	s->cp0r[PSX_CP0_DCIC] = (dcic & ~0x3Fu) | (write ? 0x15 : 0x0D);
	return (dcic & 0x80000000) != 0;
}

inline bool break_check(psxcpu_state *s, uint32_t a, bool write)
{
	// one test while no data breakpoint is armed
	return __builtin_expect((s->cp0r[PSX_CP0_DCIC] & 0x00800000) != 0, 0) && psx_data_break_check(s, a, write);
}

void psx_debug_break(psxcpu_state *s)
{
	// The access has not retired, so EPC is still its own address, or its branch when it sits in a
	// delay slot. The instruction after it has already started its multiplier or GTE part, which
	// is issued here first.
	s->op = fetch(s, next_instruction_address(s));
	psx_lookahead_issue(s, true);
	psx_exception(s, EXC_BP, DEBUG_BEV, DEBUG);
}

void psx_load_bus_error(psxcpu_state *s)
{
	// The value read is dropped and the target register is not changed. Of the following
	// instruction just the multiplier part is issued, not a GTE command.
	s->op = fetch(s, next_instruction_address(s));
	psx_lookahead_issue(s, false);
	general_exception(s, EXC_DBE);
}

// Reported one instruction late: the next instruction's multiplier or GTE
// work has already been issued.
void psx_store_bus_error(psxcpu_state *s)
{
	s->op = fetch(s, next_instruction_address(s));
	// A GTE command that cannot run stops the sequence here, and the error is reported at the
	// store itself.
	if (psx_lookahead_issue(s, true) == 0)
	{
		general_exception(s, EXC_DBE);
		return;
	}
	// Completing the store can itself fault when it sat in the delay slot of a branch with a bad
	// target. That exception has been taken already and replaces the bus error.
	if (psx_retire(s))
		return;
	// pc is now at the instruction after the store, which becomes EPC, and the word looked at is
	// the one beyond it.
	s->op = fetch(s, s->pc + 4);
	psx_lookahead_issue(s, false);
	general_exception(s, EXC_DBE);
}

/* ----- loads and stores ----- */

// Steps 1-3 of a load; false when it ended there.
inline bool load_checks(psxcpu_state *s, uint32_t a, uint32_t fault_mask)
{
	// The breakpoint test runs before the address test so that DCIC records the hit even if the
	// address faults, but the address error is the exception that gets taken.
	const bool trap = break_check(s, a, false);
	if (__builtin_expect((a & fault_mask) != 0, 0))
	{
		address_error(s, EXC_ADEL, a);
		return false;
	}
	if (__builtin_expect(trap, 0))
	{
		psx_debug_break(s);
		return false;
	}
	return true;
}

inline void load_finish(psxcpu_state *s, uint32_t reg, uint32_t value)
{
	// berr is set by psx_berr_r during the read, so it can be tested only after the access.
	// psx_exception clears it again.
	if (__builtin_expect(s->berr != 0, 0))
		psx_load_bus_error(s);
	else
		psx_delayed_load(s, reg, value);
}

// Runs after the data has been written, so unlike a load a store with a breakpoint has taken
// effect by the time the exception is raised. The breakpoint comes ahead of a bus error.
inline void store_finish(psxcpu_state *s, bool trap)
{
	if (__builtin_expect(trap, 0))
		psx_debug_break(s);
	else if (__builtin_expect(s->berr != 0, 0))
		psx_store_bus_error(s);
	else
		psx_retire(s);
}

void psx_load(psxcpu_state *s, uint32_t op)
{
	const uint32_t reg = rt(op);
	// The base register is read before the retire, so a load into it from the instruction just
	// before is not seen yet.
	uint32_t a = s->r[rs(op)] + simm(op);
	const uint32_t opcode = op >> 26;
	const uint32_t fault = opcode == 33 || opcode == 37 ? s->half_fault_mask
	                       : opcode == 35             ? s->word_fault_mask
	                                                  : s->byte_fault_mask;
	// LWL works on the whole aligned word, so its breakpoint and fault tests see the aligned
	// address. The byte offset is worked out again further down.
	if (opcode == 34)
		a &= ~3u;
	if (!load_checks(s, a, fault))
		return;
	uint32_t value;
	switch (opcode)
	{
		// Sign extension: a byte of 0x80 loads as 0xFFFFFF80, while case 36 gives 0x00000080.
		case 32: value = uint32_t(int32_t(int8_t(psx_read_byte(s, a)))); break;
		case 33: value = uint32_t(int32_t(int16_t(psx_read_half(s, a)))); break;
		case 35: value = psx_read_word(s, a); break;
		case 36: value = psx_read_byte(s, a); break;
		case 37: value = psx_read_half(s, a); break;
		default:
		{
			// LWL (34, a already aligned) and LWR (38): merge with rt or a pending load of it
			uint32_t base = s->r[reg];
			// Lets an LWL and LWR pair on one register run back to back without a delay: the
			// second merges into the value the first left pending. That pending load is then
			// dropped, because this one replaces it.
			if (reg != 0 && s->delayr == reg)
			{
				base = s->delayv;
				s->delayr = s->delayv = 0;
			}
			const uint32_t n = (s->r[rs(op)] + simm(op)) & 3;
			if (opcode == 34)
			{
				if (n == 3)
					value = psx_read_word(s, a);
				else
				{
					// For n = 1 the shift is 16: the two low bytes of the word become the top half
					// of the result, and the low half of the old register stays. n = 3 is handled
					// apart, as it would shift the host value by 32.
					const uint32_t shift = 24 - 8 * n;
					const uint32_t word = psx_read_word_masked(s, a, 0xFFFFFFFFu >> shift);
					value = (word << shift) | (base & (0xFFFFFFFFu >> (32 - shift)));
				}
			}
			else
			{
				if (n == 0)
					value = psx_read_word(s, a);
				else
				{
					// The mirror case: for n = 1 the shift is 8, so the upper three bytes of the
					// word move down and the old top byte stays. The mask tells the bus which
					// lanes are really read.
					const uint32_t shift = 8 * n;
					const uint32_t word = psx_read_word_masked(s, a & ~3u, 0xFFFFFFFFu << shift);
					value = (word >> shift) | (base & ~(0xFFFFFFFFu >> shift));
				}
			}
			break;
		}
	}
	load_finish(s, reg, value);
}

void psx_store(psxcpu_state *s, uint32_t op)
{
	// Read before the retire, so a load still pending for this register does not reach memory.
	const uint32_t value = s->r[rt(op)];
	uint32_t a = s->r[rs(op)] + simm(op);
	// Taken before SWL aligns the address below, since the lanes to write depend on it.
	const uint32_t n = a & 3;
	const uint32_t opcode = op >> 26;
	const uint32_t fault = opcode == 41 ? s->half_fault_mask : opcode == 43 ? s->word_fault_mask : s->byte_fault_mask;
	if (opcode == 42)
		a &= ~3u;
	// A hit is just remembered here: an address error comes first, and otherwise the store is
	// carried out before store_finish raises the breakpoint.
	const bool trap = break_check(s, a, true);
	if (__builtin_expect((a & fault) != 0, 0))
	{
		address_error(s, EXC_ADES, a);
		return;
	}
	switch (opcode)
	{
		// The bus takes a word address with the byte in its own lane: for n = 2 the value moves up
		// by 16 and the mask is 0x00FF0000.
		case 40: psx_write_word_masked(s, a & ~3u, value << (8 * n), 0xFFu << (8 * n)); break;
		case 41: psx_write_word_masked(s, a & ~3u, value << (8 * (n & 2)), 0xFFFFu << (8 * (n & 2))); break;
		case 43: psx_write_word(s, a, value); break;
		case 42:   // SWL
			// SWL stores the upper bytes of the register into the lower lanes: for n = 1 the value
			// shifts down by 16 with mask 0x0000FFFF. A full word needs no mask.
			if (n == 3)
				psx_write_word(s, a, value);
			else
				psx_write_word_masked(s, a, value >> (24 - 8 * n), 0xFFFFFFFFu >> (24 - 8 * n));
			break;
		default:   // SWR
			// SWR stores the lower bytes into the upper lanes: for n = 1 the value shifts up by 8
			// with mask 0xFFFFFF00.
			if (n == 0)
				psx_write_word(s, a, value);
			else
				psx_write_word_masked(s, a & ~3u, value << (8 * n), 0xFFFFFFFFu << (8 * n));
			break;
	}
	store_finish(s, trap);
}

// The four usable bits are 28 to 31 of SR, one for each coprocessor number.
inline bool cop_usable(const psxcpu_state *s, uint32_t z) { return (s->cp0r[PSX_CP0_SR] >> (28 + z)) & 1; }

void psx_lwc(psxcpu_state *s, uint32_t op)
{
	const uint32_t z = (op >> 26) & 3;
	const uint32_t a = s->r[rs(op)] + simm(op);
	const bool trap = break_check(s, a, false);
	// The order of the checks decides which exception wins: an unusable coprocessor, then a bad
	// address, then the breakpoint.
	if (!cop_usable(s, z))
	{
		general_exception(s, EXC_CPU);
		return;
	}
	if ((a & s->word_fault_mask) != 0)
	{
		address_error(s, EXC_ADEL, a);
		return;
	}
	if (trap)
	{
		psx_debug_break(s);
		return;
	}
	const uint32_t word = psx_read_word(s, a);
	if (s->berr != 0)
	{
		psx_load_bus_error(s);
		return;
	}
	// The word reaches the GTE register directly, without a load delay. For the other coprocessors
	// the read still takes place, with its possible bus error, and the word is dropped.
	psx_retire(s);
	if (z == 2)
		gte_data_write(s, int(rt(op)), word);
}

void psx_swc(psxcpu_state *s, uint32_t op)
{
	const uint32_t z = (op >> 26) & 3;
	const uint32_t a = s->r[rs(op)] + simm(op);
	const bool trap = break_check(s, a, true);
	if (!cop_usable(s, z))
	{
		general_exception(s, EXC_CPU);
		return;
	}
	if ((a & s->word_fault_mask) != 0)
	{
		address_error(s, EXC_ADES, a);
		return;
	}
	uint32_t word;
	// Coprocessor 2 supplies a GTE register. Coprocessors 1 and 3 are absent, and their stores
	// write the instruction word that follows.
	if (z == 2)
		word = gte_data_read(s, int(rt(op)));
	else if (z != 0)
		word = memory_read_dword_32le(s->program, s->pc + 4);
	else
	{
		// the absent coprocessor 0 store picks up a word of the instruction stream
		uint32_t from;
		if (s->delayr == DELAY_BRANCH)
			from = (s->delayv & 0xC) == 0xC ? s->delayv : s->delayv + 4;
		else
		{
			// The word depends on where pc lies in its 16-byte line: offsets 4 and 8 take the last
			// word of the line, and offsets 0 and 0xC take the word 8 bytes on. At 0x80010004 that
			// is 0x8001000C.
			const uint32_t bits = s->pc & 0xC;
			from = bits == 0 || bits == 0xC ? s->pc + 8 : s->pc | 0xC;
		}
		word = memory_read_dword_32le(s->program, from);
	}
	psx_write_word(s, a, word);
	store_finish(s, trap);
}

/* ----- coprocessors ----- */

void psx_cop_branch(psxcpu_state *s, uint32_t op, uint32_t z)
{
	if (!cop_usable(s, z))
	{
		general_exception(s, EXC_CPU);
		return;
	}
	// no condition input: BCzF always branches, BCzT never
	psx_branch(s, (op & 0x10000) == 0, simm(op) << 2);
}

void psx_cop0(psxcpu_state *s, uint32_t op)
{
	const uint32_t sel = rs(op);
	// Kernel mode may use coprocessor 0 whatever CU0 says, so this is true just for user mode with
	// CU0 clear.
	const bool user_without_cu0 = (s->cp0r[PSX_CP0_SR] & (SR_CU0 | SR_KUC)) == SR_KUC;
	if (sel == 0 || sel == 4)
	{
		const uint32_t reg = rd(op);
		// These registers do not exist on this CPU; they are the ones marked with "!" in
		// cp0_names. The test comes before the privilege test, so user code gets a reserved
		// instruction exception here as well.
		if (reg == 0 || reg == 1 || reg == 2 || reg == 4 || reg == 10)
			general_exception(s, EXC_RI);
		else if (reg >= 16)
			psx_retire(s);
		else if (user_without_cu0)
			general_exception(s, EXC_CPU);
		else if (sel == 0)
			psx_delayed_load(s, rt(op), s->cp0r[reg]);
		else
		{
			// Bits outside the mask keep their old value. For Cause the mask is 0x300, so software
			// can change just its two software interrupt bits; for BadA it is zero and the write
			// has no effect.
			const uint32_t mask = cop0_write_mask[reg];
			const uint32_t value = (mask & s->r[rt(op)]) | (~mask & s->cp0r[reg]);
			// rt is read first and the retire comes before the write, so an interrupt unmasked by
			// this write returns to the following instruction instead of repeating the MTC0.
			psx_retire(s);
			psx_cop0_write(s, int(reg), value);
		}
	}
	else if (sel == 2 || sel == 6)
		general_exception(s, EXC_RI);
	else if (sel == 8 || sel == 12)
		psx_cop_branch(s, op, 0);
	else if (op & 0x02000000)
	{
		switch (op & 0x1F)
		{
			case 1: case 2: case 6: case 8: general_exception(s, EXC_RI); break;
			case 16:
				if (user_without_cu0)
					general_exception(s, EXC_CPU);
				else
				{
					psx_retire(s);
					const uint32_t sr = s->cp0r[PSX_CP0_SR];
					// RFE undoes the push made by psx_exception: the two older mode pairs move
					// down and the oldest stays in place, so low bits 0x0C become 0x03. Going
					// through psx_cop0_write updates the fault masks and takes an interrupt that
					// is now enabled.
					psx_cop0_write(s, PSX_CP0_SR, (sr & ~0xFu) | ((sr >> 2) & 0xF));
				}
				break;
			default: psx_retire(s); break;
		}
	}
	else
		psx_retire(s);
}

// Coprocessors 1 and 3 are absent: their moves read the next instruction word.
void psx_cop_absent(psxcpu_state *s, uint32_t op, uint32_t z)
{
	if (!cop_usable(s, z))
	{
		general_exception(s, EXC_CPU);
		return;
	}
	switch (rs(op))
	{
		case 0: case 2: psx_delayed_load(s, rt(op), memory_read_dword_32le(s->program, s->pc + 4)); break;
		case 8: case 12: psx_cop_branch(s, op, z); break;
		default: psx_retire(s); break;
	}
}

void psx_cop2(psxcpu_state *s, uint32_t op)
{
	if (!cop_usable(s, 2))
	{
		general_exception(s, EXC_CPU);
		return;
	}
	switch (rs(op))
	{
		case 0: psx_delayed_load(s, rt(op), gte_data_read(s, int(rd(op)))); break;
		case 2: psx_delayed_load(s, rt(op), gte_control_read(s, int(rd(op)))); break;
		// The general register is read before the retire, so a load pending for it is not seen, as
		// with other operands.
		case 4: gte_data_write(s, int(rd(op)), s->r[rt(op)]); psx_retire(s); break;
		case 6: gte_control_write(s, int(rd(op)), s->r[rt(op)]); psx_retire(s); break;
		case 8: case 12: psx_cop_branch(s, op, 2); break;
		default:
			// Bit 25 marks a GTE command, and its low 25 bits are passed on. The remaining selects
			// do nothing but retire.
			if (op & 0x02000000)
				gte_execute_command(s, op & 0x01FFFFFF);
			psx_retire(s);
			break;
	}
}

__attribute__((cold, noinline)) void psx_unknown_opcode(psxcpu_state *s)
{
	logerror("%08x: unknown opcode %08x\n", s->pc, s->op);
	running_machine *machine = s->device->machine;
	// With the debugger on, the machine is stopped at the offending instruction before the
	// exception moves pc away.
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
		debug_cpu_halt_with_message(debug_cpu_get_visible_cpu(machine), "Internal breakpoint\n");
	if (machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
		debug_cpu_instruction_hook(s->device, s->pc);
	general_exception(s, EXC_RI);
}

/* ----- the instruction set ----- */

// What the execute loop keeps in registers besides the count and the fetch
// window (mips1loop.h): pc.
struct psx_loop : mips1_loop<psx_loop, psxcpu_state>
{
	// While the loop runs this is the current pc and the copy in the state record may be stale.
	// Code that reads or changes s->pc has to go through in_state or call_out.
	uint32_t pc;

	// Runs f on the state record's pc (core code that runs no outside code).
	template<class F> MIPS1_INLINE void in_state(psxcpu_state *s, F &&f)
	{
		s->pc = pc;
		f();
		pc = s->pc;
	}

	// Retiring, writing a result and leaving a branch pending, on the loop's pc.
	MIPS1_INLINE bool retire(psxcpu_state *s) { return psx_retire_at(s, pc); }
	// value is computed by the caller, before the retire lands a pending load. The write then
	// comes last, so when both go to the same register the result of this instruction wins.
	MIPS1_INLINE void retire_write(psxcpu_state *s, uint32_t reg, uint32_t value)
	{
		retire(s);
		if (reg != 0)
			s->r[reg] = value;
	}
	MIPS1_INLINE void branch(psxcpu_state *s, bool taken, uint32_t target_offset)
	{
		retire(s);
		psx_pend_branch(s, taken, pc + target_offset);
	}
	// Must follow retire(), which would otherwise consume this branch at once and skip the delay
	// slot.
	MIPS1_INLINE void jump(psxcpu_state *s, uint32_t target)
	{
		s->delayr = DELAY_BRANCH;
		s->delayv = target;
	}
};

/* ----- execution and life cycle ----- */

// Dispatch is threaded: every handler ends in its own copy of the fetch and
// the indirect jump (PSX_NEXT), which the host predicts from the handler it
// sits in far better than one shared jump.
int32_t psx_execute(running_device *device, int32_t cycles)
{
	// Entries 0 to 63 are the major ops and 64 to 127 the functions of major op 0, so op_96 is
	// ADD, function 32. Inserting or moving an entry shifts all the instructions after it.
	static const void *const dispatch[128] = {
		// 0, ..., 7
		&&op_unk,   &&op_1,     &&op_2,     &&op_3,     &&op_4,     &&op_5,     &&op_6,     &&op_7,     // 00
		&&op_8,     &&op_9,     &&op_10,    &&op_11,    &&op_12,    &&op_13,    &&op_14,    &&op_15,    // 08
		&&op_16,    &&op_17,    &&op_18,    &&op_19,    &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   // 10
		&&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   // 18
		&&op_load,  &&op_load,  &&op_load,  &&op_load,  &&op_load,  &&op_load,  &&op_load,  &&op_unk,   // 20
		&&op_store, &&op_store, &&op_store, &&op_store, &&op_unk,   &&op_unk,   &&op_store, &&op_unk,   // 28
		&&op_lwc,   &&op_lwc,   &&op_lwc,   &&op_lwc,   &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   // 30
		&&op_swc,   &&op_swc,   &&op_swc,   &&op_swc,   &&op_unk,   &&op_unk,   &&op_unk,   &&op_unk,   // 38
		&&op_64,    &&op_ri,    &&op_66,    &&op_67,    &&op_68,    &&op_ri,    &&op_70,    &&op_71,    // 40 special
		&&op_72,    &&op_73,    &&op_ri,    &&op_ri,    &&op_76,    &&op_77,    &&op_ri,    &&op_ri,    // 48
		&&op_80,    &&op_mul,   &&op_82,    &&op_mul,   &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    // 50
		&&op_mul,   &&op_mul,   &&op_mul,   &&op_mul,   &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    // 58
		&&op_96,    &&op_97,    &&op_98,    &&op_99,    &&op_100,   &&op_101,   &&op_102,   &&op_103,   // 60
		&&op_ri,    &&op_ri,    &&op_106,   &&op_107,   &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    // 68
		&&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    // 70
		&&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    &&op_ri,    // 78
	};
	psxcpu_state *s = get_safe_token(device);
	// Read through a pointer before each instruction, so switching the debugger hook on takes
	// effect while the loop is running.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	psx_loop l;
	l.pc = s->pc;
	l.icount = cycles;
	l.window.direct = &s->program->direct;
	l.window.load();
	uint32_t op;
	// the operands, read where a handler uses them: before it retires,
	// which may land the previous instruction's load
#define RS_VALUE (s->r[rs(op)])
#define RT_VALUE (s->r[rt(op)])
// s->op is kept up to date on each fetch because exceptions take the coprocessor number from it.
// The hook runs before the fetch.
#define PSX_FETCH() \
	do \
	{ \
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0)) \
			l.call_out(s, [device, s] { debug_cpu_instruction_hook(device, s->pc); }); \
		op = l.fetch(s, l.pc); \
		s->op = op; \
		goto *dispatch[mips1_dispatch_index(op)]; \
	} while (0)
// Counts the instruction that has just finished and leaves when the budget is used up, with pc at
// the next one.
#define PSX_NEXT() \
	do \
	{ \
		if (__builtin_expect(--l.icount <= 0, 0)) \
			goto done; \
		PSX_FETCH(); \
	} while (0)

	// Entered without counting, so at least one instruction runs even when cycles is zero.
	PSX_FETCH();
	op_64: l.retire_write(s, rd(op), RT_VALUE << sa(op)); PSX_NEXT();
	op_66: l.retire_write(s, rd(op), RT_VALUE >> sa(op)); PSX_NEXT();
	op_67: l.retire_write(s, rd(op), uint32_t(int32_t(RT_VALUE) >> sa(op))); PSX_NEXT();
	op_68: l.retire_write(s, rd(op), RT_VALUE << (RS_VALUE & 31)); PSX_NEXT();
	op_70: l.retire_write(s, rd(op), RT_VALUE >> (RS_VALUE & 31)); PSX_NEXT();
	op_71: l.retire_write(s, rd(op), uint32_t(int32_t(RT_VALUE) >> (RS_VALUE & 31))); PSX_NEXT();
	op_72: {
		const uint32_t target = RS_VALUE;   // read before a pending load lands
		l.retire(s);
		l.jump(s, target);
		PSX_NEXT();
	}
	op_73: {
		const uint32_t target = RS_VALUE;
		l.retire(s);
		l.jump(s, target);
		// After the retire pc is at the delay slot, so the link address is the word after that: a
		// JALR at 0x1000 stores 0x1008. The target was read earlier, so rd may be the same
		// register as rs.
		if (rd(op) != 0)
			s->r[rd(op)] = l.pc + 4;
		PSX_NEXT();
	}
	// No retire before the exception: EPC must be the address of the SYSCALL itself, so the
	// handler has to step past it.
	op_76: l.in_state(s, [s] { general_exception(s, EXC_SYS); }); PSX_NEXT();
	op_77: l.in_state(s, [s] { general_exception(s, EXC_BP); }); PSX_NEXT();
	op_80: psx_multiplier_complete(s); l.retire_write(s, rd(op), s->hi); PSX_NEXT();
	op_82: psx_multiplier_complete(s); l.retire_write(s, rd(op), s->lo); PSX_NEXT();
	// The operands are captured first, then the retire may land a load into one of those
	// registers.
	op_mul: multiplier_issue(s, op); l.retire(s); PSX_NEXT();
	op_96: {
		const uint32_t a = RS_VALUE, b = RT_VALUE, sum = a + b;
		// Signed overflow: the operands have equal signs and the sum has the other, as in
		// 0x7FFFFFFF + 1. The instruction then does not retire and rd keeps its value.
		if (((~(a ^ b)) & (a ^ sum)) & 0x80000000)
			l.in_state(s, [s] { general_exception(s, EXC_OVF); });
		else
			l.retire_write(s, rd(op), sum);
		PSX_NEXT();
	}
	op_97: l.retire_write(s, rd(op), RS_VALUE + RT_VALUE); PSX_NEXT();
	op_98: {
		const uint32_t a = RS_VALUE, b = RT_VALUE, diff = a - b;
		// For a difference, overflow needs operands of unlike sign and a result whose sign differs
		// from the first, as in 0x80000000 - 1.
		if (((a ^ b) & (a ^ diff)) & 0x80000000)
			l.in_state(s, [s] { general_exception(s, EXC_OVF); });
		else
			l.retire_write(s, rd(op), diff);
		PSX_NEXT();
	}
	op_99: l.retire_write(s, rd(op), RS_VALUE - RT_VALUE); PSX_NEXT();
	op_100: l.retire_write(s, rd(op), RS_VALUE & RT_VALUE); PSX_NEXT();
	op_101: l.retire_write(s, rd(op), RS_VALUE | RT_VALUE); PSX_NEXT();
	op_102: l.retire_write(s, rd(op), RS_VALUE ^ RT_VALUE); PSX_NEXT();
	op_103: l.retire_write(s, rd(op), ~(RS_VALUE | RT_VALUE)); PSX_NEXT();
	op_106: l.retire_write(s, rd(op), int32_t(RS_VALUE) < int32_t(RT_VALUE) ? 1 : 0); PSX_NEXT();
	op_107: l.retire_write(s, rd(op), RS_VALUE < RT_VALUE ? 1 : 0); PSX_NEXT();
	op_1: {
		const int32_t v = int32_t(s->r[rs(op)]);
		// Bit 16 of the word, the lowest bit of rt, chooses between the two conditions for each
		// value of rt.
		const bool taken = (op & 0x10000) ? v >= 0 : v < 0;
		l.branch(s, taken, simm(op) << 2);
		// The link is written whether or not the branch is taken. v was read earlier, so testing
		// r31 itself uses its old value.
		if (rt(op) == 16 || rt(op) == 17)
			s->r[31] = l.pc + 4;
		PSX_NEXT();
	}
	// The region bits come from pc after the retire, so from the delay slot's address.
	op_2: l.retire(s); l.jump(s, (l.pc & 0xF0000000) | ((op & 0x03FFFFFF) << 2)); PSX_NEXT();
	op_3: l.retire(s);
		l.jump(s, (l.pc & 0xF0000000) | ((op & 0x03FFFFFF) << 2));
		s->r[31] = l.pc + 4;
		PSX_NEXT();
	op_4: l.branch(s, s->r[rs(op)] == s->r[rt(op)], simm(op) << 2); PSX_NEXT();
	op_5: l.branch(s, s->r[rs(op)] != s->r[rt(op)], simm(op) << 2); PSX_NEXT();
	// The equality half compares with rt, which is register zero in an ordinary BLEZ.
	op_6: l.branch(s, int32_t(s->r[rs(op)]) < 0 || s->r[rs(op)] == s->r[rt(op)], simm(op) << 2); PSX_NEXT();
	op_7: l.branch(s, int32_t(s->r[rs(op)]) >= 0 && s->r[rs(op)] != s->r[rt(op)], simm(op) << 2); PSX_NEXT();
	op_8: {
		const uint32_t a = RS_VALUE, imm = simm(op), sum = a + imm;
		if (((~(a ^ imm)) & (a ^ sum)) & 0x80000000)
			l.in_state(s, [s] { general_exception(s, EXC_OVF); });
		else
			l.retire_write(s, rt(op), sum);
		PSX_NEXT();
	}
	op_9: l.retire_write(s, rt(op), s->r[rs(op)] + simm(op)); PSX_NEXT();
	op_10: l.retire_write(s, rt(op), int32_t(s->r[rs(op)]) < int32_t(simm(op)) ? 1 : 0); PSX_NEXT();
	// The immediate is sign-extended and then compared as unsigned, so 0xFFFF stands for
	// 0xFFFFFFFF and the result is 1 for each other register value.
	op_11: l.retire_write(s, rt(op), s->r[rs(op)] < simm(op) ? 1 : 0); PSX_NEXT();
	op_12: l.retire_write(s, rt(op), s->r[rs(op)] & (op & 0xFFFF)); PSX_NEXT();
	op_13: l.retire_write(s, rt(op), s->r[rs(op)] | (op & 0xFFFF)); PSX_NEXT();
	op_14: l.retire_write(s, rt(op), s->r[rs(op)] ^ (op & 0xFFFF)); PSX_NEXT();
	op_15: l.retire_write(s, rt(op), op << 16); PSX_NEXT();
	// Handlers that can reach the bus, the debugger or the interrupt callback use call_out;
	// in_state is for work that stays inside the core.
	op_16: l.call_out(s, [s, op] { psx_cop0(s, op); }); PSX_NEXT();
	op_17: l.call_out(s, [s, op] { psx_cop_absent(s, op, 1); }); PSX_NEXT();
	op_18: l.in_state(s, [s, op] { psx_cop2(s, op); }); PSX_NEXT();
	op_19: l.call_out(s, [s, op] { psx_cop_absent(s, op, 3); }); PSX_NEXT();
	op_load: l.call_out(s, [s, op] { psx_load(s, op); }); PSX_NEXT();
	op_store: l.call_out(s, [s, op] { psx_store(s, op); }); PSX_NEXT();
	op_lwc: l.call_out(s, [s, op] { psx_lwc(s, op); }); PSX_NEXT();
	op_swc: l.call_out(s, [s, op] { psx_swc(s, op); }); PSX_NEXT();
	op_ri: l.in_state(s, [s] { general_exception(s, EXC_RI); });   // the other special functions, silently
		PSX_NEXT();
	op_unk: l.call_out(s, [s] { psx_unknown_opcode(s); }); PSX_NEXT();

done:
#undef PSX_NEXT
#undef PSX_FETCH
#undef RT_VALUE
#undef RS_VALUE
	// The loop's copies go back to the state record, where the debugger and the next call pick
	// them up. The result is the number of instructions counted.
	s->pc = l.pc;
	s->icount = l.icount;
	return cycles - l.icount;
}

void psx_postload(running_machine *, void *param)
{
	psxcpu_state *s = static_cast<psxcpu_state *>(param);
	// a state file is outside input: a pending register past the file would be written out of bounds
	if (s->delayr > DELAY_NOT_TAKEN)
	{
		s->delayr = 0;
		s->delayv = 0;
	}
	// The bus flag and fault masks are not saved, and the scratchpad mapping follows the BIU
	// register, so all of them are rebuilt from the loaded values.
	set_modes(s);
	psx_map_scratchpad(s);
}

void psx_init(running_device *device, cpu_irq_callback irqcallback)
{
	psxcpu_state *s = get_safe_token(device);
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	// Each row gives a name, an offset, the element size and the element count. The multiplier
	// operation and operands are included because a multiply may still be waiting to be worked out
	// when the state is saved.
	static const cpu_save_row rows[] = {
		{ "psxcpu->op", offsetof(psxcpu_state, op), 4, 1 },
		{ "psxcpu->pc", offsetof(psxcpu_state, pc), 4, 1 },
		{ "psxcpu->delayv", offsetof(psxcpu_state, delayv), 4, 1 },
		{ "psxcpu->delayr", offsetof(psxcpu_state, delayr), 4, 1 },
		{ "psxcpu->hi", offsetof(psxcpu_state, hi), 4, 1 },
		{ "psxcpu->lo", offsetof(psxcpu_state, lo), 4, 1 },
		{ "psxcpu->biu", offsetof(psxcpu_state, biu), 4, 1 },
		{ "psxcpu->r", offsetof(psxcpu_state, r), 4, 32 },
		{ "psxcpu->cp0r", offsetof(psxcpu_state, cp0r), 4, 16 },
		{ "psxcpu->cp2cr", offsetof(psxcpu_state, cp2cr), 4, 32 },
		{ "psxcpu->cp2dr", offsetof(psxcpu_state, cp2dr), 4, 32 },
		{ "psxcpu->icacheTag", offsetof(psxcpu_state, icacheTag), 4, 256 },
		{ "psxcpu->icache", offsetof(psxcpu_state, icache), 4, 1024 },
		{ "psxcpu->dcache", offsetof(psxcpu_state, dcache), 4, 256 },
		{ "psxcpu->multiplier_operation", offsetof(psxcpu_state, multiplier_operation), 4, 1 },
		{ "psxcpu->multiplier_operand1", offsetof(psxcpu_state, multiplier_operand1), 4, 1 },
		{ "psxcpu->multiplier_operand2", offsetof(psxcpu_state, multiplier_operand2), 4, 1 },
	};
	cpu_core_register_save(device, s, rows);
	// 33 is DELAY_NOT_TAKEN, the highest value delayr may hold.
	cpu_core_require_range(device, s->delayr, 0, 33, "delayed load");
	state_register_postload_callback(device->machine, psx_postload, s);
}

void psx_reset(running_device *device)
{
	psxcpu_state *s = get_safe_token(device);
	// Pending work from before the reset is dropped so that it cannot land in a register or move
	// pc later. The general registers and the cache arrays keep their contents.
	s->delayr = s->delayv = 0;
	s->multiplier_operation = 0;
	set_modes(s);
	psx_map_scratchpad(s);
	// Starts in kernel mode with interrupts off and the BEV vectors selected. The call also
	// updates the fault masks if the old SR had other mode bits.
	psx_cop0_write(s, PSX_CP0_SR, SR_BEV);
	s->cp0r[PSX_CP0_CAUSE] = 0;
	s->cp0r[PSX_CP0_PRID] = 2;
	s->cp0r[PSX_CP0_DCIC] = 0;
	s->cp0r[PSX_CP0_BPCM] = 0xFFFFFFFF;
	s->cp0r[PSX_CP0_BDAM] = 0xFFFFFFFF;
	// Set last, because the SR write above works on the old pc.
	s->pc = 0xBFC00000;
}

void psx_exit(running_device *) {}

/* ----- information ----- */

const char *const gpr_names[32] = { "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
	                                "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
	                                "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra" };
const char *const cp0_names[16] = { "!Index", "!Random", "!EntryLo", "BPC", "!Context", "BDA", "TAR", "DCIC",
	                                "BadA", "BDAM", "!EntryHi", "BPCM", "SR", "Cause", "EPC", "PRId" };
const char *const cp2d_names[32] = { "vxy0", "vz0",  "vxy1", "vz1",  "vxy2", "vz2",  "rgb",  "otz",
	                                 "ir0",  "ir1",  "ir2",  "ir3",  "sxy0", "sxy1", "sxy2", "sxyp",
	                                 "sz0",  "sz1",  "sz2",  "sz3",  "rgb0", "rgb1", "rgb2", "res1",
	                                 "mac0", "mac1", "mac2", "mac3", "irgb", "orgb", "lzcs", "lzcr" };
const char *const cp2c_names[32] = { "r11r12", "r13r21", "r22r23", "r31r32", "r33",    "trx",    "try",  "trz",
	                                 "l11l12", "l13l21", "l22l23", "l31l32", "l33",    "rbk",    "gbk",  "bbk",
	                                 "lr1lr2", "lr31g1", "lg2lg3", "lb1lb2", "lb3",    "rfc",    "gfc",  "bfc",
	                                 "ofx",    "ofy",    "h",      "dqa",    "dqb",    "zsf3",   "zsf4", "flag" };

// Shared by the numeric query and register_text. Returns false for an index that is not a register
// of this core, leaving v unset.
bool register_value(const psxcpu_state *s, uint32_t i, int64_t &v)
{
	if (i >= PSX_R0 && i <= PSX_R31)
		v = s->r[i - PSX_R0];
	else if (i >= PSX_CP0R0 && i <= PSX_CP0R15)
		v = s->cp0r[i - PSX_CP0R0];
	else if (i >= PSX_CP2DR0 && i <= PSX_CP2DR31)
		v = s->cp2dr[i - PSX_CP2DR0];
	else if (i >= PSX_CP2CR0 && i <= PSX_CP2CR31)
		v = s->cp2cr[i - PSX_CP2CR0];
	else
		switch (i)
		{
			case PSX_PC: case REG_GENPC: v = s->pc; break;
			case PSX_DELAYV: v = s->delayv; break;
			case PSX_DELAYR: v = s->delayr; break;
			case PSX_HI: v = s->hi; break;
			case PSX_LO: v = s->lo; break;
			case PSX_BIU: v = s->biu; break;
			case REG_GENSP: v = 0; break;
			default: return false;
		}
	v = int64_t(uint64_t(uint32_t(v)));
	return true;
}

void register_text(const psxcpu_state *s, uint32_t i, char *out)
{
	// Must keep the order of the register indexes from PSX_PC to PSX_BIU.
	static const char *const fixed[] = { "pc", "delayv", "delayr", "hi", "lo", "biu" };
	const char *name = nullptr;
	if (i >= PSX_PC && i <= PSX_BIU)
		name = fixed[i - PSX_PC];
	else if (i >= PSX_R0 && i <= PSX_R31)
		name = gpr_names[i - PSX_R0];
	else if (i >= PSX_CP0R0 && i <= PSX_CP0R15)
		name = cp0_names[i - PSX_CP0R0];
	else if (i >= PSX_CP2DR0 && i <= PSX_CP2DR31)
		name = cp2d_names[i - PSX_CP2DR0];
	else if (i >= PSX_CP2CR0 && i <= PSX_CP2CR31)
		name = cp2c_names[i - PSX_CP2CR0];
	else
		return;
	int64_t v = 0;
	register_value(s, i, v);
	if (i == PSX_DELAYR)
	{
		const uint32_t d = s->delayr;
		// Shows what is pending beside the raw value: register 2 prints as "02 v0", a taken branch
		// as "20 pc" and a branch not taken as "21 !pc".
		const char *target = d == 0 ? "" : d < 32 ? gpr_names[d] : d == 32 ? "pc" : d == 33 ? "!pc" : "?";
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "delayr  :%02x %s", unsigned(d & 0xFF), target);
	}
	else
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%-8s:%08x", name, unsigned(v));
}

void psx_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	psxcpu_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	if (code >= CPUINFO_INPUT_STATE && code <= CPUINFO_INPUT_STATE + 5)
	{
		psx_set_irq_line(s, int(code - CPUINFO_INPUT_STATE), int(v));
		return;
	}
	if (code < CPUINFO_REGISTER)
		return;
	const uint32_t i = code - CPUINFO_REGISTER;
	if (i >= PSX_R0 && i <= PSX_R31)
		s->r[i - PSX_R0] = v;
	else if (i >= PSX_CP0R0 && i <= PSX_CP0R15)
		psx_cop0_write(s, int(i - PSX_CP0R0), v);
	else if (i >= PSX_CP2DR0 && i <= PSX_CP2DR31)
		s->cp2dr[i - PSX_CP2DR0] = v;
	else if (i >= PSX_CP2CR0 && i <= PSX_CP2CR31)
		s->cp2cr[i - PSX_CP2CR0] = v;
	else
		switch (i)
		{
			case PSX_PC: case REG_GENPC: s->pc = v; break;
			case PSX_DELAYV: s->delayv = v; break;
			case PSX_DELAYR:
				// Larger values are ignored, because delayr is used as an index into the register
				// file when the load lands.
				if (v <= DELAY_NOT_TAKEN)
					s->delayr = v;
				break;
			case PSX_HI: s->hi = v; break;
			case PSX_LO: s->lo = v; break;
			case PSX_BIU: s->biu = v; break;
			default: break;
		}
}

// clang-format off
ADDRESS_MAP_START(psx_internal_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00800000, 0x1effffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0x1f800400, 0x1f800fff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0x20000000, 0x7fffffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0x80800000, 0x9effffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0xa0800000, 0xbeffffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0xc0000000, 0xfffdffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0xfffe0130, 0xfffe0133) AM_READWRITE(psx_biu_r, psx_biu_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(cxd8661r_internal_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x01000000, 0x1effffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0x1f800400, 0x1f800fff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0x20000000, 0x7fffffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0x81000000, 0x9effffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0xa1000000, 0xbeffffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0xc0000000, 0xfffdffff) AM_READWRITE(psx_berr_r, psx_berr_w)
	AM_RANGE(0xfffe0130, 0xfffe0133) AM_READWRITE(psx_biu_r, psx_biu_w)
ADDRESS_MAP_END
// clang-format on

constexpr cpu_core_facts psx_facts = {
	ENDIANNESS_LITTLE,
	{ { 32, 32, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, {} },
	sizeof(psxcpu_state),
	6, 0,               // input lines, default IRQ vector
	1, 4,               // clock multiplier, divider: one instruction per four clocks
	4, 4, 1, 40,        // instruction bytes, cycles
	"PSX CPU", "MIPS", "2.0", "src/emu/cpu/mips/psx.cpp",
	"PSX CPU core of the drux project, written from the published MIPS I instruction set",
};

} // anonymous namespace

uint32_t psx_berr_r(address_space *space, offs_t, uint32_t)
{
	// Just leaves a note: the access completes with zero, and load_finish or the store path raises
	// the exception afterwards.
	get_safe_token(space->device)->berr = 1;
	return 0;
}

void psx_berr_w(address_space *space, offs_t, uint32_t, uint32_t) { get_safe_token(space->device)->berr = 1; }

uint32_t psx_biu_r(address_space *space, offs_t, uint32_t) { return get_safe_token(space->device)->biu; }

void psx_biu_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	psxcpu_state *s = get_safe_token(space->device);
	const uint32_t old = s->biu;
	// Merges the written lanes, so a byte or halfword write keeps the rest of the register.
	s->biu = (old & ~mem_mask) | (data & mem_mask);
	// Remapping is done only when one of the two bits that psx_map_scratchpad looks at has
	// changed.
	if (((old ^ s->biu) & 0x88) != 0)
		psx_map_scratchpad(s);
}

void psx_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Queries may come without a running device or before it has its state. s is then null, and
	// the cases that need live state are skipped.
	psxcpu_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto value = [s](uint32_t index, int64_t &v) { return register_value(s, index, v); };
	const auto text = [s](uint32_t index, char *out) { register_text(s, index, out); };
	if (cpu_core_register_info(s != nullptr, code, 0xff, info, value, text))
		return;
	if (code >= CPUINFO_INPUT_STATE && code <= CPUINFO_INPUT_STATE + 5)
	{
		// Reads the line's level back from the Cause bit that psx_set_irq_line keeps.
		if (s != nullptr)
			info->i = (s->cp0r[PSX_CP0_CAUSE] >> (10 + code - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (code)
	{
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(psx_internal_map); break;
		case DEVICE_INFO_INTERNAL_MAP_1: case DEVICE_INFO_INTERNAL_MAP_2: info->p = nullptr; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(psx_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(psx_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(psx_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(psx_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(psx_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(psx_core_disassemble); break;
		case CPUINFO_STR_FLAGS: cpu_core_copy_text(info, " "); break;
		default: cpu_core_default_info(psx_facts, code, info); break;
	}
}

// Differs from the base CPU in its name and its internal map, where the bus error ranges begin at
// 16 MB instead of 8 MB. Everything else is passed on.
void cxd8661r_get_info(const device_config *config, running_device *running, uint32_t code, cpuinfo *info)
{
	switch (code)
	{
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, "CXD8661R"); break;
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(cxd8661r_internal_map); break;
		default: psx_get_info(config, running, code, info); break;
	}
}
