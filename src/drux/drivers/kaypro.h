// kaypro.h - the Kaypro family: the driver state shared by drivers/kaypro.cpp
// (maps, ports, configurations, ROM sets, records), machine/kaypro.cpp (the
// system port, floppy wiring, quickload, start and reset), video/kaypro.cpp
// (both screens and the 6845 shadow registers) and machine/kay_kbd.cpp (the
// keyboard unit).
//
// Its files:
//   chips   src/emu/machine/z80pio.*, z80sio.*, src/emu/video/mc6845.*,
//           src/drux/machine/wd17xx.*, ctronics.*, src/emu/sound/beep.*
//   tests   tests/drux/drivers/test_kaypro.cpp, tests/support/kayprorom.h
//
// Region "maincpu": the boot ROM from 0000, the 4 KB video RAM at 3000
// (character codes, on the second generation attributes from 3800).
// Region "rambank": the 64 KB of RAM.
#pragma once

#include "drux/machine/kay_kbd.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct kaypro_state
{
	DRIVER_STATE_ALLOC(kaypro_state)

	running_device *maincpu, *z80pio_g, *z80pio_s, *z80sio, *z80sio_2x, *centronics, *fdc;
	uint8_t system_port;

	// video
	running_device *crtc;
	const uint8_t *gfx;
	uint8_t *videoram;
	uint8_t framecnt;
	uint8_t mc6845_reg[32];
	uint8_t mc6845_ind;
	uint8_t mc6845_cursor[16];
	uint16_t mc6845_video_address;
	uint16_t cursor_address;
	uint8_t cursor_mode;    // register 10 bits 6-5, taken at each update

	kay_kbd_state kbd;
};

inline kaypro_state *kaypro_get_state(running_machine *machine)
{
	return static_cast<kaypro_state *>(machine->driver_data);
}

/* ----- machine/kaypro.cpp ----- */

extern const struct z80pio_interface kaypro_pio_g_intf, kayproii_pio_s_intf, kaypro4_pio_s_intf;
extern const struct z80sio_interface kaypro_sio_intf;
extern const struct wd17xx_interface kaypro_wd1793_intf;

uint8_t kaypro_sio_r(running_device *device, uint32_t offset);
void kaypro_sio_w(running_device *device, uint32_t offset, uint8_t data);
void kaypro_baud_a_w(address_space *space, offs_t offset, uint8_t data);
void kayproii_baud_b_w(address_space *space, offs_t offset, uint8_t data);
void kaypro2x_baud_a_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kaypro2x_system_port_r(address_space *space, offs_t offset);
void kaypro2x_system_port_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kaypro2x_87(address_space *space, offs_t offset);

void kayproii_machine_start(running_machine *machine);
void kayproii_machine_reset(running_machine *machine);
void kaypro2x_machine_start(running_machine *machine);
void kaypro2x_machine_reset(running_machine *machine);
int kayproii_quickload(running_device *image, const char *file_type, int file_size);
int kaypro2x_quickload(running_device *image, const char *file_type, int file_size);

/* ----- video/kaypro.cpp ----- */

extern const struct gfx_decode_entry kayproii_gfxdecode[], kaypro2x_gfxdecode[];
extern const struct mc6845_interface kaypro2x_crtc;

void kaypro_palette_init(running_machine *machine, const uint8_t *color_prom);
void kaypro_video_start(running_machine *machine);
uint32_t kayproii_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t omni2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t kaypro2x_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint8_t kaypro_videoram_r(address_space *space, offs_t offset);
void kaypro_videoram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kaypro2x_status_r(address_space *space, offs_t offset);
void kaypro2x_index_w(address_space *space, offs_t offset, uint8_t data);
void kaypro2x_register_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kaypro2x_videoram_r(address_space *space, offs_t offset);
void kaypro2x_videoram_w(address_space *space, offs_t offset, uint8_t data);
