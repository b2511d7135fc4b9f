// n2a03.cpp - the N2A03: the 6502 without decimal arithmetic (its table is
// in m6502ops.cpp), and the IRQ entry of its sound chip.
//
// The sound chip's sample channel holds the IRQ level like any other
// source: n2a03_irq asserts it (taken when I is clear, kept until the
// program acknowledges the chip), n2a03_irq_clear releases it.
#include "emu/cpu/m6502/m6502.h"

#include "emu/cpu/cpucore.h"

namespace {

void n2a03_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6502_common_init(device, irqcallback, SUBTYPE_2A03, n2a03_insn);
}

} // anonymous namespace

void n2a03_irq(running_device *device)
{
	m6502_state *m = m6502_token(device);
	m->irq_state = ASSERT_LINE;
	m->pending_irq = 1;
}

void n2a03_irq_clear(running_device *device)
{
	m6502_token(device)->irq_state = CLEAR_LINE;
}

void n2a03_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(n2a03_init); break;
		case DEVICE_INFO_NAME:    cpu_core_copy_text(info, "N2A03"); break;
		case DEVICE_INFO_CREDITS: cpu_core_copy_text(info, "2A03 of the drux 6502 family core"); break;
		default: m6502_get_info(device, running, state, info); break;
	}
}
