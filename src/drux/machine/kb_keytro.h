// kb_keytro.h - the Keytronic PC keyboard: an 8051 ("kb_keytr", 11.06025
// MHz) running the keyboard's own firmware (region "kb_keytr", 14166.bin)
// on the two-wire keyboard interface. The device only wires the chip:
//   P1        column select (written), key bits of the strobed column AND
//             the latch (read)
//   P2        latch only
//   P3        bit 2 the clock line, bit 4 the inverted data line (read)
//   MOVX read at A   drives data = A bit 8, clock = A bit 9; reads FF
//   MOVX write at A  a rising A bit 8 or bit 9 copies the column P1 selects
//                    ("kb_keytronic_<col>_0" or "_1", see the table in the
//                    .cpp) into the key latch
// The computer drives clock (INT0) and data (T0) through
// kb_keytronic_clock_w and kb_keytronic_data_w. Key matrix ports read 0
// for a key held; the machine includes kb_keytronic_pc or kb_keytronic_at
// (they differ in the configuration switches).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <cstdint>

struct kb_keytronic_interface
{
	devcb_write_line out_clock_func;
	devcb_write_line out_data_func;
};

void kb_keytronic_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define KB_KEYTRONIC kb_keytronic_get_info

#define MCONFIG_KB_KEYTRONIC_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, KB_KEYTRONIC, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

// The computer's side of the lines.
void kb_keytronic_clock_w(running_device *device, int state);
void kb_keytronic_data_w(running_device *device, int state);

// The microcontroller's side (its I/O map).
uint8_t kb_keytronic_p1_r(address_space *space, offs_t offset);
void kb_keytronic_p1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kb_keytronic_p2_r(address_space *space, offs_t offset);
void kb_keytronic_p2_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kb_keytronic_p3_r(address_space *space, offs_t offset);
void kb_keytronic_p3_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kb_keytronic_internal_data_r(address_space *space, offs_t offset);
void kb_keytronic_internal_data_w(address_space *space, offs_t offset, uint8_t data);

// The key matrix with the PC/XT or the AT switch settings.
INPUT_PORTS_EXTERN(kb_keytronic_pc);
INPUT_PORTS_EXTERN(kb_keytronic_at);
