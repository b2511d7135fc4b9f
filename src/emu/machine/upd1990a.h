// upd1990a.h - the NEC uPD1990AC serial clock/calendar ("NEC uPD1990AC"),
// on a 32,768 Hz crystal.
//
// Inputs CS, OE, C0-C2, DATA IN, CLK and STB (levels 0/1); outputs DATA OUT
// and TP. With CS high a rising STB runs the command on C2 C1 C0:
//   0 register hold   DATA OUT = 1 Hz
//   1 register shift  DATA OUT = bit 0 of the shift register; each rising
//                     CLK shifts it right, DATA IN entering bit 39
//   2 time set        the shift register becomes the time
//   3 time read       the time is copied to the shift register; DATA OUT = 1 Hz
//   4, 5, 6           TP = 64, 256, 2048 Hz
//   7                 test mode (taken as hold)
// The 40-bit register, bit 0 first: seconds, minutes, hours, day (two BCD
// digits each), weekday (0-6), month (1-12, binary). DATA OUT reads 0 while
// OE is low. The time starts from the host's local time.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct upd1990a_interface
{
	devcb_write_line out_data_func;   // DATA OUT changes
	devcb_write_line out_tp_func;     // TP changes
};

void upd1990a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD1990A upd1990a_get_info

void upd1990a_cs_w(running_device *device, int level);
void upd1990a_oe_w(running_device *device, int level);
void upd1990a_c0_w(running_device *device, int level);
void upd1990a_c1_w(running_device *device, int level);
void upd1990a_c2_w(running_device *device, int level);
void upd1990a_data_in_w(running_device *device, int level);
void upd1990a_clk_w(running_device *device, int level);
void upd1990a_stb_w(running_device *device, int level);

int upd1990a_data_out_r(running_device *device);
int upd1990a_tp_r(running_device *device);
