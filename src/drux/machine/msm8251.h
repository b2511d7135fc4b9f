// msm8251.h - the MSM8251 (8251) USART, asynchronous mode: a mode word, then
// command words, on the control port; data and status on the others. Its
// serial side is a serial connection that a driver links to a line.
//
//   status: 0 TxRDY, 1 RxRDY, 2 TxEMPTY, 3 PE, 4 OE, 5 FE, 6 SYNDET, 7 DSR
//   command: 0 TxEN, 1 DTR, 2 RxE, 3 send break, 4 error reset, 5 RTS,
//            6 internal reset, 7 enter hunt
//
// Each clock call is one TxC or RxC cycle; a bit lasts the mode's baud
// factor (1, 16 or 64) of them.
#pragma once

#include "drux/devices/serial.h"
#include "emu/devintrf.h"

struct msm8251_interface
{
	void (*tx_ready_callback)(running_device *device, int state);
	void (*tx_empty_callback)(running_device *device, int state);
	void (*rx_ready_callback)(running_device *device, int state);
};

void msm8251_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MSM8251 msm8251_get_info

#define MCONFIG_MSM8251_ADD(tag, intf)   \
	MCONFIG_DEVICE_ADD(tag, MSM8251, 0)  \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t msm8251_data_r(running_device *device, uint32_t offset);
void msm8251_data_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t msm8251_status_r(running_device *device, uint32_t offset);
void msm8251_control_w(running_device *device, uint32_t offset, uint8_t data);

// A character arriving whole, as if shifted in: RxRDY set (overrun when it
// was still set) and the receiver-ready output updated.
void msm8251_receive_character(running_device *device, uint8_t ch);

void msm8251_transmit_clock(running_device *device);
void msm8251_receive_clock(running_device *device);

// The USART's own end of its serial line.
serial_connection *msm8251_get_serial_connection(running_device *device);
// Links the USART's line with the given end.
void msm8251_connect(running_device *device, serial_connection *connection);
void msm8251_connect_to_serial_device(running_device *device, running_device *image);
