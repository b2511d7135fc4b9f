// sonydriv.h - the Sony 3.5-inch drive: a floppy drive addressed through a
// register file by the controller's lines CA0, CA1, CA2 and LSTRB and the
// head-select line SEL; a rising LSTRB executes the addressed command, a
// status read returns one bit of the addressed register, and data pass as
// GCR bytes at bit level over the track under the head.
//
//   register r = CA1 x 8 + CA0 x 4 + SEL x 2 + CA2
//   command   0 step in  1 step out  4 step  8 motor on  9 motor off
//             13 eject
//   status    0 direction  1 head 0  2 no disk  3 head 1  4, 5, 7: 1
//             6 write protect  8 motor  9 two heads  10 track 0
//             14 tach (60 cycles a turn)  others 0
#pragma once

#include "drux/devices/flopdrv.h"

#include <cstdint>

enum
{
	SONY_CA0   = 0x01,
	SONY_CA1   = 0x02,
	SONY_CA2   = 0x04,
	SONY_LSTRB = 0x08
};

void sony_floppy_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define FLOPPY_SONY sony_floppy_get_info

#define MCONFIG_FLOPPY_SONY_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, FLOPPY_SONY, 0) \
	MCONFIG_DEVICE_CONFIG(config)

void sony_set_lines(running_device *device, uint8_t lines);
// 1: drive 0, 2: drive 1, else none.
void sony_set_enable_lines(running_device *device, int enable_mask);
void sony_set_sel_line(running_device *device, int sel);
void sony_set_speed(int speed);
int sony_read_status(running_device *device);
// -1 when there is nothing to read.
int sony_read_data(running_device *device);
void sony_write_data(running_device *device, uint8_t data);
