// thomson_mo6.h - the MO6, Prodest PC 128 and MO5 NR machine logic
// (machine/thomson_mo6.cpp): the cartridge window at B000-EFFF and the
// keyboard scan.
#pragma once

#include "drux/drivers/thomson.h"

#include <cstdint>

// How writes to B000-EFFF are handled.
enum mo6_cart_write
{
	MO6_WRITE_NONE,    // silent no-ops
	MO6_WRITE_VCART,   // through the video page writer (RAM pages 0-4)
	MO6_WRITE_RAM,     // straight into the mapped RAM page
	MO6_WRITE_CART,    // cartridge bank selection
};

struct mo6_cart_window
{
	int entry;         // bank2: 0-3 cartridge, 4-7 internal ROMs, 8-15 RAM page entry - 8
	int write;         // mo6_cart_write
	int cart_vpage;    // RAM page shown, -1 when unchanged
	bool cart_read;    // bank switching by reads of BFFC-BFFF
	int monitor;       // bank9 entry
};

// The window for the system PIA's port A value and the gate-array, MO5
// extension and cartridge registers.
mo6_cart_window mo6_cart_decision(uint8_t porta, uint8_t reg_sys1, uint8_t reg_cart, uint8_t reg_mo5_cart,
                                  uint8_t reg_sys2, uint8_t cart_bank, uint8_t nb_banks);

// Keyboard scan of the system PIA's port B: rows[i] is "keyboard_i" (0-8),
// v port B's output (latch AND direction); 0x80 when the selected bit is 1.
uint8_t mo6_kbd_scan(uint8_t porta, uint8_t v, const uint8_t rows[9]);
uint8_t mo5nr_kbd_scan(uint8_t v, const uint8_t rows[9]);

/* ----- machine glue ----- */

void mo6_update_cart_bank(running_machine *machine);
uint8_t mo6_gatearray_r(address_space *space, offs_t offset);
void mo6_gatearray_w(address_space *space, offs_t offset, uint8_t data);
void mo6_ext_w(address_space *space, offs_t offset, uint8_t data);
void mo6_cartridge_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mo6_cartridge_r(address_space *space, offs_t offset);
uint8_t mo6_sys_porta_in(running_device *device, uint32_t offset);
void mo6_sys_porta_out(running_device *device, uint32_t offset, uint8_t data);
uint8_t mo6_sys_portb_in(running_device *device, uint32_t offset);
void mo6_sys_portb_out(running_device *device, uint32_t offset, uint8_t data);
void mo6_sys_cb2_out(running_device *device, uint32_t offset, uint8_t data);
void mo6_game_porta_out(running_device *device, uint32_t offset, uint8_t data);   // printer data
void mo6_game_cb2_out(running_device *device, uint32_t offset, uint8_t data);     // printer strobe
void mo6_machine_start(running_machine *machine);
void mo6_machine_reset(running_machine *machine);

// MO5 NR: network registers A7D0-A7D9, printer A7E1 / A7E3.
uint8_t mo5nr_net_r(address_space *space, offs_t offset);
void mo5nr_net_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mo5nr_prn_data_r(address_space *space, offs_t offset);
void mo5nr_prn_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mo5nr_prn_r(address_space *space, offs_t offset);
void mo5nr_prn_w(address_space *space, offs_t offset, uint8_t data);
void mo5nr_sys_porta_out(running_device *device, uint32_t offset, uint8_t data);
uint8_t mo5nr_sys_portb_in(running_device *device, uint32_t offset);
void mo5nr_machine_reset(running_machine *machine);
