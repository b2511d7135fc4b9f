// riot6532.h - the MOS 6532 RAM-I/O-timer ("6532"), its I/O and timer part;
// systems map its 128 bytes of RAM themselves.
//
//   offset (AND 0x1F)       read                         write
//   A2 = 0, A1-A0 = 0..3    port A, DDRA, port B, DDRB   ORA, DDRA, ORB, DDRB
//   A2 = 1, A4 = 1          -                            timer: A1-A0 divide (1, 8, 64,
//                                                         1024), A3 interrupt enable
//   A2 = 1, A4 = 0          -                            PA7 edge: A0 rising, A1 interrupt
//                                                         enable
//   A2 = 1, A0 = 0          timer (clears the timer      -
//                           flag; A3 sets its enable)
//   A2 = 1, A0 = 1          flags: bit 7 timer, bit 6    -
//                           PA7 (the read clears PA7)
//
// The timer decrements one clock after its write and then once per divide
// clocks; passing 0 it sets its flag and counts every clock from 0xFF.
// Ports read (OR AND DDR) OR (input AND NOT DDR); outputs are sent as (OR
// AND DDR) OR NOT DDR when an OR or DDR is written. Port A input comes from
// the read routine, else from riot6532_port_a_in_set; without either 0.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct riot6532_interface
{
	devcb_read8      in_a_func;
	devcb_read8      in_b_func;
	devcb_write8     out_a_func;
	devcb_write8     out_b_func;
	devcb_write_line irq_func;
};

void riot6532_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define RIOT6532 riot6532_get_info

uint8_t riot6532_r(running_device *device, uint32_t offset);
void riot6532_w(running_device *device, uint32_t offset, uint8_t data);

// Sets the port A input bits of mask to data, with the PA7 edge logic.
void riot6532_port_a_in_set(running_device *device, uint8_t data, uint8_t mask);
// The port B output latch.
uint8_t riot6532_portb_out_get(running_device *device);
