// pokemini.h - the Pokemon Mini: what the record and its machine file share.
//
//   000000-000FFF  BIOS          002000-0020FF  hardware registers
//   001000-001FFF  work RAM      002100-1FFFFF  cartridge
//
// Work RAM (offsets from 0x1000): 000-2FF the frame buffer (8 pages of 96
// bytes, bit n of byte p x 96 + x is pixel (x, 8p + n)), 300-35F the 24
// sprites of 4 bytes, 360 on the tile map.
#pragma once

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;
struct _voxa_file;

struct pokemini_state
{
	DRIVER_STATE_ALLOC(pokemini_state)

	uint8_t pm_reg[256];   // images of 0x2000-0x20FF

	// the picture processor
	uint8_t  prc_mode_bit0, prc_map_enabled, prc_sprites_enabled, prc_copy_enabled;
	uint8_t  prc_map_size, prc_map_width;
	uint8_t  prc_frame_count, prc_frame_rate;
	uint32_t prc_map_tiles, prc_sprite_tiles;
	uint8_t  prc_counter;

	// what line 0 was last given (asserted, vector)
	int32_t irq_asserted, irq_vector;

	// the unknown registers written so far (each logged at its first write)
	log_once unknown_logged[4];

	emu_timer *seconds_timer, *hz256_timer;
	emu_timer *timer1, *timer1_hi, *timer2, *timer2_hi, *timer3, *timer3_hi;
	emu_timer *prc_timer;
};

// The running machine's state.
pokemini_state &pokemini_get_state(running_machine *machine);

uint8_t pokemini_hwreg_r(address_space *space, offs_t offset);
void pokemini_hwreg_w(address_space *space, offs_t offset, uint8_t data);

void pokemini_machine_start(running_machine *machine);
void pokemini_driver_init(running_machine *machine);
void pokemini_palette_init(running_machine *machine, const uint8_t *color_prom);
int pokemini_cart_load(running_device *image);
