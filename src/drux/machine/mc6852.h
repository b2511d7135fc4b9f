// mc6852.h - the Motorola MC6852 synchronous serial data adapter (SSDA).
// The device clock is the transmit bit rate; bits leave least significant
// first on the transmit-data output. Register select (offset bit 0):
//
//   read 0:  status: 0 receiver data available, 1 transmitter data register
//            available, 2 DCD, 3 CTS, 4 transmitter underflow, 5 receiver
//            overrun, 6 parity error, 7 IRQ
//   read 1:  receive FIFO (nothing drives the receiver: reads 0)
//   write 0: control 1: 0 receiver reset, 1 transmitter reset, 2 strip sync,
//            3 clear sync, 4 transmit interrupt enable, 5 receive interrupt
//            enable, 6-7 what a write to 1 reaches (00 control 2,
//            01 control 3, 10 sync code, 11 transmit FIFO)
//   control 2: 0-1 peripheral control, 2 two-byte transfer, 3-5 word
//            length (000 6 even, 001 6 odd, 010 7, 011 8, 100 7 even,
//            101 7 odd, 110 8 even, 111 8 odd), 6 sync code on underflow
//            (else marks), 7 error interrupt enable
//   control 3: 0 external sync, 1 one sync character, 2 clear CTS, 3 clear
//            underflow
//
// The transmit FIFO holds 3 bytes; CTS high holds the transmitter and
// clears TDRA, DCD high (a rising edge latches the status bit) raises IRQ
// with the error interrupt enabled, as does an underflow.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct mc6852_interface
{
	devcb_write_line out_tx_data_func;
	devcb_write_line out_irq_func;
};

void mc6852_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC6852 mc6852_get_info

uint8_t mc6852_r(running_device *device, uint32_t offset);
void mc6852_w(running_device *device, uint32_t offset, uint8_t data);

// The modem-status inputs: line MC6852_DCD or MC6852_CTS, level 0 or 1.
enum { MC6852_DCD = 0, MC6852_CTS = 1 };
void mc6852_modem_input_w(running_device *device, int line, int state);

// The level of the transmit-data and IRQ (1 = asserted) outputs.
int mc6852_tx_data_r(running_device *device);
int mc6852_irq_r(running_device *device);
