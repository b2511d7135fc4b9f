// avr8.h - the Atmel 8-bit AVR core: the enhanced (multiplying) instruction
// set of an 8 KB megaAVR, with JMP and CALL.
//
// Spaces, 8 bits wide: program (0, 22 address bits; 16-bit little-endian
// words, PC counts words and keeps 12 bits), data (the I/O space, 2, 11
// address bits): Rn at n, I/O register A at 20h + A, SRAM above. The core
// keeps only PC; registers, SREG (5Fh: I T H S V N Z C) and SP (5Eh:5Dh) are
// read and written in the data space at each use (through a host pointer
// where the system maps plain RAM there).
//
// Register indexes: 1 SREG, 2 PC (a byte address), 3-34 R0-R31, 35 X,
// 36 Y, 37 Z, 38 SP.
//
// Stack: a push stores at SP, then decrements it; calls and interrupts push
// the return address low byte first, so that it reads high byte first from
// SP + 1, as on the chip.
//
// Input lines 0-25: an asserted line while I is set is taken at once: I is
// cleared, PC pushed, PC = the line number (the vector's word address).
// A request while I is clear is lost.
//
// Encodings the device cannot have (ELPM, EIJMP, EICALL, DES, XCH, LAS,
// LAC, LAT and the reserved ones) and SPM, whose self-programming the core
// does not model, are logged and skipped, 1 cycle.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	AVR8_SREG = 1, AVR8_PC, AVR8_R0, AVR8_R31 = AVR8_R0 + 31, AVR8_X, AVR8_Y, AVR8_Z, AVR8_SP
};

enum
{
	AVR8_SREG_I = 0x80, AVR8_SREG_T = 0x40, AVR8_SREG_H = 0x20, AVR8_SREG_S = 0x10, AVR8_SREG_V = 0x08,
	AVR8_SREG_N = 0x04, AVR8_SREG_Z = 0x02, AVR8_SREG_C = 0x01
};

struct avr8_state
{
	uint32_t pc;
	running_device *device;
	address_space *program;
	address_space *data;
	int32_t icount;
	uint8_t *regs;   // host memory of data 00-1F when it is plain RAM, else null
	uint8_t *sys;    // host memory of data 5D-5F (SPL, SPH, SREG) when plain RAM, else null
	log_once logged; // the opcode rows skipped and logged since the reset
};

void avr8_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The length of an instruction in words (JMP, CALL, LDS and STS take 2).
inline int avr8_words(uint16_t op)
{
	return ((op & 0xfe0c) == 0x940c || (op & 0xfc0f) == 0x9000) ? 2 : 1;
}
