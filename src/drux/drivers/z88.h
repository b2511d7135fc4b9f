// z88.h - the Cambridge Z88: the BLINK gate array (banking, clock and
// timers, interrupts, keyboard, speaker, LCD addresses) in drivers/z88.cpp
// and the LCD in video/z88.cpp.
//
// BLINK ports (the low byte selects; the high byte is an operand):
//   r B1 STA   interrupt status: bit 0 TIME, 1, 2 KEY (reading clears bit 1)
//   r B2 KBD   AND of the key lines whose bit (8 + line) of the port is 0;
//              with INT bit 7 (KWAIT) set the CPU snoozes until a key
//   r B5 TSTA  timer status: 0 tick, 1 second, 2 minute (read, then cleared)
//   r D0-D4    TIM0 (5 ms ticks), TIM1 seconds, TIM2 minutes, TIM3, TIM4
//   w 70-74    PB0-PB3, SBR: the LCD's font and map addresses (13 bits:
//              data, then the port's high byte as bits 8-12)
//   w B0 COM   bit 2 RAM at 0000-1FFF, 4 timers held at 0, 6 speaker
//   w B1 INT   bit 0 GINT, 1 TIME, 7 KWAIT
//   w B4 TACK  clears TSTA bits; B5 TMK (stored only); B6 ACK
//   w D0-D3    SR0-SR3: bank of segment n (n x 4000): 00-1F ROM bank
//              (& 7) read only, 20-9F RAM (b - 20) x 4000, A0 up nothing
//
// Its files:
//   tests   tests/drux/drivers/test_z88.cpp
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct z88_blink
{
	uint8_t com, ints, sta, ack;
	uint8_t sr[4];
	uint8_t tack, tmk, tsta;
	uint8_t tim[5];
	uint16_t pb[4], sbr;
	uint32_t lores0, lores1, hires0, hires1, screen;   // LCD addresses
	bool snooze;
};

// The running machine's BLINK.
z88_blink *z88_get_blink();

// The memory behind an LCD address: ROM below 0x80000, then RAM.
const uint8_t *z88_lcd_memory(running_machine *machine, uint32_t address);

uint8_t z88_port_r(address_space *space, offs_t offset);
void z88_port_w(address_space *space, offs_t offset, uint8_t data);

/* ----- video/z88.cpp ----- */

void z88_palette_init(running_machine *machine, const uint8_t *color_prom);
uint32_t z88_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
