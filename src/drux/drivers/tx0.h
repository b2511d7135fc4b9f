// tx0.h - the MIT TX-0 systems: what the driver, machine and video files
// share.
//
// The screen (896 x 672) holds the CRT window (512 x 512) at the top left,
// the console's lamps and switches (272 x 264) at (512, 0) and the
// typewriter paper (640 x 160) at (0, 512).
#pragma once

#include "emu/cpu/tx0/tx0.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct tx0_driver_state
{
	DRIVER_STATE_ALLOC(tx0_driver_state)

	// paper-tape reader
	uint8_t    reader_motor_on;
	uint8_t    reader_active;       // a read command is in progress
	int        reader_line_count;   // 2 bits; 3 reads one line, 1 three; done at the wrap to 0
	emu_timer *reader_timer;
	emu_timer *punch_timer;
	emu_timer *print_timer;
	emu_timer *display_timer;

	// console and keyboard
	int        tsr_index;           // 0 TBR, 1 TAC, 2..17 TSS00..TSS17
	uint32_t   old_control_keys;
	uint32_t   old_switch_keys;
	uint32_t   old_typewriter_keys[4];

	// video
	bitmap_t * crt_bitmap;          // the CRT window's pixels, kept between frames
	bitmap_t * panel_bitmap;
	bitmap_t * typewriter_bitmap;
	int        typewriter_column;   // 0..80; 80: the line is full
	int        typewriter_upper_case;
};

inline tx0_driver_state *tx0_get_state(running_machine *machine)
{
	return static_cast<tx0_driver_state *>(machine->driver_data);
}

enum
{
	TX0_CRT_SIZE = 512,
	TX0_PANEL_X = 512, TX0_PANEL_WIDTH = 272, TX0_PANEL_HEIGHT = 264,
	TX0_PAPER_Y = 512, TX0_PAPER_WIDTH = 640, TX0_PAPER_HEIGHT = 160,
	TX0_PALETTE_PENS = 81, TX0_PALETTE_COLOURS = 75,
};

// The CPU's configuration record: the ten I/O routines.
extern const tx0_config tx0_io_config;

// machine/tx0.cpp
void tx0_machine_start(running_machine *machine);
void tx0_machine_reset(running_machine *machine);
void tx0_vblank_interrupt(running_device *cpu);
void tx0_reader_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void tx0_punch_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void tx0_typewriter_get_info(const device_config *device, uint32_t state, deviceinfo *info);

// video/tx0.cpp
void tx0_palette_init(running_machine *machine, const uint8_t *color_prom);
void tx0_driver_init(running_machine *machine);
void tx0_video_start(running_machine *machine);
uint32_t tx0_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Prints one typewriter code on the paper (also the keyboard's echo).
void tx0_typewriter_drawchar(running_machine *machine, int code);
