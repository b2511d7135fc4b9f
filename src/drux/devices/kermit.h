// kermit.h - a host at the far end of a serial line that speaks Kermit:
// single-character checksums, control quoting, no 8-bit quoting, repeat
// counts or attributes. The mounted file is what the host sends to the
// machine, or where it keeps what the machine sends.
//
// The machine hands bytes in with kermit_receive_byte and tells the device
// with kermit_byte_transmitted that it has taken the last byte sent; the
// device sends at most one byte per call (plus the first byte of a packet)
// through the configuration's send routine.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

typedef void (*kermit_send_func)(running_machine *machine, uint8_t data);

// Static configuration.
struct kermit_config
{
	kermit_send_func send;
};

void kermit_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define KERMIT kermit_get_info

// The machine has sent a byte.
void kermit_receive_byte(running_device *device, uint8_t data);
// The machine has taken the last byte the device sent.
void kermit_byte_transmitted(running_device *device);

#define MCONFIG_KERMIT_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, KERMIT, 0) \
	MCONFIG_DEVICE_CONFIG(config)
