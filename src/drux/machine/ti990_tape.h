// ti990_tape.h - the TI-990 magnetic-tape controller: eight 16-bit registers
// (at 1FF880h on the TI-990/10) driving four tape drives "tape0" to "tape3",
// subdevices of the controller. Reading, skipping, rewinding and status
// only; writes report an error. Commands complete at once.
//
//   reg  bits
//   w0   0-3 attention mask (writable), 4-7 drive flags, 8-15 status:
//        0400 write-protected, 0800 end of tape, 1000 tape mark,
//        2000 record shorter than asked, 4000 load point, 8000 offline/error
//   w1   bytes of the record not moved    w2 bits 8-15 of that count
//   w3   bytes to skip                     w4 bytes to move (records to skip)
//   w5   address 0-15     w6 0-4 address 16-20, 8-11 command,
//        12-15 drive (8000h drive 0)
//   w7   15 idle, 14 complete, 13 error, 12 interrupt on completion,
//        0001 drive error, 0020 not supported / tape error; 10-11 read-only
//
// Tape image ("tap"): records of a 4-byte little-endian length L, L bytes
// and L again; L = 0 is a tape mark.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct ti990_tpc_interface
{
	void (*int_callback)(running_machine *machine, int state);
};

uint16_t ti990_tpc_r(running_device *device, offs_t offset, uint16_t mem_mask);
void ti990_tpc_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);

void ti990_tpc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ti990_tape_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TI990_TAPE_CTRL ti990_tpc_get_info
#define TI990_TAPE      ti990_tape_get_info

#define MCONFIG_TI990_TAPE_CTRL_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, TI990_TAPE_CTRL, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
