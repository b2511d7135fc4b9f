// nes_sunsoft.cpp - the Sunsoft boards: Sunsoft-1 (two 4 KB CHR banks from
// 6000h), Sunsoft-2 (one latch), Sunsoft-3 (2 KB CHR banks and a CPU-cycle
// counter), Sunsoft-4 (name tables from CHR ROM) and the FME-7 (a command
// register, 8 KB banks, a 6000h window of ROM or RAM, a cycle counter).
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"

namespace {

const int sunsoft_mirroring[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW,
	                               NT_MIRROR_SINGLE_HIGH };

// Sunsoft-4's name-table registers C, D and the control, in extra_bank.
enum { SUNSOFT4_C = 0, SUNSOFT4_D, SUNSOFT4_CONTROL };

void mapper68_set_nt(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const uint8_t control = state->extra_bank[SUNSOFT4_CONTROL];
	if (!(control & 0x10))
	{
		nt_set_mirroring(machine, sunsoft_mirroring[control & 3]);
		return;
	}
	static const int arrangement[4][4] = { { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } };
	// pages 80h-FFh, masked by the CHR ROM so that a small one maps inside
	const int mask = state->chr_chunks ? state->chr_chunks * 8 - 1 : 7;
	const int pages[2] = { (state->extra_bank[SUNSOFT4_C] | 0x80) & mask, (state->extra_bank[SUNSOFT4_D] | 0x80) & mask };
	for (int nt = 0; nt < 4; nt++)
		nt_map_page(machine, nt, NT_SOURCE_CHR_ROM, pages[arrangement[control & 3][nt]], 0);
}

// Sunsoft-3 and -4: 8000h-BFFFh, a 2 KB CHR bank a 4 KB step.
void sunsoft_chr_2k(running_machine *machine, offs_t offset, uint8_t data)
{
	chr_map_2k(machine, int((offset >> 12) & 3) * 2, data, CHR_SOURCE_ROM);
}

// The cycle counters of Sunsoft-3 and the FME-7 step one line of 114.
const int line_cycles = 114;

} // anonymous namespace

void mapper184_m_w(address_space *space, offs_t, uint8_t data)
{
	chr_map_4k(space->machine, 0, data & 0x0f, CHR_SOURCE_ROM);
	chr_map_4k(space->machine, 1, data >> 4, CHR_SOURCE_ROM);
}

void mapper89_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	prg_map_16k_low(machine, (data >> 4) & 7);
	chr_map_8k(machine, ((data >> 7) << 3) | (data & 7), CHR_SOURCE_ROM);
	nt_set_mirroring(machine, (data & 0x08) ? NT_MIRROR_SINGLE_HIGH : NT_MIRROR_SINGLE_LOW);
}

void mapper93_w(address_space *space, offs_t, uint8_t data) { prg_map_16k_low(space->machine, (data >> 4) & 0x0f); }

void mapper67_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	switch ((offset + 0x8000) & 0xf800)
	{
		case 0x8800: case 0x9800: case 0xa800: case 0xb800: sunsoft_chr_2k(machine, offset, data); break;
		case 0xc000:
		case 0xc800:
			state->IRQ_toggle ^= 1;
			if (state->IRQ_toggle)
				state->IRQ_count = uint16_t((state->IRQ_count & 0x00ff) | (data << 8));
			else
				state->IRQ_count = uint16_t((state->IRQ_count & 0xff00) | data);
			break;
		case 0xd800:
			state->IRQ_enable = data & 0x10;
			state->IRQ_toggle = 0;
			break;
		case 0xe800: nt_set_mirroring(machine, sunsoft_mirroring[data & 3]); break;
		case 0xf800: prg_map_16k_low(machine, data); break;
		default: break;
	}
}

void mapper67_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (state->IRQ_enable == 0)
		return;
	if (state->IRQ_count > line_cycles)
	{
		state->IRQ_count = uint16_t(state->IRQ_count - line_cycles);
		return;
	}
	state->IRQ_enable = 0;
	state->IRQ_count = 0xffff;
	cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
}

void mapper68_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	switch ((offset + 0x8000) & 0xf000)
	{
		case 0x8000: case 0x9000: case 0xa000: case 0xb000: sunsoft_chr_2k(machine, offset, data); break;
		case 0xc000:
			state->extra_bank[SUNSOFT4_C] = data & 0x7f;
			mapper68_set_nt(machine);
			break;
		case 0xd000:
			state->extra_bank[SUNSOFT4_D] = data & 0x7f;
			mapper68_set_nt(machine);
			break;
		case 0xe000:
			state->extra_bank[SUNSOFT4_CONTROL] = data & 0x13;
			mapper68_set_nt(machine);
			break;
		case 0xf000: prg_map_16k_low(machine, data); break;
	}
}

void mapper68_reset(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	state->extra_bank[SUNSOFT4_C] = state->extra_bank[SUNSOFT4_D] = state->extra_bank[SUNSOFT4_CONTROL] = 0;
}

// The FME-7's 6000h window from a command-8 value (kept in mmc_cmd2): PRG
// ROM with bit 6 clear, a work-RAM page with bits 6 and 7 set (masked by
// the cartridge RAM, which takes the writes), else unchanged.
void fme7_map_mid(running_machine *machine, uint8_t data)
{
	nes_state *state = nes_get_state(machine);
	if (!(data & 0x40))
	{
		const int bank = data & 0x3f & (2 * state->prg_chunks - 1);
		memory_set_bankptr(machine, "bank5", state->rom + 0x10000 + bank * 0x2000);
		state->mid_ram_enable = 0;
	}
	else if (data & 0x80)
	{
		const int pages = int(memory_region_size(machine, "user1") / 0x2000);
		state->mid_ram = state->wram + ((data & 0x3f) & (pages - 1)) * 0x2000;
		memory_set_bankptr(machine, "bank5", state->mid_ram);
		state->mid_ram_enable = 1;
	}
	else
		return;
	state->mmc_cmd2 = data;
}

void mapper69_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	switch (offset & 0x6000)
	{
		case 0x0000:
			state->mmc_cmd1 = data & 0x0f;
			break;
		case 0x2000:
			switch (state->mmc_cmd1)
			{
				case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
					chr_map_1k(machine, state->mmc_cmd1, data, CHR_SOURCE_ROM);
					break;
				case 8: fme7_map_mid(machine, data); break;
				case 9: case 10: case 11: prg_map_8k(machine, state->mmc_cmd1 - 9, data); break;
				case 12: nt_set_mirroring(machine, sunsoft_mirroring[data & 3]); break;
				case 13: state->IRQ_enable = data; break;
				case 14: state->IRQ_count = uint16_t((state->IRQ_count & 0xff00) | data); break;
				case 15: state->IRQ_count = uint16_t((state->IRQ_count & 0x00ff) | (data << 8)); break;
			}
			break;
		default:
			logerror("mapper69_w uncaught %04x value: %02x\n", unsigned(offset + 0x8000), unsigned(data));
			break;
	}
}

void mapper69_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (!(state->IRQ_enable & 0x01))
		return;
	if (state->IRQ_count > line_cycles)
	{
		state->IRQ_count = uint16_t(state->IRQ_count - line_cycles);
		return;
	}
	state->IRQ_count = 0xffff;
	if (state->IRQ_enable & 0x80)
		cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
}

void mapper69_reset(running_machine *machine) { fme7_map_mid(machine, 0xc0); }
