// upd4990a.h - the NEC uPD4990A serial calendar and clock ("NEC uPD4990A
// Calendar & Clock"), paced by its host once per frame.
//
// Three input lines on one byte: bit 0 DATA IN, bit 1 CLK, bit 2 STB. A
// rising CLK shifts the command register right, DATA IN entering its bit 3;
// in shift mode the 48-bit data register shifts with it, taking the command
// register's bit 0 into its bit 47 (so 48 data bits and a command, bit 0
// first, fill both), its bit 0 being DATA OUT. A rising STB runs
// the command in the command register:
//   0 register hold   DATA OUT = 1 Hz
//   1 register shift  DATA OUT = bit 0 of the data register
//   2 time set        the data register becomes the time
//   3 time read       the time is copied to the data register; DATA OUT = 1 Hz
//   4-15              test-pulse rates and timer modes (taken as hold)
// The 48-bit time, bit 0 first: seconds, minutes, hours, day (two BCD digits
// each), weekday (0-6), month (1-12, binary), year (two BCD digits).
//
// The host calls upd4990a_frame_tick once per frame: the test bit toggles
// every test_bit_frames calls (1 without an interface) and the time advances
// one second every 60 calls. The time starts from the host's local time.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct upd4990a_interface
{
	int test_bit_frames;   // calls of upd4990a_frame_tick per toggle of the test bit; 0 means 1
};

void upd4990a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD4990A upd4990a_get_info

#define MCONFIG_UPD4990A_ADD(tag) MCONFIG_DEVICE_ADD(tag, UPD4990A, 0)

// Offset 0: data bit 0 DATA IN, bit 1 CLK, bit 2 STB; only the low byte lane counts.
void upd4990a_lines_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
int upd4990a_data_out_r(running_device *device);
int upd4990a_test_bit_r(running_device *device);
void upd4990a_frame_tick(running_device *device);
