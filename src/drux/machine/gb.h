// gb.h - the Game Boy family machine: joypad, serial port, divider and timer,
// interrupt registers, the cartridge with its bank controllers, and the
// Game Boy Color work-RAM banks.
//
// Registers at 0xFF00-0xFF0F and 0xFFFF:
//   FF00 P1    r/w  bits 4-5 select the group; the key nibble is latched
//                   at the write (1 = released), bits 6-7 read 1
//   FF01 SB    r/w  serial data; shifts in 1s (no link partner)
//   FF02 SC    r/w  0x81 starts a transfer of 8 bits at 512 cycles a bit
//   FF04 DIV   r/w  high byte of the 16-bit divider; a write clears it
//   FF05 TIMA  r/w  timer counter; FF06 TMA reload; FF07 TAC (reads | 0xF8)
//   FF08-FF0E  r    0xFF
//   FF0F IF    r/w  the CPU's interrupt flags, reads | 0xE0
//   FFFF IE    r/w  the CPU's interrupt enable
//   FF50       w    switches the boot ROM off
//   FF4D KEY1, FF70 SVBK (Game Boy Color): speed switch, work-RAM bank 1-7
//
// Banks: "bank5" 0000-00FF (boot ROM), "bank10" 0100-01FF, "bank6"
// 0200-08FF, "bank11" 0900-3FFF, "bank1"/"bank4" 4000-7FFF, "bank2"
// A000-BFFF, "bank3" D000-DFFF (Color). On the MegaDuck "bank10" covers
// 0000-3FFF and "bank1" 4000-7FFF.
#pragma once

#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>
#include <vector>

enum gb_mbc_type
{
	MBC_NONE = 0, MBC_MBC1, MBC_MBC2, MBC_MMM01, MBC_MBC3, MBC_MBC4, MBC_MBC5, MBC_TAMA5, MBC_HUC1, MBC_HUC3,
	MBC_MBC6, MBC_MBC7, MBC_WISDOM, MBC_MBC1_KOR, MBC_MEGADUCK, MBC_UNKNOWN
};

enum gb_cart_flags
{
	RAM = 0x01, BATTERY = 0x02, TIMER = 0x04, RUMBLE = 0x08, SRAM = 0x10, UNKNOWN = 0x80
};

#define GB_ROMMAP_SIZE 512
#define GB_RAMMAP_SIZE 256

struct gb_machine_state
{
	DRIVER_STATE_ALLOC(gb_machine_state)

	log_once mbc_said;   // the bank registers' traces, once a register

	// I/O and timer
	uint8_t  io[16];
	uint16_t divcount;
	uint8_t  timer_shift;
	uint16_t timer_period;
	uint8_t  timer_overflow_pending;
	uint8_t  timer_reloading;
	int32_t  serial_bits_left;
	emu_timer *serial_timer;

	// Game Boy Color work RAM
	uint8_t *gbc_wram_map[8];
	uint8_t  gbc_wram_bank;

	// cartridge
	uint16_t MBCType;
	uint8_t  CartType;
	uint8_t *ROMMap[GB_ROMMAP_SIZE];
	uint16_t ROMBank;
	uint16_t ROMBank00;
	uint8_t  ROMMask;
	uint16_t ROMBanks;
	uint8_t *RAMMap[GB_RAMMAP_SIZE];
	uint8_t  RAMBank;
	uint8_t  RAMMask;
	uint8_t  RAMBanks;
	uint8_t  MBC1Mode;
	uint8_t *aux_bank;
	uint8_t  MBC3RTCData[5];
	uint8_t  MBC3RTCMap;
	uint8_t  tama5_memory[32];
	uint8_t  tama5_data;
	uint8_t  tama5_addr;
	uint8_t  tama5_cmd;
	uint8_t  mmm01_bank_mask;
	uint8_t  mmm01_bank_latched;
	uint8_t  mmm01_bank;
	uint8_t  mmm01_base;
	uint8_t *gb_cart;
	uint8_t *gb_cart_ram;
	uint8_t *placeholder_rom;
	uint8_t *placeholder_ram;
	uint8_t  cart_loaded;
	uint8_t  aux_select;        // "bank2" shows aux_bank (clock or TAMA5 window)

	// Super Game Boy command port (the colours, cell palettes, border and
	// mask the renderer draws from are in video/gb.h)
	uint16_t sgb_pal_data[2048];
	uint8_t  sgb_atf_data[4050];
	uint32_t sgb_atf;
	uint8_t  sgb_data[112];
	int8_t   sgb_packets;
	uint8_t  sgb_bytecount;
	uint8_t  sgb_bitcount;
	uint8_t  sgb_start;
	uint8_t  sgb_rest;
	uint8_t  sgb_controller_mode;
	uint8_t  sgb_controller_no;

	// the buffers behind the pointers above
	std::vector<uint8_t> cart_buffer, cart_ram_buffer, placeholder_rom_buffer, placeholder_ram_buffer,
	                     aux_buffer;
};

inline gb_machine_state *gb_get_state(running_machine *machine)
{
	return static_cast<gb_machine_state *>(machine->driver_data);
}

// I/O handlers
uint8_t gb_io_r(address_space *space, offs_t offset);
void gb_io_w(address_space *space, offs_t offset, uint8_t data);
// The Super Game Boy's 0xFF00-0xFF0F: packets through the joypad select lines.
void sgb_io_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gb_ie_r(address_space *space, offs_t offset);
void gb_ie_w(address_space *space, offs_t offset, uint8_t data);
void gb_io2_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gbc_io2_r(address_space *space, offs_t offset);
void gbc_io2_w(address_space *space, offs_t offset, uint8_t data);
uint8_t megaduck_video_r(address_space *space, offs_t offset);
void megaduck_video_w(address_space *space, offs_t offset, uint8_t data);
uint8_t megaduck_sound_r1(address_space *space, offs_t offset);
void megaduck_sound_w1(address_space *space, offs_t offset, uint8_t data);
uint8_t megaduck_sound_r2(address_space *space, offs_t offset);
void megaduck_sound_w2(address_space *space, offs_t offset, uint8_t data);

// Timer: one TIMA step; the CPU's timer callback (told the cycles that passed).
void gb_timer_increment(running_machine *machine);
void gb_timer_callback(running_device *device, int cycles);

// Cartridge slot
void gb_cart_init(running_device *image);
int gb_cart_load(running_device *image);
int megaduck_cart_load(running_device *image);
// Cartridge type name for the information log ("UNKNOWN" past the table).
const char *gb_cart_type_name(uint8_t type);

// Machine start and reset per model
void gb_machine_start(running_machine *machine);
void gbc_machine_start(running_machine *machine);
void sgb_machine_start(running_machine *machine);
void megaduck_machine_start(running_machine *machine);
void gb_machine_reset(running_machine *machine);
void gbpocket_machine_reset(running_machine *machine);
void gbc_machine_reset(running_machine *machine);
void sgb_machine_reset(running_machine *machine);
void megaduck_machine_reset(running_machine *machine);
