// g65816.cpp - the 65C816 device types: information, set-info, init,
// reset, the debugger's opcode read and the disassembler hand-off. The
// execution sets are g65816ops.cpp.
#include "emu/cpu/g65816/g65816.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/g65816/g65816dasm.h"
#include "emu/cpuexec.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>

namespace {

g65816_cpu_state *token(running_device *device)
{
	return static_cast<g65816_cpu_state *>(cpu_get_context(device));
}

// The routines of the set the flags select: before the first reset the
// emulation-mode ones; after state bytes were written back without the
// post-load callback, those of the loaded flags.
g65816_cpu_state *with_routines(running_device *device)
{
	g65816_cpu_state *s = token(device);
	// The flags hold 0x20 and 0x10 when set, so shifting their OR right by 4 gives the table index
	// directly: M alone is 2 (M1X0), X alone 1 (M0X1), both 3 (M1X1). This relies on the order of
	// the execution set enum. The set is reinstalled only if its opcode table differs from the one
	// in place.
	const int index = s->flag_e != 0 || s->opcodes == nullptr ? G65816_E : int((s->flag_m | s->flag_x) >> 4);
	if (s->opcodes != g65816_mode_table[index].opcodes)
		g65816_select_mode(s, index);
	return s;
}

// The extra offset selects a byte within a field. PB and DB use 2 with size 1: a pb of 0x7E0000
// has the bank 7E in its byte 2 when the host stores the low byte first.
#define G65816_ENTRY(index, symbol, field, extra, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(g65816_cpu_state, field) + (extra), mask, size, flags, format)
// For values no field holds as shown. Export fills the view field and import passes a written one
// on, so an entry with either flag needs its case in g65816_export_state or g65816_import_state.
#define G65816_VIEW(index, symbol, field, mask, format) \
	G65816_ENTRY(index, symbol, field, 0, mask, 4, CSE_IMPORT | CSE_EXPORT, format)

// PB and DB are the bank bytes of pb and db.
// clang-format off
const cpu_state_entry g65816_state_entries[] = {
	G65816_VIEW(G65816_PC,   "PC",    pc_view,    0xffffff, "%06X"),
	G65816_ENTRY(REG_GENPC,  "GENPC", genpc_view, 0, 0xffffff, 4, CSE_IMPORT | CSE_EXPORT | CSE_NOSHOW, "%06X"),
	G65816_ENTRY(G65816_S,   "S",     s,  0, 0xffff, 4, CSE_IMPORT, "%04X"),
	G65816_ENTRY(REG_GENSP,  "GENSP", s,  0, 0xffff, 4, CSE_IMPORT | CSE_NOSHOW, "%04X"),
	G65816_VIEW(G65816_P,    "P",     p_view,     0xff,     "%02X"),
	G65816_VIEW(G65816_A,    "A",     a_view,     0xffff,   "%04X"),
	G65816_ENTRY(G65816_X,   "X",     x,  0, 0xffff, 4, CSE_IMPORT, "%04X"),
	G65816_ENTRY(G65816_Y,   "Y",     y,  0, 0xffff, 4, CSE_IMPORT, "%04X"),
	G65816_ENTRY(G65816_PB,  "PB",    pb, 2, 0xff,   1, 0,          "%02X"),
	G65816_ENTRY(G65816_DB,  "DB",    db, 2, 0xff,   1, 0,          "%02X"),
	G65816_ENTRY(G65816_D,   "D",     d,  0, 0xffff, 4, 0,          "%04X"),
	// read only: XCE and reset change the mode
	G65816_ENTRY(G65816_EMU, "E",     e_view, 0, 1, 4, CSE_EXPORT, "%1u"),
	// the line states: a write of any value but 0 asserts the line
	G65816_VIEW(G65816_NMI_STATE, "NMI", nmi_view, 0xffffffff, "%1X"),
	G65816_VIEW(G65816_IRQ_STATE, "IRQ", irq_view, 0xffffffff, "%1X"),
};
// clang-format on

#undef G65816_VIEW
#undef G65816_ENTRY

// Shared by both device types. The CPU type must be stored before the mode is selected, since the
// cycle table installed there depends on it. Any fetch reader set earlier is dropped here, so a
// machine has to install its own after init.
void common_init(running_device *device, cpu_irq_callback irqcallback, uint32_t cpu_type)
{
	g65816_cpu_state *s = token(device);
	// Reset keeps the accumulator and at most splits it, so its starting value has to come from
	// here.
	s->a = 0;
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->cpu_type = cpu_type;
	s->cycle_unit = cpu_type == G65816_TYPE_5A22 ? 6 : 1;
	s->read_fetch = nullptr;
	s->fetch_mask = 0;
	// An address ANDed with a mask of 0 is 0 and can never equal 1, so no fetch matches until a
	// reader is set.
	s->fetch_match = 1;
	g65816_select_mode(s, G65816_E);   // with this type's cycles; reset selects again

// Each row describes one element of 4 bytes, so only 32-bit fields may be listed. The field name
// becomes part of the item's name.
#define G65816_SAVE(field) { "cpustate->" #field, offsetof(g65816_cpu_state, field), 4, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		G65816_SAVE(a), G65816_SAVE(b), G65816_SAVE(x), G65816_SAVE(y), G65816_SAVE(s), G65816_SAVE(pc),
		G65816_SAVE(ppc), G65816_SAVE(pb), G65816_SAVE(db), G65816_SAVE(d), G65816_SAVE(flag_e),
		G65816_SAVE(flag_m), G65816_SAVE(flag_x), G65816_SAVE(flag_n), G65816_SAVE(flag_v), G65816_SAVE(flag_d),
		G65816_SAVE(flag_i), G65816_SAVE(flag_z), G65816_SAVE(flag_c), G65816_SAVE(line_irq),
		G65816_SAVE(line_nmi), G65816_SAVE(ir), G65816_SAVE(irq_delay), G65816_SAVE(stopped),
		// the cycles of an NMI taken between calls belong to the next one
		G65816_SAVE(carried),
	};
	// clang-format on
#undef G65816_SAVE
	cpu_core_register_save(device, s, rows);
	// The opcode selects an entry in tables of one entry per opcode, which limits it to 0 to 255.
	cpu_core_require_index(device, s->ir, 256, "opcode");
	cpu_core_require_range(device, s->carried, 0, CPU_MAX_CARRIED_CYCLES, "carried cycles");
	// The routine pointers are not among the saved rows; they have to be rebuilt from the restored
	// flags.
	state_register_postload_callback(device->machine, g65816_post_load, s);
	cpu_core_state_table(s->state_table, s, g65816_state_entries);
}

void g65816_init(running_device *device, cpu_irq_callback irqcallback)
{
	common_init(device, irqcallback, G65816_TYPE_G65C816);
}

void g5a22_init(running_device *device, cpu_irq_callback irqcallback)
{
	common_init(device, irqcallback, G65816_TYPE_5A22);
}

// Puts the core into emulation mode and loads PC from the reset vector. N, V and C keep their
// values, as do the low bytes of X and Y.
void g65816_reset(running_device *device)
{
	g65816_cpu_state *s = token(device);
	// Must run before flag_m is set below. A 16-bit accumulator of 1234 becomes b = 1200 and a =
	// 34. If it is already 8 bits wide, b holds the high byte, and splitting again would clear it.
	if (s->flag_m == 0)
	{
		s->b = s->a & 0xff00;
		s->a &= 0xff;
	}
	s->x &= 0xff;
	s->y &= 0xff;
	s->stopped = 0;
	s->d = 0;
	s->pb = 0;
	s->db = 0;
	s->flag_e = 1;
	s->flag_m = 0x20;
	s->flag_x = 0x10;
	s->flag_d = 0;
	s->flag_i = 4;
	// The field is zero when Z is set, so 1 means Z clear.
	s->flag_z = 1;
	s->line_irq = 0;
	s->line_nmi = 0;
	s->irq_delay = 0;
	s->s = 0x01ff;
	s->carried = 0;
	g65816_select_mode(s, G65816_E);
	// Low byte first: 00 at FFFC and 80 at FFFD give a PC of 8000. Both are plain program space
	// reads; the machine's vector and fetch readers are not asked.
	const uint32_t lo = memory_read_byte_8be(s->program, 0xfffc);
	s->pc = lo | (uint32_t(memory_read_byte_8be(s->program, 0xfffd)) << 8);
}

void g65816_exit(running_device *) {}

int32_t g65816_execute(running_device *device, int32_t cycles)
{
	g65816_cpu_state *s = with_routines(device);
	return s->execute(s, cycles);
}

// Returns one byte whatever size is asked for, read from the program space without the fetch
// reader.
int g65816_readop(running_device *device, uint32_t offset, int, uint64_t *value)
{
	*value = memory_read_byte_8be(token(device)->program, offset);
	return 1;
}

DASM_ENTRY(g65816_dasm)
{
	// The length of immediate operands depends on M and X, so code is decoded at the widths in
	// force now, even if it will run with others. The 24-bit pc is split: 7E8000 becomes bank 7E
	// and address 8000.
	const g65816_cpu_state *s = token(device);
	return g65816_dasm_disassemble(buffer, pc & 0xffff, (pc >> 16) & 0xff, oprom, int(s->flag_m), int(s->flag_x));
}

void g65816_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	g65816_cpu_state *s = with_routines(device);
	if (state >= CPUINFO_INPUT_STATE + G65816_LINE_IRQ && state <= CPUINFO_INPUT_STATE + G65816_LINE_RESET)
		s->set_line(s, int(state - CPUINFO_INPUT_STATE), int(info->i));
}

void g65816_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	g65816_cpu_state *s = with_routines(device);
	switch (entry->index)
	{
		// pb is already shifted to bits 16-23, so an OR is enough: 7E0000 | 8000 = 7E8000.
		case G65816_PC:        s->pc_view = s->pb | s->pc; break;
		case REG_GENPC:        s->genpc_view = s->pb | s->pc; break;
		case G65816_P:         s->p_view = s->get_reg(s, G65816_P); break;
		case G65816_A:         s->a_view = s->get_reg(s, G65816_A); break;
		case G65816_EMU:       s->e_view = s->flag_e; break;
		case G65816_NMI_STATE: s->nmi_view = s->line_nmi; break;
		case G65816_IRQ_STATE: s->irq_view = s->line_irq; break;
	}
}

// Writes through the routines of the mode: the widths of X, Y and S, the
// flags P may set, the lines.
void g65816_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	g65816_cpu_state *s = with_routines(device);
	switch (entry->index)
	{
		case G65816_PC:        s->set_reg(s, G65816_PC, s->pc_view); break;
		// Unlike PC, this entry moves the bank too: 7E8000 gives pc = 8000 and pb = 7E0000, kept
		// in its shifted form.
		case REG_GENPC:
			s->pc = s->genpc_view & 0xffff;
			s->pb = s->genpc_view & 0xff0000;
			break;
		// S, X and Y have no view, so the raw value is already in the field. Passing it through
		// set_reg trims it to the mode: in emulation mode an S of 1234 becomes 0134.
		case G65816_S: case REG_GENSP: s->set_reg(s, G65816_S, s->s); break;
		case G65816_P:         s->set_reg(s, G65816_P, s->p_view); break;
		case G65816_A:         s->set_reg(s, G65816_A, s->a_view); break;
		case G65816_X:         s->set_reg(s, G65816_X, s->x); break;
		case G65816_Y:         s->set_reg(s, G65816_Y, s->y); break;
		case G65816_NMI_STATE: s->set_reg(s, G65816_NMI_STATE, s->nmi_view); break;
		case G65816_IRQ_STATE: s->set_reg(s, G65816_IRQ_STATE, s->irq_view); break;
	}
}

// clang-format off
constexpr cpu_core_facts g65816_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 24, 0 }, {}, {}, {} },
	sizeof(g65816_cpu_state),
	1, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 1, 20,        // instruction bytes, cycles
	"G65C816", "6500", "1.0", "src/emu/cpu/g65816/g65816.cpp",
	"65C816 core of the drux project, written from the published instruction set",
};
// clang-format on


} // anonymous namespace

void g65816_set_vector_reader(running_device *device, g65816_vector_reader reader)
{
	token(device)->read_vector = reader;
}

void g65816_set_fetch_reader(running_device *device, g65816_fetch_reader reader, uint32_t mask, uint32_t match)
{
	g65816_cpu_state *s = token(device);
	s->read_fetch = reader;
	s->fetch_mask = reader != nullptr ? mask : 0;
	// Match bits outside the mask could never compare equal, so they are cleared: mask FF0000 with
	// match 7E1234 is kept as 7E0000. A reader with a mask of 0 gets every fetch.
	s->fetch_match = reader != nullptr ? (match & mask) : 1;
}

// Also answers for a device type with no running instance. The state pointer is then null, and
// requests that need it leave info untouched. Whatever the switch does not handle goes to the
// shared facts.
void g65816_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	g65816_cpu_state *s = (running != nullptr && running->token != nullptr) ? token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + G65816_LINE_IRQ:  if (s != nullptr) info->i = s->line_irq; return;
		case CPUINFO_INPUT_STATE + G65816_LINE_NMI:  if (s != nullptr) info->i = s->line_nmi; return;
		case CPUINFO_INPUT_STATE + G65816_LINE_ABORT:
		case CPUINFO_INPUT_STATE + G65816_LINE_SO:
		case CPUINFO_INPUT_STATE + G65816_LINE_RDY:
		case CPUINFO_INPUT_STATE + G65816_LINE_RESET: info->i = 0; return;

		// Hands out the address of the counter, not its value, so the caller sees the live count.
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; return;
		case CPUINFO_PTR_STATE_TABLE:          if (s != nullptr) info->p = &s->state_table; return;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(g65816_set_info); return;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(g65816_init); return;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(g65816_reset); return;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(g65816_exit); return;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(g65816_execute); return;
		case CPUINFO_FCT_BURN:         info->f = nullptr; return;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(g65816_dasm); return;
		case CPUINFO_FCT_READOP:       info->f = reinterpret_cast<genf>(g65816_readop); return;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(g65816_import_state); return;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(g65816_export_state); return;

		// Each flag is tested at the bit where its field keeps it, not at its place in P: V at bit
		// 7, C at bit 8, and Z as a field equal to zero.
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c%c%c%c", (s->flag_n & 0x80) ? 'N' : '.',
				              (s->flag_v & 0x80) ? 'V' : '.', (s->flag_m & 0x20) ? 'M' : '.',
				              (s->flag_x & 0x10) ? 'X' : '.', (s->flag_d & 8) ? 'D' : '.', (s->flag_i & 4) ? 'I' : '.',
				              s->flag_z == 0 ? 'Z' : '.', (s->flag_c & 0x100) ? 'C' : '.');
			return;
		default:
			break;
	}
	cpu_core_default_info(g65816_facts, state, info);
}

// Replaces only the init routine and the name; the different cycle costs follow from the type that
// g5a22_init stores.
void g5a22_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_INIT:  info->f = reinterpret_cast<genf>(g5a22_init); break;
		case DEVICE_INFO_NAME:  cpu_core_copy_text(info, "5A22"); break;
		default: g65816_get_info(device, running, state, info); break;
	}
}
