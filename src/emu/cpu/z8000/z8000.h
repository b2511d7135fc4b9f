// z8000.h - the Zilog Z8001: the segmented Z8000.
//
// Sixteen 16-bit registers R0-R15; RH0-RH7 and RL0-RL7 are the high and low
// bytes of R0-R7, RRn the pair Rn:Rn+1 (Rn the high word), RQn four of them.
// In segmented mode an address is a segment (7 bits) and an offset: a
// register pair holds the segment in bits 14-8 of its high word, an
// instruction holds it in a long form (1sss ssss 0000 0000, then the offset
// word) or a short one (0sss ssss oooo oooo). The physical byte address on
// the program space is segment << 16 | offset (23 bits, 16-bit big-endian
// data). In non-segmented mode addresses are offsets in the PC's segment.
// The stack pointer is RR14 (R15 without segments); the other mode's stack
// pointer is NSP.
//
// FCW bits: 8000 SEG, 4000 S/N (system), 2000 EPA, 1000 VIE, 0800 NVIE,
// 0080 C, 0040 Z, 0020 S, 0010 P/V, 0008 D, 0004 H.
//
// I/O space: 16 address bits, 8-bit data. Byte I/O is one access; word I/O
// is two, port (high byte) and port + 1.
//
// Reset: FCW from word 0002, PC segment from 0004 and offset from 0006.
//
// Interrupts and traps push PC offset, PC segment, FCW and the identifier on
// the system stack (entering system mode) and load FCW and PC from the
// program status area at PSAP (entries of 4 words: reserved, FCW, PC
// segment, PC offset): 08 extended instruction, 10 privileged instruction,
// 18 system call (identifier 7Fnn), 28 NMI, 30 NVI, 38 VI, whose new PC for
// vector v lies at PSAP + 3C + 2v (segment, then offset: even vectors have
// entries of their own). The identifier of an interrupt is the
// acknowledge's answer; of a trap, the instruction's first word. IRET pops
// the identifier, FCW and PC back.
//
// Input lines: 0 VI (vectored, taken while VIE is set), 1 NVI (while NVIE
// is set), both levels; NMI_LINE an edge. Requests are taken after an
// instruction. HALT waits for one (the PC saved is the one after it).
//
// Registers, by index: 1-16 R0-R15, 17 PC (segment << 16 | offset), 18 FCW,
// 19 PSAPSEG, 20 PSAPOFF, 21 NSPSEG, 22 NSPOFF, 23 REFRESH.
#pragma once

#include "emu/cpu/z8000/8000dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	Z8000_R0 = 1, Z8000_R15 = 16, Z8000_PC, Z8000_FCW, Z8000_PSAPSEG, Z8000_PSAPOFF, Z8000_NSPSEG, Z8000_NSPOFF,
	Z8000_REFRESH
};

enum
{
	Z8000_INT_VI  = 0,
	Z8000_INT_NVI = 1
};

enum
{
	Z8000_SEG = 0x8000, Z8000_SN = 0x4000, Z8000_EPA = 0x2000, Z8000_VIE = 0x1000, Z8000_NVIE = 0x0800,
	Z8000_C = 0x80, Z8000_Z = 0x40, Z8000_S = 0x20, Z8000_V = 0x10, Z8000_D = 0x08, Z8000_H = 0x04
};

struct z8000_state
{
	uint16_t         r[16];
	uint32_t         pc;         // segment << 16 | offset
	uint32_t         ppc;        // of the instruction that runs
	uint16_t         fcw;
	uint16_t         psap_seg, psap_off;
	uint16_t         nsp_seg, nsp_off;
	uint16_t         refresh;
	uint16_t         op;         // first word of the instruction that runs
	int32_t          vi_state, nvi_state, nmi_state;
	int32_t          nmi_pending;
	int32_t          halted;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t          icount;
};

void z8001_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
