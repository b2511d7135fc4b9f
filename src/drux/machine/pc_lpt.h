// pc_lpt.h - the PC parallel port: a Centronics port "centronics" behind
// three registers.
//
//   offset  read                          write
//   0       the latched data byte         the data byte
//   1       status: 7 not busy, 6 ACK,    -
//           5 PE, 4 select,
//           3 FAULT (1 = none), 2-0 read 1
//   2       control OR E0                 control: 4 interrupt enable,
//                                         3 select in, 2 INIT (low active),
//                                         1 auto feed, 0 STROBE (1 = low)
//
// The interrupt output follows a low ACK while bit 4 of control is set.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct pc_lpt_interface
{
	devcb_write_line out_irq_func;
};

void pc_lpt_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PC_LPT pc_lpt_get_info

#define MCONFIG_PC_LPT_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, PC_LPT, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t pc_lpt_r(running_device *device, uint32_t offset);
void pc_lpt_w(running_device *device, uint32_t offset, uint8_t data);
