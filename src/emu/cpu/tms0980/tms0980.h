// tms0980.h - the Texas Instruments TMS0980 and TMS1000 family of 4-bit
// calculator and controller chips.
//
// Seven device types on one interpreter of the chips' six-subcycle machine
// cycle: the TMS0980 (9-bit instructions in 16-bit big-endian words, a 7-bit
// program counter), the TMS1000, TMS1070, TMS1200 and TMS1270 (8-bit
// instructions, 6-bit counter, 1 KB of ROM, 64 nibbles of RAM) and the
// TMS1100 and TMS1300 (2 KB of ROM, 128 nibbles of RAM). The program
// counter is a feedback shift register, not a binary counter: the TMS1000
// family's ROM position of counter value pc is linear[pc] + 64 x page.
//
//   space    bus          map
//   program  8 (16 on     the chip's ROM: 000-3FF (TMS1000 types), 000-7FF
//            the 0980)    (TMS1100 types), 000-FFF bytes (TMS0980)
//   data     8            RAM, one nibble a byte: 00-3F, 00-7F, 00-7F
//
// The pins go through the configuration record: K is read by the K-input
// instructions (15 without a routine); the O outputs, through the output
// PLA, and the R outputs are written where they change.
//
// Registers, by index: 1 PC, 2 SR, 3 PA, 4 PB, 5 A, 6 X, 7 Y, 8 STATUS (a
// write keeps the low 8 bits; PC and SR the counter's width). The generic
// PC is the fetch address, in bytes.
//
// Reset: page and page buffer 15, PC 0 (the TMS1000 fetches from 3C3h),
// status 1, latches and outputs clear; A, X, Y and SR are kept. Every
// instruction takes six cycles; a slice may end between any two of them.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct tms0980_o_pla_entry
{
	uint8_t  match;    // compared with (status latch << 4) | A
	uint16_t value;    // its low 8 bits reach the O outputs
};

// The system's configuration record.
struct tms0980_interface
{
	tms0980_o_pla_entry   o_pla[20];
	device_read8_handler  read_k;    // (device, 0): the K inputs; may be null
	device_write16_handler write_o;  // (device, 0, O, 0xffff); may be null
	device_write16_handler write_r;  // (device, 0, R, 0xffff); may be null
};
// The same record under the name the systems give it.
typedef tms0980_interface tms0980_board_config;

enum
{
	TMS0980_PC = 1, TMS0980_SR, TMS0980_PA, TMS0980_PB, TMS0980_A, TMS0980_X, TMS0980_Y, TMS0980_STATUS
};

struct tms0980_state
{
	uint8_t  prev_pc;         // never updated
	uint8_t  prev_pa;
	uint8_t  pc;              // position in the page, 6 or 7 bits
	uint8_t  pa;              // page
	uint8_t  sr;              // subroutine return position
	uint8_t  pb;              // page buffer
	uint8_t  a;
	uint8_t  x;
	uint8_t  y;
	uint8_t  dam;
	uint8_t  ca;
	uint8_t  cb;
	uint8_t  cs;
	uint16_t r;               // R output latch
	uint8_t  o;               // O output latch
	uint8_t  cki_bus;
	uint8_t  p;               // adder inputs
	uint8_t  n;
	uint8_t  adder_result;    // bit 4 is the carry out
	uint8_t  carry_in;
	uint8_t  status;
	uint8_t  status_latch;
	uint8_t  special_status;
	uint8_t  call_latch;
	uint8_t  add_latch;
	uint8_t  branch_latch;
	int32_t  subcycle;        // 0-5
	uint8_t  ram_address;
	uint16_t ram_data;
	uint16_t rom_address;     // of the next fetch
	uint16_t opcode;
	uint32_t decode;          // decode word of the instruction in execution
	int32_t  icount;
	uint16_t o_mask;
	uint16_t r_mask;
	uint8_t  pc_size;         // 6 or 7
	uint8_t  byte_size;       // 8 or 9
	const uint32_t *decode_table;
	const tms0980_interface *intf;
	address_space *program;
	address_space *data;
	running_device *device;
};

// Get-info routines of the types (MCONFIG_CPU_ADD(tag, tms1000_get_info, clock)).
#define TMS0980_TYPES(X) X(tms0980) X(tms1000) X(tms1070) X(tms1100) X(tms1200) X(tms1270) X(tms1300)

#define TMS0980_DECLARE(id) \
	void id##_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
TMS0980_TYPES(TMS0980_DECLARE)
#undef TMS0980_DECLARE
