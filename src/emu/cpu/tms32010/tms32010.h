// tms32010.h - the Texas Instruments TMS32010 digital signal processor.
//
// Three word-addressed, big-endian 16-bit spaces: program (12 address bits,
// mapped by the system: ROM, and writable memory where TBLW is used), data
// (8 bits; the internal RAM at 00-7F and 80-8F) and I/O (5 bits: ports 0-7
// for IN and OUT, the BIO pin at 10h, which reads non-zero while asserted).
// One cycle is four input clocks. Input line 0 is the external interrupt: an
// assert latches it, and only taking it clears the latch; it is taken at 2
// between two instructions while INTM is clear, except after MPY, MPYK and
// EINT.
//
// Registers, by index: 1 PC, 3 STR, 4 ACC, 5 P, 6 T, 7 AR0, 8 AR1, 12 the
// top of the four-entry stack (also the generic SP); texts 9-12 show the
// whole stack from the bottom.
//
// Reset: PC = 0, STR = 7EFEh (saturation on, interrupts masked, ARP and DP
// 0), ACC = 0, no interrupt pending.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/tms32010/tms32010dasm.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	TMS32010_PC = 1, TMS32010_SP, TMS32010_STR, TMS32010_ACC, TMS32010_PREG, TMS32010_TREG,
	TMS32010_AR0, TMS32010_AR1, TMS32010_STK0, TMS32010_STK1, TMS32010_STK2, TMS32010_STK3
};

enum
{
	TMS32010_INT = 0,
	TMS32010_BIO = 0x10   // the I/O word BIOZ reads
};

// STR bits.
enum
{
	TMS32010_OV = 0x8000, TMS32010_OVM = 0x4000, TMS32010_INTM = 0x2000, TMS32010_ARP = 0x0100, TMS32010_DP = 0x0001
};

union tms32010_pair
{
	uint32_t d;
	struct
	{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
		uint16_t h, l;
#else
		uint16_t l, h;
#endif
	} w;
};

struct tms32010_state
{
	uint16_t       PC;
	uint16_t       PREVPC;
	uint16_t       STR;
	tms32010_pair  ACC;
	tms32010_pair  ALU;
	tms32010_pair  Preg;
	uint16_t       Treg;
	uint16_t       AR[2];
	uint16_t       STACK[4];
	tms32010_pair  opcode;
	uint32_t       INTF;       // bit 31: an external interrupt is pending
	int32_t        icount;
	tms32010_pair  oldacc;
	uint16_t       memaccess;
	uint32_t       addr_mask;
	running_device *device;
	address_space  *program;
	address_space  *data;
	address_space  *io;
	log_once       logged;     // the groups whose undefined opcodes were logged since the reset
};

void tms32010_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
