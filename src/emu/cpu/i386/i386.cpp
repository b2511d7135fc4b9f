// i386.cpp - the 80386-family core: flags, paging and memory access,
// effective addresses, segment loads, interrupt entry, the execute loop
// and the four devices' information answers (the x87 is i386fpu.cpp).
//
// The loop runs one step per instruction: prefixes set the step's state
// and let the loop fetch the next byte (a loop with a bound, never a nested
// call), so no interrupt comes between a prefix and its instruction. An
// exception an instruction raises is delivered after it, with EIP back at
// its first byte.
#include "emu/cpu/i386/i386.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/i386/i386dasm.h"
#include "emu/cpu/i386/i386priv.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/express.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>

#ifdef __FAST_MATH__
#error "the x87 unit relies on IEEE arithmetic: build without -ffast-math"
#endif

namespace i386core {

// Each pass clears the lowest set bit, so the loop runs once per set bit, and an even count gives
// 1, the sense of PF. For v = 6 the steps are 6 & 5 = 4 and 4 & 3 = 0: two bits, result 1. For v =
// 7 there are three, result 0.
constexpr uint8_t make_parity(int v)
{
	int bits = 0;
	for (int b = v; b != 0; b &= b - 1)
		bits++;
	return (bits & 1) == 0 ? 1 : 0;
}

// The macros nest so that P64(0), P64(64), P64(128) and P64(192) expand to the entries 0 to 255 in
// order. The argument goes unparenthesised into a sum, so pass it a constant or another sum.
#define P4(n) make_parity(n), make_parity(n + 1), make_parity(n + 2), make_parity(n + 3)
#define P16(n) P4(n), P4(n + 4), P4(n + 8), P4(n + 12)
#define P64(n) P16(n), P16(n + 16), P16(n + 32), P16(n + 48)
const uint8_t parity_table[256] = { P64(0), P64(64), P64(128), P64(192) };
#undef P4
#undef P16
#undef P64

/* ----- flags ----- */

uint32_t get_eflags(const S *s)
{
	// Bit 1 of EFLAGS reads as 1 on this family, hence the constant 0x2. Bits 0 to 14 are gathered
	// from one field per flag; everything above comes from s->eflags. The variants' masks all lie
	// above bit 15, so the two parts cannot overlap.
	const uint32_t low = uint32_t(s->CF) | 0x2 | uint32_t(s->PF) << 2 | uint32_t(s->AF) << 4 | uint32_t(s->ZF) << 6 |
	                     uint32_t(s->SF) << 7 | uint32_t(s->TF) << 8 | uint32_t(s->IF) << 9 | uint32_t(s->DF) << 10 |
	                     uint32_t(s->OF) << 11 | uint32_t(s->IOP1) << 12 | uint32_t(s->IOP2) << 13 |
	                     uint32_t(s->NT) << 14;
	return (low & 0xffff) | (s->eflags & s->eflags_mask);
}

// The inverse of get_eflags: the low flags go to their own fields, and s->eflags keeps just the
// high bits that the variant implements. An unimplemented high bit is dropped here and reads back
// as 0, which is how software tells the processors apart.
void set_eflags(S *s, uint32_t v)
{
	s->CF = v & 1;
	s->PF = (v >> 2) & 1;
	s->AF = (v >> 4) & 1;
	s->ZF = (v >> 6) & 1;
	s->SF = (v >> 7) & 1;
	s->TF = (v >> 8) & 1;
	s->IF = (v >> 9) & 1;
	s->DF = (v >> 10) & 1;
	s->OF = (v >> 11) & 1;
	s->IOP1 = (v >> 12) & 1;
	s->IOP2 = (v >> 13) & 1;
	s->NT = (v >> 14) & 1;
	// Code that tests VM reads this field, so the mask has to be set, as reset does, before the
	// first call.
	s->eflags = v & s->eflags_mask;
}

/* ----- paging ----- */

bool translate_paged(S *s, uint32_t linear, uint32_t &physical, bool write)
{
	// Counts each walk, also one that ends at an absent entry. Reset carries the count over.
	s->walks++;
	// Two-level walk: the top 10 bits of the linear address pick the directory entry, the next 10
	// the table entry, the last 12 the byte. For 0x00403025 these are entry 1 (offset 4), entry 3
	// (offset 12) and byte 0x025.
	const uint32_t pde = memory_read_dword_32le(s->program, (s->cr[3] & 0xfffff000) + (linear >> 22) * 4);
	uint32_t pa;
	if ((pde & 1) == 0)
		goto absent;
	// With CR4 bit 4 (PSE) on, a directory entry with bit 7 set maps a 4 MB page by itself: there
	// is no second level, and the low 22 bits come straight from the linear address.
	if ((s->cr[4] & 0x10) && (pde & 0x80))
		pa = (pde & 0xffc00000) | (linear & 0x003fffff);
	else
	{
		const uint32_t pte = memory_read_dword_32le(s->program, (pde & 0xfffff000) + ((linear >> 12) & 0x3ff) * 4);
		if ((pte & 1) == 0)
			goto absent;
		pa = (pte & 0xfffff000) | (linear & 0xfff);
	}
	// Written on success alone: after a false return the caller's physical address is unchanged
	// and must not be used.
	physical = pa & s->a20_mask;
	return true;
absent:
	// The first fault of an instruction wins. A later miss in the same instruction still returns
	// false but must not overwrite CR2 or the recorded vector. i386_translate relies on this test
	// to walk without leaving a trace.
	if (s->fault < 0)
	{
		s->cr[2] = linear;
		// In the page-fault error code bit 0 clear means "not present" and bit 1 means a write, so
		// the code is 2 or 0.
		fault(s, 14, true, write ? 2 : 0);
	}
	return false;
}

// Fetches one instruction byte through the page tables; the PC is not advanced here. On a miss the
// fault is already recorded and 0x90, the opcode of NOP, is handed back, so that dispatching it as
// an opcode does nothing before step delivers the fault.
uint8_t fetch_paged(S *s)
{
	uint32_t pa;
	if (!translate_paged(s, s->pc, pa, false))
		return 0x90;
	return direct_read_raw_byte(s->program, pa);
}

/* ----- effective addresses ----- */

uint32_t modrm_offset(S *s, uint32_t m, int &seg)
{
	// Values from 0xc0 up name a register and have no address, so callers must sort them out
	// first. The function consumes the SIB and displacement bytes from the instruction stream, so
	// it may run just once per operand, right after the ModRM byte was fetched.
	if (m >= 0xc0)
		throw emu_fatalerror("i386: Called modrm_to_EA with modrm value %02X !", m);
	const uint32_t mod = m >> 6, rm = m & 7;
	uint32_t off;
	if (!s->address_size)
	{
		// Base and index for the 16-bit forms, by rm: BX+SI, BX+DI, BP+SI, BP+DI, SI, DI, BP, BX.
		// An entry of -1 means there is no second register.
		static const int8_t base1[8] = { EBX, EBX, EBP, EBP, ESI, EDI, EBP, EBX };
		static const int8_t base2[8] = { ESI, EDI, ESI, EDI, -1, -1, -1, -1 };
		// Forms that use BP default to the stack segment. With mod 0, rm 6 is not BP but a bare
		// 16-bit displacement, so it stays with DS.
		seg = (rm == 2 || rm == 3 || (rm == 6 && mod != 0)) ? SS : DS;
		if (mod == 0 && rm == 6)
			off = fetch16(s);
		else
		{
			off = reg16(s, base1[rm]);
			if (base2[rm] >= 0)
				off += reg16(s, base2[rm]);
			// The 8-bit displacement is signed: 0xfe becomes 0xfffffffe, and the wrapping addition
			// subtracts 2.
			if (mod == 1)
				off += uint32_t(int32_t(int8_t(fetch8(s))));
			else if (mod == 2)
				off += fetch16(s);
		}
		// A 16-bit offset wraps inside its 64 KB segment: BX = 0xfff0 plus SI = 0x0020 gives
		// 0x10010, which becomes 0x0010.
		off &= 0xffff;
	}
	else
	{
		seg = DS;
		if (rm == 4)
		{
			// The SIB byte precedes any displacement in the stream, so it has to be fetched first.
			// 0x98 splits into scale 2, index 3 and base 0: EAX + EBX * 4.
			const uint32_t sib = fetch8(s);
			const uint32_t base = sib & 7, index = (sib >> 3) & 7;
			// Base 5 with mod 0 means a 32-bit displacement in place of EBP, and the segment stays
			// DS. With mod 1 or 2 the same code is EBP and selects SS.
			if (base == 5 && mod == 0)
				off = fetch32(s);
			else
			{
				off = reg32(s, int(base));
				if (base == 4 || base == 5)
					seg = SS;
			}
			// Index 4 would be ESP, which cannot be an index; the encoding means "no index".
			if (index != 4)
				off += reg32(s, int(index)) << (sib >> 6);
		}
		else if (rm == 5 && mod == 0)
			off = fetch32(s);
		else
		{
			off = reg32(s, int(rm));
			if (rm == 5)
				seg = SS;
		}
		if (mod == 1)
			off += uint32_t(int32_t(int8_t(fetch8(s))));
		else if (mod == 2)
			off += fetch32(s);
	}
	// Tested last, so that a prefix replaces whichever default the addressing form chose.
	if (s->segment_prefix)
		seg = int(s->segment_override);
	return off;
}

/* ----- segments ----- */

bool read_descriptor(S *s, uint16_t selector, i386_sreg &d)
{
	// Unpacks an 8-byte descriptor into d, except for the selector field, which the caller owns.
	// On false d is untouched. Bit 2 of the selector chooses the local table over the global one.
	uint32_t base, limit;
	if (selector & 4)
	{
		base = s->ldtr.base;
		limit = s->ldtr.limit;
	}
	else
	{
		base = s->gdtr.base;
		limit = s->gdtr.limit;
	}
	if (limit == 0 || uint32_t(selector) + 7 > limit)
		return false;
	// The low three selector bits are the privilege level and the table choice. Clearing them
	// leaves the index times 8: selector 0x0010 is entry 2 at offset 0x10.
	const uint32_t a = base + (selector & 0xfff8);
	const uint32_t lo = rd(s, a), hi = rd(s, a + 4);
	// Base and limit are scattered over both dwords. With lo = 0x0000ffff and hi = 0x00cf9a00 the
	// base is 0 and the raw limit 0xfffff.
	d.base = (lo >> 16) | ((hi & 0xff) << 16) | (hi & 0xff000000);
	d.limit = (lo & 0xffff) | (hi & 0x000f0000);
	// The granularity bit counts the limit in 4 KB units. Filling the low 12 bits with ones keeps
	// it the last valid offset: 0xfffff becomes 0xffffffff.
	if (hi & 0x00800000)
		d.limit = (d.limit << 12) | 0xfff;
	// The access byte goes to bits 0 to 7 and descriptor bits 20 to 23 to bits 12 to 15, with a
	// gap between: hi = 0x00cf9a00 gives 0xc09a. The state table's mask 0xf0ff follows this
	// layout.
	d.flags = uint16_t(((hi >> 8) & 0xff) | (((hi >> 20) & 0xf) << 12));
	d.d = (hi >> 22) & 1;
	return true;
}

// Rebuilds the cached part of a segment from the selector already stored in it, so callers write
// the selector first. Loading CS does not move the linear PC; reload_pc has to follow once EIP is
// right as well.
void load_segment(S *s, int seg)
{
	i386_sreg &r = s->sreg[seg];
	// Real mode recomputes the base alone. Limit, flags and the size bit keep what reset or an
	// earlier protected-mode load left there.
	if (!(s->cr[0] & CR0_PE))
	{
		r.base = uint32_t(r.selector) << 4;
		// Until the first far jump CS stays at the top of the address space, as after reset:
		// selector 0xf000 gives 0x000f0000, and subtracting 0x100000 wraps to 0xffff0000, the base
		// that i386_reset sets.
		if (seg == CS && !s->performed_intersegment_jump)
			r.base -= 0x100000;
		return;
	}
	// Virtual-8086 mode forms the base as real mode does, but it is entered from protected mode,
	// so limit, access byte and size bit are forced to those of a 64 KB 16-bit segment.
	if (s->eflags & EFLAGS_VM)
	{
		r.base = uint32_t(r.selector) << 4;
		r.limit = 0xffff;
		r.flags = seg == CS ? 0x9a : 0x92;
		r.d = 0;
		return;
	}
	i386_sreg d = r;
	if (read_descriptor(s, r.selector, d))
	{
		r.base = d.base;
		r.limit = d.limit;
		r.flags = d.flags;
		r.d = d.d;
	}
}

/* ----- interrupts ----- */

namespace {

// One entry through the real-mode table or the IDT. A fault on the way (a
// vector past the table's limit, a page fault reading the gate or pushing
// the frame) leaves s->fault set, the registers as they were, and false.
bool enter(S *s, int vector, bool from_irq, bool has_code, uint32_t code)
{
	// Expects s->fault to be negative on entry, since the check at the end takes any recorded
	// fault for its own. The three raise functions see to that.
	const bool pm = (s->cr[0] & CR0_PE) != 0;
	const uint32_t offset = uint32_t(vector) * (pm ? 8 : 4);
	// The entry's last byte must lie within the limit. With the reset limit 0x3ff, vector 255 in
	// real mode ends at 1020 + 3 = 1023 and just fits.
	if (offset + (pm ? 7 : 3) > s->idtr.limit)
	{
		// The error code is the gate's offset in the IDT, with bit 1 saying that it refers to that
		// table.
		fault(s, 13, true, uint32_t(vector) * 8 + 2);
		return false;
	}
	// Everything this function changes before it can know of a fault is copied here, for the
	// rollback below. A register newly changed on the way must join this list.
	const uint32_t esp = reg32(s, ESP), eip = s->eip;
	const i386_sreg cs = s->sreg[CS];
	const uint8_t tf = s->TF, iflag = s->IF;
	if (!pm)
	{
		// The frame is flags, CS, IP, the order IRET undoes. The flags are pushed before TF and IF
		// are cleared, so the return brings them back.
		push16(s, uint16_t(get_eflags(s)));
		push16(s, s->sreg[CS].selector);
		push16(s, uint16_t(s->eip));
		// A real-mode entry is the offset word followed by the segment word: vector 0x21 reads IP
		// at 0x84 and CS at 0x86. Reading a word also clears the high half of EIP.
		const uint16_t sel = rw(s, s->idtr.base + offset + 2);
		s->eip = rw(s, s->idtr.base + offset);
		s->sreg[CS].selector = sel;
		s->TF = 0;
		if (from_irq)
			s->IF = 0;
		load_segment(s, CS);
	}
	else
	{
		// The gate holds the selector in the high word of its first dword and splits the target
		// over both. lo = 0x00081234 with hi = 0x00008e00 gives selector 8, type 14 and target
		// 0x00001234.
		const uint32_t lo = rd(s, s->idtr.base + offset), hi = rd(s, s->idtr.base + offset + 4);
		const uint32_t type = (hi >> 8) & 0x1f;
		const uint16_t sel = uint16_t(lo >> 16);
		const uint32_t target = (hi & 0xffff0000) | (lo & 0xffff);
		// Types 14 and 15 are the 32-bit interrupt and trap gates. They push dwords, 12 bytes or
		// 16 with an error code; the other branch pushes words, 6 or 8 bytes.
		if (type == 14 || type == 15)
		{
			push32(s, get_eflags(s) & 0x00fcffff);
			push32(s, s->sreg[CS].selector);
			push32(s, s->eip);
			if (has_code)
				push32(s, code);
			s->TF = 0;
		}
		else
		{
			push16(s, uint16_t(get_eflags(s)));
			push16(s, s->sreg[CS].selector);
			push16(s, uint16_t(s->eip));
			if (has_code)
				push16(s, uint16_t(code));
		}
		// The selector goes in before load_segment, which reads it from there.
		s->sreg[CS].selector = sel;
		s->eip = target;
		if (type == 14)
			s->IF = 0;
		load_segment(s, CS);
	}
	// The pushes, table reads and segment load do not report failure; they leave it in s->fault.
	// One check at the end therefore covers all the steps, and the restored registers let the next
	// delivery start from the same stack and return address.
	if (s->fault >= 0)
	{
		reg32(s, ESP) = esp;
		s->eip = eip;
		s->sreg[CS] = cs;
		s->TF = tf;
		s->IF = iflag;
		return false;
	}
	// Fetching goes by the linear PC, which still points into the interrupted code until it is
	// recomputed from the new CS and EIP.
	reload_pc(s);
	return true;
}

// The double-fault classes: 0 benign, 1 contributory, 2 the page fault.
int fault_class(int vector)
{
	// Contributory are the divide error (0) and vectors 10 to 13; others, such as 6, are benign.
	// raise_exception compares the classes of two faults.
	if (vector == 14)
		return 2;
	return vector == 0 || (vector >= 10 && vector <= 13) ? 1 : 0;
}

// The core stops until RESET or NMI; the machine hears of it.
void shut_down(S *s)
{
	// Zeroing a positive count ends the loop and books the rest of the slice as used. A negative
	// count is an overdraft already spent, so it stays. The callback runs last, when the core's
	// state is settled.
	s->shutdown = 1;
	logerror("i386: shutdown: a fault while entering the double fault at %08X\n", s->pc);
	if (s->cycles > 0)
		s->cycles = 0;
	if (s->shutdown_callback != nullptr)
		(*s->shutdown_callback)(s->device);
}

} // anonymous namespace

// Enters a vector on behalf of a running instruction. The frame gets s->eip as it stands, so the
// handler must have fetched all its operand bytes before calling.
void raise_interrupt(S *s, int vector)
{
	// a fault of the instruction itself comes first; a fault on the way is
	// the instruction's too: the step delivers either
	if (s->fault < 0)
		enter(s, vector, true, false, 0);
}

// Delivers an exception with the return address in s->eip, retrying with another vector when the
// delivery itself faults. It returns once a handler is entered or the core is shut down.
void raise_exception(S *s, int vector, bool has_code, uint32_t code)
{
	// a second fault while delivering one: serially, or the double fault by
	// the classes of the two; a fault while delivering the double fault
	// shuts the core down
	s->fault = -1;
	for (;;)
	{
		// each delivery costs what an INT n does, so a handler that faults
		// at once still moves the clock
		charge(s, CYC_INT);
		// Real-mode frames carry no error code, so has_code takes effect in protected mode alone.
		// The mode is read afresh for each attempt.
		const bool pm = (s->cr[0] & CR0_PE) != 0;
		if (enter(s, vector, false, has_code && pm, code))
			return;
		// The vector is taken out before s->fault is cleared for the next attempt; fault_has_code
		// and fault_code stay valid beside it.
		const int second = s->fault;
		s->fault = -1;
		if (vector == 8)
		{
			shut_down(s);
			return;
		}
		// Vector 13 failing with 11 is contributory twice and becomes 8, as does 14 failing with
		// 14. Vector 13 failing with 14 is not a double fault: 14 is simply delivered next. The
		// longest usual chain is thus 6, 13, 14, 8, shutdown.
		const int first_class = fault_class(vector), second_class = fault_class(second);
		if ((first_class == 1 && second_class == 1) || (first_class == 2 && second_class != 0))
		{
			vector = 8;
			has_code = true;
			code = 0;
		}
		else
		{
			vector = second;
			has_code = s->fault_has_code;
			code = s->fault_code;
		}
	}
}

// Used for the IRQ taken in the loop and the NMI from set_line. No step is around it to pick up a
// fault of the entry, so it hands that to raise_exception itself.
void raise_external(S *s, int vector)
{
	if (s->fault >= 0 || enter(s, vector, true, false, 0))
		return;
	// a fault entering it is delivered with the address of the next instruction
	raise_exception(s, s->fault, s->fault_has_code, s->fault_code);
}

// Records vector 6 and returns; step rewinds EIP and delivers it. The PC is already past the
// opcode byte, hence the 1 subtracted for the log.
void invalid_opcode(S *s)
{
	logerror("i386: Invalid opcode %02X at %08X\n", s->opcode, s->pc - 1);
	fault(s, 6);
}

/* ----- the loop ----- */

namespace {

// One instruction with its prefixes; the exception it raised delivered.
I386_INLINE void step(S *s)
{
	// The D bit of CS gives the default operand and address size, and prefix handlers change these
	// fields for the current instruction alone. prev_eip marks the byte to which a fault returns.
	s->operand_size = s->address_size = s->sreg[CS].d;
	s->segment_prefix = 0;
	s->prev_eip = s->eip;
	for (int links = 0;;)
	{
		// Cleared before each dispatch; a handler that wants the next opcode run within the same
		// step sets it again. A handler that leaves it alone ends the step.
		s->chain = 0;
		s->opcode = fetch8(s);
		(s->operand_size ? s->handlers_32 : s->handlers_16)[s->opcode](s);
		// The count bounds a long run of prefixes, so that one step cannot go on for ever; a fault
		// breaks the chain at once.
		if (!s->chain || ++links >= 64 || s->fault >= 0)
			break;
		// SS loads and STI: their next instruction is not interrupted
		const uint8_t op = s->opcode;
		// The segment overrides (26, 2E, 36, 3E, 64, 65), the two size prefixes (66, 67) and LOCK
		// (F0). After one of these the state it set has to survive into the next opcode.
		const bool prefix = op == 0x26 || op == 0x2e || op == 0x36 || op == 0x3e || (op >= 0x64 && op <= 0x67) ||
		                    op == 0xf0;
		if (!prefix)
		{
			// A chained opcode that is not a prefix was a complete instruction. The next starts
			// with fresh defaults and its own prev_eip; otherwise a fault in it would return to
			// the STI or SS load before it and run that twice.
			s->operand_size = s->address_size = s->sreg[CS].d;
			s->segment_prefix = 0;
			s->prev_eip = s->eip;
		}
	}
	if (__builtin_expect(s->fault >= 0, 0))
	{
		// raise_exception pushes s->eip, so it is rewound first. The linear PC is a separate copy
		// and has to follow, also because shut_down logs it.
		s->eip = s->prev_eip;
		reload_pc(s);
		raise_exception(s, s->fault, s->fault_has_code, s->fault_code);
	}
}

// Two instances are compiled, so the plain loop carries no debugger test per instruction.
template<bool Hooked>
void loop(S *s)
{
	running_device *device = s->device;
	while (s->cycles > 0)
	{
		if (Hooked)
			debug_cpu_instruction_hook(device, s->pc);
		// The line is a level, polled before each step: a request that comes while IF is clear
		// waits here until IF is set, provided the line is still held.
		if (s->irq_state && s->IF)
		{
			s->cycles -= 2;
			// The callback acknowledges the request and supplies the vector, so it must be called
			// exactly once per interrupt taken.
			const int vector = (*s->irq_callback)(device, 0);
			raise_external(s, vector);
			// shut_down has zeroed the count, but that is tested at the top of the loop. Without
			// the break one more instruction would run.
			if (__builtin_expect(s->shutdown != 0, 0))
				break;
		}
		step(s);
	}
}

int32_t i386_execute(running_device *device, int32_t cycles)
{
	S *s = static_cast<S *>(cpu_get_context(device));
	s->cycles = s->base_cycles = cycles;
	reload_pc(s);
	// A stopped core still consumes its whole slice, and the time-stamp counter goes on counting.
	if (s->halted || s->shutdown)
	{
		s->tsc += uint64_t(cycles);
		return cycles;
	}
	// The choice holds for the whole slice: a hook flag changed while the loop runs takes effect
	// at the next call.
	if (__builtin_expect((device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
		loop<true>(s);
	else
		loop<false>(s);
	// The last instruction may take the count below zero, and that is reported too: a slice of 100
	// that ends at -3 returns 103.
	const int32_t used = cycles - s->cycles;
	s->tsc += uint64_t(int64_t(used));
	return used;
}

} // anonymous namespace

} // namespace i386core

using namespace i386core;

/* ----- the public helpers ----- */

uint32_t i386_get_eflags(const i386_cpu_state *s) { return get_eflags(s); }
void i386_set_eflags(i386_cpu_state *s, uint32_t value) { set_eflags(s, value); }

bool i386_translate(i386_cpu_state *s, uint32_t linear, uint32_t &physical)
{
	// Without paging the linear address is the physical one, apart from the A20 gate.
	if (!paging(s))
	{
		physical = linear & s->a20_mask;
		return true;
	}
	const int8_t keep = s->fault;
	const uint32_t cr2 = s->cr[2];
	// Any value from 0 up counts as a pending fault, so translate_paged neither writes CR2 nor
	// records a page fault. The real value is put back afterwards, whether or not the walk
	// succeeded.
	s->fault = 0;   // a probe: records nothing
	const bool ok = translate_paged(s, linear, physical, false);
	s->fault = keep;
	s->cr[2] = cr2;
	return ok;
}

uint8_t i386_read_byte(i386_cpu_state *s, uint32_t a) { return rb(s, a); }
uint16_t i386_read_word(i386_cpu_state *s, uint32_t a) { return rw(s, a); }
uint32_t i386_read_dword(i386_cpu_state *s, uint32_t a) { return rd(s, a); }
void i386_write_byte(i386_cpu_state *s, uint32_t a, uint8_t v) { wb(s, a, v); }
void i386_write_word(i386_cpu_state *s, uint32_t a, uint16_t v) { ww(s, a, v); }
void i386_write_dword(i386_cpu_state *s, uint32_t a, uint32_t v) { wd(s, a, v); }
void i386_load_segment(i386_cpu_state *s, int seg) { load_segment(s, seg); }

void i386_set_shutdown_callback(running_device *device, i386_shutdown_func callback)
{
	// The callback lives in the state block, which reset clears; i386_reset carries it over, so
	// setting it once is enough.
	static_cast<S *>(cpu_get_context(device))->shutdown_callback = callback;
}

uint32_t i386_segment_base(i386_cpu_state *s, uint32_t selector)
{
	// Real mode needs no table: selector 0x1234 gives 0x12340. In protected mode a selector
	// without a readable descriptor gives 0.
	if (!(s->cr[0] & CR0_PE))
		return (selector & 0xffff) << 4;
	i386_sreg d{};
	return read_descriptor(s, uint16_t(selector), d) ? d.base : 0;
}

uint32_t i386_segment_limit(i386_cpu_state *s, uint32_t selector)
{
	// Real mode has no descriptor to take a limit from, so the answer is 0, the same as for a
	// selector that is not found.
	if (!(s->cr[0] & CR0_PE))
		return 0;
	i386_sreg d{};
	return read_descriptor(s, uint16_t(selector), d) ? d.limit : 0;
}

// Converts with truncation toward zero, -2.7 to -2, and pins what does not fit; NaN becomes 0.
// Without these tests the cast would be undefined for such values.
int64_t i386_fpu_register_value(double v)
{
	if (std::isnan(v))
		return 0;
	// This literal is not representable as a double and rounds up to 2 to the power 63, the first
	// value out of range, so >= is the exact test.
	if (v >= 9223372036854775807.0)
		return std::numeric_limits<int64_t>::max();
	if (v <= -9223372036854775808.0)
		return std::numeric_limits<int64_t>::min();
	return int64_t(v);
}

/* ----- the devices ----- */

namespace {

// What differs between the four devices. i386_reset copies most of it into the state; name, family
// and fpu serve the information answers.
struct variant_facts
{
	const char *name;
	const char *family;
	// Handed to build_tables at reset, which fills the handler tables from it.
	uint32_t    opcode_mask;
	// The variant's first index in the cycle tables; it equals the row's position in variants.
	int         column;
	uint32_t    edx;
	uint32_t    cr0;
	uint16_t    cs_flags;
	// The EFLAGS bits above 15 that the variant implements; get_eflags and set_eflags both apply
	// it.
	uint32_t    eflags_mask;
	uint32_t    vendor[3];
	uint32_t    cpuid_max, version, features;
	// Read by common_info alone, to decide whether the device reports an exit function.
	bool        fpu;
};

// clang-format off
const variant_facts variants[4] = {
	{ "I386", "Intel 386", 0x0001, 0, 0x0308, 0x7ffffff0, 0x0000, 0x00030000, { 0, 0, 0 }, 0, 0, 0, false },
	{ "I486", "Intel 486", 0x0007, 1, 0x0403, 0x00000010, 0x009b, 0x00070000, { 0, 0, 0 }, 0, 0, 0, true },
	{ "PENTIUM", "Intel Pentium", 0x000f, 2, 0x0525, 0x00000010, 0x009b, 0x003b0000,
	  { 0x756e6547, 0x49656e69, 0x6c65746e }, 1, 0x00000525, 0x000001bf, true },
	{ "MEDIAGX", "Cyrix MediaGX", 0x800f, 3, 0x0441, 0x00000010, 0x009b, 0x00270000,
	  { 0x69727943, 0x736e4978, 0x64616574 }, 1, 0x00000441, 0x00000001, true },
};
// clang-format on

// Real-mode and protected-mode tables of each variant, zero where no record is.
struct cycle_tables
{
	// Indexed by variant, then 0 for real or 1 for protected mode, then the cycle entry.
	uint8_t t[4][2][CYC_ENTRIES];
};

// Turns the list of records into directly indexed tables during compilation, so charging an
// instruction needs no search.
constexpr cycle_tables make_cycle_tables()
{
	cycle_tables c{};
	for (const i386_cycle_record &r : i386_cycle_list)
		for (int v = 0; v < 4; v++)
			for (int mode = 0; mode < 2; mode++)
				c.t[v][mode][r.entry] = r.cycles[v][mode];
	return c;
}
constexpr cycle_tables cycles = make_cycle_tables();
// Two entries from different variants and modes, checked while compiling, so that swapped columns
// in the list stop the build.
static_assert(cycles.t[0][1][CYC_MOV_REG_SREG] == 18 && cycles.t[1][0][CYC_XADD_REG_MEM] == 4, "cycle spot values");

inline S *get_safe_token(running_device *device) { return static_cast<S *>(cpu_get_context(device)); }

// The index into variants. MediaGX carries the number 5860 and is reached as the remaining case,
// so a further variant needs its own test before it.
int variant_of(const S *s) { return s->variant == 386 ? 0 : s->variant == 486 ? 1 : s->variant == 586 ? 2 : 3; }

/* ----- the state table ----- */

#define I386_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(S, field), mask, size, flags, format)
// n counts bytes over the whole register file, four to a register: AL is 0, AH is 1, and BL is 12
// because EBX is register 3.
#define I386_BYTE(index, symbol, n) I386_ENTRY(index, symbol, reg.b[n], 0xff, 1, CSE_NOSHOW, " %02X")
// The low word of register n is word 2 * n, so AX and EAX are views of the same storage and need
// no copying between them.
#define I386_WORD(index, symbol, n) I386_ENTRY(index, symbol, reg.w[2 * n], 0xffff, 2, CSE_NOSHOW, " %04X")
#define I386_DWORD(index, symbol, n) I386_ENTRY(index, symbol, reg.d[n], 0xffffffff, 4, 0, " %08X")
#define I386_LONG(index, symbol, field) I386_ENTRY(index, symbol, field, 0xffffffff, 4, 0, " %08X")
#define I386_SHORT(index, symbol, field) I386_ENTRY(index, symbol, field, 0xffff, 2, 0, " %04X")
// the selector reloads the segment's cache; the flags keep the access byte and bits 20-23
#define I386_SEGMENT(index, name, n, base_flags) \
	I386_ENTRY(index, name, sreg[n].selector, 0xffff, 2, CSE_IMPORT, " %04X"), \
	I386_ENTRY(index##_BASE, name "BASE", sreg[n].base, 0xffffffff, 4, base_flags, " %08X"), \
	I386_LONG(index##_LIMIT, name "LIMIT", sreg[n].limit), \
	I386_ENTRY(index##_FLAGS, name "FLAGS", sreg[n].flags, 0xf0ff, 2, 0, " %04X")

// The x87 registers are the 486's and later's.
constexpr cpu_state_entry x87_row(cpu_state_entry entry)
{
	// These rows show for the mask 2 that set_state_table passes for the later variants, not for
	// the 386's mask 1.
	entry.validmask = 2;
	return entry;
}
// The register is not stored as a double or an integer, so the row works on st_view: export fills
// it before a read, import converts it back after a write.
#define I386_ST(n) x87_row(I386_ENTRY(X87_ST##n, "ST" #n, st_view[n], ~0ull, 8, CSE_IMPORT | CSE_EXPORT, " %s"))

// clang-format off
const cpu_state_entry i386_state_entries[] = {
	// the linear PC, recomputed from CS's base and EIP where they change
	I386_LONG(I386_PC, "PC", pc),
	I386_ENTRY(REG_GENPC, "GENPC", pc, 0xffffffff, 4, CSE_NOSHOW, " %08X"),
	I386_ENTRY(REG_GENPCBASE, "GENPCBASE", pcbase_view, 0xffffffff, 4, CSE_NOSHOW | CSE_EXPORT, " %08X"),
	I386_ENTRY(REG_GENSP, "GENSP", reg.d[ESP], 0xffffffff, 4, CSE_NOSHOW, " %08X"),
	I386_BYTE(I386_AL, "AL", 0),  I386_BYTE(I386_AH, "AH", 1),  I386_BYTE(I386_BL, "BL", 12), I386_BYTE(I386_BH, "BH", 13),
	I386_BYTE(I386_CL, "CL", 4),  I386_BYTE(I386_CH, "CH", 5),  I386_BYTE(I386_DL, "DL", 8),  I386_BYTE(I386_DH, "DH", 9),
	I386_WORD(I386_AX, "AX", EAX), I386_WORD(I386_BX, "BX", EBX), I386_WORD(I386_CX, "CX", ECX), I386_WORD(I386_DX, "DX", EDX),
	I386_WORD(I386_BP, "BP", EBP), I386_WORD(I386_SP, "SP", ESP), I386_WORD(I386_SI, "SI", ESI), I386_WORD(I386_DI, "DI", EDI),
	I386_ENTRY(I386_IP, "IP", eip, 0xffff, 2, CSE_NOSHOW | CSE_IMPORT, " %04X"),
	I386_DWORD(I386_EAX, "EAX", EAX), I386_DWORD(I386_ECX, "ECX", ECX), I386_DWORD(I386_EDX, "EDX", EDX),
	I386_DWORD(I386_EBX, "EBX", EBX), I386_DWORD(I386_EBP, "EBP", EBP), I386_DWORD(I386_ESP, "ESP", ESP),
	I386_DWORD(I386_ESI, "ESI", ESI), I386_DWORD(I386_EDI, "EDI", EDI),
	I386_ENTRY(I386_EIP, "EIP", eip, 0xffffffff, 4, CSE_IMPORT, " %08X"),
	I386_SEGMENT(I386_CS, "CS", CS, CSE_IMPORT), I386_SEGMENT(I386_SS, "SS", SS, 0), I386_SEGMENT(I386_DS, "DS", DS, 0),
	I386_SEGMENT(I386_ES, "ES", ES, 0),          I386_SEGMENT(I386_FS, "FS", FS, 0), I386_SEGMENT(I386_GS, "GS", GS, 0),
	I386_LONG(I386_EFLAGS, "EFLAGS", eflags),
	I386_LONG(I386_CR0, "CR0", cr[0]), I386_LONG(I386_CR1, "CR1", cr[1]), I386_LONG(I386_CR2, "CR2", cr[2]),
	I386_LONG(I386_CR3, "CR3", cr[3]), I386_LONG(I386_CR4, "CR4", cr[4]),
	I386_LONG(I386_DR0, "DR0", dr[0]), I386_LONG(I386_DR1, "DR1", dr[1]), I386_LONG(I386_DR2, "DR2", dr[2]),
	I386_LONG(I386_DR3, "DR3", dr[3]), I386_LONG(I386_DR4, "DR4", dr[4]), I386_LONG(I386_DR5, "DR5", dr[5]),
	I386_LONG(I386_DR6, "DR6", dr[6]), I386_LONG(I386_DR7, "DR7", dr[7]),
	I386_LONG(I386_TR6, "TR6", tr[6]), I386_LONG(I386_TR7, "TR7", tr[7]),
	I386_LONG(I386_GDTR_BASE, "GDTRBASE", gdtr.base), I386_SHORT(I386_GDTR_LIMIT, "GDTRLIMIT", gdtr.limit),
	I386_LONG(I386_IDTR_BASE, "IDTRBASE", idtr.base), I386_SHORT(I386_IDTR_LIMIT, "IDTRLIMIT", idtr.limit),
	I386_SHORT(I386_TR, "TR", task.segment), I386_LONG(I386_TR_BASE, "TRBASE", task.base),
	I386_LONG(I386_TR_LIMIT, "TRLIMIT", task.limit), I386_ENTRY(I386_TR_FLAGS, "TRFLAGS", task.flags, 0xf0ff, 2, 0, " %04X"),
	I386_SHORT(I386_LDTR, "LDTR", ldtr.segment), I386_LONG(I386_LDTR_BASE, "LDTRBASE", ldtr.base),
	I386_LONG(I386_LDTR_LIMIT, "LDTRLIMIT", ldtr.limit),
	I386_ENTRY(I386_LDTR_FLAGS, "LDTRFLAGS", ldtr.flags, 0xf0ff, 2, 0, " %04X"),
	x87_row(I386_SHORT(X87_CTRL, "FPU_CW", fpu_control_word)), x87_row(I386_SHORT(X87_STATUS, "FPU_SW", fpu_status_word)),
	I386_ST(0), I386_ST(1), I386_ST(2), I386_ST(3), I386_ST(4), I386_ST(5), I386_ST(6), I386_ST(7),
};
// clang-format on

#undef I386_ST
#undef I386_SEGMENT
#undef I386_SHORT
#undef I386_LONG
#undef I386_DWORD
#undef I386_WORD
#undef I386_BYTE
#undef I386_ENTRY

// The table over the state; the I386 has no x87 registers.
void set_state_table(S *s)
{
	// The table lies inside the state block, so it has to be built again when reset has cleared
	// that block. The variant must be set first.
	cpu_core_state_table(s->state_table, s, i386_state_entries, s->variant == 386 ? 1 : 2);
}

// The rows hold offsets, so one static table serves every device. The linear PC is not among them,
// since postload derives it.
void save_state_rows(S *s, running_device *device)
{
#define I386_SAVE(name, field, size, count) { "cpustate->" name, offsetof(S, field), size, count }
#define I386_SREG(n, i) \
	I386_SAVE("sreg[" n "].selector", sreg[i].selector, 2, 1), I386_SAVE("sreg[" n "].base", sreg[i].base, 4, 1), \
	I386_SAVE("sreg[" n "].limit", sreg[i].limit, 4, 1), I386_SAVE("sreg[" n "].flags", sreg[i].flags, 2, 1), \
	I386_SAVE("sreg[" n "].d", sreg[i].d, 4, 1)
	// clang-format off
	static const cpu_save_row rows[] = {
		I386_SAVE("reg.d", reg.d, 4, 8),
		I386_SREG("ES", 0), I386_SREG("CS", 1), I386_SREG("SS", 2), I386_SREG("DS", 3), I386_SREG("FS", 4), I386_SREG("GS", 5),
		I386_SAVE("eip", eip, 4, 1), I386_SAVE("prev_eip", prev_eip, 4, 1),
		I386_SAVE("CF", CF, 1, 1), I386_SAVE("DF", DF, 1, 1), I386_SAVE("SF", SF, 1, 1), I386_SAVE("OF", OF, 1, 1),
		I386_SAVE("ZF", ZF, 1, 1), I386_SAVE("PF", PF, 1, 1), I386_SAVE("AF", AF, 1, 1), I386_SAVE("IF", IF, 1, 1),
		I386_SAVE("TF", TF, 1, 1),
		I386_SAVE("cr", cr, 4, 5), I386_SAVE("dr", dr, 4, 8), I386_SAVE("tr", tr, 4, 8),
		I386_SAVE("idtr.base", idtr.base, 4, 1), I386_SAVE("idtr.limit", idtr.limit, 2, 1),
		I386_SAVE("gdtr.base", gdtr.base, 4, 1), I386_SAVE("gdtr.limit", gdtr.limit, 2, 1),
		I386_SAVE("task.base", task.base, 4, 1), I386_SAVE("task.segment", task.segment, 2, 1),
		I386_SAVE("task.limit", task.limit, 4, 1), I386_SAVE("task.flags", task.flags, 2, 1),
		I386_SAVE("ldtr.base", ldtr.base, 4, 1), I386_SAVE("ldtr.segment", ldtr.segment, 2, 1),
		I386_SAVE("ldtr.limit", ldtr.limit, 4, 1), I386_SAVE("ldtr.flags", ldtr.flags, 2, 1),
		I386_SAVE("irq_state", irq_state, 1, 1), I386_SAVE("performed_intersegment_jump", performed_intersegment_jump, 1, 1),
		I386_SAVE("nmi_state", nmi_state, 1, 1),
		// kept too: a restored machine would lose them otherwise
		I386_SAVE("shutdown", shutdown, 1, 1),
		I386_SAVE("eflags", eflags, 4, 1), I386_SAVE("IOP1", IOP1, 1, 1), I386_SAVE("IOP2", IOP2, 1, 1),
		I386_SAVE("NT", NT, 1, 1), I386_SAVE("halted", halted, 4, 1), I386_SAVE("a20_mask", a20_mask, 4, 1),
		I386_SAVE("tsc", tsc, 8, 1),
		I386_SAVE("fpu_sig", fpu_sig, 8, 8), I386_SAVE("fpu_exp", fpu_exp, 2, 8),
		I386_SAVE("fpu_control_word", fpu_control_word, 2, 1), I386_SAVE("fpu_status_word", fpu_status_word, 2, 1),
		I386_SAVE("fpu_tag_word", fpu_tag_word, 2, 1), I386_SAVE("fpu_top", fpu_top, 4, 1),
		I386_SAVE("fpu_ip", fpu_ip, 4, 1), I386_SAVE("fpu_dp", fpu_dp, 4, 1), I386_SAVE("fpu_cs", fpu_cs, 2, 1),
		I386_SAVE("fpu_ds", fpu_ds, 2, 1), I386_SAVE("fpu_opcode", fpu_opcode, 2, 1),
	};
	// clang-format on
#undef I386_SREG
#undef I386_SAVE
	cpu_core_register_save(device, s, rows);
	// the stack top numbers the tag word's pairs of bits
	cpu_core_require_index(device, s->fpu_top, 8, "FPU stack top");
}

void postload(running_machine *, void *param)
{
	S *s = static_cast<S *>(param);
	// Works from the restored selectors, CR0 and performed_intersegment_jump. CS has to be done
	// before reload_pc, which needs its base.
	for (int i = 0; i < 6; i++)
		load_segment(s, i);
	reload_pc(s);
}

// Sets up what belongs to the host side: callback, address spaces, state table and saved items.
// The registers get their values in i386_reset.
void init_common(running_device *device, cpu_irq_callback irqcallback, uint32_t variant)
{
	S *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// Comes before set_state_table, which picks its mask by it.
	s->variant = variant;
	set_state_table(s);
	save_state_rows(s, device);
	state_register_postload_callback(device->machine, postload, s);
}

void i386_init(running_device *d, cpu_irq_callback cb) { init_common(d, cb, 386); }
void i486_init(running_device *d, cpu_irq_callback cb) { init_common(d, cb, 486); }
void pentium_init(running_device *d, cpu_irq_callback cb) { init_common(d, cb, 586); }
void mediagx_init(running_device *d, cpu_irq_callback cb) { init_common(d, cb, 5860); }

void i386_reset(running_device *device)
{
	S *s = get_safe_token(device);
	// The memset below clears the entire block, so what must outlive a reset is held in locals and
	// put back. A new callback or lasting counter needs the same treatment.
	const cpu_irq_callback cb = s->irq_callback;
	const i386_shutdown_func shutdown_cb = s->shutdown_callback;
	const uint32_t variant = s->variant;
	const uint32_t walks = s->walks;
	const i386_ferr_func ferr = s->ferr_callback;
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	s->irq_callback = cb;
	s->shutdown_callback = shutdown_cb;
	s->ferr_callback = ferr;
	s->variant = variant;
	s->walks = walks;
	set_state_table(s);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	const variant_facts &v = variants[variant_of(s)];
	// Zero is a valid vector, the divide error, so the cleared field would count as a pending
	// fault. -1 means none.
	s->fault = -1;
	// The base does not match the selector times 16. Together with EIP 0xfff0 it puts the first
	// fetch at 0xfffffff0.
	s->sreg[CS].selector = 0xf000;
	s->sreg[CS].base = 0xffff0000;
	s->sreg[CS].limit = 0xffff;
	s->sreg[CS].flags = v.cs_flags;
	for (int i : { ES, SS, DS, FS, GS })
	{
		s->sreg[i].limit = 0xffff;
		s->sreg[i].flags = 0x0092;
	}
	s->eip = 0xfff0;
	// Room for 256 real-mode entries of 4 bytes, from address 0.
	s->idtr.limit = 0x03ff;
	// All ones means the gate is open. The zero left by the memset would turn every translated
	// address into 0.
	s->a20_mask = 0xffffffff;
	s->eflags_mask = v.eflags_mask;
	s->cr[0] = v.cr0;
	reg32(s, EDX) = v.edx;
	std::memcpy(s->cpuid_vendor, v.vendor, sizeof(v.vendor));
	s->cpuid_max_eax = v.cpuid_max;
	s->cpu_version = v.version;
	s->feature_flags = v.features;
	x87_reset(s);
	// Both modes' tables are set once, so a switch between real and protected mode needs no
	// reload.
	s->cycles_real = cycles.t[v.column][0];
	s->cycles_protected = cycles.t[v.column][1];
	build_tables(s, v.opcode_mask);
	// Comes last, as it needs the CS base and EIP set above.
	reload_pc(s);
}

void i386_exit(running_device *) {}

void set_line(S *s, int line, int state)
{
	if (line == I386_A20_LINE)
	{
		// A closed gate forces address bit 20 to zero: 0x00112345 becomes 0x00012345. The early
		// return keeps this line from waking a halted core.
		s->a20_mask = state ? 0xffffffff : 0xffefffff;
		return;
	}
	if (state)
		s->halted = 0;
	if (line == NMI_LINE)
	{
		// An edge: the entry is made on the change from clear to set, and a line held active does
		// not repeat it. Shutdown is lifted first, so the loop runs again with the handler at
		// vector 2.
		if (state && !s->nmi_state)
		{
			s->shutdown = 0;
			raise_external(s, 2);
		}
		s->nmi_state = uint8_t(state != 0);
		return;
	}
	// A level: the loop polls it, so nothing is entered from here.
	s->irq_state = uint8_t(state != 0);
}

void i386_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	S *s = get_safe_token(device);
	// The linear address of the current instruction's first byte, while PC may already be past its
	// operands.
	if (entry->index == REG_GENPCBASE)
		s->pcbase_view = s->sreg[CS].base + s->prev_eip;
	else if (entry->index >= X87_ST0 && entry->index <= X87_ST7)
		s->st_view[entry->index - X87_ST0] = uint64_t(i386_fpu_register_value(x87_st_double(s, int(entry->index - X87_ST0))));
}

void i386_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	// Runs after the new value has been written into its field and brings the values derived from
	// it into line.
	S *s = get_safe_token(device);
	switch (entry->index)
	{
		// A new CS base moves the PC but must not go through load_segment, which would compute the
		// base from the selector again and lose the one just written.
		case I386_IP: case I386_EIP: case I386_CS_BASE: reload_pc(s); break;
		case I386_CS: load_segment(s, CS); reload_pc(s); break;
		case I386_SS: load_segment(s, SS); break;
		case I386_DS: load_segment(s, DS); break;
		case I386_ES: load_segment(s, ES); break;
		case I386_FS: load_segment(s, FS); break;
		case I386_GS: load_segment(s, GS); break;
		default:
			// The integer in the view becomes the register's value, the counterpart of the
			// truncation on export.
			if (entry->index >= X87_ST0 && entry->index <= X87_ST7)
				x87_set_st_double(s, int(entry->index - X87_ST0), double(int64_t(s->st_view[entry->index - X87_ST0])));
			break;
	}
}

void i386_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	S *s = get_safe_token(device);
	// The text shows the value with its fraction, where the numeric view holds just the integer
	// part.
	if (entry->index >= X87_ST0 && entry->index <= X87_ST7)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%f", x87_st_double(s, int(entry->index - X87_ST0)));
}

void i386_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	S *s = get_safe_token(device);
	// Input lines are the one thing set this way; other requests are ignored. Any nonzero value
	// becomes 1.
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 64)
		set_line(s, int(state - CPUINFO_INPUT_STATE), info->i != 0 ? 1 : 0);
}

int i386_translate_address(running_device *device, int space, int, offs_t *address)
{
	S *s = get_safe_token(device);
	// Other spaces are not paged: their address stays as it is and the call succeeds. An absent
	// page returns 0 and leaves *address alone.
	if (space == ADDRESS_SPACE_PROGRAM)
	{
		uint32_t pa = 0;
		if (!i386_translate(s, *address, pa))
			return 0;
		*address = pa;
	}
	return 1;
}

uint32_t i386_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                          const uint8_t *opram, int options)
{
	S *s = get_safe_token(device);
	// The size comes from the CS loaded now, also when pc points into code of another segment.
	return s->sreg[CS].d ? x86_dasm32(device, buffer, pc, oprom, opram, options)
	                     : x86_dasm16(device, buffer, pc, oprom, opram, options);
}

// Called from debugger expressions; globalref is the device that owns the symbol table, and the
// selector is the single parameter.
uint64_t segbase_function(void *globalref, void *, uint32_t, const uint64_t *params)
{
	return i386_segment_base(get_safe_token(static_cast<running_device *>(globalref)), uint32_t(params[0]));
}

uint64_t seglimit_function(void *globalref, void *, uint32_t, const uint64_t *params)
{
	return i386_segment_limit(get_safe_token(static_cast<running_device *>(globalref)), uint32_t(params[0]));
}

void i386_debug_init(running_device *device)
{
	// Without debugger data or a symbol table there is nowhere to register the functions, which is
	// a normal case.
	_cpu_debug_data *debug = debug_cpu_get_data(device);
	if (debug == nullptr || debug->symtable == nullptr)
		return;
	symtable_add_function(debug->symtable, "segbase", nullptr, 1, 1, segbase_function);
	symtable_add_function(debug->symtable, "seglimit", nullptr, 1, 1, seglimit_function);
}

// clang-format off
constexpr cpu_core_facts i386_facts = {
	ENDIANNESS_LITTLE,
	{ { 32, 32, 0 }, {}, { 32, 32, 0 }, {} },
	sizeof(i386_cpu_state),
	32, 0,              // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 15, 1, 40,       // instruction bytes, cycles
	"I386", "Intel 386", "1.0", "src/emu/cpu/i386/i386.cpp",
	"80386-family core of the drux project, written from Intel's published programmer's references",
};
// clang-format on

void common_info(uint32_t state, running_device *running, cpuinfo *info, const variant_facts &v,
                 cpu_init_func init)
{
	// Questions may come before a device is running. Then s is null, the constant answers still
	// work, and those that need the state leave info untouched.
	S *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 32; break;
		case CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM:    info->i = 12; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:      if (s != nullptr) info->i = s->nmi_state; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:     if (s != nullptr) info->p = &s->cycles; break;
		case CPUINFO_PTR_STATE_TABLE:             if (s != nullptr) info->p = &s->state_table; break;
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(i386_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(i386_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = v.fpu ? reinterpret_cast<genf>(i386_exit) : nullptr; break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(i386_execute); break;
		// No burn function: i386_execute uses up the slice of a halted core itself.
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(i386_disassemble); break;
		case CPUINFO_FCT_TRANSLATE:    info->f = reinterpret_cast<genf>(i386_translate_address); break;
		case CPUINFO_FCT_DEBUG_INIT:   info->f = reinterpret_cast<genf>(i386_debug_init); break;
		case CPUINFO_FCT_IMPORT_STATE:  info->f = reinterpret_cast<genf>(i386_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE:  info->f = reinterpret_cast<genf>(i386_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING: info->f = reinterpret_cast<genf>(i386_export_string); break;
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%08X", get_eflags(s));
			break;
		case DEVICE_INFO_NAME:   cpu_core_copy_text(info, v.name); break;
		case DEVICE_INFO_FAMILY: cpu_core_copy_text(info, v.family); break;
		case CPUINFO_INPUT_STATE + 0:   if (s != nullptr) info->i = s->irq_state; break;
		default:
			if (state > CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + 35)
				info->i = 0;
			else
				cpu_core_default_info(i386_facts, state, info);
			break;
	}
}

} // anonymous namespace

void i386_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// The four entry points share one routine and differ in the row of facts and the init
	// function, so the row and init must name the same variant.
	common_info(state, running, info, variants[0], i386_init);
}

void i486_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(state, running, info, variants[1], i486_init);
}

void pentium_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(state, running, info, variants[2], pentium_init);
}

void mediagx_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(state, running, info, variants[3], mediagx_init);
}
