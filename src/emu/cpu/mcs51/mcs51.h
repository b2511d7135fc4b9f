// mcs51.h - the Intel MCS-51 microcontroller cores (8051, 8052, the CMOS
// 80C51/80C52 parts, AT89C4051) and the Dallas DS5002FP.
//
// Spaces, all 8 bits wide:
//   program  16 bits   internal ROM of the variant, the rest from the system
//   data      9 bits   000-07F (000-0FF on 8052 parts) internal RAM; SFR n at 100h + n
//   I/O      18 bits   00000-0FFFF MOVX; 10000-1FFFF the DS5002FP data partition;
//                      20000-20003 the ports P0-P3 (read: pins, write: latch)
// One machine cycle is 12 input clocks.
//
// SFRs (direct 80-FF), reset value, effect of a write:
//   80 P0  FF  written to its pin address, then latched (P1 90, P2 A0, P3 B0)
//   81 SP  07        82 DPL 00     83 DPH 00     87 PCON 00 (SMOD 80, PD 02, IDL 01)
//   88 TCON 00 (TF1 TR1 TF0 TR0 IE1 IT1 IE0 IT0)  89 TMOD 00 (GATE C/T M1 M0, x2)
//   8A TL0 8B TL1 8C TH0 8D TH1 00
//   98 SCON 00 (SM0 SM1 SM2 REN TB8 RB8 TI RI)     99 SBUF: a write starts a transmission
//   A8 IE 00 (EA - ET2 ES ET1 EX1 ET0 EX0)        B8 IP 00: priorities of sources 0-7
//   D0 PSW 00 (C AC F0 RS1 RS0 OV - P)            E0 ACC 00    F0 B 00
//   8052:  C8 T2CON, CA RCAP2L, CB RCAP2H, CC TL2, CD TH2
//   80C52: also A9 SADDR, B7 IPH (second priority bit), B9 SADEN
//   DS5002FP: C1 CRCR, C2 CRCL, C3 CRCH, C6 MCON, C7 TA, CF RNR, D8 RPCTL, DA RPS;
//             MCON, RPCTL, CRCR, PCON and IP are protected by timed access
//             (TA = AAh then 55h, then the write within the next few instructions)
// Any other SFR reads FFh and ignores writes. Read-modify-write instructions
// read a port's latch, every other read the pins AND the latch.
//
// Input lines: 0 INT0, 1 INT1, 2 RX (starts a reception), 3 T0, 4 T1 (count
// inputs, rising edges). The timer 2 inputs are not routed.
//
// Serial port: modes 0 and 1 move 8 bits, modes 2 and 3 nine (TB8 sent,
// RB8 received; SM2 lets only a ninth bit of 1 set RI). The system's send
// routine gets the byte, with the ninth bit as bit 8 in modes 2 and 3; its
// receive routine returns one the same way.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	MCS51_PC = 1, MCS51_SP, MCS51_PSW, MCS51_A, MCS51_B, MCS51_DPH, MCS51_DPL, MCS51_IE,
	MCS51_R0, MCS51_R1, MCS51_R2, MCS51_R3, MCS51_R4, MCS51_R5, MCS51_R6, MCS51_R7, MCS51_RB
};

enum
{
	MCS51_INT0_LINE = 0, MCS51_INT1_LINE, MCS51_RX_LINE, MCS51_T0_LINE, MCS51_T1_LINE
};

enum : uint32_t
{
	MCS51_IO_P0 = 0x20000, MCS51_IO_P1, MCS51_IO_P2, MCS51_IO_P3
};

enum
{
	MCS51_CAP_8052 = 1, MCS51_CAP_CMOS = 2, MCS51_CAP_80C52 = 4, MCS51_CAP_DS5002FP = 8
};

// Reset values of the DS5002FP's MCON, RPCTL and CRCR (the device's inline
// configuration; all zero when the system gives none).
struct ds5002fp_interface
{
	uint8_t mcon, rpctl, crc;
};

typedef void (*mcs51_serial_tx_func)(running_device *device, int data);
typedef int (*mcs51_serial_rx_func)(running_device *device);

struct mcs51_serial
{
	uint16_t tx_byte;          // bit 8: TB8 in modes 2 and 3
	uint8_t  tx_bits_left;
	uint32_t smod_phase;
	uint32_t rx_sixteenths, tx_sixteenths;
	uint8_t  rx_countdown;
};

struct mcs51_state
{
	uint16_t ppc, pc;
	uint16_t capabilities;
	uint8_t  rwm;
	uint8_t  kind;              // SFR set: 0 8051, 1 8052, 2 80C52, 3 DS5002FP
	uint32_t iram_top;
	uint32_t irq_sources;
	uint32_t last_line_state;
	uint32_t t0_cnt, t1_cnt, t2_cnt, t2ex_cnt;
	uint32_t recalc_parity;     // A or PSW written from outside: P is put right at the next execute call
	int32_t  cur_irq_prio;
	uint8_t  irq_active;
	uint8_t  irq_prio[8];
	int32_t  icount;
	int32_t  burn_mark;         // icount when the timers were last brought up to date
	int32_t  burn_until;        // icount at which they must be again (the next flag change)
	mcs51_serial serial;
	uint8_t *iram;              // data 000-0FF
	uint8_t *sfr_store;         // data 100-1FF: SFR n at sfr_store[n]
	cpu_irq_callback irq_callback;
	running_device *device;
	address_space *program, *data, *io;
	mcs51_serial_tx_func serial_send;
	mcs51_serial_rx_func serial_receive;
	struct
	{
		uint8_t previous_ta, ta_window, range;
		const ds5002fp_interface *config;
	} ds5002fp;
	cpu_state_table state_table;
	uint32_t reg_view[18];      // the debugger's copies, index = register
};

#define MCS51_VARIANTS(X) \
	X(i8031) X(i8051) X(i8751) X(i8032) X(i8052) X(i8752) X(i80c31) X(i80c51) X(i87c51) X(at89c4051) \
	X(i80c32) X(i80c52) X(i87c52) X(ds5002fp)

#define MCS51_DECLARE(id) \
	void id##_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
MCS51_VARIANTS(MCS51_DECLARE)
#undef MCS51_DECLARE

void mcs51_install_serial_send(running_device *device, mcs51_serial_tx_func send);
void mcs51_install_serial_receive(running_device *device, mcs51_serial_rx_func receive);
