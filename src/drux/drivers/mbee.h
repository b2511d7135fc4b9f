// mbee.h - the Microbee family: the driver state shared by drivers/mbee.cpp
// (maps, ports, configurations, records), machine/mbee.cpp (banking, reset,
// PIO, disk glue, quickloads), video/mbee.cpp (the 6545 registers, the
// keyboard on its light-pen input, the screens) and their tests.
//
// Its files:
//   chips   src/emu/machine/z80pio.*, src/drux/machine/wd17xx.*, ctronics.*
//   tests   tests/drux/drivers/test_mbee.cpp, tests/support/mbeerom.h
//
// Region "maincpu" by offset: 00000-00FFF the RAM behind bank1 entry 0 (RAM
// at its CPU address up to ram_top), 08000-0EFFF the BASIC and utility ROMs
// at their CPU addresses, 11000-117FF the character generator in use,
// 11800-11FFF the PCG RAM, 15000-157FF video RAM, 15800-15FFF colour RAM,
// 17000-17FFF the character ROM, 18000-19FFF the network ROM, 20000-2FFFF
// the ROM packs, 30000-33FFF the mbeeppc's BASIC.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct emu_timer;
struct input_port_config;

struct mbee_state
{
	DRIVER_STATE_ALLOC(mbee_state)

	uint16_t ram_top;           // first address above the contiguous RAM
	uint8_t  frame_flag;        // set at VBLANK, cleared by a PIO port B read
	uint8_t  rom_select;        // the last write to port 0x0A
	uint8_t  fdc_status;        // bit 7: INTRQ or DRQ, whichever changed last
	running_device *maincpu, *z80pio, *speaker, *cassette, *centronics, *fdc, *screen;
	emu_timer *reset_timer;

	// the 6545 and the keyboard
	uint8_t  crtc_reg[20];
	uint8_t  crtc_index;
	uint8_t  lpen_strobe, update_ready;
	uint16_t key_delay;
	uint8_t  frame_counter;
	uint8_t  cursor_rows[16];
	uint8_t  video_bank, pcg_color_latch;
	uint8_t *video_ram, *colour_ram, *pcg_ram;
	const input_port_config *lines[8], *extra;
};

inline mbee_state *mbee_get_state(running_machine *machine)
{
	return static_cast<mbee_state *>(machine->driver_data);
}

/* ----- machine/mbee.cpp ----- */

// The model's banks, their start entries and ram_top.
void mbee_model_init(running_machine *machine);
void mbee_machine_start(running_machine *machine);
void mbee_reset_machine(running_machine *machine);
void mbee_vblank_callback(running_device *device);
extern const struct z80pio_interface mbee_z80pio_intf;
extern const struct wd17xx_interface mbee_wd17xx_intf;

uint8_t mbee_color_bank_r(address_space *space, offs_t offset);
void mbee_color_bank_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mbee_netrom_bank_r(address_space *space, offs_t offset);
uint8_t mbee_bank_netrom_r(address_space *space, offs_t offset);
void mbee_0a_w(address_space *space, offs_t offset, uint8_t data);
void mbee_1c_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mbee_fdc_status_r(address_space *space, offs_t offset);
void mbee_fdc_motor_w(address_space *space, offs_t offset, uint8_t data);

int mbee_quickload(running_device *image, const char *file_type, int file_size);
void mbee_z80bin_execute(running_machine *machine, int start_address, int end_address, int execute_address,
                         int autorun);

/* ----- video/mbee.cpp ----- */

uint8_t m6545_status_r(address_space *space, offs_t offset);
void m6545_index_w(address_space *space, offs_t offset, uint8_t data);
uint8_t m6545_data_r(address_space *space, offs_t offset);
void m6545_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mbee_video_bank_r(address_space *space, offs_t offset);
void mbee_video_bank_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mbee_pcg_color_latch_r(address_space *space, offs_t offset);
void mbee_pcg_color_latch_w(address_space *space, offs_t offset, uint8_t data);
void mbee_videoram_w(address_space *space, offs_t offset, uint8_t data);
void mbee_pcg_w(address_space *space, offs_t offset, uint8_t data);
void mbee_pcg_color_w(address_space *space, offs_t offset, uint8_t data);

// Whether a key is down at refresh address a; a key down latches the light pen.
bool mbee_key_check(running_machine *machine, uint16_t a);
void mbee_video_start_mono(running_machine *machine);
void mbee_video_start_colour(running_machine *machine);
uint32_t mbee_update_mono(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t mbee_update_colour(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void mbee_colour_palette(running_machine *machine, const uint8_t *color_prom);
extern const struct gfx_decode_entry mbee_gfxdecode[], mbee_colour_gfxdecode[];
