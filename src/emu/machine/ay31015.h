// ay31015.h - the AY-3-1015 (and AY-3-1014A) UART ("ay_3_1015").
//
// Pins, by number:
//   in   16 SWE   status word enable, active low: pins 13-15, 19, 22 and 24
//                 read their flags only while it is 0 (0 otherwise, floating)
//   in   18 RDAV  reset data available, active low: 0 clears DAV
//   in   20 SI    serial input (mark = 1)
//   in   21 XR    external reset, active high: clears the receiver's flags,
//                 empties the transmitter (TBMT, EOC and SO 1)
//   in   23 DS    data strobe (stored only: ay31015_set_transmit_data loads)
//   in   34 CS    control strobe: while 1, pins 35-39 are latched
//   in   35 NP    no parity
//   in   36 TSB   two stop bits (1.5 with 5-bit words)
//   in   37 NB1   word length, 5 + NB1 + 2 x NB2 bits
//   in   38 NB2
//   in   39 EPS   even parity
//   out  13 PE    parity error of the last character received
//   out  14 FE    framing error (first stop bit 0) of the last character
//   out  15 OR    overrun: a character arrived while DAV was still 1
//   out  19 DAV   data available
//   out  22 TBMT  transmit buffer empty
//   out  24 EOC   end of character: the transmitter is idle
//   out  25 SO    serial output
//
// Both clocks run at 16 times the bit rate; a clock of 0 Hz stops its
// process where it is. The receiver starts on a mark-to-space edge of SI,
// checks the start bit half a bit later and samples every following bit in
// its middle; the character is transferred at the middle of the first stop
// bit. The transmitter takes the buffer as soon as it is idle and sends the
// start bit, the data bits from bit 0 up, the parity bit and the stop bits.
// Power-on: 8 bits, no parity, one stop bit, DAV 0, TBMT 1, SO 1.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

enum ay31015_type
{
	AY_3_1014A = 0,
	AY_3_1015
};

struct ay31015_config
{
	ay31015_type     type;
	double           transmitter_clock;   // Hz
	double           receiver_clock;      // Hz
	devcb_write_line write_so;            // SO changes (may be null)
	devcb_write_line write_dav;           // DAV changes (may be null)
};

void ay31015_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define AY31015 ay31015_get_info

// Input pins 16, 18, 20, 21, 23 and 34-39; other pins are ignored.
void ay31015_set_input_pin(running_device *device, int pin, int level);
// Output pins 13-15, 19, 22, 24 and 25; 0 for others.
int ay31015_get_output_pin(running_device *device, int pin);

uint8_t ay31015_get_received_data(running_device *device);
// Loaded only while the transmit buffer is empty.
void ay31015_set_transmit_data(running_device *device, uint8_t data);

void ay31015_set_receiver_clock(running_device *device, double hz);
void ay31015_set_transmitter_clock(running_device *device, double hz);
