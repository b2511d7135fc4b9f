// i386.h - the 80386-family CPU core: device types I386, I486, PENTIUM and
// MEDIAGX (one core; the variants differ in their opcode set, cycle tables,
// writable EFLAGS bits, CPUID answers and reset values).
//
// Spaces: program (0), 32 address and data bits, little-endian; I/O (2), 32
// bits. Input lines: 1 A20 (set: every physical address whole; clear: bit 20
// forced to 0), 32 NMI (edge, taken at once), any other line the maskable
// request (its level; the last write wins). Asserting any line but A20 ends
// a HLT.
//
// The state table's registers, i = I386_*:
//   0 PC (linear)           1-8 AL AH BL BH CL CH DL DH     9-17 AX BX CX DX BP SP SI DI IP
//   18-26 EAX ECX EDX EBX EBP ESP ESI EDI EIP
//   27-50 CS SS DS ES FS GS: selector, base, limit, flags each
//   51 EFLAGS (the bits above 15)  52-56 CR0-CR4  57-64 DR0-DR7  65-66 TR6 TR7
//   67-70 GDTR base, limit, IDTR base, limit  71-74 TR  75-78 LDTR
//   79-88 (not the I386) FPU_CW FPU_SW ST0-ST7 (ST(i) as an integer, shown
//   as a decimal number)
// The flags text is the composed EFLAGS as %08X.
//
// Reset: CS = F000h with base FFFF0000h, EIP = FFF0h (the first fetch is
// from FFFFFFF0h), EDX the variant's identification, EFLAGS 2.
//
// The model: segments supply a base (limits and rights are not checked);
// paging translates through CR3 with an optional 4 MB page (CR4.PSE) and
// raises 14 at a not-present entry, CR2 holding the address; there is no
// TLB, every access walks. A fault ends the instruction without writing
// memory; it is delivered with EIP at the instruction's first prefix. A
// vector past the IDT limit raises 13; a fault while an exception is
// entered raises it or the double fault 8 by the chip's classes, and a
// fault while 8 is entered shuts the core down (see the callback below).
// Cycles come from each variant's real-mode or protected-mode table, picked
// at every charge by CR0.PE.
//
// The I486, PENTIUM and MEDIAGX carry the 80387 instruction set on extended
// values (i386fpu.cpp); an unmasked exception raises interrupt 16 at the next
// waiting instruction with CR0.NE, else it reaches the board through the
// FERR callback. The I386's escapes skip their operand. CR0.EM or TS make
// every escape raise 7, as MP with TS does WAIT on the x87 variants.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	I386_PC = 0,
	I386_AL, I386_AH, I386_BL, I386_BH, I386_CL, I386_CH, I386_DL, I386_DH,
	I386_AX, I386_BX, I386_CX, I386_DX, I386_BP, I386_SP, I386_SI, I386_DI, I386_IP,
	I386_EAX, I386_ECX, I386_EDX, I386_EBX, I386_EBP, I386_ESP, I386_ESI, I386_EDI, I386_EIP,
	I386_CS, I386_CS_BASE, I386_CS_LIMIT, I386_CS_FLAGS,
	I386_SS, I386_SS_BASE, I386_SS_LIMIT, I386_SS_FLAGS,
	I386_DS, I386_DS_BASE, I386_DS_LIMIT, I386_DS_FLAGS,
	I386_ES, I386_ES_BASE, I386_ES_LIMIT, I386_ES_FLAGS,
	I386_FS, I386_FS_BASE, I386_FS_LIMIT, I386_FS_FLAGS,
	I386_GS, I386_GS_BASE, I386_GS_LIMIT, I386_GS_FLAGS,
	I386_EFLAGS,
	I386_CR0, I386_CR1, I386_CR2, I386_CR3, I386_CR4,
	I386_DR0, I386_DR1, I386_DR2, I386_DR3, I386_DR4, I386_DR5, I386_DR6, I386_DR7,
	I386_TR6, I386_TR7,
	I386_GDTR_BASE, I386_GDTR_LIMIT, I386_IDTR_BASE, I386_IDTR_LIMIT,
	I386_TR, I386_TR_BASE, I386_TR_LIMIT, I386_TR_FLAGS,
	I386_LDTR, I386_LDTR_BASE, I386_LDTR_LIMIT, I386_LDTR_FLAGS,
	X87_CTRL, X87_STATUS, X87_ST0, X87_ST1, X87_ST2, X87_ST3, X87_ST4, X87_ST5, X87_ST6, X87_ST7
};

enum
{
	I386_A20_LINE = 1
};

enum i386_sreg_index
{
	I386_ES_INDEX = 0, I386_CS_INDEX, I386_SS_INDEX, I386_DS_INDEX, I386_FS_INDEX, I386_GS_INDEX
};

struct i386_cpu_state;
typedef void (*i386_op)(i386_cpu_state *s);
// Told when the core shuts down (a fault while entering the double fault).
typedef void (*i386_shutdown_func)(running_device *device);
// The x87 error output: state 1 when an unmasked exception is pending, 0 when cleared.
typedef void (*i386_ferr_func)(running_device *device, int state);

struct i386_sreg
{
	uint16_t selector;
	uint16_t flags;      // access byte in 0-7, descriptor bits 20-23 in 12-15
	uint32_t base;
	uint32_t limit;
	uint32_t d;          // D/B: 32-bit code or stack
};

struct i386_sys_table
{
	uint32_t base;
	uint16_t limit;
};

struct i386_seg_desc
{
	uint16_t segment;
	uint16_t flags;
	uint32_t base;
	uint32_t limit;
};

struct i386_cpu_state
{
	union
	{
		uint32_t d[8];   // EAX ECX EDX EBX ESP EBP ESI EDI
		uint16_t w[16];  // w[2 * i]: the low half of register i
		uint8_t  b[32];  // b[4 * i]: the low byte of register i
	} reg;
	i386_sreg sreg[6];
	uint32_t  eip;
	uint32_t  pc;
	uint32_t  prev_eip;
	uint32_t  eflags;
	uint32_t  eflags_mask;
	uint8_t   CF, DF, SF, OF, ZF, PF, AF, IF, TF;
	uint8_t   IOP1, IOP2, NT;
	uint8_t   performed_intersegment_jump;
	uint32_t  cr[5];
	uint32_t  dr[8];
	uint32_t  tr[8];
	i386_sys_table gdtr, idtr;
	i386_seg_desc  task, ldtr;
	uint32_t  halted;
	uint8_t   shutdown;      // stopped until RESET or NMI
	i386_shutdown_func shutdown_callback;
	uint32_t  operand_size, address_size;
	uint32_t  segment_prefix, segment_override;
	int32_t   cycles;
	int32_t   base_cycles;
	uint8_t   opcode;
	uint8_t   irq_state;
	uint8_t   nmi_state;
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	uint32_t  a20_mask;
	uint32_t  cpuid_max_eax;
	uint32_t  cpuid_vendor[3];
	uint32_t  cpu_version;
	uint32_t  feature_flags;
	uint64_t  tsc;
	// the x87: physical registers as extended values (sign and exponent,
	// significand), the status word without its TOP field, the full tags
	uint64_t  fpu_sig[8];
	uint16_t  fpu_exp[8];
	uint16_t  fpu_control_word, fpu_status_word, fpu_tag_word;
	int32_t   fpu_top;
	uint32_t  fpu_ip, fpu_dp;           // offsets of the last instruction and its operand
	uint16_t  fpu_cs, fpu_ds, fpu_opcode;
	i386_ferr_func ferr_callback;       // FERR# for the board, without CR0.NE

	i386_op   handlers_16[256], handlers_32[256], handlers_0f_16[256], handlers_0f_32[256];
	const uint8_t *cycles_protected;
	const uint8_t *cycles_real;

	// the step
	uint8_t   chain;         // a prefix ran: the next byte belongs to this step
	int8_t    fault;         // an exception the running instruction raised, -1 none
	uint8_t   fault_has_code;
	uint32_t  fault_code;
	uint32_t  variant;       // 386, 486, 586, 5860 (the MediaGX)
	uint32_t  walks;         // page-table walks, for the speed figure

	// the state table and the values it shows that no field holds
	cpu_state_table state_table;
	uint32_t  pcbase_view;   // the previous instruction's linear address
	uint64_t  st_view[8];    // ST(i) as an integer
};

void i386_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i486_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void pentium_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void mediagx_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The flag word of the state, and back (bits 16 up kept to the variant's mask).
uint32_t i386_get_eflags(const i386_cpu_state *s);
void i386_set_eflags(i386_cpu_state *s, uint32_t value);

// Linear to physical as an access sees it (paging, then the A20 mask); false
// where the walk meets a not-present entry.
bool i386_translate(i386_cpu_state *s, uint32_t linear, uint32_t &physical);

// The data accesses of the core on linear addresses (split where misaligned).
uint8_t i386_read_byte(i386_cpu_state *s, uint32_t linear);
uint16_t i386_read_word(i386_cpu_state *s, uint32_t linear);
uint32_t i386_read_dword(i386_cpu_state *s, uint32_t linear);
void i386_write_byte(i386_cpu_state *s, uint32_t linear, uint8_t value);
void i386_write_word(i386_cpu_state *s, uint32_t linear, uint16_t value);
void i386_write_dword(i386_cpu_state *s, uint32_t linear, uint32_t value);

// The machine's routine for a shutdown (a fault while the double fault is
// entered): the core then runs nothing until RESET or the NMI. It survives
// a reset.
void i386_set_shutdown_callback(running_device *device, i386_shutdown_func callback);

// Reloads a segment register's cache from its selector by the mode's rule.
void i386_load_segment(i386_cpu_state *s, int seg);

// The base and limit the debugger's segbase and seglimit answer.
uint32_t i386_segment_base(i386_cpu_state *s, uint32_t selector);
uint32_t i386_segment_limit(i386_cpu_state *s, uint32_t selector);

// ST(i) for the debugger's integer query: NaN is 0, infinities saturate.
int64_t i386_fpu_register_value(double value);

// ST(i) as a double (rounded to nearest), and set from one.
double i386_fpu_st(const i386_cpu_state *s, int i);
void i386_fpu_set_st(i386_cpu_state *s, int i, double value);

// Where an unmasked x87 exception is signalled while CR0.NE is clear (a PC
// board wires it to IRQ 13); kept across resets.
void i386_set_ferr_callback(running_device *device, i386_ferr_func callback);
