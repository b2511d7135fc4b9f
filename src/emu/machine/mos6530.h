// mos6530.h - the MOS 6530 ROM-RAM-I/O-timer ("miot"), its I/O and timer
// part; the ROM and RAM are mapped by the CPU's own address map.
//
//   offset (AND 0x0F)       read                          write
//   A2 = 0, A1-A0 = 0..3    port A, DDRA, port B, DDRB    ORA, DDRA, ORB, DDRB
//   A2 = 1                  A0 = 0: the timer (A3 sets    the timer: A1-A0 divide
//                           the interrupt enable), A0 =   (1, 8, 64, 1024), A3 the
//                           1: bit 7 the timer flag       interrupt enable
//
// The timer decrements one clock after its write and then once per divide
// clocks; passing 0 it sets its flag (cleared by a timer read or write) and
// counts every clock from 0xFF. Ports read (OR AND DDR) OR (input AND NOT
// DDR); outputs are sent as (OR AND DDR) OR NOT DDR when an OR or DDR is
// written. With the interrupt enabled a set flag pulls PB7 low.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct mos6530_interface
{
	devcb_read8  in_pa_func;
	devcb_write8 out_pa_func;
	devcb_read8  in_pb_func;
	devcb_write8 out_pb_func;
};

void miot_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MIOT miot_get_info

uint8_t mos6530_r(running_device *device, uint32_t offset);
void mos6530_w(running_device *device, uint32_t offset, uint8_t data);

// The timer flag (1 set).
int mos6530_irq_r(running_device *device);
// The port B output latch (ORB) as last written.
uint8_t mos6530_portb_out_get(running_device *device);
