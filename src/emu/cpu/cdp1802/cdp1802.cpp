// cdp1802.cpp - the RCA CDP1802: the operating modes, the machine-cycle
// engine (fetch, execute, DMA in and out, interrupt, reset, initialize) and
// the execute cycle of the 256 opcodes.
//
// Opcodes and the address bytes of branches come from the program space's
// direct region; data and immediate bytes through the memory system.
#include "emu/cpu/cdp1802/cdp1802.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>

namespace {

using state_t = cdp1802_cpustate;

constexpr int32_t MACHINE_CYCLE = 8;

inline state_t *get_safe_token(running_device *device)
{
	return static_cast<state_t *>(cpu_get_context(device));
}

/* ----- register table ----- */

#define CDP1802_ENTRY(index, symbol, field, mask, format, flags) \
	cpu_state_row(index, symbol, offsetof(state_t, field), mask, sizeof(state_t::field), flags, format)
// The registers are elements of one array, so the row's offset is computed from k; the 2 is the
// size of a uint16_t element.
#define CDP1802_R(k, symbol) \
	cpu_state_row(CDP1802_R0 + k, symbol, offsetof(state_t, r) + 2 * k, 0xffff, 2, 0, "%04X")

// clang-format off
const cpu_state_entry cdp1802_state_entries[] = {
	CDP1802_ENTRY(REG_GENPC, "GENPC", genpc, 0xffff, "%04X", CSE_NOSHOW | CSE_IMPORT | CSE_EXPORT),
	CDP1802_ENTRY(CDP1802_P, "P", p, 0xf,  "%01X", 0),
	CDP1802_ENTRY(CDP1802_X, "X", x, 0xf,  "%01X", 0),
	CDP1802_ENTRY(CDP1802_D, "D", d, 0xff, "%02X", 0),
	CDP1802_ENTRY(CDP1802_B, "B", b, 0xff, "%02X", 0),
	CDP1802_ENTRY(CDP1802_T, "T", t, 0xff, "%02X", 0),
	CDP1802_ENTRY(CDP1802_I, "I", i, 0xf,  "%01X", 0),
	CDP1802_ENTRY(CDP1802_N, "N", n, 0xf,  "%01X", 0),
	CDP1802_R(0, "R0"), CDP1802_R(1, "R1"), CDP1802_R(2, "R2"), CDP1802_R(3, "R3"),
	CDP1802_R(4, "R4"), CDP1802_R(5, "R5"), CDP1802_R(6, "R6"), CDP1802_R(7, "R7"),
	CDP1802_R(8, "R8"), CDP1802_R(9, "R9"), CDP1802_R(10, "Ra"), CDP1802_R(11, "Rb"),
	CDP1802_R(12, "Rc"), CDP1802_R(13, "Rd"), CDP1802_R(14, "Re"), CDP1802_R(15, "Rf"),
	CDP1802_ENTRY(CDP1802_SC, "SC", sc, 0x3, "%1u", CSE_NOSHOW),
	CDP1802_ENTRY(CDP1802_DF, "DF", df, 0x1, "%1u", CSE_NOSHOW),
	CDP1802_ENTRY(CDP1802_IE, "IE", ie, 0x1, "%1u", CSE_NOSHOW),
	CDP1802_ENTRY(CDP1802_Q,  "Q",  q,  0x1, "%1u", CSE_NOSHOW),
};
// clang-format on
static_assert(sizeof(cdp1802_state_entries) / sizeof(cdp1802_state_entries[0]) == 28, "28 registers");
#undef CDP1802_ENTRY
#undef CDP1802_R

/* ----- memory ----- */

inline uint8_t rd(state_t *s, uint16_t address)
{
	return memory_read_byte_8be(s->program, address);
}

inline void wr(state_t *s, uint16_t address, uint8_t value)
{
	memory_write_byte_8be(s->program, address, value);
}

inline uint8_t fetch_byte(state_t *s, uint16_t address)
{
	return direct_read_decrypted_byte(s->program, address);
}

/* ----- the configuration's lines ----- */

int mode_of(state_t *s)
{
	// A system that does not drive the mode inputs gets a processor that simply runs.
	if (s->config == nullptr || s->config->mode_read == nullptr)
		return CDP1802_MODE_RUN;
	return (*s->config->mode_read)(s->device);
}

// SC is stored before the callback, so it is already current when the system's handler runs. The
// code also goes out as two separate lines: code 2 gives sc0 = 0 and sc1 = 1.
void present_state_code(state_t *s, int code)
{
	s->sc = code;
	if (s->config != nullptr && s->config->sc_write != nullptr)
		(*s->config->sc_write)(s->device, code, code & 1, (code >> 1) & 1);
}

// The final 1 covers reset, initialize and execute alike.
constexpr int state_code(int state)
{
	return state == CDP1802_STATE_0_FETCH                                              ? 0
	       : state == CDP1802_STATE_2_DMA_IN || state == CDP1802_STATE_2_DMA_OUT ? 2
	       : state == CDP1802_STATE_3_INT                                              ? 3
	                                                                                   : 1;
}

void set_q(state_t *s, int value)
{
	s->q = value;
	devcb_call_write_line(&s->q_write_func, value);
}

// The debugger test is marked unlikely because it runs after nearly each instruction. The address
// passed is that of the instruction about to be fetched.
inline void hook(state_t *s, uint16_t address)
{
	if (__builtin_expect((s->device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
		debug_cpu_instruction_hook(s->device, address);
}

/* ----- the execute cycle ----- */

inline uint16_t &rp(state_t *s) { return s->r[s->p]; }
inline uint16_t &rx(state_t *s) { return s->r[s->x]; }

// D = a + b + carry, with the carry out of bit 7 into DF.
inline void sum(state_t *s, uint32_t a, uint32_t b, uint32_t carry)
{
	// The operands are bytes, so bit 8 of the 32-bit sum is the carry. Subtraction comes through
	// here too, as a + ~b + 1: 5 - 3 is 05 + FC + 1 = 102h, D = 2 and DF = 1; 3 - 5 is 03 + FA + 1
	// = FEh, DF = 0. DF = 1 therefore means no borrow.
	const uint32_t v = a + b + carry;
	s->d = uint8_t(v);
	s->df = (v >> 8) & 1;
}

// R(P) already points at the address byte, and only its low half is replaced. The page is thus
// that of the address byte, not of the opcode: with the opcode at 12FF and the byte 40h at 1300,
// the target is 1340.
void short_branch(state_t *s, bool taken)
{
	uint16_t &pc = rp(s);
	if (taken)
		pc = uint16_t((pc & 0xff00) | fetch_byte(s, pc));
	else
		pc = uint16_t(pc + 1);
}

// The target's high byte goes through B, which keeps it afterwards; it must be saved before the
// low byte is read because R(P) is overwritten only at the end. When not taken, B is unchanged and
// both address bytes are stepped over.
void long_branch(state_t *s, bool taken)
{
	uint16_t &pc = rp(s);
	if (taken)
	{
		s->b = fetch_byte(s, pc);
		pc = uint16_t(pc + 1);
		pc = uint16_t((s->b << 8) | fetch_byte(s, pc));
	}
	else
		pc = uint16_t(pc + 2);
}

// Steps over two bytes, whatever they hold. When not taken nothing moves, because a skip has no
// address bytes of its own.
void long_skip(state_t *s, bool taken)
{
	if (taken)
		rp(s) = uint16_t(rp(s) + 2);
}

void execute_instruction(state_t *s)
{
	const unsigned n = s->n;
	uint16_t &rn = s->r[n];
	switch (s->i)
	{
		case 0x0: if (n != 0) s->d = rd(s, rn); break;   // IDL, LDN
		case 0x1: rn = uint16_t(rn + 1); break;          // INC
		case 0x2: rn = uint16_t(rn - 1); break;          // DEC
		case 0x3:                                         // short branches
		{
			bool c = false;
			switch (n & 7)
			{
				case 0: c = true; break;
				case 1: c = s->q != 0; break;
				case 2: c = s->d == 0; break;
				case 3: c = s->df != 0; break;
				// N = 4-7 tests EF1-EF4 in bits 0-3, where a zero bit means asserted.
				default: c = (s->ef & (1 << ((n & 7) - 4))) == 0; break;   // EF asserted
			}
			// Bit 3 of N inverts the condition. For N = 8 the condition "true" becomes false, so
			// the instruction just skips its address byte.
			short_branch(s, (n & 8) ? !c : c);
			break;
		}
		case 0x4: s->d = rd(s, rn); rn = uint16_t(rn + 1); break;   // LDA
		case 0x5: wr(s, rn, s->d); break;                          // STR
		case 0x6:
			if (n == 0)   // IRX
				rx(s) = uint16_t(rx(s) + 1);
			else if (n < 8)   // OUT n
			{
				// The byte comes from memory, not from D, and the pointer advances, so repeated
				// OUTs send a table.
				const uint8_t v = rd(s, rx(s));
				memory_write_byte_8be(s->io, n, v);
				rx(s) = uint16_t(rx(s) + 1);
			}
			else   // INP n & 7
			{
				// The byte lands both in memory and in D, and R(X) stays where it is.
				const uint8_t v = memory_read_byte_8be(s->io, n & 7);
				wr(s, rx(s), v);
				s->d = v;
			}
			break;
		case 0x7:
			switch (n)
			{
				case 0x0:   // RET
				case 0x1:   // DIS
				{
					// The byte has the layout of T, X high and P low: 53h gives X = 5, P = 3. The
					// pointer is advanced first because rx follows X, and after the change it
					// would name another register. RET sets IE and DIS clears it.
					const uint8_t v = rd(s, rx(s));
					rx(s) = uint16_t(rx(s) + 1);
					s->x = v >> 4;
					s->p = v & 0x0f;
					s->ie = n == 0;
					break;
				}
				case 0x2: s->d = rd(s, rx(s)); rx(s) = uint16_t(rx(s) + 1); break;   // LDXA
				// Stores, then decrements, the reverse of LDXA only in direction: after a run of
				// STXD the pointer is one below the last byte and has to be raised before reading
				// back.
				case 0x3: wr(s, rx(s), s->d); rx(s) = uint16_t(rx(s) - 1); break;   // STXD
				case 0x4: sum(s, rd(s, rx(s)), s->d, uint32_t(s->df)); break;             // ADC
				// Memory minus D, with DF as the inverted borrow from the previous byte. SMB below
				// swaps the operands.
				case 0x5: sum(s, rd(s, rx(s)), uint8_t(~s->d), uint32_t(s->df)); break;   // SDB
				case 0x6:   // SHRC
				{
					const uint8_t old = s->d;
					// The old DF enters at bit 7 and bit 0 leaves into DF, so a multi-byte right
					// shift starts from the highest byte.
					s->d = uint8_t((old >> 1) | (s->df ? 0x80 : 0));
					s->df = old & 1;
					break;
				}
				case 0x7: sum(s, s->d, uint8_t(~rd(s, rx(s))), uint32_t(s->df)); break;   // SMB
				case 0x8: wr(s, rx(s), s->t); break;                                      // SAV
				case 0x9:   // MARK
					// Packs X and P for a later RET or DIS: X = 5 and P = 3 store 53h. The push
					// goes through R2 whatever X was, and X becomes P only after the old value is
					// saved.
					s->t = uint8_t((s->x << 4) | s->p);
					wr(s, s->r[2], s->t);
					s->x = s->p;
					s->r[2] = uint16_t(s->r[2] - 1);
					break;
				case 0xa: set_q(s, 0); break;   // REQ
				case 0xb: set_q(s, 1); break;   // SEQ
				case 0xc:   // ADCI
				{
					// The operand follows the opcode, so R(P) must step over it or it would be
					// fetched as the next instruction.
					const uint8_t m = rd(s, rp(s));
					rp(s) = uint16_t(rp(s) + 1);
					sum(s, m, s->d, uint32_t(s->df));
					break;
				}
				case 0xd:   // SDBI
				{
					const uint8_t m = rd(s, rp(s));
					rp(s) = uint16_t(rp(s) + 1);
					sum(s, m, uint8_t(~s->d), uint32_t(s->df));
					break;
				}
				case 0xe:   // SHLC
				{
					const uint8_t old = s->d;
					s->d = uint8_t((old << 1) | (s->df ? 1 : 0));
					s->df = old >> 7;
					break;
				}
				case 0xf:   // SMBI
				{
					const uint8_t m = rd(s, rp(s));
					rp(s) = uint16_t(rp(s) + 1);
					sum(s, s->d, uint8_t(~m), uint32_t(s->df));
					break;
				}
			}
			break;
		case 0x8: s->d = uint8_t(rn); break;                               // GLO
		case 0x9: s->d = uint8_t(rn >> 8); break;                          // GHI
		case 0xa: rn = uint16_t((rn & 0xff00) | s->d); break;              // PLO
		case 0xb: rn = uint16_t((rn & 0x00ff) | (s->d << 8)); break;       // PHI
		case 0xc:   // long branches and skips: a third machine cycle
		{
			// These opcodes take a second execute cycle, so code 1 is presented once more and
			// another 8 clocks are charged here, on top of those machine_cycle has charged.
			present_state_code(s, 1);
			s->icount -= MACHINE_CYCLE;
			const bool q = s->q != 0, z = s->d == 0, df = s->df != 0;
			switch (n)
			{
				case 0x0: long_branch(s, true); break;   // LBR
				case 0x1: long_branch(s, q); break;      // LBQ
				case 0x2: long_branch(s, z); break;      // LBZ
				case 0x3: long_branch(s, df); break;     // LBDF
				case 0x4: break;                         // NOP
				case 0x5: long_skip(s, !q); break;       // LSNQ
				case 0x6: long_skip(s, !z); break;       // LSNZ
				case 0x7: long_skip(s, !df); break;      // LSNF
				case 0x8: long_skip(s, true); break;     // LSKP
				case 0x9: long_branch(s, !q); break;     // LBNQ
				case 0xa: long_branch(s, !z); break;     // LBNZ
				case 0xb: long_branch(s, !df); break;    // LBNF
				case 0xc: long_skip(s, s->ie != 0); break;   // LSIE
				case 0xd: long_skip(s, q); break;        // LSQ
				case 0xe: long_skip(s, z); break;        // LSZ
				case 0xf: long_skip(s, df); break;       // LSDF
			}
			break;
		}
		// Changing P switches the program counter at once: the next fetch uses R(N), while the old
		// register keeps the address after this SEP, ready for a return.
		case 0xd: s->p = uint8_t(n); break;   // SEP
		case 0xe: s->x = uint8_t(n); break;   // SEX
		case 0xf:
		{
			if (n == 0x0)   // LDX
			{
				s->d = rd(s, rx(s));
				break;
			}
			// The shifts, like LDX above, leave before the common operand read. SHL has bit 3 of N
			// set and would otherwise consume a following byte as an immediate.
			if (n == 0x6)   // SHR
			{
				s->df = s->d & 1;
				s->d = uint8_t(s->d >> 1);
				break;
			}
			if (n == 0xe)   // SHL
			{
				s->df = s->d >> 7;
				s->d = uint8_t(s->d << 1);
				break;
			}
			uint8_t m;
			if (n & 8)   // immediate forms
			{
				m = rd(s, rp(s));
				rp(s) = uint16_t(rp(s) + 1);
			}
			else
				m = rd(s, rx(s));
			// There is no case 6, since N = 6 and N = E were handled above.
			switch (n & 7)
			{
				case 0: s->d = m; break;                     // LDI (F8)
				case 1: s->d = uint8_t(s->d | m); break;     // OR, ORI
				case 2: s->d = uint8_t(s->d & m); break;     // AND, ANI
				case 3: s->d = uint8_t(s->d ^ m); break;     // XOR, XRI
				case 4: sum(s, m, s->d, 0); break;           // ADD, ADI
				// The carry-in of 1 completes the two's complement, so unlike SDB and SMB these
				// ignore the earlier DF.
				case 5: sum(s, m, uint8_t(~s->d), 1); break;   // SD, SDI
				case 7: sum(s, s->d, uint8_t(~m), 1); break;   // SM, SMI
			}
			break;
		}
	}
}

/* ----- machine cycles ----- */

int32_t after_dma_or_execute(state_t *s, int32_t otherwise)
{
	// The order is the priority: DMA in, DMA out, then an interrupt if IE allows it. Lines are
	// levels and are not cleared here, so a held DMA line takes one cycle after another and holds
	// off the program and the interrupt.
	if (s->dmain)
		return CDP1802_STATE_2_DMA_IN;
	if (s->dmaout)
		return CDP1802_STATE_2_DMA_OUT;
	if (s->ie && s->irq)
		return CDP1802_STATE_3_INT;
	return otherwise;
}

// Runs the cycle named by state. A fetch leads straight to its execute cycle without looking at
// the lines, so DMA and interrupts never separate an opcode from its execution.
void machine_cycle(state_t *s)
{
	switch (s->state)
	{
		case CDP1802_STATE_0_FETCH:
		{
			// The opcode must be read before R(P) moves on; the execute cycle then finds R(P) at
			// the next byte.
			const uint8_t op = fetch_byte(s, rp(s));
			s->i = op >> 4;
			s->n = op & 0x0f;
			rp(s) = uint16_t(rp(s) + 1);
			s->icount -= MACHINE_CYCLE;
			s->state = CDP1802_STATE_1_EXECUTE;
			break;
		}
		case CDP1802_STATE_1_RESET:
			// Leaves the state alone, because cdp1802_execute chooses it again on each pass in
			// RESET. P, X and the sixteen registers keep their values until the initialize cycle.
			s->i = s->n = 0;
			s->q = 0;
			s->ie = 1;
			s->icount -= MACHINE_CYCLE;
			hook(s, rp(s));
			break;
		case CDP1802_STATE_1_INIT:
			s->x = s->p = 0;
			s->r[0] = 0;
			s->icount -= MACHINE_CYCLE;
			// DMA can come in before the first instruction, but an interrupt cannot, even though
			// reset left IE set: the earliest one follows a DMA cycle or the first execute.
			s->state = s->dmain ? CDP1802_STATE_2_DMA_IN : s->dmaout ? CDP1802_STATE_2_DMA_OUT : CDP1802_STATE_0_FETCH;
			hook(s, 0);
			break;
		case CDP1802_STATE_1_EXECUTE:
			// The flags are sampled once per execute cycle, before the instruction, so a branch
			// tests the current inputs. With no callback all four bits are 1, which means none
			// asserted.
			s->ef = (s->config != nullptr && s->config->ef_read != nullptr) ? ((*s->config->ef_read)(s->device) & 0x0f) : 0x0f;
			s->icount -= MACHINE_CYCLE;
			execute_instruction(s);
			// IDL names the execute state as its own successor, so it repeats, at 8 clocks a time,
			// until a DMA request or an enabled interrupt leads elsewhere.
			s->state = after_dma_or_execute(s, (s->i == 0 && s->n == 0) ? CDP1802_STATE_1_EXECUTE : CDP1802_STATE_0_FETCH);
			hook(s, rp(s));
			break;
		case CDP1802_STATE_2_DMA_IN:
			// The device sees R0 as the offset before it advances, which is also where the byte is
			// stored.
			wr(s, s->r[0], devcb_call_read8(&s->dma_read_func, s->r[0]));
			s->r[0] = uint16_t(s->r[0] + 1);
			s->icount -= MACHINE_CYCLE;
			// In LOAD the processor goes back to idling in the execute state; in RUN it continues
			// with a fetch, so a DMA cycle also ends an IDL.
			s->state = after_dma_or_execute(s, s->mode == CDP1802_MODE_LOAD ? CDP1802_STATE_1_EXECUTE : CDP1802_STATE_0_FETCH);
			break;
		case CDP1802_STATE_2_DMA_OUT:
			devcb_call_write8(&s->dma_write_func, s->r[0], rd(s, s->r[0]));
			s->r[0] = uint16_t(s->r[0] + 1);
			s->icount -= MACHINE_CYCLE;
			s->state = after_dma_or_execute(s, CDP1802_STATE_0_FETCH);
			break;
		case CDP1802_STATE_3_INT:
			// X and P must be packed into T before they are replaced. The handler then runs with
			// R1 as its program counter and R2 as its data pointer, and can SAV T and later
			// restore it by RET. IE is cleared so that a line still held does not interrupt again
			// at once.
			s->t = uint8_t((s->x << 4) | s->p);
			s->ie = 0;
			s->x = 2;
			s->p = 1;
			s->icount -= MACHINE_CYCLE;
			// Only DMA is checked, as IE was just cleared.
			s->state = s->dmain ? CDP1802_STATE_2_DMA_IN : s->dmaout ? CDP1802_STATE_2_DMA_OUT : CDP1802_STATE_0_FETCH;
			hook(s, s->r[1]);
			break;
	}
}

// Runs passes until the budget is used and returns the clocks really spent. A machine cycle is
// never split, so the result can exceed the request: a budget of 10 runs two cycles and returns 16
// if nothing else changes the count.
int32_t cdp1802_execute(running_device *device, int32_t cycles)
{
	state_t *s = get_safe_token(device);
	s->icount = cycles;
	// The mode left by the previous call, or by a reset, becomes prevmode before the inputs are
	// read. The pair tells the loop which transition to make.
	s->prevmode = s->mode;
	s->mode = mode_of(s);
	do
	{
		switch (s->mode)
		{
			case CDP1802_MODE_PAUSE:
				s->icount -= 1;
				break;
			case CDP1802_MODE_RUN:
				switch (s->prevmode)
				{
					case CDP1802_MODE_RUN:
						machine_cycle(s);
						break;
					case CDP1802_MODE_PAUSE:
						// Updating prevmode makes the transition happen once; later passes take
						// the plain RUN path. Execution resumes with a fetch at R(P).
						s->prevmode = CDP1802_MODE_RUN;
						s->state = CDP1802_STATE_0_FETCH;
						machine_cycle(s);
						break;
					case CDP1802_MODE_RESET:
						s->prevmode = CDP1802_MODE_RUN;
						// The initialize cycle clears R0, X and P, so the program starts at
						// address 0.
						s->state = CDP1802_STATE_1_INIT;
						machine_cycle(s);
						break;
					default:
						// it stays in LOAD until a reset: said once; the pass
						// runs no machine cycle but costs a clock, as a PAUSE
						// pass does, so that a state-code write that ends the
						// timeslice cannot hold the scheduler's time still
						logerror_once(s->logged, 0, "CDP1802 '%s' Tried to initiate RUN mode from LOAD mode\n",
						              dynstr_text(&device->tag));
						// Falling back to LOAD makes the next call see LOAD as prevmode again, so
						// the refusal lasts until a reset.
						s->mode = CDP1802_MODE_LOAD;
						s->icount -= 1;
						break;
				}
				break;
			case CDP1802_MODE_RESET:
				// Set again on each pass, so that reset takes hold from whatever state the
				// processor was in.
				s->state = CDP1802_STATE_1_RESET;
				machine_cycle(s);
				break;
			default:   // LOAD
				if (s->prevmode == CDP1802_MODE_RESET)
				{
					// As on the way to RUN, one initialize cycle comes first, so that loading
					// begins at R0 = 0.
					s->prevmode = CDP1802_MODE_LOAD;
					s->state = CDP1802_STATE_1_INIT;
					machine_cycle(s);
					// Replaces the successor chosen by the initialize cycle: LOAD must idle, not
					// fetch. A DMA request already held is picked up after the first idle cycle.
					s->state = CDP1802_STATE_1_EXECUTE;
				}
				else
				{
					s->i = s->n = 0;
					machine_cycle(s);
				}
				break;
		}
		// The state has already moved on, so the system is shown the code of the coming cycle and
		// can prepare, for instance, for DMA.
		present_state_code(s, state_code(s->state));
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void cdp1802_init(running_device *device, cpu_irq_callback)
{
	state_t *s = get_safe_token(device);
	s->device = device;
	s->config = static_cast<const cdp1802_config *>(device->baseconfig->static_config);
	if (s->config != nullptr)
	{
		devcb_resolve_write_line(&s->q_write_func, &s->config->q_write, device);
		devcb_resolve_read8(&s->dma_read_func, &s->config->dma_read, device);
		devcb_resolve_write8(&s->dma_write_func, &s->config->dma_write, device);
	}
	s->state_table.baseptr = s;
	s->state_table.subtypemask = 1;
	s->state_table.entrycount = sizeof(cdp1802_state_entries) / sizeof(cdp1802_state_entries[0]);
	s->state_table.entrylist = cdp1802_state_entries;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);

	// power-on values, one draw each in this order
	running_machine *machine = device->machine;
	// The order of the draws matters for repeatability: adding or moving one changes what each
	// later register starts with.
	s->p = random_next(machine) & 0xf;
	s->x = random_next(machine) & 0xf;
	s->d = uint8_t(random_next(machine));
	s->b = uint8_t(random_next(machine));
	s->t = uint8_t(random_next(machine));
	s->n = random_next(machine) & 0xf;
	s->i = random_next(machine) & 0xf;
	for (uint16_t &r : s->r)
		r = uint16_t(random_next(machine));
	s->df = s->ie = s->q = 0;
	s->state = CDP1802_STATE_0_FETCH;
	s->ef = 0;
	// Starting from RESET makes a first call in RUN mode go through the initialize cycle, which
	// replaces the random P, X and R0.
	s->mode = s->prevmode = CDP1802_MODE_RESET;
	s->irq = s->dmain = s->dmaout = 0;

// The element size is the field's size divided by the count: r has 32 bytes and 16 elements,
// giving 2.
#define CDP1802_SAVE(name, field, count) \
	{ "cpustate->" name, offsetof(state_t, field), uint32_t(sizeof(s->field) / (count)), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		CDP1802_SAVE("p", p, 1), CDP1802_SAVE("x", x, 1), CDP1802_SAVE("d", d, 1), CDP1802_SAVE("b", b, 1),
		CDP1802_SAVE("t", t, 1), CDP1802_SAVE("r", r, 16), CDP1802_SAVE("df", df, 1), CDP1802_SAVE("ie", ie, 1),
		CDP1802_SAVE("q", q, 1), CDP1802_SAVE("n", n, 1), CDP1802_SAVE("i", i, 1), CDP1802_SAVE("state", state, 1),
		CDP1802_SAVE("prevmode", prevmode, 1), CDP1802_SAVE("mode", mode, 1), CDP1802_SAVE("irq", irq, 1),
		CDP1802_SAVE("dmain", dmain, 1), CDP1802_SAVE("dmaout", dmaout, 1), CDP1802_SAVE("ef", ef, 1),
		CDP1802_SAVE("sc", sc, 1),
	};
	// clang-format on
#undef CDP1802_SAVE
	static_assert(sizeof(rows) / sizeof(rows[0]) == 19, "19 save-state items");
	cpu_core_register_save(device, s, rows);
	// P and X name one of the 16 registers
	cpu_core_require_index(device, s->p, 16, "P");
	cpu_core_require_index(device, s->x, 16, "X");
	// the opcode's nibbles, the cycle state and the modes are ones the
	// cycle loop steps through
	for (uint8_t *nibble : { &s->n, &s->i })
		state_require_range(machine, *nibble, 0, 15, "the cdp1802's opcode nibbles");
	// machine_cycle has no default case. A state outside this range would charge no clocks and the
	// execute loop would not end. The limits rely on FETCH and INT being the first and last
	// enumerators.
	state_require_range(machine, s->state, CDP1802_STATE_0_FETCH, CDP1802_STATE_3_INT, "the cdp1802's cycle state");
	state_require_range(machine, s->mode, CDP1802_MODE_LOAD, CDP1802_MODE_RUN, "the cdp1802's mode");
	state_require_range(machine, s->prevmode, CDP1802_MODE_LOAD, CDP1802_MODE_RUN, "the cdp1802's mode");
	state_require_range(machine, s->sc, 0, 3, "the cdp1802's state code");
	for (int32_t *flag : { &s->df, &s->ie, &s->q })
		state_require_bool(machine, *flag, "the cdp1802's flags");
}

// Only the mode changes here. The next execute call copies it to prevmode, so that even a system
// whose inputs already say RUN gets the initialize cycle.
void cdp1802_reset(running_device *device)
{
	get_safe_token(device)->mode = CDP1802_MODE_RESET;
}

void cdp1802_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state_t *s = get_safe_token(device);
	switch (code)
	{
		// Just stores the level; it is looked at when a cycle chooses its successor, so a request
		// withdrawn before then has no effect.
		case CPUINFO_INPUT_STATE + CDP1802_INPUT_LINE_INT:    s->irq = int32_t(info->i); break;
		case CPUINFO_INPUT_STATE + CDP1802_INPUT_LINE_DMAIN:  s->dmain = int32_t(info->i); break;
		case CPUINFO_INPUT_STATE + CDP1802_INPUT_LINE_DMAOUT: s->dmaout = int32_t(info->i); break;
	}
}

// GENPC is a scratch copy of R(P), and its row is the only one flagged for import and export. The
// new value has to be carried into the register P selects.
void cdp1802_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	state_t *s = get_safe_token(device);
	if (entry->index != REG_GENPC)
		fatal_error("CPU_IMPORT_STATE(cdp1802) called for unexpected value\n");
	s->r[s->p] = s->genpc;
}

// Refreshes the copy from R(P), which execution does not keep up to date.
void cdp1802_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	state_t *s = get_safe_token(device);
	if (entry->index != REG_GENPC)
		fatal_error("CPU_EXPORT_STATE(cdp1802) called for unexpected value\n");
	s->genpc = s->r[s->p];
}

// clang-format off
constexpr cpu_core_facts cdp1802_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, { 8, 3, 0 }, {} },
	sizeof(state_t),
	3, 0,            // input lines, default IRQ vector
	1, 1,            // clock multiplier, divider
	1, 3, 16, 24,    // instruction bytes, cycles
	"CDP1802", "RCA COSMAC", "1.0", "src/emu/cpu/cdp1802/cdp1802.cpp",
	"CDP1802 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void cdp1802_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Core facts can be asked for before a device exists or has its state; s is then null and the
	// queries that need live state leave info untouched.
	state_t *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (code)
	{
		case CPUINFO_INPUT_STATE + CDP1802_INPUT_LINE_INT:    if (s != nullptr) info->i = s->irq; break;
		case CPUINFO_INPUT_STATE + CDP1802_INPUT_LINE_DMAIN:  if (s != nullptr) info->i = s->dmain; break;
		case CPUINFO_INPUT_STATE + CDP1802_INPUT_LINE_DMAOUT: if (s != nullptr) info->i = s->dmaout; break;

		// The loop tests this counter after each pass, so a change made through the pointer during
		// a callback takes effect when the current pass ends.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(cdp1802_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(cdp1802_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(cdp1802_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(cdp1802_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(cdp1802_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(cdp1802_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(cdp1802_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%c", s->df ? 'D' : '.', s->ie ? 'I' : '.', s->q ? 'Q' : '.');
			break;

		// Constant facts, such as the space widths and cycle limits, are answered from the table
		// above.
		default: cpu_core_default_info(cdp1802_facts, code, info); break;
	}
}
