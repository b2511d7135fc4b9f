// dmadac.h - the DMA-driven DAC: blocks of 16-bit samples from a system's
// audio DMA, played from a 32,768-sample ring at a rate the driver sets.
//
// A device starts disabled, empty, at 44,100 Hz and unity volume (256). The
// driver sets the frequency (taking effect at the next global stream
// update) and enables it before transferring. Transfers beyond the free
// space of the ring are cut short and logged; disabling empties the ring.
// Every operation takes an array of devices and their count and applies to
// each in order.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void dmadac_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_DMADAC dmadac_get_info

// Channel c's frames start at data + c x channel_spacing and follow each
// other frame_spacing samples apart.
void dmadac_transfer(running_device **devlist, uint8_t num_channels, int channel_spacing, int frame_spacing,
                     int total_frames, const int16_t *data);
void dmadac_enable(running_device **devlist, uint8_t num_channels, uint8_t enable);
void dmadac_set_frequency(running_device **devlist, uint8_t num_channels, double frequency);
// 8.8 fixed point.
void dmadac_set_volume(running_device **devlist, uint8_t num_channels, uint16_t volume);
