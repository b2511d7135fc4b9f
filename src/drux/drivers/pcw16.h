// pcw16.h - the Amstrad PCW16: banking of ROM, flash and DRAM, interrupts,
// keyboard link, clock and system control in drivers/pcw16.cpp, the screen
// in video/pcw16.cpp.
//
// I/O ports (the whole 16-bit port address decodes):
//   1A w, 1C r, 1D rw, 1F rw  the PC floppy glue (offsets 2, 4, 5, 7 / 4)
//   20-27, 28-2F  NS16550 UARTs 1 and 2
//   E0-EF w  colour register n = data & 1F
//   F0-F3 rw bank of window n: 00-03 ROM block, 04-3F flash 0 block,
//            40-7F flash 1 block (& 3F), 80-FF DRAM block (& 7F)
//   F4 rw    keyboard data; F5 r keyboard status, w keyboard control
//   F7 r     timer ticks since the last read (then 0); w video control:
//            bits 0-4 border colour, 6 display on, 7 border from register 1
//   F8 r     interrupt status: 0 timer, 1 keyboard, 2 VBLANK, 3 UART 2,
//            4 UART 1, 6 floppy; w system control 2-6, 11, 12
//   F9-FF    clock: 1/256 s (w control, bit 0 running), seconds, minutes,
//            hours, day, month, year (read: bit 7 set while stopped)
//
// Its files:
//   tests   tests/drux/drivers/test_pcw16.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct pcw16_state
{
	uint32_t banks[4];
	uint32_t system_status;
	int      interrupt_counter;
	int      fdc_int_code;
	int      fdc_int_level;
	uint8_t  kbd_state, kbd_prev_state, kbd_shift_data, kbd_line_bits, kbd_line_output;
	uint8_t  kbd_parity[256];
	uint8_t  rtc_frac, rtc_sec, rtc_min, rtc_hour, rtc_day, rtc_month, rtc_year, rtc_month_len, rtc_ctrl;
	uint8_t  colour_palette[16];
	uint8_t  video_control;
	uint8_t *ram;   // the 2 MB of DRAM
};

pcw16_state *pcw16_get_state();

/* ----- video/pcw16.cpp ----- */

void pcw16_palette_init(running_machine *machine, const uint8_t *color_prom);
void pcw16_video_start(running_machine *machine);
uint32_t pcw16_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
