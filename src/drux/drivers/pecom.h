// pecom.h - the Pecom 64: what the record (drivers/pecom.cpp), the banking,
// keyboard and CPU lines (machine/pecom.cpp) and the CDP1869 memories
// (video/pecom.cpp) share.
#pragma once

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct pecom_state
{
	DRIVER_STATE_ALLOC(pecom_state)

	uint8_t page_ram[0x400];    // character codes, bit 7 the PCB
	uint8_t char_ram[0x800];    // 16 rows a character
	int32_t cdp1802_mode;       // 1 after reset, 3 once "reset_tick" fired
	int32_t dma;                // the PRD handshake's toggle
	running_device *cdp1869;
	emu_timer *reset_timer;

	running_device *cpu;
	running_device *cassette;
	uint8_t *rom;
	uint8_t *ram;
	int caps_state;             // 0 or 4: EF3
	int caps_last;              // the Caps key's last level (0 or 4)
};

inline pecom_state *pecom_get_state(running_machine *machine)
{
	return static_cast<pecom_state *>(machine->driver_data);
}

// machine/pecom.cpp
void pecom_machine_start(running_machine *machine);
void pecom_machine_reset(running_machine *machine);
void pecom_bank_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pecom_keyboard_r(address_space *space, offs_t offset);
extern const struct cdp1802_config pecom64_cdp1802_config;

// video/pecom.cpp
void pecom_video_start(running_machine *machine);
uint32_t pecom_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
extern const struct cdp1869_interface pecom64_cdp1869_intf;
// The CDP1869's memories, by page address and character row.
uint8_t pecom_char_ram_r(running_device *device, uint16_t pma, uint8_t cma);
void pecom_char_ram_w(running_device *device, uint16_t pma, uint8_t cma, uint8_t data);
