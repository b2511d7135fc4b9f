// pdp1.h - the DEC PDP-1: 18-bit words, one's-complement arithmetic, a
// 5-microsecond memory cycle at a 1 MHz clock (one cycle a microsecond).
//
// Word n of memory is the 32-bit big-endian cell at byte address 4n. An
// instruction runs whole and is charged at once: 5 cycles a memory cycle,
// so 5 for jmp, jsp, law, the skip, shift, operate and in-out groups, 10
// for the other memory-reference instructions, 5 more for each level of
// indirection (xct adds the instruction it executes; a break is 15).
// Hardware multiply takes 25 cycles, divide 30 (12 when it overflows).
//
// Options, from the configuration record (read at creation and again by
// pdp1_configure): extend support 0 (4K words, addresses 07777), 1 (32K,
// field bits 070000) or 2 (64K, 0170000); hardware multiply/divide, which
// makes mus and dis mul and div; the Type 20 sequence break (16 channels
// and the core's own IOTs 050-053). Extend support builds in IOT 074
// (eem with bit 04000, lem without).
//
// In-out: an IOT calls slot[instruction & 077] with the completion flag
// (the instruction's bits 010000 and 04000 differ: a completion pulse is
// asked for). With bit 010000 the processor then waits (IOH) until the
// I/O-complete pseudo-register sets IOS; a wait that asked for no pulse
// of its own ends on one an earlier IOT asked for.
//
// Sequence break: input line n (0 only without the Type 20) asserted
// requests a break on channel n, taken between instructions while SBM is
// set: AC, the PC word and IO go to 4n, 4n+1 and 4n+2, the PC to 4n+3,
// extend mode off; jmp i 4n+1 of the channel in progress ends it and
// restores overflow and extend mode from the word. Channel 0 is highest.
//
// Read-in mode (RIM): the core asks the read-binary-word callback for a
// word, waits for IOS and takes it from IO: a dio Y word names the address
// of the next word, a jmp Y word starts the machine at Y; any other word
// ends read-in (once logged).
//
// Registers: see the enum. START_CLEAR and IO_COMPLETE are write-only.
// Reset does nothing: the console's start clear starts the machine.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/pdp1/pdp1dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	PDP1_PC = 1, PDP1_IR, PDP1_MB, PDP1_MA, PDP1_AC, PDP1_IO,
	PDP1_PF, PDP1_PF1, PDP1_PF2, PDP1_PF3, PDP1_PF4, PDP1_PF5, PDP1_PF6,
	PDP1_TA, PDP1_TW,
	PDP1_SS, PDP1_SS1, PDP1_SS2, PDP1_SS3, PDP1_SS4, PDP1_SS5, PDP1_SS6,
	PDP1_SNGLSTEP, PDP1_SNGLINST, PDP1_EXTEND_SW, PDP1_RUN, PDP1_CYC, PDP1_DEFER, PDP1_BRK_CTR,
	PDP1_OV, PDP1_RIM, PDP1_SBM, PDP1_EXD, PDP1_IOC, PDP1_IOH, PDP1_IOS,
	PDP1_START_CLEAR, PDP1_IO_COMPLETE
};

// handler(device, device code, completion, instruction, IO, AC)
typedef void (*pdp1_iot_handler)(running_device *device, int code, int completion, uint32_t instruction,
                                 uint32_t &io, uint32_t ac);

struct pdp1_config
{
	pdp1_iot_handler iot[64];                         // null: the IOT does nothing
	void (*read_binary_word)(running_device *device); // read-in mode wants the next tape word
	void (*io_start_clear)(running_device *device);   // on every start clear
	int extend_support;                               // 0, 1 or 2; others act as 0
	int hw_mul_div;                                   // 0/1
	int type_20_sbs;                                  // 0/1
};

struct pdp1_state
{
	const pdp1_config *config;
	uint32_t pc, ir, mb, ma, ac, io;
	uint32_t pf, ta, tw, ss;
	uint8_t  sngl_step, sngl_inst, exs, run, cyc, defer, brk_ctr;
	uint8_t  ov, rim, sbm, exd, ioc, ioh, ios;
	uint8_t  extend_support, hw_mul_div, type_20_sbs;
	uint8_t  rim_step;      // 0 ask, 1 wait for an instruction word, 2 ask, 3 wait for its data
	uint8_t  rim_logged;
	uint16_t lines;         // input line levels
	uint16_t requests;      // break requests
	uint16_t enabled;       // Type 20 channels activated
	uint16_t active;        // breaks in progress
	uint32_t rim_address;
	uint32_t address_mask, field_mask;
	int32_t  icount;
	running_device *device;
	address_space *program;
};

// Takes the options of the configuration record again (the machine's reset
// writes them there).
void pdp1_configure(running_device *device);

void pdp1_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
