// mc146818.h - the Motorola MC146818 real-time clock with its CMOS memory,
// one per machine.
//
//   index   register
//   0-9     seconds, alarm, minutes, alarm, hours, alarm, day of week
//           (1 = Sunday), day of month, month, year (BCD, or binary with
//           register 11 bit 2)
//   10      A: bit 7 update in progress, for 1/32768 s after each update
//   11      B: bit 7 SET (stops the updates; writing it clears the update-
//           ended flag), bit 2 binary, bit 1 24-hour
//   12      C: reads 0x10 while the update-ended flag is set, else 0
//   13      D: bit 7 always set (valid RAM and time)
//   14-127  memory; the standard type keeps the century in index 50
//
// Type 0 (standard) counts the year in two digits with the century in
// index 50; type 1 counts years from 2000 and keeps no century. The clock
// moves one second per second; it starts at the host's current time, as it
// does again when the NVRAM handler finds no file. Indexes are taken AND
// 0x7F. Hours count in the 24-hour form.
#pragma once

#include <cstdint>

class running_machine;
struct _address_space;
struct _voxa_file;

enum
{
	MC146818_STANDARD = 0,
	MC146818_IGNORE_CENTURY = 1
};

// Creates the machine's clock and starts its once-a-second update; only
// while save-state registration is open. A second call replaces the first
// chip; an unknown type is fatal.
void mc146818_init(running_machine *machine, int type);

// Offset bit 0: 0 the index register, 1 the indexed register.
uint8_t mc146818_port_r(_address_space *space, uint32_t offset);
void mc146818_port_w(_address_space *space, uint32_t offset, uint8_t data);
// The same two ports on a 16-bit little-endian bus (index in the low byte)
// and a 64-bit big-endian one (index in the top byte).
uint16_t mc146818_port16le_r(_address_space *space, uint32_t offset, uint16_t mem_mask);
void mc146818_port16le_w(_address_space *space, uint32_t offset, uint16_t data, uint16_t mem_mask);
uint64_t mc146818_port64be_r(_address_space *space, uint32_t offset, uint64_t mem_mask);
void mc146818_port64be_w(_address_space *space, uint32_t offset, uint64_t data, uint64_t mem_mask);

// The NVRAM handler: the 128 bytes to (read_or_write 1) or from the file;
// without a file on loading, the clock takes the host's time.
void mc146818_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
// The 128 bytes to or from an open file.
void mc146818_save_to_file(running_machine *machine, _voxa_file *file);
void mc146818_load_from_file(running_machine *machine, _voxa_file *file);
