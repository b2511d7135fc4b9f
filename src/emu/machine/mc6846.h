// mc6846.h - the Motorola MC6846 ROM-I/O-timer: its 8-bit port with the CP1
// and CP2 control lines, and its 16-bit programmable timer (the ROM is
// mapped by the CPU's own address map).
//
//   offset  read                          write
//   0, 4    CSR: bit 0 timer, 1 CP1,      -
//           2 CP2 flag, 7 any interrupt
//   1       PCR                           PCR
//   2       DDR                           DDR
//   3       PDR (port pins)               PDR (output latch)
//   5       TCR                           TCR
//   6       counter MSB (latches the LSB) MSB buffer
//   7       the latched counter LSB       LSB: latch = MSB buffer, LSB
//
// PCR: bit 0 CP1 interrupt enable, bit 1 CP1 active edge (1 rising), bit 2
// latch the port inputs on that edge, bit 3 CP2 interrupt enable (input) or
// its level / pulse select (output), bit 4 CP2 active edge (input) or
// 1 = CP2 follows bit 3, 0 = handshake (output), bit 5 CP2 an output, bit 7
// holds the port section reset. A CSR read followed by a PDR access clears
// the CP flags it saw.
//
// TCR: bit 0 holds the timer preset (counter = latch, CTO low, flag clear),
// bit 1 external clock (not connected: the counter stops), bit 2 divide by 8,
// bits 3-5 the mode (x00 / x10 continuous, 1x0 single-shot; bit 4 set:
// only the preset initialises, not a latch write; bit 3 set: the
// comparison modes, which need the gate input and only count here), bit 6
// timer interrupt enable, bit 7 CTO output enable. The counter runs N..0
// in N + 1 clocks: continuous mode toggles CTO at every time-out (a period
// of 2(N + 1)), single-shot raises it at the start and drops it at the
// time-out; every time-out sets the timer flag, cleared by the preset, a
// latch write, or a CSR read followed by a counter MSB read.
// Reset: PCR 0x80, TCR 0x01, DDR and PDR 0, latch and counter 0xFFFF.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

// In this order: port output (latch AND direction), CP1 output (the chip
// drives none: kept for the wiring), CP2 output, port input, CTO, interrupt.
struct mc6846_interface
{
	devcb_write8     out_port_func;
	devcb_write8     out_cp1_func;
	devcb_write8     out_cp2_func;
	devcb_read8      in_port_func;
	devcb_write8     out_cto_func;
	devcb_write_line irq_func;
};

void mc6846_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC6846 mc6846_get_info

uint8_t mc6846_r(running_device *device, uint32_t offset);
void mc6846_w(running_device *device, uint32_t offset, uint8_t data);

// The port as the pins show it: latch AND direction plus the inputs.
uint8_t mc6846_get_output_port(running_device *device);
// The CP1 input; its active edge sets the CP1 flag.
void mc6846_set_input_cp1(running_device *device, int level);
// The CP2 input (while CP2 is an input).
void mc6846_set_input_cp2(running_device *device, int level);
// The timer's counter and the CTO level now.
uint16_t mc6846_get_counter(running_device *device);
int mc6846_get_cto(running_device *device);
