// ti99_peb.h - the TI-99 peripheral expansion box: the card bus of the
// TI-99/4, 4A, 99/8, SGCPU and Geneve.
//
// Cards register four routines under their CRU base. Writing 1 to bit 0 of
// a card's CRU space maps its DSR memory into 0x4000-0x5FFF; writing 0
// unmaps it when it is the mapped card. Two interrupt lines, INTA and INTB,
// collect the cards' requests as bit masks.
//
//   table             CRU bases        cards
//   consoles, Geneve  0x1000-0x2FFF    32
//   SGCPU             0x0400-0x1FFF    28
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct ti99_peb_card_handlers
{
	uint8_t (*cru_read)(running_machine *machine, int offset);             // byte 0-15 of the card
	void (*cru_write)(running_machine *machine, int offset, int data);     // bit 0-127
	uint8_t (*mem_read)(running_machine *machine, int offset);             // byte in the DSR window
	void (*mem_write)(running_machine *machine, int offset, uint8_t data);
};

// 16-bit cards of the SGCPU: one call per word (word offset, mask 0xFFFF).
struct ti99_peb_16bit_card_handlers
{
	uint8_t (*cru_read)(running_machine *machine, int offset);
	void (*cru_write)(running_machine *machine, int offset, int data);
	uint16_t (*mem_read)(running_machine *machine, int offset, uint16_t mem_mask);
	void (*mem_write)(running_machine *machine, int offset, uint16_t data, uint16_t mem_mask);
};

typedef void (*ti99_peb_line_callback)(running_machine *machine, int state);

// Empties both card tables (host start).
void ti99_peb_init();
// Machine reset: no card mapped, the interrupt masks cleared.
void ti99_peb_reset(int in_sgcpu_mode, ti99_peb_line_callback inta_callback, ti99_peb_line_callback intb_callback);
// Bases with non-zero low 8 bits or outside the mode's range are ignored.
void ti99_peb_set_card_handlers(int cru_base, const ti99_peb_card_handlers *handler);
// SGCPU mode only.
void ti99_peb_set_16bit_card_handlers(int cru_base, const ti99_peb_16bit_card_handlers *handler);

void ti99_peb_set_ila_bit(running_machine *machine, int bit, int state);
void ti99_peb_set_ilb_bit(running_machine *machine, int bit, int state);
void ti99_peb_set_ila_read(int state);
void ti99_peb_set_ilb_read(int state);
// The mapped card's index, -1 for none.
int ti99_peb_active_card();

// CRU range of the card area (reads in bytes, writes in bits) and the DSR
// window, for the console, 99/8, SGCPU and Geneve maps.
uint8_t ti99_4x_peb_cru_r(address_space *space, offs_t offset);
void ti99_4x_peb_cru_w(address_space *space, offs_t offset, uint8_t data);
uint16_t ti99_4x_peb_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_4x_peb_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// The same word access without the wait states, for a bus that charged them.
uint16_t ti99_peb_dsr_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_peb_dsr_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

uint8_t ti99_8_peb_cru_r(address_space *space, offs_t offset);
void ti99_8_peb_cru_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti99_8_peb_r(address_space *space, offs_t offset);
void ti99_8_peb_w(address_space *space, offs_t offset, uint8_t data);

uint8_t ti99_4p_peb_cru_r(address_space *space, offs_t offset);
void ti99_4p_peb_cru_w(address_space *space, offs_t offset, uint8_t data);
uint16_t ti99_4p_peb_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_4p_peb_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

uint8_t geneve_peb_cru_r(address_space *space, offs_t offset);
void geneve_peb_cru_w(address_space *space, offs_t offset, uint8_t data);
uint8_t geneve_peb_r(address_space *space, offs_t offset);
void geneve_peb_w(address_space *space, offs_t offset, uint8_t data);
