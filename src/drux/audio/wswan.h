// wswan.h - the WonderSwan sound generator: four square channels with 4-bit
// left and right volumes, the voice (sample) path of channel 2 and the
// frequency sweep of channel 3. One stream of two outputs at the machine's
// sample rate: 0 left, 1 right.
//
// Ports (write):
//   80-87  frequency of channels 1-4, low then high byte: a tone of
//          3,072,000 / (32 x (2048 - f)) Hz; 2048 is silent
//   88-8B  volumes, left in the high nibble; 89 is also the voice sample
//   8C     sweep step (signed)   8D sweep time, (d + 1) x 8,192 CPU cycles
//   8E     noise type, reset, enable (stored only)   8F sample address
//   90     channel enables 0-3, voice 5, sweep 6, noise 7
//   91     output control (stored only)   92/93 noise register   94 master volume
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

void wswan_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_WSWAN wswan_sound_get_info

// A register write (ports 0x80-0x94) to the running machine's device.
void wswan_sound_port_w(address_space *space, offs_t port, uint8_t data);

// The frequency register of channel 1-4 of the running device (0 without one).
uint16_t wswan_sound_frequency(int channel);
