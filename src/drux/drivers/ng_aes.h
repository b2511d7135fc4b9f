// ng_aes.h - the Neo-Geo AES and the two CD records on its hardware: the
// driver state the system, its interrupts, inputs and storage and the video
// share.
//
// Main CPU (68000, 12 MHz):
//   0x000000 vectors (BIOS or cartridge)   0x000080 first megabyte of "maincpu"
//   0x100000 work RAM    0x200000 banked window (selected at 0x2FFFF0)
//   0x300000 P1 / system bits   0x320000 coins, calendar, audio link
//   0x340000 P2   0x380000 starts, card status / I/O control
//   0x3A0000 system control   0x3C0000 video registers   0x400000 palette
//   0x800000 memory card   0xC00000 BIOS   0xD00000 save RAM
// Audio CPU (Z80, 4 MHz): 0x0000 sound program, 0x8000-0xF7FF four banked
// windows selected by reads of ports xx08-xx0B, 0xF800 RAM; ports 0x00
// command latch, 0x04-0x07 YM2610, 0x0C result byte.
//
// machine/neogeo.cpp holds the interrupts and their timers, the memory card,
// the save RAM and its NVRAM file; devices/aescart.cpp the cartridge slot.
#pragma once

#include "drux/video/neogeo.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct _voxa_file;

constexpr uint32_t NEOGEO_MEMCARD_BYTES = 0x800;
constexpr uint32_t NEOGEO_SAVE_RAM_BYTES = 0x10000;

struct neogeo_state
{
	DRIVER_STATE_ALLOC(neogeo_state)

	neogeo_video_state video;

	// interrupts (machine/neogeo.cpp)
	emu_timer *display_position_interrupt_timer;
	emu_timer *display_position_vblank_timer;
	emu_timer *vblank_interrupt_timer;
	uint8_t display_position_interrupt_control;
	uint32_t display_counter;
	uint32_t vblank_interrupt_pending;
	uint32_t display_position_interrupt_pending;
	uint32_t irq3_pending;

	// system
	uint8_t controller_select;
	uint32_t main_cpu_bank_address;
	uint8_t main_cpu_vector_table_source;
	uint8_t audio_result;
	uint8_t audio_cpu_banks[4];   // 0xF000, 0xE000, 0xC000, 0x8000 windows
	uint8_t audio_cpu_rom_source;
	uint8_t audio_cpu_rom_source_last;
	uint8_t save_ram_unlocked;
	uint8_t output_data, output_latch, el_value, led1_value, led2_value;
	uint8_t recurse;

	// what the banks point at: the regions, or 0xFF-padded copies where a
	// region is shorter than the windows over it
	uint8_t *main_rom;
	uint8_t *audio_rom;

	uint8_t memcard_data[NEOGEO_MEMCARD_BYTES];
	uint16_t *save_ram;

	running_device *maincpu;
	running_device *audiocpu;
	running_device *upd4990a;
	running_device *screen;
};

inline neogeo_state *neogeo_get_state(running_machine *machine)
{
	return static_cast<neogeo_state *>(machine->driver_data);
}

/* ----- system (drivers/ng_aes.cpp) ----- */

uint16_t neogeo_unmapped_r(address_space *space, offs_t offset, uint16_t mem_mask);
void neogeo_set_main_cpu_bank_address(address_space *space, uint32_t address);
// The read bank over 0x000080-0x0FFFFF, at the current "maincpu" region
// (the cartridge load's replacement of the map's ROM entry).
void neogeo_install_cart_rom(running_machine *machine);

/* ----- interrupts (machine/neogeo.cpp) ----- */

void neogeo_update_interrupts(running_machine *machine);
void neogeo_acknowledge_interrupts(running_machine *machine, uint16_t data);
void neogeo_set_display_position_interrupt_control(running_machine *machine, uint16_t data);
void neogeo_set_display_counter_high(address_space *space, uint16_t data);
void neogeo_set_display_counter_low(address_space *space, uint16_t data);
void neogeo_allocate_interrupt_timers(running_machine *machine);
void neogeo_start_interrupt_timers(running_machine *machine);

/* ----- memory card, save RAM, inputs (machine/neogeo.cpp) ----- */

uint16_t neogeo_memcard_r(address_space *space, offs_t offset, uint16_t mem_mask);
void neogeo_memcard_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void neogeo_save_ram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void neogeo_memcard_handler(running_machine *machine, _voxa_file *file, int action);
void neogeo_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
