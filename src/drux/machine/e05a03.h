// e05a03.h - the Epson E05A03 printer gate array: a 24-bit print-data shift
// register, the print-head pins, the paper-feed and carriage motor phases
// and the printer's status lines.
//
//   offset  dir  meaning
//   0       W    shift bits 16-23 (bits 24-31 cleared)
//   1       W    shift bits 8-15
//   2       W    shift bits 0-7
//   2       R    the data input (0 without one)
//   3       W    7 busy leading, 6 busy software, 4 NLQ lamp, 3 condensed
//                lamp, 2 paper end (the paper-out lamp is its inverse)
//   3       R    shift bit 23 in bit 7, then the register shifts left one
//   4       W    print-head pin 9 (bit 8): 1 when the value is 0
//   5       W    print-head pins 1-8 (bits 0-7): 1 when value bit 7 is 0
//   6       W    paper-feed motor phases (value >> 4)
//   7       W    carriage motor phases (value AND 0x0F)
//   other   R    0
//
// After reset: print head and paper-feed phases 0, carriage phases 0x0F,
// paper end 0, paper-out lamp 1, busy software and both lamps 1.
// The reset input at 0 resets the chip and drives the reset output to 1.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct e05a03_interface
{
	devcb_read8      in_data_func;     // the data input, read at offset 2
	devcb_write_line out_nlq_lp_func;  // nothing drives it
	devcb_write_line out_pe_lp_func;   // the paper-out lamp
	devcb_write_line out_pe_func;      // the paper-end line
	devcb_write_line out_reso_func;    // the reset output
};

void e05a03_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define E05A03 e05a03_get_info

// The registers (offsets 0-7).
uint8_t e05a03_r(running_device *device, uint32_t offset);
void e05a03_w(running_device *device, uint32_t offset, uint8_t data);
// The reset input's level.
void e05a03_resi_w(running_device *device, int state);
// The print-head pins (bits 0-8), for the debugger and tests.
uint16_t e05a03_printhead(running_device *device);
