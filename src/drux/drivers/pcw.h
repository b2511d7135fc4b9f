// pcw.h - the Amstrad PCW 8256 family: the records, maps and ports in
// drivers/pcw.cpp, the banking, timer, floppy routing and system control
// there too, and the roller-RAM screen in video/pcw.cpp.
//
// I/O ports:
//   00-7F  rw uPD765: odd the data register, even the status (writes ignored)
//   80-EF  rw expansion: 9F Kempston, E0 Spectravideo (EXTRA bit 5), E1/E3 7F,
//             85 FE, others FF; writes logged only
//   F0-F3  w  bank of window n: bit 7 set = block (v & 7F) for both sides;
//             else read (v >> 4) & 7, write v & 7 unless forced (F4)
//   F4     r  bit 5 floppy interrupt, 0-3 ticks since the last read (then 0),
//             4 and 6 EXTRA; w force bits: window 0 bit 7, 1 bit 4, 2 bit 6,
//             3 bit 5 make v & 7 both sides
//   F5     w  roller table address: bits 5-7 the 16K block, 0-4 the 512 bytes
//   F6     w  the table entry of the first line
//   F7     w  video control: bit 7 inverse, bit 6 display on
//   F8     r  as F4 without the clear; w system control codes 0-12
//   FC-FD  printer (8256, 8512, 9256: reads FF) or parallel port (9512, PCW10)
// A read block of 3 shows the keyboard (LINE0-LINE15) at the window's top
// 16 bytes. Reset puts the 256-byte boot program at RAM 2, behind two NOPs.
//
// Its files:
//   tests   tests/drux/drivers/test_pcw.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct pcw_state
{
	uint8_t  banks[4];
	uint8_t  bank_force;
	uint32_t system_status;        // bit 5: the floppy interrupt is active
	int      fdc_interrupt_code;   // 0 NMI, 1 INT, 2 none
	bool     nmi_flag;
	bool     timer_irq_flag;
	int      interrupt_counter;    // 0-15
	bool     keyboard_shown[4];    // the window's top 16 bytes read the keyboard
	uint32_t roller_ram_addr;
	uint16_t roller_ram_offset;
	uint8_t  vdu_video_control_register;
	uint8_t *ram;
	uint32_t ram_size;
};

// The running machine's PCW state.
pcw_state *pcw_get_state();

/* ----- video/pcw.cpp ----- */

// Fills x0-x1, y0-y1 (inclusive, clipped by the bitmap) with a pen; the
// PCW16's screen uses it too.
inline void pcw_fill_box(bitmap_t *bitmap, int x0, int y0, int x1, int y1, uint16_t pen)
{
	rectangle r;
	r.min_x = x0;
	r.min_y = y0;
	r.max_x = x1;
	r.max_y = y1;
	bitmap_fill_rect(bitmap, &r, pen);
}

void pcw_palette_init(running_machine *machine, const uint8_t *color_prom);
void pcw_video_start(running_machine *machine);
uint32_t pcw_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
