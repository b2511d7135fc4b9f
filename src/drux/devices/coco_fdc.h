// coco_fdc.h - the floppy controller cartridge boards of the CoCo and
// Dragon slots ("coco_fdc", "dragon_fdc"): a WD17xx on the machine's
// "floppy0".."floppy3", its drive, side and density inputs from a control
// latch, its INTRQ and DRQ turned into the slot's NMI, HALT and CART lines.
// The CoCo board also carries a Disto clock (MSM6242 "disto", registers at
// 0xFF50/0xFF51) and a Cloud-9 clock (DS1315 "cloud9", at 0xFF78-0xFF7C),
// chosen by the machine's "real_time_clock" port (COCO_RTC_PORT).
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"

void coco_fdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void dragon_fdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COCO_FDC coco_fdc_get_info
#define DRAGON_FDC dragon_fdc_get_info

enum
{
	COCO_RTC_DISTO  = 0,
	COCO_RTC_CLOUD9 = 1
};

// The configuration port that chooses the CoCo board's clock.
#define COCO_RTC_PORT                                        \
	PORT_START("real_time_clock")                            \
	PORT_CONFNAME(0x03, COCO_RTC_DISTO, "Real Time Clock")   \
	PORT_CONFSETTING(COCO_RTC_DISTO, "Disto")                \
	PORT_CONFSETTING(COCO_RTC_CLOUD9, "Cloud-9")

// The board's control latch, for tests and the debugger.
uint8_t coco_fdc_get_latch(running_device *pcb);
