// cybiko.h - what the Cybiko records share with the Cybiko machine code.
#pragma once

#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

// Declares what joins the Cybiko machine records to their machine code: an init, a start and a
// reset hook for each of v1, v2 and xt, then the bus handlers for an address map to call. The H8's
// port registers get one general pair of handlers and one pair per variant. The serial link's
// state is exposed read-only for the tests.
class running_machine;

void init_cybikov1(running_machine *machine);
void init_cybikov2(running_machine *machine);
void init_cybikoxt(running_machine *machine);
void machine_start_cybikov1(running_machine *machine);
void machine_start_cybikov2(running_machine *machine);
void machine_start_cybikoxt(running_machine *machine);
void machine_reset_cybikov1(running_machine *machine);
void machine_reset_cybikov2(running_machine *machine);
void machine_reset_cybikoxt(running_machine *machine);

// mem_mask marks which byte lanes of the 16-bit word an access touches; the port register handlers
// below work a byte at a time and take none.
uint16_t cybiko_lcd_r(address_space *space, offs_t offset, uint16_t mem_mask);
void cybiko_lcd_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cybiko_key_r(address_space *space, offs_t offset, uint16_t mem_mask);
void cybiko_unk1_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cybiko_unk2_r(address_space *space, offs_t offset, uint16_t mem_mask);

// The H8's port registers 0xFFFE40-0xFFFFFF, by offset from 0xFFFE40.
uint8_t cybiko_io_reg_r(address_space *space, offs_t offset);
// Offsets run from 0 to 0x1BF, since 0xFFFE40 + 0x1BF = 0xFFFFFF.
void cybiko_io_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cybikov1_io_reg_r(address_space *space, offs_t offset);
void cybikov1_io_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cybikov2_io_reg_r(address_space *space, offs_t offset);
void cybikov2_io_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t cybikoxt_io_reg_r(address_space *space, offs_t offset);
void cybikoxt_io_reg_w(address_space *space, offs_t offset, uint8_t data);

// The serial link's bit collector, for the tests.
struct cybiko_rs232_state
{
	uint32_t clock;
	uint32_t txd;
	uint32_t rxd;
	uint8_t  rx_bit;
	uint8_t  rx_byte;
	uint8_t  tx_byte;
	uint8_t  tx_bit;
	log_once said;    // a byte sent, said the first time
};
const cybiko_rs232_state &cybiko_rs232();
