// mcs48.h - the Intel MCS-48 and UPI-41 microcontroller cores.
//
// Three 8-bit spaces: program (12 address bits; the internal ROM of the
// variant, read-only, over its low bytes), data (the internal RAM: 6, 7 or 8
// address bits, register banks at 00-07 and 18-1F, the eight-entry stack at
// 08-17) and I/O (9 bits: MOVX at 00-FF, the pins above it). One machine
// cycle is 15 input clocks. Input line 0 is the external interrupt (a level),
// line 1 the EA pin (reported only).
//
//   I/O address  pin        read by                     written by
//   101h         P1         IN A,P1 (ANDed with latch)  every change of the latch
//   102h         P2         IN A,P2, MOVD               the latch, MOVD/ANLD/ORLD
//   110h, 111h   T0, T1     JT0/JNT0, JT1/JNT1, counter -
//   120h         BUS        INS A,BUS, ANL/ORL BUS      OUTL BUS,A, reset (FFh)
//   121h         PROG       -                           8243 strobe: 0 then 1
//
// Registers, by state-table index: 0 PC, 2 A, 3 TC (timer), 4 TPRE
// (prescaler), 5 P1, 6 P2, 7-14 R0-R7 of the current bank, 15 EA; on the
// UPI-41 also 16 STS, 17 DBBO, 18 DBBI. The PSW is the flags text: I (line 0)
// M (bank 1 of memory), then C A F B ? 4 2 1 from bit 7 down (F0, BS, bit 3,
// SP).
//
// Reset: PC = 0, memory bank 0, PSW keeps C and AC with bit 3 set, P1 = P2 =
// BUS = FFh written to the pins, interrupts, timer and flags off.
//
// Interrupts (external at 3, timer at 7) are looked at on entry to each
// execute call, on a timer overflow and inside EN I, EN TCNTI and RETR; they
// do not nest (until RETR).
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	MCS48_PC = 0, MCS48_A = 2, MCS48_TC, MCS48_TPRE, MCS48_P1, MCS48_P2,
	MCS48_R0, MCS48_R1, MCS48_R2, MCS48_R3, MCS48_R4, MCS48_R5, MCS48_R6, MCS48_R7,
	MCS48_EA, MCS48_STS, MCS48_DBBO, MCS48_DBBI
};

enum
{
	MCS48_LINE_INT = 0,
	MCS48_LINE_EA = 1
};

enum
{
	MCS48_IO_P1 = 0x101, MCS48_IO_P2 = 0x102, MCS48_IO_T0 = 0x110, MCS48_IO_T1 = 0x111,
	MCS48_IO_BUS = 0x120, MCS48_IO_PROG = 0x121
};

// PSW bits.
enum
{
	MCS48_C = 0x80, MCS48_AC = 0x40, MCS48_F0 = 0x20, MCS48_BS = 0x10, MCS48_SP = 0x07
};

// UPI-41 status bits.
enum
{
	UPI41_OBF = 0x01, UPI41_IBF = 0x02, UPI41_F0 = 0x04, UPI41_F1 = 0x08
};

enum
{
	MCS48_FAMILY_MCS48 = 1,
	MCS48_FAMILY_UPI41 = 2
};

struct mcs48_state
{
	uint16_t  prevpc;
	uint16_t  pc;
	uint8_t   a;
	uint8_t * bank_base;          // R0-R7 of the current bank, in the data RAM
	uint8_t   psw;
	uint8_t   p1, p2;
	uint8_t   ea;
	uint8_t   timer;
	uint8_t   prescaler;
	uint8_t   t1_history;
	uint8_t   sts;
	uint8_t   dbbi, dbbo;
	uint8_t   irq_state;
	uint8_t   irq_in_progress;
	uint8_t   timer_overflow;
	uint8_t   timer_flag;
	uint8_t   tirq_enabled, xirq_enabled;
	uint8_t   timecount_enabled;  // 0, COUNT_MODE_TIMER (1) or COUNT_MODE_EVENTS (2)
	uint8_t   flags_enabled, dma_enabled;
	uint16_t  a11;                // memory bank: 0 or 800h
	cpu_irq_callback irq_callback;
	running_device * device;
	int32_t   icount;
	address_space *  program;
	address_space *  data;
	address_space *  io;
	uint8_t   family_mask;
	uint16_t  rom_size;
	cpu_state_table  state_table;
	uint8_t   reg_scratch;
	log_once  logged;      // the kinds of undefined opcode logged since the reset
};

// Get-info routines of the variants (MCONFIG_CPU_ADD(tag, i8048_get_info, clock)).
#define MCS48_VARIANTS(X) \
	X(i8021, "I8021", MCS48, 1024, 64) X(i8022, "I8022", MCS48, 2048, 128) X(i8035, "I8035", MCS48, 0, 64) \
	X(i8048, "I8048", MCS48, 1024, 64) X(i8648, "I8648", MCS48, 1024, 64) X(i8748, "I8748", MCS48, 1024, 64) \
	X(i8039, "I8039", MCS48, 0, 128) X(i8049, "I8049", MCS48, 2048, 128) X(i8749, "I8749", MCS48, 2048, 128) \
	X(i8040, "I8040", MCS48, 0, 256) X(i8050, "I8050", MCS48, 4096, 256) X(i8041, "I8041", UPI41, 1024, 128) \
	X(i8741, "I8741", UPI41, 1024, 128) X(i8042, "I8042", UPI41, 2048, 256) X(i8242, "I8242", UPI41, 2048, 256) \
	X(i8742, "I8742", UPI41, 2048, 256) X(mb8884, "MB8884", MCS48, 0, 64) X(n7751, "N7751", MCS48, 1024, 64) \
	X(m58715, "M58715", MCS48, 2048, 128)

#define MCS48_DECLARE(id, name, family, rom, ram) \
	void id##_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
MCS48_VARIANTS(MCS48_DECLARE)
#undef MCS48_DECLARE

// The UPI-41 host interface. Offset bit 0 (A0): 1 status, 0 data. A read of
// the data buffer empties it (OBF); a write lands in the input buffer at the
// next synchronisation point, setting IBF and F1 = A0.
uint8_t upi41_host_r(running_device *device, offs_t offset);
void upi41_host_w(running_device *device, offs_t offset, uint8_t data);
