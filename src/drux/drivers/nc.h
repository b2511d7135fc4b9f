// nc.h - the Amstrad NC100, NC150 and NC200: the records, maps and machine
// logic in drivers/nc.cpp, the memory cards in machine/nc.cpp and the LCD in
// video/nc.cpp.
//
// Ports: 00 display start (data & F0) << 8; 10-13 the windows' configuration
// (bits 7-6 kind: 0/3 ROM, 1 RAM, 2 card; bits 5-0 block); 30 UART control
// (bits 0-2 baud, 3 UART off, 6 Centronics strobe); 50-53 two tone channels;
// 60 interrupt mask; 90 interrupt status (0 bits pending; a 0 written
// clears); A0 card and battery status; B0-B9 keyboard rows (reading B9
// acknowledges the keyboard); C0-C1 the 8251; D0-DF the TC8521 (NC100),
// D0-D1 the MC146818 (NC200); E0-E1 the uPD765 (NC200).
//
// Its files:
//   tests   tests/drux/drivers/test_nc.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>
#include <vector>

struct nc_state
{
	int      model;           // 0 NC100/NC150, 1 NC200
	uint8_t  memory_config[4];
	uint8_t  rom_mask, ram_mask, card_mask;
	bool     card_present;
	std::vector<uint8_t> card;   // the card's memory, at least its mask's span
	uint32_t card_size;          // the image's own length
	uint8_t  irq_status, irq_latch, irq_latch_mask, irq_mask;
	uint32_t display_start;
	uint8_t  uart_control, uart_ready;
	int      previous_alarm;
	uint8_t  previous_extra;
	uint16_t sound_channel[2];
	int      backlight;
	emu_timer *keyboard_timer, *serial_timer;
};

nc_state *nc_get_state();
uint8_t *nc_ram(running_machine *machine);
uint32_t nc_ram_size(running_machine *machine);
void nc_refresh_memory_windows(running_machine *machine);
// The frequency a channel value gives, 0 for silence.
int nc_sound_frequency(uint16_t value);

/* ----- machine/nc.cpp ----- */

// The smallest card image: the smallest memory chip (2 KB) a card holds.
const uint64_t NC_CARD_SMALLEST = 0x800;

uint8_t nc_card_mask_for_size(uint64_t size);
void nc_card_start(running_device *image);
int nc_card_load(running_device *image);
void nc_card_unload(running_device *image);

/* ----- video/nc.cpp ----- */

void nc_palette_init(running_machine *machine, const uint8_t *color_prom);
uint32_t nc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
