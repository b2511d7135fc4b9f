// f8.h - the Fairchild F8 (3850) processor.
//
// A 64 KB program space and 256 8-bit ports, both big-endian. The core works
// one opcode ahead: the opcode of the next instruction is fetched at the end
// of the current one into dbus, and pc0 then points past it; the interrupt
// (input line 0, level, acknowledged for its vector) is taken only at that
// moment, while ICB is set and after an interruptible instruction.
//
// Registers, by index (CPUINFO_REGISTER + index):
//   1 PC0 (the address of the prefetched opcode), 2 PC1, 3 DC0, 4 DC1,
//   5 W, 6 A, 7 IS, 8 J (R9), 9 HU, 10 HL, 11 KU, 12 KL, 13 QU, 14 QL,
//   15-23 R0-R8, 24-71 R16-R63.
//
// W bits: 0 S (result bit 7 clear), 1 C, 2 Z, 3 O, 4 ICB.
//
// Reset: everything cleared (interrupts disabled, the request forgotten),
// the opcode at 0 fetched.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/f8/f8dasm.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	F8_PC0 = 1, F8_PC1, F8_DC0, F8_DC1, F8_W, F8_A, F8_IS, F8_J, F8_HU, F8_HL, F8_KU, F8_KL, F8_QU, F8_QL,
	F8_R0, F8_R16 = F8_R0 + 9, F8_R63 = F8_R16 + 47
};

enum
{
	F8_S = 0x01, F8_C = 0x02, F8_Z = 0x04, F8_O = 0x08, F8_ICB = 0x10
};

struct f8_state
{
	uint16_t         pc0;   // past the prefetched opcode
	uint16_t         pc1;
	uint16_t         dc0;
	uint16_t         dc1;
	uint8_t          a;
	uint8_t          w;
	uint8_t          is;
	uint8_t          dbus;   // the prefetched opcode between instructions
	uint16_t         io;     // the last operand byte or port number
	uint16_t         irq_vector;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  iospace;
	int32_t          icount;
	uint8_t          r[64];   // the scratchpad
	int32_t          irq_request;
	log_once         logged;   // the undefined opcodes met since the reset
};

void f8_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
