// cop400.h - the National Semiconductor COPS 4-bit microcontrollers.
//
// Thirteen device types in three instruction-set classes (COP410: a
// two-level stack, 9/5 address bits; COP420: three levels, 10/6; COP444:
// three levels, 11/7). Three 8-bit spaces: program (the internal ROM of the
// type, or the system's memory), data (the RAM, one nibble a byte) and I/O,
// whose pins a system maps at:
//
//   address  pins          read by                      written by
//   100h     L (8 bits)    INL, the MICROBUS write      CAMQ/LQID with EN bit 2, LEI, the MICROBUS read
//   101h     G (4 bits)    ING, SKGZ, SKGBZ             OGI, OMG, reset
//   102h     D (4 bits)    -                            OBD, reset
//   105h     IN (4 bits)   ININ, the IN latches         -
//   106h     SK            -                            the serial clock
//   107h     SI / SO       the serial clock (SI)        the serial clock (SO)
//   108h     CKO           INIL; HALT input (cko_use 2) -
//
// The peripherals (the serial shift register or counter, timer T, the IN
// edge latches and the MICROBUS) advance in the execute loop, in steps of 16
// device clocks (64 for T) behind the instructions, halted or not: no timer
// of the machine's timer system.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

struct cop400_interface
{
	int32_t  cki_divider;       // device clocks per instruction cycle, above 0
	uint32_t cko_use;           // COP400_CKO_HALT_IO_PORT: CKO is a HALT input
	uint32_t microbus_enable;   // COP400_MICROBUS_ENABLED
};

enum
{
	COP400_CKO_OSCILLATOR_OUTPUT = 0, COP400_CKO_RAM_POWER_SUPPLY, COP400_CKO_HALT_IO_PORT,
	COP400_CKO_SYNC_INPUT, COP400_CKO_GENERAL_PURPOSE_INPUT
};

enum
{
	COP400_MICROBUS_DISABLED = 0, COP400_MICROBUS_ENABLED
};

enum
{
	COP400_PORT_L = 0x100, COP400_PORT_G, COP400_PORT_D, COP400_PORT_H, COP400_PORT_R, COP400_PORT_IN,
	COP400_PORT_SK, COP400_PORT_SIO, COP400_PORT_CKO
};

enum
{
	COP400_PC = 0, COP400_SA, COP400_SB, COP400_SC, COP400_N, COP400_A, COP400_B, COP400_C, COP400_G, COP400_H,
	COP400_Q, COP400_R, COP400_EN, COP400_SIO, COP400_SKL, COP400_T
};

enum
{
	COP410_FEATURE = 1, COP420_FEATURE = 2, COP444_FEATURE = 4
};

struct cop400_state
{
	const cop400_interface *interface_record;
	address_space *program;
	address_space *data;
	address_space *io;
	uint16_t pc, prevpc;
	uint8_t  a, b;
	uint32_t c;
	uint8_t  n, en, g, q;
	uint16_t sa, sb, sc;
	uint8_t  sio;
	uint32_t skl;
	uint8_t  h, r;
	uint8_t  t;
	uint32_t skt_latch;
	uint8_t  g_pins, d_pins, in_pins;
	uint8_t  in_latch;
	uint8_t  in[4];
	uint8_t  si;
	uint32_t skip, skip_lbi, last_skip;
	uint32_t halt, idle;
	uint32_t microbus_int;
	int32_t  icount;
	cpu_state_table state_table;
	uint8_t  feature;            // the class: COP410_FEATURE, COP420_FEATURE or COP444_FEATURE
	uint8_t  has_timer, has_latches, microbus;
	uint32_t divider;            // device clocks per instruction cycle
	uint32_t clocks;             // device clocks since the last peripheral step (below 16)
	uint32_t steps;              // peripheral steps taken, for T's one in four
	uint32_t started;            // the steps at time 0 have run
	running_device *device;
	log_once logged;             // the pages whose undefined opcodes were logged since the reset
};

// Get-info routines of the types (MCONFIG_CPU_ADD(tag, cop420_get_info, clock)).
#define COP400_TYPES(X) \
	X(cop401) X(cop410) X(cop411) X(cop402) X(cop420) X(cop421) X(cop422) \
	X(cop404) X(cop444) X(cop445) X(cop424) X(cop425) X(cop426)

#define COP400_DECLARE(id) \
	void id##_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
COP400_TYPES(COP400_DECLARE)
#undef COP400_DECLARE
