// upd7810.h - the NEC uPD7810 family: uPD7810, uPD7807, uPD7801, uPD78C05
// and uPD78C06.
//
// Spaces: program 16 address bits, 8 data bits (internal RAM and every data
// access); I/O 8 address bits, the ports:
//   0 PA  1 PB  2 PC   all models; a set bit of MA/MB/MC makes the pin an input
//   3 PD  4 PF  5 PT   uPD7810/uPD7807 (MM picks the PD/PF modes, PT read only)
// MCC gives port C pins their control function: bit 0 TxD, 1 RxD, 2 SCK,
// 3 TI, 4 TO, 5 CI, 6 CO0, 7 CO1.
//
// Registers (CPUINFO_REGISTER + index; the core answers them itself):
//   1 PC  2 SP  3 PSW  4 EA  5 V (set only)  6 A (set only)  7 VA  8 BC
//   11 DE  14 HL  17 EA'  18 V'  19 A' (texts only)  20 VA'  21 BC'  24 DE'
//   27 HL'  30/31 CNT0/1  32/33 TM0/1  34 ECNT  35 ECPT  36/37 ETM0/1
//   38-52 MA MB MCC MC MM MF TMM ETMM EOM SML SMH ANM MKL MKH ZCM
//   53 TXB  54 RXB  55-58 CR0-CR3  59-66 TXD RXD SCK TI TO CI CO0 CO1
// PSW: Z 40, SK 20 (skip the next instruction), HC 10, L1 08, L0 04, CY 01.
// Reset: PC 0 (8000h with variant 4), SP PSW IFF 0, MA MB MC MF MKL MKH
// TMM ETMM FFh, MM MCC 0. The uPD7801 starts with MA 0; the uPD78C05/C06
// with MA 0, V FFh (working area FF00h), TM0 FFh and the timer running.
//
// Input lines: 0 INT1 (F1), 1 INT2 (F2), 2 INT0 (uPD7801 rules only),
// 4 FE1, 32 NMI (rising edge; vector 0004h). Interrupt requests in IRR:
// NMI 1, FT0 2, FT1 4, F1 8, F2 10, FE0 20, FE1 40, FEIN 80, FAD 100,
// FSR 200, FST 400, ER 800, OV 1000, F0 2000.
//
// Peripherals advance by each instruction's clock states before its handler
// runs: timers 0 and 1, the event counter and the serial interface on the
// uPD7810/uPD7807, one timer on the others. The A/D converter is storage.
// The uPD7801 family's serial interface and port E are not modelled: SIO,
// MOV A,S, MOV S,A, PER, PEX, PEN, SKIT F0 and SKNIT F0 each log once and
// do nothing else.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	UPD7810_PC = 1, UPD7810_SP, UPD7810_PSW, UPD7810_EA, UPD7810_V, UPD7810_A, UPD7810_VA, UPD7810_BC,
	UPD7810_B, UPD7810_C, UPD7810_DE, UPD7810_D, UPD7810_E, UPD7810_HL, UPD7810_H, UPD7810_L,
	UPD7810_EA2, UPD7810_V2, UPD7810_A2, UPD7810_VA2, UPD7810_BC2, UPD7810_B2, UPD7810_C2, UPD7810_DE2,
	UPD7810_D2, UPD7810_E2, UPD7810_HL2, UPD7810_H2, UPD7810_L2, UPD7810_CNT0, UPD7810_CNT1, UPD7810_TM0,
	UPD7810_TM1, UPD7810_ECNT, UPD7810_ECPT, UPD7810_ETM0, UPD7810_ETM1, UPD7810_MA, UPD7810_MB,
	UPD7810_MCC, UPD7810_MC, UPD7810_MM, UPD7810_MF, UPD7810_TMM, UPD7810_ETMM, UPD7810_EOM, UPD7810_SML,
	UPD7810_SMH, UPD7810_ANM, UPD7810_MKL, UPD7810_MKH, UPD7810_ZCM, UPD7810_TXB, UPD7810_RXB,
	UPD7810_CR0, UPD7810_CR1, UPD7810_CR2, UPD7810_CR3, UPD7810_TXD, UPD7810_RXD, UPD7810_SCK,
	UPD7810_TI, UPD7810_TO, UPD7810_CI, UPD7810_CO0, UPD7810_CO1
};

enum
{
	UPD7810_INTF1 = 0, UPD7810_INTF2 = 1, UPD7810_INTF0 = 2, UPD7810_INTFE1 = 4
};

enum : uint16_t
{
	UPD7810_IRR_NMI = 0x0001, UPD7810_IRR_FT0 = 0x0002, UPD7810_IRR_FT1 = 0x0004, UPD7810_IRR_F1 = 0x0008,
	UPD7810_IRR_F2 = 0x0010, UPD7810_IRR_FE0 = 0x0020, UPD7810_IRR_FE1 = 0x0040, UPD7810_IRR_FEIN = 0x0080,
	UPD7810_IRR_FAD = 0x0100, UPD7810_IRR_FSR = 0x0200, UPD7810_IRR_FST = 0x0400, UPD7810_IRR_ER = 0x0800,
	UPD7810_IRR_OV = 0x1000, UPD7810_IRR_F0 = 0x2000
};

enum : uint8_t
{
	UPD7810_PORTA = 0, UPD7810_PORTB, UPD7810_PORTC, UPD7810_PORTD, UPD7810_PORTF, UPD7810_PORTT
};

// variant: 0 the uPD7801 interrupt rules, 4 the handheld variant (reset at
// 8000h, no CALT table, timer vectors FF2Ah and FF2Dh), anything else the
// standard rules. line_callback(device, line, level) drives TXD (59) and TO
// (63) and samples RXD (60); may be null.
typedef int (*upd7810_line_func)(running_device *device, int line, int level);

struct upd7810_interface
{
	uint32_t          variant;
	upd7810_line_func line_callback;
};

union upd7810_pair
{
	uint32_t d;
	struct { uint16_t l, h; } w;
	struct { uint8_t l, h, h2, h3; } b;
};

struct upd7810_state;
typedef void (*upd7810_handler)(upd7810_state *s);

struct upd7810_opcode
{
	upd7810_handler handler;
	uint8_t         length;
	uint8_t         states;        // 0 in a main table: a prefix
	uint8_t         skip_states;
	uint8_t         psw_clear;
};

struct upd7810_state
{
	upd7810_pair ppc, pc, sp;
	uint8_t      op, op2, iff, psw;
	upd7810_pair ea, va, bc, de, hl, ea2, va2, bc2, de2, hl2;
	upd7810_pair cnt, tm, ecnt, etm;
	uint8_t      ma, mb, mcc, mc, mm, mf, tmm, etmm, eom, sml, smh, anm, mkl, mkh, zcm;
	uint8_t      pa_read, pb_read, pc_read, pd_read, pf_read;
	uint8_t      pa_out, pb_out, pc_out, pd_out, pf_out;
	uint8_t      cr0, cr1, cr2, cr3;
	uint8_t      txb, rxb;
	uint8_t      txd, rxd, sck, ti, to, ci, co0, co1;
	uint16_t     irr, itf;
	int32_t      int1, int2;
	uint16_t     tx_shift, rx_shift;
	uint8_t      tx_bits, rx_bits, txb_full;
	uint8_t      edges;
	uint8_t      nmi_level;     // the NMI line's last level (its rising edge enters)
	int32_t      ovc0, ovc1, ovc_event, ovcf, ovcs;
	const upd7810_opcode *opcodes_main, *opcodes_48, *opcodes_4c, *opcodes_4d, *opcodes_60, *opcodes_64,
	                     *opcodes_70, *opcodes_74;
	void (*peripheral_tick)(upd7810_state *s, int states);
	upd7810_interface config;
	uint8_t           model;     // 0 uPD7810, 1 uPD7807, 2 uPD7801, 3 uPD78C05, 4 uPD78C06
	cpu_irq_callback  irq_callback;
	running_device *  device;
	address_space *   program, *io;
	int32_t           icount;
	uint16_t          logged_ports[2][16];   // uPD7801 IN/OUT addresses already reported (bit sets)
	log_once          reported;              // uPD7801 family instructions only reported, already said
};

// The five device types.
void upd7810_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void upd7807_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void upd7801_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void upd78c05_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void upd78c06_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// A model's opcode tables (for tests and tools): table 0 main, then the
// prefixes 48h, 4Ch, 4Dh, 60h, 64h, 70h, 74h; model as in upd7810_state.
const upd7810_opcode *upd7810_opcode_table(int model, int table);
