// svi318.h - the Spectravideo SVI-318 and SVI-328: the machine state and
// the handlers the records' configurations name (machine/svi318.cpp).
//
// A Z80 sees 0000-7FFF (BASIC ROM, cartridge or expansion RAM) and
// 8000-FFFF (internal or expansion RAM, or cartridge pages) as the
// configuration byte written to AY-3-8910 port B selects; the expansion
// bus (printer, two INS8250s, a WD179x and, on the 80-column records, the
// SVI-806's MC6845 and video RAM at F000-FFFF) sits on I/O ports 00-38
// (00-58) and is dead while the cartridge is banked low.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// Bank kinds of bank_low and bank_high1.
enum
{
	SVI_INTERNAL = 0,
	SVI_CART = 1,
	SVI_BANK2 = 2,
	SVI_BANK3 = 3
};

struct svi318_state
{
	DRIVER_STATE_ALLOC(svi318_state)

	uint8_t *empty_bank;    // 32 KB of 0xFF, wherever nothing is present
	uint8_t  bank_switch;   // the configuration byte
	uint8_t  bank_low;
	uint8_t  bank_high1;
	uint8_t *bank_low_ptr;
	uint8_t  bank_low_read_only;
	uint8_t *bank_high1_ptr;
	uint8_t  bank_high1_read_only;
	uint8_t *bank_high2_ptr;
	uint8_t  bank_high2_read_only;
	uint8_t  keyboard_row;
	uint8_t  svi806_present;
	uint8_t  svi806_ram_enabled;
	uint8_t *svi806_ram;    // region "gfx2": 2 KB of video RAM, then 2 KB of 0xFF
	uint8_t *svi806_gfx;    // region "gfx1": the character set
};

void svi318_init(running_machine *machine);
void svi318_machine_start_pal(running_machine *machine);
void svi318_machine_start_ntsc(running_machine *machine);
void svi318_machine_reset(running_machine *machine);
void svi328_806_machine_reset(running_machine *machine);
void svi318_set_banks(running_machine *machine);
void svi318_interrupt(running_device *device);

void svi318_writemem1(address_space *space, offs_t offset, uint8_t data);
void svi318_writemem2(address_space *space, offs_t offset, uint8_t data);
void svi318_writemem3(address_space *space, offs_t offset, uint8_t data);
void svi318_writemem4(address_space *space, offs_t offset, uint8_t data);

uint8_t svi318_io_ext_r(address_space *space, offs_t offset);
void svi318_io_ext_w(address_space *space, offs_t offset, uint8_t data);
uint8_t svi318_ppi_r(address_space *space, offs_t offset);
void svi318_ppi_w(address_space *space, offs_t offset, uint8_t data);

uint8_t svi318_ppi_port_a_r(running_device *device, offs_t offset);
uint8_t svi318_ppi_port_b_r(running_device *device, offs_t offset);
void svi318_ppi_port_c_w(running_device *device, offs_t offset, uint8_t data);
uint8_t svi318_psg_port_a_r(const address_space *space, offs_t offset);
void svi318_psg_port_b_w(const address_space *space, offs_t offset, uint8_t data);

void svi318_fdc_intrq_w(running_device *device, int state);
void svi318_fdc_drq_w(running_device *device, int state);
void svi318_ins8250_interrupt(running_device *device, int state);
void svi318_ins8250_refresh_connected(running_device *device);

void svi318_cart_start(running_device *image);
int svi318_cart_load(running_device *image);
void svi318_cart_unload(running_device *image);

void svi806_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
uint32_t svi328_806_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
