// m6510.cpp - the 6510 family (M6510, M6510T, M7501, M8502): the 6502 with
// an 8-bit I/O port at 0000 (direction, 1 = output) and 0001 (data).
//
//   addr  r/w  register   reset
//   0000  r/w  ddr        00 (all inputs)
//   0001  r/w  port       FF; reads (inputs AND NOT ddr) OR (port AND ddr)
//
// The port reaches the CPU through the device type's internal map; the
// outside world through the port routines of m6502_interface (the input
// levels are read at every read of 0001; every register write hands over
// the output lines, inputs as 0) and CPUINFO_M6510_PORT (inputs high).
#include "emu/cpu/m6502/m6502.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6502/m6502dasm.h"

uint8_t m6510_read_0000(address_space *space, offs_t offset)
{
	m6502_state *m = m6502_token(space->device);
	switch (offset)
	{
		case 0:
			return m->ddr;
		case 1:
			if (m->port_read != nullptr)
				return uint8_t((m->port_read(m->device, m->ddr) & ~m->ddr) | (m->port & m->ddr));
			return m->port & m->ddr;
		default:
			return 0;
	}
}

void m6510_write_0000(address_space *space, offs_t offset, uint8_t data)
{
	m6502_state *m = m6502_token(space->device);
	if (offset == 0)
		m->ddr = data;
	else if (offset == 1)
		m->port = data;
	if (m->port_write != nullptr)
		m->port_write(m->device, m->ddr, m->port & m->ddr);
}

namespace {

ADDRESS_MAP_START(m6510_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0001) AM_READWRITE(m6510_read_0000, m6510_write_0000)
ADDRESS_MAP_END

void m6510_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6502_common_init(device, irqcallback, SUBTYPE_6510, m6502_insn);
}

void m6510_reset(running_device *device)
{
	m6502_state *m = m6502_token(device);
	m6502_common_reset(m);
	m->port = 0xff;
	m->ddr = 0x00;
}

} // anonymous namespace

void m6510_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	m6502_state *m = (running != nullptr && running->token != nullptr) ? m6502_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_M6510_PORT:
			if (m != nullptr)
				info->i = uint8_t((m->ddr & m->port) | ~m->ddr);
			break;
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(m6510_map); break;
		case CPUINFO_FCT_INIT:           info->f = reinterpret_cast<genf>(m6510_init); break;
		case CPUINFO_FCT_RESET:          info->f = reinterpret_cast<genf>(m6510_reset); break;
		case CPUINFO_FCT_DISASSEMBLE:    info->f = reinterpret_cast<genf>(m6510_dasm); break;
		case DEVICE_INFO_NAME:           cpu_core_copy_text(info, "M6510"); break;
		case DEVICE_INFO_CREDITS:        cpu_core_copy_text(info, "6510 family of the drux 6502 family core"); break;
		default: m6502_get_info(device, running, state, info); break;
	}
}

void m6510t_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "M6510T");
	else
		m6510_get_info(device, running, state, info);
}

void m7501_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "M7501");
	else
		m6510_get_info(device, running, state, info);
}

void m8502_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "M8502");
	else
		m6510_get_info(device, running, state, info);
}
