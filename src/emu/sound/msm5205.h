// msm5205.h - the OKI MSM5205: one ADPCM voice decoding one code per VCLK
// period from codes the host feeds it.
//
//   input       meaning
//   data        the code for the next VCLK: 4 bits, or 3 bits (bit 2 the
//               sign) fed to the 4-bit table shifted left by one
//   VCLK        master mode: the clock divided by 96, 48 or 64; slave
//               mode: falling edges written by the host
//   reset       while high every VCLK gives signal 0 and step 0
//   play mode   bits 0-1: divider 96, 48, 64, or slave (3);
//               bit 2: 4-bit codes, else 3-bit
//
// Each VCLK first calls the configured VCLK routine (which usually feeds
// the next code), then decodes. The signal (-2048..2047, from 0 at reset)
// holds between VCLKs; the stream runs at the clock and outputs signal x 16.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

// Play modes: divider and code width.
enum
{
	MSM5205_S96_3B = 0,
	MSM5205_S48_3B = 1,
	MSM5205_S64_3B = 2,
	MSM5205_SEX_3B = 3,   // slave mode
	MSM5205_S96_4B = 4,
	MSM5205_S48_4B = 5,
	MSM5205_S64_4B = 6,
	MSM5205_SEX_4B = 7
};

struct msm5205_interface
{
	void (*vclk_callback)(running_device *device);   // may be null
	int select;                                      // play mode at start and reset
};

void msm5205_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_MSM5205 msm5205_get_info

// The reset input; it takes effect at the next VCLK.
void msm5205_reset_w(running_device *device, int level);
void msm5205_data_w(running_device *device, int data);
// Slave-mode VCLK: a falling edge decodes. Logged and ignored in master mode.
void msm5205_vclk_w(running_device *device, int level);
void msm5205_playmode_w(running_device *device, int select);
// 100 = unity.
void msm5205_set_volume(running_device *device, int volume);
