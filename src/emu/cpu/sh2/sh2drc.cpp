// sh2drc.cpp - the SH-1/SH-2 recompiling core's frame: the two model entries,
// options and PC-flush registration, initialisation, reset, exit and the
// information answers. The state record lives in the near region of the
// core's code cache; the device's token holds a pointer to it.
#include "emu/cpu/sh2/sh2.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/drccache.h"
#include "emu/cpu/drcfe.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/sh2/sh2dasm.h"
#include "emu/cpu/sh2/sh2fe.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t CACHE_SIZE = 32 * 1024 * 1024;

enum
{
	SH2_PC = 1, SH2_SR, SH2_PR, SH2_GBR, SH2_VBR, SH2_MACH, SH2_MACL, SH2_R0, SH2_R15 = SH2_R0 + 15, SH2_EA
};

uint32_t *register_field(sh2_state *s, int i)
{
	switch (i)
	{
		case SH2_PC:   return &s->pc;
		case SH2_SR:   return &s->sr;
		case SH2_PR:   return &s->pr;
		case SH2_GBR:  return &s->gbr;
		case SH2_VBR:  return &s->vbr;
		case SH2_MACH: return &s->mach;
		case SH2_MACL: return &s->macl;
		case SH2_EA:   return &s->ea;
		default:       return (i >= SH2_R0 && i <= SH2_R15) ? &s->r[i - SH2_R0] : nullptr;
	}
}

void register_text(sh2_state *s, int i, char *out)
{
	static const char *const labels[] = { nullptr, "PC", "SR", "PR", "GBR", "VBR", "MACH", "MACL" };
	char label[8];
	if (i >= SH2_R0 && i <= SH2_R15)
		std::snprintf(label, sizeof(label), "R%d", i - SH2_R0);
	else if (i == SH2_EA)
		std::snprintf(label, sizeof(label), "EA");
	else if (i >= SH2_PC && i <= SH2_MACL)
		std::snprintf(label, sizeof(label), "%s", labels[i]);
	else
		return;
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%-4s:%08X", label, *register_field(s, i));
}

sh2_state *state_of(running_device *device) { return sh2_get_state(device); }

void sh2drc_init(running_device *device, cpu_irq_callback irqcallback)
{
	const size_t bytes = CACHE_SIZE + sizeof(sh2_state);
	drc_cache *cache = drc_cache_alloc(bytes);
	if (cache == nullptr)
		throw emu_fatalerror("Unable to allocate cache of size %d", int(bytes));
	sh2_state *s = static_cast<sh2_state *>(drc_cache_alloc_near(cache, sizeof(sh2_state)));
	if (s == nullptr)
	{
		drc_cache_release(cache);
		throw emu_fatalerror("Unable to allocate cache of size %d", int(bytes));
	}
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	*static_cast<sh2_state **>(cpu_get_context(device)) = s;
	sh2_onchip_init(s, device, irqcallback);
	s->cache = cache;
	s->pcflush_count = 0;
	s->drcuml = drcuml_alloc(device, cache, 0, 1, 32, 1);
	if (s->drcuml == nullptr)
		throw emu_fatalerror("Error initializing the UML");
	drcuml_symbol_add(s->drcuml, &s->pc, 4, "pc");
	drcuml_symbol_add(s->drcuml, &s->icount, 4, "icount");
	for (int i = 0; i < 16; i++)
	{
		char name[8];
		std::snprintf(name, sizeof(name), "r%d", i);
		drcuml_symbol_add(s->drcuml, &s->r[i], 4, name);
	}
	drcuml_symbol_add(s->drcuml, &s->pr, 4, "pr");
	drcuml_symbol_add(s->drcuml, &s->sr, 4, "sr");
	drcuml_symbol_add(s->drcuml, &s->gbr, 4, "gbr");
	drcuml_symbol_add(s->drcuml, &s->vbr, 4, "vbr");
	drcuml_symbol_add(s->drcuml, &s->macl, 4, "macl");
	drcuml_symbol_add(s->drcuml, &s->mach, 4, "mach");
	const drcfe_config fe = { 64, 256, 64, sh2_describe };
	s->drcfe = drcfe_init(device, &fe, s);
	s->cache_dirty = 1;
}

void sh2drc_reset(running_device *device)
{
	sh2_state *s = state_of(device);
	s->device = device;
	sh2_onchip_reset(s);
	s->pc = memory_read_dword_32be(s->program, 0);
	s->r[15] = memory_read_dword_32be(s->program, 4);
	s->sr = 0x000000F0;
	s->onchip_irq_level = -1;
	s->cache_dirty = 1;
	s->cpu_model = 1;
}

void sh1drc_reset(running_device *device)
{
	sh2drc_reset(device);
	state_of(device)->cpu_model = 0;
}

void sh2drc_exit(running_device *device)
{
	sh2_state *s = state_of(device);
	drc_cache *cache = s->cache;
	if (s->drcfe != nullptr)
		drcfe_exit(s->drcfe);
	if (s->drcuml != nullptr)
		drcuml_free(s->drcuml);
	drc_cache_release(cache);
}

// Translation into UML is not built yet: running code ends the run with a
// message instead of executing nothing.
int32_t sh2drc_execute(running_device *device, int32_t)
{
	throw emu_fatalerror("PC=%08X: SH-2 code translation is not available in this build", state_of(device)->pc);
}

void sh2drc_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	sh2_state *s = state_of(device);
	if (state >= CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + 16)
		sh2_set_irq_line(s, int(state - CPUINFO_INPUT_STATE), int(info->i));
	else if (state == CPUINFO_INPUT_STATE + SH2_NMI_LINE)
		sh2_set_irq_line(s, SH2_NMI_LINE, int(info->i));
	else if (state >= CPUINFO_REGISTER + SH2_PC && state <= CPUINFO_REGISTER + SH2_EA)
		*register_field(s, int(state - CPUINFO_REGISTER)) = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENPC)
		s->pc = uint32_t(info->i);
	else if (state == CPUINFO_REGISTER + REG_GENSP)
		s->r[15] = uint32_t(info->i);
}

constexpr cpu_core_facts sh2_facts = { ENDIANNESS_BIG, { { 32, 32, 0 }, {}, {} }, sizeof(sh2_state *), 16, 0, 1, 1,
	                                   2, 2, 1, 4, "SH-2", "Hitachi SuperH RISC", "2.0", "src/emu/cpu/sh2/sh2drc.c",
	                                   "The SH-2 recompiling core" };

} // namespace

void sh2drc_set_options(running_device *device, uint32_t options) { state_of(device)->options = options; }

void sh2drc_add_pcflush(running_device *device, uint32_t address)
{
	sh2_state *s = state_of(device);
	if (s->pcflush_count < 16)
		s->pcflush[s->pcflush_count++] = address;
}

void sh2drc_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	sh2_state *s = (running != nullptr && running->token != nullptr) ? state_of(running) : nullptr;
	if (state >= CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + 16)
	{
		if (s != nullptr)
			info->i = s->line_state[state - CPUINFO_INPUT_STATE];
		return;
	}
	if (state >= CPUINFO_REGISTER + SH2_PC && state <= CPUINFO_REGISTER + SH2_EA)
	{
		if (s != nullptr)
		{
			const uint32_t v = *register_field(s, int(state - CPUINFO_REGISTER));
			info->i = state == CPUINFO_REGISTER + SH2_PC ? (v & 0xC7FFFFFF) : v;
		}
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + SH2_PC && state <= CPUINFO_STR_REGISTER + SH2_EA)
	{
		if (s != nullptr)
			register_text(s, int(state - CPUINFO_STR_REGISTER), info->s);
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + SH2_NMI_LINE: if (s != nullptr) info->i = s->nmi_state; break;
		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->r[15]; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->pc & 0xC7FFFFFF; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->prev_pc; break;
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(sh2_internal_map); break;
		case DEVICE_INFO_INTERNAL_MAP_1: case DEVICE_INFO_INTERNAL_MAP_2: info->p = nullptr; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(sh2drc_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(sh2drc_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(sh2drc_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(sh2drc_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(sh2drc_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(sh2_disassemble); break;
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%d%c%c", (s->sr & 0x200) ? 'M' : '.',
				              (s->sr & 0x100) ? 'Q' : '.', int((s->sr >> 4) & 15), (s->sr & 2) ? 'S' : '.',
				              (s->sr & 1) ? 'T' : '.');
			break;
		default: cpu_core_default_info(sh2_facts, state, info); break;
	}
}

void sh1drc_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(sh1drc_reset); break;
		case DEVICE_INFO_NAME:  cpu_core_copy_text(info, "SH-1"); break;
		default: sh2drc_get_info(device, running, state, info); break;
	}
}
