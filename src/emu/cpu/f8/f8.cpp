// f8.cpp - the Fairchild F8 (3850) processor.
//
// A 256-way switch on the prefetched opcode, on the state record. Each
// opcode's total cost (its own cycles plus the fetch of the next opcode) is
// one table entry; taken branches add theirs at run time.
#include "emu/cpu/f8/f8.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>

namespace {

/* ----- costs ----- */

constexpr bool undefined_op(uint32_t op)
{
	// cycles_of, execute_one and illegal share this list. In execute_one it must be tested before
	// the opcode ranges, since 2Dh to 2Fh would otherwise run as DS.
	return (op >= 0x2d && op <= 0x2f) || op == 0x3f || op == 0x4f || op == 0x5f || op == 0xa2 || op == 0xa3 ||
	       op == 0xb2 || op == 0xb3 || op == 0xcf || op == 0xdf || op == 0xef || op == 0xff;
}

// With the 4- or 6-cycle fetch; a taken branch adds 2 at run time.
constexpr uint8_t cycles_of(uint32_t op)
{
	// The tests run from special to general and the first match wins, so this opcode must come
	// before the other undefined ones, which cost 4. Sums in the returns are the separate bus
	// cycles, the last of them being the fetch of the next opcode.
	if (op == 0x3f)
		return 6;
	if (undefined_op(op))
		return 4;
	if (op >= 0x08 && op <= 0x11 && op != 0x0a && op != 0x0b)
		return 16;                              // 16-bit register moves, PK
	if (op == 0x16 || op == 0x17)
		return 10;                              // LM, ST
	if (op >= 0x1a && op <= 0x1d)
		return 8;                               // DI, EI, POP, LR W,J
	if (op >= 0x20 && op <= 0x25)
		return 10;                              // immediates
	if (op == 0x26 || op == 0x27)
		return 6 + 6 + 4;                       // IN, OUT
	if (op == 0x28)
		return 6 + 4 + 12 + 4;                  // PI
	if (op == 0x29)
		return 6 + 12 + 4;                      // JMP
	if (op == 0x2a)
		return 6 + 4 + 6 + 4 + 4;               // DCI
	if (op == 0x2c)
		return 8;                               // XDC
	if (op >= 0x30 && op <= 0x3e)
		return 0 + 6;                           // DS
	// Covers 80h-87h and 90h-9Fh. With the 2 that branch returns, a taken one costs 14.
	if (op >= 0x80 && op <= 0x9f && op != 0x88 && op != 0x89 && (op < 0x8a || op > 0x8f))
		return 4 + 4 + 4;                       // BT, BR, BF not taken (BR always is)
	if (op == 0x8f)
		return 4 + 4;                           // BR7 not taken
	if (op >= 0x88 && op <= 0x8e)
		return 10;                              // memory operands, ADC
	if (op == 0xa0 || op == 0xa1 || op == 0xb0 || op == 0xb1)
		return 4 + 4;                           // INS, OUTS 0 and 1
	if ((op >= 0xa4 && op <= 0xaf) || (op >= 0xb4 && op <= 0xbf))
		return 6 + 6 + 4;                       // INS, OUTS 4-15
	if (op >= 0xd0 && op <= 0xde)
		return 4 + 4;                           // ASD
	// What is left works inside the processor and costs just the short fetch.
	return 4;
}

struct cost_table
{
	uint8_t cycles[256];
};

constexpr cost_table make_costs()
{
	// Evaluated at compile time, so f8_execute does a single table read per opcode.
	cost_table t{};
	for (uint32_t i = 0; i < 256; i++)
		t.cycles[i] = cycles_of(i);
	return t;
}

constexpr cost_table costs = make_costs();
// Samples from the different cost groups, so that a reordered test in cycles_of fails the build.
static_assert(costs.cycles[0x00] == 4 && costs.cycles[0x08] == 16 && costs.cycles[0x28] == 26 &&
              costs.cycles[0x29] == 22 && costs.cycles[0x2a] == 24 && costs.cycles[0x30] == 6 &&
              costs.cycles[0x80] == 12 && costs.cycles[0x90] == 12 && costs.cycles[0x8f] == 8 &&
              costs.cycles[0xa0] == 8 && costs.cycles[0xa4] == 16 && costs.cycles[0xd0] == 8 &&
              costs.cycles[0x3f] == 6 && costs.cycles[0xff] == 4,
              "F8 costs");

// No interrupt is taken after these: LR P0,Q, EI, POP, LR W,J, OUT, PI, JMP
// and OUTS 4-15.
constexpr bool non_interruptible(uint32_t op)
{
	// f8_execute asks this about the opcode it has just run. As EI is included, the instruction
	// after EI runs before an interrupt can be taken.
	return op == 0x0d || op == 0x1b || op == 0x1c || op == 0x1d || op == 0x27 || op == 0x28 || op == 0x29 ||
	       (op >= 0xb4 && op <= 0xbf);
}

inline f8_state *get_safe_token(running_device *device)
{
	return static_cast<f8_state *>(cpu_get_context(device));
}

/* ----- the bus ----- */

inline void fetch_opcode(f8_state *s)
{
	// Leaves the opcode in dbus and pc0 one past it. Between instructions pc0 is therefore one
	// ahead of the opcode to run, which is why the debugger hook and the register readers subtract
	// 1.
	s->dbus = direct_read_decrypted_byte(s->program, s->pc0);
	s->pc0 = uint16_t(s->pc0 + 1);
}

inline uint8_t fetch_arg(f8_state *s)
{
	const uint8_t v = direct_read_raw_byte(s->program, s->pc0);
	s->pc0 = uint16_t(s->pc0 + 1);
	// io keeps the last operand byte; IN and OUT take their port number from it.
	s->io = v;
	return v;
}

inline uint8_t read_dc0(f8_state *s)
{
	const uint8_t v = memory_read_byte_8be(s->program, s->dc0);
	// Each access moves DC0 on by one and wraps from FFFFh to 0, so an instruction must call this
	// just once.
	s->dc0 = uint16_t(s->dc0 + 1);
	return v;
}

inline void write_dc0(f8_state *s, uint8_t v)
{
	memory_write_byte_8be(s->program, s->dc0, v);
	s->dc0 = uint16_t(s->dc0 + 1);
}

inline uint8_t port_in(f8_state *s, uint32_t port) { return memory_read_byte_8be(s->iospace, port); }
inline void port_out(f8_state *s, uint32_t port, uint8_t v) { memory_write_byte_8be(s->iospace, port, v); }

/* ----- scratchpad operands ----- */

// The register a low nibble names: 0-11 directly, 12 (IS), 13 (IS) then the
// lower octal digit up, 14 (IS) then down. 15 is no operand (the opcodes
// are undefined).
inline uint8_t &scratch(f8_state *s, uint32_t n)
{
	if (n < 12)
		return s->r[n];
	// The register is chosen before IS moves, so the step affects the next access. The step stays
	// within the low octal digit: IS = 0Fh with operand 13 uses r[15] and leaves IS at 08h. As
	// every call may step IS, an instruction that reads and writes its operand has to keep the
	// reference.
	uint8_t &reg = s->r[s->is & 0x3f];
	if (n == 13)
		s->is = uint8_t((s->is & 0x38) | ((s->is + 1) & 7));
	else if (n == 14)
		s->is = uint8_t((s->is & 0x38) | ((s->is - 1) & 7));
	return reg;
}

/* ----- flags ----- */

inline void sign_zero(f8_state *s, uint8_t v)
{
	// The sign flag is set for a clear bit 7, that is, for a positive result or zero. This
	// function just sets bits, so callers clear the old flags first.
	if (!(v & 0x80))
		s->w |= F8_S;
	if (v == 0)
		s->w |= F8_Z;
}

inline uint8_t logic(f8_state *s, uint8_t v)
{
	// Carry and overflow end up clear after a logic operation, and the interrupt enable bit in w
	// is kept.
	s->w &= uint8_t(~(F8_S | F8_C | F8_Z | F8_O));
	sign_zero(s, v);
	return v;
}

// m + t with the add flags; t may be 0x100 (the compare of A = 0).
inline uint8_t add_flags(f8_state *s, uint32_t m, uint32_t t)
{
	// The sum is kept in 32 bits so that the carry out of bit 7 can still be seen.
	const uint32_t sum = m + t;
	s->w &= uint8_t(~(F8_S | F8_C | F8_Z | F8_O));
	const bool carry = sum > 0xff;
	if (carry)
		s->w |= F8_C;
	// Overflow is a carry into bit 7 that differs from the carry out of it. 7Fh + 01h carries in
	// but not out, so it is set; FFh + 01h does both, so it is not.
	if ((((m & 0x7f) + (t & 0x7f)) > 0x7f) != carry)
		s->w |= F8_O;
	sign_zero(s, uint8_t(sum));
	return uint8_t(sum);
}

inline void compare(f8_state *s, uint8_t m)
{
	// Computes m - A by adding the two's complement of A; A itself is unchanged. Equal values of 5
	// give 5 + FBh = 100h, which sets carry and zero. For A = 0 the addend stays 100h rather than
	// wrapping to 0, so carry is set for every m, as it is whenever m >= A.
	add_flags(s, m, (s->a ^ 0xffu) + 1);
}

// A holds its BCD value plus 66h (as AI 66h leaves it).
inline void decimal_add(f8_state *s, uint8_t v)
{
	// Takes the 66h bias off again to get the plain BCD digits.
	const uint32_t a = (s->a - 0x66u) & 0xff;
	const uint32_t lo = (a & 0xf) + (v & 0xf);
	// The low digits passed 9, so 6 more are needed to carry into the high digit.
	const uint32_t adj = lo >= 10 ? 6 : 0;
	uint32_t corr = adj;
	// The high digit passes 9 too, so it also needs 6. For 75 + 48, lo is 13 and 75h + 48h + 6 =
	// C3h, giving corr = 66h; DBh + 48h = 123h leaves 23h in A with carry set. For 28 + 35 corr is
	// 6 and the result is 63h without carry.
	if (a + v + adj > 0x99)
		corr = lo >= 10 ? 0x66 : 0x60;
	// The correction goes into the first operand, so the flags come from the final addition. The
	// result is plain BCD without the bias, and a further decimal add needs 66h added first.
	s->a = add_flags(s, (a + corr) & 0xff, v);
}

/* ----- the instructions ----- */

// Each undefined opcode is logged the first time it runs after a reset: a
// program that runs into erased memory (FFh) would otherwise log every step.
__attribute__((noinline, cold)) void illegal(f8_state *s, uint8_t op)
{
	// Counting the undefined opcodes below this one gives each its own small number: 2Dh is 0, 3Fh
	// is 3 and FFh is 13. Adding an opcode to undefined_op shifts the numbers of those above it.
	unsigned cause = 0;
	for (uint32_t i = 0; i < op; i++)
		cause += undefined_op(i) ? 1 : 0;
	logerror_once(s->logged, cause, "f8 illegal opcode at 0x%04x: %02x\n", unsigned(s->pc0), unsigned(op));
}

// Register pairs keep the high byte in the lower-numbered register.
inline uint16_t pair(const f8_state *s, uint32_t hi) { return uint16_t((s->r[hi] << 8) | s->r[hi + 1]); }
inline void set_pair(f8_state *s, uint32_t hi, uint16_t v)
{
	s->r[hi] = uint8_t(v >> 8);
	s->r[hi + 1] = uint8_t(v);
}

inline uint16_t fetch_address(f8_state *s)
{
	// The high byte comes first in the program. The two reads are separate statements because
	// their order matters; io is left holding the low byte.
	const uint8_t hi = fetch_arg(s);
	const uint8_t lo = fetch_arg(s);
	return uint16_t((hi << 8) | lo);
}

// The displacement byte's address plus the signed displacement; not taken,
// the byte is skipped. Returns the extra cost of a taken branch.
inline int branch(f8_state *s, bool taken)
{
	if (!taken)
	{
		// The byte is still read, so io changes whether or not the branch is taken.
		s->io = direct_read_raw_byte(s->program, s->pc0);
		s->pc0 = uint16_t(s->pc0 + 1);
		return 0;
	}
	// Saved before fetch_arg moves pc0, because the displacement counts from its own address. With
	// the byte at 0101h, FEh (-2) leads to 00FFh.
	const uint16_t at = s->pc0;
	const int8_t d = int8_t(fetch_arg(s));
	s->pc0 = uint16_t(at + d);
	return 2;
}

// Scratchpad indexes of the registers that instructions name directly; for the pairs it is the
// upper half.
enum { HU = 10, KU = 12, QU = 14, J = 9 };

// Runs the opcode in dbus; returns the cycles beyond its table cost.
int execute_one(f8_state *s, uint8_t op)
{
	switch (op)
	{
		case 0x00: case 0x01: case 0x02: case 0x03: s->a = s->r[12 + (op & 3)]; break;   // LR A,KU/KL/QU/QL
		case 0x04: case 0x05: case 0x06: case 0x07: s->r[12 + (op & 3)] = s->a; break;   // LR KU/KL/QU/QL,A
		case 0x08: set_pair(s, KU, s->pc1); break;                                        // LR K,P
		case 0x09: s->pc1 = pair(s, KU); break;                                           // LR P,K
		case 0x0a: s->a = s->is; break;                                                   // LR A,IS
		// Masking to six bits keeps IS a valid index into the 64 registers.
		case 0x0b: s->is = s->a & 0x3f; break;                                            // LR IS,A
		// pc0 already points at the next instruction and is the return address, so it must be
		// saved in pc1 before K replaces it.
		case 0x0c: s->pc1 = s->pc0; s->pc0 = pair(s, KU); break;                          // PK
		case 0x0d: s->pc0 = pair(s, QU); break;                                           // LR P0,Q
		case 0x0e: set_pair(s, QU, s->dc0); break;                                        // LR Q,DC
		case 0x0f: s->dc0 = pair(s, QU); break;                                           // LR DC,Q
		case 0x10: s->dc0 = pair(s, HU); break;                                           // LR DC,H
		case 0x11: set_pair(s, HU, s->dc0); break;                                        // LR H,DC
		case 0x12: s->a = logic(s, uint8_t(s->a >> 1)); break;                            // SR 1
		case 0x13: s->a = logic(s, uint8_t(s->a << 1)); break;                            // SL 1
		case 0x14: s->a = logic(s, uint8_t(s->a >> 4)); break;                            // SR 4
		case 0x15: s->a = logic(s, uint8_t(s->a << 4)); break;                            // SL 4
		case 0x16: s->a = read_dc0(s); break;                                             // LM
		case 0x17: write_dc0(s, s->a); break;                                             // ST
		case 0x18: s->a = logic(s, uint8_t(s->a ^ 0xff)); break;                          // COM
		// Adds the carry to A. With carry clear A keeps its value, but going through logic still
		// refreshes sign and zero and clears overflow.
		case 0x19:                                                                        // LNK
			if (s->w & F8_C)
				s->a = add_flags(s, s->a, 1);
			else
				s->a = logic(s, s->a);
			break;
		case 0x1a: s->w &= uint8_t(~F8_ICB); break;                                       // DI
		case 0x1b: s->w |= F8_ICB; break;                                                 // EI
		case 0x1c: s->pc0 = s->pc1; break;                                                // POP
		// Replaces all of w, including the interrupt enable bit, so it can turn interrupts on as
		// EI does.
		case 0x1d: s->w = s->r[J]; break;                                                 // LR W,J
		case 0x1e: s->r[J] = s->w; break;                                                 // LR J,W
		case 0x1f: s->a = add_flags(s, s->a, 1); break;                                   // INC
		case 0x20: s->a = fetch_arg(s); break;                                            // LI
		case 0x21: s->a = logic(s, s->a & fetch_arg(s)); break;                           // NI
		case 0x22: s->a = logic(s, s->a | fetch_arg(s)); break;                           // OI
		case 0x23: s->a = logic(s, s->a ^ fetch_arg(s)); break;                           // XI
		case 0x24: s->a = add_flags(s, s->a, fetch_arg(s)); break;                        // AI
		case 0x25: compare(s, fetch_arg(s)); break;                                       // CI
		// The operand byte reaches port_in through io, so the fetch has to come first.
		case 0x26: fetch_arg(s); s->a = logic(s, port_in(s, s->io)); break;               // IN
		case 0x27: fetch_arg(s); port_out(s, s->io, s->a); break;                         // OUT
		case 0x28:                                                                        // PI
		{
			// Both operand bytes are read before pc1 is set, so the return address lies after
			// them. The high byte of the target passes through A, so A does not survive the call.
			const uint16_t target = fetch_address(s);
			s->a = uint8_t(target >> 8);
			s->pc1 = s->pc0;
			s->pc0 = target;
			break;
		}
		case 0x29:                                                                        // JMP
		{
			const uint16_t target = fetch_address(s);
			// As with PI, A is overwritten by the high byte of the target.
			s->a = uint8_t(target >> 8);
			s->pc0 = target;
			break;
		}
		case 0x2a: s->dc0 = fetch_address(s); break;                                      // DCI
		case 0x2b: break;                                                                 // NOP
		case 0x2c:                                                                        // XDC
		{
			const uint16_t t = s->dc0;
			s->dc0 = s->dc1;
			s->dc1 = t;
			break;
		}
		case 0x88: s->a = add_flags(s, s->a, read_dc0(s)); break;                         // AM
		case 0x89: decimal_add(s, read_dc0(s)); break;                                    // AMD
		case 0x8a: s->a = logic(s, s->a & read_dc0(s)); break;                            // NM
		case 0x8b: s->a = logic(s, s->a | read_dc0(s)); break;                            // OM
		case 0x8c: s->a = logic(s, s->a ^ read_dc0(s)); break;                            // XM
		case 0x8d: compare(s, read_dc0(s)); break;                                        // CM
		// A is taken as signed, so FFh moves DC0 back by one; the flags do not change.
		case 0x8e: s->dc0 = uint16_t(s->dc0 + int8_t(s->a)); break;                       // ADC
		// Branches until the low octal digit of IS is 7, which lets a loop walk a row of eight
		// registers.
		case 0x8f: return branch(s, (s->is & 7) != 7);                                    // BR7
		// The low opcode bit is the port number itself. Unlike ports 4 to 15, these two leave io
		// alone.
		case 0xa0: case 0xa1: s->a = logic(s, port_in(s, op & 1)); break;                 // INS 0, 1
		case 0xb0: case 0xb1: port_out(s, op & 1, s->a); break;                           // OUTS 0, 1
		default:
			// The opcodes left over are decoded by rising ranges, each test relying on the ones
			// before it. The first range holds just 30h-3Eh, because 00h-2Ch have their own cases
			// and the undefined opcodes are caught here.
			if (undefined_op(op))
				illegal(s, op);
			else if (op < 0x40)                                                           // DS r
			{
				// One reference serves both the read and the write, so IS steps once. Adding FFh
				// subtracts 1: 01h becomes 00h with carry and zero set, and 00h becomes FFh with
				// carry clear.
				uint8_t &reg = scratch(s, op & 15);
				reg = add_flags(s, reg, 0xff);
			}
			else if (op < 0x50) s->a = scratch(s, op & 15);                               // LR A,r
			else if (op < 0x60) scratch(s, op & 15) = s->a;                               // LR r,A
			else if (op < 0x68) s->is = uint8_t((s->is & 7) | ((op & 7) << 3));          // LISU
			else if (op < 0x70) s->is = uint8_t((s->is & 0x38) | (op & 7));               // LISL
			else if (op < 0x80) s->a = op & 15;                                           // LIS
			else if (op < 0x88) return branch(s, (s->w & op & 7) != 0);                   // BT
			else if (op < 0xa0) return branch(s, (s->w & op & 15) == 0);                  // BR, BF
			else if (op < 0xb0)                                                           // INS 4-15
			{
				// The port number is latched in io, as the long IN and OUT do with their operand
				// byte.
				s->io = op & 15;
				s->a = logic(s, port_in(s, s->io));
			}
			else if (op < 0xc0)                                                           // OUTS 4-15
			{
				s->io = op & 15;
				port_out(s, s->io, s->a);
			}
			else if (op < 0xd0) s->a = add_flags(s, s->a, scratch(s, op & 15));          // AS r
			else if (op < 0xe0) decimal_add(s, scratch(s, op & 15));                      // ASD r
			else if (op < 0xf0) s->a = logic(s, s->a ^ scratch(s, op & 15));              // XS r
			else s->a = logic(s, s->a & scratch(s, op & 15));                             // NS r
			break;
	}
	return 0;
}

/* ----- execution ----- */

int32_t f8_execute(running_device *device, int32_t cycles)
{
	f8_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	// Kept in the state rather than a local because f8_get_info hands out a pointer to it.
	s->icount = cycles;
	// The body runs before the count is tested, so at least one instruction runs even for a
	// request of 0.
	do
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, uint16_t(s->pc0 - 1));
		// The opcode was fetched at the end of the previous pass, by f8_reset or by a write to
		// PC0; nothing is read here.
		const uint8_t op = s->dbus;
		s->icount -= costs.cycles[op] + execute_one(s, op);
		// The request is tested after the instruction and before the next fetch, so pc0 is the
		// address of the next instruction and needs no adjustment as a return address. The request
		// is not cleared here; it changes through f8_set_info or a reset.
		if (__builtin_expect((s->w & F8_ICB) != 0 && s->irq_request != 0, 0) && !non_interruptible(op))
		{
			s->icount -= 6;
			// Without a callback the vector is 0.
			const int32_t vector = s->irq_callback != nullptr ? (*s->irq_callback)(device, 0) : 0;
			// Further interrupts stay off until the program enables them again by EI or by loading
			// w.
			s->w &= uint8_t(~F8_ICB);
			s->irq_vector = uint16_t(vector);
			// pc1 is the only place the return address is kept, so a handler that makes calls has
			// to save it first.
			s->pc1 = s->pc0;
			s->pc0 = uint16_t(vector);
			// The 6 cycles before the callback and these 12 make 18 for the whole entry.
			s->icount -= 12;
		}
		// Fetches from wherever the instruction or the interrupt left pc0. The cost of this fetch
		// is already in the table entry.
		fetch_opcode(s);
	} while (s->icount > 0);
	// An instruction is not split, so the result can exceed the request: PI started with 10 cycles
	// left returns 26.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void f8_init(running_device *device, cpu_irq_callback irqcallback)
{
	f8_state *s = get_safe_token(device);
// Builds one row from a field: its name, its offset, the size of one element and the number of
// elements. The count must match the array, or the element size comes out wrong.
#define F8_SAVE(field, count) { "cpustate->" #field, offsetof(f8_state, field), sizeof(s->field) / (count), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		F8_SAVE(pc0, 1), F8_SAVE(pc1, 1), F8_SAVE(dc0, 1), F8_SAVE(dc1, 1), F8_SAVE(a, 1), F8_SAVE(w, 1),
		F8_SAVE(is, 1), F8_SAVE(dbus, 1), F8_SAVE(io, 1), F8_SAVE(irq_vector, 1), F8_SAVE(irq_request, 1),
		F8_SAVE(r, 64),
	};
	// clang-format on
#undef F8_SAVE
	cpu_core_register_save(device, s, rows);
	// The pointers are set up here and again in f8_reset; they are not among the saved rows.
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->iospace = device_get_space(device, ADDRESS_SPACE_IO);
}

void f8_reset(running_device *device)
{
	f8_state *s = get_safe_token(device);
	// The whole state is about to be replaced, so the callback given to f8_init has to be carried
	// across. This also forgets which illegal opcodes were logged.
	const cpu_irq_callback callback = s->irq_callback;
	*s = f8_state{};
	s->irq_callback = callback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->iospace = device_get_space(device, ADDRESS_SPACE_IO);
	// f8_execute runs dbus without reading it first, so the first opcode must be in place before
	// it is called.
	fetch_opcode(s);
}

// The scratchpad register of a register index 8-71, or null.
uint8_t *scratch_of(f8_state *s, uint32_t index)
{
	// The named registers J to QL are r[9] to r[15], so F8_KU gives r[12]. The numbered ranges
	// cover the rest of the array.
	if (index >= F8_J && index <= F8_QL)
		return &s->r[index - F8_J + 9];
	if (index >= F8_R0 && index < F8_R16)
		return &s->r[index - F8_R0];
	if (index >= F8_R16 && index <= F8_R63)
		return &s->r[index - F8_R16 + 16];
	return nullptr;
}

void f8_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	f8_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	switch (state)
	{
		// Just records the level of the line; f8_execute looks at it after each instruction.
		case CPUINFO_INPUT_STATE + 0: s->irq_request = int32_t(info->i); break;
		case CPUINFO_REGISTER + F8_PC0:
		case CPUINFO_REGISTER + REG_GENPC:
			s->pc0 = uint16_t(v);
			// The prefetched opcode belongs to the old address, so it is fetched anew. pc0 ends
			// one past v, and reading PC0 gives v back.
			fetch_opcode(s);
			break;
		case CPUINFO_REGISTER + F8_PC1:
		case CPUINFO_REGISTER + REG_GENSP: s->pc1 = uint16_t(v); break;
		case CPUINFO_REGISTER + F8_DC0:    s->dc0 = uint16_t(v); break;
		case CPUINFO_REGISTER + F8_DC1:    s->dc1 = uint16_t(v); break;
		case CPUINFO_REGISTER + F8_W:      s->w = uint8_t(v); break;
		case CPUINFO_REGISTER + F8_A:      s->a = uint8_t(v); break;
		// Kept to six bits because scratch uses IS as an index.
		case CPUINFO_REGISTER + F8_IS:     s->is = uint8_t(v & 0x3f); break;
		default:
			if (state >= CPUINFO_REGISTER)
				if (uint8_t *r = scratch_of(s, state - CPUINFO_REGISTER))
					*r = uint8_t(v);
			break;
	}
}

bool register_value(f8_state *s, uint32_t index, int64_t &v)
{
	switch (index)
	{
		// Undoes the prefetch so that the address of the opcode about to run is shown; the cast
		// makes 0 wrap to FFFFh.
		case F8_PC0: v = uint16_t(s->pc0 - 1); return true;
		case F8_PC1: v = s->pc1; return true;
		case F8_DC0: v = s->dc0; return true;
		case F8_DC1: v = s->dc1; return true;
		case F8_W:   v = s->w; return true;
		case F8_A:   v = s->a; return true;
		case F8_IS:  v = s->is; return true;
	}
	if (const uint8_t *r = scratch_of(s, index))
	{
		v = *r;
		return true;
	}
	return false;
}

void register_text(f8_state *s, uint32_t index, char *out)
{
	// Indexed by the register number, so the order must follow the register enumeration up to QL.
	static const char *const names[] = { nullptr, "PC0", "PC1", "DC0", "DC1", "W  ", "A  ", "IS ",
		                                 "J  ", "HU ", "HL ", "KU ", "KL ", "QU ", "QL " };
	int64_t v = 0;
	// An unknown index leaves out untouched and returns before names is read.
	if (!register_value(s, index, v))
		return;
	if (index <= F8_DC1)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s:%04X", names[index], unsigned(v));
	else if (index <= F8_QL)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s:%02X", names[index], unsigned(v));
	else
	{
		// The numbered registers come in two runs, below 16 and from 16 up, and the second run
		// needs its 16 added back.
		const unsigned n = index < F8_R16 ? index - F8_R0 : index - F8_R16 + 16;
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "R%u :%02X", n, unsigned(v));
	}
}

// clang-format off
constexpr cpu_core_facts f8_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, { 8, 8, 0 }, {} },
	sizeof(f8_state),
	1, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 3, 1, 7,         // instruction bytes, cycles
	"F8", "Fairchild F8", "1.0", "src/emu/cpu/f8/f8.cpp",
	"F8 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void f8_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries can come without a device or before its state exists. Then s is null, the constant
	// facts are still answered, and the cases that need live values leave info unchanged.
	f8_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	// Register queries up to F8_R63 are offered to the shared helper first, with the two lambdas
	// supplying value and text; the switch sees what it did not handle.
	if (cpu_core_register_info(s != nullptr, state, F8_R63, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + 0: if (s != nullptr) info->i = s->irq_request; break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->pc1; break;
		// The same correction for the prefetched opcode as in register_value.
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = uint16_t(s->pc0 - 1); break;
		case CPUINFO_REGISTER + REG_GENPCBASE: info->i = 0; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; break;

		// The functions travel as a generic pointer type, so the caller must cast each back to its
		// real signature before calling it.
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(f8_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(f8_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(f8_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(f8_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(f8_disassemble); break;

		case CPUINFO_STR_FLAGS:
			// One letter per flag in a fixed order, with a dot for a clear one: enabled interrupts
			// and carry alone give "I..C.".
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c", (s->w & F8_ICB) ? 'I' : '.',
				              (s->w & F8_O) ? 'O' : '.', (s->w & F8_Z) ? 'Z' : '.', (s->w & F8_C) ? 'C' : '.',
				              (s->w & F8_S) ? 'S' : '.');
			break;

		default: cpu_core_default_info(f8_facts, state, info); break;
	}
}
