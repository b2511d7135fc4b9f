// smc92x4.h - the SMC92x4 disk controller: a register file behind a data
// port (even offsets) and a command and status port (odd offsets).
//
//   register  meaning
//   0-2       DMA address bits 0-7, 8-15, 16-23
//   3         sector (desired; after an ID read the one found)
//   4         head in bits 0-3, cylinder bits 8-10 in bits 4-6
//   5         cylinder bits 0-7
//   6         sector count
//   7         retry count
//   8         mode; after a command the chip status: bit 0 not found,
//             bit 1 no drive, bit 2 write protected, bit 3 drive not ready
//   9         interrupt conditions; after a command the drive status
//   10        data
//   11        interrupt status: bit 7 interrupt pending, bit 5 done,
//             bit 4 error (bits 7 and 2 cleared by a status read)
//
// Commands:
//   0x00       reset            0x20-0x3F  drive select: bits 0-1 unit,
//   0x01       drive deselect              bits 2-3 type (0 hard disk,
//   0x02-0x03  restore                     1-3 floppy)
//   0x04-0x07  step, bit 1 out  0x40-0x4F  register pointer = low 4 bits
//   0x50-0x57  read ID          0x58-0x5F  read sectors (0x5A-0x5B on a
//   0x60-0x7F  format track                hard disk: read track)
//   0x80-0xFF  write sectors
//
// Drive select puts the drive bits on the auxiliary bus (selector 2): a
// floppy unit u as bit u, a hard disk unit u as bit 4 + u. A transfer puts
// the DMA address on the bus (selector 1, high byte first), raises the
// DMA-in-progress line, moves the bytes through the DMA callbacks and
// drops it. Reads and writes seek the drive to the cylinder first. On a
// hard disk, read track moves the drive's image of the track under the
// head (gaps, sync, ID and data fields) to DMA memory, and format track
// writes the track from such an image in DMA memory: its length is that
// of a track of 256-byte sectors, register 6 the sectors per track
// (smc92x4_track_length below). On a floppy, format track fills every sector with
// the register 10 byte. Every
// command but the register pointer completes after the controller's delay
// (1 us with realistic timing off) with bit 7 of the interrupt status and
// the interrupt line raised.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// A sector ID as a hard disk reports it.
struct smc92x4_id
{
	int C, H, R, N;   // N: the size code, 128 << N bytes
};

// Static configuration (MCONFIG_DEVICE_CONFIG). Null routines do nothing.
struct smc92x4_interface
{
	devcb_write_line out_intrq_func;
	devcb_write_line out_dip_func;
	void (*auxbus_out)(running_device *device, int selector, uint8_t data);
	uint8_t (*auxbus_in)(running_device *device);                 // drive status
	running_device *(*current_floppy)(running_device *device);    // the selected floppy, or null
	uint8_t (*dma_read)(running_device *device);
	void (*dma_write)(running_device *device, uint8_t data);
	// The selected hard disk: 0 when there is none.
	int (*hd_read_sector_id)(running_device *device, int head, smc92x4_id *id);
	void (*hd_step)(running_device *device, int direction);        // < 0 outward
	int (*hd_read_sector)(running_device *device, int cylinder, int head, int sector, uint8_t *buffer, int length);
	int (*hd_write_sector)(running_device *device, int cylinder, int head, int sector, const uint8_t *buffer, int length);
	// The track under the head into buffer (at most length bytes): the
	// bytes given, 0 without a disk.
	int (*hd_read_track)(running_device *device, int head, uint8_t *buffer, int length);
	// The track under the head formatted from the image: 0 without a disk.
	int (*hd_write_track)(running_device *device, int head, const uint8_t *buffer, int length);
};

// The bytes of a hard-disk track image of sectors 256-byte sectors: gap 1
// (16), per sector 317 (ID sync, ID field, gap 2, data sync, data field,
// gap 3), gap 4 (340).
constexpr int smc92x4_track_length(int sectors) { return 16 + sectors * (256 + 61) + 340; }

void smc92x4_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SMC92X4 smc92x4_get_info

uint8_t smc92x4_r(running_device *device, uint32_t offset);
void smc92x4_w(running_device *device, uint32_t offset, uint8_t data);
// 0: delayed operations complete after 1 us; otherwise they take their
// realistic time (the flag is 1 after start).
void smc92x4_set_timing(running_device *device, int realistic);
// The reset input: registers cleared, interrupt and DMA-in-progress low.
void smc92x4_reset(running_device *device);

// The identification byte of an MFM ID field, which carries cylinder bits
// 8 and 9: 0xFE below 256, 0xFF to 511, 0xFC to 767, 0xFD above.
uint8_t smc92x4_cylinder_to_ident(int cylinder);
