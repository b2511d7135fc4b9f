// 8530scc.h - the Z8530 serial communications controller, as far as the
// systems use it: register pointers and the control and data ports of its
// two channels, and a status value that the system sets for port B
// register 2 (the interrupt vector read back by the interrupt handler).
//
//   offset  port
//   0       channel B control    (register pointer, then register)
//   1       channel A control
//   2       channel B data
//   3       channel A data
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

// Inline configuration.
struct scc8530_interface
{
	void (*acknowledge)(running_device *device, int state);
};

void scc8530_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SCC8530 scc8530_get_info

uint8_t scc8530_r(running_device *device, uint32_t offset);
void scc8530_w(running_device *device, uint32_t offset, uint8_t data);
// A channel's stored register: 0 the read register 0 (0x04, transmit buffer
// empty, at start), 1-15 the written registers.
uint8_t scc8530_get_reg_a(running_device *device, int reg);
uint8_t scc8530_get_reg_b(running_device *device, int reg);
void scc8530_set_reg_b(running_device *device, int reg, uint8_t value);
// The value a read of port B register 2 returns.
void scc_set_status(running_device *device, int status);

#define MCONFIG_SCC8530_ADD(tag, clock, ack) \
	MCONFIG_DEVICE_ADD(tag, SCC8530, clock) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(scc8530_interface, acknowledge), ack)
