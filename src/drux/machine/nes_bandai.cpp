// nes_bandai.cpp - the Bandai FCG and LZ93D50 boards: sixteen registers
// repeated every 16 bytes in both 6000h-7FFFh and 8000h-FFFFh, a CPU-cycle
// down counter, and on two of them a serial EEPROM behind register 0Dh.
//
//   reg   0-7  1 KB CHR slot n       8  16 KB PRG at 8000h
//         9    mirroring (data & 3)  0Ah counter enable (bit 0)
//         0Bh  counter low byte      0Ch counter high byte
//         0Dh  EEPROM: bit 5 SCL, bit 6 SDA, bit 7 SDA released to the chip;
//              6000h-7FFFh then reads the SDA line in bit 4
#include "drux/machine/nes_mmc.h"

#include "drux/image.h"
#include "drux/machine/nes.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/machine/i2cmem.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <cstring>

namespace {

const int bandai_mirroring[4] = { NT_MIRROR_VERTICAL, NT_MIRROR_HORIZONTAL, NT_MIRROR_SINGLE_LOW,
	                              NT_MIRROR_SINGLE_HIGH };

// The level the board drives on SDA: released while bit 7 is set.
inline int master_sda(uint8_t ctrl) { return (ctrl & 0x80) ? 1 : (ctrl >> 6) & 1; }

uint8_t bandai_eeprom_r(address_space *space, offs_t)
{
	nes_state *state = nes_get_state(space->machine);
	return uint8_t((i2cmem_read(state->eeprom) & master_sda(state->eeprom_ctrl)) << 4);
}

// The EEPROM each board carries: 0, 128 (24C01) or 256 bytes (24C02).
int bandai_eeprom_size(const nes_state *state)
{
	if (state->format == 1)
		return state->mapper == 16 ? 256 : state->mapper == 159 ? 128 : 0;
	if (state->board == "BANDAI-LZ93D50+24C02")
		return 256;
	return state->board == "BANDAI-LZ93D50+24C01" ? 128 : 0;
}

} // anonymous namespace

void mapper16_m_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	nes_state *state = nes_get_state(machine);
	switch (offset & 0x0f)
	{
		case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
			chr_map_1k(machine, int(offset & 7), data, state->mmc_chr_source);
			break;
		case 8: prg_map_16k_low(machine, data); break;
		case 9: nt_set_mirroring(machine, bandai_mirroring[data & 3]); break;
		case 0x0a: state->IRQ_enable = data & 1; break;
		case 0x0b: state->IRQ_count = uint16_t((state->IRQ_count & 0xff00) | data); break;
		case 0x0c: state->IRQ_count = uint16_t((state->IRQ_count & 0x00ff) | (data << 8)); break;
		case 0x0d:
			if (state->eeprom != nullptr)
			{
				state->eeprom_ctrl = data;
				i2cmem_write(state->eeprom, (data >> 5) & 1, master_sda(data));
				break;
			}
			[[fallthrough]];
		default:
			logerror("** uncaught mapper 16 write, offset: %04x, data: %02x\n", unsigned(offset), unsigned(data));
			break;
	}
}

void mapper16_w(address_space *space, offs_t offset, uint8_t data) { mapper16_m_w(space, offset, data); }

// Mapper 153's 512 KB: bit 0 of any CHR register selects the upper 256 KB
// for both windows. r[0..7] live in vrom_bank, p in extra_bank[0].
void mapper153_set_prg(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	int outer = 0;
	for (int i = 0; i < 8; i++)
		if (state->vrom_bank[i] & 1)
			outer = 0x10;
	state->extra_bank[0] = uint8_t(outer | (state->extra_bank[0] & 0x0f));
	prg_map_16k_low(machine, state->extra_bank[0]);
	prg_map_16k_high(machine, outer + 15);
}

void mapper153_m_w(address_space *space, offs_t offset, uint8_t data)
{
	nes_state *state = nes_get_state(space->machine);
	if (state->board_variant == 0)
	{
		mapper16_m_w(space, offset, data);
		return;
	}
	const int n = int(offset & 0x0f);
	if (n < 8)
	{
		state->vrom_bank[n] = data;
		mapper153_set_prg(space->machine);
	}
	else if (n == 8)
	{
		state->extra_bank[0] = uint8_t((data & 0x0f) | (state->extra_bank[0] & 0x10));
		prg_map_16k_low(space->machine, state->extra_bank[0]);
	}
	else
		mapper16_m_w(space, offset, data);
}

void mapper153_w(address_space *space, offs_t offset, uint8_t data) { mapper153_m_w(space, offset, data); }

void bandai_irq(running_device *device, int, int, int)
{
	nes_state *state = nes_get_state(device->machine);
	if (state->IRQ_enable == 0)
		return;
	if (state->IRQ_count > 114)
	{
		state->IRQ_count = uint16_t(state->IRQ_count - 114);
		return;
	}
	cpu_queue_input_line(state->maincpu, 0, HOLD_LINE);
	state->IRQ_count = uint16_t(state->IRQ_count - 229);
}

void bandai_eeprom_start(running_machine *machine)
{
	nes_state *state = nes_get_state(machine);
	const int size = bandai_eeprom_size(state);
	if (size == 0)
		return;
	state->eeprom = i2cmem_init(machine, 0xa0, size == 128 ? 4 : 8, size);
	state->eeprom->word_address_mode(size == 128);
	// the chip's bytes are the battery file; a new chip reads blank
	if (state->cart != nullptr && image_is_mounted(state->cart))
		image_battery_load(state->cart, state->eeprom->data.data(), size, 0xff);
	address_space *cpu = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
	memory_install_handler8(cpu, 0x6000, 0x7fff, 0, 0, bandai_eeprom_r, "bandai_eeprom_r", nullptr, nullptr, 0);
	state_register_entry(machine, "globals", nullptr, 0, "state->eeprom", state->eeprom->data.data(), 1, uint32_t(size),
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->eeprom_ctrl", &state->eeprom_ctrl, 1, 1, __FILE__,
	                     __LINE__);
}
