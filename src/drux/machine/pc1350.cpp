// pc1350.cpp - the PC-1350: RAM banks from the RAM device, port wiring,
// keyboard scan, power-up window and NVRAM image.
//
//   0x6000-0x6FFF RAM + 0        (all sizes)
//   0x4000-0x5FFF RAM + 0x1000   (12K, 20K)
//   0x2000-0x3FFF RAM + 0x3000   (20K)
#include "drux/drivers/pocketc.h"
#include "drux/machine/pocketc.h"

#include "drux/devices/druxram.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstring>

static pocketc_latches pc1350;

pocketc_latches &pc1350_latches() { return pc1350; }

static void pc1350_outa(running_device *, uint8_t data) { pc1350.outa = data; }
static void pc1350_outb(running_device *, uint8_t data) { pc1350.outb = data; }
static void pc1350_outc(running_device *, uint8_t) {}
static int pc1350_brk(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x01; }

// The strobe byte's bits 0-5 select KEY0-KEY5, outa bits 0-4 KEY6-KEY10 and
// bit 6 or 7 KEY11; KEY8 carries bit 3 during the power-up second.
uint8_t pc1350_ina(running_device *device)
{
	running_machine *machine = device->machine;
	uint8_t data = pocketc_scan(machine, pc1350.outa, pc1350_keyboard_line_r(), 6, 0);
	data = pocketc_scan(machine, data, pc1350.outa, 5, 6);
	if ((pc1350.outa & 0x04) && pc1350.power_up)
		data |= 0x08;
	if (pc1350.outa & 0xc0)
		data |= uint8_t(input_port_read(machine, "KEY11"));
	return data;
}

uint8_t pc1350_inb(running_device *) { return pc1350.outb; }

const sc61860_interface pc1350_config = {
	nullptr, pc1350_brk, nullptr, pc1350_ina, pc1350_outa, pc1350_inb, pc1350_outb, pc1350_outc,
};

void pc1350_machine_start(running_machine *machine)
{
	pc1350 = pocketc_latches();
	pocketc_arm_power_up(machine, pc1350, pocketc_power_up_done, "pc1350_power_up");
	running_device *ram = machine_find_device(machine, "druxram");
	uint8_t *base = druxram_get_ptr(ram);
	const uint32_t size = druxram_get_size(ram);
	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_bank(space, 0x6000, 0x6fff, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", base);
	if (size > 0x2fff)
	{
		memory_install_bank(space, 0x4000, 0x5fff, 0, 0, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", base + 0x1000);
	}
	else
		memory_unmap_range(space, 0x4000, 0x5fff, 0, 0, 1, 1, 1);
	if (size > 0x4fff)
	{
		memory_install_bank(space, 0x2000, 0x3fff, 0, 0, "bank3", "bank3");
		memory_set_bankptr(machine, "bank3", base + 0x3000);
	}
	else
		memory_unmap_range(space, 0x2000, 0x3fff, 0, 0, 1, 1, 1);
}

// The 20 KB block is CPU addresses 0x2000-0x6FFF as the banks show them:
// the RAM device's bytes where the size maps them, zeros elsewhere.
struct pc1350_piece
{
	uint32_t block, ram, length, needs;
};
static const pc1350_piece pc1350_pieces[] = {
	{ 0x4000, 0x0000, 0x1000, 0x1000 },   // 0x6000-0x6FFF
	{ 0x2000, 0x1000, 0x2000, 0x3000 },   // 0x4000-0x5FFF
	{ 0x0000, 0x3000, 0x2000, 0x5000 },   // 0x2000-0x3FFF
};

void pc1350_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	static uint8_t block[0x5000];
	running_device *ram = machine_find_device(machine, "druxram");
	uint8_t *base = druxram_get_ptr(ram);
	const uint32_t size = druxram_get_size(ram);
	if (read_or_write)
	{
		std::memset(block, 0, sizeof(block));
		for (const pc1350_piece &p : pc1350_pieces)
			if (size >= p.needs)
				std::memcpy(block + p.block, base + p.ram, p.length);
	}
	pocketc_nvram(machine, file, read_or_write, block, sizeof(block), "pc1350");
	if (!read_or_write)
		for (const pc1350_piece &p : pc1350_pieces)
			if (size >= p.needs)
				std::memcpy(base + p.ram, block + p.block, p.length);
}
