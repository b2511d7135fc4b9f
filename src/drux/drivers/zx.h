// zx.h - the ZX80, the ZX81 and their clones (TS1000, TS1500, TK85, Ringo
// 470, PC8300, Power 3000, Lambda 8300, ZX97): the driver state and the
// handlers the display and the tests reach.
//
// Its files:
//   video       src/drux/video/zx.* (the ULA's picture, NMI and IRQ timers)
//   formats     src/drux/formats/zx81_p.* (.O and .P tapes)
//   tests       tests/drux/drivers/test_zx.cpp, tests/drux/formats/test_zx81_p.cpp
//
// Memory: region "maincpu" holds all 64 KiB the CPU sees.
//   0x0000-0x1FFF   ROM, mirrored at 0x2000-0x3FFF
//   0x4000-         RAM (1K or 16K), read through "bank1", written by zx_ram_w
//   0xC000-0xFFFF   the display shadow: RAM byte 0x4000 + n when its bit 6 is
//                   set, else 0, so that running the display file at
//                   D_FILE + 0x8000 executes HALTs and NOPs only
// Ports (low byte; every read and write handler sees all 16 address bits):
//   0xFE read   keyboard rows for the clear bits of A8-A15 (bits 0-4), TV
//               system (6), tape in (7, stretched 362 us after a low level)
//   0xFD write  NMI generator off      0xFE write  NMI generator on
//   0xFF write  tape out, end of VSYNC
//   0xF5 read   PC8300, Power 3000, Lambda: toggles the speaker
//   0x7E read   Power 3000, Lambda: TV system
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

#define ZX_CPU_CLOCK 3250000

struct zx_state
{
	DRIVER_STATE_ALLOC(zx_state)

	uint8_t *       maincpu;          // region "maincpu"
	const uint8_t * chargen;          // the character generator the hook hands the ULA
	uint32_t        chargen_size;
	uint8_t         tape_pulse_mask;  // 0x80, or 0 while a tape pulse is being stretched
	uint8_t         speaker_state;
	emu_timer *     tape_timer;       // "zx_tape_pulse"
	running_device *cassette;
	running_device *speaker;
};

inline zx_state *zx_get_state(running_machine *machine)
{
	return static_cast<zx_state *>(machine->driver_data);
}

void zx_driver_init(running_machine *machine);
void zx_machine_reset(running_machine *machine);
void pc8300_machine_reset(running_machine *machine);
void pow3000_machine_reset(running_machine *machine);

offs_t zx_direct_update(address_space *space, offs_t address, direct_access_data *direct);
offs_t pc8300_direct_update(address_space *space, offs_t address, direct_access_data *direct);
offs_t pow3000_direct_update(address_space *space, offs_t address, direct_access_data *direct);

void zx_ram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t zx_ram_r(address_space *space, offs_t offset);

uint8_t zx80_io_r(address_space *space, offs_t offset);
uint8_t zx81_io_r(address_space *space, offs_t offset);
uint8_t pc8300_io_r(address_space *space, offs_t offset);
uint8_t pow3000_io_r(address_space *space, offs_t offset);
void zx80_io_w(address_space *space, offs_t offset, uint8_t data);
void zx81_io_w(address_space *space, offs_t offset, uint8_t data);
