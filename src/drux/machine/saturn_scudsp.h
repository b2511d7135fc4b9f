// saturn_scudsp.h - the SCU's fixed-point DSP: 256 program words, four data
// RAMs of 64 words, a 32 x 32 multiplier, a 48-bit ALU and a DMA path to the
// bus. A program loaded through the ports runs to END or ENDI inside the
// control-port write that starts it.
//
// Ports (the SCU stores each write in its register file first, then calls):
//   0x80  control  bits 0-7 P (new PC when LE), 15 LE, 16 EX (run);
//                  flags kept there: 18 E (ENDI), 19 V, 20 C, 21 Z, 22 S,
//                  23 T0 (DMA running). Reads answer 0x00100000, with EX
//                  while a run is under way (SCU).
//   0x84  program  word [PC] = data, PC + 1
//   0x88  address  bank = bits 6-7, CT[bank] = bits 0-5
//   0x8C  data     MD[bank][CT[bank]] read or written, then CT[bank] + 1
// ENDI with SCU interrupt-mask bit 5 clear holds the master's line 10,
// vector 0x45. A run that reaches no END within SCU_DSP_BUDGET instructions
// is stopped: it logs the stop and clears EX; E is not set by it, so no end
// interrupt follows unless the start word itself stored E.
//
// With a machine a run goes on the DSP's clock (an instruction a cycle of
// 14,318,180 Hz, a DMA word a cycle more) in slices of 65,536 cycles: a
// program of up to a slice has run when the start write returns, and its
// end interrupt comes when its time has passed; the control port reads EX
// while a run is under way, and a write without EX stops it. Without a
// machine (the DSP on a test's bus alone) a run is done inside the write.
//
// The state lives in one struct, cleared by scu_dsp_init (saturn_scu_init
// calls it). The DSP reaches the bus, the master's line and the log through
// the SCU's host record.
#pragma once

#include "emu/devjob.h"
#include "emu/memory.h"

#include <cstddef>
#include <cstdint>

constexpr int SCU_DSP_BUDGET = 1000000;

// Control register bits.
enum : uint32_t
{
	SCU_DSP_LE = 1u << 15,
	SCU_DSP_EX = 1u << 16,
	SCU_DSP_E = 1u << 18,
	SCU_DSP_V = 1u << 19,
	SCU_DSP_C = 1u << 20,
	SCU_DSP_Z = 1u << 21,
	SCU_DSP_S = 1u << 22,
	SCU_DSP_T0 = 1u << 23
};

struct saturn_scudsp_state
{
	uint8_t pc;               // wraps at 256
	uint8_t delay;            // delay-slot address; 0 = none
	uint8_t top;              // loop-back address of BTM
	uint16_t lop;             // loop counter
	uint8_t ct[4];            // data RAM indexes, 6 bits
	uint32_t md[4][64];       // data RAMs
	uint32_t program[256];
	int32_t rx, ry;           // multiplier inputs
	int64_t mul;              // RX x RY
	uint16_t ph;              // P: upper 16 bits
	uint32_t pl;
	uint16_t ach;             // A: upper 16 bits
	uint32_t acl;
	uint32_t alu_l, alu_h;    // last ALU result, low and high words
	uint32_t ra0, wa0;        // DMA read and write addresses, in words
	uint8_t data_address;     // last write to the address port
	bool mul_pending;         // RX or RY loaded from the X or Y bus
	uint32_t executed;        // instructions of the last run
	running_machine *machine; // null: runs are done inside the write
	devjob job;
	address_space *space;     // the run's DMA bus
};

// Clears the state; with a machine, runs go on its job.
void scu_dsp_init(running_machine *machine = nullptr);
saturn_scudsp_state *scu_dsp_get_state();
// A run under way (on the job); stopping it drops the rest (machine reset).
bool scu_dsp_running();
void scu_dsp_stop();

void scu_dsp_control_w(address_space *space, uint32_t data);
void scu_dsp_prog_w(uint32_t data);
void scu_dsp_addr_w(uint32_t data);
void scu_dsp_data_w(uint32_t data);
uint32_t scu_dsp_data_r();

// Runs from PC to END or ENDI (or the budget); DMA goes through the space.
void scu_dsp_execute(address_space *space);

// Writes the mnemonic of one instruction word; returns the text length.
size_t scu_dsp_disasm(uint32_t op, char *buffer, size_t size);
