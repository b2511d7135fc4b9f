// mc146818.h - the Motorola MC146818 real-time clock with its CMOS memory,
// one per machine.
//
//   index   register
//   0-9     seconds, alarm, minutes, alarm, hours, alarm, day of week
//           (1 = Sunday), day of month, month, year (BCD, or binary with
//           register 11 bit 2)
//   10      A: bit 7 update in progress, for 1/32768 s after each update;
//           bits 3-0 the periodic rate (0 none, 1 256 Hz, 2 128 Hz, 3-15
//           8192 Hz halving down to 2 Hz)
//   11      B: bit 7 SET (stops the updates; writing it clears the update-
//           ended flag and its enable), bits 6-4 enable the periodic,
//           alarm and update-ended interrupts, bit 2 binary, bit 1 24-hour
//           (clear: hours 1-12 with bit 7 for PM)
//   12      C: bit 7 an enabled flag is set (the IRQ output), bit 6
//           periodic, bit 5 alarm, bit 4 update ended. The periodic and
//           alarm flags are set only while their interrupts are enabled,
//           so with neither C reads 0x10 or 0. Reading clears the periodic
//           and alarm flags, and the update-ended flag while its interrupt
//           is enabled; otherwise that flag stays until SET is written
//   13      D: bit 7 always set (valid RAM and time)
//   14-127  memory; the standard type keeps the century in index 50
//
// Type 0 (standard) counts the year in two digits with the century in
// index 50; type 1 counts years from 2000 and keeps no century. The clock
// moves one second per second; it starts at the host's current time, as it
// does again when the NVRAM handler finds no file. Indexes are taken AND
// 0x7F. The alarm (indexes 1, 3, 5) matches at an update when each byte
// equals the time's or is 0xC0-0xFF (any value).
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

// The IRQ output: called with 1 when an enabled flag is set and 0 when the
// last is cleared.
void mc146818_set_irq_callback(running_machine *machine, void (*irq)(running_machine *machine, int state));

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
// without a file on loading, the clock takes the host's time. A shorter
// file loads the bytes it holds, a longer one its first 128 (each logged).
void mc146818_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
// The 128 bytes to or from an open file.
void mc146818_save_to_file(running_machine *machine, _voxa_file *file);
void mc146818_load_from_file(running_machine *machine, _voxa_file *file);
