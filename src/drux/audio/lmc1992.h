// lmc1992.h - the LMC1992 tone, volume and fader control: it takes its
// settings as serial words over data, clock and enable lines. It makes no
// sound of its own and has no read access.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void lmc1992_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define LMC1992 lmc1992_get_info

// The three lines, one call per change.
void lmc1992_data_w(running_device *device, int state);
void lmc1992_clock_w(running_device *device, int state);
void lmc1992_enable_w(running_device *device, int state);

// The same three lines under the names of the microwire interface.
inline void lmc1992_set_data(running_device *device, int state) { lmc1992_data_w(device, state); }
inline void lmc1992_set_clock(running_device *device, int state) { lmc1992_clock_w(device, state); }
inline void lmc1992_set_enable(running_device *device, int state) { lmc1992_enable_w(device, state); }

// The settings, 6 bits each, as last set.
enum lmc1992_setting
{
	LMC1992_INPUT, LMC1992_BASS, LMC1992_TREBLE, LMC1992_VOLUME,
	LMC1992_FADER_RF, LMC1992_FADER_LF, LMC1992_FADER_RR, LMC1992_FADER_LR
};
int lmc1992_setting_value(running_device *device, lmc1992_setting setting);
