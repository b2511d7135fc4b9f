// super80.h - the Super-80 family: the driver state shared by
// drivers/super80.cpp (maps, ports, configurations, ROM sets, records),
// machine/super80.cpp (ports, boot bank, cassette detector, half speed),
// video/super80.cpp (the text screens, the VDUEB's 6845 and memory windows)
// and their tests.
//
// Its files:
//   chips   src/emu/machine/z80pio.*, src/emu/video/mc6845.*, src/drux/machine/ctronics.*
//   tests   tests/drux/drivers/test_super80.cpp, tests/support/super80rom.h
//
// Region "maincpu": the RAM at its CPU address, the monitor at C000-EFFF;
// on the VDUEB models the character ROM at F000, the PCG at F800, the
// video RAM at 18000 and the colour RAM at 1C000.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct emu_timer;
struct input_port_config;

struct super80_state
{
	DRIVER_STATE_ALLOC(super80_state)

	uint8_t  port_f0, prev_f0;
	uint16_t screen_base;
	uint8_t  charset_sel;
	uint8_t  keylatch;
	uint8_t  cass_counter, cass_prev, cass_toggle, cass_bits;
	uint8_t  halt_phase;
	bool     vdueb;
	running_device *maincpu, *z80pio, *speaker, *cassette, *centronics, *crtc;
	emu_timer *reset_timer, *cass_timer, *halfspeed_timer;
	attotime  cass_idle_since;       // when the detector stopped ticking
	const input_port_config *lines[8];

	// the screens
	const uint8_t *chargen;          // region "gfx1"
	uint8_t *vdueb_charrom, *vdueb_vram, *vdueb_colram;
	uint8_t  vdueb_regs[16];
	uint8_t  vdueb_index;
	uint8_t  cursor_mask[16];
	uint8_t  frame;
	uint8_t  palette_mode;
	// stored by the VDUEB update for its rows
	uint8_t  cursor_shown;
	uint16_t cursor_address;
	uint32_t config;
};

inline super80_state *super80_get_state(running_machine *machine)
{
	return static_cast<super80_state *>(machine->driver_data);
}

/* ----- machine/super80.cpp ----- */

void driver_init_super80(running_machine *machine);
void driver_init_super80v(running_machine *machine);
void machine_reset_super80(running_machine *machine);
void super80_vblank(running_device *device);
// One 5 us step of the cassette detector.
void super80_cass_tick(running_machine *machine);
extern const struct z80pio_interface super80_z80pio_intf;

void super80_f0_w(address_space *space, offs_t offset, uint8_t data);
void super80r_f0_w(address_space *space, offs_t offset, uint8_t data);
void super80_f1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t super80_f2_r(address_space *space, offs_t offset);
uint8_t super80_dc_r(address_space *space, offs_t offset);
void super80_dc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t super80_read_ff(address_space *space, offs_t offset);
uint8_t super80_pio_pb_value(running_machine *machine);
int super80_cart_load(running_device *image);

/* ----- video/super80.cpp ----- */

void video_start_super80(running_machine *machine);
void video_start_super80v(running_machine *machine);
uint32_t video_update_super80(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t video_update_super80d(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t video_update_super80e(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t video_update_super80m(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t video_update_super80v(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void video_eof_super80m(running_machine *machine);
void palette_init_super80m(running_machine *machine, const uint8_t *color_prom);
void super80v_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                         uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void super80v_10_w(address_space *space, offs_t offset, uint8_t data);
void super80v_11_w(address_space *space, offs_t offset, uint8_t data);
uint8_t super80v_low_r(address_space *space, offs_t offset);
void super80v_low_w(address_space *space, offs_t offset, uint8_t data);
uint8_t super80v_high_r(address_space *space, offs_t offset);
void super80v_high_w(address_space *space, offs_t offset, uint8_t data);
// Tables A and B of the colour models.
extern const uint32_t super80_palette_a[16], super80_palette_b[16];
extern const struct gfx_decode_entry super80_gfxdecode[], super80d_gfxdecode[], super80e_gfxdecode[],
	super80m_gfxdecode[], super80v_gfxdecode[];
