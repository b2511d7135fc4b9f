// i4004.cpp - the Intel 4004.
//
// Decoded on the opcode's high nibble in a switch; the accumulator group
// (Fx) and the I/O and RAM group (Ex) on the low nibble. Opcodes and FIN's
// data come from the program space's direct region, RAM and ports through
// the memory system.
#include "emu/cpu/i4004/i4004.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstring>

namespace {

// Runs 4004 code one instruction at a time: i4004_execute fetches an opcode, execute_one acts on
// it, passing rows Ex and Fx to io_group and accumulator_group, and the cycles it returns come off
// icount. All of them share one i4004_state, in which A and the index registers hold a nibble in a
// byte, so results are masked before they are stored. i4004_init has to set the address spaces
// before anything executes, and i4004_reset then clears the registers. The host reaches these
// functions, and the live counter and state table, through i4004_get_info.
inline i4004_state *get_safe_token(running_device *device)
{
	return static_cast<i4004_state *>(cpu_get_context(device));
}

#define I4004_ROW(index, symbol, field, mask, size, format, flags) \
	cpu_state_row(index, symbol, offsetof(i4004_state, field), mask, size, flags, format)
// The number serves as index offset, label and array subscript at once: 3 gives I4004_R0 + 3, "R3"
// and R[3]. Registers 10 to 15 are spelled out in the table because #n would label them "R10" and
// so on, not "RA".
#define I4004_R(n) I4004_ROW(I4004_R0 + n, "R" #n, R[n], 0x0f, 1, "%01X", 0)

// clang-format off
const cpu_state_entry i4004_state_entries[] = {
	I4004_ROW(I4004_PC, "PC", PC, 0xfff, 2, "%03X", 0),
	I4004_ROW(REG_GENPC, "GENPC", PC, 0xfff, 2, "%03X", CSE_NOSHOW),
	I4004_ROW(I4004_A, "A", A, 0x0f, 1, "%01X", 0),
	I4004_ROW(I4004_CY, "CY", CY, 0x01, 1, "%01X", 0),
	I4004_ROW(I4004_SRC, "SRC", SRC, 0xff, 1, "%02X", 0),
	I4004_ROW(I4004_DCL, "DCL", DCL, 0x07, 1, "%01X", 0),
	I4004_ROW(I4004_SP, "SP", SP, 0x03, 1, "%01X", CSE_IMPORT),
	I4004_ROW(REG_GENSP, "GENSP", SP, 0x03, 1, "%01X", CSE_IMPORT | CSE_NOSHOW),
	I4004_ROW(I4004_TEST, "TEST", TEST, 0x01, 1, "%01X", 0),
	I4004_ROW(I4004_S0, "S0", stack[0], 0xfff, 2, "%03X", 0),
	I4004_ROW(I4004_S1, "S1", stack[1], 0xfff, 2, "%03X", 0),
	I4004_ROW(I4004_S2, "S2", stack[2], 0xfff, 2, "%03X", 0),
	I4004_R(0), I4004_R(1), I4004_R(2), I4004_R(3), I4004_R(4), I4004_R(5), I4004_R(6), I4004_R(7),
	I4004_R(8), I4004_R(9), I4004_ROW(I4004_RA, "RA", R[10], 0x0f, 1, "%01X", 0),
	I4004_ROW(I4004_RB, "RB", R[11], 0x0f, 1, "%01X", 0), I4004_ROW(I4004_RC, "RC", R[12], 0x0f, 1, "%01X", 0),
	I4004_ROW(I4004_RD, "RD", R[13], 0x0f, 1, "%01X", 0), I4004_ROW(I4004_RE, "RE", R[14], 0x0f, 1, "%01X", 0),
	I4004_ROW(I4004_RF, "RF", R[15], 0x0f, 1, "%01X", 0),
};
// clang-format on
#undef I4004_R

/* ----- costs in instruction cycles: the opcode map by high nibble ----- */

// clang-format off
constexpr uint8_t CYCLES[16] = {
	//0 NOP  1 JCN  2 FIM/SRC  3 FIN/JIN  4 JUN  5 JMS  6 INC  7 ISZ
	   1,     2,     1,         1,         2,     2,     1,     2,
	//8 ADD  9 SUB  A LD       B XCH      C BBL  D LDM  E I/O  F ACC
	   1,     1,     1,         1,         1,     1,     1,     1,
};
// clang-format on
static_assert(CYCLES[0x4] == 2 && CYCLES[0x7] == 2 && CYCLES[0xe] == 1, "two-word instructions");

// Row 3 of CYCLES holds one cost for both FIN and JIN, so FIN returns this constant instead.
constexpr uint8_t FIN_CYCLES = 2;   // one word, but a second cycle fetches the data
// FIM shares row 2 with the one-cycle SRC, so its cost is kept apart from the table too.
constexpr uint8_t FIM_CYCLES = 2;

/* ----- the bus ----- */

inline uint8_t fetch(i4004_state *s)
{
	const uint8_t v = direct_read_decrypted_byte(s->program, s->PC);
	// PC wraps from 0xfff to 0. It has already moved past the byte returned, and the jump and
	// return-address code relies on that.
	s->PC = (s->PC + 1) & 0xfff;
	return v;
}

// With DCL 2 and SRC 0x35 the main character is at 0x235.
inline offs_t ram_address(const i4004_state *s) { return offs_t((s->DCL << 8) | s->SRC); }
// The character nibble of SRC gives way to n: DCL 2, SRC 0x35 and n 1 address 0x231, so status
// access doesn't depend on the character selected.
inline offs_t status_address(const i4004_state *s, int n) { return offs_t((s->DCL << 8) | (s->SRC & 0xf0) | n); }

inline uint8_t ram_main(i4004_state *s) { return memory_read_byte_8le(s->data, ram_address(s)) & 0x0f; }

inline void ram_main_w(i4004_state *s, uint8_t v)
{
	const offs_t at = ram_address(s);
	// The byte also carries a status character in its high nibble, so it is read and merged rather
	// than overwritten. v is ORed in unmasked and must be 0-15.
	memory_write_byte_8le(s->data, at, uint8_t((memory_read_byte_8le(s->data, at) & 0xf0) | v));
}

inline uint8_t ram_status(i4004_state *s, int n) { return memory_read_byte_8le(s->data, status_address(s, n)) >> 4; }

inline void ram_status_w(i4004_state *s, int n, uint8_t v)
{
	const offs_t at = status_address(s, n);
	// The mirror of ram_main_w: the low nibble, a main character, survives. Writing 0xa over 0x35
	// stores 0xa5.
	memory_write_byte_8le(s->data, at, uint8_t((memory_read_byte_8le(s->data, at) & 0x0f) | (v << 4)));
}

inline offs_t rom_port(const i4004_state *s) { return s->SRC >> 4; }
inline offs_t ram_port(const i4004_state *s) { return offs_t(0x10 | (s->DCL << 2) | (s->SRC >> 6)); }

/* ----- the accumulator ----- */

// A + v + carry in; CY takes the carry out.
inline void add(i4004_state *s, uint8_t v, uint8_t carry)
{
	// The largest sum is 15 + 15 + 1 = 31, so bit 4 alone is the carry and CY stays 0 or 1. For
	// example 9 + 8 gives 17: A = 1, CY = 1.
	const uint8_t sum = uint8_t(s->A + v + carry);
	s->A = sum & 0x0f;
	s->CY = sum >> 4;
}

// Subtraction adds the complement and the complemented borrow: CY = 1 means
// no borrow.
inline void subtract(i4004_state *s, uint8_t v) { add(s, v ^ 0x0f, s->CY ^ 1); }

// SP is kept 0-2 by every writer; the stack index wraps modulo 3 all the same.
inline void push(i4004_state *s, uint16_t target)
{
	const uint8_t sp = s->SP % 3;
	// PC must already be past the call's second word, as it is what the return will load.
	s->stack[sp] = s->PC;
	s->SP = uint8_t(sp == 2 ? 0 : sp + 1);
	s->PC = target;
}

inline void pop(i4004_state *s)
{
	const uint8_t sp = s->SP % 3;
	// SP names the next row to fill, so it steps back before the read. There is no check for an
	// empty stack: from SP 0 it goes to row 2 and returns to whatever is there.
	s->SP = uint8_t(sp == 0 ? 2 : sp - 1);
	s->PC = s->stack[s->SP];
}

// Logs and nothing more; the opcode then passes as a one-cycle no-op. PC is one past the opcode,
// and the mask turns the -1 of a wrapped PC back into 0xfff.
__attribute__((cold, noinline)) void illegal(i4004_state *s, uint8_t op)
{
	logerror("i4004: illegal opcode %02x at %03x\n", op, (s->PC - 1) & 0xfff);
}

void accumulator_group(i4004_state *s, uint8_t op)
{
	// Turns a single set bit into its position: 1, 2, 4 and 8 become 1, 2, 3 and 4. Zero stays 0,
	// and more than one bit, such as 6, gives 15.
	static const uint8_t keyboard[16] = { 0, 1, 2, 15, 3, 15, 15, 15, 4, 15, 15, 15, 15, 15, 15, 15 };
	switch (op & 0x0f)
	{
		case 0x0: s->A = 0; s->CY = 0; break;                                       // CLB
		case 0x1: s->CY = 0; break;                                                 // CLC
		// CY is replaced, not added in: 15 becomes 0 with CY = 1, any other value leaves CY = 0.
		case 0x2: add(s, 1, 0); break;                                              // IAC
		case 0x3: s->CY ^= 1; break;                                                // CMC
		case 0x4: s->A ^= 0x0f; break;                                              // CMA
		case 0x5:                                                                   // RAL
		{
			// The bit leaving A is saved first because A is overwritten before CY takes it. A =
			// 1001 with CY = 0 becomes A = 0010 with CY = 1.
			const uint8_t out = s->A >> 3;
			s->A = uint8_t(((s->A << 1) | s->CY) & 0x0f);
			s->CY = out;
			break;
		}
		case 0x6:                                                                   // RAR
		{
			const uint8_t out = s->A & 1;
			// The old CY enters at bit 3: A = 0010 with CY = 1 becomes A = 1001 with CY = 0.
			s->A = uint8_t((s->A >> 1) | (s->CY << 3));
			s->CY = out;
			break;
		}
		// A has to take the carry before it is cleared.
		case 0x7: s->A = s->CY; s->CY = 0; break;                                   // TCC
		// Adding 15 is subtracting 1 modulo 16: 5 gives 20, so A = 4 and CY = 1; 0 gives 15 with
		// CY = 0.
		case 0x8: add(s, 0x0f, 0); break;                                           // DAC: CY = no borrow
		case 0x9: s->A = s->CY ? 10 : 9; s->CY = 0; break;                          // TCS
		case 0xa: s->CY = 1; break;                                                 // STC
		case 0xb:                                                                   // DAA: CY only set
			// Corrects a binary sum of two decimal digits: 8 + 5 leaves A = 13, and 13 + 6 = 19
			// gives digit 3 with CY = 1. If CY was set on entry it stays set even when adding 6
			// doesn't overflow.
			if (s->A > 9 || s->CY)
			{
				const uint8_t sum = uint8_t(s->A + 6);
				s->A = sum & 0x0f;
				if (sum > 0x0f)
					s->CY = 1;
			}
			break;
		case 0xc: s->A = keyboard[s->A]; break;                                     // KBP
		// Three bits keep the bank at 0-7, so RAM addresses end at 0x7ff, within the 11-bit data
		// space.
		case 0xd: s->DCL = s->A & 7; break;                                         // DCL
		default: illegal(s, op); break;
	}
}

void io_group(i4004_state *s, uint8_t op)
{
	const int n = op & 0x0f;
	switch (n)
	{
		case 0x0: ram_main_w(s, s->A); break;                                        // WRM
		case 0x1: memory_write_byte_8le(s->io, ram_port(s), s->A); break;            // WMP
		case 0x2: memory_write_byte_8le(s->io, rom_port(s), s->A); break;            // WRR
		case 0x3: break;                                                             // WPM: no program RAM
		// Opcodes E4-E7 map to status characters 0-3; the reads at EC-EF subtract 12 for the same
		// reason.
		case 0x4: case 0x5: case 0x6: case 0x7: ram_status_w(s, n - 4, s->A); break; // WR0-WR3
		case 0x8: subtract(s, ram_main(s)); break;                                   // SBM
		case 0x9: s->A = ram_main(s); break;                                         // RDM
		// The port may return a full byte; the mask keeps A a nibble.
		case 0xa: s->A = memory_read_byte_8le(s->io, rom_port(s)) & 0x0f; break;     // RDR
		case 0xb: add(s, ram_main(s), s->CY); break;                                 // ADM
		default: s->A = ram_status(s, n - 12); break;                                // RD0-RD3
	}
}

// Runs op (its second word follows at PC); returns its cycles.
int execute_one(i4004_state *s, uint8_t op)
{
	const int n = op & 0x0f;
	// Clearing the low bit gives the even register of a pair, which holds the high nibble; pair +
	// 1 holds the low one.
	const int pair = n & 0x0e;
	switch (op >> 4)
	{
		case 0x0:                                                                   // NOP
			if (op != 0)
				illegal(s, op);
			return 1;
		case 0x1:                                                                   // JCN
		{
			// The second word is fetched before the test, so an untaken jump skips it and a taken
			// one uses the page of the following address: a JCN at 0x0fe lands in page 1.
			const uint8_t target = fetch(s);
			const bool test = ((n & 4) && s->A == 0) || ((n & 2) && s->CY) || ((n & 1) && s->TEST == 0);
			// Bit 3 inverts the combined result of the chosen conditions. 0x1c jumps when A is not
			// 0; 0x10 selects nothing and never jumps, while 0x18 always does.
			if (test != ((n & 8) != 0))
				s->PC = uint16_t((s->PC & 0xf00) | target);
			return CYCLES[1];
		}
		case 0x2:
			if (n & 1)                                                              // SRC
				s->SRC = uint8_t((s->R[pair] << 4) | s->R[pair + 1]);
			else                                                                    // FIM
			{
				const uint8_t v = fetch(s);
				s->R[pair] = v >> 4;
				s->R[pair + 1] = v & 0x0f;
				return FIM_CYCLES;
			}
			return 1;
		case 0x3:
		{
			// PC is already past the opcode, so a JIN in the last word of a page jumps within the
			// next page.
			const uint16_t at = uint16_t((s->PC & 0xf00) | (s->R[pair] << 4) | s->R[pair + 1]);
			if (n & 1)                                                              // JIN
			{
				s->PC = at;
				return 1;
			}
			// The address comes from R0 and R1 whichever pair is the destination. The byte is read
			// before the pair is written, so FIN into pair 0 works, though it replaces its own
			// pointer.
			const uint16_t from = uint16_t((s->PC & 0xf00) | (s->R[0] << 4) | s->R[1]);   // FIN
			const uint8_t v = direct_read_raw_byte(s->program, from);
			s->R[pair] = v >> 4;
			s->R[pair + 1] = v & 0x0f;
			return FIN_CYCLES;
		}
		case 0x4:                                                                   // JUN
			// The low nibble supplies address bits 11-8: 0x45 0x67 jumps to 0x567.
			s->PC = uint16_t((n << 8) | fetch(s));
			return CYCLES[4];
		case 0x5:                                                                   // JMS
		{
			// Fetching the target first moves PC to the return address that push saves.
			const uint16_t target = uint16_t((n << 8) | fetch(s));
			push(s, target);
			return CYCLES[5];
		}
		case 0x6: s->R[n] = (s->R[n] + 1) & 0x0f; return 1;                         // INC
		case 0x7:                                                                   // ISZ
		{
			const uint8_t target = fetch(s);
			s->R[n] = (s->R[n] + 1) & 0x0f;
			// The jump is taken until the register wraps to 0, so a loop entered with 12 in it
			// runs four times. CY is untouched.
			if (s->R[n] != 0)
				s->PC = uint16_t((s->PC & 0xf00) | target);
			return CYCLES[7];
		}
		case 0x8: add(s, s->R[n], s->CY); return 1;                                 // ADD
		// CY going in means a borrow but coming out means no borrow, so a multi-digit subtraction
		// must complement it between digits. With A = 5, R = 3 and CY = 0 the sum is 5 + 12 + 1 =
		// 18: A = 2, CY = 1.
		case 0x9: subtract(s, s->R[n]); return 1;                                   // SUB
		case 0xa: s->A = s->R[n]; return 1;                                         // LD
		case 0xb:                                                                   // XCH
		{
			const uint8_t a = s->A;
			s->A = s->R[n];
			s->R[n] = a;
			return 1;
		}
		// The return also loads A with the opcode's low nibble, which lets a subroutine hand back
		// a constant.
		case 0xc: pop(s); s->A = uint8_t(n); return 1;                              // BBL
		case 0xd: s->A = uint8_t(n); return 1;                                      // LDM
		case 0xe: io_group(s, op); return 1;
		default: accumulator_group(s, op); return 1;
	}
}

/* ----- execution ----- */

int32_t i4004_execute(running_device *device, int32_t cycles)
{
	i4004_state *s = get_safe_token(device);
	// Kept as a pointer so that the flags are read again before each instruction and a change
	// during the run takes effect.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		// The hook comes before the fetch, while PC still names the instruction about to run.
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->PC);
		// The body runs before the count is tested, so at least one instruction executes, and the
		// last may overshoot: a request for 1 cycle that meets a JUN leaves icount at -1 and
		// returns 2.
		s->icount -= execute_one(s, fetch(s));
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

// A written SP (the debugger's) names one of the three stack rows; a loaded
// one outside them is refused.
void clamp_sp(i4004_state *s) { s->SP %= 3; }

void i4004_init(running_device *device, cpu_irq_callback)
{
	i4004_state *s = get_safe_token(device);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->data = device_get_space(device, ADDRESS_SPACE_DATA);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	s->state_table.baseptr = s;
	s->state_table.subtypemask = 1;
	s->state_table.entrycount = sizeof(i4004_state_entries) / sizeof(i4004_state_entries[0]);
	s->state_table.entrylist = i4004_state_entries;
// The element size is the field's size divided by its count: stack is 6 bytes over 3 entries, so
// it is saved as 2-byte values. A wrong count would give a wrong element size.
#define I4004_SAVE(name, field, count) { "cpustate->" name, offsetof(i4004_state, field), uint32_t(sizeof(s->field) / (count)), count }
	static const cpu_save_row rows[] = {
		I4004_SAVE("A", A, 1), I4004_SAVE("CY", CY, 1), I4004_SAVE("R", R, 16), I4004_SAVE("SRC", SRC, 1),
		I4004_SAVE("DCL", DCL, 1), I4004_SAVE("SP", SP, 1), I4004_SAVE("TEST", TEST, 1), I4004_SAVE("PC", PC, 1),
		I4004_SAVE("stack", stack, 3),
	};
#undef I4004_SAVE
	cpu_core_register_save(device, s, rows);
	// SP indexes stack[3], so its valid values are 0-2.
	cpu_core_require_index(device, s->SP, 3, "stack pointer");
}

void i4004_reset(running_device *device)
{
	i4004_state *s = get_safe_token(device);
	std::memset(s->R, 0, sizeof(s->R));
	std::memset(s->stack, 0, sizeof(s->stack));
	// TEST is left out because it is an input level driven from outside, not a register of the
	// CPU.
	s->A = s->CY = s->SRC = s->DCL = s->SP = 0;
	s->PC = 0;
}

void i4004_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	// Requests for other states are ignored. Any line state but CLEAR_LINE counts as level 1.
	if (state == CPUINFO_INPUT_STATE + I4004_TEST_LINE)
		i4004_set_test(device, info->i != CLEAR_LINE ? 1 : 0);
}

// The SP rows have a mask of 3, which lets a 3 through; the modulo turns it into 0.
void i4004_import_state(running_device *device, void *, const cpu_state_entry *) { clamp_sp(get_safe_token(device)); }
void i4004_export_state(running_device *, void *, const cpu_state_entry *) {}

// clang-format off
constexpr cpu_core_facts i4004_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 12, 0 }, { 8, 11, 0 }, { 8, 8, 0 }, {} },
	sizeof(i4004_state),
	1, 0,               // input lines (TEST), no interrupt vector
	1, 8,               // clock multiplier, divider: an instruction cycle is eight clocks
	1, 2, 1, 2,         // instruction bytes, cycles
	"4004", "Intel 4004", "1.0", "src/emu/cpu/i4004/i4004.cpp",
	"4004 core of the drux project, written from the published data sheet",
};
// clang-format on

} // anonymous namespace

void i4004_set_test(running_device *device, int level)
{
	// Any nonzero level is stored as 1.
	get_safe_token(device)->TEST = level ? 1 : 0;
}

void i4004_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// The function can be called without a running device or before it has a token; s is then
	// null, and the cases that need live state leave info as it was.
	i4004_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I4004_TEST_LINE: if (s != nullptr) info->i = s->TEST; break;
		// Hands out the address of the counter itself, so the caller sees and can change the value
		// i4004_execute is counting down.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(i4004_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(i4004_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(i4004_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(i4004_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(i4004_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(i4004_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(i4004_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				info->s[0] = s->CY ? 'C' : '.';
				info->s[1] = s->TEST ? 'T' : '.';
				info->s[2] = 0;
			}
			break;

		default: cpu_core_default_info(i4004_facts, state, info); break;
	}
}
