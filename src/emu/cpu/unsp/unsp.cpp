// unsp.cpp - the u'nSP.
//
// The instruction word splits into op0 (bits 12-15, the operation or the
// branch condition), opA (9-11, the destination), op1 (6-8, the operand
// form), opN (3-5) and opB (0-2, the source). Forms the disassembler shows
// as invalid are logged and cost 2 cycles; their length is the one the
// disassembler gives, so a slice over data ends. Code comes through the
// program space's direct region, data through the memory system's 16-bit
// big-endian accessors, at byte address word * 2.
#include "emu/cpu/unsp/unsp.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace {

using state = unsp_cpustate;

// Each pass of unsp_execute takes an interrupt if one is allowed, fetches one word and calls the
// opcode_table handler picked by its top ten bits; the handler fetches any operand word and
// charges its cycles to icount. Registers, flags and both segments live in the one state record,
// so a result written to SR or PC also changes flags, segments or control flow. unsp_set_info only
// records the interrupt lines; the loop acts on them. Init must run before reset, which already
// reads the program space. These indexes count from 0, the public UNSP_ ones from 1.
enum { SP = 0, R1, R2, R3, R4, BP, SR, PC };
constexpr uint16_t N = UNSP_N, Z = UNSP_Z, S = UNSP_S, C = UNSP_C;
// Word addresses have 22 bits: a 6-bit segment over a 16-bit offset.
constexpr uint32_t WORD_MASK = 0x3fffff;

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

inline uint16_t rd(state *s, uint32_t address)
{
	// The mask comes before the doubling, so an address past the top wraps in words. Word FFF7h is
	// read at byte 1FFEEh.
	return memory_read_word_16be(s->program, offs_t(address & WORD_MASK) << 1);
}

inline void wr(state *s, uint32_t address, uint16_t value)
{
	memory_write_word_16be(s->program, offs_t(address & WORD_MASK) << 1, value);
}

inline uint32_t code_address(const state *s)
{
	// With SR = 0242h and PC = 1234h the code segment is 2 and the address 021234h.
	return (uint32_t(s->r[SR] & 0x3f) << 16) | s->r[PC];
}

inline void set_code_address(state *s, uint32_t address)
{
	// Address bits above 21 are dropped, and the flags and data segment in SR are kept.
	s->r[PC] = uint16_t(address);
	s->r[SR] = uint16_t((s->r[SR] & ~0x3f) | ((address >> 16) & 0x3f));
}

inline uint16_t fetch(state *s)
{
	// PC is advanced here, so handlers see it already behind the word they were fetched from. When
	// PC wraps from FFFFh to 0 the code segment goes up by one, and segment 3Fh wraps to 0.
	const uint16_t w = direct_read_decrypted_word(s->program, offs_t(code_address(s)) << 1);
	if (__builtin_expect(++s->r[PC] == 0, 0))   // on into the next code segment
		s->r[SR] = uint16_t((s->r[SR] & ~0x3f) | ((s->r[SR] + 1) & 0x3f));
	return w;
}

__attribute__((noinline, cold)) void illegal(state *s, uint16_t op)
{
	// The logged address is one word back because fetch has moved on. Callers must therefore
	// report before they fetch an operand word.
	logerror("unsp illegal opcode %04x at %06x\n", unsigned(op), unsigned((code_address(s) - 1) & WORD_MASK));
}

// The word count the disassembler gives: two for the imm16 and A16 forms,
// CALL and GOTO.
inline bool two_words(uint16_t op)
{
	// Operation 14 is left out of the first test, so its op1 4 patterns count as one word.
	const unsigned op0 = op >> 12, op1 = (op >> 6) & 7, opN = (op >> 3) & 7;
	return (op0 <= 13 && op1 == 4 && opN >= 1 && opN <= 3) || (op0 == 15 && (op1 == 1 || op1 == 2));
}

/* ----- flags ----- */

inline void set_nz(state *s, uint16_t r)
{
	// S and C keep their values, so the logical operations, load and negate leave them as the last
	// addition or subtraction set them.
	s->r[SR] = uint16_t((s->r[SR] & ~(N | Z)) | ((r & 0x8000) ? N : 0) | (r == 0 ? Z : 0));
}

// a + b + carry with N, Z, S and C; subtraction passes b inverted
inline uint16_t add_flags(state *s, uint16_t a, uint16_t b, uint32_t carry)
{
	// For 3 - 5 the call is a = 3, b = FFFAh, carry = 1: the sum is FFFEh, so N and S are set and
	// C stays 0, meaning a borrow.
	const uint32_t sum = uint32_t(a) + b + carry;
	const uint16_t r = uint16_t(sum);
	const bool n = (r & 0x8000) != 0;
	// Overflow means that both operands have one sign and the result the other. 7FFFh + 1 gives
	// 8000h with N and overflow set, hence S = 0: the true sum is not negative.
	const bool v = ((~(a ^ b) & (a ^ r)) & 0x8000) != 0;
	s->r[SR] = uint16_t((s->r[SR] & ~(N | Z | S | C)) | (n ? N : 0) | (r == 0 ? Z : 0) | ((n != v) ? S : 0) |
	                    ((sum >> 16) ? C : 0));
	return r;
}

bool condition(const state *s, unsigned cc)
{
	const uint16_t f = s->r[SR];
	const bool n = f & N, z = f & Z, sg = f & S, c = f & C;
	switch (cc)
	{
		case 0: return !c;              // JB
		case 1: return c;               // JAE
		case 2: return !sg;             // JGE
		case 3: return sg;              // JL
		case 4: return !z;              // JNE
		case 5: return z;               // JE
		case 6: return !n;              // JPL
		case 7: return n;               // JMI
		case 8: return !c || z;         // JBE
		case 9: return c && !z;         // JA
		case 10: return z || sg;        // JLE
		// Overflow has no flag of its own. S was stored as N xor overflow, so after add_flags N
		// and S differ exactly when it occurred.
		case 11: return !z && !sg;      // JG
		case 12: return n == sg;        // JVC
		case 13: return n != sg;        // JVS
		// Only 14 arrives here, since execute_one hands operation 15 to special first.
		default: return true;           // JMP
	}
}

/* ----- the ALU operations ----- */

constexpr bool is_alu(unsigned op0)
{
	// Operation 13, the store, is deliberately absent: it needs its own path wherever it is
	// allowed. Operations 5, 7 and 14 have no form outside the branches.
	return op0 <= 4 || op0 == 6 || (op0 >= 8 && op0 <= 12);
}

// a op b; false when the operation keeps no result (CMP, TEST)
inline bool alu(state *s, unsigned op0, uint16_t a, uint16_t b, uint16_t &r)
{
	// The old carry is read before add_flags overwrites it.
	const uint32_t c = (s->r[SR] & C) ? 1 : 0;
	switch (op0)
	{
		case 0: r = add_flags(s, a, b, 0); return true;
		case 1: r = add_flags(s, a, b, c); return true;
		case 2: r = add_flags(s, a, uint16_t(~b), 1); return true;
		// C = 1 means no borrow is pending. 5 - 3 with C clear adds 5 + FFFCh + 0 and gives 1,
		// with C set again.
		case 3: r = add_flags(s, a, uint16_t(~b), c); return true;
		case 4: add_flags(s, a, uint16_t(~b), 1); return false;
		case 6: r = uint16_t(-b); set_nz(s, r); return true;
		case 8: r = uint16_t(a ^ b); set_nz(s, r); return true;
		case 9: r = b; set_nz(s, r); return true;
		case 10: r = uint16_t(a | b); set_nz(s, r); return true;
		case 11: r = uint16_t(a & b); set_nz(s, r); return true;
		default: set_nz(s, uint16_t(a & b)); return false;   // TEST
	}
}

inline void put(state *s, unsigned reg, uint16_t value)
{
	// A write to PC acts as a jump within the current code segment and costs two cycles on top of
	// what the form charges.
	s->r[reg] = value;
	if (reg == PC)
		s->icount -= 2;
}

// Rd = Rd op b
inline void alu_to_reg(state *s, unsigned op0, unsigned opA, uint16_t b)
{
	uint16_t r = 0;
	// alu stores the flags first, so with SR as the destination the result replaces the flags just
	// computed.
	if (alu(s, op0, s->r[opA], b, r))
		put(s, opA, r);
}

uint16_t shifted(const state *s, unsigned op1, unsigned opN, unsigned opB)
{
	// The low two bits of opN give a count of 1 to 4, and its bit 2 selects a right shift or
	// rotate. 8001h rotated right by 2 is 2000h or 4000h, that is 6000h. No flag is changed here.
	const uint16_t v = s->r[opB];
	const unsigned n = (opN & 3) + 1;
	if (op1 == 4)
		return uint16_t(int16_t(v) >> n);
	if (op1 == 5)
		return (opN & 4) ? uint16_t(v >> n) : uint16_t(v << n);
	return (opN & 4) ? uint16_t((v >> n) | (v << (16 - n))) : uint16_t((v << n) | (v >> (16 - n)));
}

/* ----- the special group (op0 15) ----- */

void special(state *s, uint16_t op)
{
	const unsigned opA = (op >> 9) & 7, op1 = (op >> 6) & 7, opN = (op >> 3) & 7, opB = op & 7, imm6 = op & 0x3f;
	if ((op1 == 0 || op1 == 4) && opN == 1 && opA != 7)   // MUL: R4:R3
	{
		// The source in opB is signed in both forms; op1 only decides how opA is read. FFFFh times
		// 2 gives R4:R3 = 0001FFFEh for op1 0 and FFFFFFFEh for op1 4. The largest product still
		// fits 32 bits, and both factors are read before R3 and R4 change.
		const int32_t a = op1 == 4 ? int32_t(int16_t(s->r[opA])) : int32_t(s->r[opA]);
		const uint32_t p = uint32_t(a * int32_t(int16_t(s->r[opB])));
		s->r[R3] = uint16_t(p);
		s->r[R4] = uint16_t(p >> 16);
		s->icount -= 12;
		return;
	}
	if (op1 == 1 || op1 == 2)
	{
		if (!((op1 == 1 && opA == 0) || (op1 == 2 && opA == 7)))
		{
			illegal(s, op);
			// The form is invalid but still two words long, so its operand word is consumed rather
			// than executed next.
			fetch(s);
			s->icount -= 2;
			return;
		}
		// The operand is fetched before the push, so that the saved PC points behind the whole
		// instruction.
		const uint16_t w = fetch(s);
		if (op1 == 1)   // CALL
		{
			// A push writes at SP and then lowers it, so SP stands on the next free word, in
			// segment 0. SR must be saved before set_code_address, as it carries the caller's code
			// segment.
			wr(s, s->r[SP], s->r[PC]);
			s->r[SP] = uint16_t(s->r[SP] - 1);
			wr(s, s->r[SP], s->r[SR]);
			s->r[SP] = uint16_t(s->r[SP] - 1);
			set_code_address(s, (uint32_t(imm6) << 16) | w);
			s->icount -= 9;
		}
		else   // GOTO
		{
			set_code_address(s, (uint32_t(imm6) << 16) | w);
			s->icount -= 5;
		}
		return;
	}
	if (op1 == 5 && opA == 0)
	{
		bool known = true;
		switch (imm6)
		{
			// Values 0 to 3 set both enables together, while 8, 9, 12 and 14 change one and leave
			// the other.
			case 0: s->irq_enable = 0; s->fiq_enable = 0; break;
			case 1: s->irq_enable = 1; s->fiq_enable = 0; break;
			case 2: s->irq_enable = 0; s->fiq_enable = 1; break;
			case 3: s->irq_enable = 1; s->fiq_enable = 1; break;
			case 8: s->irq_enable = 0; break;
			case 9: s->irq_enable = 1; break;
			case 12: s->fiq_enable = 0; break;
			case 14: s->fiq_enable = 1; break;
			case 37: break;   // NOP
			default: known = false; break;
		}
		if (!known)
			illegal(s, op);
		s->icount -= 2;
		return;
	}
	illegal(s, op);
	s->icount -= 2;
}

/* ----- PUSH, POP, RETF and RETI (op1 2) ----- */

void stack(state *s, uint16_t op)
{
	const unsigned op0 = op >> 12, opA = (op >> 9) & 7, opN = (op >> 3) & 7, opB = op & 7;
	// RETF (9A90h) is an ordinary pop of SR and PC: opA 5, opN 2. RETI (9A98h) has opN 3, which
	// would run past PC, so it is admitted by name and its count forced to 2. The limit opA + opN
	// <= 7 keeps the index inside r[].
	if (op0 == 9 && (op == 0x9a90 || op == 0x9a98 || (opA != 7 && opA + opN <= 7)))
	{
		const unsigned count = (op == 0x9a98) ? 2 : opN;
		for (unsigned i = 1; i <= count; i++)
		{
			// Popping raises the pointer before each read, the reverse of a push, and fills
			// registers upward from opA + 1.
			s->r[opB] = uint16_t(s->r[opB] + 1);
			s->r[opA + i] = rd(s, s->r[opB]);
		}
		// From here on the loop may take the next asserted line.
		if (op == 0x9a98)
			s->in_irq = 0;
		s->icount -= (op == 0x9a90 || op == 0x9a98) ? 8 : int32_t(2 * count + 4);
		return;
	}
	// The first half stops opA - i from going below register 0; the second only rejects opA 7 with
	// opN 0.
	if (op0 == 13 && !(opA + 1 < opN || opN + 6 < opA))
	{
		for (unsigned i = 0; i < opN; i++)
		{
			// Registers go out from opA downward. Pushing R1-R4 (opA 4, opN 4) stores R4 first, so
			// a pop with opA 0 and opN 4 meets R1 first and restores each one.
			wr(s, s->r[opB], s->r[opA - i]);
			s->r[opB] = uint16_t(s->r[opB] - 1);
		}
		s->icount -= int32_t(2 * opN + 4);
		return;
	}
	illegal(s, op);
	s->icount -= 2;
}

/* ----- one instruction ----- */

// One handler for each value of the top ten bits (op0, opA, op1).
template <unsigned HI> void execute_one(state *s, uint16_t op)
{
	// These fields are compile-time constants, so each instance keeps just its own path; opN and
	// opB are still decoded at run time.
	constexpr unsigned op0 = HI >> 6, opA = (HI >> 3) & 7, op1 = HI & 7;
	const unsigned opN = (op >> 3) & 7, opB = op & 7;
	const uint16_t imm6 = op & 0x3f;

	if (op0 == 15)
	{
		special(s, op);
		return;
	}
	if (opA == 7 && op1 < 2)   // branches
	{
		if (op0 != 15 && condition(s, op0))
		{
			// The offset counts from the word after the branch, so a backward branch by 1 repeats
			// itself. It is applied to the full 22-bit address and may cross into another code
			// segment.
			const uint32_t at = code_address(s);
			set_code_address(s, op1 == 0 ? at + imm6 : at - imm6);
			s->icount -= 4;
		}
		else
			s->icount -= 2;
		return;
	}
	constexpr bool alu_form = is_alu(op0);
	constexpr bool store = op0 == 13;
	switch (op1)
	{
		case 0:   // [BP+imm6]
			if (alu_form)
				alu_to_reg(s, op0, opA, rd(s, uint16_t(s->r[BP] + imm6)));
			else if (store)
				wr(s, uint16_t(s->r[BP] + imm6), s->r[opA]);
			else
				break;
			s->icount -= 6;
			return;
		case 1:   // imm6
			// There is no store to an immediate. As elsewhere in this switch, break leads to the
			// illegal-opcode tail.
			if (!alu_form)
				break;
			alu_to_reg(s, op0, opA, imm6);
			s->icount -= 2;
			return;
		case 2:
			stack(s, op);
			return;
		case 3:   // [Rs], [Rs--], [Rs++], [++Rs], with DS: bit 5
		{
			if (!alu_form && !store)
				break;
			const bool ds = (opN & 4) != 0;
			const unsigned mode = opN & 3;
			// With DS the upper six bits of SR extend Rs to 22 bits; otherwise the access is in
			// segment 0.
			uint32_t address = ds ? ((uint32_t(s->r[SR] >> 10) << 16) | s->r[opB]) : s->r[opB];
			auto step = [&](int32_t by) {
				if (ds)
				{
					// The step carries into the data segment: DS 1 with Rs FFFFh steps up to DS 2
					// with Rs 0. The flags and code segment in SR are untouched.
					address = (address + uint32_t(by)) & WORD_MASK;
					s->r[opB] = uint16_t(address);
					s->r[SR] = uint16_t((s->r[SR] & 0x03ff) | (((address >> 16) & 0x3f) << 10));
				}
				else
				{
					address = uint16_t(address + uint32_t(by));
					s->r[opB] = uint16_t(address);
				}
			};
			if (mode == 3)
				step(1);
			// The address is taken after a pre-increment but before a post-step.
			const uint32_t at = address;
			if (mode == 1)
				step(-1);
			else if (mode == 2)
				step(1);
			// Rs has been stepped by now, so when Rd is the same register the stepped value is
			// stored or used as the operand.
			if (store)
				wr(s, at, s->r[opA]);
			else
				alu_to_reg(s, op0, opA, rd(s, at));
			s->icount -= ds ? 7 : 6;
			return;
		}
		case 4:
			switch (opN)
			{
				case 0:   // Rd op Rs
					if (!alu_form)
						break;
					alu_to_reg(s, op0, opA, s->r[opB]);
					s->icount -= 3;
					return;
				case 1:   // Rd = Rs op imm16
				{
					// Compare, negate, load and test are valid only with equal register fields.
					// The check precedes the fetch because illegal reports the address one word
					// behind PC.
					if (!alu_form || ((op0 == 4 || op0 == 6 || op0 == 9 || op0 == 12) && opA != opB))
						break;
					const uint16_t w = fetch(s);
					uint16_t r = 0;
					if (alu(s, op0, s->r[opB], w, r))
						put(s, opA, r);
					s->icount -= 4;
					return;
				}
				case 2:   // Rd op [A16]
				{
					if (!alu_form)
						break;
					const uint16_t w = fetch(s);
					alu_to_reg(s, op0, opA, rd(s, w));
					s->icount -= 7;
					return;
				}
				case 3:   // [A16] = Rd op Rs; STORE [A16], Rd
				{
					if (!(store && opA == opB) && !alu_form)
						break;
					const uint16_t w = fetch(s);
					if (store)
						wr(s, w, s->r[opA]);
					else
					{
						uint16_t r = 0;
						// Compare and test set the flags and leave memory unwritten.
						if (alu(s, op0, s->r[opA], s->r[opB], r))
							wr(s, w, r);
					}
					s->icount -= 7;
					return;
				}
				default:   // Rd op (Rs asr n)
					if (!alu_form)
						break;
					alu_to_reg(s, op0, opA, shifted(s, op1, opN, opB));
					s->icount -= 3;
					return;
			}
			break;
		case 5:   // Rd op (Rs lsl / lsr n)
		case 6:   // Rd op (Rs rol / ror n)
			if (!alu_form)
				break;
			alu_to_reg(s, op0, opA, shifted(s, op1, opN, opB));
			s->icount -= 3;
			return;
		case 7:   // [imm6]
			if (!alu_form)
				break;
			alu_to_reg(s, op0, opA, rd(s, imm6));
			s->icount -= 5;
			return;
	}
	// Every rejected form ends here; the second word is skipped after the report, keeping the next
	// fetch on an instruction boundary.
	illegal(s, op);
	if (two_words(op))
		fetch(s);
	s->icount -= 2;
}

using handler = void (*)(state *, uint16_t);

template <size_t... I> constexpr auto make_table(std::index_sequence<I...>)
{
	return std::array<handler, sizeof...(I)>{ { &execute_one<I>... } };
}

constexpr auto opcode_table = make_table(std::make_index_sequence<0x400>());

void take_interrupt(state *s)
{
	unsigned line = 0;
	// At least one line must be asserted or the search would not end; unsp_execute checks this.
	while (!(s->lines & (1u << line)))
		line++;
	wr(s, s->r[SP], s->r[PC]);
	s->r[SP] = uint16_t(s->r[SP] - 1);
	wr(s, s->r[SP], s->r[SR]);
	s->r[SP] = uint16_t(s->r[SP] - 1);
	// This blocks nesting until RETI, while irq_enable keeps its value. The line itself is not
	// cleared here.
	s->in_irq = 1;
	if (s->irq_callback != nullptr)
		(*s->irq_callback)(s->device, int(line));
	set_code_address(s, rd(s, 0xfff8 + line));
	s->icount -= 10;
}

int32_t unsp_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// At least one instruction runs whatever the budget, and the last may overrun it: with icount
	// at -3 after a request for 10, the result is 13.
	do
	{
		if (s->lines != 0 && s->irq_enable && !s->in_irq)
			take_interrupt(s);
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, offs_t(code_address(s)) << 1);
		const uint16_t op = fetch(s);
		opcode_table[op >> 6](s, op);
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void unsp_init(running_device *device, cpu_irq_callback irqcallback)
{
	state *s = get_safe_token(device);
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
// The element size is derived from the field, so r is saved as eight 16-bit values.
#define UNSP_SAVE(name, field, count) \
	{ "cpustate->" name, offsetof(state, field), uint32_t(sizeof(s->field) / (count)), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		UNSP_SAVE("r", r, 8), UNSP_SAVE("irq_enable", irq_enable, 1), UNSP_SAVE("fiq_enable", fiq_enable, 1),
		UNSP_SAVE("in_irq", in_irq, 1), UNSP_SAVE("lines", lines, 1),
	};
	// clang-format on
#undef UNSP_SAVE
	cpu_core_register_save(device, s, rows);
}

void unsp_reset(running_device *device)
{
	state *s = get_safe_token(device);
	for (uint16_t &r : s->r)
		r = 0;
	// lines is left alone, so an input held through the reset is still seen once interrupts are
	// enabled.
	s->irq_enable = s->fiq_enable = s->in_irq = 0;
	s->r[PC] = rd(s, 0xfff7);
}

void unsp_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state *s = get_safe_token(device);
	if (code >= CPUINFO_INPUT_STATE && code < CPUINFO_INPUT_STATE + UNSP_IRQ_LINES)
	{
		const uint8_t bit = uint8_t(1u << (code - CPUINFO_INPUT_STATE));
		// Any value but CLEAR_LINE asserts the line.
		s->lines = info->i != CLEAR_LINE ? uint8_t(s->lines | bit) : uint8_t(s->lines & ~bit);
		return;
	}
	switch (code)
	{
		case CPUINFO_REGISTER + REG_GENSP: s->r[SP] = uint16_t(info->i); break;
		// The generic PC is a byte address and sets the code segment too, while UNSP_PC further
		// down changes just the 16-bit offset.
		case CPUINFO_REGISTER + REG_GENPC: set_code_address(s, uint32_t(info->i >> 1)); break;
		default:
			if (code >= CPUINFO_REGISTER + UNSP_SP && code <= CPUINFO_REGISTER + UNSP_PC)
				s->r[code - CPUINFO_REGISTER - UNSP_SP] = uint16_t(info->i);
			break;
	}
}

// clang-format off
constexpr cpu_core_facts unsp_facts = {
	ENDIANNESS_BIG,
	{ { 16, 22, -1 }, {}, {}, {} },
	sizeof(state),
	UNSP_IRQ_LINES, 0,   // input lines, default IRQ vector
	1, 1,                // clock multiplier, divider
	2, 4, 2, 16,         // instruction bytes, cycles
	"u'nSP", "", "1.0", "src/emu/cpu/unsp/unsp.cpp",
	"u'nSP core of the drux project, written from the published instruction set",
};
// clang-format on

const char *const register_names[8] = { "SP", "R1", "R2", "R3", "R4", "BP", "SR", "PC" };

} // anonymous namespace

void unsp_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Without a live device the state queries leave info untouched, but the function pointers and
	// core facts are still answered.
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (code >= CPUINFO_INPUT_STATE && code < CPUINFO_INPUT_STATE + UNSP_IRQ_LINES)
	{
		if (s != nullptr)
			info->i = (s->lines >> (code - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (code)
	{
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->r[SP]; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = int64_t(code_address(s)) << 1; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = int64_t(code_address(s)) << 1; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(unsp_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(unsp_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(unsp_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(unsp_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(unsp_disassemble); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c", (s->r[SR] & N) ? 'N' : '.',
				              (s->r[SR] & Z) ? 'Z' : '.', (s->r[SR] & S) ? 'S' : '.', (s->r[SR] & C) ? 'C' : '.',
				              s->irq_enable ? 'I' : '.');
			break;

		default:
			if (code >= CPUINFO_REGISTER + UNSP_SP && code <= CPUINFO_REGISTER + UNSP_PC)
			{
				if (s != nullptr)
					info->i = s->r[code - CPUINFO_REGISTER - UNSP_SP];
			}
			else if (code >= CPUINFO_STR_REGISTER + UNSP_SP && code <= CPUINFO_STR_REGISTER + UNSP_PC)
			{
				if (s != nullptr)
				{
					const unsigned n = code - CPUINFO_STR_REGISTER - UNSP_SP;
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s:%04X", register_names[n], unsigned(s->r[n]));
				}
			}
			else
				cpu_core_default_info(unsp_facts, code, info);
			break;
	}
}
