// i86.h - the Intel 8086-family CPU cores: device types 8086, 8088, 80186,
// 80188 (one core, two opcode tables, two bus widths) and 80286 (the same
// handlers with its additions and a small protected mode).
//
// Spaces: program (0), 20 address bits (80286: 24), and I/O (2), 16 address
// bits; both 16 data bits wide (8088 and 80188: 8). Input lines: 0 INTR
// (level; taken when it rises with IF set, and by STI, POPF and IRET), 20
// TEST (WAIT stalls while it is clear; 8086 family), 1 A20 (80286: the
// address mask 0xFFFFFF when set, 0x0FFFFF when clear), 32 NMI (edge).
//
//   idx  register  format      idx  register  format
//   0    IP        %04X        9-16 AL CL DL BL AH CH DH BH (hidden)
//   1-8  AX CX DX BX SP BP SI DI
//   17   FLAGS     %04X        18-21 ES CS SS DS
//   0xFD SS:SP     0xFE CS:IP (linear, shown as segment:offset)
//   0xFF the previous PC
// The 80286's state table has its own indexes, i = I286_*; the program
// counter and the stack pointer are written in real mode only.
//
// Reset: CS:IP = F000:FFF0, flags clear. The 8086 family clears every
// register; the 80286 keeps the general registers and sets MSW = FFF0h,
// IDTR limit = 3FFh.
//
// Execution: one handler a opcode from a 256-entry table per variant; the
// prefixes, STI and the loads of SS run the next instruction within the same
// step (a loop, at most 64 links besides the prefixes, never a nested
// call); a repeated string instruction stops when the slice's cycles run out
// and resumes at its first prefix. Cycles come from each variant's constant timing record plus the
// effective-address cost. Deliberate choices where the chip differs from the
// simple model: undefined opcodes of the 8086 family are logged once per
// address and re-executed (the CPU stays on them); the 80286 raises 6.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

// State-table indexes of the 8086 family.
enum
{
	I86_IP = 0, I86_AX, I86_CX, I86_DX, I86_BX, I86_SP, I86_BP, I86_SI, I86_DI,
	I86_AL, I86_CL, I86_DL, I86_BL, I86_AH, I86_CH, I86_DH, I86_BH,
	I86_FLAGS, I86_ES, I86_CS, I86_SS, I86_DS
};

// Register indexes of the 80286 (codes 0x4055 + i and 0x34001 + i).
enum
{
	I286_PC = 0, I286_IP, I286_AX, I286_CX, I286_DX, I286_BX, I286_SP, I286_BP, I286_SI, I286_DI,
	I286_FLAGS, I286_ES, I286_CS, I286_SS, I286_DS,
	I286_ES_BASE, I286_CS_BASE, I286_SS_BASE, I286_DS_BASE,
	I286_MSW, I286_GDTR_BASE, I286_IDTR_BASE, I286_LDTR_BASE, I286_TR_BASE,
	I286_GDTR_LIMIT, I286_IDTR_LIMIT, I286_LDTR_LIMIT, I286_TR_LIMIT, I286_VECTOR,
	// access rights of the segments, and the LDTR and TR selectors with theirs
	I286_ES_RIGHTS, I286_CS_RIGHTS, I286_SS_RIGHTS, I286_DS_RIGHTS,
	I286_LDTR, I286_LDTR_RIGHTS, I286_TR, I286_TR_RIGHTS,
	I286_ES_LIMIT, I286_CS_LIMIT, I286_SS_LIMIT, I286_DS_LIMIT
};

enum
{
	I86_INTR_LINE = 0,
	I286_A20_LINE = 1,
	I86_TEST_LINE = 20
};

struct i86_descriptor_register
{
	uint16_t sel;
	uint32_t base;
	uint16_t limit;
	uint8_t  rights;
};

struct i86_cpu_state
{
	union
	{
		uint16_t w[8];   // AX CX DX BX SP BP SI DI
		uint8_t  b[16];  // AL AH CL CH DL DH BL BH
	} regs;
	uint32_t pc;         // linear: base[CS] + IP, not wrapped at the segment end
	uint32_t prevpc;     // the step's first byte
	uint32_t base[4];    // ES CS SS DS
	uint16_t sregs[4];
	uint16_t flags;      // composed for the debugger only
	int32_t  AuxVal, OverVal, SignVal, ZeroVal, CarryVal, DirVal;
	uint8_t  ParityVal, TF, IF, MF;
	uint8_t  int_vector;
	int8_t   nmi_state, irq_state, test_state;
	uint8_t  rep_in_progress;
	int32_t  extra_cycles;   // owed by interrupt entries, settled at the slice's ends
	int32_t  halted;
	uint16_t ip;         // the state table's IP, written on export
	uint32_t sp;         // the state table's SS:SP, linear
	uint32_t pc_view;    // the 80286 state table's PC, written on export
	uint32_t fixed_view; // the 80286 state table's row of the moment that cannot be written, on export

	// the 80286's
	uint32_t amask;
	uint16_t msw;
	uint16_t limit[4];
	uint8_t  rights[4];
	i86_descriptor_register gdtr, idtr, ldtr, tr;

	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t          icount;
	cpu_state_table  state_table;
	int              variant;        // 8086, 8088, 80186, 80188, 80286

	// the current instruction
	uint32_t override_base;
	uint8_t  override_active;
	uint8_t  opcode;
	uint8_t  chain;          // run the next opcode within this step (prefix, STI, SS load, trap)
	uint32_t inst_start;     // where a stopped instruction restarts: its first prefix
	uint32_t ea;
	uint16_t ea_offset;
	uint32_t illegal_pc;     // the undefined opcode last logged, ~0 for none
	uint8_t  fault_depth;    // exceptions raised while loading an interrupt gate's CS
};

void i8086_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i8088_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i80186_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i80188_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i80286_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The flag word from the lazy values (bits 1, 3, 5, 12-15 clear), and back.
uint16_t i86_compose_flags(const i86_cpu_state *s);
void i86_expand_flags(i86_cpu_state *s, uint16_t w);

// The 16-character flags text of a flag word: bits 15 to 0, a letter for a
// set flag, '?' for a set bit without one, '.' for a clear bit.
void i86_flags_text(uint16_t flags, char *text);
