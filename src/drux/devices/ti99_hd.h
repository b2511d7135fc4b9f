// ti99_hd.h - the hard-disk drives of the TI-99 hard-disk controller card:
// each drive owns a child hard-disk image device "drive" and answers the
// card's requests in cylinders, heads, sector IDs and whole MFM tracks.
//
// Status bits: 0x80 on cylinder 0, 0x40 seek complete, 0x20 write fault,
// 0x10 ready, 0x08 index. Sectors are numbered s + sectors x (h + c x heads).
//
// MFM track image, 16 + sectors x (n + 61) + 340 bytes:
//   gap 1          16 x 4E
//   each sector    10 x 00, A1, ident, cylinder bits 0-7, head, sector,
//   ((3 i) mod     size code, ID CRC, 8 x 4E, 13 x 00, A1, FB, n data bytes,
//    sectors)      data CRC, 3 x 00, 15 x 4E
//   gap 4          340 x 4E
// with the identification byte of smc92x4_cylinder_to_ident and CRC-CCITT
// from 0xFFFF over the ID bytes and over FB and the data.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

#define TI99_HD_STATUS_TRACK0  0x80
#define TI99_HD_STATUS_SEEKCMP 0x40
#define TI99_HD_STATUS_WFAULT  0x20
#define TI99_HD_STATUS_READY   0x10
#define TI99_HD_STATUS_INDEX   0x08

// The sector ID handed to the card.
struct chrn_id_hd
{
	uint16_t      C;
	uint8_t       H;
	uint8_t       R;
	uint8_t       N;
	int           data_id;
	unsigned long flags;
};

void ti99_mfmhd_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_idehd_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TI99_MFMHD ti99_mfmhd_get_info
#define TI99_IDEHD ti99_idehd_get_info

// Without an image every operation clears the ready bit and does nothing else.
int ti99_hd_get_status(running_device *drive);
// Negative: one cylinder outward; otherwise inward, up to the cylinder count.
void ti99_hd_seek(running_device *drive, int direction);
// The next ID (sector counter + 3 modulo the sectors); returns its sector.
int ti99_hd_read_sector_id(running_device *drive, int head, chrn_id_hd *id);
// The buffer (one sector; std::free it) is allocated whatever happens; it
// is read only when the cylinder is the drive's.
void ti99_hd_read_sector(running_device *drive, int cylinder, int head, int sector, uint8_t **buf, int *sector_length);
void ti99_hd_write_sector(running_device *drive, int cylinder, int head, int sector, const uint8_t *buf);
// The track under the heads in a new buffer (std::free it), or none.
void ti99_hd_read_track(running_device *drive, int head, uint8_t **buffer, int *data_count);
// Formats the track from a track image; false when it faulted (which also
// sets the write-fault status bit) or no disk is mounted.
bool ti99_hd_write_track(running_device *drive, int head, const uint8_t *track_image, int data_count);

#define MCONFIG_TI99_MFMHD_ADD(tag) MCONFIG_DEVICE_ADD(tag, TI99_MFMHD, 0)
#define MCONFIG_TI99_IDEHD_ADD(tag) MCONFIG_DEVICE_ADD(tag, TI99_IDEHD, 0)
