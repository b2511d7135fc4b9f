// acia6850.h - the Motorola MC6850 asynchronous communications interface
// adapter ("6850 ACIA").
//
//   register  read                              write
//   status    bit 0 RDRF, 1 TDRE, 2 DCD, 3 CTS,  -
//             4 framing error, 5 overrun,
//             6 parity error, 7 IRQ
//   control   -                                 bits 1-0 clock divide (1, 16, 64;
//                                                3 master reset), bits 4-2 word
//                                                (7E2 7O2 7E1 7O1 8N2 8N1 8E1 8O1),
//                                                bits 6-5 transmit control (0 RTS
//                                                low, 1 the same with the TDRE
//                                                interrupt, 2 RTS high, 3 RTS low
//                                                and break), bit 7 receive interrupt
//   data      receive data (clears RDRF; after  transmit data (clears TDRE)
//             a status read, the overrun)
//
// Characters go out bit by bit on the transmit line (start, data LSB first,
// parity, stop bits) and come in from the receive line, one bit per divide
// ticks of the transmit or receive clock: a clock in Hz in the interface
// runs on its own, a clock of 0 is stepped by acia6850_transmit_clock /
// acia6850_receive_clock. A receive line without a routine stays idle (1);
// CTS and DCD without routines read 0 (asserted). IRQ is high while RDRF or
// an overrun is set with the receive interrupt on, or TDRE (with CTS low)
// with the transmit interrupt on.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct acia6850_interface
{
	uint32_t         tx_clock;   // Hz; 0: acia6850_transmit_clock
	uint32_t         rx_clock;   // Hz; 0: acia6850_receive_clock
	devcb_read_line  in_rx_func;
	devcb_write_line out_tx_func;
	devcb_read_line  in_cts_func;
	devcb_write_line out_rts_func;
	devcb_read_line  in_dcd_func;
	devcb_write_line out_irq_func;
};

void acia6850_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ACIA6850 acia6850_get_info

uint8_t acia6850_stat_r(running_device *device, uint32_t offset);
void acia6850_ctrl_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t acia6850_data_r(running_device *device, uint32_t offset);
void acia6850_data_w(running_device *device, uint32_t offset, uint8_t data);

// One tick of an external clock.
void acia6850_transmit_clock(running_device *device);
void acia6850_receive_clock(running_device *device);

// One whole bit time of the receiver, for a bit clock recovered outside the
// chip (the divide count is left as it is), and the divide that the control
// register selects (1, 16 or 64).
void acia6850_receive_bit(running_device *device);
int acia6850_receive_divide(running_device *device);
