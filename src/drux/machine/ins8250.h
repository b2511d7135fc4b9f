// ins8250.h - the INS8250 UART family (INS8250, INS8250A, NS16450, NS16550,
// NS16550A): eight registers by offset AND 7, the divisor latch behind
// LCR bit 7, and on the NS16550 types 16-byte FIFOs.
//
// Characters pass a byte at a time: the transmit routine gets each byte
// once its frame time (at the programmed divisor) has passed, and
// `ins8250_receive` delivers a byte from the line.
#pragma once

#include "emu/devintrf.h"

struct ins8250_interface
{
	long clockin;                                                          // Hz, 1,843,200 on a PC
	void (*interrupt)(running_device *device, int state);
	void (*transmit)(running_device *device, int data);
	void (*handshake_out)(running_device *device, int data);              // MCR
	void (*refresh_connected)(running_device *device);
};

void ins8250_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ins8250a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ns16450_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ns16550_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ns16550a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define INS8250 ins8250_get_info
#define INS8250A ins8250a_get_info
#define NS16450 ns16450_get_info
#define NS16550 ns16550_get_info
#define NS16550A ns16550a_get_info

#define MCONFIG_INS8250_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, INS8250, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
#define MCONFIG_NS16550_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, NS16550, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t ins8250_r(running_device *device, uint32_t offset);
void ins8250_w(running_device *device, uint32_t offset, uint8_t data);

// The modem-status inputs in bits 4-7 (CTS, DSR, RI, DCD; 0xF0 = all active).
void ins8250_handshake_in(running_device *device, int new_msr);
// A byte arriving from the line.
void ins8250_receive(running_device *device, int data);
