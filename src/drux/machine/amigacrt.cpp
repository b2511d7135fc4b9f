// amigacrt.cpp - the Action Replay freezer cartridges of the A500: the MK I
// (ROM at F00000, 16 KB of RAM at 9FC000) and the MK II and MK III (ROM at
// 400000, 64 KB of RAM at 440000, a mode register in the ROM window). A
// freeze copies the custom registers into the cartridge's RAM and takes the
// CPU through level 7; the freeze key, and the chip-RAM and CIA accesses the
// cartridges watch, start one.
#include "drux/drivers/amiga.h"

#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstring>

namespace {

enum { CART_NONE = -1, CART_MK1 = 0, CART_MK2 = 1, CART_MK3 = 2 };

// There is one cartridge for the whole program. The machine pointer tells whose it is:
// amiga_cart_watch_chip_ram and amiga_cart_freeze do nothing for another machine. While type is
// CART_NONE, ram and nmi_timer may be null.
struct cart_state
{
	running_machine *machine = nullptr;   // the machine it was recognised on
	int type = CART_NONE;
	uint16_t *rom = nullptr;      // "user2", host-order words
	uint16_t *ram = nullptr;
	// Set by a write to word 62 of chip RAM, cleared by one to word 48 or by the freeze key;
	// ar1_irq_ack reads it to choose its answer.
	int freeze_pending = 0;       // MK I
	// Bit 0 arms the watch on chip RAM word 4, and bit 1 goes with the watch on CIA reads. The low
	// byte of the first two ROM words shows both bits.
	int mode = 0;                 // MK II/III
	emu_timer *nmi_timer = nullptr;
};

cart_state cart;

address_space *program(running_machine *machine)
{
	return device_get_space(amiga_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

uint32_t cpu_pc(running_machine *machine)
{
	return uint32_t(device_get_info_int(amiga_get_state(machine)->maincpu, CPUINFO_REGISTER + REG_GENPC));
}

// The 68000's level 7, held until the CPU takes it.
void raise_level7(running_machine *machine)
{
	cpu_queue_input_line(amiga_get_state(machine)->maincpu, 7, HOLD_LINE);
}

void delayed_nmi(running_machine *machine, void *, int32_t)
{
	raise_level7(machine);
}

void schedule_nmi(running_machine *machine)
{
	// Level 7 comes 28 CPU cycles after the call, not inside the memory handler that asked for it.
	timer_arm_once(cart.nmi_timer, cpu_cycles_to_attotime(amiga_get_state(machine)->maincpu, 28), 0);
}

void copy_custom_registers(running_machine *machine, uint32_t ram_byte)
{
	// ram_byte is a byte offset, halved because ram holds words. The 256 registers take 512 bytes,
	// so 0x3000 ends at 0x31ff in the MK I's 16 KB and 0xf000 at 0xf1ff in the 64 KB of the
	// others.
	std::memcpy(cart.ram + ram_byte / 2, amiga_get_state(machine)->custom_regs, 256 * sizeof(uint16_t));
}

// The watching handlers replace the normal write path, so they must store the word themselves
// through this. Only the masked bits change: 0x1234 written with 0xabcd under mask 0x00ff becomes
// 0x12cd.
void chip_ram_put(running_machine *machine, offs_t word, uint16_t data, uint16_t mem_mask)
{
	amiga_state *state = amiga_get_state(machine);
	// The mask wraps the address and needs a chip RAM size that is a power of two: 512 KB gives
	// 0x3ffff.
	const offs_t index = word & ((state->chip_ram_size / 2) - 1);
	state->chip_ram[index] = uint16_t((state->chip_ram[index] & ~mem_mask) | (data & mem_mask));
}

int32_t ar1_irq_ack(running_device *, int32_t level)
{
	if (level == 7 && cart.freeze_pending)
		return -2;
	// The 68000's autovectors start after vector 24, so level 7 gives vector 31, read from address
	// 0x7c.
	return 24 + level;
}

void ar1_chipmem_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	// Words 62 and 48 are bytes 0x7c and 0x60, the high halves of vectors 31 and 24. Writes by
	// code running at F0xxxx, the cartridge's own ROM, start nothing; otherwise the cartridge
	// could freeze itself.
	if (((cpu_pc(machine) >> 16) & 0xff) != 0xf0 && (offset == 62 || offset == 48))
	{
		cart.freeze_pending = offset == 62;
		schedule_nmi(machine);
	}
	chip_ram_put(machine, offset, data, mem_mask);
}

void ar23_freeze(running_machine *machine);

void ar23_chipmem_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// Word 4 is byte 8, the high half of the bus error vector. The data is still stored below, so
	// the program's write is not lost.
	if (offset == 4 && (cart.mode & 1))
		ar23_freeze(space->machine);
	chip_ram_put(space->machine, offset, data, mem_mask);
}

uint16_t ar23_cia_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// CIA-A's register 0 sits at BFE001, word 0x800 of the window
	const uint32_t pc = cpu_pc(space->machine);
	// The mask test picks reads that include the odd byte, where CIA-A sits, and the PC test picks
	// code running between 0x40 and 0x11f in low memory.
	if (offset == 0x800 && (mem_mask & 0x00ff) && pc >= 0x40 && pc < 0x120)
		ar23_freeze(space->machine);
	return amiga_cia_r(space, offset, mem_mask);
}

uint16_t ar23_mode_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// This handler covers the first four words of the ROM bank, so it has to supply the ROM's
	// contents itself.
	const uint16_t data = cart.rom[offset & 3];
	if (!(mem_mask & 0x00ff))
		return data;
	if (offset < 2)
		return uint16_t(data | (cart.mode & 3));
	if (offset == 3)
	{
		// the freeze ends: chip RAM back at 0
		running_machine *machine = space->machine;
		amiga_state *state = amiga_get_state(machine);
		// Entry 0 of bank1 is chip RAM and entry 2 the cartridge's ROM, so this undoes the switch
		// made in ar23_freeze. Only the read side is installed again.
		memory_set_bank(machine, "bank1", 0);
		memory_install_bank(space, 0, state->chip_ram_size - 1, 0, amiga_chip_ram_mirror(state), nullptr, "bank1");
	}
	return data;
}

void ar23_mode_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	memory_install_handler16(space, 0xbfd000, 0xbfefff, 0, 0, (data & 2) ? ar23_cia_r : amiga_cia_r,
	                         (data & 2) ? "amiga_ar23_cia_r" : "amiga_cia_r", nullptr, nullptr, 0);
	// Both bits clear is stored as 1, so a mode write cannot turn off the watch on word 4 that
	// way: 0 gives 1, 2 gives 2 and 7 gives 3.
	cart.mode = (data & 3) ? (data & 3) : 1;
}

void ar23_freeze(running_machine *machine)
{
	const uint32_t pc = cpu_pc(machine);
	// The test matches PCs from 0x400000 to 0x41ffff. Without it, the cartridge's own write to
	// word 4 would start a second freeze over the saved registers.
	if (((pc >> 16) & 0xfe) == 0x40)
		return;   // already in the cartridge
	amiga_state *state = amiga_get_state(machine);
	copy_custom_registers(machine, 0xf000);
	// The ROM must be readable at 0 before level 7 is raised, because the CPU fetches the
	// interrupt vector from there. Writes to the same addresses still go to chip RAM through
	// ar23_chipmem_w.
	memory_set_bank(machine, "bank1", 2);
	memory_install_handler16(program(machine), 0, state->chip_ram_size - 1, 0, 0, nullptr, nullptr, ar23_chipmem_w,
	                         "amiga_ar23_chipmem_w", 0);
	raise_level7(machine);
}

// "bank2" the ROM, "bank3" the RAM, once the maps name them.
void point_banks(running_machine *machine)
{
	memory_configure_bank(machine, "bank2", 0, 1, cart.rom, 0);
	memory_set_bank(machine, "bank2", 0);
	memory_configure_bank(machine, "bank3", 0, 1, cart.ram, 0);
	memory_set_bank(machine, "bank3", 0);
}

void install_mk1(running_machine *machine)
{
	address_space *space = program(machine);
	memory_install_bank(space, 0xf00000, 0xf7ffff, 0, 0, "bank2", nullptr);
	// The ROM bank is installed for reading; this takes out the write side of the same range.
	memory_unmap_range(space, 0xf00000, 0xf7ffff, 0, 0, 0, 1, 1);
	memory_install_bank(space, 0x9fc000, 0x9fffff, 0, 0, "bank3", "bank3");
	point_banks(machine);
	cart.freeze_pending = 0;
	cpu_set_irq_ack_callback(amiga_get_state(machine)->maincpu, ar1_irq_ack);
}

void install_mk23(running_machine *machine)
{
	address_space *space = program(machine);
	const offs_t end = cart.type == CART_MK2 ? 0x41ffff : 0x43ffff;
	// The MK II's ROM window is 128 KB and shows again at 0x420000; the MK III's 256 KB fill the
	// whole range.
	const offs_t mirror = cart.type == CART_MK2 ? 0x20000 : 0;
	memory_install_bank(space, 0x400000, end, 0, mirror, "bank2", nullptr);
	memory_unmap_range(space, 0x400000, end, 0, mirror, 0, 1, 1);
	memory_install_bank(space, 0x440000, 0x44ffff, 0, 0, "bank3", "bank3");
	point_banks(machine);
	// four words, so that the freeze's end at word 3 is in reach
	memory_install_handler16(space, 0x400000, 0x400007, 0, mirror, ar23_mode_r, "amiga_ar23_mode_r", ar23_mode_w,
	                         "amiga_ar23_mode_w", 0);
	memory_configure_bank(machine, "bank1", 2, 1, cart.rom, 0);
	cart.mode = 3;
}

} // anonymous namespace

// Gives the address bits that chip RAM ignores below 1 MB: 512 KB gives 0x80000, 256 KB gives
// 0xc0000 and 1 MB gives 0.
offs_t amiga_chip_ram_mirror(const amiga_state *state)
{
	offs_t mirror = 0;
	for (offs_t size = state->chip_ram_size; size < 0x100000; size <<= 1)
		mirror |= size;
	return mirror;
}

void amiga_cart_forget()
{
	cart = cart_state();
}

void amiga_cart_init(running_machine *machine)
{
	cart = cart_state();
	cart.machine = machine;
	cart.rom = reinterpret_cast<uint16_t *>(memory_region_base(machine, "user2"));
	if (cart.rom == nullptr || memory_region_size(machine, "user2") < 0x80000)
		return;
	const char *name = nullptr;
	if (cart.rom[0] == 0x1111)
	{
		cart.type = CART_MK1;
		name = "Amiga Action Replay";
	}
	else if (cart.rom[12] == 0x4d6b || cart.rom[12] == 0x4d4b)
	{
		cart.type = cart.rom[12] == 0x4d6b ? CART_MK2 : CART_MK3;
		name = "Action Replay MKII or MKIII";
	}
	else
	{
		running_device *slot = machine_find_device(machine, "cart");
		if (slot != nullptr && image_is_mounted(slot))
			logerror("%s is not a cartridge of a known model - Cart not installed\n", image_basename(slot));
		return;
	}

	const uint16_t *kickstart = reinterpret_cast<const uint16_t *>(memory_region_base(machine, "user1"));
	// Word 2 is the high half of the 68000's reset PC, so this accepts only a ROM that starts at
	// FCxxxx. The size test comes first to keep the read inside the region.
	if (kickstart == nullptr || memory_region_size(machine, "user1") < 8 || kickstart[2] != 0x00fc)
	{
		logerror("%s requires Kickstart version 1.2 or 1.3 - Cart not installed\n", name);
		cart.type = CART_NONE;
		return;
	}

	const uint32_t ram_bytes = cart.type == CART_MK1 ? 0x4000 : 0x10000;
	// The RAM belongs to the machine's pool and is allocated only after the checks, so
	// amiga_cart_forget drops the pointer without freeing it.
	cart.ram = resource_pool_alloc_array_clear<uint16_t>(machine, ram_bytes / 2, __FILE__, __LINE__);
	cart.nmi_timer = timer_alloc(machine, delayed_nmi, nullptr, __FILE__, __LINE__, "amiga_ar1_delayed_nmi");
	if (cart.type == CART_MK1)
		install_mk1(machine);
	else
		install_mk23(machine);
}

void amiga_cart_watch_chip_ram(running_machine *machine)
{
	if (cart.machine != machine)
		return;   // an A1000, or no cartridge step on this machine
	address_space *space = program(machine);
	// 0x80 bytes are words 0 to 63, just enough to hold the two watched words, 48 and 62.
	if (cart.type == CART_MK1)
		memory_install_handler16(space, 0, 0x7f, 0, 0, nullptr, nullptr, ar1_chipmem_w, "amiga_ar1_chipmem_w", 0);
	else if (cart.type == CART_MK2 || cart.type == CART_MK3)
	{
		cart.mode = 3;
		memory_install_handler16(space, 0, 0x0f, 0, 0, nullptr, nullptr, ar23_chipmem_w, "amiga_ar23_chipmem_w", 0);
	}
}

void amiga_cart_freeze(running_machine *machine)
{
	if (cart.machine != machine)
		return;
	if (cart.type == CART_MK1)
	{
		copy_custom_registers(machine, 0x3000);
		// With the flag clear, ar1_irq_ack answers with vector 31 for the freeze key.
		cart.freeze_pending = 0;
		schedule_nmi(machine);
	}
	else if (cart.type == CART_MK2 || cart.type == CART_MK3)
	{
		// Mode 0 makes the mode words read as plain ROM and disarms the watch on word 4 until the
		// cartridge writes a mode.
		cart.mode = 0;
		ar23_freeze(machine);
	}
}
