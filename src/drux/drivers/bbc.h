// bbc.h - the BBC Micro model A, B, B+ (64K and 128K) and the Master: the
// driver state shared by the maps (drivers/bbc.cpp), the paging, VIA,
// keyboard, tape and disc glue (machine/bbc.cpp) and the video ULA
// (video/bbc.cpp).
//
// Its files:
//   chips   src/emu/machine/via6522.*, acia6850.*, mc146818.*,
//           src/emu/sound/sn76496.*, src/drux/machine/upd7002.*, i8271.*,
//           wd17xx.*, src/drux/video/crtc6845g.*, src/emu/video/saa5050.*
//   tests   tests/drux/drivers/test_bbc.cpp
//
// Regions: "maincpu" holds the RAM (model B+ and Master: 8000-AFFF paged
// RAM, B000-FFFF the shadow RAM for 3000-7FFF; the Master keeps its
// C000-DFFF RAM at 9000-AFFF); "user1" the sideways ROM slots (slot n at
// 0x4000 x n) and the operating system at 0x40000 (0x10000 on model A);
// "user2" the model B's disc filing system ROMs, one slot per "DFS SELECT"
// value; "disks" the Opus RAM disc.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

#define BBC_SCREEN_WIDTH  800
#define BBC_SCREEN_HEIGHT 300

// The sources of the 6502's IRQ line, ORed.
enum
{
	BBC_IRQ_VIA0 = 1,
	BBC_IRQ_VIA1 = 2,
	BBC_IRQ_ACIA = 4,
	BBC_IRQ_ACCCON = 8
};

struct bbc_state
{
	DRIVER_STATE_ALLOC(bbc_state)

	bool master;   // set by the Master's driver init

	// devices and regions, looked up at start
	running_device *maincpu, *via0, *via1, *sn, *acia, *upd7002, *i8271, *wd177x, *cassette, *centronics, *screen;
	uint8_t *ram, *user1, *user2, *disks;
	uint32_t ram_size, user1_size, user2_size, disks_size;
	const input_port_config *cols[16];
	const input_port_config *in0, *joy[4];

	int irq_sources;

	// paging
	int rom_select;        // the selected sideways slot
	int paged_ram;         // B+ and Master: RAM at 8000
	int vdusel;            // shadow display
	int acccon;            // the Master's last ACCCON value
	int acccon_irr, acccon_tst, acccon_ifj, acccon_itu, acccon_y, acccon_x, acccon_e, acccon_d;
	int dfs_type;          // model B: "DFS SELECT"
	int sram_type;         // model B: "Sideways RAM Type" >> 3
	int ram32k;            // model B: "Main Ram Size" 32K
	int userport_b;        // last value out of the user VIA's port B (Solidisk bank)

	// the system VIA's glue
	uint8_t bus;           // the slow data bus byte
	uint8_t latch;         // the addressable latch
	int rtc_as, rtc_ce;
	int column;            // autoscan column

	// tape
	emu_timer *tape_timer;
	double last_level;
	int tick;
	int len[4];            // L0 (newest) .. L3
	int tone;
	int serial_ula;        // the serial ULA's control register (bit 6: RS423, not cassette)
	int tape_bit;          // the demodulated tape bit on the ACIA's receive input
	int tape_cells;        // cells of the current bit heard (four a bit at 300 baud)

	// discs
	int drive_control;
	int wd_nmi_enable;
	int wd_level;          // (INTRQ or DRQ) and NMI enable, as last seen
	int wd_intrq, wd_drq;
	int i8271_level;
	int opus_page;

	// video ULA
	int ula_control;
	int palette_flash[16], palette_other[16];
	const int *palette;    // the table in use
	int pixels_per_byte, pixel_width, char_width, hstart, vstart;
	int teletext;          // the teletext draw routine is selected
	int cursor_width;
	int screen_table;      // (C0, C1) of the latch: C0 + 2 C1
	uint8_t *screen_base;
	uint16_t screen_tables[4][0x4000];
	uint8_t gather[256];

	// beam
	bitmap_t *bitmap;
	int line;
	uint16_t *row;         // null when the line is outside the screen
	int x;
	int ra, de, hsync, vsync;
	int display_active;
	int teletext_de;       // 0x80 while DE is on
	uint8_t prev_char;
	int cursor_active, cursor_count, cursor_xor;
};

inline bbc_state *bbc_get_state(running_machine *machine)
{
	return static_cast<bbc_state *>(machine->driver_data);
}

/* ----- machine/bbc.cpp ----- */

void bbc_driver_init(running_machine *machine);
void bbcm_driver_init(running_machine *machine);
void bbc_set_irq(running_machine *machine, int source, int state);

uint8_t bbc_fe_r(address_space *space, offs_t offset);
void bbc_page_selecta_w(address_space *space, offs_t offset, uint8_t data);
void bbc_page_selectb_w(address_space *space, offs_t offset, uint8_t data);
void bbc_page_selectbp_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorya1_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memoryb3_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memoryb4_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybp1_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybp2_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybp4_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybp4_128_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybp6_128_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybm1_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybm2_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybm4_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybm5_w(address_space *space, offs_t offset, uint8_t data);
void bbc_memorybm7_w(address_space *space, offs_t offset, uint8_t data);
uint8_t bbcm_r(address_space *space, offs_t offset);
void bbcm_w(address_space *space, offs_t offset, uint8_t data);

void bbc_SerialULA_w(address_space *space, offs_t offset, uint8_t data);
uint8_t bbc_disc_r(address_space *space, offs_t offset);
void bbc_disc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t bbc_wd1770_read(address_space *space, offs_t offset);
void bbc_wd1770_write(address_space *space, offs_t offset, uint8_t data);
uint8_t bbc_opus_read(address_space *space, offs_t offset);
void bbc_opus_write(address_space *space, offs_t offset, uint8_t data);

void bbca_machine_reset(running_machine *machine);
void bbcb_machine_start(running_machine *machine);
void bbcb_machine_reset(running_machine *machine);
void bbcbp_machine_start(running_machine *machine);
void bbcbp_machine_reset(running_machine *machine);
void bbcm_machine_start(running_machine *machine);
void bbcm_machine_reset(running_machine *machine);

void bbc_vblank_interrupt(running_device *device);
void bbc_keyscan(running_device *device);
int bbc_cart_load(running_device *image);

// The interface records of the chips, for the machine configurations.
extern const struct via6522_interface bbc_system_via;
extern const struct via6522_interface bbc_user_via;
extern const struct uPD7002_interface bbc_uPD7002;
extern const struct acia6850_interface bbc_acia6850_interface;
extern const struct i8271_interface bbc_i8271_interface;
extern const struct wd17xx_interface bbc_wd17xx_interface;
extern const struct centronics_interface bbc_centronics_config;

/* ----- video/bbc.cpp ----- */

uint8_t bbc_6845_r(address_space *space, offs_t offset);
void bbc_6845_w(address_space *space, offs_t offset, uint8_t data);
void bbc_videoULA_w(address_space *space, offs_t offset, uint8_t data);
void bbc_palette_init(running_machine *machine, const uint8_t *);
void bbca_video_start(running_machine *machine);
void bbcb_video_start(running_machine *machine);
void bbcbp_video_start(running_machine *machine);
void bbcm_video_start(running_machine *machine);
uint32_t bbc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Builds the four screen address tables for 16K or 32K of RAM.
void bbc_setscreenstart(bbc_state *state, int ram32k);
void bbc_select_screen_table(bbc_state *state, int c0, int c1);
void bbc_set_shadow_display(bbc_state *state, int shadow);
