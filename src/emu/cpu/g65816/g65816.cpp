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
	const int index = s->flag_e != 0 || s->opcodes == nullptr ? G65816_E : int((s->flag_m | s->flag_x) >> 4);
	if (s->opcodes != g65816_mode_table[index].opcodes)
		g65816_select_mode(s, index);
	return s;
}

void common_init(running_device *device, cpu_irq_callback irqcallback, uint32_t cpu_type)
{
	g65816_cpu_state *s = token(device);
	s->a = 0;
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->cpu_type = cpu_type;
	s->cycle_unit = cpu_type == G65816_TYPE_5A22 ? 6 : 1;
	g65816_select_mode(s, G65816_E);   // with this type's cycles; reset selects again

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
	state_register_postload_callback(device->machine, g65816_post_load, s);
}

void g65816_init(running_device *device, cpu_irq_callback irqcallback)
{
	common_init(device, irqcallback, G65816_TYPE_G65C816);
}

void g5a22_init(running_device *device, cpu_irq_callback irqcallback)
{
	common_init(device, irqcallback, G65816_TYPE_5A22);
}

void g65816_reset(running_device *device)
{
	g65816_cpu_state *s = token(device);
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
	s->flag_z = 1;
	s->line_irq = 0;
	s->line_nmi = 0;
	s->irq_delay = 0;
	s->s = 0x01ff;
	s->carried = 0;
	g65816_select_mode(s, G65816_E);
	const uint32_t lo = memory_read_byte_8be(s->program, 0xfffc);
	s->pc = lo | (uint32_t(memory_read_byte_8be(s->program, 0xfffd)) << 8);
}

void g65816_exit(running_device *) {}

int32_t g65816_execute(running_device *device, int32_t cycles)
{
	g65816_cpu_state *s = with_routines(device);
	return s->execute(s, cycles);
}

int g65816_readop(running_device *device, uint32_t offset, int, uint64_t *value)
{
	*value = memory_read_byte_8be(token(device)->program, offset);
	return 1;
}

DASM_ENTRY(g65816_dasm)
{
	const g65816_cpu_state *s = token(device);
	return g65816_dasm_disassemble(buffer, pc & 0xffff, (pc >> 16) & 0xff, oprom, int(s->flag_m), int(s->flag_x));
}

void g65816_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	g65816_cpu_state *s = with_routines(device);
	const uint32_t value = uint32_t(info->i);
	if (state >= CPUINFO_INPUT_STATE + G65816_LINE_IRQ && state <= CPUINFO_INPUT_STATE + G65816_LINE_RESET)
		s->set_line(s, int(state - CPUINFO_INPUT_STATE), int(value));
	else if (state >= CPUINFO_REGISTER + G65816_PC && state <= CPUINFO_REGISTER + G65816_IRQ_STATE)
		s->set_reg(s, int(state - CPUINFO_REGISTER), value);
	else if (state == CPUINFO_REGISTER + REG_GENSP)
		s->s = s->flag_e ? (0x100 | (value & 0xff)) : (value & 0xffff);
	else if (state == CPUINFO_REGISTER + REG_GENPC)
	{
		s->pc = value & 0xffff;
		s->pb = value & 0xff0000;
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

const char *const register_formats[] = { nullptr, "PC:%06X", "S:%04X", "P:%02X", "A:%04X", "X:%04X", "Y:%04X",
	                                     "PB:%02X", "DB:%02X", "D:%04X", "E:%d", "NMI:%X", "IRQ:%X" };

} // anonymous namespace

void g65816_set_vector_reader(running_device *device, g65816_vector_reader reader)
{
	token(device)->read_vector = reader;
}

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

		case CPUINFO_REGISTER + G65816_PC:
		case CPUINFO_REGISTER + REG_GENPC:  if (s != nullptr) info->i = s->pb | s->pc; return;
		case CPUINFO_REGISTER + REG_GENSP:  if (s != nullptr) info->i = s->s; return;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; return;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(g65816_set_info); return;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(g65816_init); return;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(g65816_reset); return;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(g65816_exit); return;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(g65816_execute); return;
		case CPUINFO_FCT_BURN:         info->f = nullptr; return;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(g65816_dasm); return;
		case CPUINFO_FCT_READOP:       info->f = reinterpret_cast<genf>(g65816_readop); return;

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
	if (state > CPUINFO_REGISTER + G65816_PC && state <= CPUINFO_REGISTER + G65816_IRQ_STATE)
	{
		if (running != nullptr && running->token != nullptr)
		{
			s = with_routines(running);
			info->i = s->get_reg(s, int(state - CPUINFO_REGISTER));
		}
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + G65816_PC && state <= CPUINFO_STR_REGISTER + G65816_IRQ_STATE)
	{
		if (s != nullptr)
		{
			const int index = int(state - CPUINFO_STR_REGISTER);
			const uint32_t value = index == G65816_PC ? (s->pb | s->pc) : with_routines(running)->get_reg(s, index);
			std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, register_formats[index], value);
		}
		return;
	}
	cpu_core_default_info(g65816_facts, state, info);
}

void g5a22_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_INIT:  info->f = reinterpret_cast<genf>(g5a22_init); break;
		case DEVICE_INFO_NAME:  cpu_core_copy_text(info, "5A22"); break;
		default: g65816_get_info(device, running, state, info); break;
	}
}
