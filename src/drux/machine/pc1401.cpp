// pc1401.cpp - the PC-1401 family (PC-1401, PC-1402): port wiring,
// keyboard scan, power switch, power-up window and NVRAM image.
#include "drux/drivers/pocketc.h"
#include "drux/machine/pocketc.h"

#include "emu/inptport.h"
#include "emu/machine.h"

static pocketc_latches pc1401;

pocketc_latches &pc1401_latches() { return pc1401; }

static void pc1401_outa(running_device *, uint8_t data) { pc1401.outa = data; }
static void pc1401_outb(running_device *, uint8_t data) { pc1401.outb = data; }
static void pc1401_outc(running_device *, uint8_t data) { pc1401.outc = data; }
static int pc1401_brk(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x01; }
static int pc1401_reset(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x02; }

// outb bits 0-5 select KEY0-KEY5, outa bits 0-6 KEY6-KEY12; KEY5 carries
// bit 0 during the power-up second.
uint8_t pc1401_ina(running_device *device)
{
	running_machine *machine = device->machine;
	uint8_t data = pocketc_scan(machine, pc1401.outa, pc1401.outb, 6, 0);
	if ((pc1401.outb & 0x20) && pc1401.power_up)
		data |= 0x01;
	return pocketc_scan(machine, data, pc1401.outa, 7, 6);
}

// Bit 0 reads the Power switch (EXTRA bit 2, 1 = Off).
uint8_t pc1401_inb(running_device *device)
{
	uint8_t data = pc1401.outb;
	if (input_port_read(device->machine, "EXTRA") & 0x04)
		data |= 0x01;
	return data;
}

const sc61860_interface pc1401_config = {
	pc1401_reset, pc1401_brk, nullptr, pc1401_ina, pc1401_outa, pc1401_inb, pc1401_outb, pc1401_outc,
};

void pc1401_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	pocketc_nvram(machine, file, read_or_write, memory_region_base(machine, "maincpu") + 0x2000, 0x2800, "pc1401");
}

void pc1401_driver_init(running_machine *machine)
{
	pc1401 = pocketc_latches();
	pocketc_fill_columns(machine);
	pocketc_arm_power_up(machine, pc1401, pocketc_power_up_done, "pc1401_power_up");
}
