// vp550.h - the VP-550 and VP-551 super sound boards of the COSMAC VIP:
// two (VP-550) or four (VP-551) CDP1863 tone generators whose second
// clocks an octave register divides from the board clock, and a 20 ms
// sync timer that interrupts the CPU while enabled.
//
//   program write 8001   latch of channel 0 ("u1")
//                 8002   latch of channel 1 ("u2")
//                 8003   octave: bits 3-2 channel, bit 4 on (else the
//                        channel is silent), bits 1-0 the board clock
//                        >> 3, 2, 1 or 0 as its second clock
//                 8010   volume and envelope of channel 0 (ignored)
//                 8020   volume and envelope of channel 1 (ignored)
//                 8030   sync: bit 0 enables the 20 ms interrupt
//   Q                    output enable of every channel
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void vp550_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void vp551_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define VP550 vp550_get_info
#define VP551 vp551_get_info

// Maps (or unmaps) the six register writes on the program space.
void vp550_install_write_handlers(running_device *device, address_space *program, int enabled);
// The VP-551's registers are not wired to the CPU: this maps nothing.
void vp551_install_write_handlers(running_device *device, address_space *program, int enabled);

void vp550_q_w(running_device *device, int level);
void vp551_q_w(running_device *device, int level);

void vp550_octave_w(running_device *device, uint32_t offset, uint8_t data);
void vp550_vlmn_w(running_device *device, uint32_t offset, uint8_t data);
void vp550_sync_w(running_device *device, uint32_t offset, uint8_t data);

void vp550_sync_tick(running_machine *machine, void *ptr, int32_t param);
