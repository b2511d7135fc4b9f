// xmodem.h - a host at the far end of a serial line that speaks XModem
// with 128-byte blocks and an arithmetic checksum. The mounted file is sent
// when the machine asks for it (NAK) and written when the machine sends.
//
// The machine hands bytes in with xmodem_receive_byte and tells the device
// with xmodem_byte_transmitted that it has taken the last byte sent; the
// device answers through the configuration's send routine.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

typedef void (*xmodem_send_func)(running_machine *machine, uint8_t data);

// Static configuration.
struct xmodem_config
{
	xmodem_send_func send;
};

void xmodem_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define XMODEM xmodem_get_info

// The machine has sent a byte.
void xmodem_receive_byte(running_device *device, uint8_t data);
// The machine has taken the last byte the device sent.
void xmodem_byte_transmitted(running_device *device);

#define MCONFIG_XMODEM_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, XMODEM, 0) \
	MCONFIG_DEVICE_CONFIG(config)
