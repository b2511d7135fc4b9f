// m6800.h - the Motorola 6800 family CPU core: device types M6800, M6802,
// M6808 (the 6800 instruction set), M6801, M6803 (with D, MUL and the
// on-chip peripherals), HD63701 (the 6801 with bit operations, XGDX, SLP and
// a trap on undefined opcodes) and NSC8105 (the 6800 set under permuted
// opcode numbers, plus ADCX and ADDX).
//
// An 8-bit processor on a 16-bit big-endian program space (0). The 6801
// group adds an I/O space of 9 address bits carrying ports 1-4 at
// 100h-103h. Input lines: 0 IRQ (level), 1 input capture (edge, 6801
// group), 32 NMI (edge). Lines are looked at on entry to each execute call,
// after CLI/SEI/TAP (one instruction later), RTI and WAI, after a TCSR write
// and when a timer or serial event asks.
//
//   idx  register  text       idx  register  text
//   1    PC        PC:%04X    5    X         X:%04X
//   2    S         S:%04X     6    CC        CC:%02X
//   3    A         A:%02X     7    WAI       WAI:%X (8 after WAI, 10h in SLP)
//   4    B         B:%02X
//
// CC: H 20, I 10, N 08, Z 04, V 02, C 01; bits 7-6 hold what TAP or RTI
// loaded. Reset: I set (the rest kept), PC from FFFE/FFFF.
//
// Internal registers of the 6801 group (offset from where the map puts them;
// the M6803 maps them at 0000h itself, RAM at 0080h-00FFh):
//
//   off  r/w  register            reset  notes
//   00   rw   port 1 DDR          00     1 = output; a write of the same value does nothing
//   01   rw   port 2 DDR          00     bit 1 set warns (OLVL not modelled)
//   02   rw   port 1 data         kept   read: (pins AND NOT DDR) OR (latch AND DDR)
//   03   rw   port 2 data         kept   bit 4 is the serial output while TE is set
//   04   rw   port 3 DDR          kept
//   05   rw   port 4 DDR          kept
//   06   rw   port 3 data         kept
//   07   rw   port 4 data         kept
//   08   rw   TCSR                00     ICF OCF TOF EICI EOCI ETOI IEDG OLVL; reading it arms
//                                        the flag clearing of 09/0B/0C/0D
//   09   rw   counter high        0000   read latches the low byte for 0A; write presets FFF8
//   0A   rw   counter low                write loads (last 09 byte << 8) | data
//   0B   rw   output compare high FFFF   a change moves the match into the right period
//   0C   rw   output compare low
//   0D   r    input capture high         read-only
//   0E   r    input capture low
//   0F   -    port 3 control             unsupported, logged
//   10   rw   RMCR                00     bits 1-0 rate (E/16, /128, /1024, /4096), 3-2 clock
//                                        (1 or 2 internal; 0, 3 stop the bit timers)
//   11   rw   TRCSR               20     RDRF ORFE TDRE RIE RE TIE TE WU (top three read-only)
//   12   r    RDR                        read after a TRCSR read clears RDRF and ORFE
//   13   rw   TDR                        write after a TRCSR read clears TDRE
//   14   rw   RAM control         bit 6  stored only, logged
//   15+  -    reserved                   logged, reads 0
//
// Interrupt priority: NMI FFFC > IRQ FFF8 > ICI FFF6 > OCI FFF4 > TOI FFF2 >
// SCI FFF0; SWI FFFA; HD63701 trap FFEE. The frame is 7 bytes written
// downwards: PC low, PC high, X low, X high, A, B, CC.
//
// Cycles are charged per instruction from one table per family after the
// handler; the free-running counter advances by the same counts and its
// events are looked at once per instruction against timer_event_point.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

enum
{
	M6800_PC = 1, M6800_S, M6800_A, M6800_B, M6800_X, M6800_CC, M6800_WAI_STATE
};

enum
{
	M6800_IRQ_LINE = 0,
	M6801_TIN_LINE = 1   // input capture
};

enum
{
	M6800_CC_H = 0x20, M6800_CC_I = 0x10, M6800_CC_N = 0x08, M6800_CC_Z = 0x04, M6800_CC_V = 0x02, M6800_CC_C = 0x01
};

// wai_state bits.
enum
{
	M6800_WAI = 0x08, M6800_SLP = 0x10
};

// The I/O addresses of the ports.
enum
{
	M6803_PORT1 = 0x100, M6803_PORT2 = 0x101, M6803_PORT3 = 0x102, M6803_PORT4 = 0x103
};

// The opcode-table families.
enum m6800_family
{
	M6800_FAMILY_6800, M6800_FAMILY_6801, M6800_FAMILY_63701, M6800_FAMILY_8105
};

// A 32-bit value with its 16-bit halves and bytes (host little-endian).
union m6800_pair
{
	uint32_t d;
	struct { uint16_t l, h; } w;
	struct { uint8_t l, h, h2, h3; } b;
};

struct m6800_state
{
	m6800_pair       ppc;            // the instruction being executed
	m6800_pair       pc, s, x;
	m6800_pair       d;              // A = d.b.h, B = d.b.l
	uint8_t          cc;
	uint8_t          wai_state;      // M6800_WAI, M6800_SLP
	uint8_t          nmi_state;
	uint8_t          nmi_pending;
	uint8_t          irq_state[2];   // IRQ, input capture
	uint8_t          ic_eddge;
	uint8_t          family;         // m6800_family
	uint8_t          defer_check;    // TAP/CLI/SEI: look at the lines after the next instruction
	cpu_irq_callback irq_ack_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;             // the 6801 group only
	const uint8_t *  cycle_table;

	uint8_t          port_ddr[4];
	uint8_t          port_data[4];
	uint8_t          tcsr;
	uint8_t          pending_tcsr;   // flags raised since the last TCSR read
	uint8_t          irq2;
	uint8_t          ram_ctrl;
	m6800_pair       counter;        // low half the counter, high half its wraps since the rebase
	m6800_pair       output_compare; // low half the register, high half the period it matches in
	m6800_pair       timer_over;     // the counter value of the next overflow
	uint32_t         timer_event_point;
	uint16_t         input_capture;
	int32_t          counter_high_latch;   // last byte written to 09
	int32_t          clock;          // E clock in Hz (device clock / 4), the serial rate's base

	uint8_t          trcsr, rmcr, rdr, tdr, rsr, tsr;
	int32_t          rxbits, txbits, txstate, trcsr_read, tx;
	emu_timer *      rx_timer;
	emu_timer *      tx_timer;

	int32_t          icount;
	log_once         illegal_logged[4];   // the undefined opcodes logged since the reset, 64 to an entry
	cpu_state_table  state_table;
	uint8_t          wai_view;       // the debugger's copy of wai_state: a write changes nothing
	uint8_t          taking;         // an interrupt's frame is being pushed
};

// The get-info routines (MCONFIG_CPU_ADD(tag, m6800_get_info, clock)).
void m6800_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6801_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6802_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6803_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void m6808_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void hd63701_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void nsc8105_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The internal registers of the 6801 group, for a machine's address map.
uint8_t m6803_internal_registers_r(address_space *space, offs_t offset);
void m6803_internal_registers_w(address_space *space, offs_t offset, uint8_t data);
uint8_t hd63701_internal_registers_r(address_space *space, offs_t offset);
void hd63701_internal_registers_w(address_space *space, offs_t offset, uint8_t data);

// The family's cycle table (99: an undefined opcode).
const uint8_t *m6800_cycle_table(m6800_family family);
// The M6800 opcode whose handler and count an NSC8105 opcode takes (0xEC
// and 0xFC are the NSC8105's own ADCX and ADDX).
uint8_t nsc8105_m6800_opcode(uint8_t opcode);

// The reference loop: one instruction at a time through the family chosen
// at run time, for comparing the specialised loops against.
int32_t m6800_execute_generic(running_device *device, int32_t cycles);
