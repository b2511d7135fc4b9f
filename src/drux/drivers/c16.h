// c16.h - the C16 family (C16, C116, Plus/4, the 232, 264 and V364
// prototypes, the SID-card records): a 7501 and a TED 7360 with the ROM
// banking glue, the 6529 keyboard latch, the joystick lines, the CPU port's
// serial bus and cassette, the cartridge loader and the SID card.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

// The room the region leaves behind the cartridge load address 0x20000.
constexpr uint32_t C16_CART_ROOM = 0x20000;

struct c16_state
{
	DRIVER_STATE_ALLOC(c16_state)

	uint8_t *rom[8];        // region + 0x10000 + n x 0x4000; bank n starts at rom[2n]
	uint8_t keyline[10];    // rows 0-7, joystick lines 8 and 9; 0 = pressed
	uint8_t port6529;
	int32_t lowrom, highrom;
	int32_t old_level;
	int32_t sidcard;
	int32_t is_c16;
	running_device *maincpu, *ted7360, *iec, *cassette, *druxram, *sid;
};

inline c16_state *c16_state_of(running_machine *machine)
{
	return static_cast<c16_state *>(machine->driver_data);
}

// 7501 port
uint8_t c16_m7501_port_read(running_device *device, uint8_t direction);
void c16_m7501_port_write(running_device *device, uint8_t direction, uint8_t data);

// I/O page
uint8_t c16_6529_port_r(address_space *space, uint32_t offset);
void c16_6529_port_w(address_space *space, uint32_t offset, uint8_t data);
uint8_t plus4_6529_port_r(address_space *space, uint32_t offset);
void plus4_6529_port_w(address_space *space, uint32_t offset, uint8_t data);
uint8_t c16_fd1x_r(address_space *space, uint32_t offset);
uint8_t c16_6551_port_r(address_space *space, uint32_t offset);
void c16_6551_port_w(address_space *space, uint32_t offset, uint8_t data);
void c16_select_roms(address_space *space, uint32_t offset, uint8_t data);
void c16_switch_to_rom(address_space *space, uint32_t offset, uint8_t data);
void c16_switch_to_ram(address_space *space, uint32_t offset, uint8_t data);
void c16_bankswitch(running_machine *machine);

// TED callbacks
void c16_irq(running_machine *machine, int level);
int c16_dma_read(running_machine *machine, int offset);
int c16_dma_read_rom(running_machine *machine, int offset);
uint8_t c16_read_keyboard(running_machine *machine, int latch);

// interrupts, machine, media
void c16_frame_interrupt(running_device *device);
void c16_raster_interrupt(running_device *device);
void c16_machine_start(running_machine *machine);
void c16_machine_reset(running_machine *machine);
void c16_driver_init(running_machine *machine);
void c16sid_driver_init(running_machine *machine);
void plus4_driver_init(running_machine *machine);
void plus4sid_driver_init(running_machine *machine);
int c16_cart_load(running_device *image);
int c16_quickload(running_device *image, const char *file_type, int file_size);
