// snes_superfx.cpp - what the Super FX sees of the cartridge: the ROM and
// cart RAM of the flat CPU image snes_ram, shared with the 5A22.
#include "drux/drivers/snes.h"

#include "emu/logonce.h"

namespace {

// A GSU write into the ROM changes nothing; the first one is logged.
void rom_write(address_space *space, offs_t address, uint8_t data)
{
	logerror_once(snes_get_state(space->machine)->superfx_said, 0, "Attempting to write to cart ROM: %08x = %02x\n",
	              unsigned(address), data);
}

} // namespace

uint8_t superfx_r_bank1(address_space *, offs_t offset)
{
	return snes_ram[offset | 0x8000];
}

uint8_t superfx_r_bank2(address_space *, offs_t offset)
{
	return snes_ram[0x400000 + offset];
}

uint8_t superfx_r_bank3(address_space *, offs_t offset)
{
	return snes_ram[0xe00000 + offset];
}

void superfx_w_bank1(address_space *space, offs_t offset, uint8_t data)
{
	rom_write(space, offset, data);
}

void superfx_w_bank2(address_space *space, offs_t offset, uint8_t data)
{
	rom_write(space, 0x400000 + offset, data);
}

void superfx_w_bank3(address_space *, offs_t offset, uint8_t data)
{
	snes_ram[0xe00000 + offset] = data;
}
