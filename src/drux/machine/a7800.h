// a7800.h - the Atari 7800's cartridges and its TIA and cartridge ports.
//
// Region "maincpu" (0x30000 bytes) holds the whole map at offsets
// 0x0000-0xFFFF and the raw cartridge data from 0x10000. The 16 KB at
// 0xC000 show the BIOS or the cartridge's top 16 KB, chosen by writes to
// 0x0001 (bit 2: cartridge, bit 0: locked until reset).
//
// Type bits of the "a78" header: 1 POKEY at 0x4000, 2 SuperCart banks at
// 0x8000, 4 RAM at 0x4000, 8 first 16 KB at 0x4000; 0x100 Activision,
// 0x200 Absolute.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
struct running_device;

enum
{
	A7800_HEADER = 128,
	A7800_REGION = 0x30000
};

struct a7800_state
{
	int32_t  lines;              // 262 or 312
	int32_t  ispal;
	uint32_t cart_type, cart_size;
	uint8_t  ctrl_lock, ctrl_reg;
	uint8_t  bios_bkup[0x4000];
	uint8_t  cart_bkup[0x4000];
};

a7800_state *a7800_get_state();

void a7800_init(running_machine *machine, int32_t lines, int32_t ispal);
void a7800_cart_start(running_device *device);
int a7800_cart_load(running_device *image);
void a7800_partialhash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions);
void a7800_machine_reset(running_machine *machine);

uint8_t a7800_TIA_r(address_space *space, offs_t offset);
void a7800_TIA_w(address_space *space, offs_t offset, uint8_t data);
void a7800_RAM0_w(address_space *space, offs_t offset, uint8_t data);
void a7800_cart_w(address_space *space, offs_t offset, uint8_t data);

void a7800_palette_ntsc_init(running_machine *machine, const uint8_t *);
void a7800_palette_pal_init(running_machine *machine, const uint8_t *);
