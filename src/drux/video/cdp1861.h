// cdp1861.h - the RCA CDP1861 video display controller: it times the frame
// for an 1802 (interrupt, EFx flag, DMA-out requests) and turns each DMA
// byte into eight one-bit pixels at the beam.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

struct cdp1861_interface
{
	const char *     cpu_tag;      // its clock times the DMA requests
	const char *     screen_tag;
	devcb_write_line out_int_func;
	devcb_write_line out_dmao_func;
	devcb_write_line out_efx_func;
};

void cdp1861_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CDP1861 cdp1861_device_info

void cdp1861_dispon_w(running_device *device, int level);
void cdp1861_display_off_w(running_device *device, int level);
// The pulses (1 then 0) the systems' port decodes give those inputs.
inline void cdp1861_pulse_dispon(running_device *device)
{
	cdp1861_dispon_w(device, 1);
	cdp1861_dispon_w(device, 0);
}
inline void cdp1861_pulse_display_off(running_device *device)
{
	cdp1861_display_off_w(device, 1);
	cdp1861_display_off_w(device, 0);
}
void cdp1861_dma_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1861_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);

void cdp1861_int_tick(running_machine *machine, void *ptr, int32_t param);
void cdp1861_efx_tick(running_machine *machine, void *ptr, int32_t param);
void cdp1861_dma_tick(running_machine *machine, void *ptr, int32_t param);
