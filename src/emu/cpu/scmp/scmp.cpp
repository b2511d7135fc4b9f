// scmp.cpp - the National Semiconductor SC/MP (INS 8050, INS 8060).
//
// A 256-way switch on the state record. Opcodes come from the direct
// region's decrypted view, displacements and immediates from its raw one,
// data through the memory system.
#include "emu/cpu/scmp/scmp.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Runs the processor one instruction at a time on the scmp_state held by the device. scmp_get_info
// hands out the entry points; scmp_init has to run before reset or execution because it sets the
// program space and resolves the pin callbacks. scmp_execute then loops over the interrupt check,
// the debugger hook, fetch_opcode and execute_one, and takes the returned cycles off icount. The
// instruction code shares a few helpers that fetch operands, select a pointer register and form
// addresses, with page_add keeping the address arithmetic inside a 4 KB page.
inline scmp_state *get_safe_token(running_device *device)
{
	return static_cast<scmp_state *>(cpu_get_context(device));
}

// PC and the pointers hold 16-bit values in 32-bit fields, so their rows are given a size of 2;
// the byte registers get 1.
#define SCMP_ENTRY(index, symbol, field, mask, format, flags) \
	cpu_state_row(index, symbol, offsetof(scmp_state, field), mask, sizeof(scmp_state::field) > 2 ? 2 : 1, flags, \
	              format)

// clang-format off
const cpu_state_entry scmp_state_entries[] = {
	SCMP_ENTRY(SCMP_PC, "PC", PC, 0xffff, "%04X", 0),
	SCMP_ENTRY(REG_GENPC, "GENPC", PC, 0xffff, "%04X", CSE_NOSHOW),
	SCMP_ENTRY(SCMP_P1, "P1", P1, 0xffff, "%04X", 0),
	SCMP_ENTRY(SCMP_P2, "P2", P2, 0xffff, "%04X", 0),
	SCMP_ENTRY(SCMP_P3, "P3", P3, 0xffff, "%04X", 0),
	SCMP_ENTRY(SCMP_AC, "AC", AC, 0xff, "%02X", 0),
	SCMP_ENTRY(SCMP_ER, "ER", ER, 0xff, "%02X", 0),
	SCMP_ENTRY(SCMP_SR, "SR", SR, 0xff, "%02X", 0),
};
// clang-format on
static_assert(sizeof(scmp_state_entries) / sizeof(scmp_state_entries[0]) == 8, "eight entries");

/* ----- addresses and the bus ----- */

// value + delta within value's 4 KB page
inline uint32_t page_add(uint32_t value, int32_t delta)
{
	// Only the low 12 bits take the sum: 0x1fff + 1 gives 0x1000, and 0x1000 - 1 gives 0x1fff. A
	// negative delta works through unsigned wraparound.
	return ((value + uint32_t(delta)) & 0x0fff) | (value & 0xf000);
}

inline uint8_t fetch_opcode(scmp_state *s)
{
	const uint8_t v = direct_read_decrypted_byte(s->program, s->PC & 0xffff);
	// PC moves right after the read, so while an opcode executes PC already addresses the byte
	// behind it. effective_address, jump and XPPC count on that.
	s->PC = page_add(s->PC, 1);
	return v;
}

inline uint8_t fetch_arg(scmp_state *s)
{
	const uint8_t v = direct_read_raw_byte(s->program, s->PC & 0xffff);
	s->PC = page_add(s->PC, 1);
	return v;
}

inline uint8_t read_byte(scmp_state *s, uint32_t a) { return memory_read_byte_8le(s->program, a & 0xffff); }
inline void write_byte(scmp_state *s, uint32_t a, uint8_t v) { memory_write_byte_8le(s->program, a & 0xffff, v); }

// Returns a reference so that callers can change the register in place. Number 0 is PC itself,
// which makes the pointer 0 forms PC-relative.
inline uint32_t &pointer(scmp_state *s, uint32_t n)
{
	switch (n & 3)
	{
		case 1: return s->P1;
		case 2: return s->P2;
		case 3: return s->P3;
		default: return s->PC;
	}
}

// The effective address of a memory-reference opcode, its pointer moved
// where the opcode auto-indexes (bit 2, pointers 1-3).
uint32_t effective_address(scmp_state *s, uint8_t op)
{
	uint32_t &ptr = pointer(s, op);
	// The base is taken before fetch_arg moves PC, so with pointer 0 the displacement counts from
	// its own address: an opcode at 0x0100 with displacement 0x05 reaches 0x0101 + 5 = 0x0106.
	const uint32_t base = ptr;
	int32_t d = int8_t(fetch_arg(s));
	// Displacement 0x80 stands for the signed value of ER. The replacement is not tested again, so
	// an ER of 0x80 does give -128.
	if (d == -128)
		d = int8_t(s->ER);
	const uint32_t ea = page_add(base, d);
	if ((op & 4) && (op & 3))
	{
		// The pointer moves either way; the sign decides which address is accessed. With P1 =
		// 0x1010, displacement -1 accesses 0x100f, the moved address, while +1 accesses 0x1010 and
		// leaves P1 at 0x1011. That suits a stack growing downwards.
		ptr = ea;
		return d < 0 ? ea : base;
	}
	return ea;
}

/* ----- arithmetic ----- */

inline void binary_add(scmp_state *s, uint8_t operand)
{
	const uint32_t sum = uint32_t(s->AC) + operand + ((s->SR & SCMP_C) ? 1 : 0);
	const uint8_t result = uint8_t(sum);
	// Signed overflow: both operands have the same sign and the result has the other. 0x70 + 0x20
	// = 0x90 sets V without a carry.
	const bool overflow = ((s->AC ^ operand) & 0x80) == 0 && ((s->AC ^ result) & 0x80) != 0;
	s->SR = uint8_t((s->SR & 0x3f) | ((sum & 0x100) ? SCMP_C : 0) | (overflow ? SCMP_V : 0));
	s->AC = result;
}

// Both digits adjusted, the carry out above 99. V is left alone.
inline void decimal_add(scmp_state *s, uint8_t operand)
{
	const uint32_t carry = (s->SR & SCMP_C) ? 1 : 0;
	uint32_t sum = uint32_t(s->AC) + operand + carry;
	// The low digit is corrected first because its carry can push the high digit over the limit.
	// For 58 + 47 the sum 0x9f becomes 0xa5, which is above 0x99, so 0x60 more gives 0x105: AC =
	// 05 with the carry set.
	if ((s->AC & 0x0f) + (operand & 0x0f) + carry > 9)
		sum += 0x06;
	const bool out = sum > 0x99;
	if (out)
		sum += 0x60;
	s->SR = uint8_t((s->SR & ~SCMP_C) | (out ? SCMP_C : 0));
	s->AC = uint8_t(sum);
}

/* ----- the instructions ----- */

inline int jump(scmp_state *s, uint8_t op, bool taken)
{
	// The displacement is fetched before the condition counts, so a jump not taken still steps
	// over it.
	const int32_t d = int8_t(fetch_arg(s));
	if (!taken)
		return 0;
	uint32_t &ptr = pointer(s, op);
	// With pointer 0, PC has passed the displacement by now, so the jump counts from the next
	// instruction: at 0x0100 with displacement 5 it goes to 0x0102 + 5 = 0x0107.
	s->PC = page_add(ptr, d);
	// Added to the caller's 9: a jump taken costs 11 cycles.
	return 2;
}

// Runs one opcode; returns its cycles.
int execute_one(scmp_state *s, uint8_t op)
{
	// The immediate opcodes must be caught in this switch, since the group decode after it masks
	// with 0xf8 and would run them as memory references.
	switch (op)
	{
		case 0x00:                                                                        // HALT
			// The line is pulsed and execution goes on with the next opcode; the core itself does
			// not stop.
			devcb_call_write_line(&s->halt_out_func, 1);
			devcb_call_write_line(&s->halt_out_func, 0);
			return 8;
		case 0x01: std::swap(s->AC, s->ER); return 7;                                     // XAE
		case 0x02: s->SR &= uint8_t(~SCMP_C); return 5;                                   // CCL
		case 0x03: s->SR |= SCMP_C; return 5;                                             // SCL
		case 0x04: s->SR &= uint8_t(~SCMP_I); return 6;                                   // DINT
		case 0x05: s->SR |= SCMP_I; return 6;                                             // IEN
		case 0x06:                                                                        // CSA
			// The sense bits are sampled from the pins here, so between CSA instructions SR does
			// not follow the lines.
			s->SR = uint8_t((s->SR & 0xcf) | (devcb_call_read_line(&s->sense_a_func) ? SCMP_A : 0) |
			                (devcb_call_read_line(&s->sense_b_func) ? SCMP_B : 0));
			s->AC = s->SR;
			return 5;
		case 0x07:                                                                        // CAS
			// All eight bits are replaced, so this can also change the carry and the interrupt
			// enable. Only the low three go out to the flag callback.
			s->SR = s->AC;
			devcb_call_write8(&s->flag_out_func, 0, s->AC & 7);
			return 6;
		case 0x08: return 5;                                                              // NOP
		case 0x19:                                                                        // SIO
			// Bit 0 has to go out before the shift drops it; the incoming bit then fills bit 7.
			devcb_call_write_line(&s->serial_out_func, s->ER & 1);
			s->ER = uint8_t((s->ER >> 1) | (devcb_call_read_line(&s->serial_in_func) ? 0x80 : 0));
			return 5;
		case 0x1c: s->AC = uint8_t(s->AC >> 1); return 5;                                 // SR
		// SCMP_C is bit 7, so the masked carry drops into the top of AC without a shift.
		case 0x1d: s->AC = uint8_t((s->SR & SCMP_C) | (s->AC >> 1)); return 5;            // SRL
		case 0x1e: s->AC = uint8_t((s->AC >> 1) | (s->AC << 7)); return 5;                // RR
		case 0x1f:                                                                        // RRL
		{
			// Bit 0 is kept aside because AC is overwritten before the carry is updated, and the
			// old carry is needed for AC first.
			const uint8_t low = s->AC & 1;
			s->AC = uint8_t((s->SR & SCMP_C) | (s->AC >> 1));
			s->SR = uint8_t((s->SR & ~SCMP_C) | (low ? SCMP_C : 0));
			return 5;
		}
		case 0x30: case 0x31: case 0x32: case 0x33:                                       // XPAL
		{
			uint32_t &ptr = pointer(s, op);
			const uint8_t t = s->AC;
			s->AC = uint8_t(ptr);
			ptr = (ptr & 0xff00) | t;
			return 8;
		}
		case 0x34: case 0x35: case 0x36: case 0x37:                                       // XPAH
		{
			uint32_t &ptr = pointer(s, op);
			const uint8_t t = s->AC;
			s->AC = uint8_t(ptr >> 8);
			ptr = (ptr & 0x00ff) | (uint32_t(t) << 8);
			return 8;
		}
		case 0x3c: case 0x3d: case 0x3e: case 0x3f:                                       // XPPC
		{
			uint32_t &ptr = pointer(s, op);
			// The pointer receives the address of the XPPC itself, and PC is stepped once after
			// the swap, so a pointer must hold its target minus one. XPPC 3 at 0x0200 with P3 =
			// 0x02ff continues at 0x0300; a later XPPC 3 with the saved 0x0200 resumes at 0x0201.
			const uint32_t t = page_add(s->PC, -1);
			s->PC = ptr;
			ptr = t;
			s->PC = page_add(s->PC, 1);
			return 7;
		}
		case 0x40: s->AC = s->ER; return 6;                                               // LDE
		case 0x50: s->AC &= s->ER; return 6;                                              // ANE
		case 0x58: s->AC |= s->ER; return 6;                                              // ORE
		case 0x60: s->AC ^= s->ER; return 6;                                              // XRE
		case 0x68: decimal_add(s, s->ER); return 11;                                      // DAE
		case 0x70: binary_add(s, s->ER); return 7;                                        // ADE
		// Subtraction by adding the complement, with the carry meaning no borrow. AC = 05, ER = 03
		// and C set give 05 + FC + 1 = 0x102: AC = 02, C still set.
		case 0x78: binary_add(s, uint8_t(~s->ER)); return 8;                              // CAE
		case 0x8f:                                                                        // DLY
		{
			const uint32_t d = fetch_arg(s);
			// The delay is worked out from AC before AC is overwritten. AC = 10 and d = 1 take 13
			// + 20 + 514 = 547 cycles.
			const int cycles = int(13 + 2 * uint32_t(s->AC) + 514 * d);
			s->AC = 0xff;
			return cycles;
		}
		case 0x90: case 0x91: case 0x92: case 0x93: return 9 + jump(s, op, true);         // JMP
		case 0x94: case 0x95: case 0x96: case 0x97: return 9 + jump(s, op, !(s->AC & 0x80)); // JP
		case 0x98: case 0x99: case 0x9a: case 0x9b: return 9 + jump(s, op, s->AC == 0);   // JZ
		case 0x9c: case 0x9d: case 0x9e: case 0x9f: return 9 + jump(s, op, s->AC != 0);   // JNZ
		case 0xa8: case 0xa9: case 0xaa: case 0xab:                                       // ILD
		{
			const uint32_t ea = effective_address(s, op);
			// The result wraps from FF to 00 and SR is untouched. Bit 2 is clear in these opcodes,
			// so effective_address does not move the pointer.
			s->AC = uint8_t(read_byte(s, ea) + 1);
			write_byte(s, ea, s->AC);
			return 22;
		}
		case 0xb8: case 0xb9: case 0xba: case 0xbb:                                       // DLD
		{
			const uint32_t ea = effective_address(s, op);
			s->AC = uint8_t(read_byte(s, ea) - 1);
			write_byte(s, ea, s->AC);
			return 22;
		}
		case 0xc4: s->AC = fetch_arg(s); return 10;                                       // LDI
		case 0xd4: s->AC &= fetch_arg(s); return 10;                                      // ANI
		case 0xdc: s->AC |= fetch_arg(s); return 10;                                      // ORI
		case 0xe4: s->AC ^= fetch_arg(s); return 10;                                      // XRI
		case 0xec: decimal_add(s, fetch_arg(s)); return 15;                               // DAI
		case 0xf4: binary_add(s, fetch_arg(s)); return 11;                                // ADI
		case 0xfc: binary_add(s, uint8_t(~fetch_arg(s))); return 12;                      // CAI
		// A store has no immediate form. Without this case the opcode would reach the ST group and
		// write to memory.
		case 0xcc: return 1;
	}
	if (op >= 0xc0)
	{
		// Bits 3-7 select the operation and bits 0-2 the addressing. The address is formed once,
		// before the decode, because forming it consumes the displacement and may move a pointer.
		const uint32_t ea = effective_address(s, op);
		switch (op & 0xf8)
		{
			case 0xc0: s->AC = read_byte(s, ea); return 18;                               // LD
			case 0xc8: write_byte(s, ea, s->AC); return 18;                               // ST
			case 0xd0: s->AC &= read_byte(s, ea); return 18;                              // AND
			case 0xd8: s->AC |= read_byte(s, ea); return 18;                              // OR
			case 0xe0: s->AC ^= read_byte(s, ea); return 18;                              // XOR
			case 0xe8: decimal_add(s, read_byte(s, ea)); return 23;                       // DAD
			case 0xf0: binary_add(s, read_byte(s, ea)); return 19;                        // ADD
			default: binary_add(s, uint8_t(~read_byte(s, ea))); return 20;                // CAD
		}
	}
	return 1;   // no instruction: nothing fetched, nothing logged
}

/* ----- execution ----- */

int32_t scmp_execute(running_device *device, int32_t cycles)
{
	scmp_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// The test comes last, so at least one instruction runs even for a budget of zero or less.
	do
	{
		// The line is polled before each opcode, but only while interrupts are enabled and a read
		// callback is connected.
		if (__builtin_expect((s->SR & SCMP_I) != 0, 0) && s->sense_a_func.read != nullptr &&
		    devcb_call_read_line(&s->sense_a_func) != 0)
		{
			s->SR &= uint8_t(~SCMP_I);
			s->icount -= 8;
			const uint32_t old_p3 = s->P3;
			// P3 gets the resume address minus one, the form XPPC expects, so XPPC 3 returns from
			// the handler. The old P3 must be saved first because PC is loaded from it.
			s->P3 = page_add(s->PC, -1);
			s->PC = page_add(old_p3, 1);
		}
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->PC & 0xffff);
		s->icount -= execute_one(s, fetch_opcode(s));
	} while (s->icount > 0);
	// An instruction is not cut short, so the result can exceed the request: 10 cycles asked and
	// an 18-cycle LD leave icount at -8 and return 18.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void scmp_init(running_device *device, cpu_irq_callback)
{
	scmp_state *s = get_safe_token(device);
	// Has to precede the devcb_resolve calls, which take their settings from this copy.
	if (device->baseconfig->static_config != nullptr)
		std::memcpy(&s->config, device->baseconfig->static_config, sizeof(scmp_config));
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->state_table.baseptr = s;
	s->state_table.subtypemask = 1;
	s->state_table.entrycount = sizeof(scmp_state_entries) / sizeof(scmp_state_entries[0]);
	s->state_table.entrylist = scmp_state_entries;
	devcb_resolve_write8(&s->flag_out_func, &s->config.flag_out, device);
	devcb_resolve_write_line(&s->serial_out_func, &s->config.serial_out, device);
	devcb_resolve_read_line(&s->serial_in_func, &s->config.serial_in, device);
	devcb_resolve_read_line(&s->sense_a_func, &s->config.sense_a, device);
	devcb_resolve_read_line(&s->sense_b_func, &s->config.sense_b, device);
	devcb_resolve_write_line(&s->halt_out_func, &s->config.halt_out, device);
#define SCMP_SAVE(field) { "cpustate->" #field, offsetof(scmp_state, field), sizeof(s->field), 1 }
	// Just the registers are saved; the callbacks and the space pointer come from init.
	static const cpu_save_row rows[] = {
		SCMP_SAVE(PC), SCMP_SAVE(P1), SCMP_SAVE(P2), SCMP_SAVE(P3), SCMP_SAVE(AC), SCMP_SAVE(ER), SCMP_SAVE(SR),
	};
#undef SCMP_SAVE
	cpu_core_register_save(device, s, rows);
}

// Leaves icount, the configuration and the resolved callbacks alone.
void scmp_reset(running_device *device)
{
	scmp_state *s = get_safe_token(device);
	s->PC = s->P1 = s->P2 = s->P3 = 0;
	s->AC = s->ER = s->SR = 0;
}

void scmp_set_info(running_device *, uint32_t, cpuinfo *) {}
void scmp_import_state(running_device *, void *, const cpu_state_entry *) {}
void scmp_export_state(running_device *, void *, const cpu_state_entry *) {}

// clang-format off
constexpr cpu_core_facts scmp_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(scmp_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 2, 5, 131593,    // instruction bytes, cycles (DLY with AC = FFh, d = FFh)
	"INS 8050 SC/MP", "National Semiconductor SC/MP", "1.0", "src/emu/cpu/scmp/scmp.cpp",
	"SC/MP core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void scmp_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Information may be asked for without a live device; the cases that need the state then leave
	// info unchanged.
	scmp_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(scmp_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(scmp_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(scmp_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(scmp_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(scmp_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(scmp_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(scmp_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				// One letter for each bit, from bit 7 down, with a dot for a clear bit: SR = 0x88
				// gives "C...I...".
				static const char letters[] = "CVBAI210";
				for (int i = 0; i < 8; i++)
					info->s[i] = (s->SR & (0x80 >> i)) ? letters[i] : '.';
				info->s[8] = 0;
			}
			break;

		default: cpu_core_default_info(scmp_facts, state, info); break;
	}
}

// Overrides two answers and forwards the rest, so both chips share one set of entry points.
void scmp_ins8060_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_CLOCK_DIVIDER: info->i = 2; break;
		case DEVICE_INFO_NAME:      cpu_core_copy_text(info, "INS 8060 SC/MP II"); break;
		default:                    scmp_get_info(device, running, state, info); break;
	}
}
