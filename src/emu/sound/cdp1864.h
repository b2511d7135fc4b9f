// cdp1864.h - the RCA CDP1864 colour video chip: it takes its picture by
// DMA from an 1802, one byte (eight pixels) a DMA cycle, paces the CPU with
// an interrupt and an EF flag per frame, and has a tone generator with an
// 8-bit divider latch.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct cdp1864_interface
{
	const char *     cpu_tag;      // its clock sets the tone
	const char *     screen_tag;
	int32_t          unused;
	devcb_read_line  in_colour[3]; // colour bits 0-2 of the current DMA byte's pixels
	devcb_write_line out_int;
	devcb_write_line out_dma;
	devcb_write_line out_efx;
	double           res_r, res_g, res_b, res_bkg;   // the palette's weights
};

void cdp1864_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CDP1864 cdp1864_get_info

// Display on and off (reads that return 0xff), the background step.
uint8_t cdp1864_dispon_r(running_device *device, uint32_t offset);
uint8_t cdp1864_dispoff_r(running_device *device, uint32_t offset);
void cdp1864_step_bgcolor_w(running_device *device, uint32_t offset, uint8_t data);
// A level of 0 clears colour-on; only reset sets it again.
void cdp1864_con_w(running_device *device, int level);
// Audio output enable; 0 also puts 0x35 in the latch.
void cdp1864_aoe_w(running_device *device, int level);
void cdp1864_tone_latch_w(running_device *device, uint32_t offset, uint8_t data);
// One DMA byte, drawn at the beam.
void cdp1864_dma_byte_w(running_device *device, uint32_t offset, uint8_t data);
// From the screen update: shows the received frame and clears it.
void cdp1864_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);

// The timers' callbacks.
void cdp1864_int_tick(running_machine *machine, void *ptr, int32_t param);
void cdp1864_efx_tick(running_machine *machine, void *ptr, int32_t param);
void cdp1864_dma_tick(running_machine *machine, void *ptr, int32_t param);
