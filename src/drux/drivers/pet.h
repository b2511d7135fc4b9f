// pet.h - the PET/CBM family: the driver state, the machine variables (one
// machine at a time), the chip wiring, banking and cartridge routines of
// src/drux/machine/pet.cpp and the screen of src/drux/video/pet.cpp.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct pet_state
{
	DRIVER_STATE_ALLOC(pet_state)

	int32_t basic1;      // 1 on the PET 2001
	int32_t superpet;    // 1 on the SuperPET systems
	int32_t cbm8096;     // 1 on the 80-column systems
	int32_t pia0_irq, pia1_irq, via_irq;   // each chip's IRQ output, both sides ORed

	uint8_t *videoram;
	uint32_t videoram_size;
	uint8_t  superpet_ram[0x10000];
};

/* ----- machine variables (src/drux/machine/pet.cpp) ----- */
extern int pet_keyline_select;     // keyboard row 0-15
extern int pet_font;               // character set: bit 0 the VIA, bit 1 the SuperPET's 6809
extern uint8_t *pet_memory;        // RAM, and on 80 columns the 128 KB bank block
extern uint8_t *superpet_memory;   // the SuperPET's 64 KB bank RAM
extern int superpet_bank;
extern uint8_t *pet80_bank1_base;  // where 0x8000-0x8FFF writes go on 80 columns

// Chip wiring
uint8_t pet_pia0_pa_r(running_device *device, uint32_t offset);
void pet_pia0_pa_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pet_keyboard_normal_r(running_device *device, uint32_t offset);
uint8_t pet_keyboard_business_r(running_device *device, uint32_t offset);
int pet_pia0_ca1_r(running_device *device);
void pet_pia0_ca2_w(running_device *device, int level);
void pet_pia0_cb2_w(running_device *device, int level);
uint8_t pet_pia1_pa_r(running_device *device, uint32_t offset);
int pet_pia1_ca1_r(running_device *device);
int pet_pia1_cb1_r(running_device *device);
void pet_pia1_pb_w(running_device *device, uint32_t offset, uint8_t data);
void pet_pia1_ca2_w(running_device *device, int level);
void pet_pia1_cb2_w(running_device *device, int level);
uint8_t pet_via_pb_r(running_device *device, uint32_t offset);
void pet_via_pb_w(running_device *device, uint32_t offset, uint8_t data);
int pet_via_cb1_r(running_device *device);
void pet_via_cb1_w(running_device *device, int level);
void pet_via_irq(running_device *device, int level);
void pet_pia0_irq(running_device *device, int level);
void pet_pia1_irq(running_device *device, int level);

// Banking
void cbm8096_w(address_space *space, uint32_t offset, uint8_t data);
uint8_t cbm8096_io_r(address_space *space, uint32_t offset);
void cbm8096_io_w(address_space *space, uint32_t offset, uint8_t data);
void pet80_bank1_w(address_space *space, uint32_t offset, uint8_t data);
uint8_t superpet_r(address_space *space, uint32_t offset);
void superpet_w(address_space *space, uint32_t offset, uint8_t data);

// Machine callbacks and inits
void pet_frame_interrupt(running_device *cpu);
void pet_machine_reset(running_machine *machine);
void pet1_init(running_machine *machine);
void pet_init(running_machine *machine);
void pet80_init(running_machine *machine);
void superpet_init(running_machine *machine);

// Media
int pet_cart_load(running_device *image);
int pet1_quickload(running_device *image, const char *file_type, int file_size);
int pet_quickload(running_device *image, const char *file_type, int file_size);

/* ----- the screen (src/drux/video/pet.cpp) ----- */
void pet_palette_init(running_machine *machine, const uint8_t *color_prom);
void pet_vh_init(running_machine *machine);
void pet80_vh_init(running_machine *machine);
void superpet_vh_init(running_machine *machine);
uint32_t pet_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void pet_crtc_video_start(running_machine *machine);
uint32_t pet_crtc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void pet40_update_row(running_device *crtc, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                      uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void pet80_update_row(running_device *crtc, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                      uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void pet_crtc_display_enable(running_device *crtc, int level);
