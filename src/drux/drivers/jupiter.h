// jupiter.h - the Jupiter Ace: the driver state shared by
// drivers/jupiter.cpp (maps, ports, configuration, ROM set, record) and
// machine/jupiter.cpp (ports, expansion RAM, character RAM, interrupts,
// screen and the "ace" cartridge image).
//
// Tests: tests/drux/drivers/test_jupiter.cpp, tests/support/z80homesrom.h.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct emu_timer;

constexpr uint32_t JUPITER_ACE_SIZE = 0x6000;
// The ROM's fetch address at which a loaded "ace" image goes into memory.
constexpr offs_t JUPITER_ACE_INJECT = 0x059d;

struct jupiter_state
{
	DRIVER_STATE_ALLOC(jupiter_state)
	uint8_t *charram;               // "maincpu" + 0x2C00
	uint8_t *expram;                // the memory behind 0x4800-0xFFFF
	emu_timer *set_irq_timer, *clear_irq_timer;
	running_device *maincpu, *speaker, *cassette;
	int ace_type;                   // 0 none, 1 a decoded image
	uint8_t ace_data[JUPITER_ACE_SIZE];
};

inline jupiter_state *jupiter_get_state(running_machine *machine)
{
	return static_cast<jupiter_state *>(machine->driver_data);
}

/* ----- machine/jupiter.cpp ----- */

void jupiter_vh_charram_w(address_space *space, offs_t offset, uint8_t data);
void jupiter_expram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t jupiter_io_r(address_space *space, offs_t offset);
void jupiter_port_fe_w(address_space *space, offs_t offset, uint8_t data);
void driver_init_jupiter(running_machine *machine);
void machine_start_jupiter(running_machine *machine);
void video_start_jupiter(running_machine *machine);
uint32_t video_update_jupiter(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
int jupiter_cart_load(running_device *image);
// Decodes an "ace" image into out (JUPITER_ACE_SIZE bytes); the bytes
// decoded, or -1 when they would pass JUPITER_ACE_SIZE.
int jupiter_ace_decode(const uint8_t *file, uint32_t length, uint8_t *out);
