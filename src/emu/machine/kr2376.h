// kr2376.h - the SMC KR2376 keyboard encoder: an 8 x 11 key matrix read
// from the input ports "X0".."X7" (bits 0-10, a pressed key 1) with the
// modifiers of "MODIFIERS" (bit 0 Shift, 1 Control, 2 Alpha Lock), encoded
// to 7-bit ASCII.
//
// Pins, by number:
//   in   6   PII   parity invert: 1 inverts pin 7
//   in   20  DSII  data and strobe invert: 1 inverts the data bits and pin 16
//   out  7   PAR   parity: 1 when the code has an odd number of ones (XOR PII)
//   out  16  STB   strobe: 1 from a key's encoding while it stays held
//
// The matrix is scanned once every 88 clocks of the scan clock (one pass
// over the 88 keys); a pass encodes the first key found, row X0 first, bit 0
// first, when it is not the key already held, and a pass without a key
// drops the strobe. The code stays latched after the release.
//
// Codes (unshifted / shifted; Alpha Lock makes letters upper case, Control
// gives code AND 0x1F for the codes 0x40-0x7F):
//   X2  0 - =   8 space   10 _
//   X3  0 0   1 : *   2 p P   4 ` @   5 0x08   6 [ {   7 ] }   8 0x0D   9 0x0A
//   X4  ; +  / ?  . >  , <  m  n  b  v  c  x  z
//   X5  l  k  j  h  g  f  d  s  a  -  0x1B
//   X6  o  i  u  y  t  r  e  w  q
//   X7  9 )  8 (  7 '  6 &  5 %  4 $  3 #  2 "  1 !  ^ ~  \ |
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct kr2376_interface
{
	double           clock;         // the scan clock, Hz
	devcb_write_line on_strobe;     // the strobe's changes (may be null)
};

void kr2376_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define KR2376 kr2376_get_info

// Pins 6 and 20; others are ignored.
void kr2376_set_input_pin(running_device *device, int pin, int level);
// Pins 7 and 16; 0 for others.
int kr2376_get_output_pin(running_device *device, int pin);
// The latched code in bits 0-6 (inverted while DSII is 1), the parity
// output in bit 7.
uint8_t kr2376_data_r(running_device *device);
// The code of the key at a row (0-7) and column (0-10); 0 for no key.
uint8_t kr2376_key_code(int row, int column, bool shift, bool control, bool alpha_lock);
