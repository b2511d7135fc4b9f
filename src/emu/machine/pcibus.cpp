// pcibus.cpp - the PCI bus.
#include "pcibus.h"

#include "chipsave.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Routes accesses of the address and data ports to the configuration routines of up to 32 devices.
// Byte, 32-bit and 64-bit handlers all end in pci_32le_r or pci_32le_w, which either touch the
// address register or pass the data access to the slot it selects. The address must therefore be
// written before the data port is used, and it stays in force for later accesses. pci_bus_start
// resolves each slot's device once, and only the address is saved.
struct pci_bus_state
{
	const pci_bus_config *config;
	running_device *      devices[32];
	uint32_t              address;
};

pci_bus_state *get_token(running_device *device)
{
	return chip_token<pci_bus_state>(device);
}

// The slot the address register selects, or -1.
int selected(const pci_bus_state *bus)
{
	if (bus->config == nullptr || !(bus->address & 0x80000000))
		return -1;
	if (int((bus->address >> 16) & 0xff) != bus->config->busnum)
		return -1;
	// Five bits give 0-31, so the index always fits the table. Address 0x80005004 selects bus 0,
	// slot 10, function 0, register 4.
	const int slot = int((bus->address >> 11) & 0x1f);
	return bus->config->devices[slot].read != nullptr ? slot : -1;
}

uint32_t config_read(running_device *device, uint32_t mem_mask)
{
	pci_bus_state *bus = get_token(device);
	const int slot = selected(bus);
	// All ones are returned unmasked here; pci_32le_r cuts them down to the accessed bytes.
	if (slot < 0)
		return 0xffffffff;
	const int function = int((bus->address >> 8) & 7);
	const int offset = int(bus->address & 0xfc);
	return bus->config->devices[slot].read(bus->devices[slot], function, offset, mem_mask);
}

void config_write(running_device *device, uint32_t data, uint32_t mem_mask)
{
	pci_bus_state *bus = get_token(device);
	const int slot = selected(bus);
	// A device with a read but no write routine is present yet ignores writes.
	if (slot < 0 || bus->config->devices[slot].write == nullptr)
		return;
	const int function = int((bus->address >> 8) & 7);
	const int offset = int(bus->address & 0xfc);
	// The data is passed on without masking, so the device routine has to apply mem_mask itself.
	bus->config->devices[slot].write(bus->devices[slot], function, offset, data, mem_mask);
}

void address_write(pci_bus_state *bus, uint32_t data, uint32_t mem_mask)
{
	// Merging by mask lets the address be built up from byte writes.
	bus->address = ((data & mem_mask) | (bus->address & ~mem_mask)) & ~3u;
}

void pci_bus_start(running_device *device)
{
	pci_bus_state *bus = get_token(device);
	bus->config = chip_config<pci_bus_config>(device);
	if (bus->config != nullptr)
		for (int slot = 0; slot < 32; slot++)
		{
			const char *tag = bus->config->devices[slot].tag;
			// This default is what a routine receives when its entry has no tag.
			bus->devices[slot] = device;
			if (tag != nullptr)
			{
				bus->devices[slot] = machine_find_device(device->machine, tag);
				// A tag that names no device stops the machine at start rather than at the first
				// access.
				if (bus->devices[slot] == nullptr)
					fatal_error("pci_bus: device %d \"%s\" not found\n", slot, tag);
			}
		}
	CHIP_SAVE(device, "pcibus", 0, bus->address);
}

} // anonymous namespace

uint32_t pci_32le_r(running_device *device, offs_t offset, uint32_t mem_mask)
{
	if (offset & 1)
		return config_read(device, mem_mask) & mem_mask;
	return get_token(device)->address & mem_mask;
}

void pci_32le_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset & 1)
		config_write(device, data, mem_mask);
	else
		address_write(get_token(device), data, mem_mask);
}

uint8_t pci_r(running_device *device, offs_t offset)
{
	const int shift = int(offset & 3) * 8;
	// Offset 6 uses shift 16: it reads the data register with mask 0x00FF0000 and moves that byte
	// down to bits 7-0.
	return uint8_t(pci_32le_r(device, (offset >> 2) & 1, 0xffu << shift) >> shift);
}

void pci_w(running_device *device, offs_t offset, uint8_t data)
{
	const int shift = int(offset & 3) * 8;
	pci_32le_w(device, (offset >> 2) & 1, uint32_t(data) << shift, 0xffu << shift);
}

// Lanes 0-3 are bytes 0-3 of the address register (lane 0 its low byte),
// lanes 4-7 those of the data register.
namespace {

// The little-endian 32-bit mask of the accessed lanes first..first+3.
uint32_t lane_mask(uint64_t mem_mask, int first)
{
	uint32_t mask = 0;
	// One accessed bit selects its whole byte. With first 0, a mem_mask of 0xFF00000000000000
	// gives 0x000000FF, since lane 0 is the low byte.
	for (int i = 0; i < 4; i++)
		if ((mem_mask >> (56 - 8 * (first + i))) & 0xff)
			mask |= 0xffu << (8 * i);
	return mask;
}

// Reverses the byte order into the big-endian unit: 0x80005004 with a full mask and first 0
// becomes 0x0450008000000000. Bytes outside the mask stay 0.
uint64_t to_lanes(uint32_t value, uint32_t mask, int first)
{
	uint64_t data = 0;
	for (int i = 0; i < 4; i++)
		if ((mask >> (8 * i)) & 0xff)
			data |= uint64_t((value >> (8 * i)) & 0xff) << (56 - 8 * (first + i));
	return data;
}

uint32_t from_lanes(uint64_t data, int first)
{
	uint32_t value = 0;
	for (int i = 0; i < 4; i++)
		value |= uint32_t((data >> (56 - 8 * (first + i))) & 0xff) << (8 * i);
	return value;
}

} // anonymous namespace

uint64_t pci_64be_r(running_device *device, offs_t, uint64_t mem_mask)
{
	uint64_t data = 0;
	// A port with no accessed lane is not called at all, so reading the address half causes no
	// configuration read.
	if (const uint32_t mask = lane_mask(mem_mask, 0))
		data |= to_lanes(pci_32le_r(device, 0, mask), mask, 0);
	if (const uint32_t mask = lane_mask(mem_mask, 4))
		data |= to_lanes(pci_32le_r(device, 1, mask), mask, 4);
	return data;
}

void pci_64be_w(running_device *device, offs_t, uint64_t data, uint64_t mem_mask)
{
	// The address half goes first, so a single 64-bit write can select a register and then write
	// to it.
	if (const uint32_t mask = lane_mask(mem_mask, 0))
		pci_32le_w(device, 0, from_lanes(data, 0), mask);
	if (const uint32_t mask = lane_mask(mem_mask, 4))
		pci_32le_w(device, 1, from_lanes(data, 4), mask);
}

void pci_bus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pci_bus_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pci_bus_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "PCI Bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "PCI"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/pcibus.cpp"); break;
	}
}
