// vp595.h - the VP-595 simple sound board of the COSMAC VIP: one CDP1863
// tone generator ("u1") on a 440,560 Hz second clock, its latch on an I/O
// port and its output enable on the CPU's Q line.
//
//   I/O write (port 3)   latch = data; 0 is written as 0x80
//   Q                    output enable
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void vp595_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define VP595 vp595_get_info

// Maps (or, when not enabled, unmaps) the board's latch on I/O port 3.
void vp595_install_write_handlers(running_device *device, address_space *io, int enabled);
void vp595_q_w(running_device *device, int level);
void vp595_cdp1863_w(running_device *device, uint32_t offset, uint8_t data);
