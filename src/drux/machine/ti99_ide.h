// ti99_ide.h - the IDE expansion-box card with its clock at CRU base 0x1000:
// the controller "ide", the RTC-65271 "ide_rtc" and 512 KB of paged RAM
// (region "dsr" + 0x2B800) that holds the card's DSR, all in 0x4000-0x5FFF.
//
//   0x4000-0x40FF (unless CRU bit 1): by bits 5-6 of the offset
//     0 clock extended RAM (0x80-0x9F the page register)
//     1 clock (bit 4: data port, else the address port)
//     2 IDE command block, 3 control block: register (offset >> 1) AND 7
//       through a 16-bit latch; bit 4 set reads 0
//   otherwise RAM: offsets from 0x1000, or all of them with CRU bit 3, in
//   the 8 KB page; the rest page 0.
//
// CRU bits: 1 RAM over the I/O area, 2 page latch (a write then sets the
// page from offset bits 1-6), 3 paged lower half, 4 read back only, 5 write
// protect, 6 IDE interrupt enable, 7 IDE reset (low: bit 6 = 1 and bit 7 =
// 0 resets the controller). CRU read: bit 0 IDE interrupt (low active), 2
// clock interrupt (low active), 3 always 1, 4-5 as written.
#pragma once

#include "drux/machine/idectrl.h"
#include "emu/machine/rtc65271.h"

class running_machine;
struct running_device;

// Machine start: the RAM and the two devices.
void ti99_ide_init(running_machine *machine);
// Machine reset when the card is enabled; swap set on the 99/8 and the
// Geneve (the even byte of a word moves first).
void ti99_ide_reset(running_machine *machine, int swap);

uint8_t ti99_ide_cru_r(running_machine *machine, int offset);
void ti99_ide_cru_w(running_machine *machine, int offset, int data);
uint8_t ti99_ide_mem_r(running_machine *machine, int offset);
void ti99_ide_mem_w(running_machine *machine, int offset, uint8_t data);

// The configurations of the hosts' "ide" and "ide_rtc" devices.
extern const ide_config ti99_ide_config;
extern const rtc65271_config ti99_ide_rtc_config;
