// amstrad.h - the Amstrad CPC464, CPC664, CPC6128, the KC Compact, the
// Aleste 520EX, the CPC464+, CPC6128+ and the GX4000: the driver state
// shared by the records (drivers/amstrad.cpp), the gate array, banking, I/O
// decoding and Plus ASIC (machine/amstrad.cpp), the screen (video/amstrad.cpp)
// and the cartridge and snapshot loaders (formats/amstrad_*.cpp).
//
// The chip glue keeps its state in one process-wide record serving the
// running machine; machine start and reset set it up.
//
// "maincpu" of the CPC-type systems: 0x10000 the lower ROM, 0x14000 BASIC,
// 0x18000 the disc ROM, 0x1C000 the Multiface ROM (cpc6128 family only).
// On the Plus and GX4000 "maincpu" holds the cartridge (32 pages of 16 KB)
// and "user1" the ASIC RAM.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// The system types.
enum
{
	SYSTEM_CPC = 0,    // also the KC Compact
	SYSTEM_ALESTE = 1,
	SYSTEM_PLUS = 2,   // CPC464+ and CPC6128+
	SYSTEM_GX4000 = 3
};

// Multiface flags.
enum
{
	MULTIFACE_RAM_ROM_ENABLED = 0x01,
	MULTIFACE_VISIBLE = 0x02,
	MULTIFACE_STOP_BUTTON_PRESSED = 0x04
};

// A CRTC row routine: bitmap row y from x = 0, x_count character columns.
typedef void (*amstrad_row_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                 uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);

// The Plus ASIC (machine/amstrad_asic.cpp). Its registers live in its RAM;
// these are the copies and counters the ASIC keeps besides.
struct amstrad_asic_dma
{
	uint16_t addr;        // the list address
	uint16_t loop_addr;   // the REPEAT a LOOP returns to
	int loop_count;       // REPEAT count left
	int pause;            // PAUSE count left
	int prescaler;        // prescaler ticks left of the current pause step
};

struct amstrad_asic_state
{
	uint8_t *ram;             // "user1", 16 KB
	int enabled;              // its register page is installed over 0x4000-0x7FFF
	int locked;               // 1 until the unlock sequence
	int seqptr;               // position in the unlock sequence
	int prev_select;          // the CRTC register-select value written before
	uint8_t rmr2;             // the ROM mapping register: bits 0-2 page, 4-3 where
	int pri_line;             // the raster interrupt line (0 = the 52-line one)
	int irq_source;           // 6 the raster interrupt, 2c DMA channel c
	int dma_irq_flag;         // bit 0 of the IM 2 vector register as last written
	uint8_t dma_control;      // the control byte as written: bits 0-2 the channel enables
	amstrad_asic_dma dma[3];
	uint16_t split_ma;        // the MA seen at the split-screen line
	uint16_t split_saved;     // the split-screen address taken there
};

struct amstrad_state
{
	DRIVER_STATE_ALLOC(amstrad_state)

	int system_type;

	// devices and regions, looked up at start
	running_device *maincpu, *crtc, *ppi, *ay, *cassette, *centronics, *fdc, *rtc, *screen;
	uint8_t *maincpu_region;
	uint32_t maincpu_size;
	uint8_t *ram;           // "druxram"
	uint32_t ram_size;

	// gate array
	int pen_selected;
	uint16_t pen_table[17];
	uint8_t mode_rom;       // function 2
	uint8_t ram_config;     // function 3
	int upper_rom;          // the ROM-select port
	uint8_t *r[4], *w[4];   // the RAM slots, read and write
	uint8_t *upper_rom_table[256];
	int line_counter;
	int vsync_delay;
	int vsync_level;
	int hsync_level;
	int int_line;           // the Z80's INT as the gate array drives it

	// Aleste
	uint8_t extend;
	uint8_t mapper[4];
	int fdc_int;

	// PPI and sound
	uint8_t ppi_a_latch;
	uint8_t psg_read;
	uint8_t psg_reg;
	uint8_t ppi_c, ppi_c_prev;
	int psg_function;
	int kbd_row;
	int rtc_function;
	uint8_t ppi_b_latch;
	int printer_bit7;       // CPC6128+: a select of CRTC register 12 arms it
	int crtc_reg;           // the last CRTC register selected
	const input_port_config *rows[11];

	// video
	amstrad_row_func renderer;
	uint8_t mode0_table[256][2];
	uint8_t mode1_table[256][4];

	// Multiface Two
	uint8_t *multiface_ram;  // 8 KB, null where the machine has none
	int multiface_flags;

	// Plus ASIC
	amstrad_asic_state asic;
};

inline amstrad_state *amstrad_get_state(running_machine *machine)
{
	return static_cast<amstrad_state *>(machine->driver_data);
}

// The CPC colour table: hardware colour n as 0xRRGGBB, and the green monitor's G.
extern const uint32_t amstrad_cpc_colours[32];
extern const uint8_t amstrad_cpc_greens[32];

/* ----- drivers/amstrad.cpp ----- */

void aleste_driver_init(running_machine *machine);
void amstrad_monitor_changed(running_machine *machine);

/* ----- machine/amstrad.cpp: gate array, banking, interrupts, resets ----- */

void amstrad_gate_array_w(running_machine *machine, uint8_t data);
void amstrad_apply_ram_config(running_machine *machine);
void amstrad_set_lower_rom(running_machine *machine);
void amstrad_set_upper_rom(running_machine *machine);
void amstrad_rethink_memory(running_machine *machine);
void amstrad_cpc_hsync_changed(running_device *device, int state);
void amstrad_vsync_changed(running_device *device, int state);
int32_t amstrad_cpc_irq_ack(running_device *device, int32_t line);
void amstrad_common_init(running_machine *machine);

void amstrad_cpc_machine_start(running_machine *machine);
void kccomp_machine_start(running_machine *machine);
void aleste_machine_start(running_machine *machine);
void amstrad_plus_machine_start(running_machine *machine);
void gx4000_machine_start(running_machine *machine);
void amstrad_cpc_machine_reset(running_machine *machine);
void kccomp_machine_reset(running_machine *machine);
void aleste_machine_reset(running_machine *machine);
void amstrad_plus_machine_reset(running_machine *machine);
void gx4000_machine_reset(running_machine *machine);

/* ----- machine/amstrad.cpp: I/O decoding, PPI, keyboard, sound ----- */

uint8_t amstrad_cpc_io_r(address_space *space, offs_t offset);
void amstrad_cpc_io_w(address_space *space, offs_t offset, uint8_t data);
uint8_t amstrad_ppi_port_a_r(running_device *device, uint32_t offset);
void amstrad_ppi_port_a_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t amstrad_ppi_port_b_r(running_device *device, uint32_t offset);
void amstrad_ppi_port_c_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t amstrad_psg_port_a_r(const address_space *space, uint32_t offset);
void amstrad_psg_update(running_machine *machine);
void amstrad_fdc_interrupt(running_device *device, int state);

/* ----- video/amstrad.cpp ----- */

void amstrad_video_start(running_machine *machine);
uint32_t amstrad_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void amstrad_video_eof(running_machine *machine);
void amstrad_cpc_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                            uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_cpc_update_row_mode0(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_cpc_update_row_mode1(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_cpc_update_row_mode2(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_cpc_update_row_mode3(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void aleste_update_row_hires4(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                              uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void aleste_update_row_hires16(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                               uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_cpc_palette_init(running_machine *machine, const uint8_t *);
void amstrad_cpc_green_palette_init(running_machine *machine, const uint8_t *);
void kccomp_palette_init(running_machine *machine, const uint8_t *);
void aleste_palette_init(running_machine *machine, const uint8_t *);
void amstrad_plus_palette_init(running_machine *machine, const uint8_t *);

/* ----- the Plus ASIC, cartridges, snapshots, Multiface (developer B) ----- */

// ASIC
void amstrad_plus_asic_reset(running_machine *machine);
void amstrad_plus_set_lower_rom(running_machine *machine);
void amstrad_plus_rmr2_w(running_machine *machine, uint8_t data);
void amstrad_plus_seqcheck(running_machine *machine, uint8_t data);
void amstrad_plus_hsync_changed(running_device *device, int state);
int32_t amstrad_plus_irq_ack(running_device *device, int32_t line);
void amstrad_plus_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                             uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_plus_update_row_mode0(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_plus_update_row_mode1(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_plus_update_row_mode2(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void amstrad_plus_update_row_mode3(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
// Cartridges (formats/amstrad_cpr.cpp)
int amstrad_plus_cart_load(running_device *image);
void amstrad_plus_dma_step(running_machine *machine, int channel);
uint8_t amstrad_plus_asic_4000_r(address_space *space, offs_t offset);
void amstrad_plus_asic_4000_w(address_space *space, offs_t offset, uint8_t data);
uint8_t amstrad_plus_asic_6000_r(address_space *space, offs_t offset);
void amstrad_plus_asic_6000_w(address_space *space, offs_t offset, uint8_t data);
// Snapshots (formats/amstrad_sna.cpp)
int amstrad_sna_load(running_device *image, const char *file_type, int file_size);
// Multiface Two
void multiface_rethink_memory(running_machine *machine);
void multiface_io_write(running_machine *machine, offs_t offset, uint8_t data);
void multiface_stop(running_machine *machine);
