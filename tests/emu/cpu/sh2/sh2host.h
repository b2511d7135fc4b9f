// sh2host.h - a host device for the SH-2 on-chip part and describer tests:
// the core's state record, register area and internal map on a device that
// only spends cycles, over 64 KB of RAM (mirrored at 0x20000000) and 1 KB at
// 0xC0000000.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "testmachine.h"

#include <vector>

namespace {

constexpr uint32_t CLOCK = 25000000;   // 40 ns a cycle: whole attoseconds

struct host_token
{
	sh2_state *state;
	int32_t    icount;
};

inline std::vector<int> acks;
inline int ack_vector = 0;

int host_ack(running_device *, int level)
{
	acks.push_back(level);
	return ack_vector;
}

void host_init(running_device *device, cpu_irq_callback)
{
	host_token *t = static_cast<host_token *>(cpu_get_context(device));
	t->state = resource_pool_alloc_clear<sh2_state>(device->machine, __FILE__, __LINE__);
	sh2_onchip_init(t->state, device, host_ack);
}

void host_reset(running_device *device) { sh2_onchip_reset(sh2_get_state(device)); }

int32_t host_execute(running_device *device, int32_t cycles)
{
	static_cast<host_token *>(cpu_get_context(device))->icount = 0;
	return cycles;
}

constexpr cpu_core_facts host_facts = { ENDIANNESS_BIG, { { 32, 32, 0 }, {}, {} }, sizeof(host_token), 17, 0, 1, 1,
	                                    2, 2, 1, 4, "SH-2 host", "test", "1", __FILE__, "" };

void host_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(sh2_internal_map); break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:
			if (running != nullptr) info->p = &static_cast<host_token *>(cpu_get_context(running))->icount;
			break;
		case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(host_init); break;
		case CPUINFO_FCT_RESET:   info->f = reinterpret_cast<genf>(host_reset); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(host_execute); break;
		default: cpu_core_default_info(host_facts, state, info); break;
	}
}

ADDRESS_MAP_START(host_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_MIRROR(0x20000000) AM_RAM
	AM_RANGE(0xc0000000, 0xc00003ff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh2host, "sh2host", host_get_info, CLOCK, host_map)

} // namespace
