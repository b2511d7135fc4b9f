// cdp1869.h - the RCA CDP1869 video interface system: programmed by the
// 1802's output instructions 3-7, it shows a page of character codes from
// page memory with patterns from character memory, signals the predisplay
// period on PRD, and has a tone generator (its white-noise registers are
// kept but make no sound).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

typedef uint8_t (*cdp1869_char_read_func)(running_device *device, uint16_t pma, uint8_t cma);
typedef void (*cdp1869_char_write_func)(running_device *device, uint16_t pma, uint8_t cma, uint8_t data);

struct cdp1869_interface
{
	const char *            cpu_tag;      // the output handlers read its X and R(X)
	const char *            screen_tag;
	int32_t                 colour_clock; // not read by the chip
	devcb_read_line         in_pal_ntsc;  // non-zero: PAL; absent: NTSC
	devcb_read8             in_pageram;
	devcb_write8            out_pageram;
	cdp1869_char_read_func  in_pcb;       // bit 0: the page colour bit
	cdp1869_char_read_func  in_charram;   // required
	cdp1869_char_write_func out_charram;  // may be absent
	devcb_write_line        out_prd;
};

void cdp1869_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_CDP1869 cdp1869_get_info

void cdp1869_out3_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1869_out4_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1869_out5_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1869_out6_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1869_out7_w(running_device *device, uint32_t offset, uint8_t data);

uint8_t cdp1869_pageram_r(running_device *device, uint32_t offset);
void cdp1869_pageram_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t cdp1869_charram_r(running_device *device, uint32_t offset);
void cdp1869_charram_w(running_device *device, uint32_t offset, uint8_t data);

int cdp1869_prd_r(running_device *device);
void cdp1869_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// The machine's palette initialisation: 72 entries.
void cdp1869_palette_init(running_machine *machine, const uint8_t *colorprom);
// The PRD timer's callback: the level is the parameter.
void prd_changed_tick(running_machine *machine, void *ptr, int32_t level);
