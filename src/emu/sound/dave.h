// dave.h - the Dave sound, paging and interrupt chip: three square-wave tone
// channels mixed into a stereo pair with per-side amplitudes (or a constant
// D/A level per side), the four page registers, the keyboard and joystick
// registers, and an interrupt controller with a 1 kHz / 50 Hz source, a 1 Hz
// source and an external input driven every 20 ms. The noise channel,
// filters and ring modulation are stored only.
//
// The owner supplies the paging and input behaviour: reg_r is called with the
// register number before every read (it may deposit values with
// dave_set_reg), reg_w after every write with the register and the byte.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct dave_interface
{
	devcb_read8      reg_r;
	devcb_write8     reg_w;
	devcb_write_line int_callback;    // high while an enabled interrupt is latched
};

void dave_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_DAVE dave_get_info

// The 32-byte register window; a read above 31 gives the stored byte of
// offset & 31.
uint8_t dave_reg_r(running_device *device, uint32_t offset);
void dave_reg_w(running_device *device, uint32_t offset, uint8_t data);
// Stores a register byte with no other effect.
void dave_set_reg(running_device *device, uint32_t offset, uint8_t data);
