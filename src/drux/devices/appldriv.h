// appldriv.h - the Apple 5.25-inch drive: a floppy drive with its own
// nibble track buffer, byte position, half-track head position and stepper
// phases, reached by the disk controller through the phase lines, the
// enable mask and byte transfers.
#pragma once

#include "drux/devices/flopdrv.h"

#include <cstddef>
#include <cstdint>

// Inline configuration: of every cycle of reads, how many return a disk
// byte (15 of 16 on the Apple II and IIgs, 1 of 4 on the Apple III).
struct apple525_config
{
	int32_t data_reads;
	int32_t cycle;
};

void apple525_floppy_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define FLOPPY_APPLE apple525_floppy_get_info

#define MCONFIG_FLOPPY_APPLE_ADD(tag, config, reads_per_cycle, cycle_length) \
	MCONFIG_DEVICE_ADD(tag, FLOPPY_APPLE, 0) \
	MCONFIG_DEVICE_CONFIG(config) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(apple525_config, data_reads), reads_per_cycle) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(apple525_config, cycle), cycle_length)

// The plain floppy drive's routine for a get-info code, for drives that
// extend it.
genf floppy_drive_base_routine(running_device *img, uint32_t state);

// The operations of the controller (whose machine holds the drives).
void apple525_set_lines(running_device *device, uint8_t lines);
void apple525_set_enable_lines(running_device *device, int enable_mask);
uint8_t apple525_read_data(running_device *device);
void apple525_write_data(running_device *device, uint8_t data);
int apple525_read_status(running_device *device);
// How many of "floppy0" to "floppy3" are Apple drives.
int apple525_get_count(running_machine *machine);
