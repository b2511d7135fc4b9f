// pit8253.h - the Intel 8253/8254 programmable interval timer ("PIT8253").
//
//   offset  read                                  write
//   0-2     counter n: status (when latched),     counter n: the count, LSB, MSB or
//           then the latched or live count         LSB then MSB by its read/write mode
//   3       0                                     control word
// Offsets are taken AND 3.
//
// Control word: bits 7-6 counter (3: read-back, 8254), bits 5-4 read/write
// mode (0 latches the count, 1 LSB, 2 MSB, 3 LSB then MSB), bits 3-1 mode
// (6 and 7 are modes 2 and 3), bit 0 BCD. Read-back: bit 5 clear latches the
// counts, bit 4 clear the status, of the counters in bits 3-1. Status: OUT,
// null count, read/write mode, mode, BCD.
//
// Modes as the data sheet gives them; a count of 0 is 65536 (10000 BCD).
//   0  OUT low from the count write until the terminal count
//   1  a gate rising edge starts a one-shot: OUT low for N clocks
//   2  OUT low for one clock in every N (gate low stops it, OUT high)
//   3  square wave: OUT high (N+1)/2, low N/2 clocks
//   4  OUT low for one clock N+1 clocks after the count write
//   5  the same after a gate rising edge
// A counter with a clock in Hz counts on its own time; one with clock 0
// counts the rising edges of its clock input.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct pit8253_config
{
	struct
	{
		double           clockin;   // Hz; 0: clocked through pit8253_clkN_w
		devcb_read_line  in_gate_func;   // unconnected: gate high
		devcb_write_line out_out_func;
	} timer[3];
};

void pit8253_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PIT8253 pit8253_get_info
#define PIT8254 pit8253_get_info

uint8_t pit8253_r(running_device *device, uint32_t offset);
void pit8253_w(running_device *device, uint32_t offset, uint8_t data);

// The OUT level of a counter (0-2) now.
int pit8253_get_output(running_device *device, int counter);

// Gate inputs, as line or as 8-bit device handlers (bit 0 of the data).
void pit8253_gate0_w(running_device *device, int state);
void pit8253_gate1_w(running_device *device, int state);
void pit8253_gate2_w(running_device *device, int state);
void pit8253_gate0_w(running_device *device, uint32_t offset, uint8_t data);
void pit8253_gate1_w(running_device *device, uint32_t offset, uint8_t data);
void pit8253_gate2_w(running_device *device, uint32_t offset, uint8_t data);

// Clock inputs: one count per rising edge.
void pit8253_clk0_w(running_device *device, int state);
void pit8253_clk1_w(running_device *device, int state);
void pit8253_clk2_w(running_device *device, int state);

