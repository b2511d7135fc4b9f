// europc.h - the Schneider EuroPC's system glue: the port block that stands
// in for the 8255, the JIM system controller and its battery clock.
//
//   port         r/w  meaning
//   0x60         r    latched scan code; 0 while 0x61 bit 7 is set
//   0x61         rw   bit 0 timer 2 gate, bit 1 speaker data, bit 6
//                     keyboard clock; reads back the last byte written
//   0x62         r    0x20 while timer 2's output is high
//   0x63         r    0
//   0x252        w    adapter mode: 0x0D 0x0E 0x18 0x1A colour, 0x0B 0x1F
//                     mono, others off; bit 7 set re-applies the stored mode
//                     and restarts the 0x2E0 sequence; reads 0
//   0x254        rw   CPU speed, bits 7-6: 00 half, 01 three quarters,
//                     1x full clock
//   0x255-0x257  rw   storage
//   0x25A        rw   clock: a register number, then its high nibble, then
//                     its low nibble (writes or reads); idle reads give 0
//   other 0x25x  w    storage that reads 0
//   0x2E0        r    status, three reads: 0x00, 0x80, then 0x80 off,
//                     0x87 colour, 0x90 mono
//
// Clock registers: 0 seconds, 1 minutes, 2 hours, 3 day, 4 month, 5 year
// of the century, all BCD and advanced once a second; 6-15 storage, 15 is 1
// after start. Register numbers wrap at 16. The 16 bytes live in the NVRAM
// file; after loading, registers 0-5 take the host's UTC date and time.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
struct _voxa_file;

// Fonts at gfx1 + 0x8000, the BIOS fix-up, the common PC start, the clock.
void europc_driver_init(running_machine *machine);

uint8_t europc_pio_r(address_space *space, offs_t offset);
void europc_pio_w(address_space *space, offs_t offset, uint8_t data);
uint8_t europc_jim_r(address_space *space, offs_t offset);
void europc_jim_w(address_space *space, offs_t offset, uint8_t data);
uint8_t europc_jim2_r(address_space *space, offs_t offset);

// The clock: zeroed (register 15 = 1) and ticking from now on.
void europc_rtc_init(running_machine *machine);
// Registers 0-5 from the host's UTC date and time.
void europc_rtc_set_time(running_machine *machine);
// Saves or loads the 16 clock bytes; a short file leaves the rest as they
// are, a long one is read no further.
void europc_rtc_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
