// nes_mmc5.cpp - the MMC5 boards: four PRG modes over ROM and cartridge
// RAM, four CHR modes, name tables from CIRAM, extended RAM or a fill
// tile, a scanline-compare IRQ, the multiplier, and the sound registers
// passed on to the console's sound unit.
//
// Cartridge RAM is the 64 KB of "user1" in 8 KB pages. $6000-$7FFF shows
// page ($5113 AND 7), readable and writable; the program windows at
// $8000-$DFFF show page 0 or 4 (data bit 2), read-only.
#include "drux/machine/nes_mmc.h"

#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/nes_apu.h"

#include <algorithm>

namespace {

// Indexed by window: 0 is $8000-$9FFF, 3 is $E000-$FFFF. These names are used directly only for
// RAM windows, since ROM goes through the prg_map primitives.
const char *const prg_banks[4] = { "bank1", "bank2", "bank3", "bank4" };

// Window w shows 8 KB page 'page' of the cartridge RAM.
void prg_ram_window(running_machine *machine, nes_state *state, int w, int page)
{
	// Stored as page + 1 so that 0 can mean "this window shows ROM". RAM page 4 is kept as 5, and
	// mmc5_restore_windows subtracts the 1 again.
	state->mmc5_prg_ram[w] = uint8_t(1 + page);
	memory_set_bankptr(machine, prg_banks[w], state->wram + page * 0x2000);
}

// Clears the window's RAM mark as well as mapping the bank. With a stale mark,
// mmc5_restore_windows would put cartridge RAM back over the ROM.
void prg_rom_8k(running_machine *machine, nes_state *state, int w, int bank)
{
	state->mmc5_prg_ram[w] = 0;
	prg_map_8k(machine, w, bank & 0xff);
}

// An 8 KB register: bit 7 ROM bank data, else RAM page 0 or 4.
void prg_8k(running_machine *machine, nes_state *state, int w, uint8_t data)
{
	if (data & 0x80)
		prg_rom_8k(machine, state, w, data);
	else
		prg_ram_window(machine, state, w, (data & 0x04) ? 4 : 0);
}

// Applies one bank register under the current PRG mode. Nothing is stored for a register the mode
// ignores, and writing $5100 remaps nothing, so a new mode shows only with the next bank write.
void prg_write(running_machine *machine, nes_state *state, int reg, uint8_t data)
{
	const int mode = state->mmc5_prg_mode;
	switch (reg)
	{
		case 0:   // $5114
			if (mode == 3)
				prg_8k(machine, state, 0, data);
			break;
		case 1:   // $5115
			if (mode == 1 || mode == 2)
			{
				// Bit 7 is the ROM flag and is stripped. Bit 0 is dropped because the primitive
				// counts 16 KB banks: 0x85 gives 5 >> 1 = bank 2.
				if (data & 0x80)
				{
					state->mmc5_prg_ram[0] = state->mmc5_prg_ram[1] = 0;
					prg_map_16k_low(machine, (data & 0x7f) >> 1);
				}
				else
				{
					// A 16 KB RAM window takes two neighbouring 8 KB pages, 0 and 1 or 4 and 5.
					const int page = (data & 0x04) ? 4 : 0;
					prg_ram_window(machine, state, 0, page);
					prg_ram_window(machine, state, 1, page + 1);
				}
			}
			else if (mode == 3)
				prg_8k(machine, state, 1, data);
			break;
		case 2:   // $5116
			// In modes 0 and 1 this window belongs to the larger bank that $5117 selects.
			if (mode >= 2)
				prg_8k(machine, state, 2, data);
			break;
		// The last window is ROM in every mode, so bit 7 is not tested here. The shift turns an 8
		// KB bank number into 32 KB or 16 KB units: 0x0E is bank 3 in mode 0 and bank 7 in mode 1.
		case 3:   // $5117
			if (mode == 0)
			{
				std::fill(state->mmc5_prg_ram, state->mmc5_prg_ram + 4, 0);
				prg_map_32k(machine, data >> 2);
			}
			else if (mode == 1)
			{
				state->mmc5_prg_ram[2] = state->mmc5_prg_ram[3] = 0;
				prg_map_16k_high(machine, data >> 1);
			}
			else
				prg_rom_8k(machine, state, 3, data);
			break;
	}
}

// Registers 0-7 are $5120-$5127 and 8-11 are $5128-$512B. The mode sets the page size and which
// registers count; the others are dropped without being stored.
void chr_write(running_machine *machine, nes_state *state, int reg, uint8_t data)
{
	const int src = state->mmc_chr_source;
	switch (state->mmc5_chr_mode)
	{
		case 0:
			if (reg == 7)
				chr_map_8k(machine, data, src);
			else if (reg == 11)
			{
				chr_map_4k(machine, 0, data * 2, src);
				chr_map_4k(machine, 1, data * 2, src);
			}
			break;
		case 1:
			// The comparison serves as the window number: register 3 gives 0, the lower 4 KB, and
			// register 7 gives 1, the upper.
			if (reg == 3 || reg == 7)
				chr_map_4k(machine, reg == 7, data, src);
			else if (reg == 11)
			{
				chr_map_4k(machine, 0, data, src);
				chr_map_4k(machine, 1, data, src);
			}
			break;
		case 2:
			// Odd registers 1, 3, 5 and 7 start at 1 KB windows 0, 2, 4 and 6. Registers 9 and 11
			// load both halves: 9 sets windows 0 and 4, 11 sets 2 and 6.
			if (reg < 8 && (reg & 1))
				chr_map_2k(machine, reg - 1, data, src);
			else if (reg == 9 || reg == 11)
			{
				chr_map_2k(machine, reg - 9, data, src);
				chr_map_2k(machine, reg - 5, data, src);
			}
			break;
		case 3:
			if (reg < 8)
			{
				state->vrom_bank[reg] = data;
				chr_map_1k(machine, reg, data, src);
			}
			else
			{
				// Registers 8-11 fill entries 8-11 and 12-15, so vrom_bank needs sixteen entries.
				state->vrom_bank[reg + 4] = state->vrom_bank[reg] = data;
				chr_map_1k(machine, reg - 4, data, src);
			}
			break;
	}
}

// Rebuilds the fill page from its two registers: 960 tile bytes, then 64 attribute bytes. It must
// run after either value changes, because the name tables read this buffer and not the registers.
void fill_page(nes_state *state)
{
	std::fill(state->mmc5_fill, state->mmc5_fill + 0x3c0, uint8_t(state->MMC5_floodtile));
	std::fill(state->mmc5_fill + 0x3c0, state->mmc5_fill + 0x400, uint8_t(state->MMC5_floodattr));
}

// Two bits for each table, table 0 lowest. 0x50 gives tables 0 and 1 CIRAM page 0, and tables 2
// and 3 CIRAM page 1.
void name_tables(running_machine *machine, uint8_t data)
{
	for (int page = 0; page < 4; page++)
	{
		const int v = (data >> (page * 2)) & 3;
		switch (v)
		{
			case 0:
			case 1: nt_map_page(machine, page, NT_SOURCE_CIRAM, v, 1); break;
			case 2: nt_map_page(machine, page, NT_SOURCE_EXRAM, 0, 1); break;
			case 3: nt_map_page(machine, page, NT_SOURCE_FILL, 0, 0); break;
		}
	}
}

} // anonymous namespace

// Adds back the $4100 base so that the cases can use CPU addresses. The ranges are tested first
// and return, leaving the switch for single registers.
void mmc5_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	const offs_t address = offset + 0x4100;
	if (address >= 0x5c00)
	{
		if (state->mmc5_ram_unlock == 3)
			state->mmc5_vram[address - 0x5c00] = data;
		return;
	}
	if (address >= 0x5000 && address <= 0x5015)
	{
		nes_psg_w(state->sound, address & 0x1f, data);
		return;
	}
	if (address >= 0x5114 && address <= 0x5117)
	{
		prg_write(machine, state, int(address - 0x5114), data);
		return;
	}
	if (address >= 0x5120 && address <= 0x512b)
	{
		chr_write(machine, state, int(address - 0x5120), data);
		return;
	}
	switch (address)
	{
		case 0x5100: state->mmc5_prg_mode = data & 3; break;
		case 0x5101: state->mmc5_chr_mode = data & 3; break;
		// Writing 2 here sets bit 0 and writing 1 to $5103 sets bit 1, in either order. Any other
		// value at either address clears both bits, so the unlocked value 3 needs both writes
		// again.
		case 0x5102:
			state->mmc5_ram_unlock = data == 2 ? uint8_t(state->mmc5_ram_unlock | 1) : 0;
			break;
		case 0x5103:
			state->mmc5_ram_unlock = data == 1 ? uint8_t(state->mmc5_ram_unlock | 2) : 0;
			break;
		case 0x5104: state->mmc5_vram_control = data; break;
		case 0x5105: name_tables(machine, data); break;
		case 0x5106:
			state->MMC5_floodtile = data;
			fill_page(state);
			break;
		case 0x5107:
		{
			// Repeats the two-bit palette number in all four fields of an attribute byte, so the
			// whole page gets one palette: 2 (binary 10) becomes 0xAA.
			static const uint8_t attr[4] = { 0x00, 0x55, 0xaa, 0xff };
			state->MMC5_floodattr = attr[data & 3];
			fill_page(state);
			break;
		}
		case 0x5113:
			// the page stays inside the 64 KB: values of 8 and up wrap
			state->mmc5_wram_page = data & 7;
			// mmc5_mid_w writes through mid_ram while the bank pointer serves the memory map. Both
			// must move together, or reads and writes would reach different pages.
			state->mid_ram = state->wram + state->mmc5_wram_page * 0x2000;
			memory_set_bankptr(machine, "bank5", state->mid_ram);
			break;
		// This is the line to compare with, not a running counter; mmc5_irq never changes it.
		case 0x5203: state->IRQ_count = data; break;
		case 0x5204: state->IRQ_enable = data & 0x80; break;
		case 0x5205: state->mult1 = data; break;
		case 0x5206: state->mult2 = data; break;
		default:
			logerror("** MMC5 uncaught write, offset: %04x, data: %02x\n", address, data);
			break;
	}
}

uint8_t mmc5_r(address_space *space, offs_t offset)
{
	nes_state *state = nes_get_state(space->machine);
	const offs_t address = offset + 0x4100;
	if (address >= 0x5c00)
		return state->mmc5_vram[address - 0x5c00];
	switch (address)
	{
		case 0x5204:
		{
			// Reading acknowledges: the caller gets the old value, then bit 7 is cleared. Bit 6
			// stays, as mmc5_irq keeps it by scanline.
			const uint8_t value = state->IRQ_status;
			state->IRQ_status &= ~0x80;
			return value;
		}
		// The product is formed on reading, so the factors may be written in either order. 0x12
		// times 0x34 is 0x03A8: $5205 returns A8 and $5206 returns 03.
		case 0x5205: return uint8_t(state->mult1 * (state->mult2 & 0xff));
		case 0x5206: return uint8_t((state->mult2 * state->mult1) >> 8);
		default:
			logerror("** MMC5 uncaught read, offset: %04x\n", address);
			return 0;
	}
}

void mmc5_mid_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_get_state(space->machine)->mid_ram[offset & 0x1fff] = data;
}

// Banks are switched through $5114-$5117, so a write that lands here is only logged.
void mmc5_hi_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("MMC5 uncaught high mapper w, %04x: %02x\n", offset, data);
}

void mmc5_irq(running_device *device, int scanline, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (scanline == 0)
		state->IRQ_status |= 0x40;
	else if (scanline >= 240)
		state->IRQ_status &= ~0x40;
	if (scanline == state->IRQ_count)
	{
		if (state->IRQ_enable)
			cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
		// Set even while the IRQ is disabled, so a program can poll $5204 for the line instead.
		state->IRQ_status = 0xff;
	}
}

// Starts in 8 KB mode with the last 32 KB of ROM showing: with 8 chunks, 16 KB banks 6 and 7. The
// RAM marks are cleared here because the 16 KB primitives are called directly, without prg_rom_8k.
void mmc5_reset(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	state->mmc5_prg_mode = 3;
	state->mmc5_chr_mode = 0;
	state->mmc5_ram_unlock = 0;
	state->mmc5_wram_page = 0;
	std::fill(state->mmc5_prg_ram, state->mmc5_prg_ram + 4, 0);
	state->mid_ram = state->wram;
	state->mid_ram_enable = 0;
	fill_page(state);
	state->mmc_chr_source = state->chr_chunks == 0 ? CHR_SOURCE_RAM : CHR_SOURCE_ROM;
	prg_map_16k_low(machine, state->prg_chunks - 2);
	prg_map_16k_high(machine, state->prg_chunks - 1);
}

// Rebuilds the pointers and the fill page from plain numbers held in the state. Windows marked 0
// show ROM and are left as they are.
void mmc5_restore_windows(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const nes_mmc *entry = state->board_entry;
	// The write handler identifies the board; on other boards these fields and banks must not be
	// touched.
	if (entry == nullptr || entry->mmc_write_low != mmc5_w)
		return;
	for (int w = 0; w < 4; w++)
		if (state->mmc5_prg_ram[w] != 0)
			memory_set_bankptr(machine, prg_banks[w], state->wram + (state->mmc5_prg_ram[w] - 1) * 0x2000);
	state->mid_ram = state->wram + (state->mmc5_wram_page & 7) * 0x2000;
	memory_set_bankptr(machine, "bank5", state->mid_ram);
	fill_page(state);
}
