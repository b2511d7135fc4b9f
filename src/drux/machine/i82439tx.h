// i82439tx.h - the 82439TX PCI host bridge: what a BIOS's scan of the bus
// reads, one function of 32-bit configuration registers by byte offset.
//
//   offset  r/w  register
//   0x00    r    vendor 8086, device 7100
//   0x04    r    command 0006 (memory, bus master), status 0200
//   0x08    r    revision 01, class 060000 (host bridge)
//   0x0C    r    header type 0 (one function)
//   0x40-   rw   the chipset's registers, plain storage (0 at reset)
// Other offsets read 0 and drop writes; other functions read all ones.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void i82439tx_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I82439TX i82439tx_get_info

void i82439tx_reset(running_device *device);

uint32_t i82439tx_pci_read(running_device *device, int function, int offset, uint32_t mem_mask);
void i82439tx_pci_write(running_device *device, int function, int offset, uint32_t data, uint32_t mem_mask);
