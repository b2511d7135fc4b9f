// upd71071.h - the NEC uPD71071 four-channel DMA controller.
//
//   offset  read                                write
//   0       0                                   initialise: bit 1 bus width (kept), bit 0 reset registers
//   1       1 << channel, 0x10 when base-only   bits 0-1 channel, bit 2 base-only (reads give base values)
//   2, 3    count low, high (base or current)   both counts of the channel
//   4-7     address bytes 0-3                   both addresses of the channel
//   8, 9    device control low, high            device control (bit 2: DMA disabled)
//   10      mode of the channel                 mode: bits 2-3 0x04 I/O->memory, 0x08 memory->I/O,
//                                                 bit 4 auto-initialise, bit 5 decrement,
//                                                 bits 6-7 0x40 single transfer (the only one moved)
//   11      status: bits 0-3 terminal count      -
//           (cleared by the read), 4-7 request
//   12, 13  temporary high, low                 -
//   14      request                             request (stored)
//   15      mask (bit n: channel n masked)      mask
//
// Each asserted request on a single-transfer channel moves one byte 1/clock
// seconds later between the channel's callback and the CPU's program space;
// releasing a request raises the channel's terminal-count flag. Registers
// start zero (mask 0) and change only through the initialise command.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

typedef uint16_t (*upd71071_read_func)(running_machine *machine);
typedef void (*upd71071_write_func)(running_machine *machine, uint16_t data);

struct upd71071_interface
{
	const char *cputag;            // CPU whose program space the transfers use
	uint32_t clock;                // Hz: a transfer follows its request by 1/clock s
	upd71071_read_func dma_read[4];    // I/O -> memory byte source; may be null
	upd71071_write_func dma_write[4];  // memory -> I/O byte sink; may be null
};

void upd71071_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD71071 upd71071_get_info

uint8_t upd71071_r(running_device *device, uint32_t offset);
void upd71071_w(running_device *device, uint32_t offset, uint8_t data);
// DMA request of a channel: 0 accepted or released, 1 masked, 2 DMA disabled.
int upd71071_dreq_w(running_device *device, int state, int channel);
// The register reset of the initialise command.
void upd71071_reset_registers(running_device *device);
