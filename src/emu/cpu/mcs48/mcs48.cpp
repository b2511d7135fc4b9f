// mcs48.cpp - the Intel MCS-48 and UPI-41 microcontroller cores.
//
// One execute loop serves all variants: a 256-way dispatch on the state
// record, each instruction returning its machine cycles, then the timer or
// event counter advanced by them. The opcodes that differ on the UPI-41 test
// the family themselves. Opcodes come from the program space's direct
// region; the data RAM is reached through the memory system, the register
// bank through a pointer into it.
#include "emu/cpu/mcs48/mcs48.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/mcs48/mcs48dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstring>

namespace {

// Emulates one MCS-48 or UPI-41 device through the function pointers that its get_info entry hands
// out: init wires the spaces and tables, reset sets the start state, execute runs a slice of
// cycles. A slice looks for a pending interrupt, then repeatedly fetches an opcode, runs it and
// charges its cycles to icount and to the running counter. Interrupts are not polled between
// instructions: take_interrupt runs at the start of a slice, after EN I, EN TCNTI and RETR, and on
// a counter overflow. R0 to R7 live in data RAM behind bank_base, which must follow the PSW's bank
// bit. On the UPI-41, host and program trade bytes through dbbi, dbbo and sts, with host writes
// arriving through a timer callback.
constexpr uint8_t COUNT_MODE_TIMER = 1, COUNT_MODE_EVENTS = 2;
constexpr uint8_t C_FLAG = MCS48_C, A_FLAG = MCS48_AC, F_FLAG = MCS48_F0, B_FLAG = MCS48_BS;

/* ----- internal maps ----- */

ADDRESS_MAP_START(program_1k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x3ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(program_2k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x7ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(program_4k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0xfff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_64, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x3f) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_128, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x7f) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_256, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0xff) AM_RAM
ADDRESS_MAP_END

/* ----- register table and save state ----- */

constexpr cpu_state_entry upi41_only(cpu_state_entry entry)
{
	// Ties the row to the UPI-41 family; init puts the device's own family into
	// state_table.subtypemask, the other half of the match.
	entry.validmask = MCS48_FAMILY_UPI41;
	return entry;
}

// Rows address a member by its offset in mcs48_state, so they depend on init setting
// state_table.baseptr to the state record itself. R0 to R7 have no fixed member, as their address
// moves with the bank; their rows share reg_scratch, which the export and import functions copy
// from and to the selected bank.
#define MCS48_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(mcs48_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry mcs48_state_entries[] = {
	MCS48_ENTRY(MCS48_PC,      "PC",        pc,          0xfff, 2, 0,                       "%03X"),
	MCS48_ENTRY(REG_GENPC,     "GENPC",     pc,          0xfff, 2, CSE_NOSHOW,              "%03X"),
	MCS48_ENTRY(REG_GENPCBASE, "GENPCBASE", prevpc,      0xfff, 2, CSE_NOSHOW,              "%03X"),
	MCS48_ENTRY(REG_GENSP,     "GENSP",     psw,         0x7,   1, CSE_NOSHOW,              "%1X"),
	MCS48_ENTRY(MCS48_A,       "A",         a,           0xff,  1, 0,                       "%02X"),
	MCS48_ENTRY(MCS48_TC,      "TC",        timer,       0xff,  1, 0,                       "%02X"),
	MCS48_ENTRY(MCS48_TPRE,    "TPRE",      prescaler,   0x1f,  1, 0,                       "%02X"),
	MCS48_ENTRY(MCS48_P1,      "P1",        p1,          0xff,  1, 0,                       "%02X"),
	MCS48_ENTRY(MCS48_P2,      "P2",        p2,          0xff,  1, 0,                       "%02X"),
	MCS48_ENTRY(MCS48_R0,      "R0",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R1,      "R1",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R2,      "R2",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R3,      "R3",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R4,      "R4",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R5,      "R5",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R6,      "R6",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_R7,      "R7",        reg_scratch, 0xff,  1, CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS48_ENTRY(MCS48_EA,      "EA",        ea,          0x1,   1, 0,                       "%1u"),
	upi41_only(MCS48_ENTRY(MCS48_STS,  "STS",  sts,  0xff, 1, 0, "%02X")),
	upi41_only(MCS48_ENTRY(MCS48_DBBI, "DBBI", dbbi, 0xff, 1, 0, "%02X")),
	upi41_only(MCS48_ENTRY(MCS48_DBBO, "DBBO", dbbo, 0xff, 1, 0, "%02X")),
};
// clang-format on
static_assert(sizeof(mcs48_state_entries) / sizeof(mcs48_state_entries[0]) == 21, "21 registers");

#undef MCS48_ENTRY

inline mcs48_state *get_safe_token(running_device *device)
{
	return static_cast<mcs48_state *>(cpu_get_context(device));
}

void register_save_state(mcs48_state *m, running_device *device)
{
// The item's name is built from the member's spelling, so renaming a member also renames its item
// in the save state.
#define MCS48_SAVE(field, size) { "cpustate->" #field, offsetof(mcs48_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		MCS48_SAVE(prevpc, 2), MCS48_SAVE(pc, 2), MCS48_SAVE(a, 1), MCS48_SAVE(psw, 1), MCS48_SAVE(p1, 1),
		MCS48_SAVE(p2, 1), MCS48_SAVE(ea, 1), MCS48_SAVE(timer, 1), MCS48_SAVE(prescaler, 1),
		MCS48_SAVE(t1_history, 1), MCS48_SAVE(sts, 1), MCS48_SAVE(dbbi, 1), MCS48_SAVE(dbbo, 1),
		MCS48_SAVE(irq_state, 1), MCS48_SAVE(irq_in_progress, 1), MCS48_SAVE(timer_overflow, 1),
		MCS48_SAVE(timer_flag, 1), MCS48_SAVE(tirq_enabled, 1), MCS48_SAVE(xirq_enabled, 1),
		MCS48_SAVE(timecount_enabled, 1), MCS48_SAVE(flags_enabled, 1), MCS48_SAVE(dma_enabled, 1),
		MCS48_SAVE(a11, 2),
	};
	// clang-format on
#undef MCS48_SAVE
	// bank_base is not among the items, since it is a host pointer; mcs48_execute derives it again
	// from the restored PSW.
	static_assert(sizeof(rows) / sizeof(rows[0]) == 23, "23 save-state items");
	cpu_core_register_save(device, m, rows);
}

/* ----- memory, ports and the stack ----- */

inline bool upi41(const mcs48_state *m) { return m->family_mask == MCS48_FAMILY_UPI41; }

// Points bank_base at the selected register bank inside data RAM: address 0 for bank 0, 24 for
// bank 1. It has to run after each change of the PSW's bank bit, else reg() keeps using the other
// bank.
inline void update_regptr(mcs48_state *m)
{
	m->bank_base = static_cast<uint8_t *>(memory_get_write_ptr(m->data, (m->psw & B_FLAG) ? 24 : 0));
}

// A reference straight into data RAM, so a register written here is also seen by ram_r at address
// n or 24 + n.
inline uint8_t &reg(mcs48_state *m, int n) { return m->bank_base[n]; }
inline uint8_t ram_r(mcs48_state *m, uint32_t addr) { return memory_read_byte_8le(m->data, addr); }
inline void ram_w(mcs48_state *m, uint32_t addr, uint8_t v) { memory_write_byte_8le(m->data, addr, v); }
inline uint8_t port_r(mcs48_state *m, uint32_t addr) { return memory_read_byte_8le(m->io, addr); }
inline void port_w(mcs48_state *m, uint32_t addr, uint8_t v) { memory_write_byte_8le(m->io, addr, v); }

// Fetches the operand byte at pc and steps past it, wrapping from 0xfff to 0. Operands use the raw
// bytes, while mcs48_execute takes opcodes from the decrypted ones. As the call moves pc, it must
// come before anything that saves or tests the address of the next instruction.
inline uint8_t argb(mcs48_state *m)
{
	const uint8_t v = direct_read_raw_byte(m->program, m->pc);
	m->pc = (m->pc + 1) & 0xfff;
	return v;
}

// Writes a two-byte stack entry at RAM 8 + 2 * SP: the low PC byte, then the PSW's upper nibble
// joined with PC bits 8 to 11. With pc 0x3a5, PSW 0x89 (SP 1), RAM 10 gets 0xa5, RAM 11 gets 0x83
// and the PSW becomes 0x8a. SP wraps from 7 to 0, so a ninth nested entry overwrites the first.
void push_pc_psw(mcs48_state *m)
{
	const uint32_t sp = m->psw & 7;
	ram_w(m, 8 + 2 * sp, uint8_t(m->pc));
	ram_w(m, 9 + 2 * sp, uint8_t((m->psw & 0xf0) | ((m->pc >> 8) & 0x0f)));
	m->psw = uint8_t((m->psw & 0xf8) | ((sp + 1) & 7));
}

// RET keeps the PSW's upper half; RETR restores it from the entry.
void pull_pc(mcs48_state *m, bool restore_psw)
{
	// SP points at the next free entry, so the one to pull lies just below it; SP 0 wraps back to
	// entry 7.
	const uint32_t sp = (m->psw - 1) & 7;
	const uint32_t lo = ram_r(m, 8 + 2 * sp), hi = ram_r(m, 9 + 2 * sp);
	m->pc = uint16_t(((hi & 0x0f) << 8) | lo);
	// Bit 3 of the PSW is forced to 1 and the low three bits take the lowered SP.
	m->psw = uint8_t((restore_psw ? (hi & 0xf0) : (m->psw & 0xf0)) | 0x08 | sp);
	// The restored nibble holds the bank bit, so RETR may switch banks; RET keeps the nibble and
	// needs no refresh.
	if (restore_psw)
		update_regptr(m);
}

// The P2 bits a UPI-41 keeps for its flag and DMA pins.
inline uint8_t p2_reserved(const mcs48_state *m)
{
	// EN FLAGS claims bits 4 and 5, EN DMA bits 6 and 7. The port instructions use this mask to
	// leave claimed bits as they are; an MCS-48 has none.
	if (!upi41(m))
		return 0;
	return uint8_t((m->flags_enabled ? 0x30 : 0) | (m->dma_enabled ? 0xc0 : 0));
}

// The 8243: operation 0 read, 1 write, 2 OR, 3 AND on expander port 4-7.
void expander(mcs48_state *m, uint32_t operation, uint32_t port)
{
	// The command nibble goes out on P2's low half before PROG falls: the operation in bits 2 and
	// 3, the port in bits 0 and 1. MOVD P5,A (opcode 0x3d) arrives with operation 1 and port 1 and
	// sends 0x5.
	m->p2 = uint8_t((m->p2 & 0xf0) | (operation << 2) | (port & 3));
	port_w(m, MCS48_IO_P2, m->p2);
	// PROG low marks the command as present, and the data nibble is exchanged while it stays low.
	// The order of these port writes is the protocol the expander follows, so none may be moved or
	// merged.
	port_w(m, MCS48_IO_PROG, 0);
	if (operation == 0)
		m->a = port_r(m, MCS48_IO_P2) & 0x0f;
	else
	{
		// The data nibble replaces the command in the P2 latch as well, so later reads and writes
		// of P2 see it there.
		m->p2 = uint8_t((m->p2 & 0xf0) | (m->a & 0x0f));
		port_w(m, MCS48_IO_P2, m->p2);
	}
	// The rising edge of PROG closes the transfer, for a read as for the three kinds of write.
	port_w(m, MCS48_IO_PROG, 1);
}

/* ----- interrupts and the timer ----- */

void enter_interrupt(mcs48_state *m, uint16_t vector)
{
	// Blocks further interrupts until RETR clears it, and makes jump_target ignore the memory bank
	// meanwhile. RET leaves it set.
	m->irq_in_progress = 1;
	push_pc_psw(m);
	m->pc = vector;
}

// A request is the INT line or, on the UPI-41, a byte from the host waiting in the input buffer.
// It is a level: entering the interrupt does not clear it, so one still present at RETR is taken
// again.
inline bool external_request(const mcs48_state *m) { return m->irq_state || (m->sts & UPI41_IBF); }

// Enters a pending interrupt: 2 cycles when one was taken, else 0.
int take_interrupt(mcs48_state *m)
{
	if (m->irq_in_progress)
		return 0;
	// The external source is tested first and wins when both are pending. timer_overflow then
	// stays set and can be taken once the handler ends with RETR.
	if (external_request(m) && m->xirq_enabled)
	{
		enter_interrupt(m, 3);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, 0);
		return 2;
	}
	if (m->timer_overflow && m->tirq_enabled)
	{
		enter_interrupt(m, 7);
		// The timer's request is a latch and is used up on entry. timer_flag, which JTF tests, is
		// separate and stays set.
		m->timer_overflow = 0;
		return 2;
	}
	return 0;
}

// Advances the running counter by the given machine cycles and handles its overflow, which may
// enter an interrupt at once. A count of 0 changes nothing.
void burn_cycles(mcs48_state *m, int count)
{
	bool overflow = false;
	if (m->timecount_enabled & COUNT_MODE_TIMER)
	{
		const uint8_t old = m->timer;
		// One timer step per 32 cycles: with the prescaler at 31 and 2 cycles to add, 33 >> 5
		// steps the timer by one and 33 & 0x1f leaves 1.
		m->prescaler = uint8_t(m->prescaler + count);
		m->timer = uint8_t(m->timer + (m->prescaler >> 5));
		m->prescaler &= 0x1f;
		// The test of the old value keeps a timer resting at 0 from counting as an overflow on
		// calls that do not step it.
		overflow = old != 0 && m->timer == 0;
	}
	else if (m->timecount_enabled & COUNT_MODE_EVENTS)
		for (int i = 0; i < count; i++)
		{
			// T1 is sampled once per machine cycle and shifted into the history. The two newest
			// samples read binary 10 when the line went from high to low, and that falling edge is
			// what counts.
			m->t1_history = uint8_t((m->t1_history << 1) | (port_r(m, MCS48_IO_T1) & 1));
			if ((m->t1_history & 3) == 2 && ++m->timer == 0)
				overflow = true;
		}
	if (overflow)
	{
		// Set on every overflow, with the timer interrupt enabled or not, so that a program can
		// poll with JTF. The interrupt request below is latched only while it is enabled.
		m->timer_flag = 1;
		if (m->tirq_enabled)
		{
			m->timer_overflow = 1;
			const int entered = take_interrupt(m);
			if (entered != 0)
			{
				m->icount -= entered;
				// Entering the interrupt takes machine time that must age the counter too. The
				// recursion cannot enter a second interrupt, because irq_in_progress is now set.
				burn_cycles(m, entered);
			}
		}
	}
}

/* ----- the instructions ----- */

// Each kind (0 an unimplemented opcode, 1 an illegal one) is said the first
// time it runs after a reset: a program that runs into a block of them would
// otherwise log every step.
__attribute__((noinline, cold)) void log_opcode(mcs48_state *m, unsigned kind, uint32_t op)
{
	// Tested before logerror_once, so an opcode that runs while nothing listens does not reach the
	// once-only marks in logged.
	if (m->device->machine->voxa_data->logerror_callback_list == nullptr)
		return;
	logerror_once(m->logged, kind, "MCS-48 PC:%04X - %s opcode = %02x\n", (m->pc - 1) & 0xfff,
	              kind == 0 ? "Unimplemented" : "Illegal", op);
}

// Adds v and a carry of 0 or 1 to A, setting C on a carry out of bit 7 and AC on one out of bit 3.
// 0x3c + 0x45 gives 0x81 with AC set (0xc + 0x5 = 0x11) and C clear. DA A relies on both flags.
inline void add(mcs48_state *m, uint8_t v, uint32_t carry)
{
	const uint32_t sum = m->a + v + carry;
	const uint32_t low = (m->a & 0x0f) + (v & 0x0f) + carry;
	m->psw = uint8_t((m->psw & ~(C_FLAG | A_FLAG)) | ((sum & 0x100) ? C_FLAG : 0) | (low > 0x0f ? A_FLAG : 0));
	m->a = uint8_t(sum);
}

// Reads the address byte whether or not the jump is taken, since pc must pass it either way.
inline int jcc(mcs48_state *m, bool taken)
{
	// The target lies in the page of the address byte, not of the next instruction; hence the pc -
	// 1 below. With the address byte at 0x0ff pc is already 0x100, yet the jump stays in page 0.
	const uint8_t addr = argb(m);
	if (taken)
		m->pc = uint16_t(((m->pc - 1) & 0xf00) | addr);
	return 2;
}

// Opcode bits 5 to 7 supply address bits 8 to 10, and the bank chosen by SEL MB supplies bit 11.
// Opcode 0xe4 with byte 0x12 gives 0x712, or 0xf12 in bank 1. During an interrupt bit 11 is forced
// to 0, so a handler runs in the lower 2K without touching the program's own choice in a11.
inline uint16_t jump_target(mcs48_state *m, uint32_t op, uint8_t addr)
{
	return uint16_t((((op >> 5) & 7) << 8) | addr | (m->irq_in_progress ? 0 : m->a11));
}

// One instruction, fetched; its cycles.
int run_opcode(mcs48_state *m, uint32_t op)
{
	// The register number for the Rn forms and the R0 or R1 choice for the @Ri forms; other
	// opcodes use these bits otherwise.
	const uint32_t n = op & 7, i = op & 1;
	switch (op)
	{
		case 0x00: return 1;                                                          // NOP

		case 0x68: case 0x69: case 0x6a: case 0x6b: case 0x6c: case 0x6d: case 0x6e: case 0x6f:
			add(m, reg(m, n), 0); return 1;                                           // ADD A,Rn
		case 0x60: case 0x61: add(m, ram_r(m, reg(m, i)), 0); return 1;               // ADD A,@Ri
		case 0x03: add(m, argb(m), 0); return 2;                                      // ADD A,#data
		case 0x78: case 0x79: case 0x7a: case 0x7b: case 0x7c: case 0x7d: case 0x7e: case 0x7f:
			// Carry is the PSW's top bit, so the shift yields exactly 0 or 1.
			add(m, reg(m, n), m->psw >> 7); return 1;                                 // ADDC A,Rn
		case 0x70: case 0x71: add(m, ram_r(m, reg(m, i)), m->psw >> 7); return 1;     // ADDC A,@Ri
		case 0x13: add(m, argb(m), m->psw >> 7); return 2;                            // ADDC A,#data

		case 0x58: case 0x59: case 0x5a: case 0x5b: case 0x5c: case 0x5d: case 0x5e: case 0x5f:
			m->a &= reg(m, n); return 1;                                              // ANL A,Rn
		case 0x50: case 0x51: m->a &= ram_r(m, reg(m, i)); return 1;
		case 0x53: m->a &= argb(m); return 2;
		case 0x48: case 0x49: case 0x4a: case 0x4b: case 0x4c: case 0x4d: case 0x4e: case 0x4f:
			m->a |= reg(m, n); return 1;                                              // ORL A,Rn
		case 0x40: case 0x41: m->a |= ram_r(m, reg(m, i)); return 1;
		case 0x43: m->a |= argb(m); return 2;
		case 0xd8: case 0xd9: case 0xda: case 0xdb: case 0xdc: case 0xdd: case 0xde: case 0xdf:
			m->a ^= reg(m, n); return 1;                                              // XRL A,Rn
		case 0xd0: case 0xd1: m->a ^= ram_r(m, reg(m, i)); return 1;
		case 0xd3: m->a ^= argb(m); return 2;

		case 0x17: m->a++; return 1;                                                  // INC A
		case 0x07: m->a--; return 1;                                                  // DEC A
		case 0x18: case 0x19: case 0x1a: case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f:
			reg(m, n)++; return 1;                                                    // INC Rn
		case 0xc8: case 0xc9: case 0xca: case 0xcb: case 0xcc: case 0xcd: case 0xce: case 0xcf:
			reg(m, n)--; return 1;                                                    // DEC Rn
		case 0x10: case 0x11:                                                         // INC @Ri
		{
			// The address is copied before the write, as the target may be the pointer register
			// itself.
			const uint8_t addr = reg(m, i);
			ram_w(m, addr, uint8_t(ram_r(m, addr) + 1));
			return 1;
		}

		case 0x27: m->a = 0; return 1;                                                // CLR A
		case 0x37: m->a = uint8_t(~m->a); return 1;                                   // CPL A
		case 0x57:                                                                    // DA A
			// Corrects each digit after an addition of packed decimals. 38 + 45 leaves 0x7d; the
			// low digit is above 9, so 6 is added for 0x83, and the high digit needs nothing.
			if ((m->a & 0x0f) > 9 || (m->psw & A_FLAG))
			{
				m->a = uint8_t(m->a + 6);
				// Adding 6 can carry out of the byte, as 0xfa + 6 does; an empty high nibble shows
				// it, and the carry set here makes the next step add 0x60 as well.
				if ((m->a & 0xf0) == 0)
					m->psw |= C_FLAG;
			}
			if ((m->a & 0xf0) > 0x90 || (m->psw & C_FLAG))
			{
				m->a = uint8_t(m->a + 0x60);
				m->psw |= C_FLAG;
			}
			else
				m->psw &= ~C_FLAG;
			return 1;
		case 0x47: m->a = uint8_t((m->a << 4) | (m->a >> 4)); return 1;              // SWAP A
		case 0xe7: m->a = uint8_t((m->a << 1) | (m->a >> 7)); return 1;              // RL A
		case 0xf7:                                                                    // RLC A
		{
			// The old carry is saved first, because the next line overwrites it. C and bit 7 of A
			// share the same bit position, so that bit moves over unshifted: A 0x81 with C clear
			// becomes 0x02 with C set.
			const uint8_t c = m->psw & C_FLAG;
			m->psw = uint8_t((m->psw & ~C_FLAG) | (m->a & 0x80));
			m->a = uint8_t((m->a << 1) | (c >> 7));
			return 1;
		}
		case 0x77: m->a = uint8_t((m->a >> 1) | (m->a << 7)); return 1;              // RR A
		case 0x67:                                                                    // RRC A
		{
			const uint8_t c = m->psw & C_FLAG;
			// Bit 0 is moved up to the carry's position, and the old carry drops straight into bit
			// 7: A 0x01 with C set becomes 0x80 with C still set.
			m->psw = uint8_t((m->psw & ~C_FLAG) | ((m->a & 1) << 7));
			m->a = uint8_t((m->a >> 1) | c);
			return 1;
		}
		case 0x97: m->psw &= ~C_FLAG; return 1;                                       // CLR C
		case 0xa7: m->psw ^= C_FLAG; return 1;                                        // CPL C
		// F0 is held in the PSW, where JF0 tests it, and copied in sts, where the host can read
		// it; both change together here.
		case 0x85: m->psw &= ~F_FLAG; m->sts &= ~UPI41_F0; return 1;                  // CLR F0
		case 0x95: m->psw ^= F_FLAG; m->sts ^= UPI41_F0; return 1;                    // CPL F0
		// F1 lives in sts alone, on both families, which is why JF1 reads it there.
		case 0xa5: m->sts &= ~UPI41_F1; return 1;                                     // CLR F1
		case 0xb5: m->sts ^= UPI41_F1; return 1;                                      // CPL F1

		case 0xf8: case 0xf9: case 0xfa: case 0xfb: case 0xfc: case 0xfd: case 0xfe: case 0xff:
			m->a = reg(m, n); return 1;                                               // MOV A,Rn
		case 0xf0: case 0xf1: m->a = ram_r(m, reg(m, i)); return 1;                   // MOV A,@Ri
		case 0x23: m->a = argb(m); return 2;                                          // MOV A,#data
		case 0xa8: case 0xa9: case 0xaa: case 0xab: case 0xac: case 0xad: case 0xae: case 0xaf:
			reg(m, n) = m->a; return 1;                                               // MOV Rn,A
		case 0xa0: case 0xa1: ram_w(m, reg(m, i), m->a); return 1;                    // MOV @Ri,A
		case 0xb8: case 0xb9: case 0xba: case 0xbb: case 0xbc: case 0xbd: case 0xbe: case 0xbf:
			reg(m, n) = argb(m); return 2;                                            // MOV Rn,#data
		case 0xb0: case 0xb1:                                                         // MOV @Ri,#data
		{
			const uint8_t v = argb(m);
			ram_w(m, reg(m, i), v);
			return 2;
		}
		case 0xc7: m->a = m->psw; return 1;                                           // MOV A,PSW
		// A supplies the stack pointer and the bank bit along with the flags, so the register
		// pointer has to follow.
		case 0xd7: m->psw = m->a; update_regptr(m); return 1;                         // MOV PSW,A
		case 0x42: m->a = m->timer; return 1;                                         // MOV A,T
		case 0x62: m->timer = m->a; return 1;                                         // MOV T,A
		case 0x28: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d: case 0x2e: case 0x2f:
		{
			const uint8_t t = reg(m, n);                                              // XCH A,Rn
			reg(m, n) = m->a;
			m->a = t;
			return 1;
		}
		case 0x20: case 0x21:                                                         // XCH A,@Ri
		{
			const uint8_t addr = reg(m, i), t = ram_r(m, addr);
			ram_w(m, addr, m->a);
			m->a = t;
			return 1;
		}
		case 0x30: case 0x31:                                                         // XCHD A,@Ri
		{
			const uint8_t addr = reg(m, i), t = ram_r(m, addr);
			ram_w(m, addr, uint8_t((t & 0xf0) | (m->a & 0x0f)));
			m->a = uint8_t((m->a & 0xf0) | (t & 0x0f));
			return 1;
		}
		// The page comes from pc after the opcode fetch. A MOVP in the last byte of a page, at
		// 0x1ff, therefore reads from page 2.
		case 0xa3: m->a = memory_read_byte_8le(m->program, (m->pc & 0xf00) | m->a); return 2;   // MOVP A,@A
		case 0xe3: m->a = memory_read_byte_8le(m->program, 0x300 | m->a); return 2;             // MOVP3 A,@A

		/* ----- ports ----- */
		case 0x09: m->a = port_r(m, MCS48_IO_P1) & m->p1; return 2;                   // IN A,P1
		// A latch bit of 0 holds its pin low, so the pins are masked with the latch. A program
		// must first write 1 to the bits it wants to use as inputs.
		case 0x0a: m->a = port_r(m, MCS48_IO_P2) & m->p2; return 2;                   // IN A,P2
		case 0x39: m->p1 = m->a; port_w(m, MCS48_IO_P1, m->p1); return 2;             // OUTL P1,A
		case 0x3a:                                                                    // OUTL P2,A
		{
			// Claimed bits keep their latch value. With the flags enabled (mask 0x30), p2 0x10 and
			// A 0xcf, the port becomes 0xdf.
			const uint8_t mask = p2_reserved(m);
			m->p2 = uint8_t((m->a & ~mask) | (m->p2 & mask));
			port_w(m, MCS48_IO_P2, m->p2);
			return 2;
		}
		case 0x99: m->p1 &= argb(m); port_w(m, MCS48_IO_P1, m->p1); return 2;         // ANL P1,#data
		case 0x89: m->p1 |= argb(m); port_w(m, MCS48_IO_P1, m->p1); return 2;         // ORL P1,#data
		// The mask is ORed into the operand so that the AND cannot clear a claimed bit; ORL below
		// removes it from the operand so that the OR cannot set one.
		case 0x9a: m->p2 &= uint8_t(argb(m) | p2_reserved(m)); port_w(m, MCS48_IO_P2, m->p2); return 2;    // ANL P2,#data
		case 0x8a: m->p2 |= uint8_t(argb(m) & ~p2_reserved(m)); port_w(m, MCS48_IO_P2, m->p2); return 2;   // ORL P2,#data
		case 0x0c: case 0x0d: case 0x0e: case 0x0f: expander(m, 0, op & 3); return 2;   // MOVD A,Pp
		case 0x3c: case 0x3d: case 0x3e: case 0x3f: expander(m, 1, op & 3); return 2;   // MOVD Pp,A
		case 0x8c: case 0x8d: case 0x8e: case 0x8f: expander(m, 2, op & 3); return 2;   // ORLD Pp,A
		case 0x9c: case 0x9d: case 0x9e: case 0x9f: expander(m, 3, op & 3); return 2;   // ANLD Pp,A

		/* ----- jumps and calls ----- */
		case 0x04: case 0x24: case 0x44: case 0x64: case 0x84: case 0xa4: case 0xc4: case 0xe4:   // JMP
			m->pc = jump_target(m, op, argb(m));
			return 2;
		case 0x14: case 0x34: case 0x54: case 0x74: case 0x94: case 0xb4: case 0xd4: case 0xf4:   // CALL
		{
			// The operand is read before the push, so that the stacked pc is the address after the
			// whole two-byte instruction.
			const uint8_t addr = argb(m);
			push_pc_psw(m);
			m->pc = jump_target(m, op, addr);
			return 2;
		}
		case 0x83: pull_pc(m, false); return 2;                                       // RET
		case 0x93:                                                                    // RETR
			pull_pc(m, true);
			// Interrupts must be open again before take_interrupt looks, so that a waiting request
			// is entered at once. It then stacks the pc just restored, and its cycles join this
			// instruction's.
			m->irq_in_progress = 0;
			return 2 + take_interrupt(m);
		case 0xb3:                                                                    // JMPP @A
			// Both the table byte and the target lie in the page of the byte after the opcode; the
			// byte read replaces the low half of pc.
			m->pc = uint16_t((m->pc & 0xf00) | memory_read_byte_8le(m->program, (m->pc & 0xf00) | m->a));
			return 2;
		case 0xf6: return jcc(m, (m->psw & C_FLAG) != 0);                             // JC
		case 0xe6: return jcc(m, (m->psw & C_FLAG) == 0);                             // JNC
		case 0xc6: return jcc(m, m->a == 0);                                          // JZ
		case 0x96: return jcc(m, m->a != 0);                                          // JNZ
		case 0x36: return jcc(m, port_r(m, MCS48_IO_T0) != 0);                        // JT0
		case 0x26: return jcc(m, port_r(m, MCS48_IO_T0) == 0);                        // JNT0
		case 0x56: return jcc(m, port_r(m, MCS48_IO_T1) != 0);                        // JT1
		case 0x46: return jcc(m, port_r(m, MCS48_IO_T1) == 0);                        // JNT1
		case 0xb6: return jcc(m, (m->psw & F_FLAG) != 0);                             // JF0
		case 0x76: return jcc(m, (m->sts & UPI41_F1) != 0);                           // JF1
		case 0x16:                                                                    // JTF
		{
			const bool flag = m->timer_flag != 0;
			// Testing the flag clears it, whether the jump is taken or not.
			m->timer_flag = 0;
			return jcc(m, flag);
		}
		case 0x12: case 0x32: case 0x52: case 0x72: case 0x92: case 0xb2: case 0xd2: case 0xf2:   // JBb
			// Opcode bits 5 to 7 give the bit number: 0x72 tests bit 3 of A.
			return jcc(m, (m->a >> ((op >> 5) & 7)) & 1);
		case 0xe8: case 0xe9: case 0xea: case 0xeb: case 0xec: case 0xed: case 0xee: case 0xef:   // DJNZ
			// The decrement comes before the test and wraps, so a register starting at 0 goes to
			// 0xff and gives 256 passes.
			return jcc(m, --reg(m, n) != 0);

		/* ----- interrupts, timer, banks ----- */
		case 0x05:                                                                    // EN I
			m->xirq_enabled = 1;
			// A request that came while interrupts were off is taken right here, because the
			// execute loop does not look between instructions.
			return 1 + take_interrupt(m);
		case 0x15: m->xirq_enabled = 0; return 1;                                     // DIS I
		case 0x25:                                                                    // EN TCNTI
			m->tirq_enabled = 1;
			return 1 + take_interrupt(m);
		// Also drops a latched request, so enabling the interrupt again does not bring back an old
		// overflow.
		case 0x35: m->tirq_enabled = 0; m->timer_overflow = 0; return 1;              // DIS TCNTI
		case 0x45:                                                                    // STRT CNT
			m->timecount_enabled = COUNT_MODE_EVENTS;
			// The history starts from the present level of T1. Starting while the line is low
			// cannot count an edge that came earlier.
			m->t1_history = port_r(m, MCS48_IO_T1);
			return 1;
		case 0x55: m->timecount_enabled = COUNT_MODE_TIMER; m->prescaler = 0; return 1;   // STRT T
		case 0x65: m->timecount_enabled = 0; return 1;                                // STOP TCNT
		case 0xc5: m->psw &= ~B_FLAG; update_regptr(m); return 1;                     // SEL RB0
		case 0xd5: m->psw |= B_FLAG; update_regptr(m); return 1;                      // SEL RB1

		/* ----- the family's own ----- */
		case 0x02:
			// From here on an opcode may belong to one family only. A case that breaks out of the
			// switch is logged as illegal and costs 1 cycle.
			if (upi41(m))
			{
				m->dbbo = m->a;                                                       // OUT DBB,A
				m->sts |= UPI41_OBF;
				// With the flags enabled, P2 bit 4 shows that a byte waits for the host. The port
				// is written just when the bit changes; upi41_host_r lowers it again.
				if (m->flags_enabled && !(m->p2 & 0x10))
				{
					m->p2 |= 0x10;
					port_w(m, MCS48_IO_P2, m->p2);
				}
			}
			else
				port_w(m, MCS48_IO_BUS, m->a);                                        // OUTL BUS,A
			return 2;
		case 0x08:
			if (upi41(m))
				break;
			m->a = port_r(m, MCS48_IO_BUS);                                           // INS A,BUS
			return 2;
		case 0x22:
			if (!upi41(m))
				break;
			// The callback runs only if the host had really sent a byte; reading an empty buffer
			// returns the old dbbi with no acknowledge.
			if ((m->sts & UPI41_IBF) && m->irq_callback != nullptr)                   // IN A,DBB
				(*m->irq_callback)(m->device, 0);
			m->sts &= ~UPI41_IBF;
			// P2 bit 5 is the buffer-full flag inverted: high when the host may send, lowered by
			// master_callback.
			if (m->flags_enabled && !(m->p2 & 0x20))
			{
				m->p2 |= 0x20;
				port_w(m, MCS48_IO_P2, m->p2);
			}
			m->a = m->dbbi;
			return 2;
		case 0x75:
			if (upi41(m))
				break;
			log_opcode(m, 0, op);                                                     // ENT0 CLK
			return 1;
		case 0x80: case 0x81:
			if (upi41(m))
				break;
			m->a = port_r(m, reg(m, i));                                              // MOVX A,@Ri
			return 2;
		case 0x86:
			if (upi41(m))
				return jcc(m, (m->sts & UPI41_OBF) != 0);                             // JOBF
			// irq_state is 1 while the INT line is asserted, so a nonzero value takes the jump.
			return jcc(m, m->irq_state != 0);                                         // JNI
		case 0x88: case 0x98:
			if (upi41(m))
				break;
			{
				// BUS has no latch member in the state: the present value is read from the port,
				// combined with the operand and written back.
				const uint8_t v = argb(m), bus = port_r(m, MCS48_IO_BUS);             // ORL/ANL BUS,#data
				port_w(m, MCS48_IO_BUS, op == 0x88 ? uint8_t(bus | v) : uint8_t(bus & v));
			}
			return 2;
		case 0x90:
			if (upi41(m))
			{
				// The program sets the upper four status bits only; the low nibble keeps the
				// buffer flags, F0 and F1.
				m->sts = uint8_t((m->a & 0xf0) | (m->sts & 0x0f));                    // MOV STS,A
				return 1;
			}
			port_w(m, reg(m, 0), m->a);                                               // MOVX @R0,A
			return 2;
		case 0x91:
			if (upi41(m))
				break;
			port_w(m, reg(m, 1), m->a);                                               // MOVX @R1,A
			return 2;
		case 0xd6:
			if (!upi41(m))
				break;
			return jcc(m, (m->sts & UPI41_IBF) == 0);                                 // JNIBF
		case 0xe5:
			if (upi41(m))
			{
				m->dma_enabled = 1;                                                   // EN DMA
				port_w(m, MCS48_IO_P2, m->p2);
			}
			else
				m->a11 = 0;                                                           // SEL MB0
			return 1;
		// Selecting a memory bank does not move pc. The value waits in a11 until the next JMP or
		// CALL outside an interrupt.
		case 0xf5:
			if (upi41(m))
			{
				m->flags_enabled = 1;                                                 // EN FLAGS
				port_w(m, MCS48_IO_P2, m->p2);
			}
			else
				m->a11 = 0x800;                                                       // SEL MB1
			return 1;

		default: break;
	}
	log_opcode(m, 1, op);
	return 1;
}

/* ----- the execute loop ----- */

int32_t mcs48_execute(running_device *device, int32_t cycles)
{
	// Runs at least the requested cycles and returns the number used. The last instruction may
	// overshoot: begun with 1 cycle left and taking 2, it leaves icount at -1, and a slice of 10
	// returns 11.
	mcs48_state *m = get_safe_token(device);
	// Kept as a pointer and read before each instruction, so that a hook switched on or off takes
	// effect within the slice.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	// The PSW may have changed since the last slice through reset, a loaded state or the state
	// table, none of which refresh the bank pointer.
	update_regptr(m);
	m->icount = cycles;

	const int entered = take_interrupt(m);
	m->icount -= entered;
	burn_cycles(m, entered);

	while (m->icount > 0)
	{
		// Stored before the hook and the fetch, so that it names the instruction about to run.
		m->prevpc = m->pc;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, m->pc);
		const uint32_t op = direct_read_decrypted_byte(m->program, m->pc);
		m->pc = (m->pc + 1) & 0xfff;
		const int used = run_opcode(m, op);
		m->icount -= used;
		// Tested after the instruction, so STRT T already ages the timer by its own cycle, while
		// STOP TCNT does not.
		if (m->timecount_enabled != 0)
			burn_cycles(m, used);
	}
	return cycles - m->icount;
}

/* ----- life cycle ----- */

template<uint8_t Family, uint16_t Rom>
void mcs48_init(running_device *device, cpu_irq_callback irqcallback)
{
	// Family and Rom are template parameters because init is called through a fixed signature with
	// no room for them.
	mcs48_state *m = get_safe_token(device);
	// Everything after this depends on the record having been cleared first; the spaces must then
	// be set before update_regptr, which looks up a pointer in the data space.
	std::memset(static_cast<void *>(m), 0, sizeof(*m));
	// A variant with no internal ROM starts with the external access line high.
	m->ea = Rom == 0 ? 1 : 0;
	m->device = device;
	m->family_mask = Family;
	m->irq_callback = irqcallback;
	m->rom_size = Rom;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->data = device_get_space(device, ADDRESS_SPACE_DATA);
	m->io = device_get_space(device, ADDRESS_SPACE_IO);
	m->state_table.baseptr = m;
	m->state_table.subtypemask = Family;
	m->state_table.entrycount = sizeof(mcs48_state_entries) / sizeof(mcs48_state_entries[0]);
	m->state_table.entrylist = mcs48_state_entries;
	update_regptr(m);
	register_save_state(m, device);
}

// Sets the start state but leaves A, the timer count, the prescaler and the input lines as they
// are.
void mcs48_reset(running_device *device)
{
	mcs48_state *m = get_safe_token(device);
	m->logged = log_once{};
	m->pc = 0;
	m->a11 = 0;
	// C and AC survive; F0, the bank bit and the stack pointer go to 0, and bit 3 to 1. bank_base
	// is not refreshed here but at the start of the next slice.
	m->psw = uint8_t((m->psw & (C_FLAG | A_FLAG)) | 0x08);
	port_w(m, MCS48_IO_BUS, 0xff);
	m->p1 = 0xff;
	m->p2 = 0xff;
	port_w(m, MCS48_IO_P1, m->p1);
	port_w(m, MCS48_IO_P2, m->p2);
	m->tirq_enabled = m->xirq_enabled = 0;
	m->timecount_enabled = 0;
	m->timer_flag = 0;
	m->sts = 0;
	m->flags_enabled = m->dma_enabled = 0;
	m->irq_in_progress = 0;
	m->timer_overflow = 0;
}

// Records the level of an input line and nothing more. A raised INT line is acted on at the next
// call of take_interrupt.
void mcs48_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	mcs48_state *m = get_safe_token(device);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + MCS48_LINE_INT: m->irq_state = info->i != 0 ? 1 : 0; break;
		case CPUINFO_INPUT_STATE + MCS48_LINE_EA: m->ea = info->i != 0 ? 1 : 0; break;
	}
}

void mcs48_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	mcs48_state *m = get_safe_token(device);
	if (entry->index < MCS48_R0 || entry->index > MCS48_R7)
		fatal_error("CPU_EXPORT_STATE(mcs48) called for unexpected value\n");
	// The PSW can have been changed since the pointer was last set, so the bank is worked out
	// afresh before the copy.
	update_regptr(m);
	m->reg_scratch = reg(m, int(entry->index - MCS48_R0));
}

// The reverse of export: the value placed in reg_scratch goes to the register of the bank selected
// now.
void mcs48_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	mcs48_state *m = get_safe_token(device);
	if (entry->index < MCS48_R0 || entry->index > MCS48_R7)
		fatal_error("CPU_IMPORT_STATE(mcs48) called for unexpected value\n");
	update_regptr(m);
	reg(m, int(entry->index - MCS48_R0)) = m->reg_scratch;
}

// Delivers a host write. Bits 0 to 7 of param are the byte and bit 8 the address line, so 0x13c
// stores 0x3c and sets F1.
TIMER_CALLBACK(master_callback)
{
	mcs48_state *m = get_safe_token(static_cast<running_device *>(ptr));
	(void)machine;
	// Stored even when the previous byte was not read yet; that byte is lost, and IBF simply stays
	// set.
	m->dbbi = uint8_t(param);
	if (!(m->sts & UPI41_IBF))
	{
		m->sts |= UPI41_IBF;
		if (m->flags_enabled)
		{
			// Lowered just as the buffer goes from empty to full; IN A,DBB raises the bit again.
			m->p2 &= ~0x20;
			port_w(m, MCS48_IO_P2, m->p2);
		}
	}
	m->sts = uint8_t((param & 0x100) ? (m->sts | UPI41_F1) : (m->sts & ~UPI41_F1));
}

// Address width of the data space: 64 bytes need 6 bits, 128 need 7, and 256 falls to the last
// choice with 8.
constexpr uint8_t ram_bits(uint16_t ram) { return ram == 64 ? 6 : ram == 128 ? 7 : 8; }

// The initializers are positional and must keep the order of cpu_core_facts. The spaces are listed
// as program, data and I/O, the last with 9 address bits, one more than a MOVX address can supply.
constexpr cpu_core_facts make_facts(const char *name, uint16_t ram)
{
	return {
		ENDIANNESS_LITTLE,
		{ { 8, 12, 0 }, { 8, ram_bits(ram), 0 }, { 8, 9, 0 }, {} },
		sizeof(mcs48_state),
		2, 0,               // input lines, default IRQ vector
		1, 15,              // clock multiplier, divider
		1, 2, 1, 3,         // instruction bytes, cycles
		name, "Intel 8039", "1.2", "src/emu/cpu/mcs48/mcs48.cpp",
		"MCS-48 and UPI-41 core of the drux project, written from the Intel documentation",
	};
}

void mcs48_generic_get_info(const cpu_core_facts &facts, uint8_t family, uint16_t rom, uint16_t ram,
                            running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries may come before a device or its state exists. Those that need the state then leave
	// info untouched, while maps, function pointers and the facts still answer.
	mcs48_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0:
			// A variant with no ROM has no internal program map and answers null.
			info->p = const_cast<addrmap_token *>(rom == 1024 ? program_1k : rom == 2048 ? program_2k
			                                      : rom == 4096 ? program_4k : nullptr);
			break;
		case DEVICE_INFO_INTERNAL_MAP_1:
			info->p = const_cast<addrmap_token *>(ram == 64 ? data_64 : ram == 128 ? data_128 : data_256);
			break;

		case CPUINFO_INPUT_STATE + MCS48_LINE_INT: if (m != nullptr) info->i = m->irq_state ? 1 : 0; break;
		case CPUINFO_INPUT_STATE + MCS48_LINE_EA:  if (m != nullptr) info->i = m->ea; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (m != nullptr) info->p = &m->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (m != nullptr) info->p = &m->state_table; break;

		case CPUINFO_FCT_SET_INFO: info->f = reinterpret_cast<genf>(mcs48_set_info); break;
		case CPUINFO_FCT_INIT:
			// Picks the init instance that carries the variant's family and ROM size, as the call
			// itself passes neither.
			if (rom == 0)
				info->f = reinterpret_cast<genf>(mcs48_init<MCS48_FAMILY_MCS48, 0>);
			else if (family == MCS48_FAMILY_UPI41)
				info->f = reinterpret_cast<genf>(rom == 1024 ? mcs48_init<MCS48_FAMILY_UPI41, 1024>
				                                             : mcs48_init<MCS48_FAMILY_UPI41, 2048>);
			else
				info->f = reinterpret_cast<genf>(rom == 1024 ? mcs48_init<MCS48_FAMILY_MCS48, 1024>
				                                 : rom == 2048 ? mcs48_init<MCS48_FAMILY_MCS48, 2048>
				                                               : mcs48_init<MCS48_FAMILY_MCS48, 4096>);
			break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(mcs48_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(mcs48_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:
			info->f = reinterpret_cast<genf>(family == MCS48_FAMILY_UPI41 ? upi41_disassemble : mcs48_disassemble);
			break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(mcs48_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(mcs48_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (m != nullptr)
			{
				// One letter per PSW bit from bit 7 down, the last three showing the stack
				// pointer's weights. With the INT line clear, bank 0 and PSW 0x98 the text is "..
				// C..B?...".
				static const char letters[] = "CAFB?421";
				char *s = info->s;
				*s++ = m->irq_state ? 'I' : '.';
				*s++ = m->a11 ? 'M' : '.';
				*s++ = ' ';
				for (int bit = 0; bit < 8; bit++)
					*s++ = (m->psw & (0x80 >> bit)) ? letters[bit] : '.';
				*s = 0;
			}
			break;

		default: cpu_core_default_info(facts, state, info); break;
	}
}

} // anonymous namespace

// Gives each variant an exported get_info function with its own constant facts. The assertions
// reject sizes that the map and init choices above would otherwise send to a default branch.
#define MCS48_DEFINE(id, name, family, rom, ram) \
	void id##_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		static_assert(ram == 64 || ram == 128 || ram == 256, "RAM size"); \
		static_assert(rom == 0 || rom == 1024 || rom == 2048 || rom == 4096, "ROM size"); \
		static constexpr cpu_core_facts facts = make_facts(name, ram); \
		mcs48_generic_get_info(facts, MCS48_FAMILY_##family, rom, ram, running, state, info); \
	}
MCS48_VARIANTS(MCS48_DEFINE)
#undef MCS48_DEFINE

uint8_t upi41_host_r(running_device *device, offs_t offset)
{
	mcs48_state *m = get_safe_token(device);
	// An odd offset reads the status and has no side effect, so the host can poll it freely.
	if (offset & 1)
		return m->sts;
	// Taking the byte frees the output buffer and lowers P2 bit 4. Reading again before the
	// program sends another returns the same byte and changes nothing.
	if (m->sts & UPI41_OBF)
	{
		m->sts &= ~UPI41_OBF;
		if (m->flags_enabled)
		{
			m->p2 &= ~0x10;
			port_w(m, MCS48_IO_P2, m->p2);
		}
	}
	return m->dbbo;
}

// Packs the address line into bit 8 above the data byte and hands both to master_callback through
// a timer of zero delay, so dbbi and sts change there and not within this call. Offset 1 with data
// 0x3c is passed as 0x13c.
void upi41_host_w(running_device *device, offs_t offset, uint8_t data)
{
	timer_call_once(device->machine, attotime_zero, device, int32_t(((offset & 1) << 8) | data), master_callback,
	                __FILE__, __LINE__, "master_callback");
}
