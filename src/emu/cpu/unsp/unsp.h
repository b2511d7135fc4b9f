// unsp.h - the u'nSP, a 16-bit CPU of system-on-chip consoles.
//
// Eight 16-bit registers: SP, R1-R4, BP, SR and PC. SR holds the data
// segment in bits 10-15, the flags N (bit 9), Z (8), S (7, signed less
// than: N xor overflow) and C (6, carry; for subtraction 1 when nothing was
// borrowed), and the code segment in bits 0-5. Code runs at CS:PC, a 22-bit
// word address; the program space is word-addressed and big-endian (word w
// is bytes 2w and 2w+1), and the generic PC is that byte address.
//
// Registers, by index: 1 SP, 2-5 R1-R4, 6 BP, 7 SR, 8 PC.
//
// Input lines 0-7 are the maskable interrupts IRQ0-IRQ7: level-sensitive,
// held until the source releases them. An interrupt is taken after an
// instruction while IRQs are enabled and no IRQ is being served: the
// lowest asserted line pushes PC and SR (as CALL does), clears CS and loads
// PC from word FFF8h + line; RETI returns and ends the service. Reset loads
// PC from word FFF7h with SR 0 and interrupts off.
//
// Cycles: Rd op imm6 2; Rd op Rs and the shifted forms 3 (5 into PC);
// Rd = Rs op imm16 4; [imm6] 5; [BP+imm6] and [Rs] 6 ([Rs] with DS 7);
// [A16] both ways 7; branch 2, taken 4; PUSH and POP 2n + 4; CALL 9; GOTO
// 5; RETF and RETI 8; MUL 12; INT, IRQ, FIQ and NOP 2; interrupt entry 10.
// ROL and ROR rotate the 16-bit operand alone.
#pragma once

#include "emu/cpu/unsp/unspdasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	UNSP_SP = 1, UNSP_R1, UNSP_R2, UNSP_R3, UNSP_R4, UNSP_BP, UNSP_SR, UNSP_PC
};

enum
{
	UNSP_IRQ0_LINE = 0, UNSP_IRQ3_LINE = 3, UNSP_IRQ_LINES = 8
};

// SR bits.
enum
{
	UNSP_N = 0x0200, UNSP_Z = 0x0100, UNSP_S = 0x0080, UNSP_C = 0x0040
};

struct unsp_cpustate
{
	uint16_t         r[8];          // SP R1 R2 R3 R4 BP SR PC
	uint8_t          irq_enable;
	uint8_t          fiq_enable;
	uint8_t          in_irq;
	uint8_t          lines;         // asserted IRQ lines, bit n for line n
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	int32_t          icount;
};

void unsp_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
