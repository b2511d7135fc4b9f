// ti85.h - the Z80 graphing calculators: the machine state shared by the
// driver, the machine logic and the LCD.
#pragma once

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <cstdint>

// Declares the one state record that the Z80 calculators' port handlers, start and reset functions
// and picture code share, so that separate source files work on the same registers. The start,
// reset, NVRAM and video start functions take the machine itself, the port handlers an address
// space and the picture updates a screen device; ti8x_state turns the machine into the record. The
// prototypes fall into two groups, machine logic and LCD, and both groups meet in the fields of
// the record.
struct input_port_config;
// The record holds pointers to these two types and no objects of them, so forward declarations are
// enough here.
struct emu_timer;

struct ti8x_calc_state
{
	// Supplies the alloc function that a machine configuration names as its driver data;
	// ti8x_state relies on driver_data having come from it.
	DRIVER_STATE_ALLOC(ti8x_calc_state)

	uint8_t model;           // 1 TI-81, 2 TI-82/83, 4 TI-83 Plus, 5 TI-85, 6 TI-86
	uint8_t power;
	// The "on" value is 8 and not 1, so test it against 0 and don't compare it with true.
	uint8_t lcd_enabled;     // 0 or 8
	uint8_t contrast;
	uint8_t lcd_base;        // TI-85 picture page
	uint8_t keypad_mask;
	uint8_t page_a, page_b;
	uint8_t mem_mode;        // TI-83 Plus memory map
	uint8_t port3_bit1;
	uint8_t on_int_enable, on_int_flag, timer_int_flag, on_key_down;
	uint8_t port2, port6, ti81_port7;
	uint8_t port4[3];
	uint8_t red_out, white_out, upper_nibble;

	// LCD controller
	uint8_t lcd_ram[768];
	uint8_t lcd_word8;
	uint8_t lcd_mode;
	int lcd_column, lcd_row;
	uint8_t lcd_z;

	// picture
	int bytes_per_row, rows;
	uint8_t *history;        // six frames
	// With six frames in the ring the index runs from 0 to 5, and the frame after 5 is 0.
	int newest;              // frame index of the newest of the ring

	uint8_t *rom;            // page 0
	uint32_t rom_pages;
	// The block differs between models, so take its bounds from ram_size and not from a fixed 32
	// KB.
	uint8_t *ram;            // the 32 KB at 0x8000, or the TI-86/83 Plus block
	uint32_t ram_size;
	bool paged;

	running_device *cpu, *speaker, *serial;
	address_space *program;
	const input_port_config *keys[8], *on_port, *serial_port, *dump_port;
	emu_timer *timer;
};

// Inline lets several source files include the header without duplicate definitions. The cast is
// unchecked: it holds only for machines whose driver data is a ti8x_calc_state.
inline ti8x_calc_state *ti8x_state(running_machine *machine) { return static_cast<ti8x_calc_state *>(machine->driver_data); }

/* ----- machine (machine/ti85.cpp) ----- */

void ti81_machine_start(running_machine *machine);
void ti82_machine_start(running_machine *machine);
void ti85_machine_start(running_machine *machine);
void ti86_machine_start(running_machine *machine);
void ti83p_machine_start(running_machine *machine);
// One reset is declared beside five start functions, so what differs between models has to be read
// from the state record.
void ti85_machine_reset(running_machine *machine);
void ti86_nvram(running_machine *machine, _voxa_file *file, int read_or_write);
void ti83p_nvram(running_machine *machine, _voxa_file *file, int read_or_write);
int ti8x_snapshot_load(running_device *image, const char *type, int file_size);

// In this handler form offset counts from the start of the mapped range, not from port 0, so a
// handler can't learn its port number from offset alone.
uint8_t ti85_port_0000_r(address_space *space, offs_t offset);
void ti85_port_0000_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti82_port_0000_r(address_space *space, offs_t offset);
void ti82_port_0000_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti83_port_0000_r(address_space *space, offs_t offset);
void ti83_port_0000_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti8x_keypad_r(address_space *space, offs_t offset);
void ti8x_keypad_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti85_port_0002_r(address_space *space, offs_t offset);
void ti85_port_0002_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti82_port_0002_r(address_space *space, offs_t offset);
void ti82_port_0002_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti83_port_0002_r(address_space *space, offs_t offset);
void ti83_port_0002_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti83p_port_0002_r(address_space *space, offs_t offset);
void ti83p_port_0002_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti85_port_0003_r(address_space *space, offs_t offset);
void ti85_port_0003_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti83_port_0003_r(address_space *space, offs_t offset);
void ti83_port_0003_w(address_space *space, offs_t offset, uint8_t data);
void ti83p_port_0003_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti85_port_0004_r(address_space *space, offs_t offset);
void ti85_port_0004_w(address_space *space, offs_t offset, uint8_t data);
void ti83p_port_0004_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti85_port_0005_r(address_space *space, offs_t offset);
void ti85_port_0005_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti85_port_0006_r(address_space *space, offs_t offset);
void ti85_port_0006_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti86_port_0005_r(address_space *space, offs_t offset);
void ti86_port_0005_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti86_port_0006_r(address_space *space, offs_t offset);
void ti86_port_0006_w(address_space *space, offs_t offset, uint8_t data);
void ti83p_port_0006_w(address_space *space, offs_t offset, uint8_t data);
void ti83p_port_0007_w(address_space *space, offs_t offset, uint8_t data);
void ti81_port_0007_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti85_port_0007_r(address_space *space, offs_t offset);
void ti85_port_0007_w(address_space *space, offs_t offset, uint8_t data);

/* ----- LCD (video/ti85.cpp) ----- */

uint8_t ti82_port_0010_r(address_space *space, offs_t offset);
void ti82_port_0010_w(address_space *space, offs_t offset, uint8_t data);
void ti83p_port_0010_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti82_port_0011_r(address_space *space, offs_t offset);
void ti82_port_0011_w(address_space *space, offs_t offset, uint8_t data);
// Pens are numbered contrast level x 7 + shade, so the shades 0 to 6 of one level are neighbours:
// level 2, shade 3 is pen 2 x 7 + 3 = 17.
void ti85_palette_init(running_machine *machine, const uint8_t *color_prom);
void ti85_video_start(running_machine *machine);
uint32_t ti85_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t ti82_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// the RGB of pen (contrast level x 7 + shade)
uint32_t ti85_palette_rgb(int pen);
