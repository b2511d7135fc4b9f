// c64cart.h - C64 cartridges: the CRT and raw ROM loader, the table of the
// loaded chips, and the bank-switching handlers of the cartridge types.
//
// Chip data goes into the "cart" region (512 KB) in load order; the bank
// handlers copy 8 KB blocks of it into ROML and ROMH, which the C64's bank
// switch maps. A bank past the region reads as 0xFF.
#pragma once

#include "drux/drivers/c64.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	C64_CART_CHIPS = 64,
	C64_CART_REGION = 0x80000
};

struct c64_cart_chip
{
	uint32_t addr;     // load address
	uint32_t size;     // bytes; 0 marks a free record
	uint32_t bank;
	uint32_t start;    // offset of the data in the "cart" region
	uint8_t *chip;     // a copy of the data, allocated with the image
};

extern c64_cart_chip c64_cart[C64_CART_CHIPS];
extern uint8_t c64_cart_chip_count;   // records in use after the last CRT (0 after a raw image)
extern uint8_t c64_cart_type;         // low byte of the last CRT's hardware type

// The slot callbacks and the reset's handler installation are in c64.h;
// the load returns 0, or 1 (logged) when the image is refused.

// The bank handlers, by cartridge type.
void fc3_bank_w(address_space *space, offs_t offset, uint8_t data);         // 3
void ocean1_bank_w(address_space *space, offs_t offset, uint8_t data);      // 5
void funplay_bank_w(address_space *space, offs_t offset, uint8_t data);     // 7
void supergames_bank_w(address_space *space, offs_t offset, uint8_t data);  // 8
void c64gs_bank_w(address_space *space, offs_t offset, uint8_t data);       // 15
uint8_t dinamic_bank_r(address_space *space, offs_t offset);                // 17
uint8_t zaxxon_bank_r(address_space *space, offs_t offset);                 // 18
void domark_bank_w(address_space *space, offs_t offset, uint8_t data);      // 19
void comal80_bank_w(address_space *space, offs_t offset, uint8_t data);     // 21
