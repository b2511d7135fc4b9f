// laserfdc.h - the bit-level floppy interface of the VTech Laser computers:
// the Z80 drives the stepper phases, the drive selects and the write gate
// through one control port and shifts data one bit at a time. One track of
// the selected drive is kept in a buffer, read whole when the head reaches
// an even half track and written back, the changed stretch only, when the
// write gate closes. The image is raw: the track at half track p starts at
// p x track_bytes / 2.
//
//   port 0 (write)  control: bits 0-3 phases, 4 drive 0, 5 write data,
//                   6 write request (active low), 7 drive 1
//   port 1 (read)   data, one bit more per read after a status poll
//   port 2 (read)   status, bit 7 a bit ready
//   port 3 (read)   write protect (0x80 read-only)
#pragma once

#include "drux/formats/flopimg.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

constexpr int LASER_FDC_BUFFER = 3172;

struct laser_fdc
{
	int track_bytes;        // bytes of a track in the image
	bool trace;             // log lines and the on-screen message
	int drive;              // -1, 0 or 1
	uint8_t track_x2[2];    // head position in half tracks, 0-80
	uint8_t wrprot[2];
	uint8_t status;
	uint8_t data[LASER_FDC_BUFFER];
	int shift, edge, bits, start, write, offs, latch;
	char message[32];       // the latest track read or write begun
	int message_count;      // above 0 once there is a message
	log_once short_said[2]; // by drive: the tracks (half track / 2) found short, said once
};

// Drive -1, both heads at 80, write-protected, 8 bits to go.
void laser_fdc_init(laser_fdc *fdc, int track_bytes, bool trace);
uint8_t laser_fdc_read(laser_fdc *fdc, running_machine *machine, offs_t offset);
void laser_fdc_write(laser_fdc *fdc, running_machine *machine, offs_t offset, uint8_t data);

// "dsk": the raw image, taken whatever its size.
FLOPPY_OPTIONS_EXTERN(vtech1_only);
