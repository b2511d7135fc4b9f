// amigaauto.cpp - expansion autoconfig: the chain of boards the drivers
// register, the identity nibbles the window at E80000 answers for the
// current board, the base-address writes that install it, and the restart
// of the chain at every reset.
#include "drux/drivers/amiga.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <vector>

namespace {

struct autoconfig_node
{
	amiga_autoconfig_device device;
	offs_t base;   // 0: not configured
};

} // namespace

struct amiga_autoconfig_state
{
	std::vector<autoconfig_node> chain;
	// Boards answer one at a time in the order they were registered; configuring or shutting up a
	// board moves this on to the next.
	size_t current = 0;   // chain.size(): none selected
};

namespace {

amiga_autoconfig_state *chain_of(running_machine *machine, bool create)
{
	// Without create the result is null on a machine that registered no board, which callers have
	// to check.
	amiga_state *state = amiga_get_state(machine);
	if (state->autoconfig == nullptr && create)
		state->autoconfig = resource_pool_alloc<amiga_autoconfig_state>(machine, __FILE__, __LINE__);
	return state->autoconfig;
}

// er_Type's size code: the lowest set bit k of the size in 64 KB units
// gives (k + 1) & 7, so 8 MB (128 units) is 0; no size reads 1.
uint8_t size_code(uint8_t size)
{
	// Zero is handled first because __builtin_ctz is undefined for it. For 2 MB, 32 units, the
	// lowest set bit is 5 and the code 6.
	if (size == 0)
		return 1;
	return uint8_t((__builtin_ctz(size) + 1) & 7);
}

uint8_t register_value(running_machine *machine, const amiga_autoconfig_device &d, int r)
{
	switch (r)
	{
		case 0:
			// This register is not complemented, unlike the identity numbers below. A 2 MB board
			// with link_memory alone reads 0xc0 + 0x20 + 6 = 0xe6, while a product number of 0x12
			// reads 0xed.
			return uint8_t(0xc0 | (d.link_memory ? 0x20 : 0) | (d.rom_vector_valid ? 0x10 : 0) |
			               (d.multi_device ? 0x08 : 0) | size_code(d.size));
		case 1: return uint8_t(~d.product_number);
		case 2: return uint8_t(0x3f | (d.prefer_mem_space ? 0 : 0x80) | (d.no_shutup ? 0x40 : 0));
		case 4: return uint8_t(~(d.mfr_number >> 8));
		case 5: return uint8_t(~d.mfr_number);
		case 6: return uint8_t(~(d.serial_number >> 24));
		case 7: return uint8_t(~(d.serial_number >> 16));
		case 8: return uint8_t(~(d.serial_number >> 8));
		case 9: return uint8_t(~d.serial_number);
		case 10: return uint8_t(~(d.rom_vector >> 8));
		case 11: return uint8_t(~d.rom_vector);
		case 16: return d.int_control_r != nullptr ? d.int_control_r(machine) : 0;
		default: return 0xff;
	}
}

} // namespace

void amiga_add_autoconfig(running_machine *machine, const amiga_autoconfig_device *device)
{
	if (machine_get_phase(machine) != MACHINE_PHASE_INIT)
		throw emu_fatalerror("Can only call amiga_add_autoconfig at init time!");
	// size_code looks at the lowest set bit alone, so 48 units would be announced as 16. A size of
	// 0 passes this test.
	if ((device->size & (device->size - 1)) != 0)
		throw emu_fatalerror("device->size must be power of 2!");
	amiga_autoconfig_state *ac = chain_of(machine, true);
	ac->chain.push_back({ *device, 0 });
	ac->current = 0;
}

void amiga_autoconfig_reset(running_machine *machine)
{
	amiga_autoconfig_state *ac = chain_of(machine, false);
	if (ac == nullptr)
		return;
	for (autoconfig_node &node : ac->chain)
	{
		if (node.base != 0 && node.device.uninstall != nullptr)
		{
			// The board is removed from the address it was installed at, so base is cleared only
			// afterwards.
			node.device.uninstall(machine, node.base);
			node.base = 0;
		}
	}
	ac->current = 0;
}

uint16_t amiga_autoconfig_r(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	amiga_autoconfig_state *ac = chain_of(machine, false);
	const int r = int(offset >> 1);
	if (ac == nullptr || ac->current >= ac->chain.size())
	{
		logerror("autoconfig_r(%02X) but no device selected\n", unsigned(offset));
		return 0;
	}
	const uint8_t value = register_value(machine, ac->chain[ac->current].device, r);
	// A register spans two words, its high nibble at the even offset and its low one at the odd,
	// each in bits 12-15 with the rest read as ones: 0xe6 gives 0xefff, then 0x6fff.
	const uint16_t result = uint16_t(((offset & 1) ? value << 12 : value << 8) | 0x0fff);
	logerror("autoconfig_r(%02X) = %04X\n", unsigned(offset), result);
	return result;
}

void amiga_autoconfig_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	amiga_autoconfig_state *ac = chain_of(machine, false);
	logerror("autoconfig_w(%02X) = %04X & %04X\n", unsigned(offset), data, mem_mask);
	if (ac == nullptr || ac->current >= ac->chain.size() || !(mem_mask & 0xff00))
		return;
	autoconfig_node &node = ac->chain[ac->current];
	const int r = int(offset >> 1);
	const offs_t nibble = (data >> 12) & 15;
	if (r == 18)
	{
		// The odd offset supplies A16-A19 and must be written first, since the even one supplies
		// A20-A23, installs the board and selects the next. Writing 0x9000 and then 0xe000 gives
		// 0xe90000.
		if (offset & 1)
			node.base = (node.base & ~offs_t(0x0f0000)) | nibble << 16;
		else
		{
			node.base = (node.base & ~offs_t(0xf00000)) | nibble << 20;
			logerror("Install to %06X\n", unsigned(node.base));
			if (node.base != 0 && node.device.install != nullptr)
				node.device.install(machine, node.base);
			ac->current++;
		}
	}
	else if (r == 19)
	{
		// Shutting a board up leaves its base at 0, so the next reset does not try to uninstall
		// it.
		node.base = 0;
		if (!(offset & 1))
		{
			logerror("Install to %06X\n", 0u);
			ac->current++;
		}
	}
}
