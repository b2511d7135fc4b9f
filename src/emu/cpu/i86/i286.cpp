// i286.cpp - the 80286 device: the 8086-family handlers with the 80186
// additions, ARPL and the 0F system instructions (i86ops.h instantiated for
// the 80286), the address mask and its A20 line, reset, the register codes
// and the information answers.
//
// The state table has the I286_* indexes; the program counter and the
// stack pointer can be written in real mode only, MSW, the segments' bases,
// limits and rights and the descriptor-table registers not at all.
//
// Without a configuration record the address mask is 0xFFFFFF (the whole
// 24-bit space, A20 set); the halt state is saved with the rest. The texts
// of the segment bases and of the descriptor-table rows are the chip's own
// register list's: some carry no label, and some show another register than
// the row's value (index 23 is TR's base and shows "GDTR: " and GDTR's).
#include "emu/cpu/i86/i86.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/i386/i386dasm.h"
#include "emu/cpu/i86/i86ops.h"
#include "emu/emucore.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

using namespace i86ops;

namespace {

using C286 = core<286, 16>;

inline i86_cpu_state *get_safe_token(running_device *device)
{
	return static_cast<i86_cpu_state *>(cpu_get_context(device));
}

/* ----- the state table ----- */

#define I286_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(i86_cpu_state, field), mask, size, flags, format)
// MSW, the segments' descriptors and the descriptor-table registers cannot
// be written from outside: their rows read fixed_view, which export fills
// from the field (at core32), so that a write reaches the view alone
constexpr cpu_state_entry i286_fixed(cpu_state_entry row)
{
	row.core32 = row.dataoffs;
	row.dataoffs = uint32_t(offsetof(i86_cpu_state, fixed_view));
	row.flags |= CSE_EXPORT;
	return row;
}
#define I286_FIXED(index, symbol, field, mask, size, flags, format) \
	i286_fixed(I286_ENTRY(index, symbol, field, mask, size, flags, format))
#define I286_WORD(index, symbol, n, format) I286_ENTRY(index, symbol, regs.w[n], 0xffff, 2, 0, format)
// the texts of the selectors show their access rights (i286_export_string)
#define I286_SEGMENT(index, symbol, n) I286_ENTRY(index, symbol, sregs[n], 0xffff, 2, CSE_IMPORT, "  %s")
// the texts of the bases show the segment's limit too (i286_export_string)
#define I286_SEGMENT_BASE(index, symbol, n) I286_FIXED(index, symbol, base[n], 0xffffff, 4, CSE_BARE_TEXT, "%s")
// a descriptor-table row with its bare text (i286_export_string for "%s")
#define I286_TABLE_BASE(index, symbol, field, text) I286_FIXED(index, symbol, field, 0xffffff, 4, CSE_BARE_TEXT, text)
#define I286_TABLE_LIMIT(index, symbol, field, text) I286_FIXED(index, symbol, field, 0xffff, 2, CSE_BARE_TEXT, text)
#define I286_BASE(index, symbol, field) I286_FIXED(index, symbol, field, 0xffffff, 4, 0, "%06X")
#define I286_LIMIT(index, symbol, field) I286_FIXED(index, symbol, field, 0xffff, 2, 0, "%04X")
#define I286_RIGHTS(index, symbol, field) I286_FIXED(index, symbol, field, 0xff, 1, 0, "%02X")
// a segment's access byte, shown in its selector's text
#define I286_SEGMENT_RIGHTS(index, symbol, n) I286_FIXED(index, symbol, rights[n], 0xff, 1, CSE_NOSHOW, "%02X")

// clang-format off
const cpu_state_entry i286_state_entries[] = {
	I286_ENTRY(I286_PC,       "PC",        pc_view, 0xffffff, 4, CSE_IMPORT | CSE_EXPORT, "%s"),
	I286_ENTRY(REG_GENPC,     "GENPC",     pc_view, 0xffffff, 4, CSE_IMPORT | CSE_EXPORT | CSE_NOSHOW, "%06X"),
	I286_ENTRY(REG_GENPCBASE, "GENPCBASE", prevpc,  0xffffff, 4, CSE_NOSHOW, "%06X"),
	I286_ENTRY(I286_IP,       "IP",        ip,      0xffff,   2, CSE_IMPORT | CSE_EXPORT, " %04X"),
	I286_WORD(I286_AX, "AX", AX, "%04X"),  I286_WORD(I286_CX, "CX", CX, "%04X"),  I286_WORD(I286_DX, "DX", DX, "%04X"),
	I286_WORD(I286_BX, "BX", BX, "%04X"),  I286_WORD(I286_SP, "SP", SP, " %04X"), I286_WORD(I286_BP, "BP", BP, "%04X"),
	I286_WORD(I286_SI, "SI", SI, " %04X"), I286_WORD(I286_DI, "DI", DI, " %04X"),
	I286_ENTRY(REG_GENSP,     "GENSP",     sp,      0xffffff, 4, CSE_IMPORT | CSE_EXPORT | CSE_NOSHOW, "%06X"),
	// the flag bits the chip keeps
	I286_ENTRY(I286_FLAGS,    "F",         flags,   0x0fd5,   2, CSE_IMPORT | CSE_EXPORT, "%04X"),
	I286_SEGMENT(I286_ES, "ES", ES), I286_SEGMENT(I286_CS, "CS", CS),
	I286_SEGMENT(I286_SS, "SS", SS), I286_SEGMENT(I286_DS, "DS", DS),
	I286_SEGMENT_BASE(I286_ES_BASE, "ESBASE", ES), I286_SEGMENT_BASE(I286_CS_BASE, "CSBASE", CS),
	I286_SEGMENT_BASE(I286_SS_BASE, "SSBASE", SS), I286_SEGMENT_BASE(I286_DS_BASE, "DSBASE", DS),
	I286_SEGMENT_RIGHTS(I286_ES_RIGHTS, "ESAR", ES), I286_SEGMENT_RIGHTS(I286_CS_RIGHTS, "CSAR", CS),
	I286_SEGMENT_RIGHTS(I286_SS_RIGHTS, "SSAR", SS), I286_SEGMENT_RIGHTS(I286_DS_RIGHTS, "DSAR", DS),
	I286_FIXED(I286_MSW,      "MSW",       msw,     0xffff,   2, 0, "%04X"),
	I286_TABLE_BASE(I286_GDTR_BASE, "GDTRBASE", gdtr.base, "IDTR: %s"),
	I286_TABLE_BASE(I286_IDTR_BASE, "IDTRBASE", idtr.base, "IDTR: %06X"),
	I286_TABLE_BASE(I286_LDTR_BASE, "LDTRBASE", ldtr.base, "LDTR:%s"),
	I286_TABLE_BASE(I286_TR_BASE,   "TRBASE",   tr.base,   "GDTR: %s"),
	I286_TABLE_LIMIT(I286_GDTR_LIMIT, "GDTRLIMIT", gdtr.limit, "%s"),
	I286_TABLE_LIMIT(I286_IDTR_LIMIT, "IDTRLIMIT", idtr.limit, "%04X"),
	I286_TABLE_LIMIT(I286_LDTR_LIMIT, "LDTRLIMIT", ldtr.limit, "%s"),
	I286_TABLE_LIMIT(I286_TR_LIMIT,   "TRLIMIT",   tr.limit,   "%s"),
	// shown in the text of index 22 (LDTR's base)
	I286_FIXED(I286_LDTR, "LDTR", ldtr.sel, 0xffff, 2, CSE_NOSHOW, "%04X"),
	I286_FIXED(I286_LDTR_RIGHTS, "LDTRAR", ldtr.rights, 0xff, 1, CSE_NOSHOW, "%02X"),
	I286_LIMIT(I286_TR, "TR", tr.sel),                  I286_RIGHTS(I286_TR_RIGHTS, "TRAR", tr.rights),
	I286_ENTRY(I286_VECTOR,   "V",         int_vector, 0xff,  1, 0, "%02X"),
	// the segments' limits (their texts are in the bases')
	I286_FIXED(I286_ES_LIMIT, "ESLIMIT", limit[ES], 0xffff, 2, CSE_NOSHOW, "%04X"),
	I286_FIXED(I286_CS_LIMIT, "CSLIMIT", limit[CS], 0xffff, 2, CSE_NOSHOW, "%04X"),
	I286_FIXED(I286_SS_LIMIT, "SSLIMIT", limit[SS], 0xffff, 2, CSE_NOSHOW, "%04X"),
	I286_FIXED(I286_DS_LIMIT, "DSLIMIT", limit[DS], 0xffff, 2, CSE_NOSHOW, "%04X"),
};
// clang-format on

#undef I286_SEGMENT_RIGHTS
#undef I286_FIXED
#undef I286_RIGHTS
#undef I286_LIMIT
#undef I286_BASE
#undef I286_TABLE_LIMIT
#undef I286_TABLE_BASE
#undef I286_SEGMENT_BASE
#undef I286_SEGMENT
#undef I286_WORD
#undef I286_ENTRY

void i286_init(running_device *device, cpu_irq_callback irqcallback)
{
	i86_cpu_state *s = get_safe_token(device);
#define I286_SAVE(name, field, size, count) { "cpustate->" name, offsetof(i86_cpu_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		I286_SAVE("regs.w", regs.w, 2, 8),        I286_SAVE("amask", amask, 4, 1),       I286_SAVE("pc", pc, 4, 1),
		I286_SAVE("prevpc", prevpc, 4, 1),        I286_SAVE("msw", msw, 2, 1),           I286_SAVE("base", base, 4, 4),
		I286_SAVE("sregs", sregs, 2, 4),          I286_SAVE("limit", limit, 2, 4),       I286_SAVE("rights", rights, 1, 4),
		I286_SAVE("gdtr.base", gdtr.base, 4, 1),  I286_SAVE("gdtr.limit", gdtr.limit, 2, 1),
		I286_SAVE("idtr.base", idtr.base, 4, 1),  I286_SAVE("idtr.limit", idtr.limit, 2, 1),
		I286_SAVE("ldtr.sel", ldtr.sel, 2, 1),    I286_SAVE("ldtr.base", ldtr.base, 4, 1),
		I286_SAVE("ldtr.limit", ldtr.limit, 2, 1), I286_SAVE("ldtr.rights", ldtr.rights, 1, 1),
		I286_SAVE("tr.sel", tr.sel, 2, 1),        I286_SAVE("tr.base", tr.base, 4, 1),
		I286_SAVE("tr.limit", tr.limit, 2, 1),    I286_SAVE("tr.rights", tr.rights, 1, 1),
		I286_SAVE("AuxVal", AuxVal, 4, 1),        I286_SAVE("OverVal", OverVal, 4, 1),   I286_SAVE("SignVal", SignVal, 4, 1),
		I286_SAVE("ZeroVal", ZeroVal, 4, 1),      I286_SAVE("CarryVal", CarryVal, 4, 1), I286_SAVE("DirVal", DirVal, 4, 1),
		I286_SAVE("ParityVal", ParityVal, 1, 1),  I286_SAVE("TF", TF, 1, 1),             I286_SAVE("IF", IF, 1, 1),
		I286_SAVE("int_vector", int_vector, 1, 1), I286_SAVE("nmi_state", nmi_state, 1, 1),
		I286_SAVE("irq_state", irq_state, 1, 1),  I286_SAVE("extra_cycles", extra_cycles, 4, 1),
		I286_SAVE("rep_in_progress", rep_in_progress, 1, 1),
		// a halted 80286 stays halted across a saved state
		I286_SAVE("halted", halted, 4, 1),
	};
	// clang-format on
#undef I286_SAVE
	cpu_core_register_save(device, s, rows);
	// the cycles interrupt entries owe between slices: a few entries' worth
	// (a negative count ran a slice of billions of cycles)
	cpu_core_require_range(device, s->extra_cycles, 0, 0xffff, "owed cycles");
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	s->variant = 80286;
	const void *config = device->baseconfig->static_config;
	if (config != nullptr)
		std::memcpy(&s->amask, config, sizeof(s->amask));
	else
		s->amask = 0xffffff;
	s->illegal_pc = ~0u;
	cpu_core_state_table(s->state_table, s, i286_state_entries);
}

void i286_reset(running_device *device)
{
	i86_cpu_state *s = get_safe_token(device);
	s->sregs[CS] = 0xf000;
	s->base[CS] = 0xf0000;
	s->pc = 0xffff0;
	for (int i = 0; i < 4; i++)
		s->limit[i] = 0xffff;
	for (int i : { ES, SS, DS })
	{
		s->sregs[i] = 0;
		s->base[i] = 0;
	}
	s->msw = 0xfff0;
	s->flags = 0x0002;
	expand_flags(s, s->flags);
	s->idtr.base = 0;
	s->idtr.limit = 0x03ff;
	s->rep_in_progress = 0;
	s->halted = 0;
	s->chain = 0;
	s->override_active = 0;
	s->fault_depth = 0;
	s->illegal_pc = ~0u;
}

void i286_exit(running_device *) {}

void set_irq_line(i86_cpu_state *s, int line, int state)
{
	if (state != 0 && s->halted)
		s->halted = 0;
	if (line == NMI_LINE)
	{
		if (state != s->nmi_state)
		{
			s->nmi_state = int8_t(state);
			if (state != 0)
				C286::interrupt(s, 2);
		}
		return;
	}
	s->irq_state = int8_t(state);
	if (state != 0 && s->IF)
		C286::interrupt(s, -1);
}

void i286_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	i86_cpu_state *s = get_safe_token(device);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I86_INTR_LINE: set_irq_line(s, 0, info->i != 0 ? 1 : 0); break;
		case CPUINFO_INPUT_STATE + I286_A20_LINE: s->amask = info->i != 0 ? 0xffffff : 0x0fffff; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:      set_irq_line(s, NMI_LINE, info->i != 0 ? 1 : 0); break;
	}
}

void i286_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	i86_cpu_state *s = get_safe_token(device);
	switch (entry->index)
	{
		case I286_PC: case REG_GENPC: s->pc_view = s->pc; break;
		case I286_IP:    s->ip = uint16_t(s->pc - s->base[CS]); break;
		case I286_FLAGS: s->flags = compose_flags(s); break;
		case REG_GENSP:  s->sp = s->base[SS] + s->regs.w[SP]; break;
		default:
			if (entry->dataoffs == offsetof(i86_cpu_state, fixed_view))
				std::memcpy(&s->fixed_view, reinterpret_cast<const uint8_t *>(s) + entry->core32, entry->datasize);
			break;
	}
}

// A linear address written to a segment and offset: the offset alone when
// it reaches from the segment's base, else a new segment; the offset.
uint32_t set_linear(i86_cpu_state *s, int segment, uint32_t value)
{
	if (value - s->base[segment] > 0xffff)
	{
		s->base[segment] = value & 0xffff0;
		s->sregs[segment] = uint16_t(value >> 4);
	}
	return value - s->base[segment];
}

// The program counter and the stack pointer move in real mode only.
void i286_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	i86_cpu_state *s = get_safe_token(device);
	const bool real = (s->msw & 1) == 0;
	switch (entry->index)
	{
		case I286_PC: case REG_GENPC:
			if (real)
			{
				set_linear(s, CS, s->pc_view);
				s->pc = s->pc_view;
				s->illegal_pc = ~0u;
			}
			break;
		case REG_GENSP:
			if (real)
				s->regs.w[SP] = uint16_t(set_linear(s, SS, s->sp));
			break;
		case I286_IP:
			s->pc = s->ip + s->base[CS];
			s->illegal_pc = ~0u;
			break;
		case I286_FLAGS: expand_flags(s, s->flags); break;
		case I286_ES: case I286_CS: case I286_SS: case I286_DS:
		{
			const uint32_t index = entry->index - I286_ES;
			s->base[index] = uint32_t(s->sregs[index]) << 4;
			break;
		}
	}
}

// PC with four digits at least; a selector with its access rights; a
// segment's base with its limit; the descriptor-table rows' texts.
void i286_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	const i86_cpu_state *s = get_safe_token(device);
	const uint32_t index = entry->index;
	const auto put = [text](const char *format, unsigned a, unsigned b = 0) {
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, format, a, b);
	};
	if (index == I286_PC)
		put("%04X", unsigned(s->pc));
	else if (index >= I286_ES && index <= I286_DS)
		put("%04X %02X", s->sregs[index - I286_ES], s->rights[index - I286_ES]);
	else if (index >= I286_ES_BASE && index <= I286_DS_BASE)
		put("%06X %04X", unsigned(s->base[index - I286_ES_BASE]), s->limit[index - I286_ES_BASE]);
	else if (index == I286_GDTR_BASE)
		put("%06X", unsigned(s->idtr.base));
	else if (index == I286_LDTR_BASE)
		put("%04X %02X", s->ldtr.sel, s->ldtr.rights);
	else if (index == I286_TR_BASE)
		put("%06X", unsigned(s->gdtr.base));
	else if (index == I286_GDTR_LIMIT)
		put("%04X", s->idtr.limit);
	else if (index == I286_LDTR_LIMIT)
		put("%06X %04X", unsigned(s->ldtr.base), s->ldtr.limit);
	else if (index == I286_TR_LIMIT)
		put("%04X", s->gdtr.limit);
}

// clang-format off
constexpr cpu_core_facts i80286_facts = {
	ENDIANNESS_LITTLE,
	{ { 16, 24, 0 }, {}, { 16, 16, 0 }, {} },
	sizeof(i86_cpu_state),
	1, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 15, 1, 50,       // instruction bytes, cycles
	"80286", "Intel 80286", "1.4", "src/emu/cpu/i86/i286.cpp",
	"8086-family cores of the drux project, written from Intel's published programmer's references",
};
// clang-format on

} // anonymous namespace

void i80286_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	i86_cpu_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I86_INTR_LINE:  if (s != nullptr) info->i = s->irq_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:       if (s != nullptr) info->i = s->nmi_state; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:      if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:              if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(i286_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(i286_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(i286_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(i286_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(&run<286, 16>::execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(x86_dasm16); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(i286_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(i286_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING: info->f = reinterpret_cast<genf>(i286_export_string); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				s->flags = compose_flags(s);
				i86_flags_text(s->flags, info->s);
			}
			break;

		default: cpu_core_default_info(i80286_facts, state, info); break;
	}
}
