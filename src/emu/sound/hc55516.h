// hc55516.h - CVSD decoders: the HC-55516, MC3417 and MC3418.
//
// Each active clock edge moves the integrator up (data bit 1) or down (0) by
// the current step, then lets it leak towards zero (x e^-1/16). The step
// grows towards 1.0954 while the last 3 (HC-55516, MC3417) or 4 (MC3418) bits
// agree and decays towards 0.0416 otherwise (both by e^-1/64). The output is
// integrator x 10,000 through a soft limiter, t / (1 + |t| / 32,768), drawn
// as a straight line across each stream update. The stream runs at 192 kHz.
//
//   chip       active edge   bits that must agree   reset
//   HC-55516   rising        3                      clears the clock level
//   MC3417     falling       3                      none
//   MC3418     falling       4                      none
//
// With a device clock of 0 the system drives the clock line
// (hc55516_clock_w) and a bit written with hc55516_digit_w is used on the
// next active edge; after 6,000 samples without one the output falls to
// silence. With a device clock the chip clocks itself at that rate and
// takes the last bit written at each active edge.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void hc55516_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void mc3417_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void mc3418_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_HC55516 hc55516_get_info
#define SOUND_MC3417  mc3417_get_info
#define SOUND_MC3418  mc3418_get_info

// Bit 0 of data is the next bit.
void hc55516_digit_w(running_device *device, int data);
// The external clock line; any non-zero state is high.
void hc55516_clock_w(running_device *device, int state);
// The level of the internal clock.
int hc55516_clock_state_r(running_device *device);
