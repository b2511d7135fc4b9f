// cgenie.h - the Colour Genie EG2000: the driver state shared by
// drivers/cgenie.cpp (maps, ports, configurations, palettes, records),
// machine/cgenie.cpp (handlers, start, reset, interrupts), video/cgenie.cpp
// (the register file and the screen) and their tests.
//
// Its files:
//   chips   src/emu/sound/ay8910.*, src/drux/machine/wd17xx.*
//   tape    src/drux/formats/cgen_cas.*
//   tests   tests/drux/drivers/test_cgenie.cpp, tests/support/cgenierom.h
//
// Region "maincpu" by offset: 00000-03FFF the BASIC ROM, 0C000-0DFFF the DOS
// ROM's copy while the DOS window is on, 0E000-0EFFF the cartridge's copy
// while the extension window is on, 10000-11FFF the DOS ROM, 12000-12FFF
// the cartridge. Region "gfx1": 000-7FF the font ROM, 800-BFF the font RAM.
#pragma once

#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct emu_timer;

struct cgenie_state
{
	DRIVER_STATE_ALLOC(cgenie_state)

	uint32_t ff_latch;            // last write to port 0xFF
	uint8_t  tape_bit;            // cassette input toggle, port 0xFF bit 0
	uint8_t  tape_level;
	uint8_t  irq_latch;           // bit 7 timer, bit 6 floppy controller
	uint8_t  psg_port_a, psg_port_b, joy_result, psg_select;
	uint8_t  fdc_drive, fdc_side;
	log_once motor_said;          // motor_w, once for each drive and side pattern (bits 0-4)
	uint8_t  colour_ram[0x400];   // 4 bits a cell
	uint8_t *font_ram;            // region "gfx1" + 0x800
	uint8_t *video_ram;           // the RAM at 4000
	uint32_t accuracy_switch;     // "DSW0" bit 4 as last seen at VBLANK
	uint32_t glyph_bank[4];       // added to codes 00-3F, 40-7F, 80-BF, C0-FF
	running_device *maincpu, *ay8910, *cassette, *fdc;

	// the register file and the screen
	uint8_t  crtc[16];
	uint8_t  crtc_index;
	int      off_x, off_y;        // characters, pixels
	uint8_t  graphics_mode;
	uint8_t  cursor_phase;
	bitmap_t *work_bitmap, *dly_bitmap;
};

inline cgenie_state *cgenie_get_state(running_machine *machine)
{
	return static_cast<cgenie_state *>(machine->driver_data);
}

/* ----- machine/cgenie.cpp ----- */

void machine_start_cgenie(running_machine *machine);
void machine_reset_cgenie(running_machine *machine);
void cgenie_vblank_check(running_device *device);
void cgenie_timer_tick(running_device *device);

uint8_t cgenie_colorram_r(address_space *space, offs_t offset);
void cgenie_colorram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_fontram_r(address_space *space, offs_t offset);
void cgenie_fontram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_keyboard_r(address_space *space, offs_t offset);
uint8_t cgenie_irq_status_r(address_space *space, offs_t offset);
void cgenie_motor_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_status_r(address_space *space, offs_t offset);
void cgenie_command_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_track_r(address_space *space, offs_t offset);
void cgenie_track_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_sector_r(address_space *space, offs_t offset);
void cgenie_sector_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_data_r(address_space *space, offs_t offset);
void cgenie_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_sh_control_port_r(address_space *space, offs_t offset);
void cgenie_sh_control_port_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_port_ff_r(address_space *space, offs_t offset);
void cgenie_port_ff_w(address_space *space, offs_t offset, uint8_t data);

uint8_t cgenie_psg_a_read(running_device *device, offs_t offset);
uint8_t cgenie_joystick_read(running_device *device, offs_t offset);
void cgenie_psg_port_a_w(running_device *device, offs_t offset, uint8_t data);
void cgenie_psg_port_b_w(running_device *device, offs_t offset, uint8_t data);
void cgenie_fdc_irq_line(running_device *device, int state);

/* ----- video/cgenie.cpp ----- */

uint8_t cgenie_index_r(address_space *space, offs_t offset);
void cgenie_index_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cgenie_register_r(address_space *space, offs_t offset);
void cgenie_register_w(address_space *space, offs_t offset, uint8_t data);
void cgenie_set_graphics_mode(running_machine *machine, int flag);
void video_start_cgenie(running_machine *machine);
uint32_t video_update_cgenie(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// The 49 colours of each system; the pens over them.
extern const uint32_t cgenie_colours[49], cgenienz_colours[49];
void palette_init_cgenie(running_machine *machine, const uint8_t *color_prom);
void palette_init_cgenienz(running_machine *machine, const uint8_t *color_prom);
extern const struct gfx_decode_entry cgenie_gfxdecode[];
