// nec.h - the NEC V20, V25, V30, V33 and V35 CPU cores: one instruction set
// (the 8086/80186 set under NEC's names, the 0x0F page of bit and
// packed-decimal instructions, repc/repnc), five device types.
//
//   device  data bus  queue (bytes, cycles a byte)  timing column
//   V20     8         4, 4                           a
//   V25     8         4, 4                           a
//   V30     16        6, 2                           b
//   V33     16        6, 1                           c
//   V35     16        6, 2                           b
//
// Spaces: program (0), 20 address bits; I/O (2), 16 address bits. Input
// lines: 0 INT (level, taken through the acknowledge routine, consumed by
// it), 20 POLL (the poll instruction waits while it is 0), 32 NMI (edge).
// Vectors: 0 divide error, 1 single step, 2 NMI, 3 brk 3, 4 brkv, 5 chkind.
//
// The state table's registers (necstate.h):
//   idx  register  text        idx    register  text
//   0    PS*16+IP  PC:%05X     10     PSW       F:%04X
//   1    IP        IP:%04X     11-14  DS1 PS SS DS0
//   2-9  AW CW DW BW SP BP IX IY     15 vector  V:%02X
//   16   pending requests (read only, hidden)
//   0xFD SS*16+SP, 0xFE PS*16+IP; the linear views are 20 bits, as the bus
//
// Reset: PS:IP = FFFF:0000, PSW = 8000h (native mode), POLL = 1.
//
// Execution: one opcode a step through a 256-entry handler table per bus width.
// Prefixes are a loop inside the step, not nested calls: after 64 prefix
// bytes, or when the slice's budget is spent inside a run of them, the step
// ends with IP back at the first prefix. A repeated string instruction
// stops when the budget is spent and resumes at its first prefix. HLT ends
// the slice and no more: the next slice goes on after it, whether or not a
// request has come.
// Deliberate choices where the chip's reference model leaves forms open:
// 8D and C4/C5 with a register operand, 8C naming no segment register, 62
// and FF/3, FF/5 with a register operand take the invalid-opcode path (a
// logged 10-cycle no-operation).
#pragma once

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

// State-table indexes.
enum
{
	NEC_PC = 0, NEC_IP, NEC_AW, NEC_CW, NEC_DW, NEC_BW, NEC_SP, NEC_BP, NEC_IX, NEC_IY,
	NEC_FLAGS, NEC_DS1, NEC_PS, NEC_SS, NEC_DS0, NEC_VECTOR, NEC_PENDING
};

enum
{
	NEC_INT_LINE = 0,
	NEC_POLL_LINE = 20
};

// The optional static configuration: a 256-byte opcode translation table
// applied to opcode bytes fetched in native mode, or null.
struct nec_interface
{
	const uint8_t *opcode_translation;
};

// The opcode fetch's cache of one PS and one direct range (its
// generation): an IP in lo .. lo + len - 1 finds its opcode at op + IP and
// its argument bytes at window + IP. len 0: none (a cleared record).
struct nec_code_cache
{
	uintptr_t window, op;
	uint32_t  lo, len;
	uint32_t  ps, generation;
	// the register loop's chain of handlers: it runs while IP - lo is
	// below run_len (len, or 0 while a request waits; after a form that
	// only steps IP on, while IP is below run_end, lo + run_len or 0) and
	// the clock is at least floor
	uint32_t  run_len, run_end;
	int64_t   floor;
};

struct nec_state
{
	union
	{
		uint16_t w[8];    // AW CW DW BW SP BP IX IY
		uint8_t  b[16];   // AL AH CL CH DL DH BL BH
	} regs;
	uint16_t sregs[4];    // DS1 PS SS DS0
	uint16_t ip;
	int32_t  SignVal;
	uint32_t AuxVal, OverVal, ZeroVal, CarryVal, ParityVal;
	uint8_t  TF, IF, DF, MF;
	uint32_t int_vector;
	uint32_t pending_irq;   // bit 0 INT, bit 1 NMI
	uint32_t nmi_state;
	uint32_t irq_state;
	uint32_t poll_state;
	cpu_irq_callback irq_ack_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t          icount;
	uint8_t  (*read_byte)(address_space *, offs_t);
	uint16_t (*read_word)(address_space *, offs_t);
	void     (*write_byte)(address_space *, offs_t, uint8_t);
	void     (*write_word)(address_space *, offs_t, uint16_t);
	const nec_interface *config;
	uint8_t  queue_size;
	uint8_t  queue_fill_cycles;
	uint8_t  queue_fill_shift;   // log2 of queue_fill_cycles
	int8_t   queue_count;   // held by the execute loop, stored when it returns
	uint8_t  queue_flush;
	uint32_t timing_shift;   // 16 (V20/V25), 8 (V30/V35), 0 (V33)
	uint32_t override_base;
	uint8_t  override_active;

	// the step's own
	// the loop's attention bytes, read as one word with pending_irq
	uint8_t  irq_inhibit;   // boundaries at which no interrupt is taken
	uint8_t  attention_spare[3];   // always 0
	uint8_t  resume;        // a prefix run or string restarts: its prefixes are paid
	uint8_t  trap_depth;    // traced instructions running inside POP PSW, 0 between steps
	uintptr_t window;       // host address of the argument byte at IP is window + IP; 0 for none
	nec_code_cache code;
	uint16_t ip_skew;       // IP + ip_skew: the step's bytes taken from the queue
	uint32_t ea_address;
	uint16_t ea_offset;
	uint32_t chkind_logged; // the address whose bounds message was logged, ~0 for none
	const uint8_t *translation;   // config's table, or null
	int      bus_width;     // 8 or 16

	// the state table and the values it shows that no field holds
	cpu_state_table state_table;
	uint32_t pc_view, sp_view, pending_view;
	uint16_t flags_view;

	log_once_texts logged_texts;   // the messages said, cleared at reset
};

void v20_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void v25_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void v30_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void v33_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void v35_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The 16-bit PSW from the lazy values (bits 1, 3, 5, 12-14 always 0), and back.
uint16_t nec_pack_flags(const nec_state *s);
void nec_unpack_flags(nec_state *s, uint16_t w);

// The 16-character flags text of a PSW, bit 15 first: M???ODITSZ?A?PNC, '.' for a clear bit.
void nec_flags_text(uint16_t psw, char *text);
