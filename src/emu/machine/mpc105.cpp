// mpc105.cpp - the MPC105 PCI bridge.
#include "mpc105.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"

namespace {

// Answers PCI configuration accesses for the host bridge and logs the memory ranges its bank
// registers describe. The state lives in one allocation reached through the global bridge pointer,
// so mpc105_init must come before the first read or write. Writes change the bank registers or the
// enable byte, and a real change of value leads to update_memory, which only logs.
struct mpc105_t
{
	running_machine *machine;
	int              bank_base;
	// saved
	uint8_t          bank_enable;
	uint32_t         bank_registers[8];   // 0x80-0x9C
};

mpc105_t *bridge;

void release_bridge(running_machine *machine)
{
	// The machine is compared so that an exit callback of one machine cannot drop a bridge since
	// created for another. Only the pointer is cleared; the memory came from the machine's
	// resource pool.
	if (bridge != nullptr && bridge->machine == machine)
		bridge = nullptr;
}

mpc105_t *get_bridge()
{
	if (bridge == nullptr)
		fatal_error("mpc105: the bridge was not created (mpc105_init)\n");
	return bridge;
}

// Byte n of the register pair at index (bank n of 0-7).
uint32_t bank_byte(const mpc105_t *b, int index, int bank)
{
	// For index 2 and bank 5 this takes register 3, bits 15-8.
	return (b->bank_registers[index + bank / 4] >> ((bank & 3) * 8)) & 0xff;
}

void update_memory(mpc105_t *b)
{
	logerror("mpc105_update_memory(machine): Updating memory (bank enable=0x%02X)\n", b->bank_enable);
	for (int bank = 0; bank < 8; bank++)
	{
		if (!(b->bank_enable & (1 << bank)))
			continue;
		// A start byte of 0x10 with an extended byte of 1 gives 0x11000000. For the end, the low
		// 20 bits are filled with ones, so 0x1F gives 0x01FFFFFF, the last byte of its megabyte.
		const uint32_t begin = (bank_byte(b, 0, bank) << 20) | ((bank_byte(b, 2, bank) & 3) << 28);
		const uint32_t end = (bank_byte(b, 4, bank) << 20) | ((bank_byte(b, 6, bank) & 3) << 28) | 0xfffff;
		const void *none = nullptr;
		logerror("\tbank #%d [%02d]: 0x%08X - 0x%08X [%p-%p]\n", bank, b->bank_base + bank, begin, end, none, none);
	}
}

} // anonymous namespace

void mpc105_init(running_machine *machine, int bank_base)
{
	// A second call for the same machine replaces the bridge without adding another exit callback.
	if (bridge == nullptr || bridge->machine != machine)
		add_exit_callback(machine, release_bridge);
	mpc105_t *b = resource_pool_alloc_clear<mpc105_t>(machine, __FILE__, __LINE__);
	b->machine = machine;
	b->bank_base = bank_base;
	bridge = b;
	state_register_entry(machine, "mpc105", nullptr, 0, "bank_enable", &b->bank_enable, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "mpc105", nullptr, 0, "bank_registers", b->bank_registers, 4, 8, __FILE__, __LINE__);
}

uint32_t mpc105_pci_read(running_device *, int function, int offset, uint32_t mem_mask)
{
	const mpc105_t *b = get_bridge();
	if (function != 0)
		return 0;
	uint32_t value = 0;
	switch (offset)
	{
		case 0x00: value = 0x00011057; break;   // vendor 0x1057, device 0x0001
		case 0x08: value = 0x06000000; break;   // host bridge
		case 0x80: case 0x84: case 0x88: case 0x8C:
		case 0x90: case 0x94: case 0x98: case 0x9C:
			value = b->bank_registers[(offset - 0x80) / 4]; break;
		case 0xA0: value = b->bank_enable; break;
		case 0xA8: value = 0xFF000010; break;
		case 0xAC: value = 0x000C060C; break;
		case 0xF0: value = 0xFF020000; break;
		case 0xF4: value = 0x00000003; break;
		case 0xFC: value = 0x00100000; break;
	}
	// Bytes outside the access read as 0, for constants and stored registers alike.
	return value & mem_mask;
}

void mpc105_pci_write(running_device *, int function, int offset, uint32_t data, uint32_t mem_mask)
{
	mpc105_t *b = get_bridge();
	if (function != 0)
		return;
	if (offset >= 0x80 && offset <= 0x9C && !(offset & 3))
	{
		uint32_t &reg = b->bank_registers[(offset - 0x80) / 4];
		// Bytes outside the mask keep their old value, so a bank's byte can be changed alone.
		const uint32_t value = (data & mem_mask) | (reg & ~mem_mask);
		if (value != reg)
		{
			reg = value;
			update_memory(b);
		}
	}
	else if (offset == 0xA0 && (mem_mask & 0xff))
	{
		// Only the low byte is kept, which is why an access that misses bits 7-0 is ignored.
		const uint8_t value = uint8_t(data);
		if (value != b->bank_enable)
		{
			b->bank_enable = value;
			update_memory(b);
		}
	}
}
