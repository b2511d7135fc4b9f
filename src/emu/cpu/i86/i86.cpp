// i86.cpp - the 8086, 8088, 80186 and 80188 devices: the state table, the
// information answers, init, reset, the input lines and the four execute
// routines over the handlers of i86ops.h.
//
// The four variants differ in their opcode table (8086 or 80186), their bus
// width (16 or 8) and the 80186's clock divider of 2; the 80186's on-chip
// peripherals are not part of these devices. Each variant's table and
// timing record are constants of its instantiation, so a machine that mixes
// variants needs no reload between slices.
#include "emu/cpu/i86/i86.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/i386/i386dasm.h"
#include "emu/cpu/i86/i86ops.h"
#include "emu/emucore.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

using namespace i86ops;

// Wrappers that make the flag conversions of i86ops.h callable by code that includes only i86.h;
// they sit outside the anonymous namespace so that they link from other sources.
uint16_t i86_compose_flags(const i86_cpu_state *s) { return compose_flags(s); }
void i86_expand_flags(i86_cpu_state *s, uint16_t w) { expand_flags(s, w); }

namespace {

// The extra argument is a byte offset inside the field, so register n of regs.w lies at 2 * n: BX
// is word 3 and gets 6, and its halves BL and BH are bytes 6 and 7 of regs.b. This layout holds on
// a little-endian host. The segment rows count the same way in sregs, CS being element 1 at offset
// 2.
#define I86_ENTRY(index, symbol, field, extra, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(i86_cpu_state, field) + (extra), mask, size, flags, format)

// clang-format off
const cpu_state_entry i86_state_entries[] = {
	I86_ENTRY(REG_GENPC,     "GENPC",     pc,          0,  0xfffff, 4, CSE_IMPORT,              "%9s"),
	I86_ENTRY(REG_GENPCBASE, "GENPCBASE", prevpc,        0,  0xfffff, 4, CSE_NOSHOW,              "%08X"),
	I86_ENTRY(I86_IP,        "IP",        ip,          0,  0xffff,  2, CSE_IMPORT | CSE_EXPORT, "%04X"),
	I86_ENTRY(I86_FLAGS,     "FLAGS",     flags,       0,  0xffff,  2, CSE_NOSHOW | CSE_IMPORT | CSE_EXPORT, "%04X"),
	I86_ENTRY(I86_AX,        "AX",        regs.w,      0,  0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_BX,        "BX",        regs.w,      6,  0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_CX,        "CX",        regs.w,      2,  0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_DX,        "DX",        regs.w,      4,  0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_SI,        "SI",        regs.w,      12, 0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_DI,        "DI",        regs.w,      14, 0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_BP,        "BP",        regs.w,      10, 0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(I86_SP,        "SP",        regs.w,      8,  0xffff,  2, 0,                       "%04X"),
	I86_ENTRY(REG_GENSP,     "GENSP",     sp,          0,  0xfffff, 4, CSE_IMPORT | CSE_EXPORT, "%9s"),
	I86_ENTRY(I86_AL,        "AL",        regs.b,      0,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_BL,        "BL",        regs.b,      6,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_CL,        "CL",        regs.b,      2,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_DL,        "DL",        regs.b,      4,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_AH,        "AH",        regs.b,      1,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_BH,        "BH",        regs.b,      7,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_CH,        "CH",        regs.b,      3,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_DH,        "DH",        regs.b,      5,  0xff,    1, CSE_NOSHOW,              "%02X"),
	I86_ENTRY(I86_CS,        "CS",        sregs,       2,  0xffff,  2, CSE_IMPORT,              "%04X"),
	I86_ENTRY(I86_DS,        "DS",        sregs,       6,  0xffff,  2, CSE_IMPORT,              "%04X"),
	I86_ENTRY(I86_ES,        "ES",        sregs,       0,  0xffff,  2, CSE_IMPORT,              "%04X"),
	I86_ENTRY(I86_SS,        "SS",        sregs,       4,  0xffff,  2, CSE_IMPORT,              "%04X"),
};
// clang-format on
static_assert(sizeof(i86_state_entries) / sizeof(i86_state_entries[0]) == 25, "25 registers");
#undef I86_ENTRY

// The cast checks nothing: the device must be one of this core's, with its context already
// allocated.
inline i86_cpu_state *get_safe_token(running_device *device)
{
	return static_cast<i86_cpu_state *>(cpu_get_context(device));
}

// The interrupt sequence of the device's variant.
void take_interrupt(i86_cpu_state *s, int vector)
{
	switch (s->variant)
	{
		case 8086:  core<86, 16>::interrupt(s, vector); break;
		case 8088:  core<86, 8>::interrupt(s, vector); break;
		case 80186: core<186, 16>::interrupt(s, vector); break;
		default:    core<186, 8>::interrupt(s, vector); break;
	}
}

// Rows give element size and count, so regs.w is 8 elements of 2 bytes. Pointers, the variant and
// the state table are left out because init sets them again; ip and sp are left out because
// i86_export_state derives them from pc, the bases and SP. The flags travel as their lazy values,
// which are the working copy.
void register_save_state(i86_cpu_state *s, running_device *device)
{
#define I86_SAVE(name, field, size, count) { "cpustate->" name, offsetof(i86_cpu_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		I86_SAVE("regs.w", regs.w, 2, 8),       I86_SAVE("pc", pc, 4, 1),             I86_SAVE("prevpc", prevpc, 4, 1),
		I86_SAVE("base", base, 4, 4),           I86_SAVE("sregs", sregs, 2, 4),       I86_SAVE("flags", flags, 2, 1),
		I86_SAVE("AuxVal", AuxVal, 4, 1),       I86_SAVE("OverVal", OverVal, 4, 1),   I86_SAVE("SignVal", SignVal, 4, 1),
		I86_SAVE("ZeroVal", ZeroVal, 4, 1),     I86_SAVE("CarryVal", CarryVal, 4, 1), I86_SAVE("DirVal", DirVal, 4, 1),
		I86_SAVE("ParityVal", ParityVal, 1, 1), I86_SAVE("TF", TF, 1, 1),             I86_SAVE("IF", IF, 1, 1),
		I86_SAVE("MF", MF, 1, 1),               I86_SAVE("int_vector", int_vector, 1, 1),
		I86_SAVE("nmi_state", nmi_state, 1, 1), I86_SAVE("irq_state", irq_state, 1, 1),
		I86_SAVE("extra_cycles", extra_cycles, 4, 1), I86_SAVE("halted", halted, 4, 1),
		I86_SAVE("test_state", test_state, 1, 1), I86_SAVE("rep_in_progress", rep_in_progress, 1, 1),
	};
	// clang-format on
#undef I86_SAVE
	// Fails the build when a row is added or dropped without a deliberate change of the count,
	// since that alters what a saved state contains.
	static_assert(sizeof(rows) / sizeof(rows[0]) == 23, "23 save-state items");
	cpu_core_register_save(device, s, rows);
	// the cycles interrupt entries owe between slices: a few entries' worth
	// (a negative count ran a slice of billions of cycles)
	cpu_core_require_range(device, s->extra_cycles, 0, 0xffff, "owed cycles");
}

// Has to run before i86_reset, which carries over the callback, device, spaces, variant and state
// table stored here and clears the rest.
void init_common(running_device *device, cpu_irq_callback irqcallback, int variant)
{
	i86_cpu_state *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	s->variant = variant;
	// The rows hold offsets only, so the four variants share one constant table and baseptr ties
	// it to this device's own state.
	s->state_table.baseptr = s;
	s->state_table.subtypemask = 1;
	s->state_table.entrycount = sizeof(i86_state_entries) / sizeof(i86_state_entries[0]);
	s->state_table.entrylist = i86_state_entries;
	// All ones cannot equal a 20-bit address, so the first undefined opcode met counts as not yet
	// logged.
	s->illegal_pc = ~0u;
	register_save_state(s, device);
}

// One init per device type, because the init callback has no parameter for the variant.
void i8086_init(running_device *device, cpu_irq_callback irqcallback) { init_common(device, irqcallback, 8086); }
void i8088_init(running_device *device, cpu_irq_callback irqcallback) { init_common(device, irqcallback, 8088); }
void i80186_init(running_device *device, cpu_irq_callback irqcallback) { init_common(device, irqcallback, 80186); }
void i80188_init(running_device *device, cpu_irq_callback irqcallback) { init_common(device, irqcallback, 80188); }

// Wipes the whole state, then restores what only init provides. A field added to i86_cpu_state and
// set in init must be added to the restored ones too, or it is zero after the first reset. The
// recorded line levels are wiped as well, so an NMI line raised again after reset counts as a new
// edge.
void i86_reset(running_device *device)
{
	i86_cpu_state *s = get_safe_token(device);
	const i86_cpu_state keep = *s;
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	s->irq_callback = keep.irq_callback;
	s->device = keep.device;
	s->program = keep.program;
	s->io = keep.io;
	s->variant = keep.variant;
	s->state_table = keep.state_table;
	// Selector and base are separate fields and must agree: F000 shifted left by 4 is F0000. With
	// pc at FFFF0 the offset IP comes out as FFF0.
	s->sregs[CS] = 0xf000;
	s->base[CS] = 0xf0000;
	s->pc = 0xffff0;
	s->illegal_pc = ~0u;
	// The flags are kept as lazy values, so the zeroed memory is not relied on to mean clear
	// flags; expand_flags sets each value to the form that does.
	expand_flags(s, 0);
}

// Nothing to release: init allocates nothing itself.
void i86_exit(running_device *) {}

// Shared by all four variants. A state other than the three input lines is ignored.
void i86_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	i86_cpu_state *s = get_safe_token(device);
	// Levels are stored in 8 bits. A plain cast would turn 256 into 0, a cleared line, so anything
	// above 127 becomes 1.
	const int8_t value = int8_t(info->i != 0 ? (info->i > 127 ? 1 : info->i) : 0);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I86_INTR_LINE:
			if (value != 0)
			{
				// A halted CPU resumes on a request. The level is stored before the interrupt is
				// tried, so with IF clear it stays recorded as pending. There is no comparison
				// with the previous level, unlike NMI: each nonzero write with IF set starts the
				// interrupt sequence.
				s->halted = 0;
				s->irq_state = value;
				if (s->IF)
					take_interrupt(s, -1);
			}
			else
				s->irq_state = 0;
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (value != 0)
				s->halted = 0;
			// Edge detection: writing the same level again does nothing, and a drop to 0 only
			// rearms the line. IF is not consulted, as NMI cannot be masked by it; 2 is its fixed
			// vector, where INTR passes -1 instead of a vector number.
			if (value != s->nmi_state)
			{
				s->nmi_state = value;
				if (value != 0)
					take_interrupt(s, 2);
			}
			break;
		case CPUINFO_INPUT_STATE + I86_TEST_LINE:
			// Stored inverted: a line set to 1 gives test_state 0, and the information answer
			// returns this stored value, not the level written. The zero left by reset therefore
			// stands for a set line.
			s->test_state = value == 0 ? 1 : 0;
			break;
	}
}

// Brings the derived fields up to date before they are read. Each row marked CSE_EXPORT needs a
// case here, since any other index is fatal.
void i86_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	i86_cpu_state *s = get_safe_token(device);
	switch (entry->index)
	{
		// pc is linear and runs past the segment end, so the cast does the wrap: base F0000 and pc
		// 100002 give IP 0002.
		case I86_IP:    s->ip = uint16_t(s->pc - s->base[CS]); break;
		case I86_FLAGS: s->flags = compose_flags(s); break;
		case REG_GENSP: s->sp = s->base[SS] + s->regs.w[SP]; break;
		default: fatal_error("CPU_EXPORT_STATE(i8086) called for unexpected value\n");
	}
}

// Runs after the new value is already in the row's field and carries it into the working state.
// Each row marked CSE_IMPORT needs a case here.
void i86_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	i86_cpu_state *s = get_safe_token(device);
	switch (entry->index)
	{
		case I86_IP: s->pc = s->ip + s->base[CS]; break;
		case I86_FLAGS: expand_flags(s, s->flags); break;
		case I86_ES: case I86_CS: case I86_SS: case I86_DS:
		{
			// Relies on I86_ES to I86_DS being consecutive and in the order of base and sregs:
			// I86_CS is 19, I86_ES 18, so the index is 1. A selector of 1234 gives the base 12340.
			// pc is linear and is not moved by a new CS.
			const int index = int(entry->index - I86_ES);
			s->base[index] = uint32_t(s->sregs[index]) << 4;
			break;
		}
		case REG_GENSP:
			// The subtraction is unsigned, so an address below the base wraps to a huge number and
			// also takes the new segment. With base 10000, sp 23456 is 13456 away: SS becomes
			// 2345, the base 23450 and SP 0006. With base 20000 it is in reach, so SS stays and SP
			// is 3456.
			if (s->sp - s->base[SS] > 0xffff)
			{
				s->base[SS] = s->sp & 0xffff0;
				s->sregs[SS] = uint16_t(s->sp >> 4);
			}
			// Must follow the segment change, as the offset is taken from the base that is now
			// valid.
			s->regs.w[SP] = uint16_t(s->sp - s->base[SS]);
			break;
		case REG_GENPC:
			// The value was written straight to pc, so only CS may need to follow. Writing 12345
			// while the base is F0000 sets CS to 1234 and the base to 12340, which makes IP 0005.
			if (s->pc - s->base[CS] >= 0x10000)
			{
				s->base[CS] = s->pc & 0xffff0;
				s->sregs[CS] = uint16_t(s->pc >> 4);
			}
			break;
		default: fatal_error("CPU_IMPORT_STATE(i8086) called for unexpected value\n");
	}
	// After an edit the undefined opcode at the same address may be logged again.
	s->illegal_pc = ~0u;
}

// Supplies the text of the two rows with format "%9s": four digits, a colon and four digits fill
// the nine places.
void i86_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	i86_cpu_state *s = get_safe_token(device);
	switch (entry->index)
	{
		case REG_GENSP:
			std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%04X:%04X", s->sregs[SS], s->regs.w[SP]);
			break;
		case REG_GENPC:
			std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%04X:%04X", s->sregs[CS], unsigned((s->pc - s->base[CS]) & 0xffff));
			break;
		default: fatal_error("CPU_EXPORT_STRING(i8086) called for unexpected value\n");
	}
}

// clang-format off
constexpr cpu_core_facts i8086_facts = {
	ENDIANNESS_LITTLE,
	{ { 16, 20, 0 }, {}, { 16, 16, 0 }, {} },
	sizeof(i86_cpu_state),
	1, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 8, 1, 50,        // instruction bytes, cycles
	"8086", "Intel 80x86", "1.4", "src/emu/cpu/i86/i86.cpp",
	"8086-family cores of the drux project, written from Intel's published programmer's references",
};
// clang-format on

} // anonymous namespace

// The flags text: bits 15 to 0, a letter for each set flag, '?' for the
// bits without a flag.
void i86_flags_text(uint16_t f, char *text)
{
	// Indexed from the top bit down, so letter i belongs to bit 15 - i. The word 0x0045 has bits
	// 6, 2 and 0 set and gives ".........Z...P.C".
	static const char letters[] = "????ODITSZ?A?PNC";
	for (int bit = 0; bit < 16; bit++)
		text[bit] = (f & (0x8000 >> bit)) ? letters[bit] : '.';
	// The terminator is the 17th character, so the buffer must hold at least 17.
	text[16] = 0;
}

// Answers for the 8086 and serves as the fallback of the other three variants. It may be asked
// without a running device: s is then null, facts about the type are still answered, and answers
// that need live state leave info as it was.
void i8086_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	i86_cpu_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I86_INTR_LINE:  if (s != nullptr) info->i = s->irq_state; break;
		case CPUINFO_INPUT_STATE + I86_TEST_LINE:  if (s != nullptr) info->i = s->test_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:       if (s != nullptr) info->i = s->nmi_state; break;
		case CPUINFO_REGISTER + REG_GENPCBASE:     if (s != nullptr) info->i = s->prevpc; break;

		// These two hand out addresses inside the device's state, so the receiver works on the
		// live fields and not on a copy.
		case CPUINFO_PTR_INSTRUCTION_COUNTER:      if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:              if (s != nullptr) info->p = &s->state_table; break;

		// genf is only a common carrier for function pointers; the receiver has to cast back to
		// the real signature before calling.
		case CPUINFO_FCT_SET_INFO:      info->f = reinterpret_cast<genf>(i86_set_info); break;
		case CPUINFO_FCT_INIT:          info->f = reinterpret_cast<genf>(i8086_init); break;
		case CPUINFO_FCT_RESET:         info->f = reinterpret_cast<genf>(i86_reset); break;
		case CPUINFO_FCT_EXIT:          info->f = reinterpret_cast<genf>(i86_exit); break;
		case CPUINFO_FCT_EXECUTE:       info->f = reinterpret_cast<genf>(&run<86, 16>::execute); break;
		case CPUINFO_FCT_BURN:          info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:   info->f = reinterpret_cast<genf>(x86_dasm16); break;
		case CPUINFO_FCT_IMPORT_STATE:  info->f = reinterpret_cast<genf>(i86_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE:  info->f = reinterpret_cast<genf>(i86_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING: info->f = reinterpret_cast<genf>(i86_export_string); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				// Refreshes the composed word from the lazy values first, since it is not kept
				// current while instructions run.
				s->flags = compose_flags(s);
				i86_flags_text(s->flags, info->s);
			}
			break;

		default: cpu_core_default_info(i8086_facts, state, info); break;
	}
}

// Overrides only what differs from the 8086. Init and execute have to name the same variant:
// init's number selects the interrupt sequence, the template arguments select the opcode table and
// bus width.
void i8088_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 8; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 8; break;
		case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(i8088_init); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(&run<86, 8>::execute); break;
		case DEVICE_INFO_NAME:    cpu_core_copy_text(info, "8088"); break;
		default: i8086_get_info(device, running, state, info); break;
	}
}

void i80186_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		// Replaces the divider of 1 in i8086_facts, so the core runs at half the input clock.
		case CPUINFO_CLOCK_DIVIDER: info->i = 2; break;
		case CPUINFO_FCT_INIT:      info->f = reinterpret_cast<genf>(i80186_init); break;
		case CPUINFO_FCT_EXECUTE:   info->f = reinterpret_cast<genf>(&run<186, 16>::execute); break;
		case DEVICE_INFO_NAME:      cpu_core_copy_text(info, "80186"); break;
		default: i8086_get_info(device, running, state, info); break;
	}
}

// Combines the 80186 handlers with the 8-bit bus. The fallback is i8086_get_info directly, so a
// case added to i80186_get_info does not reach this device.
void i80188_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 8; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 8; break;
		case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(i80188_init); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(&run<186, 8>::execute); break;
		case DEVICE_INFO_NAME:    cpu_core_copy_text(info, "80188"); break;
		default: i8086_get_info(device, running, state, info); break;
	}
}
