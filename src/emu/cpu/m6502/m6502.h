// m6502.h - the MOS 6502 family core: M6502, the 6510 family (M6510,
// M6510T, M7501, M8502), N2A03, M65C02, M65SC02 and DECO CPU16.
//
// One state record, one set of interrupt rules and one information routine
// for every variant. A 16-bit program space (0); the DECO CPU16 also has an
// 8-bit I/O space (2). Input lines: 0 IRQ (level), 1 set overflow (V on the
// change from asserted to clear), 32 NMI (on the change to asserted; its
// sequence runs inside the set-info call). Registers, by index:
//
//   idx   register   read                    write
//   1     PC         low word of pc          low 16 bits
//   2     S          low byte of sp          low 8 bits (stack stays in page 1)
//   3-6   P A X Y    the byte                low 8 bits (P stored unchanged)
//   7     EA         low word of ea          low 16 bits
//   8     ZP         low word of zp          low 16 bits
//   9     subtype    read only
//   0xFD  S, 0xFE the whole pc (writes its low word), 0xFF the previous PC
//
// Status bits: N 80, V 40, bit 5 20 (1 in operation), B 10, D 08, I 04,
// Z 02, C 01. Reset: PC from FFFC/FFFD, S = FF, P = (P & D) | 36, lines
// clear; A, X, Y keep their values.
//
// Every bus access is one cycle, charged right after the access (dummy reads
// and writes included), so a handler sees the cycles before its own access.
// Opcodes and operands come through the program space's direct region, data
// through the inline 8-bit accessors. The opcode tables (NMOS, 2A03, 65C02
// and DECO CPU16) are m6502ops.cpp, the 6510 family's port m6510.cpp, the
// 2A03's device type and its sound chip's IRQ entry n2a03.cpp. The 6509,
// with a state record and table of its own, is m6509.h.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

// A 16-bit register in a 32-bit word: the whole value, its words and bytes.
union m6502_pair
{
	uint32_t d;
	struct { uint16_t l, h; } w;
	struct { uint8_t l, h, h2, h3; } b;
};

enum
{
	M6502_PC = 1, M6502_S, M6502_P, M6502_A, M6502_X, M6502_Y, M6502_EA, M6502_ZP, M6502_SUBTYPE
};

enum
{
	M6502_IRQ_LINE = 0,
	M6502_SET_OVERFLOW = 1
};

enum
{
	SUBTYPE_6502 = 0,
	SUBTYPE_65C02 = 1,
	SUBTYPE_6510 = 2,
	SUBTYPE_2A03 = 3,
	SUBTYPE_65SC02 = 4,
	SUBTYPE_DECO16 = 5
};

enum
{
	M6502_NF = 0x80, M6502_VF = 0x40, M6502_RF = 0x20, M6502_BF = 0x10,
	M6502_DF = 0x08, M6502_IF = 0x04, M6502_ZF = 0x02, M6502_CF = 0x01
};

// The 6510 family's port as seen from outside, inputs pulled high.
enum
{
	CPUINFO_M6510_PORT = DEVICE_INFO_DEVICE_SPECIFIC   // 0x8000
};

typedef uint8_t (*m6502_read_indexed_func)(address_space *space, offs_t address);
typedef void (*m6502_write_indexed_func)(address_space *space, offs_t address, uint8_t data);
typedef uint8_t (*m6510_port_read_func)(running_device *device, uint8_t direction);
typedef void (*m6510_port_write_func)(running_device *device, uint8_t direction, uint8_t data);

// The device's static configuration (optional; a null entry keeps its default).
struct m6502_interface
{
	m6502_read_indexed_func  read_indexed_func;    // final operand read of (zp,X) and (zp),Y
	m6502_write_indexed_func write_indexed_func;   // their final store
	m6510_port_read_func     port_read;            // 6510 family: the port lines' levels
	m6510_port_write_func    port_write;           // 6510 family: after each register write
};

struct m6502_state;
typedef void (*m6502_op_func)(m6502_state *m);

struct m6502_state
{
	uint8_t              subtype;
	const m6502_op_func *insn;          // 256 routines
	m6502_pair           ppc;           // the opcode of the instruction being executed
	m6502_pair           pc;
	m6502_pair           sp;            // 0x000001S
	m6502_pair           zp;
	m6502_pair           ea;
	uint8_t              a, x, y, p;
	uint8_t              pending_irq;   // an IRQ is taken at the next check
	uint8_t              after_cli;     // the last instruction cleared I with the IRQ line asserted
	uint8_t              nmi_state;
	uint8_t              irq_state;
	uint8_t              so_state;
	cpu_irq_callback     irq_callback;
	running_device *     device;
	address_space *      space;
	address_space *      io;            // DECO CPU16 only
	int32_t              icount;
	m6502_read_indexed_func  rdmem_id;
	m6502_write_indexed_func wrmem_id;
	uint8_t              ddr;           // 6510 port direction (1 = output)
	uint8_t              port;          // 6510 port output register
	m6510_port_read_func  port_read;
	m6510_port_write_func port_write;
	uint8_t              executing;     // inside the execute routine
	int32_t              carried;       // cycles of an NMI taken between slices, for the next count
	uint32_t             kil_logged;    // 1 + the address of the KIL last logged; 0 when none
	uint32_t             ill_logged;    // DECO: 1 + the address of the ILL or BRK last logged; 0 when none
	uint32_t             log_repeats;   // DECO: its executions since that line
	// the previous PC and the subtype as the register table shows them; a
	// write to either row stops here
	uint16_t             ppc_view;
	uint8_t              subtype_view;
	cpu_state_table      state_table;
};

// The get-info routines (MCONFIG_CPU_ADD(tag, m6502_get_info, clock)).
void m6502_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6510_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6510t_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m7501_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m8502_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void n2a03_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m65c02_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m65sc02_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void deco16_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The 2A03's sound chip: asserts the IRQ level (taken when I is clear, held
// until the clear), and clears it.
void n2a03_irq(running_device *device);
void n2a03_irq_clear(running_device *device);

// The 6510 family's port registers at 0000 (direction) and 0001 (data).
uint8_t m6510_read_0000(address_space *space, offs_t offset);
void m6510_write_0000(address_space *space, offs_t offset, uint8_t data);

/* ----- shared by the variants' files ----- */

// The state-table rows of the registers every 6502 family core keeps alike
// in its state record S (the M6502's and the M6509's); ZP and the previous
// PC differ.
#define M6502_FAMILY_STATE_ROWS(S) \
	cpu_state_row(M6502_S,       "S",         offsetof(S, sp.b.l),  0xff,   1, 0,          "%02X"), \
	cpu_state_row(REG_GENSP,     "GENSP",     offsetof(S, sp.b.l),  0xff,   1, CSE_NOSHOW, "%02X"), \
	cpu_state_row(M6502_P,       "P",         offsetof(S, p),       0xff,   1, 0,          "%02X"), \
	cpu_state_row(M6502_A,       "A",         offsetof(S, a),       0xff,   1, 0,          "%02X"), \
	cpu_state_row(M6502_X,       "X",         offsetof(S, x),       0xff,   1, 0,          "%02X"), \
	cpu_state_row(M6502_Y,       "Y",         offsetof(S, y),       0xff,   1, 0,          "%02X"), \
	cpu_state_row(M6502_EA,      "EA",        offsetof(S, ea.w.l),  0xffff, 2, 0,          "%04X")


// The opcode tables (m6502ops.cpp, n2a03.cpp).
extern const m6502_op_func *const m6502_insn;
extern const m6502_op_func *const n2a03_insn;
extern const m6502_op_func *const m65c02_insn;   // M65C02 and M65SC02
extern const m6502_op_func *const deco16_insn;

// Common init with the variant's subtype and table; the M6502's answers.
void m6502_common_init(running_device *device, cpu_irq_callback irqcallback, uint8_t subtype,
                       const m6502_op_func *insn);
void m6502_common_reset(m6502_state *m);
m6502_state *m6502_token(running_device *device);
