// i8085.h - the Intel 8080, 8080A and 8085A CPU cores.
//
// An 8-bit processor with a 16-bit program space (0) and an 8-bit I/O space
// (2). The 8085A runs at half its device clock and has four input lines and
// the TRAP; the two MCS-80 types have INTR alone and the same NMI line.
//
//   line  8085A            MCS-80
//   0     INTR (level)     INTR (level)
//   1     RST 5.5 (level)  -
//   2     RST 6.5 (level)  -
//   3     RST 7.5 (edge, latched in IM bit 6)
//   32    TRAP (edge)      TRAP (edge)
//
// Registers, by state-table index:
//
//   idx   symbol  field             idx  symbol  field
//   0     PC      PC                14   STATUS  last bus status byte
//   1     SP      SP                15   SOD     sod_state
//   2-5   AF..HL  pairs             16   SID     the SID pin (read through sid_in)
//   6-13  A..L    halves (hidden)   17   INTE    IM bit 3
//   0xFE GENPC, 0xFD GENSP (hidden)
//
// IM: bits 0-2 the RST 5.5/6.5/7.5 masks, bit 3 interrupts enabled, bit 6
// the RST 7.5 request latch. Reset: PC = 0, masks set, latch and TRAP
// cleared, interrupts disabled (INTE and SOD fall), not halted; the other
// registers keep their values.
//
// F, bit 7 down: S Z X H ? P V C. The 8085 keeps V (set by subtractions,
// DAA subtracts when it is set) and X (INX/DCX wrap). An MCS-80 part reads
// bit 1 as 1 and bits 3 and 5 as 0 whatever is pushed or popped, and its DAA
// only adds.
//
// Interrupt requests are looked at at the start of each slice (unless the EI
// countdown runs and no TRAP is pending), when the EI countdown ends and
// after SIM: one branch per instruction on an attention byte that the slice
// start, EI and SIM set, so a line raised by a handler in the middle of a
// slice waits for the next slice. While a slice runs the registers live in
// the execute loop; memory handlers see the current PC and registers, port
// handlers may change them.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/devcb.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	I8085_PC = 0, I8085_SP, I8085_AF, I8085_BC, I8085_DE, I8085_HL,
	I8085_A, I8085_B, I8085_C, I8085_D, I8085_E, I8085_F, I8085_H, I8085_L,
	I8085_STATUS, I8085_SOD, I8085_SID, I8085_INTE
};

enum
{
	I8085_INTR_LINE = 0,
	I8085_RST55_LINE = 1,
	I8085_RST65_LINE = 2,
	I8085_RST75_LINE = 3
};

// Flag bits of F.
enum
{
	I8085_CF = 0x01, I8085_VF = 0x02, I8085_PF = 0x04, I8085_UF = 0x08,
	I8085_HF = 0x10, I8085_XF = 0x20, I8085_ZF = 0x40, I8085_SF = 0x80
};

// Bus status bytes given to status_out.
enum
{
	I8085_STATUS_FETCH = 0xa2, I8085_STATUS_READ = 0x82, I8085_STATUS_WRITE = 0x00,
	I8085_STATUS_STACK_READ = 0x86, I8085_STATUS_STACK_WRITE = 0x04,
	I8085_STATUS_INPUT = 0x42, I8085_STATUS_OUTPUT = 0x10, I8085_STATUS_HALT = 0x8a,
	I8085_STATUS_ACK = 0x23, I8085_STATUS_ACK_HALTED = 0x26
};

// The device's static configuration; every entry may be DEVCB_NULL.
struct i8085_interface
{
	devcb_write8     status_out;   // bus status (offset 0), on a change only
	devcb_write_line inte_out;     // the interrupt-enable flip-flop
	devcb_read_line  sid_in;       // serial input pin, read by RIM
	devcb_write_line sod_out;      // serial output pin, written by SIM
};

// A 16-bit register in a 32-bit word; bits 16-31 stay zero.
union i8085_pair
{
	uint32_t d;
	struct { uint16_t l, h; } w;
	struct { uint8_t l, h, h2, h3; } b;
};

struct i8085_state
{
	i8085_interface           config;
	devcb_resolved_write8     status_out;
	devcb_resolved_write_line inte_out;
	devcb_resolved_read_line  sid_in;
	devcb_resolved_write_line sod_out;
	int32_t    variant;           // 0 MCS-80, 1 MCS-85
	i8085_pair PC, SP, AF, BC, DE, HL;
	uint8_t    HALT;              // PC then points at the HLT
	uint8_t    IM;
	uint8_t    STATUS;
	uint8_t    after_ei;          // instructions until the check after EI
	uint8_t    nmi_state;
	uint8_t    irq_state[4];
	uint8_t    trap_pending;
	uint8_t    trap_im_copy;      // IM before the last TRAP, bit 7 set while valid
	uint8_t    sod_state;
	uint8_t    export_temp;
	uint8_t    attention;         // bit 0: EI countdown runs; bit 1: a check is due before the next instruction
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	cpu_state_table  state_table;
	int32_t    icount;
	cpu_handler_view<5> view;     // the registers memory handlers were shown
};

// Get-info routines (MCONFIG_CPU_ADD(tag, i8085_get_info, clock)).
void i8085_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i8080_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void i8080a_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
