// tms9900.h - the Texas Instruments 9900 family: device types TMS9900,
// TMS9980A/TMS9981, TMS9995 and TI990/10, one interpreting core (99xxcore.h)
// specialised per chip.
//
// The sixteen general registers are words of the program space at WP; on
// chip are only WP, PC and ST. The CRU is the I/O space: one address per
// bit written (data 0 or 1), eight bits per byte address read.
//
//   idx  register  text       notes
//   1    PC        PC :%04X   bit 0 always clear
//   2    WP        WP :%04X   bit 0 always clear; the generic SP
//   3    ST        ST :%04X   reads with OP rebuilt; writes masked per chip
//                             (FE0Fh; the TMS9995 all bits; TI990/10 FF8Fh)
//   4    IR        IR :%04X
//   5-20 R0-R15    R0 :%04X   memory at WP + 2n, accessed without cycles
//
//   ST  8000 L>  4000 A>  2000 EQ  1000 C  0800 OV  0400 OP  0200 X
//       0100 TI990/10 user mode   0080 TI990/10 map file 1
//       0020 TMS9995 overflow interrupt enable   000F interrupt mask
//
// Input lines: 0-2 the maskable interrupt, 32 LOAD (the TMS9995: 0 INT1,
// 1 INT4 / event input, 2 INT4 always latched). The TMS9900 and TI990/10
// take the level from the acknowledge callback; the TMS9980A/TMS9981 a
// 3-bit code (0-1 reset, 2 LOAD, 3-6 levels 1-4, 7 none).
//
// TMS9995 on chip: RAM at F000h-F0FBh and FFFCh-FFFFh, the decrementer at
// FFFAh, the flag register at CRU bits F70h-F7Fh, the MID flag at FEDh.
// TI990/10: a mapper of three map files to 21-bit addresses and an error
// interrupt register, both also on the CRU through the handlers below.
#pragma once

#include "emu/cpu/tms9900/9900dasm.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

enum
{
	TMS9900_PC = 1, TMS9900_WP, TMS9900_STATUS, TMS9900_IR,
	TMS9900_R0, TMS9900_R1, TMS9900_R2, TMS9900_R3, TMS9900_R4, TMS9900_R5, TMS9900_R6, TMS9900_R7,
	TMS9900_R8, TMS9900_R9, TMS9900_R10, TMS9900_R11, TMS9900_R12, TMS9900_R13, TMS9900_R14, TMS9900_R15
};

enum
{
	TMS9900_LOAD_LINE = 32,
	TMS9995_INT1_LINE = 0, TMS9995_INT4_LINE = 1, TMS9995_INT4_LATCHED_LINE = 2
};

typedef void (*tms99xx_line_callback)(running_device *device, int state);
typedef void (*tms99xx_callback)(running_device *device);

struct tms9900_config
{
	tms99xx_line_callback idle_callback;   // (device, 1) entering IDLE, (device, 0) leaving it
};

struct tms9995_config
{
	int32_t               wait_states;     // nonzero: 4 byte / 12 word; zero: 0 / 4
	tms99xx_line_callback idle_callback;
	uint8_t               is_mp9537;       // no on-chip RAM nor decrementer
};

struct ti990_10_config
{
	tms99xx_line_callback idle_callback;
	tms99xx_callback      rset_callback;
	tms99xx_callback      lrex_callback;
	tms99xx_line_callback ckon_ckof_callback;        // 1 CKON, 0 CKOF
	tms99xx_line_callback error_interrupt_callback;  // the error interrupt line
};

struct ti990_10_map_file
{
	uint16_t L[3];       // limit words, low five bits clear
	uint16_t B[3];       // bias words
	uint32_t limit[3];   // last logical address of each segment
	uint32_t bias[3];    // added to a logical address of the segment
};

// One record for the four chips; each uses its own part.
struct tms99xx_state
{
	tms99xx_model_state dasm;   // the disassembler's model, first
	uint16_t WP, PC, STATUS;
	uint8_t  lastparity;
	uint8_t  lds_flag, ldd_flag;
	uint16_t IR;
	// a chain of X that the slice ended in: 1 + the operand field of the X
	// that runs next, at the next slice; 0 none
	uint8_t  x_pending;
	// checked together before each instruction (one word): keep these adjacent
	uint8_t  interrupt_pending, IDLE, ws_dirty, disable_interrupt_recognition;
	uint8_t  load_state, irq_level, irq_state;
	uint8_t  int_state, int_latch;   // TMS9995
	cpu_irq_callback irq_callback;
	running_device * device;
	address_space *  program;
	address_space *  io;
	int32_t          icount;
	// TMS9900: the workspace's host memory while all 32 bytes are plain RAM
	// (null otherwise); ws_dirty above: look again before the next instruction
	uint8_t *        ws_host;
	// TMS9900: where a chain of handlers fetches (the execute loop sets it
	// before each chain): the word at fetch_host + pc while pc - fetch_low
	// <= fetch_span
	const uint8_t *  fetch_host;
	uint32_t         fetch_low, fetch_span;
	tms99xx_line_callback idle_callback;

	// TMS9980A/TMS9981: the other half of the word around a byte operand
	uint32_t extra_byte;

	// TMS9995
	uint16_t   RAM[128];
	uint8_t    decrementer_enabled;
	uint16_t   decrementer_interval, decrementer_count;
	emu_timer *decrementer_timer;
	uint16_t   flag;
	uint8_t    MID_flag;
	uint8_t    memory_wait_states_byte, memory_wait_states_word;
	uint8_t    is_mp9537;

	// TI990/10
	uint8_t           mapping_on;
	ti990_10_map_file map_files[3];
	uint8_t           cur_map, cur_src_map, cur_dst_map;
	uint8_t           reset_maperr;
	uint32_t          mapper_address_latch;
	uint16_t          mapper_cru_read_register;
	uint8_t           diaglat;
	uint8_t           latch_control[3];
	uint16_t          error_interrupt_register;
	tms99xx_callback      rset_callback, lrex_callback;
	tms99xx_line_callback ckon_ckof_callback, error_interrupt_callback;
	uint32_t          write_inhibit;
};

// The get-info routines (MCONFIG_CPU_ADD(tag, tms9900_get_info, clock)).
void tms9900_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void tms9980a_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void tms9995_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ti990_10_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The TI990/10's mapper and error interrupt register on the CRU, for the
// driver's I/O map (offsets in the I/O space's units).
//   mapper read: offset 0 the low byte, other offsets the high byte of the
//     register mapper_cru_read_register selects (0-2 B, 3-5 L of map file
//     cur_map, 6 latch bits 0-15, 7 latch bits 16-31)
//   mapper write: 0-2 the selection's bits, 3 mapping on, 4 reset_maperr
//     (nonzero also clears EIR bit 11 and diaglat), 5-7 latch_control[7-k]
//   EIR read: offset 1 returns EIR bits 11-15 in bits 0-4 (0 mapping error,
//     2 illegal opcode, 3 privilege violation), any other offset 0
//   EIR write: offset k (0-3) clears EIR bit 11 + k, then the error line
//     follows EIR != 0
uint8_t ti990_10_mapper_cru_r(address_space *space, offs_t offset);
void ti990_10_mapper_cru_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ti990_10_eir_cru_r(address_space *space, offs_t offset);
void ti990_10_eir_cru_w(address_space *space, offs_t offset, uint8_t data);
