// cdp1871.h - the RCA CDP1871A keyboard encoder: it drives the eleven lines
// D1-D11 of an 8 x 11 key matrix in turn, reads the eight sense lines of
// each, and encodes the first key found with the SHIFT, CONTROL and ALPHA
// inputs into a 7-bit ASCII code.
//
//   output    meaning
//   DA        1 from a key's encoding until the code is read
//   RPT       1 while the encoded key stays held (for software repeat)
//   data      the code of the last key encoded ("cdp1871_data_r"; reading
//             clears DA)
//
// Timing: one drive line is sensed every 64 clocks, so a full scan takes
// 704 clocks (2 ms at 351 kHz). A key must be seen on two scans in a row to
// be encoded (debounce); scanning stops while it is held, and resumes after
// its release.
//
// Codes by drive line (sense lines S1-S8 = bits 0-7 of the line's read):
//   D1  0 1 2 3 4 5 6 7      shift: SP ! " # $ % & '
//   D2  8 9 : ; < = > ?      shift: ( ) * + , - . /
//   D3  @ A B C D E F G      letters: lower case unless SHIFT or ALPHA
//   D4  H I J K L M N O
//   D5  P Q R S T U V W
//   D6  X Y Z [ \ ] ^ _      shift: ` { | } ~ DEL for [ \ ] ^ _
//   D7  SP CR LF DEL BS HT ESC NUL
//   D8  0x80-0x87 (cursor and function keys)
//   D9  0x88-0x8F, D10 0x90-0x97, D11 0x98-0x9F
// CONTROL gives code & 0x1F for the codes 0x40-0x7F.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct cdp1871_interface
{
	devcb_read8      in_d_func[11];   // D1-D11: a pressed key's sense bit set
	devcb_read_line  in_shift_func;
	devcb_read_line  in_control_func;
	devcb_read_line  in_alpha_func;
	devcb_write_line out_da_func;
	devcb_write_line out_rpt_func;
};

void cdp1871_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CDP1871 cdp1871_get_info

// The encoded key; clears DA.
uint8_t cdp1871_data_r(running_device *device, uint32_t offset);
// The levels of DA and RPT.
int cdp1871_da_r(running_device *device);
int cdp1871_rpt_r(running_device *device);
// The code of a key at a drive line (0-10) and sense line (0-7) with the
// modifier inputs given.
uint8_t cdp1871_key_code(int drive, int sense, bool shift, bool control, bool alpha);
