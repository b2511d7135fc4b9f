// md_cart.h - Mega Drive, Pico and 32X cartridges: file layouts (plain,
// SMD-interleaved, split halves), the bank-switching kinds, header SRAM or
// serial EEPROM, the SRAM enable register at 0xA130F1 and the battery file.
//
// Region "maincpu" (0x1415000 bytes, 16-bit words in host order):
//   0x000000-0x3FFFFF  the cartridge space the 68000 reads
//   0x002000 up        load buffer for the raw file (at most 0x600000 bytes)
//   0x400000-0xBFFFFF  bank source area the registers copy from
//   0xD00000-0x11FFFFF pristine copy of the first 5 MB of the image
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;

enum megadrive_cart_kind
{
	MD_CART_PLAIN = 0,
	MD_CART_SSF2,
	MD_CART_RADICA,
	MD_CART_MULTI_4MB,
	MD_CART_L3ALT_3MB,
	MD_CART_L3ALT,
	MD_CART_KAIJU,
	MD_CART_CHIFI3,
	MD_CART_MULTI_2MB,
	MD_CART_REALTEC
};

constexpr uint32_t MD_CART_REGION_SIZE = 0x1415000;
constexpr uint32_t MD_CART_LOAD_AREA = 0x2000;
constexpr uint32_t MD_CART_MAX_FILE = 0x600000;
constexpr uint32_t MD_CART_BANK_AREA = 0x400000;
constexpr uint32_t MD_CART_PRISTINE = 0xD00000;
constexpr uint32_t MD_CART_PRISTINE_SIZE = 0x500000;

struct md_cart_state
{
	uint8_t *rom;                  // region "maincpu" (MD_CART_REGION_SIZE bytes)
	running_device *image;         // the "cart" device, for the battery file
	int32_t rom_length;            // converted image, -1 before a load
	int kind;                      // megadrive_cart_kind
	int32_t sram_start, sram_end;  // 68000 addresses, start even, end odd
	uint16_t *sram;                // null until first use while enabled
	uint8_t *cart_sram;            // rom + (sram_start & 0x3FFFFF)
	uint8_t serial_eeprom;
	uint8_t sram_enabled, sram_readonly, sram_handlers_installed;
	uint16_t realtec_bank_size, realtec_bank_addr, realtec_old_bank_addr;
	int32_t ssf2_last_offset, ssf2_last_data;
};

// The one cartridge's state.
md_cart_state *md_cart_get_state();
// Frees the SRAM buffer and zeroes the state (driver initialisation).
void md_cart_clear();

// Image routines of the Mega Drive and Pico slots: 0 loaded, 1 failed.
int megadrive_cart_load(running_device *image);
void megadrive_cart_unload(running_device *image);
// Every machine reset, after the console's: rebuilds the bank layout and
// installs the kind's registers and the SRAM register.
void megadrive_cart_reset(running_machine *machine);
// 32X slot: "gamecart", "gamecart_sh2" and "maincpu" from 0x100; images
// over 4 MB are refused.
int megadrive_32x_cart_load(running_device *image);

// The names the drivers' records use for the routines above.
int genesis_cart_load(running_device *image);
void genesis_cart_unload(running_device *image);
void genesis_cart_mapper_reset(running_machine *machine);
int genesis_32x_cart_load(running_device *image);

// Steps of the load on a region already holding the raw file at
// MD_CART_LOAD_AREA (file_length bytes), usable without a machine:
// layout conversion and pristine copy (false when the file cannot be taken),
// the kind, and the header's SRAM / serial EEPROM.
bool megadrive_cart_convert(md_cart_state *state, uint32_t file_length);
int megadrive_cart_detect_kind(const md_cart_state *state);
// The reset's bank layout for the loaded kind, from the pristine copy.
void megadrive_cart_layout();
// True when the header declares SRAM (logged).
bool megadrive_cart_detect_sram(md_cart_state *state);
// 0 when n bytes of the cartridge at even offset (as the 68000 sees them)
// equal ref; n must be even and below 64.
int megadrive_cart_match(const uint8_t *rom, uint32_t offset, const uint8_t *ref, int n);

void megadrive_sram_install(running_machine *machine);
void megadrive_sram_alloc(running_machine *machine);

// Registers (offset in words from the range start).
void genesis_ssf2_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void g_l3alt_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void g_kaiju_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void g_chifi3_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void realtec_400000_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void realtec_402000_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void realtec_404000_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void s19in1_bank(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t radica_bank_select(address_space *space, offs_t offset, uint16_t mem_mask);
void genesis_sram_toggle(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t genesis_sram_read(address_space *space, offs_t offset, uint16_t mem_mask);
void genesis_sram_write(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
