// cdicdic.cpp - the CD-i's CDIC: its buffer RAM, and its register block
// stored and read back as zeros until the disc side is built.
#include "drux/machine/cdicdic.h"

#include "drux/drivers/cdi.h"
#include "emu/state.h"

#include <cstring>

namespace {

cdic_regs &regs_of(address_space *space)
{
	return cdi_get_state(space->machine)->cdic;
}

void merge(uint16_t &reg, uint16_t data, uint16_t mem_mask)
{
	reg = uint16_t((reg & ~mem_mask) | (data & mem_mask));
}

void merge_half(uint32_t &reg, int shift, uint16_t data, uint16_t mem_mask)
{
	reg = (reg & ~(uint32_t(mem_mask) << shift)) | (uint32_t(data & mem_mask) << shift);
}

} // anonymous namespace

uint16_t cdic_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	verboselog(space->machine, 0, "cdic_r: UNIMPLEMENTED: Unknown address: %04x & %04x\n",
	           unsigned(0x3c00 + offset * 2), unsigned(mem_mask));
	return 0;
}

void cdic_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	cdic_regs &r = regs_of(space);
	switch (0x3c00 + offset * 2)
	{
		case 0x3c00: merge(r.command, data, mem_mask); return;
		case 0x3c02: merge_half(r.time, 16, data, mem_mask); return;
		case 0x3c04: merge_half(r.time, 0, data, mem_mask); return;
		case 0x3c06: merge(r.file, data, mem_mask); return;
		case 0x3c08: merge_half(r.channel, 16, data, mem_mask); return;
		case 0x3c0a: merge_half(r.channel, 0, data, mem_mask); return;
		case 0x3c0c: merge(r.audio_channel, data, mem_mask); return;
		case 0x3ff4: merge(r.audio_buffer, data, mem_mask); return;
		case 0x3ff6: merge(r.x_buffer, data, mem_mask); return;
		case 0x3ffa: merge(r.z_buffer, data, mem_mask); return;
		case 0x3ffc: merge(r.interrupt_vector, data, mem_mask); return;
		case 0x3ffe: merge(r.data_buffer, data, mem_mask); return;
	}
	verboselog(space->machine, 0, "cdic_w: UNIMPLEMENTED: Unknown address: %04x = %04x & %04x\n",
	           unsigned(0x3c00 + offset * 2), unsigned(data), unsigned(mem_mask));
}

uint16_t cdic_ram_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	const cdic_regs &r = regs_of(space);
	const uint16_t data = r.ram == nullptr ? 0 : r.ram[offset % (CDIC_RAM_BYTES / 2)];
	verboselog(space->machine, 0, "cdic_ram_r: %08x = %04x & %04x\n", unsigned(0x300000 + offset * 2), unsigned(data),
	           unsigned(mem_mask));
	return data;
}

void cdic_ram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	cdic_regs &r = regs_of(space);
	verboselog(space->machine, 0, "cdic_ram_w: %08x = %04x & %04x\n", unsigned(0x300000 + offset * 2), unsigned(data),
	           unsigned(mem_mask));
	if (r.ram != nullptr)
		merge(r.ram[offset % (CDIC_RAM_BYTES / 2)], data, mem_mask);
}

void cdic_trigger_readback_int(running_machine *, void *, int32_t)
{
}

void audio_sample_trigger(running_machine *, void *, int32_t)
{
}

void cdic_reset(cdic_regs *regs)
{
	regs->command = 0;
	regs->time = 0;
	regs->file = 0;
	regs->channel = 0xffffffff;
	regs->audio_channel = 0xffff;
	regs->audio_buffer = 0;
	regs->x_buffer = 0;
	regs->dma_control = 0;
	regs->z_buffer = 0;
	regs->interrupt_vector = 0;
	regs->data_buffer = 0;
	regs->audio_sample_freq = 0;
	regs->audio_sample_size = 0;
	regs->decode_addr = 0;
	regs->decode_delay = 0;
}

#define CDIC_SAVE(field) CDI_SAVE_FIELD(machine, "cdic->", regs, field)

void cdic_register_globals(running_machine *machine, cdic_regs *regs)
{
	CDIC_SAVE(command);
	CDIC_SAVE(time);
	CDIC_SAVE(file);
	CDIC_SAVE(channel);
	CDIC_SAVE(audio_channel);
	CDIC_SAVE(audio_buffer);
	CDIC_SAVE(x_buffer);
	CDIC_SAVE(dma_control);
	CDIC_SAVE(z_buffer);
	CDIC_SAVE(interrupt_vector);
	CDIC_SAVE(data_buffer);
	CDIC_SAVE(audio_sample_freq);
	CDIC_SAVE(audio_sample_size);
}
