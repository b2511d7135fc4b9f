// thom_dsk.h - Thomson floppy images, the list every Thomson drive uses:
//
//   fd, fd2, fdmfm, fdmfm2  plain sector dumps of one side, 16 sectors of
//        128 or 256 bytes, 40 or 80 tracks; known by their length alone.
//   sap  a 66-byte header (0x01 and the archiver's text), then one record a
//        sector: format byte (1: 128-byte sectors, 0: 256), protection,
//        track, sector, the data XORed with 0xB3 and a CRC-16 (reflected
//        CCITT, start 0xFFFF, high byte first) of the four header bytes and
//        the plain data. Records whose data a cut end leaves short are not on the disk.
//   qdd  a quick disk: 400 sectors of 128 bytes on one spiral track, the
//        controllers' sector s (1-400) stored at thom_qdd_map[s - 1] * 128.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstddef>
#include <cstdint>

#define THOM_SAP_HEADER_SIZE 66
#define THOM_QDD_SECTORS     400
#define THOM_QDD_IMAGE_SIZE  51200

// CRC-16 of a SAP record, continued from crc (0xFFFF to start).
uint16_t thom_sap_crc(uint16_t crc, const uint8_t *data, size_t length);
// The stored place (0-399) of quick-disk sector s, or -1 outside 1-400.
int thom_qdd_place(int s);

floppy_error thom_sap_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error thom_sap_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error thom_qdd_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error thom_qdd_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The Thomson formats, then the common ones.
extern const floppy_format floppyoptions_thomson[];
