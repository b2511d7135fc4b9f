// i8271.h - the Intel 8271 floppy disk controller, single density, on the
// two floppy drives of the interface's tags.
//
// Registers (i8271_r / i8271_w, offset AND 3):
//   0 R  status: 7 command busy, 6 command full, 5 parameter full, 4 result
//        full, 3 interrupt request, 2 non-DMA data request; 1-0 read 0
//   0 W  command: bits 7-6 select drive 1 / drive 0, bits 5-0 the command
//   1 R  result (reading it clears result full and the interrupt)
//   1 W  parameter
//   2 W  reset: bit 0 set holds the chip in reset, clear releases it
//   2-3 R read 0xFF; 3 W is ignored
// The data register (i8271_data_r / i8271_data_w) is the DACK access of
// both modes. In DMA mode each byte raises the DMA request; in non-DMA mode
// (mode register bit 0) it sets status bit 2 and the interrupt, and taking
// the byte clears both. A byte not taken within its 64 us ends the command
// with "late DMA".
//
// Commands (parameters): 0x0A/0x0E write (deleted) data 128 bytes (track,
// sector); 0x0B/0x0F write (deleted) data (track, sector, size/count);
// 0x12/0x16 read data (and deleted data) 128 bytes; 0x13/0x17 the same with
// size/count; 0x1B read ID (track, 0, count); 0x1F verify (track, sector,
// size/count); 0x23 format (track, gap 3, size/count, gap 5, gap 1); 0x29
// seek (track); 0x2C read drive status; 0x35 specify (4); 0x3A write special
// register (register, value); 0x3D read special register (register). The
// size/count byte is N in bits 7-5 (128 << N bytes a sector) and the sector
// count in bits 4-0. Read, write, verify, format, read ID and seek end with
// a result and the interrupt; the others end quietly, the two reads with a
// result. Any other command (the scans among them) is ignored.
//
// Read and write commands seek to their track first. Logical tracks skip
// the two bad tracks of the surface (0xFF: none); the IDs on the disk carry
// logical numbers. The side is bit 5 of the drive control output register
// (special register 0x23).
//
// Result codes: 0x00 good, 0x02 scan met equal, 0x04 scan met not equal,
// 0x0A late DMA, 0x0C ID CRC error, 0x0E data CRC error, 0x10 drive not
// ready, 0x12 write protected, 0x14 track 0 not found, 0x18 sector not
// found; 0x20 is added when deleted data was found. A read data command
// ends after a deleted sector; read data and deleted data goes on.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct i8271_interface
{
	devcb_write_line out_int_func;   // the interrupt request
	devcb_write_line out_drq_func;   // the DMA request
	const char *     floppy_drive_tags[2];
};

void i8271_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8271 i8271_get_info

#define MCONFIG_I8271_ADD(tag, intf)     \
	MCONFIG_DEVICE_ADD(tag, I8271, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t i8271_r(running_device *device, uint32_t offset);
void i8271_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t i8271_data_r(running_device *device, uint32_t offset);
void i8271_data_w(running_device *device, uint32_t offset, uint8_t data);
