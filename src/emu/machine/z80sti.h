// z80sti.h - the Mostek MK3801 serial timer/interrupt controller ("Mostek
// MK3801"), a member of a Z80 daisy chain.
//
// Registers (offset AND 0x0F):
//   0 indirect register, chosen by PVR bits 2-0:
//        0 SCR sync character   1 TDDR timer D data   2 TCDR timer C data
//        3 AER active edges     4 IERB enables 7-0    5 IERA enables 15-8
//        6 DDR data direction   7 TCDCR timers C (bits 6-4), D (bits 2-0)
//   1 GPIP general-purpose I/O    2 IPRB  3 IPRA pending (write 0 to clear)
//   4 ISRB  5 ISRA in service (write 0 to clear)   6 IMRB  7 IMRA masks
//   8 PVR: 7-5 vector base, 3 software end of interrupt, 2-0 indirect index
//   9 TABCR timers A (bits 6-4), B (bits 2-0)   A TBDR   B TADR
//   C UCR  D RSR  E TSR  F UDR (USART; stored, no serial traffic)
// Timer control 3 bits: 0 stopped, else a delay timer dividing the clock by
// 4, 10, 16, 50, 64, 100, 200. At zero a timer reloads its data register
// (0 = 256), toggles its output and requests its interrupt.
// Interrupt sources, 15 highest: 15 I7, 14 I6, 13 timer A, 12 receive
// buffer full, 11 receive error, 10 transmit buffer empty, 9 transmit
// error, 8 timer B, 7 I5, 6 I4, 5 timer C, 4 timer D, 3 I3, 2 I2, 1 I1,
// 0 I0. The vector is PVR bits 7-5 | source << 1. An input line (DDR bit 0)
// requests its interrupt on the edge its AER bit selects (1 rising).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct z80sti_interface
{
	int              rx_clock;    // Hz; 0 none
	int              tx_clock;
	devcb_write_line out_int_func;
	devcb_read8      in_gpio_func;
	devcb_write8     out_gpio_func;
	devcb_read_line  in_si_func;
	devcb_write_line out_so_func;
	devcb_write_line out_tao_func;
	devcb_write_line out_tbo_func;
	devcb_write_line out_tco_func;
	devcb_write_line out_tdo_func;
};

void z80sti_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80STI z80sti_get_info

uint8_t z80sti_r(running_device *device, uint32_t offset);
void z80sti_w(running_device *device, uint32_t offset, uint8_t data);

// The general-purpose input lines I0-I7.
void z80sti_i0_w(running_device *device, int level);
void z80sti_i1_w(running_device *device, int level);
void z80sti_i2_w(running_device *device, int level);
void z80sti_i3_w(running_device *device, int level);
void z80sti_i4_w(running_device *device, int level);
void z80sti_i5_w(running_device *device, int level);
void z80sti_i6_w(running_device *device, int level);
void z80sti_i7_w(running_device *device, int level);
void z80sti_gpi_w(running_device *device, int line, int level);

// Timer C and D inputs that take no action (the GRIP wires TCO and TDO there).
void z80sti_tc_w(running_device *device, int level);
void z80sti_rc_w(running_device *device, int level);
