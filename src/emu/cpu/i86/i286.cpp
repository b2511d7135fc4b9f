// i286.cpp - the 80286 device: the 8086-family handlers with the 80186
// additions, ARPL and the 0F system instructions (i86ops.h instantiated for
// the 80286), the address mask and its A20 line, reset, the register codes
// and the information answers.
//
// The 80286 has no state table: the debugger and cpu_write_register reach
// its registers through the codes 0x4055 + i (values; writes through
// set-info) and 0x34001 + i (texts), i = I286_*. The program counter and
// the stack pointer can be written in real mode only.
//
// Deliberate choices: without a configuration record the address mask is
// 0xFFFFFF (the whole 24-bit space, A20 set); the halt state is saved with
// the rest; the descriptor-table texts are labelled by the register they show.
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
	s->prefix_resume = 0;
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
	const uint32_t value = uint32_t(info->i);
	const bool real = (s->msw & 1) == 0;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I86_INTR_LINE: set_irq_line(s, 0, info->i != 0 ? 1 : 0); break;
		case CPUINFO_INPUT_STATE + I286_A20_LINE: s->amask = info->i != 0 ? 0xffffff : 0x0fffff; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:      set_irq_line(s, NMI_LINE, info->i != 0 ? 1 : 0); break;

		case CPUINFO_REGISTER + I286_PC:
		case CPUINFO_REGISTER + REG_GENPC:
			if (real)
			{
				if (value - s->base[CS] > 0xffff)
				{
					s->base[CS] = value & 0xffff0;
					s->sregs[CS] = uint16_t(value >> 4);
				}
				s->pc = value;
				s->illegal_pc = ~0u;
			}
			break;
		case CPUINFO_REGISTER + I286_IP: s->pc = (value & 0xffff) + s->base[CS]; break;
		case CPUINFO_REGISTER + I286_AX: case CPUINFO_REGISTER + I286_CX: case CPUINFO_REGISTER + I286_DX:
		case CPUINFO_REGISTER + I286_BX: case CPUINFO_REGISTER + I286_SP: case CPUINFO_REGISTER + I286_BP:
		case CPUINFO_REGISTER + I286_SI: case CPUINFO_REGISTER + I286_DI:
			s->regs.w[state - CPUINFO_REGISTER - I286_AX] = uint16_t(value);
			break;
		case CPUINFO_REGISTER + I286_FLAGS:
			s->flags = uint16_t(value);
			expand_flags(s, s->flags);
			break;
		case CPUINFO_REGISTER + I286_ES: case CPUINFO_REGISTER + I286_CS:
		case CPUINFO_REGISTER + I286_SS: case CPUINFO_REGISTER + I286_DS:
		{
			const uint32_t index = state - CPUINFO_REGISTER - I286_ES;
			s->sregs[index] = uint16_t(value);
			s->base[index] = (value & 0xffff) << 4;
			break;
		}
		case CPUINFO_REGISTER + I286_VECTOR: s->int_vector = uint8_t(value); break;
		case CPUINFO_REGISTER + REG_GENSP:
			if (real)
			{
				if (value - s->base[SS] > 0xffff)
				{
					s->base[SS] = value & 0xffff0;
					s->sregs[SS] = uint16_t(value >> 4);
					s->regs.w[SP] = uint16_t(value & 0xf);
				}
				else
					s->regs.w[SP] = uint16_t(value - s->base[SS]);
			}
			break;
	}
}

bool register_value(i86_cpu_state *s, uint32_t index, int64_t &v)
{
	switch (index)
	{
		case I286_PC: case REG_GENPC: v = s->pc; return true;
		case I286_IP:          v = uint16_t(s->pc - s->base[CS]); return true;
		case I286_AX: case I286_CX: case I286_DX: case I286_BX:
		case I286_SP: case I286_BP: case I286_SI: case I286_DI:
			v = s->regs.w[index - I286_AX];
			return true;
		case I286_FLAGS:       s->flags = compose_flags(s); v = s->flags; return true;
		case I286_ES: case I286_CS: case I286_SS: case I286_DS:
			v = s->sregs[index - I286_ES];
			return true;
		case I286_MSW:         v = s->msw; return true;
		case I286_GDTR_BASE:   v = s->gdtr.base; return true;
		case I286_IDTR_BASE:   v = s->idtr.base; return true;
		case I286_LDTR_BASE:   v = s->ldtr.base; return true;
		case I286_TR_BASE:     v = s->tr.base; return true;
		case I286_GDTR_LIMIT:  v = s->gdtr.limit; return true;
		case I286_IDTR_LIMIT:  v = s->idtr.limit; return true;
		case I286_LDTR_LIMIT:  v = s->ldtr.limit; return true;
		case I286_TR_LIMIT:    v = s->tr.limit; return true;
		case I286_VECTOR:      v = s->int_vector; return true;
		case REG_GENSP:        v = s->base[SS] + s->regs.w[SP]; return true;
		case REG_GENPCBASE:    v = s->prevpc; return true;
		default: return false;
	}
}

bool register_text(const i86_cpu_state *s, uint32_t index, char *t)
{
	const size_t n = DEVICE_INFO_STRING_SIZE;
	static const char *const words[] = { "AX:%04X", "CX:%04X", "DX:%04X", "BX:%04X",
		                                 "SP: %04X", "BP:%04X", "SI: %04X", "DI: %04X" };
	static const char *const segments[] = { "ES:  %04X %02X", "CS:  %04X %02X", "SS:  %04X %02X", "DS:  %04X %02X" };
	switch (index)
	{
		case I286_PC: std::snprintf(t, n, "PC:%04X", s->pc); return true;
		case I286_IP: std::snprintf(t, n, "IP: %04X", unsigned(uint16_t(s->pc - s->base[CS]))); return true;
		case I286_AX: case I286_CX: case I286_DX: case I286_BX:
		case I286_SP: case I286_BP: case I286_SI: case I286_DI:
			std::snprintf(t, n, words[index - I286_AX], s->regs.w[index - I286_AX]);
			return true;
		case I286_FLAGS: std::snprintf(t, n, "F:%04X", s->flags); return true;
		case I286_ES: case I286_CS: case I286_SS: case I286_DS:
			std::snprintf(t, n, segments[index - I286_ES], s->sregs[index - I286_ES], s->rights[index - I286_ES]);
			return true;
		case I286_ES_BASE: case I286_CS_BASE: case I286_SS_BASE: case I286_DS_BASE:
			std::snprintf(t, n, "%06X %04X", unsigned(s->base[index - I286_ES_BASE]), s->limit[index - I286_ES_BASE]);
			return true;
		case I286_MSW:       std::snprintf(t, n, "MSW:%04X", s->msw); return true;
		case I286_GDTR_BASE: std::snprintf(t, n, "GDTR: %06X", unsigned(s->gdtr.base)); return true;
		case I286_IDTR_BASE: std::snprintf(t, n, "IDTR: %06X", unsigned(s->idtr.base)); return true;
		case I286_LDTR_BASE: std::snprintf(t, n, "LDTR:%04X %02X", s->ldtr.sel, s->ldtr.rights); return true;
		case I286_TR_BASE:   std::snprintf(t, n, "TR:  %04X %02X", s->tr.sel, s->tr.rights); return true;
		case I286_GDTR_LIMIT: std::snprintf(t, n, "%04X", s->gdtr.limit); return true;
		case I286_IDTR_LIMIT: std::snprintf(t, n, "%04X", s->idtr.limit); return true;
		case I286_LDTR_LIMIT: std::snprintf(t, n, "%06X %04X", unsigned(s->ldtr.base), s->ldtr.limit); return true;
		case I286_TR_LIMIT:   std::snprintf(t, n, "%06X %04X", unsigned(s->tr.base), s->tr.limit); return true;
		case I286_VECTOR:     std::snprintf(t, n, "V:%02X", s->int_vector); return true;
		default: return false;
	}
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
	const auto value = [s](uint32_t index, int64_t &v) { return register_value(s, index, v); };
	const auto text = [s](uint32_t index, char *out) { register_text(s, index, out); };
	if (cpu_core_register_info(s != nullptr, state, 0xff, info, value, text))
		return;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I86_INTR_LINE:  if (s != nullptr) info->i = s->irq_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:       if (s != nullptr) info->i = s->nmi_state; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:      if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(i286_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(i286_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(i286_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(i286_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(&run<286, 16>::execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(x86_dasm16); break;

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
