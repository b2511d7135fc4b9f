// m65_snqk.h - Microtan 65 snapshots (.m65) and hex quickloads (.hex).
//
// A snapshot is told apart by its length: 8,263 bytes is a DMP image (RAM
// 0x0000-0x1FFF, 64 bytes of chunky cell flags, PC low, PC high, P, A, X,
// Y, S); otherwise N (16 bits little-endian at offset 2) + 158 bytes is an
// M65 image: RAM 0x0000-N, both VIAs, the system registers, chunky mode,
// both AY register files, the cell flags and the CPU registers.
//
// A hex file is Intel hex (first character ":") or Zillion hex ("{" ... "}"
// blocks of "address byte ..." lines and a "G address" start line); it is
// built into a DMP image in memory and loaded as one. Records reaching
// 0x2047 or beyond and lines of more than 127 characters are skipped with
// a log line.
#pragma once

#include <cstddef>
#include <cstdint>

class running_machine;
class running_device;

constexpr size_t MICROTAN_DMP_SIZE = 0x2047;
constexpr size_t MICROTAN_M65_OVERHEAD = 158;
constexpr size_t MICROTAN_HEX_LINE_MAX = 127;

// 0 when the bytes are neither layout (or under 4 bytes), else their length.
size_t microtan_snapshot_id(const uint8_t *data, size_t length);
// Intel hex into a DMP image of MICROTAN_DMP_SIZE bytes; always 0.
int parse_intel_hex(uint8_t *image, const char *text);
// Zillion hex into a DMP image of MICROTAN_DMP_SIZE bytes.
void parse_zillion_hex(uint8_t *image, const char *text);
// A DMP or M65 image into the running machine.
void microtan_snapshot_copy(running_machine *machine, const uint8_t *data, size_t length);

// The snapshot and quickload devices' load routines: 0 loaded, 1 failed.
int microtan_snapshot_load(running_device *image, const char *file_type, int file_size);
int microtan_hexfile_load(running_device *image, const char *file_type, int file_size);
