// electron.h - the Acorn Electron: the driver state shared by the maps
// (drivers/electron.cpp), the ULA's registers, keyboard, interrupts, tone
// and cassette receiver (machine/electron.cpp) and its scanline video
// (video/electron.cpp).
//
// Its files:
//   formats src/drux/formats/uef_cas.*
//   tests   tests/drux/drivers/test_electron.cpp
//
// Regions: "maincpu" the 32K of RAM at 0000-7FFF; "user1" the ROM pages
// (page n at 0x4000 x n; BASIC in pages 10 and 11) and the operating
// system at 0x40000.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

#define ELECTRON_LINES        312
#define ELECTRON_VISIBLE      256
#define ELECTRON_WIDTH        640

// ULA interrupt status bits.
enum
{
	ELECTRON_IRQ_MASTER = 0x01,
	ELECTRON_IRQ_POWER_ON = 0x02,
	ELECTRON_IRQ_DISPLAY_END = 0x04,
	ELECTRON_IRQ_RTC = 0x08,
	ELECTRON_IRQ_RECEIVE_FULL = 0x10,
	ELECTRON_IRQ_HIGH_TONE = 0x40
};

struct electron_state
{
	DRIVER_STATE_ALLOC(electron_state)

	running_device *maincpu, *cassette, *beep, *screen;
	uint8_t *ram, *user1;
	const input_port_config *lines[14];

	// ULA
	uint8_t interrupt_status, interrupt_control;
	int rompage;                 // 8 while the keyboard is over 8000-BFFF
	int communication_mode;      // 0 cassette input, 1 sound, 2-3 other, 4 none
	int screen_mode;
	int cassette_motor, capslock;
	uint16_t screen_start, screen_base, screen_size;
	uint16_t screen_addr;        // the scanline address, an offset into the screen area
	uint8_t palette[16];

	// cassette receiver
	emu_timer *tape_timer;
	uint32_t tape_shift;
	int tape_steps, bit_count;
	uint8_t tape_byte;
	int start_bit, stop_bit, high_tone_set, tape_running;

	// video
	emu_timer *scanline_timer;
	int scanline;
	bitmap_t *bitmap;            // the frame as drawn line by line
	uint8_t map4[256], map16[256];
};

inline electron_state *electron_get_state(running_machine *machine)
{
	return static_cast<electron_state *>(machine->driver_data);
}

/* ----- machine/electron.cpp ----- */

void electron_machine_start(running_machine *machine);
uint8_t electron_ula_r(address_space *space, offs_t offset);
void electron_ula_w(address_space *space, offs_t offset, uint8_t data);
uint8_t electron_jim_r(address_space *space, offs_t offset);
void electron_jim_w(address_space *space, offs_t offset, uint8_t data);
uint8_t electron_1mhz_r(address_space *space, offs_t offset);
void electron_1mhz_w(address_space *space, offs_t offset, uint8_t data);
uint8_t electron_read_keyboard(address_space *space, offs_t offset);
// Sets (set != 0) or clears status bits and follows them on the IRQ line.
void electron_interrupt_handler(running_machine *machine, int set, uint8_t mask);

/* ----- video/electron.cpp ----- */

void electron_video_start(running_machine *machine);
uint32_t electron_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
