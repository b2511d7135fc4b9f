// ap2_dsk.h - Apple II 5.25-inch disk images: 35 tracks of 6,656 nibbles.
// DOS-order and ProDOS-order sector dumps (143,360 bytes) are turned into
// nibble tracks with the 6-and-2 encoding and back; nibble images
// (232,960 bytes) hold the tracks themselves. Also the bit-stream routines
// that read and write disk bytes at any bit position of a circular track.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstddef>
#include <cstdint>

#define APPLE2_NIBBLE_SIZE   416
#define APPLE2_SMALL_NIBBLE_SIZE 374
#define APPLE2_TRACK_COUNT   35
#define APPLE2_SECTOR_COUNT  16
#define APPLE2_SECTOR_SIZE   256
#define APPLE2_TRACK_SIZE    (APPLE2_SECTOR_COUNT * APPLE2_NIBBLE_SIZE)

// apple2_do, apple2_po, apple2_nib, then the default formats.
extern const floppy_format floppy_options_apple2[];

// The 6-and-2 write table: the 64 disk bytes in ascending order.
extern const uint8_t apple2_disk_bytes[64];
// The value of a disk byte, 0xFF for other bytes.
uint8_t apple2_disk_byte_value(uint8_t disk_byte);

// Sector position on the track -> sector index in a dump's track.
int apple2_dos_translate(floppy_image *floppy, int sector);
int apple2_prodos_translate(floppy_image *floppy, int sector);

// One sector as a 416-byte nibble block (volume 254), and back; the
// decoder checks the address field's marks bits and checksum and the data
// nibbles, and returns false on a block that is no sector.
void apple2_encode_sector(int track, int sector, const uint8_t *data, uint8_t *block);
bool apple2_decode_sector(const uint8_t *block, uint8_t *data);

// Bit position p is bit 7 - (p mod 8) of byte p / 8, wrapping at length x 8.
void apple_gcr_write_byte(uint8_t *buffer, size_t length, uint32_t *position, uint8_t byte);
// The first 8-bit window from the position that begins with a one bit. On
// a track without one it stops after one revolution and returns 0.
uint8_t apple_gcr_read_byte(const uint8_t *buffer, size_t length, uint32_t *position);

floppy_error apple2_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error apple2_dos_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error apple2_prodos_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error apple2_nib_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error apple2_nib_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
