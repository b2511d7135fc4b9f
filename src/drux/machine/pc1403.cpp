// pc1403.cpp - the PC-1403 family (PC-1403, PC-1403H): port wiring, the
// ASIC with its extension-ROM bank and key strobe, keyboard scan,
// power-up window and NVRAM image.
#include "drux/drivers/pocketc.h"
#include "drux/machine/pocketc.h"

#include "emu/inptport.h"
#include "emu/machine.h"

static pocketc_latches pc1403;

pocketc_latches &pc1403_latches() { return pc1403; }

static void pc1403_outa(running_device *, uint8_t data) { pc1403.outa = data; }
static void pc1403_outc(running_device *, uint8_t data) { pc1403.outc = data; }
static int pc1403_brk(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x01; }
static int pc1403_reset(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x02; }

// ASIC register 3 bits 0-6 select KEY0-KEY6, outa bits 0-6 KEY7-KEY13;
// KEY7 carries bit 1 during the power-up second.
uint8_t pc1403_ina(running_device *device)
{
	running_machine *machine = device->machine;
	uint8_t data = pocketc_scan(machine, pc1403.outa, pc1403.asic[3], 7, 0);
	if ((pc1403.outa & 0x01) && pc1403.power_up)
		data |= 0x02;
	return pocketc_scan(machine, data, pc1403.outa, 7, 7);
}

const sc61860_interface pc1403_config = {
	pc1403_reset, pc1403_brk, nullptr, pc1403_ina, pc1403_outa, nullptr, nullptr, pc1403_outc,
};

// Four registers of 512 addresses each; register 2 pages "user1" in at
// 0x4000. "user1" holds four 16 KB pages: bit 2 of the page number is not
// wired, so values 4-7 show pages 0-3 again.
uint8_t pc1403_asic_read(address_space *space, offs_t offset)
{
	(void)space;
	const int reg = (offset >> 9) & 3;
	const uint8_t data = pc1403.asic[reg];
	if (reg != 3)
		logerror("asic read %.4x %.2x\n", unsigned(offset), data);
	return data;
}

void pc1403_asic_write(address_space *space, offs_t offset, uint8_t data)
{
	const int reg = (offset >> 9) & 3;
	pc1403.asic[reg] = data;
	if (reg == 2)
		memory_set_bankptr(space->machine, "bank1", memory_region_base(space->machine, "user1") + (data & 3) * 0x4000);
	if (reg != 3)
		logerror("asic write %.4x %.2x\n", unsigned(offset), data);
}

void pc1403_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	pocketc_nvram(machine, file, read_or_write, memory_region_base(machine, "maincpu") + 0x8000, 0x8000, "pc1403");
}

void pc1403_driver_init(running_machine *machine)
{
	pc1403 = pocketc_latches();
	pocketc_fill_columns(machine);
	pocketc_arm_power_up(machine, pc1403, pocketc_power_up_done, "pc1403_power_up");
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "user1"));
}
