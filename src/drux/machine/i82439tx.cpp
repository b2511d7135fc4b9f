// i82439tx.cpp - the 82439TX PCI host bridge.
#include "i82439tx.h"

#include "emu/machine/chipsave.h"

#include <cstring>

namespace {

// Models the bridge's configuration space as one array of 64 dwords that reads and writes index by
// byte offset divided by four. i82439tx_get_info hands the emulator the state size and the start
// and reset routines; start puts the array in the save state, and reset clears it and then fills
// in the identification dwords.
constexpr int CHIPSET_FIRST = 0x40;   // first register a BIOS programs

struct i82439tx_state
{
	uint32_t regs[0x100 / 4];
};

i82439tx_state *get_token(running_device *device)
{
	return chip_token<i82439tx_state>(device);
}

void i82439tx_start(running_device *device)
{
	chip_save(device, "i82439tx", 0, "regs", get_token(device)->regs);
}

} // anonymous namespace

void i82439tx_reset(running_device *device)
{
	i82439tx_state *state = get_token(device);
	std::memset(state->regs, 0, sizeof(state->regs));
	state->regs[0x00 / 4] = 0x71008086;
	state->regs[0x04 / 4] = 0x02000006;
	state->regs[0x08 / 4] = 0x06000001;
	state->regs[0x0c / 4] = 0x00000000;
}

uint32_t i82439tx_pci_read(running_device *device, int function, int offset, uint32_t mem_mask)
{
	if (function != 0 || offset < 0 || offset >= 0x100)
		return 0xffffffff & mem_mask;
	// The low two offset bits are dropped and mem_mask picks the lanes: offset 0 with mask
	// 0x0000ffff gives 0x00008086.
	return get_token(device)->regs[offset >> 2] & mem_mask;
}

void i82439tx_pci_write(running_device *device, int function, int offset, uint32_t data, uint32_t mem_mask)
{
	// Dropping writes below CHIPSET_FIRST keeps the dwords set at reset constant; the same test
	// catches negative offsets.
	if (function != 0 || offset < CHIPSET_FIRST || offset >= 0x100)
		return;
	uint32_t &reg = get_token(device)->regs[offset >> 2];
	// Unselected lanes keep their old bits: 0x11223344 written with 0xaabbccdd under mask
	// 0x0000ff00 becomes 0x1122cc44.
	reg = (data & mem_mask) | (reg & ~mem_mask);
}

void i82439tx_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i82439tx_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i82439tx_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i82439tx_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 82439TX"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "North Bridge"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/i82439tx.cpp"); break;
	}
}
