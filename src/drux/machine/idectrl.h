// idectrl.h - the PC AT IDE (ATA) controller with one master drive on the
// hard-disk image device of its tag.
//
//   port    read                         write
//   0x1F0   data (16 bits, or a byte)    data
//   0x1F1   error                        features (ignored)
//   0x1F2   sector count                 sector count (0 = 256)
//   0x1F3   sector number / LBA 7-0      the same
//   0x1F4   cylinder low / LBA 15-8      the same
//   0x1F5   cylinder high / LBA 23-16    the same
//   0x1F6   drive/head: bit 6 LBA, bit 4 the same
//           the drive, bits 3-0 head /
//           LBA 27-24
//   0x1F7   status (clears the           command
//           interrupt)
//   0x3F6   alternate status             device control: bit 1 interrupts
//                                        off, bit 2 software reset
//   0x3F7   drive address (0xFF)         -
//
// Status: bit 7 BSY, bit 6 DRDY, bit 4 DSC, bit 3 DRQ, bit 0 ERR. Commands:
// 0xEC IDENTIFY DEVICE (a 512-byte block from the image's geometry), 0x20 /
// 0x21 READ SECTORS, 0x30 / 0x31 WRITE SECTORS, 0x40 / 0x41 READ VERIFY,
// 0x10-0x1F RECALIBRATE, 0x70-0x7F SEEK, 0x91 INITIALIZE DEVICE PARAMETERS,
// 0xC4 READ MULTIPLE, 0xC5 WRITE MULTIPLE, 0xC6 SET MULTIPLE MODE, 0xEF SET
// FEATURES, 0xE0-0xE7 and 0xE5 power commands (accepted). Each data block
// ready raises the interrupt (unless device control disables it). A command
// without a drive, an unknown command, or a sector outside the image ends
// with ERR and error bit 2 (aborted) or bit 4 (ID not found), and moves no
// data. The slave drive (bit 4 of 0x1F6 set) is absent: its status reads 0.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct ide_config
{
	void (*interrupt)(running_device *device, int state);
	const char *disk_tag;   // the hard-disk image device; null: "harddisk1"
};

void ide_controller_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define IDE_CONTROLLER ide_controller_get_info

#define MCONFIG_IDE_CONTROLLER_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, IDE_CONTROLLER, 0)  \
	MCONFIG_DEVICE_CONFIG(config)

// port 0x1F0-0x1F7 or 0x3F0-0x3F7; size 1, 2 (the data port) or 4 (two
// data words, the first in the low half). Other ports read 0xFF.
uint32_t ide_controller_read(running_device *device, int port, int size);
void ide_controller_write(running_device *device, int port, int size, uint32_t data);

// The controller as a bus of two register banks: bank 0 the command block
// (0x1F0-0x1F7), bank 1 the control block (0x3F0-0x3F7). Bank 0 register 0
// moves a 16-bit data word (the first byte in the low half); every other
// register is 8 bits.
uint16_t ide_bus_read(running_device *device, int bank, int reg);
void ide_bus_write(running_device *device, int bank, int reg, uint16_t data);
