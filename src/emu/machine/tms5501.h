// tms5501.h - the Texas Instruments TMS5501 multifunction I/O controller
// ("TMS5501"): five interval timers, an eight-source interrupt controller
// that hands out 8080 RST vectors, an 8-bit parallel input and output, a
// sensor input and a serial port whose registers are only stored.
//
//   offset  read                                  write
//   0       serial receive buffer (0); clears     -
//           status bit 3
//   1       parallel input (the read callback,    -
//           0 without one)
//   2       vector of the last interrupt          -
//           selected; clears status bit 5
//   3       status                                -
//   4       command (bits 1-5)                    command = data & 0x3E; bit 0 resets
//   5       serial rate                           serial rate
//   6       0                                     serial transmit buffer (kept)
//   7       0                                     parallel output (to the write callback)
//   8       interrupt mask                        interrupt mask
//   9-13    0                                     load timer 0-4 (counts of 128 clocks)
//   14-15   0                                     -
// Offsets are taken AND 0x0F.
//
// Interrupt sources by bit (bit n is priority n, 0 highest; vector 0xC7 + 8n):
//   0 timer 0, 1 timer 1, 2 sensor rising edge, 3 timer 2, 4 serial received
//   (never raised), 5 transmit buffer empty (set by reset), 6 timer 3,
//   7 timer 4, or the rising edge of parallel input bit 7 with command bit 2.
// Command bits: 0 reset, 1 break, 2 bit-7 input replaces timer 4, 3
// interrupts go to the callback (clear: only status bit 5 shows them), 4-5
// test bits.
//
// After every event that may raise a request, the lowest pending source the
// mask enables is taken off the pending set and delivered, one per event; a
// timer loaded with 0 requests at once and stops. Writing the mask or the
// command examines nothing. Reset (machine reset, command bit 0): status
// bits 1, 3, 6, 7 cleared, 2 and 4 set; pending = 0x20; every timer stopped
// with a count of 0. Nothing is saved in save states.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct tms5501_interface
{
	uint8_t (*pio_read)(running_device *device);                                  // may be null
	void (*pio_write)(running_device *device, uint8_t data);                      // may be null
	void (*interrupt_callback)(running_device *device, int intreq, uint8_t vector);   // may be null
	double clock_rate;                                                            // Hz
};

void tms5501_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TMS5501 tms5501_get_info

uint8_t tms5501_r(running_device *device, uint32_t offset);
void tms5501_w(running_device *device, uint32_t offset, uint8_t data);

// The sensor input: a rising edge requests source 2, any other change
// withdraws it.
void tms5501_sensor(running_device *device, int level);
// The external parallel bit-7 input: with command bit 2, a rising edge
// requests source 7 and any other change withdraws it.
void tms5501_set_pio_bit_7(running_device *device, int level);
