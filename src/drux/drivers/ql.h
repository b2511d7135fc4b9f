// ql.h - the Sinclair QL and its relatives: the driver state shared with
// the ZX8302 (machine/zx8302.*) and ZX8301 (video/zx8301.*), and the
// handlers of the 68008's map and the IPC's ports.
//
// Its files:
//   chips       src/drux/machine/zx8302.*, src/drux/video/zx8301.*
//   tests       tests/drux/drivers/test_ql.cpp
//   benchmark   bench/spectrum.cpp (the ql row)
//
// The 68008 ("ic18") map:
//   0x00000-0x0BFFF  ROM
//   0x0C000-0x0FFFF  cartridge ROM ("bank1"), unmapped without one
//   0x18000-0x18023  ZX8302 ("ic23"); 0x18063 ZX8301 control ("ic22")
//   0x20000-0x3FFFF  screen-side RAM through the ZX8301 ("druxram")
//   0x40000-0xFFFFF  expansion RAM ("bank2", the "ic18" region from 0x50000)
//                    as far as the RAM size reaches
//
// The IPC ("ic24", an 8749) sees the keyboard rows through its BUS, drives
// the 68008's interrupt level, the speaker and the link through port 2, and
// pulses COMCTL with every MOVX write.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

#define QL_FRAME_ATTOSECONDS 19968051118210864LL
#define QL_CPU_CLOCK         7500000
#define QL_IPC_CLOCK         11000000

struct ql_state
{
	DRIVER_STATE_ALLOC(ql_state)

	int32_t keylatch;     // the IPC's port 1
	int32_t ser1_txd;
	int32_t ser1_dtr;
	int32_t ser2_rxd;
	int32_t ser2_cts;
	int32_t ipl;          // the interrupt level the IPC drives
	int32_t comctl;
	int32_t comdata;
	int32_t baudx4;

	running_device *zx8301;
	running_device *zx8302;
	uint8_t *       ram;        // "druxram": 0x20000-0x3FFFF

	// looked up once at start, for the IPC's ports
	running_device *          maincpu;
	running_device *          speaker;
	const input_port_config * rows[10];   // "ROW0"-"ROW7", "JOY0", "JOY1"
};

inline ql_state *ql_get_state(running_machine *machine)
{
	return static_cast<ql_state *>(machine->driver_data);
}

// The IPC's ports.
void ipc_port1_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ipc_port2_r(address_space *space, offs_t offset);
void ipc_port2_w(address_space *space, offs_t offset, uint8_t data);
uint8_t ipc_t1_r(address_space *space, offs_t offset);
uint8_t ipc_bus_r(address_space *space, offs_t offset);
void ipc_w(address_space *space, offs_t offset, uint8_t data);

void ql_machine_start(running_machine *machine);
