// v810.h - the NEC V810 32-bit RISC core.
//
// Spaces: program (0) and I/O (2), both 32 bits wide, 32 address bits,
// little-endian, byte addressed. Loads and stores use the program space, IN
// and OUT the I/O space. Instructions are 16-bit halfwords (32-bit formats
// take a second one), dispatched on their top six bits.
//
// Registers, by index: 1-32 R0-R31 (R0 reads 0 and is never written; R3 is
// the generic SP, R30 takes MUL's high word and DIV's remainder, R31 JAL's
// link), 33-40 the system registers 0-7 (EIPC, EIPSW, FEPC, FEPSW, ECR,
// PSW, PIR, TKCW), 57 CHCW (24), 58 ADTRE (25), 65 PC.
//
// PSW: bit 0 Z, 1 S, 2 OV, 3 CY, 15 I (set by SEI, cleared by CLI), 16-18
// E, N, A (changed only by LDSR).
//
// Reset: PC = FFFFFFF0h, PSW = 8000h, ECR = FFF0h, every other register 0.
//
// There is no exception processing: TRAP and RETI are unknown opcodes (logged
// and skipped), division by zero changes nothing, and the nine input lines
// are declared and reported but ignored. Interrupts come with the first
// system that uses the chip.
#pragma once

#include "emu/cpu/v810/v810dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	V810_R0 = 1,             // R0-R31: 1-32
	V810_SP = V810_R0 + 3,
	V810_EIPC = 33, V810_EIPSW, V810_FEPC, V810_FEPSW, V810_ECR, V810_PSW, V810_PIR, V810_TKCW,
	V810_CHCW = 57, V810_ADTRE = 58,
	V810_PC = 65
};

// Indexes of the register file.
enum
{
	V810_SYSREG = 32,   // system register n at 32 + n
	V810_PCREG = 64
};

// PSW bits.
enum
{
	V810_Z = 0x1, V810_S = 0x2, V810_OV = 0x4, V810_CY = 0x8, V810_I = 0x8000
};

struct v810_state
{
	uint32_t         reg[65];   // R0-R31, system registers 0-31, PC
	uint8_t          irq_line;
	uint8_t          nmi_line;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	uint32_t         PPC;
	int32_t          icount;
	uint64_t         unknown_logged;   // the undefined opcodes logged already, one bit each
};

void v810_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
