// ppcdrc.cpp - the PowerPC CPU devices.
#include "ppcdrc.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/powerpc/ppccom.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

namespace {

struct ppc_model
{
	const char *name;
	uint32_t    model;
	uint8_t     caps;
	int         tb_divider;
	void (*init)(running_device *device, cpu_irq_callback irqcallback);
};

void ppcdrc_init(const ppc_model &m, running_device *device, cpu_irq_callback irqcallback)
{
	powerpc_state *ppc = resource_pool_alloc_clear<powerpc_state>(device->machine, __FILE__, __LINE__);
	*static_cast<powerpc_state **>(cpu_get_context(device)) = ppc;
	ppccom_init(ppc, m.model, m.caps, m.tb_divider, device, irqcallback);
}

void ppcdrc_reset(running_device *device) { ppccom_reset(ppc_get_state(device)); }
void ppcdrc_exit(running_device *device) { ppccom_exit(ppc_get_state(device)); }

// No instruction is translated yet: the first one reached ends the run.
int32_t ppcdrc_execute(running_device *device, int32_t cycles)
{
	powerpc_state *ppc = ppc_get_state(device);
	ppc->icount = cycles;
	uint32_t address = ppc->pc;
	uint32_t op = 0;
	if (ppccom_translate(ppc, ADDRESS_SPACE_PROGRAM, 2 | PPC_TRANSLATE_DEBUG, &address))
		op = (ppc->program->dbits == 64) ? memory_read_dword_64be(ppc->program, address)
		                                 : memory_read_dword_32be(ppc->program, address);
	throw emu_fatalerror("PC=%08X: Unimplemented op %08X", unsigned(ppc->pc), unsigned(op));
}

void ppcdrc_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	ppccom_set_info(ppc_get_state(device), state, info);
}

void ppcdrc_set_info_4xx(running_device *device, uint32_t state, cpuinfo *info)
{
	powerpc_state *ppc = ppc_get_state(device);
	ppccom_set_info(ppc, state, info);
	ppc4xx_set_info(ppc, state, info);
}

int ppcdrc_translate(running_device *device, int space, int intention, offs_t *address)
{
	return ppccom_translate(ppc_get_state(device), space, intention, address);
}

// The answers every model shares; false for the codes left to the common code.
bool drc_info(uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_CONTEXT_SIZE:    info->i = sizeof(powerpc_state *); return true;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(ppcdrc_set_info); return true;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(ppcdrc_reset); return true;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(ppcdrc_exit); return true;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(ppcdrc_execute); return true;
		case CPUINFO_FCT_TRANSLATE:   info->f = reinterpret_cast<genf>(ppcdrc_translate); return true;
		case DEVICE_INFO_SOURCE_FILE: cpu_core_copy_text(info, "src/emu/cpu/powerpc/ppcdrc.cpp"); return true;
		case CPUINFO_REGISTER + REG_GENPCBASE: return true;   // no previous PC is kept
	}
	return false;
}

void model_info(const ppc_model &m, running_device *running, uint32_t state, cpuinfo *info)
{
	const bool is4xx = (m.caps & PPC_CAP_4XX) != 0;
	switch (state)
	{
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(m.init); return;
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, m.name); return;
		case CPUINFO_FCT_SET_INFO:
			if (is4xx)
			{
				info->f = reinterpret_cast<genf>(ppcdrc_set_info_4xx);
				return;
			}
			break;
	}
	if (drc_info(state, info))
		return;
	powerpc_state *ppc = (running != nullptr && running->token != nullptr) ? ppc_get_state(running) : nullptr;
	if (is4xx)
		ppc4xx_get_info(ppc, state, info);
	else
		ppccom_get_info(ppc, state, info);
}

#define PPC_MODEL(suffix, name, model, caps, divider) \
	void ppcdrc_init_##suffix(running_device *device, cpu_irq_callback irqcallback); \
	const ppc_model model_##suffix = { name, model, caps, divider, ppcdrc_init_##suffix }; \
	void ppcdrc_init_##suffix(running_device *device, cpu_irq_callback irqcallback) \
	{ \
		ppcdrc_init(model_##suffix, device, irqcallback); \
	}

PPC_MODEL(403ga,   "PowerPC 403GA",   0x00200000, 0x10, 1)
PPC_MODEL(403gcx,  "PowerPC 403GCX",  0x00201400, 0x10, 1)
PPC_MODEL(601,     "PowerPC 601",     0x00010000, 0x0f, 0)
PPC_MODEL(602,     "PowerPC 602",     0x00050200, 0x2f, 4)
PPC_MODEL(603,     "PowerPC 603",     0x00030000, 0x2f, 4)
PPC_MODEL(603e,    "PowerPC 603e",    0x00060103, 0x2f, 4)
PPC_MODEL(603r,    "PowerPC 603R",    0x00071202, 0x2f, 4)
PPC_MODEL(604,     "PowerPC 604",     0x00040000, 0x0f, 4)
PPC_MODEL(mpc8240, "PowerPC MPC8240", 0x00810101, 0x0f, 4)
#undef PPC_MODEL

} // anonymous namespace

#define PPC_GET_INFO(suffix) \
	void ppcdrc_get_info_##suffix(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		model_info(model_##suffix, running, state, info); \
	}

PPC_GET_INFO(403ga)
PPC_GET_INFO(403gcx)
PPC_GET_INFO(601)
PPC_GET_INFO(602)
PPC_GET_INFO(603)
PPC_GET_INFO(603e)
PPC_GET_INFO(603r)
PPC_GET_INFO(604)
PPC_GET_INFO(mpc8240)
#undef PPC_GET_INFO
