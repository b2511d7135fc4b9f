// ngp.h - the Neo Geo Pocket and Pocket Color: driver state, I/O block and
// the flash cartridge.
//
// I/O block, main CPU 0x80-0xBF (io_reg[n] is address 0x80 + n); a write
// runs its side effect, then stores the byte:
//   94/95/96  clock hours, minutes, seconds (BCD), advanced every second
//   A0/A1     to the T6W28 (offset 0) only while B8 = 55 and B9 = AA
//   A2/A3     right / left DAC
//   B0        read: "Controls"        B1  read: "Power" bit 0, OR 2
//   B3        bit 2: the Power key drives the NMI
//   B9        55: the Z80 resumed and reset; AA: the Z80 stopped
//   BA        any write pulses the Z80 NMI
//   BC        the byte the Z80 reads and writes at 0x8000
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

// One cartridge flash chip: its command state machine over its bytes in "cart".
struct ngp_flash_chip
{
	int32_t  present;           // accepts commands
	uint8_t  manufacturer_id;   // 0x98
	uint8_t  device_id;         // 0xAB 512 KB, 0x2C 1 MB, 0x2F 2 MB
	uint8_t *data;
	uint8_t  org_data[16];      // the identification area as loaded
	int32_t  state;             // NGP_FLASH_*
	uint8_t  command;           // 0, 0x80 or 0x9A
};

enum
{
	NGP_FLASH_READ = 0,
	NGP_FLASH_UNLOCK1 = 1,
	NGP_FLASH_UNLOCK2 = 2,
	NGP_FLASH_COMMAND = 3,
	NGP_FLASH_IDENTIFY = 4,
	NGP_FLASH_PROGRAM = 5,
	NGP_FLASH_ERASED = 7,
	NGP_FLASH_PROTECT = 8
};

struct ngp_state
{
	DRIVER_STATE_ALLOC(ngp_state)

	uint8_t        io_reg[0x40];
	uint8_t        old_to3;
	emu_timer *    seconds_timer;
	ngp_flash_chip flash_chip[2];
	running_device *tlcs900, *z80, *t6w28, *dac_l, *dac_r, *k1ge;
};

inline ngp_state *ngp_state_of(running_machine *machine) { return static_cast<ngp_state *>(machine->driver_data); }

// A write into chip 0 or 1 at an offset of its 2 MB window.
void ngp_flash_w(running_machine *machine, int chip, offs_t offset, uint8_t data);

uint8_t ngp_io_r(address_space *space, offs_t offset);
void ngp_io_w(address_space *space, offs_t offset, uint8_t data);
