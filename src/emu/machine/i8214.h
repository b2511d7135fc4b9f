// i8214.h - the Intel 8214 priority interrupt control unit ("i8214").
//
// Eight request inputs R0-R7, active low, R7 the highest priority. The
// current status register (B0-B2 and SGS, loaded through i8214_b_w) sets
// the level a request must exceed while SGS is 1; with SGS 0 any request
// is taken. With INTE and ETLG high and the interrupt disable flip-flop
// clear, the highest active request that qualifies latches its level (the
// A outputs, read by i8214_a_r), sets the flip-flop and raises INT (given
// here as 1 asserted; the pin is active low). Loading the status clears the
// flip-flop and INT, and the requests are looked at again. ENLG (enable
// next level group) is ETLG while no request is active.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct i8214_interface
{
	devcb_write_line out_int_func;
	devcb_write_line out_enlg_func;
};

void i8214_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8214 i8214_get_info

// The request inputs R0-R7 (bit n = Rn, 0 requests).
void i8214_r_w(running_device *device, uint8_t data);
// The current status: bits 0-2 B0-B2, bit 3 SGS; re-enables the unit.
void i8214_b_w(running_device *device, uint8_t data);
// The level of the last request taken (the A outputs, uninverted).
uint8_t i8214_a_r(running_device *device);
void i8214_etlg_w(running_device *device, int state);
void i8214_inte_w(running_device *device, int state);
