// i82371ab.cpp - the 82371AB PCI south bridge.
#include "i82371ab.h"

#include <cstring>

namespace {

struct i82371ab_state
{
	// One 256-byte configuration space per function, held as 64 dwords and indexed by offset >> 2.
	uint32_t regs[4][0x100 / 4];
};

i82371ab_state *get_token(running_device *device)
{
	return static_cast<i82371ab_state *>(device->token);
}

// Nothing to allocate; the identification registers get their values at reset.
void i82371ab_start(running_device *)
{
}

bool in_range(int function, int offset)
{
	return function >= 0 && function < 4 && offset >= 0 && offset < 0x100;
}

} // anonymous namespace

void i82371ab_reset(running_device *device)
{
	//                                 0x00        0x04        0x08        0x0C
	// clang-format off
	static const uint32_t ids[4][4] = {
		/* 0 ISA bridge */          { 0x71108086, 0x00000000, 0x06010000, 0x00800000 },
		/* 1 IDE        */          { 0x71118086, 0x02800000, 0x01018000, 0x00000000 },
		/* 2 USB        */          { 0x71128086, 0x02800000, 0x0c030000, 0x00000000 },
		/* 3 ACPI       */          { 0x71138086, 0x02800000, 0x06800000, 0x02800000 },
	};
	// clang-format on
	i82371ab_state *state = get_token(device);
	// Loads the first four dwords of each function; the other registers are left as they are.
	for (int f = 0; f < 4; f++)
		for (int r = 0; r < 4; r++)
			state->regs[f][r] = ids[f][r];
}

uint32_t i82371ab_pci_read(running_device *device, int function, int offset, uint32_t mem_mask)
{
	// functions 4-7 are absent: all ones, as the bus answers for an empty slot
	if (!in_range(function, offset))
		return 0xffffffff & mem_mask;
	// The low two offset bits are dropped and the data is not shifted, so offset 6 reads dword 1
	// and mem_mask picks the bytes.
	return get_token(device)->regs[function][offset >> 2] & mem_mask;
}

void i82371ab_pci_write(running_device *device, int function, int offset, uint32_t data, uint32_t mem_mask)
{
	// Dword 1, at offsets 4-7, is the one writable register; other writes are ignored.
	if (!in_range(function, offset) || (offset >> 2) != 1)
		return;
	uint32_t &reg = get_token(device)->regs[function][1];
	// Bytes outside mem_mask keep their old value, then bits 0 and 2 are kept and the upper half
	// is forced. Writing 0xffff under mask 0xffff gives 0x02800005.
	reg = (((data & mem_mask) | (reg & ~mem_mask)) & 5) | 0x02800000;
}

void i82371ab_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// The token size reported here has to cover the whole state, as get_token casts the device's
	// token to it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i82371ab_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i82371ab_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i82371ab_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 82371AB"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "South Bridge"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/i82371ab.cpp"); break;
	}
}
