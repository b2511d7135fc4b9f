// i82371ab.h - the 82371AB PCI south bridge: four PCI functions (0 ISA
// bridge, 1 IDE, 2 USB, 3 ACPI) of 32-bit configuration registers read
// and written by byte offset. Only the command word at offset 4 takes
// writes: ((new AND mask) OR (old AND NOT mask)) AND 5, OR 0x02800000.
// Functions 4-7 are absent and read all ones.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void i82371ab_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I82371AB i82371ab_get_info

// The device's reset routine: the identification registers of each function.
void i82371ab_reset(running_device *device);

uint32_t i82371ab_pci_read(running_device *device, int function, int offset, uint32_t mem_mask);
void i82371ab_pci_write(running_device *device, int function, int offset, uint32_t data, uint32_t mem_mask);
