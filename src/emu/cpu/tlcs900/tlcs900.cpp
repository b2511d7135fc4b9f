// tlcs900.cpp - the Toshiba TLCS-900/H.
#include "emu/cpu/tlcs900/tlcs900.h"

#include "emu/cpu/cpucore.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using state = tlcs900_state;

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

DASM_ENTRY(tlcs900_dasm)
{
	return tlcs900_disassemble(device, buffer, pc, oprom, opram, options);
}

void tlcs900_init(running_device *device, cpu_irq_callback irqcallback)
{
	state *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	if (device->baseconfig->static_config != nullptr)
		s->config = *static_cast<const tlcs900_interface *>(device->baseconfig->static_config);
	devcb_resolve_write8(&s->to1, &s->config.to1_write, device);
	devcb_resolve_write8(&s->to3, &s->config.to3_write, device);
}

void tlcs900_reset(running_device *device)
{
	state *s = get_safe_token(device);
	s->sr = 0xf800;
	s->pc = 0;
}

int32_t tlcs900_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	(void)s;
	return cycles;
}

void tlcs900_set_info(running_device *, uint32_t, cpuinfo *) {}

ADDRESS_MAP_START(tlcs900_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x00007f) AM_READWRITE(tlcs900_internal_r, tlcs900_internal_w)
ADDRESS_MAP_END

// clang-format off
constexpr cpu_core_facts tlcs900_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 24, 0 }, {}, {}, {} },
	sizeof(state),
	TLCS900_INPUT_LINES, 0,   // input lines, default IRQ vector
	1, 1,                     // clock multiplier, divider
	1, 7, 1, 40,              // instruction bytes, cycles
	"TLCS-900/H", "Toshiba TLCS-900", "1.0", "src/emu/cpu/tlcs900/tlcs900.cpp",
	"TLCS-900/H core of the drux project, written from the maker's data sheet",
};
// clang-format on

} // anonymous namespace

uint8_t tlcs900_internal_r(address_space *space, offs_t offset)
{
	return get_safe_token(space->device)->internal[offset & 0x7f];
}

void tlcs900_internal_w(address_space *space, offs_t offset, uint8_t data)
{
	get_safe_token(space->device)->internal[offset & 0x7f] = data;
}

void tlcs900h_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (code)
	{
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->pc; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->prevpc; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; break;
		case DEVICE_INFO_INTERNAL_MAP_0:       info->p = const_cast<addrmap_token *>(tlcs900_map); break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(tlcs900_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(tlcs900_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(tlcs900_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(tlcs900_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(tlcs900_dasm); break;

		default: cpu_core_default_info(tlcs900_facts, code, info); break;
	}
}
