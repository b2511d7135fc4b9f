// nes_namco163.cpp - the Namco 163 board: eight 1 KB CHR slots, name
// tables from console RAM or CHR ROM, 8 KB PRG banks and a 15-bit timer
// counting CPU cycles up.
//
//   5000h r/w  timer bits 0-7          5800h r/w  bits 8-14; write bit 7 enables
//   8000h-BFFFh  CHR slot (a >> 11)    C000h-D800h  name table 0-3: E0h-FFh
//                                                   console page (bit 0), else
//                                                   CHR ROM page, read-only
//   E000h / E800h / F000h  8 KB PRG at 8000h / A000h / C000h
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

void mapper19_l_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *state = nes_get_state(space->machine);
	switch ((offset + 0x0100) & 0x1800)
	{
		case 0x1000:
			state->IRQ_count = uint16_t((state->IRQ_count & 0x7f00) | data);
			break;
		case 0x1800:
			state->IRQ_count = uint16_t((state->IRQ_count & 0x00ff) | ((data & 0x7f) << 8));
			state->IRQ_enable = data & 0x80;
			break;
		default:
			break;
	}
}

uint8_t mapper19_l_r(address_space *space, offs_t offset)
{
	nes_state *state = nes_get_state(space->machine);
	switch ((offset + 0x0100) & 0x1800)
	{
		case 0x1000: return uint8_t(state->IRQ_count & 0xff);
		case 0x1800: return uint8_t(state->IRQ_count >> 8);
		default:     return 0;
	}
}

void mapper19_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	const int reg = int(offset & 0x7800) >> 11;
	if (reg < 8)
		chr_map_1k(machine, reg, data, CHR_SOURCE_ROM);
	else if (reg < 12)
	{
		if (data >= 0xe0)
			nt_map_page(machine, reg - 8, NT_SOURCE_CIRAM, data & 1, 1);
		else
		{
			// a page past the CHR ROM wraps inside it
			const int mask = state->chr_chunks ? state->chr_chunks * 8 - 1 : 7;
			nt_map_page(machine, reg - 8, NT_SOURCE_CHR_ROM, data & mask, 0);
		}
	}
	else if (reg == 12)
		prg_map_8k(machine, 0, data & 0x3f);
	else if (reg == 13)
	{
		state->mmc_cmd1 = data & 0xc0;
		prg_map_8k(machine, 1, data & 0x3f);
	}
	else if (reg == 14)
		prg_map_8k(machine, 2, data & 0x3f);
}

void namcot_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (state->IRQ_enable == 0)
		return;
	if (state->IRQ_count > 0x7f8c)
	{
		cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
		state->IRQ_count = 0;
	}
	else
		state->IRQ_count = uint16_t(state->IRQ_count + 114);
}
