// svision.h - the Supervision's driver globals and its custom sound device.
//
// Registers 0x2000-0x3FFF (offset into svision_regs):
//   00 LCD width   02/03 horizontal / vertical scroll   10-17 tone channels
//   18-1C sound DMA   20 JOY   21/22 link port   23 timer start
//   24/25 read: clear the timer / DMA flag   26 control   27 flags
//   28-2A noise   (tvlinkp) 0E fixed palette, 800-807 palette colours
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct svision_pet_link
{
	int state;   // 0-31
	int on;
	int clock, data;
	uint8_t input;
};

struct svision_tvlink_palette
{
	uint16_t colour[4];   // 15-bit RGB
	int fixed;            // register 0x0E's palette selected
};

extern uint8_t svision_regs[0x2000];
extern svision_pet_link svision_pet;
extern svision_tvlink_palette tvlink_palette;
extern int svision_timer_flag;

// The main CPU's IRQ line from the timer and DMA flags and register 0x26.
void svision_irq_update(running_machine *machine);

// The sound device ("Super Vision Custom"): output 0 left, 1 right.
void svision_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SVISION svision_sound_get_info

void svision_channel_w(running_device *device, int channel, int reg, uint8_t data);
void svision_dma_reg_w(running_device *device, int reg, uint8_t data);
void svision_noise_reg_w(running_device *device, int reg, uint8_t data);
// Once per frame: the tone and noise counts run down.
void svision_sound_decrement(running_device *device);
// The DMA interrupt flag, set when a transfer ends.
int svision_dma_finished(running_device *device);
void svision_clear_dma_finished(running_device *device);
