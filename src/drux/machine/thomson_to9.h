// thomson_to9.h - the TO9 and TO9+ keyboard controller
// (machine/thomson_to9kbd.cpp) and the TO9 memory and wiring
// (machine/thomson_to9.cpp).
#pragma once

#include "drux/drivers/thomson.h"

#include <cstdint>

/* ----- keyboard controller (E7DE-E7DF) ----- */

// The controller's logic, free of the machine: rows[i] is "keyboard_i"
// (a pressed key reads 0).
struct to9_kbd_inputs
{
	uint8_t rows[10];
	uint16_t mouse_x, mouse_y;
	uint8_t mouse_button;
};

struct to9_kbd_state
{
	uint8_t parity;      // 0 or 1, 2 = none
	uint8_t intr;        // control register bits 5-7
	uint8_t in;          // received byte
	uint8_t status;      // 0 byte waiting, 1 ready, 5 overrun, 6 parity error, 7 IRQ
	uint8_t overrun;
	uint8_t last_key;    // 0-79, 0x40 after caps lock, 0xFF none
	uint16_t key_count;  // scans since last_key was first seen
	uint8_t caps, periph, pad, byte_count;
	uint16_t mouse_x, mouse_y;

	void reset();
	void update_irq();
	// Offset 0 status, 1 data; false for another offset.
	bool read(int offset, uint8_t &data);
	void control_w(uint8_t data);
	// false: the command is unknown.
	bool command_w(uint8_t cmd);
	void deliver(uint8_t b, bool mouse);
	uint8_t get_key(const to9_kbd_inputs &in);
	// One delivery; returns the µs until the next.
	unsigned tick(const to9_kbd_inputs &in);
	bool irq() const { return status & 0x80; }
	int led() const { return caps ? 0 : 1; }
};

extern to9_kbd_state to9_kbd;

void to9_kbd_init(running_machine *machine);
void to9_kbd_reset(running_machine *machine);
uint8_t to9_kbd_r(address_space *space, offs_t offset);
void to9_kbd_w(address_space *space, offs_t offset, uint8_t data);
uint8_t to9_sys_porta_in(running_device *device, uint32_t offset);
uint8_t to9_kbd_get_key(running_machine *machine);
void to9_kbd_timer_cb(running_machine *machine, void *ptr, int32_t param);

/* ----- TO9 memory, gate array and wiring ----- */

// Region "maincpu" of the TO9: cartridge 0x10000, BASIC banks 0x20000,
// built-in software 0x30000, floppy-controller ROMs from 0x40000.
extern uint8_t to9_soft_bank;   // bank inside the selected built-in ROM, 0-3

// bank2 entry for the MC6846 port p: 0-3 cartridge, 4-7 BASIC, 8-11 software.
int to9_rom_entry(uint8_t port, uint8_t soft_bank, uint8_t cart_bank, uint8_t nb_banks);
// RAM page (0-9) for the system PIA's port B input mask (AND 0xF8) and the
// MC6846 port; TO9_PAGE_KEEP for mask 0, TO9_PAGE_UNKNOWN for a mask that
// selects nothing.
enum { TO9_PAGE_KEEP = -1, TO9_PAGE_UNKNOWN = -2 };
int to9_ram_page(uint8_t mask, uint8_t port);

void to9_update_cart_bank(running_machine *machine);
void to9_update_ram_bank(running_machine *machine);
uint8_t to9_gatearray_r(address_space *space, offs_t offset);
void to9_gatearray_w(address_space *space, offs_t offset, uint8_t data);
void to9_cartridge_w(address_space *space, offs_t offset, uint8_t data);
void to9_timer_port_out(running_device *device, uint32_t offset, uint8_t data);
void to9_sys_porta_out(running_device *device, uint32_t offset, uint8_t data);
void to9_sys_portb_out(running_device *device, uint32_t offset, uint8_t data);
void to9_machine_start(running_machine *machine);
void to9_machine_reset(running_machine *machine);
