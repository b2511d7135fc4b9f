// msx_disk.cpp - the MSX disk interfaces: a 16 KB disk ROM whose page 1
// (and a copy at the top of page 2) holds the WD179x registers, at
// 0x7FF8-0x7FFF or at 0x7FB8-0x7FBC, and the drive status byte fed by the
// controller's interrupt and data-request lines (both active low).
#include "drux/machine/msx_cartpriv.h"

#include "drux/machine/wd17xx.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/output.h"

using namespace msxcart;

namespace {

// The controller is looked up by tag at each use, so nothing in this code holds a pointer to it.
running_device *fdc(running_machine *machine) { return device(machine, "wd179x"); }

// reg must be 0 to 3: the default case serves 3, so a larger value would read the data register
// too.
uint8_t controller_r(running_machine *machine, int reg)
{
	running_device *wd = fdc(machine);
	switch (reg)
	{
	case 0: return wd17xx_status_r(wd, 0);
	case 1: return wd17xx_track_r(wd, 0);
	case 2: return wd17xx_sector_r(wd, 0);
	default: return wd17xx_data_r(wd, 0);
	}
}

// Numbered as in controller_r, except that register 0 takes commands here and gives the status
// there.
void controller_w(running_machine *machine, int reg, uint8_t data)
{
	running_device *wd = fdc(machine);
	switch (reg)
	{
	case 0: wd17xx_command_w(wd, 0, data); break;
	case 1: wd17xx_track_w(wd, 0, data); break;
	case 2: wd17xx_sector_w(wd, 0, data); break;
	default: wd17xx_data_w(wd, 0, data); break;
	}
}

// A read handler is passed an address but no slot_state, so the ROM is found through the state
// that page 1 holds now.
uint8_t *rom_of_page1() { return msx_get_state()->state[1]->mem; }

// Registers 0-3, then the register images of the ROM, then the status byte.
uint8_t diskrom_reg(address_space *space, int n, const uint8_t *rom)
{
	// With n from 4 to 6 the byte comes from 0x3FFC-0x3FFE of the ROM memory, where diskrom_write
	// keeps its images; n = 7 gives the status.
	if (n < 4)
		return controller_r(space->machine, n);
	if (n < 7)
		return rom[0x3FFC + n - 4];
	return msx_get_state()->disk_stat;
}

uint8_t msx_diskrom_page1_r(address_space *space, offs_t offset)
{
	return diskrom_reg(space, int(offset & 7), rom_of_page1());
}

uint8_t msx_diskrom_page2_r(address_space *space, offs_t offset)
{
	// The handler starts at 0xB800, so offset 0x7F8 is address 0xBFF8. Everything below the
	// registers reads 0xFF.
	offset &= 0x7FF;
	if (offset < 0x7F8)
		return 0xFF;
	return diskrom_reg(space, int(offset & 7), msx_get_state()->state[2]->mem);
}

uint8_t diskrom2_reg(address_space *space, int n)
{
	// Address 0x7FBC gives n = 4 and so the status byte; this type has no images to read back.
	if (n < 4)
		return controller_r(space->machine, n);
	return msx_get_state()->disk_stat;
}

uint8_t msx_diskrom2_page1_r(address_space *space, offs_t offset) { return diskrom2_reg(space, int(offset & 7)); }

uint8_t msx_diskrom2_page2_r(address_space *space, offs_t offset)
{
	// Registers at 0xBFB8-0xBFBC have offsets 0x7B8-0x7BC, which the subtraction below turns into
	// 0-4.
	offset &= 0x7FF;
	if (offset < 0x7B8)
		return 0xFF;
	return diskrom2_reg(space, int(offset - 0x7B8));
}

// Returns 1 with the state untouched when the size is wrong, 0 on success. The state keeps the
// pointer, and register writes later change bytes there, so the memory must be writable and
// outlive the slot.
int disk_init(slot_state *s, int type, uint8_t *mem, int size, const char *message)
{
	if (size != 0x4000)
	{
		logerror("%s", message);
		return 1;
	}
	// remap picks the map function by this type, so it must name the type whose init is running.
	s->type = type;
	s->size = size;
	s->mem = mem;
	return 0;
}

int diskrom_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	return disk_init(s, SLOT_DISK_ROM, mem, size, "diskrom: error: the diskrom should be 16kb\n");
}

int diskrom2_init(running_machine *, slot_state *s, int, uint8_t *mem, int size)
{
	return disk_init(s, SLOT_DISK_ROM2, mem, size, "diskrom2: error: the diskrom2 should be 16kb\n");
}

// Shared by both disk types; it does not itself clear the image bytes in the ROM memory.
void diskrom_reset(running_machine *machine, slot_state *) { wd17xx_reset(fdc(machine)); }

// Page 2 is left empty too: its register copy exists only through the read handler that the
// callers install afterwards.
void map_pages(running_machine *machine, slot_state *s, int page)
{
	if (page == 1)
		set_page(machine, 1, s->mem, s->mem + 0x2000);
	else
		empty_page(machine, page);
}

void diskrom_map(running_machine *machine, slot_state *s, int page)
{
	map_pages(machine, s, page);
	if (page == 1)
		install_read(machine, 0x7FF8, 0x7FFF, msx_diskrom_page1_r, "msx_diskrom_page1_r");
	else if (page == 2)
		install_read(machine, 0xB800, 0xBFFF, msx_diskrom_page2_r, "msx_diskrom_page2_r");
}

void diskrom2_map(running_machine *machine, slot_state *s, int page)
{
	map_pages(machine, s, page);
	if (page == 1)
		install_read(machine, 0x7FB8, 0x7FBC, msx_diskrom2_page1_r, "msx_diskrom2_page1_r");
	else if (page == 2)
		install_read(machine, 0xB800, 0xBFBC, msx_diskrom2_page2_r, "msx_diskrom2_page2_r");
}

// The drive register: the lamp follows bit 6 (lit when clear).
void drive_register(uint8_t data, uint8_t &image)
{
	if ((data ^ image) & 0x40)
		output_store_indexed_value("led", 0, !(data & 0x40));
	image = uint8_t((data & 0x83) | 0x78);
}

void diskrom_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	// Folds the page 2 copy onto page 1: 0xBFF8 becomes 0x7FF8. An address such as 0xA000 becomes
	// 0x6000 and is ignored below.
	if (addr >= 0xA000 && addr <= 0xBFFF)
		addr = uint16_t(addr - 0x4000);
	running_device *wd = fdc(machine);
	switch (addr)
	{
	case 0x7FF8:
	case 0x7FF9:
	case 0x7FFA:
	case 0x7FFB:
		controller_w(machine, addr - 0x7FF8, data);
		break;
	case 0x7FFC:
		wd17xx_set_side(wd, data & 1);
		// Bit 0 is kept and the rest read back as ones: writing 0 stores 0xFE, writing 1 stores
		// 0xFF.
		s->mem[0x3FFC] = data | 0xFE;
		break;
	case 0x7FFD:
		wd17xx_set_drive(wd, data & 1);
		drive_register(data, s->mem[0x3FFD]);
		break;
	default:
		break;
	}
}

void diskrom2_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr >= 0xA000 && addr <= 0xBFFF)
		addr = uint16_t(addr - 0x4000);
	running_device *wd = fdc(machine);
	if (addr >= 0x7FB8 && addr <= 0x7FBB)
		controller_w(machine, addr - 0x7FB8, data);
	else if (addr == 0x7FBC)
	{
		wd17xx_set_side(wd, data & 1);
		wd17xx_set_drive(wd, data & 1);
		drive_register(data, s->mem[0x3FBC]);
	}
}

} // anonymous namespace

int msx_fdc_dden_r(running_device *) { return 1; }

void msx_fdc_intrq_w(running_device *, int state)
{
	// The bit is the inverse of state: state 1 turns 0xC0 into 0x80, and state 0 sets bit 6 again.
	// Bit 7 is left to msx_fdc_drq_w.
	uint8_t &stat = msx_get_state()->disk_stat;
	stat = state == 0 ? (stat | 0x40) : (stat & ~0x40);
}

void msx_fdc_drq_w(running_device *, int state)
{
	uint8_t &stat = msx_get_state()->disk_stat;
	stat = state == 0 ? (stat | 0x80) : (stat & ~0x80);
}

const msx_slot_type_info msx_slot_disk_rom_type = { SLOT_DISK_ROM, MEMKIND_HANDLER, "SLOT_DISK_ROM", diskrom_init,
	                                                diskrom_reset, diskrom_map, diskrom_write, nullptr, nullptr };
const msx_slot_type_info msx_slot_disk_rom2_type = { SLOT_DISK_ROM2, MEMKIND_HANDLER, "SLOT_DISK_ROM2",
	                                                 diskrom2_init, diskrom_reset, diskrom2_map,
	                                                 diskrom2_write, nullptr, nullptr };
