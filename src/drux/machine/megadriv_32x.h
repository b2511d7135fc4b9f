// megadriv_32x.h - the 32X add-on's state: frame buffers, palette, the
// registers shared by the 68000 and the two SH-2s, and the SH-2 maps the 32X
// console configuration uses.
#pragma once

#include "emu/logonce.h"
#include "emu/addrmap.h"
#include "emu/memory.h"

#include <cstdint>

struct megadriv_32x_sh2_enables
{
	uint8_t vint_enable, hint_enable, cmdint_enable, pwmint_enable;
};

struct megadriv_32x_state
{
	log_once said;                    // the standard-output notices printed
	uint16_t *dram0, *dram1;          // 128 K words each: picture, then overwrite image
	uint16_t *shown_buffer, *cpu_buffer;
	uint16_t *palette_raw;            // 256 colours as written
	uint16_t *palette_lookup;         // red and blue swapped, bit 15 kept

	uint16_t a15100;
	uint8_t  adapter_enabled;
	uint8_t  bank12_installed;        // the 900000h bank exists once the adapter was on
	uint8_t  fb_access_bit;
	uint8_t  sh2_adapter_bit;
	megadriv_32x_sh2_enables cpu[2];  // master, slave
	uint16_t a15102, a15104, a15106;
	uint16_t comms[8];

	uint8_t  display_priority, display_bit6, display_mode, screen_shift;
	uint16_t fill_length, fill_start, fill_data;
	uint16_t fb_control;              // bit 0: frame select
};

extern megadriv_32x_state megadriv_32x;

extern const addrmap_token megadriv_32x_master_map[];
extern const addrmap_token megadriv_32x_slave_map[];

// The display registers, palette and frame-buffer windows the adapter enable maps.
void megadriv_32x_install_adapter(address_space *space);
// Level 12 on each SH-2 whose V-interrupt enable is set (the frame-interrupt line).
void megadriv_32x_vint(void);
