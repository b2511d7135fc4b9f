// pcibus.h - a PCI bus with configuration mechanism 1: a 32-bit address
// port at 0xCF8 and a 32-bit data port at 0xCFC, both little-endian.
//
//   address port   bit 31 enable, bits 23-16 bus, 15-11 device, 10-8
//                  function, 7-2 register (bits 1-0 read 0)
//   data port      the addressed device's register; all ones when the
//                  enable bit is clear, the bus number differs or no
//                  device sits in that slot; writes there are dropped
//
// The 64-bit big-endian handlers see the eight port bytes 0xCF8-0xCFF as
// lanes 0-7 of one unit (lane 0 bits 63-56); unaccessed lanes read 0. A
// device routine gets the function, the register's byte offset (a multiple
// of 4) and the mask of the bytes accessed.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

// device: the device of the entry's tag, or the bus itself without a tag.
typedef uint32_t (*pci_read_func)(running_device *device, int function, int offset, uint32_t mem_mask);
typedef void (*pci_write_func)(running_device *device, int function, int offset, uint32_t data, uint32_t mem_mask);

struct pci_device_entry
{
	const char    *tag;   // null: the routines get the bus device
	pci_read_func  read;
	pci_write_func write;
};

struct pci_bus_config
{
	int              busnum;
	pci_device_entry devices[32];   // by device number; a null read is an empty slot
};

void pci_bus_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PCI_BUS pci_bus_get_info

#define MCONFIG_PCI_BUS_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, PCI_BUS, 0)  \
	MCONFIG_DEVICE_CONFIG(config)

// Ports by byte: offset 0-3 the address register, 4-7 the data register.
uint8_t pci_r(running_device *device, offs_t offset);
void pci_w(running_device *device, offs_t offset, uint8_t data);

// The two ports as one 32-bit little-endian pair (offset 0 address, 1 data).
uint32_t pci_32le_r(running_device *device, offs_t offset, uint32_t mem_mask);
void pci_32le_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);

// The eight port bytes as lanes 0-7 of a 64-bit big-endian unit.
uint64_t pci_64be_r(running_device *device, offs_t offset, uint64_t mem_mask);
void pci_64be_w(running_device *device, offs_t offset, uint64_t data, uint64_t mem_mask);
