// mc6843.h - the MC6843 floppy controller, on the drives "floppy0" to
// "floppy3" (the drive and side its commands address are set from outside).
//
// Registers:  read                      write
//   0         DIR data in               DOR data out
//   1         CTAR current track        CTAR
//   2         ISR interrupt status      CMR command
//   3         STRA status A             SUR set-up
//   4         STRB status B             SAR sector address
//   5-7       0                         GCR general count, CCR CRC control,
//                                       LTAR logical track
// Commands (CMR bits 0-3): 2 STZ seek track 0, 3 SEK seek to GCR, 4 SSR / 0xC
// MSR read one / GCR+1 sectors, 5 SSW / 0xD MSW write, 7 SWD write with a
// deleted data mark, 6 RCR read CRC, 0xB FFW free-format write (a track from
// DOR up to the next index pulse). Sectors are 128 bytes, found by LTAR and
// SAR; the bytes pass through DIR/DOR with STRA bit 0 (DTR) while the command
// runs, with no disk pacing.
//
// ISR: bit 0 command complete, 1 settling time complete (seeks), 2 status
// sense request (an STRB error), 3 seek error. Reading ISR clears bits 0, 1
// and 3; reading STRB clears it and ISR bit 2.
// STRA: 0 DTR, 1 deleted data mark, 2 drive ready, 3 track not equal, 4 write
// protect, 5 track 0, 6 index, 7 busy.
// STRB: 0 data transfer error, 1 CRC error, 2 data mark undetected, 3 sector
// address undetected, 4 file inoperable (no disk), 5 write error (protected).
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void mc6843_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC6843 mc6843_get_info

// Stores the low 8 bits as the selected drive.
void mc6843_set_drive(running_device *device, int drive);
void mc6843_set_side(running_device *device, int side);
// The selected drive and side.
int mc6843_get_drive(running_device *device);
int mc6843_get_side(running_device *device);

// Registers 0-7.
uint8_t mc6843_r(running_device *device, uint32_t offset);
void mc6843_w(running_device *device, uint32_t offset, uint8_t data);
// The index input of the selected drive; a rising edge ends a free-format
// write.
void mc6843_set_index_pulse(running_device *device, int level);
